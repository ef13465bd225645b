/*
 * Loads named SVG glyphs from the compiled-in resources and builds the styled picture buttons of
 * the date dialogs.
 */
#include "DialogGlyphs.h"

#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QFile>

static void InitDialogGlyphs()
{
    // Resources of a static library are only linked in when something names them.
    Q_INIT_RESOURCE(dialog_glyphs);
}

namespace DialogGlyphs {

QIcon Glyph(const QString &name)
{
    // The comma expression runs the resource registration once, on the first call, and the local
    // static makes that happen only once.
    static const bool initialised = (InitDialogGlyphs(), true);
    Q_UNUSED(initialised);
    const QString path = QStringLiteral(":/touchdialog/dialog_glyphs/%1.svg").arg(name);
    // An unknown name yields a null icon rather than an icon with no file behind it.
    if (!QFile::exists(path))
        return {};
    return QIcon(path);
}

TouchButton *Button(QWidget *parent, const QString &caption, const QString &glyph, double pictureTwips)
{
    auto *b = new TouchButton(caption, parent);
    b->setPicture(Glyph(glyph));
    b->setPictureSide(TouchButton::PictureSide::Left);
    // The same pixel count is used for width and height, so the picture stays square.
    const int side = Twips::ToPixels(pictureTwips);
    b->setPictureSize(QSize(side, side));
    b->setFaceColor(QColor(238, 241, 246));
    b->setTextColor(QColor(24, 38, 56));
    b->setShadowDepth(2);
    QFont f = b->font();
    f.setPointSizeF(Twips::FontPoints(12));
    f.setBold(true);
    b->setFont(f);
    return b;
}

} // namespace DialogGlyphs
