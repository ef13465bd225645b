#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <algorithm>
#include <cmath>

class QSettings;

// Every position and size of the terminal's screens and controls is given in twips. This is
// the one place where twips become pixels: 15 twips a pixel at 96 dpi, times the touch scale
// (1 by default; a larger touch screen sets 1.5 or 2 so that everything grows with it).
// Called on the user-interface thread only.
namespace Twips {

constexpr double TwipsPerPixel = 15.0;
// The smallest touch target a gloved finger hits: 9 mm (34 px at 96 dpi, times the touch
// scale through ToPixels).
constexpr double MinTouchTarget = 9.0 / 25.4 * 1440.0;

// The height of each of `count` keys stacked `gap` apart in a column `span` high: their
// designed height where the column has room; on a shorter screen all grow shorter alike,
// never under a gloved finger's 9 mm, rather than lie over each other.
inline double StackedHeight(double span, int count, double gap, double design)
{
    const double fits = std::floor((span - gap * (count - 1)) / count);
    return std::clamp(fits, std::min(design, std::ceil(MinTouchTarget)), design);
}

// The touch scale in use; always > 0.
double Scale();
// Sets the touch scale; values that are not finite or not in [0.5, 4] are refused (false).
bool SetScale(double scale);
// Reads the scale from the key "TouchScale" of the given settings (section chosen by the
// caller); a missing or invalid value leaves the scale as it was and answers false.
bool LoadScale(QSettings &settings);

// Twips to pixels, rounded to the nearest pixel (halves away from zero).
int ToPixels(double twips);
QPoint ToPixels(const QPointF &twips);
QSize ToPixels(const QSizeF &twips);
// A rectangle whose edges are each rounded, so that adjacent rectangles stay adjacent.
QRect ToPixels(const QRectF &twips);

// Pixels to twips (exact: no rounding).
double FromPixels(double pixels);
QPointF FromPixels(const QPoint &pixels);
QSizeF FromPixels(const QSize &pixels);
QRectF FromPixels(const QRect &pixels);

// A font point size given for 96 dpi screens, scaled with the touch scale.
double FontPoints(double points);

} // namespace Twips
