#include "OleColor.h"

#include <QGuiApplication>

namespace OleColor {

SystemEntry SystemRole(int index)
{
    using P = QPalette;
    switch (index) {
    case 0: return {P::Active, P::Mid}; // scroll bar
    case 1: return {P::Active, P::Dark}; // desktop
    case 2: return {P::Active, P::Highlight}; // active caption
    case 3: return {P::Inactive, P::Highlight}; // inactive caption
    case 4: return {P::Active, P::Window}; // menu
    case 5: return {P::Active, P::Base}; // window background
    case 6: return {P::Active, P::Shadow}; // window frame
    case 7: return {P::Active, P::WindowText}; // menu text
    case 8: return {P::Active, P::Text}; // window text
    case 9: return {P::Active, P::HighlightedText}; // caption text
    case 10: return {P::Active, P::Mid}; // active border
    case 11: return {P::Active, P::Midlight}; // inactive border
    case 12: return {P::Active, P::Dark}; // application workspace
    case 13: return {P::Active, P::Highlight}; // highlight
    case 14: return {P::Active, P::HighlightedText}; // highlighted text
    case 15: return {P::Active, P::Button}; // button face
    case 16: return {P::Active, P::Dark}; // button shadow
    case 17: return {P::Disabled, P::Text}; // grey text
    case 18: return {P::Active, P::ButtonText}; // button text
    case 19: return {P::Inactive, P::HighlightedText}; // inactive caption text
    case 20: return {P::Active, P::Light}; // button highlight
    case 21: return {P::Active, P::Shadow}; // 3D dark shadow
    case 22: return {P::Active, P::Midlight}; // 3D light
    case 23: return {P::Active, P::ToolTipText}; // tooltip text
    case 24: return {P::Active, P::ToolTipBase}; // tooltip background
    case 26: return {P::Active, P::Link}; // hot-tracked item
    case 27: return {P::Active, P::Highlight}; // gradient active caption
    case 28: return {P::Inactive, P::Highlight}; // gradient inactive caption
    case 29: return {P::Active, P::Highlight}; // menu highlight
    case 30: return {P::Active, P::Window}; // menu bar
    default: return {P::Active, P::Window};
    }
}

QColor ToColor(qint32 value, const QPalette &palette)
{
    const quint32 v = quint32(value);
    if (IsSystem(value)) {
        const SystemEntry e = SystemRole(int(v & 0xFF));
        return palette.color(e.group, e.role);
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor ToColor(qint32 value)
{
    return ToColor(value, QGuiApplication::palette());
}

qint32 FromColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return Rgb(c.red(), c.green(), c.blue());
}

} // namespace OleColor
