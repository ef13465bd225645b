#pragma once

#include <QIcon>
#include <QString>

class QWidget;
class TouchButton;

// The pictures of the tick button and of the date dialogs: SVG glyphs compiled into the
// program (dialog_glyphs.qrc), sharp at any touch scale.
namespace DialogGlyphs {

// The glyph of that name (a file of dialog_glyphs/ without ".svg"): "tick_empty",
// "tick_checked", "month_previous", "month_next", "confirm", "cancel_bracket", "exit_arrow",
// "calendar". A null icon for an unknown name.
QIcon Glyph(const QString &name);

// A button of the date dialogs: the caption in bold 12 design points after the glyph
// `glyph`, a square picture `pictureTwips` on a side, a pale face. Owned by `parent`.
TouchButton *Button(QWidget *parent, const QString &caption, const QString &glyph, double pictureTwips = 600);

} // namespace DialogGlyphs
