/*
 * Sizes standard widgets for touch from one measure, the 9 mm target converted to pixels at the
 * current scale. One function returns a sheet for a whole dialog. The others adjust a built
 * dialog's fields, fit its size to the area it opens over, and size a menu's rows.
 */
#include "TouchStyle.h"

#include "Twips.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

QString TouchStyleSheet()
{
    const int target = Twips::ToPixels(Twips::MinTouchTarget);
    // The indicator is drawn smaller than the target: the caption beside it is touched too.
    const int indicator = target * 2 / 3;
    return QStringLiteral("QCheckBox, QRadioButton { min-height: %1px; }"
                          "QCheckBox::indicator, QRadioButton::indicator { width: %2px; height: %2px; }"
                          "QComboBox, QLineEdit, QAbstractSpinBox { min-height: %1px; }"
                          "QAbstractSpinBox::up-button { subcontrol-origin: border; subcontrol-position: center right;"
                          " width: %1px; height: %1px; }"
                          "QAbstractSpinBox::down-button { subcontrol-origin: border; subcontrol-position: center left;"
                          " width: %1px; height: %1px; }"
                          "QComboBox QAbstractItemView::item, QListView::item { min-height: %1px; }"
                          "QAbstractItemView::indicator { width: %1px; height: %1px; }"
                          "QTabBar::tab { min-height: %1px; padding: 0 %3px; }"
                          "QScrollBar:vertical { width: %1px; } QScrollBar:horizontal { height: %1px; }")
        .arg(target)
        .arg(indicator)
        .arg(target / 3);
}

void FitTouchFields(QWidget *dialog)
{
    const int target = Twips::ToPixels(Twips::MinTouchTarget);
    for (QAbstractSpinBox *s : dialog->findChildren<QAbstractSpinBox *>()) {
        // The widest value between the two arrows.
        QString widest;
        if (const auto *i = qobject_cast<QSpinBox *>(s))
            widest = i->prefix() + QString::number(i->maximum()) + i->suffix();
        else if (const auto *d = qobject_cast<QDoubleSpinBox *>(s))
            widest = d->prefix() + d->textFromValue(d->maximum()) + d->suffix();
        else
            widest = s->text();
        // The extra width holds two arrows of one target each, matching the sheet's side-by-side
        // spin buttons, plus half a target to spare.
        s->setMinimumWidth(s->fontMetrics().horizontalAdvance(widest) + 2 * target + target / 2);
    }
    // A tick without a caption is all target: a finger's width.
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        if ((qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) && b->text().isEmpty())
            b->setMinimumWidth(target);
    }
}

void FitToArea(QWidget *dialog)
{
    QSize area;
    if (const QWidget *owner = dialog->parentWidget())
        area = owner->window()->size();
    else if (const QScreen *s = dialog->screen())
        area = s->availableGeometry().size();
    // With no parent and no screen there is nothing to fit to, so the size is left as it is.
    if (area.isEmpty())
        return;
    // The size is bounded first, then widened back to the layout's minimum. A 1200 by 900 dialog
    // over a 1024 by 768 window becomes 1024 by 768; with a minimum of 1100 by 600 it becomes 1100
    // by 768.
    dialog->resize(dialog->size().boundedTo(area).expandedTo(dialog->minimumSizeHint()));
}

void TouchMenu(QMenu *menu)
{
    const int target = Twips::ToPixels(Twips::MinTouchTarget);
    // Padding rather than a minimum height alone: the style lays a menu item out by its text.
    const int vertical = std::max(0, (target - menu->fontMetrics().height()) / 2);
    // At target 34 and font height 16: padding is 9 px and min-height 16 px, so each row is 34 px.
    // Sides get 17 px and separators 5 px; a font taller than the target gets no padding.
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; padding: %2px %3px; }"
                                       "QMenu::separator { height: %4px; }")
                            .arg(target - 2 * vertical)
                            .arg(vertical)
                            .arg(target / 2)
                            .arg(std::max(1, target / 6)));
}
