#pragma once

#include <QString>

class QMenu;
class QWidget;

// A style sheet that makes a dialog built from standard widgets fit a gloved finger: check
// boxes, radio buttons, combo boxes, text and spin fields, their drop-down rows, tabs and
// scroll bars at least 9 mm at the touch scale in use, the ticks of item views 9 mm square,
// spin arrows side by side at the field's ends, each 9 mm wide. Call after the touch scale is
// set.
QString TouchStyleSheet();

// Gives the dialog's spin fields room for their widest value between the arrows, and its
// check boxes and radio buttons without a caption a finger's width. Call once its widgets are made.
void FitTouchFields(QWidget *dialog);

// Makes `dialog` no larger than the area it opens over (its parent's window, else its
// screen's available area): a dialog designed larger shrinks to that size, its layout
// permitting. Call before showing it.
void FitToArea(QWidget *dialog);

// Makes a drop-down menu's items a gloved finger's height (9 mm at the touch scale in use),
// with room beside their text. Call after the touch scale is set.
void TouchMenu(QMenu *menu);
