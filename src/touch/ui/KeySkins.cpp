/*
 * Builds the keyboard glyph list and applies template shapes, class colours and common settings to
 * TouchButton keys. KeyGlyphs builds the list on its first call from the SVG resources, storing a
 * black and a white icon for each glyph name under the name GlyphKey gives. Glyph and SetGlyph
 * read icons from that list. ClassOfTag and TagOf convert between tag text and KeyClass.
 * FindTemplate answers the two named templates, which ApplyTemplate scales by the touch scale.
 */
#include "KeySkins.h"

#include "SvgGlyphEngine.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QFileInfo>
#include <QSvgRenderer>

#include <memory>

static void InitKeyboardGlyphs()
{
    // Resources of a static library are only linked in when something names them.
    Q_INIT_RESOURCE(keyboard_glyphs);
}

namespace {

// One colour, so that the black and white versions come from one drawing; a disabled key
// fades its glyph.
QIcon KeyGlyph(const std::shared_ptr<QSvgRenderer> &renderer, QColor colour)
{
    QColor faded = colour;
    faded.setAlpha(110);
    return QIcon(new SvgGlyphEngine(renderer, colour, faded));
}

const char *const GlyphNames[] = {"ENTER", "LEFT", "RIGHT", "UP", "DOWN", "TAB", "STAB", "DEL", "CLOSE"};

ImageList BuildGlyphList()
{
    InitKeyboardGlyphs();
    ImageList list;
    for (const char *name : GlyphNames) {
        const QString glyph = QString::fromLatin1(name);
        // The file is the lower-cased name, e.g. "ENTER" gives
        // ":/keyboard/keyboard_glyphs/enter.svg".
        const QString path = QStringLiteral(":/keyboard/keyboard_glyphs/%1.svg").arg(glyph.toLower());
        // One shared renderer feeds both icons of the glyph and lives as long as either of them.
        auto renderer = std::make_shared<QSvgRenderer>(path);
        // A picture that fails to load adds no entries, so Glyph answers a null icon for that
        // name.
        if (!renderer->isValid())
            continue;
        list.Add(KeySkins::GlyphKey(glyph, true), KeyGlyph(renderer, Qt::black));
        list.Add(KeySkins::GlyphKey(glyph, false), KeyGlyph(renderer, Qt::white));
    }
    return list;
}

KeySkins::KeyTemplate MakeTemplate(const QString &name, int depth, int radius, int shadow, qint32 border)
{
    KeySkins::KeyTemplate t;
    t.Name = name;
    t.Depth = depth;
    t.CornerRadius = radius;
    t.ShadowDepth = shadow;
    t.BorderColor = border;
    return t;
}

} // namespace

namespace KeySkins {

KeyClass ClassOfTag(const QString &tag)
{
    bool ok = false;
    // Blanks are trimmed first: " 3 " gives Letra, while "0", "5" or "x" give None.
    const int n = tag.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 4)
        return KeyClass::None;
    // The cast is exact because the enumerators 1 to 4 carry those numbers.
    return KeyClass(n);
}

QString TagOf(KeyClass keyClass)
{
    // None gives an empty tag, which ClassOfTag reads back as None.
    return keyClass == KeyClass::None ? QString() : QString::number(int(keyClass));
}

std::optional<KeyTemplate> FindTemplate(const QString &fileName)
{
    // Hosts name the template as a file of the program folder; only the name counts.
    QString name = fileName.trimmed();
    // With no separator, both searches give -1 and the whole name is kept; "C:\app\tt01.3bt" gives
    // "tt01.3bt". That name then matches "TT01.3bt" regardless of case.
    name = name.mid(qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
    if (name.compare(DefaultTemplateName(), Qt::CaseInsensitive) == 0)
        return MakeTemplate(DefaultTemplateName(), 3, 7, 2, OleColor::Rgb(70, 70, 70));
    if (name.compare(CharacterTemplateName(), Qt::CaseInsensitive) == 0)
        return MakeTemplate(CharacterTemplateName(), 4, 9, 3, OleColor::Rgb(90, 90, 90));
    return std::nullopt;
}

void ApplyTemplate(TouchButton &key, const KeyTemplate &look)
{
    // Lengths of a template are pixels at touch scale 1; they grow with the keys.
    const double scale = Twips::Scale();
    // Rounds to the nearest pixel: at scale 1.5 a depth of 3 gives int(4.5 + 0.5) = 5.
    auto px = [scale](int v) { return int(v * scale + 0.5); };
    // The size is taken before the setters and put back after them, so the key ends at the size it
    // had.
    const QSize size = key.size();
    key.setKind(TouchButton::Kind::Enhanced3D);
    key.setDepth(px(look.Depth));
    key.setCornerRadius(px(look.CornerRadius));
    key.setShadowDepth(px(look.ShadowDepth));
    key.setBorderVisible(look.BorderVisible);
    // At least one pixel, even when the scaled width rounds to 0.
    key.setBorderWidth(qMax(1, px(look.BorderWidth)));
    key.setBorderColor(OleColor::ToColor(look.BorderColor));
    const QMargins m = look.ContentMargins;
    key.setContentMargins(QMargins(px(m.left()), px(m.top()), px(m.right()), px(m.bottom())));
    key.setPictureSize(QSize(px(look.PictureSize.width()), px(look.PictureSize.height())));
    key.resize(size);
}

void ApplyClassColours(TouchButton &key, qint32 captionColor, qint32 faceColor)
{
    key.setTextColor(OleColor::ToColor(captionColor, key.palette()));
    key.setFaceColor(OleColor::ToColor(faceColor, key.palette()));
}

void ApplyCommon(TouchButton &key, qint32 backColor, bool live, bool boldOff)
{
    key.setBackgroundColor(OleColor::ToColor(backColor, key.palette()));
    key.setEnabled(live);
    if (boldOff) {
        QFont f = key.font();
        f.setBold(false);
        key.setFont(f);
    }
}

QString GlyphKey(const QString &glyph, bool black)
{
    return ImageList::NormalKey(glyph) + (black ? QLatin1Char('1') : QLatin1Char('2'));
}

const ImageList &KeyGlyphs()
{
    // Built once, on the first call; every later call returns the same list.
    static const ImageList list = BuildGlyphList();
    return list;
}

QIcon Glyph(const QString &glyph, bool black)
{
    return KeyGlyphs().Icon(GlyphKey(glyph, black));
}

void SetGlyph(TouchButton &key, const QString &glyph, bool black)
{
    key.setPicture(Glyph(glyph, black));
}

} // namespace KeySkins
