/*
 * An event filter on the application switches each QLabel still on Qt::AutoText to Qt::PlainText
 * when the label is polished.
 */
#include "PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace {

class PlainTextLabels : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *label = qobject_cast<QLabel *>(receiver); label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        }
        // Never consumes an event, so every object still gets its own.
        return false;
    }
};

} // namespace

void InstallPlainTextLabels()
{
    // While the filter lives, a repeated call does nothing; it is owned by qApp, and a call before
    // qApp exists installs nothing.
    static QPointer<PlainTextLabels> filter;
    if (filter || !qApp)
        return;
    filter = new PlainTextLabels(qApp);
    qApp->installEventFilter(filter);
}
