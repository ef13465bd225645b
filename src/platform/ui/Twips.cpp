/*
 * Converts twips to pixels and back through one process-wide touch scale that every conversion
 * reads.
 */
#include "Twips.h"

#include <QSettings>

#include <cmath>

namespace Twips {

namespace {
// The scale changes only through SetScale, so it stays within 0.5 to 4.
double g_scale = 1.0;
} // namespace

double Scale()
{
    return g_scale;
}

bool SetScale(double scale)
{
    if (!std::isfinite(scale) || scale < 0.5 || scale > 4.0)
        return false;
    g_scale = scale;
    return true;
}

bool LoadScale(QSettings &settings)
{
    bool ok = false;
    const double v = settings.value(QStringLiteral("TouchScale")).toString().toDouble(&ok);
    return ok && SetScale(v);
}

int ToPixels(double twips)
{
    // At scale 1.5 the touch target, about 510 twips, becomes 51 px.
    return static_cast<int>(std::lround(twips * g_scale / TwipsPerPixel));
}

QPoint ToPixels(const QPointF &twips)
{
    return {ToPixels(twips.x()), ToPixels(twips.y())};
}

QSize ToPixels(const QSizeF &twips)
{
    return {ToPixels(twips.width()), ToPixels(twips.height())};
}

QRect ToPixels(const QRectF &twips)
{
    const int left = ToPixels(twips.left());
    const int top = ToPixels(twips.top());
    const int right = ToPixels(twips.left() + twips.width());
    const int bottom = ToPixels(twips.top() + twips.height());
    // At scale 1, left 22.5 and width 15 twips give edges 2 and 3, a width of 1 px, so a rectangle
    // starting at 37.5 begins at 3.
    return QRect(left, top, right - left, bottom - top);
}

double FromPixels(double pixels)
{
    return pixels * TwipsPerPixel / g_scale;
}

QPointF FromPixels(const QPoint &pixels)
{
    return {FromPixels(pixels.x()), FromPixels(pixels.y())};
}

QSizeF FromPixels(const QSize &pixels)
{
    return {FromPixels(pixels.width()), FromPixels(pixels.height())};
}

QRectF FromPixels(const QRect &pixels)
{
    return {FromPixels(pixels.x()), FromPixels(pixels.y()), FromPixels(pixels.width()), FromPixels(pixels.height())};
}

double FontPoints(double points)
{
    return points * g_scale;
}

} // namespace Twips
