#pragma once

#include <QColor>
#include <QPalette>

// The terminal keeps colours as the stored 32-bit values of its files and settings:
// &H00BBGGRR for a plain colour (red in the low byte) and &H800000nn for system colour nn,
// which we take from the application's palette. This is the one place that converts them.
namespace OleColor {

// A palette entry standing for a system colour.
struct SystemEntry
{
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::Window;
};

constexpr qint32 Rgb(int red, int green, int blue)
{
    return qint32((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// The stored value of some system colours the system names.
constexpr qint32 System(int index)
{
    return qint32(0x80000000u | unsigned(index & 0xFF));
}
constexpr qint32 WindowBackground = System(5);
constexpr qint32 WindowText = System(8);
constexpr qint32 ButtonFace = System(15);
constexpr qint32 ButtonText = System(18);

// True for a &H800000nn value.
constexpr bool IsSystem(qint32 value)
{
    return (quint32(value) & 0xFF000000u) == 0x80000000u;
}

// The palette entry of system colour `index` (the low byte of a &H800000nn value); an
// unknown index answers the window background.
SystemEntry SystemRole(int index);

// The colour of a stored value: a system colour is looked up in `palette`; for a plain
// colour the high byte is ignored.
QColor ToColor(qint32 value, const QPalette &palette);
// The same, with the application's palette.
QColor ToColor(qint32 value);

// The stored value of a colour (always a plain colour, alpha dropped).
qint32 FromColor(const QColor &color);

} // namespace OleColor
