/*
 * Two helpers for the connection windows. FillGradient builds a two-stop linear gradient along the
 * area's left edge or top edge and fills the area with it. CentreOnScreen moves a window so that
 * its centre meets the centre of its screen's available area.
 */
#include "WindowPaint.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

void FillGradient(QPainter &painter, const QRect &area, Qt::Orientation orientation, const QColor &from,
                  const QColor &to)
{
    QLinearGradient gradient(area.topLeft(), orientation == Qt::Vertical ? area.bottomLeft() : area.topRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(area, gradient);
}

void CentreOnScreen(QWidget *window)
{
    // The window's rect(), not its frame, gives the centre, so a title bar is not counted.
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
