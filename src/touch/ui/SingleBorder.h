#pragma once

#include <QRect>

class QPainter;
class QWidget;

// The "fixed single" border of the touch controls: BorderStyle 1 is a one-pixel line in the
// window-text colour drawn around the control, and its content sits inside it; any other
// style is no border at all. Nothing here fails.
namespace SingleBorder {

// 1 for style 1, else 0: the stored style and the border's width in pixels alike.
int Width(int style);
// `outer` less the border on every side.
QRect Inner(const QRect &outer, int style);
// Draws the border of `w` with `p` when the style has one; pen, brush and antialiasing are
// set here and left so.
void Paint(QPainter &p, const QWidget &w, int style);

} // namespace SingleBorder
