/*
 * Gives the one-pixel border's width, the content rect inside it and its painting, all driven by
 * the same style number.
 */
#include "SingleBorder.h"

#include <QPainter>
#include <QWidget>

namespace SingleBorder {

int Width(int style)
{
    return style == 1 ? 1 : 0;
}

QRect Inner(const QRect &outer, int style)
{
    const int b = Width(style);
    return outer.adjusted(b, b, -b, -b);
}

void Paint(QPainter &p, const QWidget &w, int style)
{
    if (Width(style) == 0)
        return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(w.palette().color(QPalette::WindowText), 1));
    p.setBrush(Qt::NoBrush);
    // The rect shrinks by one because QRect's right and bottom edges are inclusive; a 100 by 40
    // widget is outlined from (0,0) to (99,39).
    p.drawRect(w.rect().adjusted(0, 0, -1, -1));
}

} // namespace SingleBorder
