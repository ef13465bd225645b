#pragma once

#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

// The touch targets of a shown dialog that a gloved finger cannot hit: every enabled button,
// check box, radio button, combo box, text field, spin arrow, scroll bar and item-view row
// under `root` narrower or lower than 9 mm at the touch scale in use. One line per target,
// "class name: what w x h"; empty when every target fits.
inline QStringList GloveAudit(const QWidget *root)
{
    const int minimum = Twips::ToPixels(Twips::MinTouchTarget);
    QStringList small;
    auto report = [&](const QWidget *w, const QString &what, int width, int height) {
        if (width >= minimum && height >= minimum)
            return;
        QString text;
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            text = b->text();
        small << QStringLiteral("%1 %2 %3: %4 %5 x %6")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text, what)
                     .arg(width)
                     .arg(height);
    };
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || !w->isEnabled() || w->width() == 0 || w->height() == 0)
            continue;
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
            qobject_cast<const QLineEdit *>(w)) {
            // A field inside a spin box or combo box is that control's business.
            if (qobject_cast<const QLineEdit *>(w) &&
                (qobject_cast<const QAbstractSpinBox *>(w->parentWidget()) ||
                 qobject_cast<const QComboBox *>(w->parentWidget())))
                continue;
            report(w, QStringLiteral("target"), w->width(), w->height());
        } else if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w)) {
            if (s->buttonSymbols() != QAbstractSpinBox::NoButtons)
                report(w, QStringLiteral("arrow"), w->height(), w->height() / 2);
        } else if (const auto *bar = qobject_cast<const QScrollBar *>(w)) {
            report(w, QStringLiteral("scroll bar"), bar->orientation() == Qt::Vertical ? bar->width() : bar->height(),
                   minimum);
        } else if (const auto *v = qobject_cast<const QAbstractItemView *>(w);
                   v && !qobject_cast<const QHeaderView *>(w)) {
            if (v->model() && v->model()->rowCount() > 0) {
                const QRect r = v->visualRect(v->model()->index(0, 0));
                if (r.height() > 0)
                    report(w, QStringLiteral("row"), minimum, r.height());
            }
        }
    }
    return small;
}
