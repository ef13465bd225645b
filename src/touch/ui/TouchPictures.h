#pragma once

#include "platform/ui/ImageList.h"

#include <QIcon>
#include <QString>

// The terminal's own pictures: SVG glyphs compiled into the program, drawn sharp at any size,
// and the image lists that hand them out by key to the touch buttons, toolbars and dialogs.
namespace TouchPictures {

// The glyph of that name (a file name of the glyph folder without ".svg"); a null icon for
// an unknown name. `greyed` draws it in grey, for disabled buttons.
QIcon Glyph(const QString &name, bool greyed = false);

// The main window's lists (every key the screens use has a picture).
ImageList Menus(); // touch buttons, by their Tag
ImageList MenusOff(); // the disabled pictures some touch buttons have
ImageList Vistas(); // grid-view buttons
ImageList Global(); // toolbars
// The touch message box: button pictures "EXIT", "NO", "OK" and the icons "INFORMACAO",
// "GRAVE", "QUESTAO", "EXCLAMACAO".
ImageList MessageButtons();
ImageList MessageIcons();
// The window mover: move arrows (plus "MIN", "MAX") and resize arrows.
ImageList MoveArrows();
ImageList SizeArrows();

} // namespace TouchPictures
