#pragma once

#include "platform/ui/ImageList.h"
#include "platform/ui/OleColor.h"

#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>

class TouchButton;

// The look of the keys of both touch keyboards (the numeric keypad and the full on-screen
// keyboard). A keyboard runs its own skin pass from these steps:
//   for each key of a class: ApplyTemplate, then ApplyClassColours;
//   for every key:            ApplyCommon;
//   then the glyphs:          SetGlyph on the special keys.
// Every step works on the key it is given only and keeps no state, so a pass run twice gives
// the same look. Colours are stored 32-bit values (&H00BBGGRR or &H800000nn, see OleColor).
// User-interface thread only.
namespace KeySkins {

// The class of a key, carried as a number in its tag text.
enum class KeyClass : int {
    None = 0, // no class: the key gets only the common step
    Especial = 1, // Enter, backspace, Esc, tab, back-tab, Caps; the keypad's Anula and Executa
    Funcao = 2, // arrows, Home, End, Ins, Del, F-keys, panel switch, hide, clear
    Letra = 3, // letters, digits, space, arithmetic keys
    Pontua = 4, // punctuation
};

// The class of a tag text: "1" to "4" (blanks around allowed); empty, non-numeric or any other
// number answers None.
KeyClass ClassOfTag(const QString &tag);
QString TagOf(KeyClass keyClass);

// The style record of one key class (the face, caption, font and shadow settings a keyboard
// keeps per class). Only `Fundo` and `Cor` reach the keys; font and shadows are kept and
// stored for the host but not applied (the keys keep their own caption fonts and bevels).
struct KeyStyle
{
    qint32 Fundo = OleColor::Rgb(255, 255, 255); // face colour
    qint32 Cor = OleColor::System(18); // caption colour
    QFont Font;
    qint32 SombraEsq = OleColor::System(20); // left (light) shadow colour
    qint32 SombraDir = OleColor::System(16); // right (dark) shadow colour
    int SombraAlt = 3; // shadow depth
    bool SombraExtra = true; // extra shadow switch

    friend bool operator==(const KeyStyle &, const KeyStyle &) = default;
};

// The look a key takes from its template: the shape of the face. It stands in for the
// button template files ("TT01.3bt", "TT03.3bt") of the keyboards; the template never sets the
// colours, the caption's bold switch or the key's size, which the pass sets afterwards.
struct KeyTemplate
{
    QString Name; // the file name it stands for, as the keyboards name it
    int Depth = 3; // bevel width, pixels at touch scale 1
    int CornerRadius = 8;
    int ShadowDepth = 2; // drop shadow under the face
    bool BorderVisible = true;
    int BorderWidth = 1;
    qint32 BorderColor = OleColor::Rgb(64, 64, 64);
    QMargins ContentMargins {3, 3, 3, 3};
    QSize PictureSize {32, 32}; // glyphs are drawn at this size, pixels at touch scale 1

    friend bool operator==(const KeyTemplate &, const KeyTemplate &) = default;
};

// The template a keyboard names by file name ("TT01.3bt": special and on-screen keys,
// "TT03.3bt": the keypad's character keys), compared without regard to case and to any
// folder in front of the name. An unknown name answers nullopt.
std::optional<KeyTemplate> FindTemplate(const QString &fileName);
inline QString DefaultTemplateName()
{
    return QStringLiteral("TT01.3bt");
}
inline QString CharacterTemplateName()
{
    return QStringLiteral("TT03.3bt");
}

// Puts the template's shape on the key. The key keeps its geometry, colours, caption font
// and picture.
void ApplyTemplate(TouchButton &key, const KeyTemplate &look);

// The class colours: face from `faceColor`, caption from `captionColor`.
void ApplyClassColours(TouchButton &key, qint32 captionColor, qint32 faceColor);
inline void ApplyClassColours(TouchButton &key, const KeyStyle &style)
{
    ApplyClassColours(key, style.Cor, style.Fundo);
}

// The caption colour of Especial keys, which have none of their own: black or white.
constexpr qint32 SymbolColor(bool black)
{
    return black ? OleColor::Rgb(0, 0, 0) : OleColor::Rgb(255, 255, 255);
}

// The step every key gets: the colour it is drawn on (the keyboard's BackColor), enabled
// when `live` (a keyboard shown in a designer keeps its keys disabled), and, for command
// keys, the caption's bold switch off.
void ApplyCommon(TouchButton &key, qint32 backColor, bool live, bool boldOff);

// --- Glyphs --------------------------------------------------------------------------------
// The glyph names: "ENTER", "LEFT", "RIGHT", "UP", "DOWN", "TAB", "STAB", "DEL", "CLOSE".
// The glyph list holds each in a black version (key ending "1") and a white one ("2").

// The list key of a glyph: the name followed by "1" (black) or "2" (white).
QString GlyphKey(const QString &glyph, bool black);
// The glyph list (the 18 entries above, drawn from our own SVG pictures, sharp at any size).
// The list is built once and shared.
const ImageList &KeyGlyphs();
// The picture of a glyph; a null icon for an unknown name.
QIcon Glyph(const QString &glyph, bool black);
// Puts the glyph on the key as its picture (drawn at the key's picture size, which the
// template sets). An unknown glyph name clears the picture: never a stale picture.
void SetGlyph(TouchButton &key, const QString &glyph, bool black);

} // namespace KeySkins
