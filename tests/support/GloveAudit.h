#pragma once

#include "platform/ui/Twips.h"

#include "platform/ui/TouchButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QFontMetrics>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include <utility>

// The touch targets of a shown dialog that a gloved finger cannot hit: every enabled button,
// check box, radio button, combo box, text field, spin arrow, scroll bar, tab and item-view
// row under `root` narrower or lower than 9 mm at the touch scale in use. One line per target,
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
            if (s->buttonSymbols() != QAbstractSpinBox::NoButtons) {
                // Where the style (or a style sheet) puts the arrows.
                QStyleOptionSpinBox o;
                o.initFrom(s);
                o.rect = s->rect();
                o.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
                o.buttonSymbols = s->buttonSymbols();
                o.frame = s->hasFrame();
                for (const QStyle::SubControl arrow : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
                    const QRect r = s->style()->subControlRect(QStyle::CC_SpinBox, &o, arrow, s);
                    report(w, QStringLiteral("arrow"), r.width(), r.height());
                }
            }
        } else if (const auto *tabs = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                    continue;
                const QRect r = tabs->tabRect(i);
                report(w, QStringLiteral("tab \"%1\"").arg(tabs->tabText(i)), r.width(), r.height());
            }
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

// The captions of a shown dialog that do not fit where they are drawn: a label's line wider
// than the label, a button's longest word or a combo box's text wider than the control, or two visible buttons, or two labels with text, of one
// parent lying over each other. One line per finding, "class name "text": why"; empty when
// every caption shows whole.
inline QStringList ClippedCaptions(const QWidget *root)
{
    QStringList found;
    auto note = [&](const QWidget *w, const QString &text, const QString &why) {
        found << QStringLiteral("%1 %2 \"%3\": %4")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.simplified(), why);
    };
    auto widest = [](const QFontMetrics &fm, const QString &text, bool byWord) {
        int most = 0;
        for (const QString &line : text.split(u'\n')) {
            const QStringList parts = byWord ? line.split(u' ', Qt::SkipEmptyParts) : QStringList {line};
            for (const QString &p : parts)
                most = std::max(most, fm.horizontalAdvance(p));
        }
        return most;
    };
    auto captionOf = [](const QWidget *w) {
        if (const auto *l = qobject_cast<const QLabel *>(w))
            return l->text();
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            return b->text();
        return QString();
    };
    QList<const QWidget *> shown;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || w->width() == 0 || w->height() == 0)
            continue;
        if (const auto *l = qobject_cast<const QLabel *>(w)) {
            if (l->text().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
                continue;
            shown << w;
            const int room = l->contentsRect().width() - 2 * l->margin() - (l->indent() > 0 ? l->indent() : 0);
            if (widest(l->fontMetrics(), l->text(), l->wordWrap()) > room)
                note(w, l->text(), QStringLiteral("wider than the label"));
        } else if (const auto *b = qobject_cast<const TouchButton *>(w)) {
            shown << w;
            if (!b->text().isEmpty() && widest(b->fontMetrics(), b->text(), true) > b->contentsRect().width() - 4)
                note(w, b->text(), QStringLiteral("wider than the button"));
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            shown << w;
            int room = button->width() - (button->icon().isNull() ? 2 : button->iconSize().width() + 6);
            // A check box or radio button gives its indicator's room too, where the style (or a
            // style sheet) puts it.
            const bool check = qobject_cast<const QCheckBox *>(w);
            if (check || qobject_cast<const QRadioButton *>(w)) {
                QStyleOptionButton o;
                o.initFrom(button);
                o.text = button->text();
                room = button->style()
                           ->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &o,
                                            button)
                           .width();
            }
            // Buttons drawn by the terminal break their captions between words.
            if (!button->text().isEmpty() && widest(button->fontMetrics(), button->text(), true) > room)
                note(w, button->text(), QStringLiteral("wider than the button"));
        } else if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w)) {
            QStyleOptionSpinBox o;
            o.initFrom(s);
            o.rect = s->rect();
            o.subControls = QStyle::SC_SpinBoxEditField;
            o.buttonSymbols = s->buttonSymbols();
            o.frame = s->hasFrame();
            const QRect field = s->style()->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, s);
            if (!s->text().isEmpty() && s->fontMetrics().horizontalAdvance(s->text()) > field.width())
                note(w, s->text(), QStringLiteral("wider than the spin field"));
        } else if (const auto *c = qobject_cast<const QComboBox *>(w)) {
            shown << w;
            const int room = c->width() - c->height(); // the arrow takes about a square
            if (!c->currentText().isEmpty() && c->fontMetrics().horizontalAdvance(c->currentText()) > room)
                note(w, c->currentText(), QStringLiteral("wider than the combo box"));
        }
    }
    // Targets and captions of one parent lying over each other.
    for (qsizetype a = 0; a < shown.size(); ++a) {
        for (qsizetype c = a + 1; c < shown.size(); ++c) {
            const QWidget *x = shown[a];
            const QWidget *y = shown[c];
            if (x->parentWidget() != y->parentWidget())
                continue;
            const bool labels = qobject_cast<const QLabel *>(x) && qobject_cast<const QLabel *>(y);
            const bool buttons = !qobject_cast<const QLabel *>(x) && !qobject_cast<const QLabel *>(y);
            if ((labels || buttons) && x->geometry().intersects(y->geometry()))
                note(x,
                     QStringLiteral("%1 %2 / %3 %4").arg(x->objectName(), captionOf(x), y->objectName(), captionOf(y)),
                     QStringLiteral("lies over a neighbour"));
        }
    }
    return found;
}

// The visible controls of a shown window that do not lie whole on `screen` (global pixels): a
// control (button, box, list, text area, tab bar, label with a text) partly or wholly outside
// the screen, or outside a widget that holds it (which cuts it off), cannot be reached or read
// whole. Containers count only through the controls they hold; what scrolls inside a view's
// viewport is the view's business. One line per control, "class name "caption": x,y w x h";
// empty when every control lies inside.
inline QStringList OutsideScreen(const QWidget *root, const QRect &screen)
{
    QStringList outside;
    auto globalRect = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    auto isControl = [](const QWidget *w) {
        if (qobject_cast<const QLineEdit *>(w))
            // A field inside a spin box or combo box is that control's business.
            return !qobject_cast<const QAbstractSpinBox *>(w->parentWidget()) &&
                !qobject_cast<const QComboBox *>(w->parentWidget());
        if (const auto *l = qobject_cast<const QLabel *>(w))
            return !l->text().isEmpty() || !l->pixmap().isNull();
        return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
            qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w) ||
            (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QAbstractScrollArea *>(w->parentWidget()));
    };
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(root) || w->width() == 0 || w->height() == 0 || !isControl(w))
            continue;
        QRect room = screen & globalRect(root);
        bool scrolled = false;
        for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
            if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
                area && area->viewport() == p) {
                scrolled = true;
                break;
            }
            room &= globalRect(p);
        }
        if (scrolled)
            continue;
        const QRect r = globalRect(w);
        if (room.contains(r))
            continue;
        QString text;
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            text = b->text();
        else if (const auto *l = qobject_cast<const QLabel *>(w))
            text = l->text();
        outside << QStringLiteral("%1 %2 \"%3\": %4,%5 %6 x %7")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.simplified())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
    }
    return outside;
}
