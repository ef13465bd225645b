#pragma once

#include <QIcon>
#include <QString>

// The pictures of the tick button and of the date dialogs: SVG glyphs compiled into the
// program (dialog_glyphs.qrc), sharp at any touch scale.
namespace DialogGlyphs {

// The glyph of that name (a file of dialog_glyphs/ without ".svg"): "tick_empty",
// "tick_checked", "month_previous", "month_next", "confirm", "cancel_bracket", "exit_arrow",
// "calendar". A null icon for an unknown name.
QIcon Glyph(const QString &name);

} // namespace DialogGlyphs
