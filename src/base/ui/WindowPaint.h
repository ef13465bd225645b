#pragma once

#include <Qt>

class QColor;
class QPainter;
class QRect;
class QWidget;

// Small painting and placing helpers of the connection windows (progress and error).

// Fills `area` with a linear gradient from `from` to `to`, top to bottom (Qt::Vertical) or
// left to right (Qt::Horizontal).
void FillGradient(QPainter &painter, const QRect &area, Qt::Orientation orientation, const QColor &from,
                  const QColor &to);

// Moves `window` to the centre of the available area of its screen (no screen: unchanged).
void CentreOnScreen(QWidget *window);
