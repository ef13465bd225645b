/*
 * Makes the check box's entire rectangle toggle it, not just its box.
 */
#include "TouchCheckBox.h"

TouchCheckBox::TouchCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}

bool TouchCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}
