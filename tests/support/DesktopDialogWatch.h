#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

// Watches, while it lives, for the toolkit's own dialogs (QFontDialog, QColorDialog,
// QFileDialog, QMessageBox...), which have no place on the terminal: one that shows is noted
// by its class name and closed, so that a test that opens one fails instead of hanging on it.
// Our dialogs are classes of their own and are left alone.
class DesktopDialogWatch
{
public:
    DesktopDialogWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<QDialog *>(w);
                const QString name = w->metaObject()->className();
                if (d && d->isVisible() && name.startsWith(u'Q')) {
                    seen << name;
                    d->reject();
                }
            }
        });
        m_timer.start(10);
    }

    QStringList seen;

private:
    QTimer m_timer;
};
