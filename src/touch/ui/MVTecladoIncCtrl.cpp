/*
 * The operator's on-screen keyboard: one table of key places (panel, caption, rectangle in twips,
 * class, command) is built once and turned into TouchButtons on three child panels, letters and
 * numbers sharing one spot with only one shown, and a fixed block beside them, inside a frame of
 * fixed size. A touch on a character key emits OnCaracter with the case chosen for the host's Caps
 * Lock, and a command key emits a key code or toggles case or panel, each step guarded so a
 * throwing handler stops nothing after it. Per-class styles and a key template are painted on by
 * ConfiguraBotoes, and FitFont shrinks captions that would overflow. Properties go to and from
 * QSettings, where only values that differ from their defaults are kept.
 */
#include "MVTecladoIncCtrl.h"

#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QSettings>

#include <exception>

// Warnings and worse are shown by default; every failure that Guarded catches is logged here.
Q_LOGGING_CATEGORY(lcTeclado, "vorta.touch.teclado", QtWarningMsg)

using KeySkins::KeyClass;

namespace {

// Default key size in twips, used wherever a key's width or height is not given.
constexpr double KeyW = 645;
constexpr double KeyH = 585;

// Collects the key places. Character keys are numbered in call order; command keys carry the slot
// in the Outras array they are given.
struct Builder
{
    QList<MVTecladoIncCtrl::KeyPlace> keys;
    // The order of the ch calls fixes the Teclas numbering: the letter panel's 35 keys get 0..34,
    // the number panel's 31 keys 35..65.
    int nextTecla = 0;

    void ch(MVTecladoIncCtrl::Panel panel, const char *caption, double left, double top, KeyClass cls,
            double width = KeyW, double height = KeyH)
    {
        MVTecladoIncCtrl::KeyPlace k;
        k.panel = panel;
        k.character = true;
        // Post-increment: the first character key gets 0, the next 1, and so on.
        k.index = nextTecla++;
        // UTF-8, so captions such as "Ç", "´", "ª" and "º" reach the key intact.
        k.caption = QString::fromUtf8(caption);
        k.rect = QRectF(left, top, width, height);
        k.keyClass = cls;
        keys.append(k);
    }

    void cmd(MVTecladoIncCtrl::Panel panel, int index, const char *caption, const char *glyph, double left, double top,
             KeyClass cls, MVTecladoIncCtrl::Command command, int keyCode = 0, int shift = 0, double width = KeyW,
             double height = KeyH)
    {
        MVTecladoIncCtrl::KeyPlace k;
        k.panel = panel;
        k.character = false;
        k.index = index;
        k.caption = QString::fromUtf8(caption);
        // The glyph is a symbol name handed to KeySkins::SetGlyph; it is empty on keys that show a
        // text caption.
        k.glyph = QString::fromLatin1(glyph);
        k.rect = QRectF(left, top, width, height);
        k.keyClass = cls;
        k.command = command;
        k.keyCode = keyCode;
        k.shift = shift;
        keys.append(k);
    }
};

// The design's rows and columns are not all one pitch apart, so a few keys reach 15 twips
// into a neighbour: a touch on that strip would land on whichever was made last. The key
// above (or to the left) ends where its neighbour begins.
void ClearOfEachOther(QList<MVTecladoIncCtrl::KeyPlace> &keys)
{
    // Only pairs on the same panel are compared. Example: on the number panel "*" spans tops
    // 600..1185 and "=" begins at 1170, so the overlap is 15 high and 645 wide; since it is
    // flatter than wide and "*" is the upper key, "*" now ends at 1170. Likewise F5 spans
    // 1290..1935 and F6 starts at 1920, an overlap 15 wide, so F5's right edge moves to 1920.
    for (MVTecladoIncCtrl::KeyPlace &a : keys) {
        for (const MVTecladoIncCtrl::KeyPlace &b : keys) {
            if (&a == &b || a.panel != b.panel)
                continue;
            const QRectF over = a.rect.intersected(b.rect);
            if (over.width() <= 0 || over.height() <= 0)
                continue;
            if (over.height() <= over.width() && a.rect.top() < b.rect.top())
                a.rect.setBottom(b.rect.top());
            else if (over.height() > over.width() && a.rect.left() < b.rect.left())
                a.rect.setRight(b.rect.left());
        }
    }
}

// Character keys are added before command keys so that nextTecla counts only them; the overlaps
// are trimmed last, once every key is in the list.
QList<MVTecladoIncCtrl::KeyPlace> BuildPlaces()
{
    using P = MVTecladoIncCtrl::Panel;
    using C = MVTecladoIncCtrl::Command;
    const KeyClass E = KeyClass::Especial, F = KeyClass::Funcao, L = KeyClass::Letra, Pt = KeyClass::Pontua;
    Builder b;

    // Letter panel: character keys first (Teclas 0..34).
    const char *row0 = "QWERTYUIOP";
    for (int i = 0; i < 10; ++i)
        b.ch(P::Letras, QByteArray(1, row0[i]).constData(), 690 + 650 * i, 0, L);
    const char *row1 = "ASDFGHJKL";
    for (int i = 0; i < 9; ++i)
        b.ch(P::Letras, QByteArray(1, row1[i]).constData(), 801 + 651 * i, 585, L);
    // L ends at 801 + 651*8 + 645 = 6654, so Ç starts just past it at 6660.
    b.ch(P::Letras, "Ç", 6660, 585, L);
    const char *row2 = "ZXCVBNM";
    for (int i = 0; i < 7; ++i)
        b.ch(P::Letras, QByteArray(1, row2[i]).constData(), 1350 + 660 * i, 1170, L);
    b.ch(P::Letras, "´", 5970, 1170, Pt);
    b.ch(P::Letras, "~", 6630, 1170, Pt, 675);
    b.ch(P::Letras, ">", 0, 1770, Pt, 675);
    b.ch(P::Letras, "<", 660, 1770, Pt, 675);
    // The space bar is five keys wide, 3225 twips.
    b.ch(P::Letras, " ", 1344, 1770, L, 3225);
    b.ch(P::Letras, ";", 4578, 1770, Pt, 675);
    b.ch(P::Letras, ":", 5262, 1770, Pt, 675);
    b.ch(P::Letras, "_", 5946, 1770, Pt, 675);

    // Number panel (Teclas 35..65).
    b.ch(P::Numeros, "+", 4015, 0, L);
    b.ch(P::Numeros, "-", 4670, 0, L);
    b.ch(P::Numeros, "7", 5325, 0, L);
    b.ch(P::Numeros, "8", 5980, 0, L);
    b.ch(P::Numeros, "9", 6635, 0, L);
    b.ch(P::Numeros, "*", 4015, 600, L);
    b.ch(P::Numeros, "/", 4670, 600, L);
    b.ch(P::Numeros, "4", 5325, 585, L);
    b.ch(P::Numeros, "5", 5980, 585, L);
    b.ch(P::Numeros, "6", 6635, 585, L);
    b.ch(P::Numeros, "!", 0, 1170, Pt);
    b.ch(P::Numeros, "ª", 645, 1170, Pt);
    b.ch(P::Numeros, "º", 1290, 1170, Pt);
    b.ch(P::Numeros, "$", 1920, 1170, Pt);
    b.ch(P::Numeros, "`", 2580, 1170, Pt);
    b.ch(P::Numeros, "^", 3240, 1170, Pt, 735);
    b.ch(P::Numeros, "=", 4015, 1170, L);
    b.ch(P::Numeros, ",", 4670, 1170, L);
    b.ch(P::Numeros, "1", 5325, 1170, L);
    b.ch(P::Numeros, "2", 5980, 1170, L);
    b.ch(P::Numeros, "3", 6635, 1170, L);
    b.ch(P::Numeros, "|", 0, 1755, Pt);
    b.ch(P::Numeros, "\"", 645, 1755, Pt);
    b.ch(P::Numeros, "'", 1290, 1755, Pt);
    b.ch(P::Numeros, "%", 1920, 1755, Pt);
    // "&&" is the mnemonic escape: the key shows one ampersand, and characterTouched types its
    // first character, "&".
    b.ch(P::Numeros, "&&", 2580, 1755, Pt);
    b.ch(P::Numeros, "#", 3240, 1755, Pt);
    b.ch(P::Numeros, "(", 3900, 1755, Pt);
    b.ch(P::Numeros, ")", 4560, 1755, Pt, 735);
    b.ch(P::Numeros, "0", 5310, 1755, L, 1305);
    b.ch(P::Numeros, ".", 6630, 1755, L);

    // Command keys of the letter panel.
    b.cmd(P::Letras, 14, "Esc", "", 0, 0, E, C::KeyDown, 27, 0, 675);
    b.cmd(P::Letras, 0, "", "LEFT", 7200, 0, E, C::KeyDown, 8, 0, 795);
    b.cmd(P::Letras, 12, "", "TAB", 0, 585, E, C::KeyDown, 9, 0, 795);
    b.cmd(P::Letras, 10, "", "ENTER", 7320, 585, E, C::Return, 13, 0, 675, 1200);
    b.cmd(P::Letras, 9, "Caps", "", 0, 1170, E, C::Caps, 0, 0, 1335);
    // STAB differs from TAB only by its shift value of 16, with the same key code 9.
    b.cmd(P::Letras, 7, "", "STAB", 6630, 1770, E, C::KeyDown, 9, 16, 1365);

    // Command keys of the number panel.
    for (int i = 0; i < 5; ++i) {
        // Columns are not evenly spaced; the 1920 column is the one trimmed by ClearOfEachOther.
        static const double lefts[] = {0, 645, 1290, 1920, 2580};
        const QByteArray f8 = "F" + QByteArray::number(8 + i);
        b.cmd(P::Numeros, 20 + i, f8.constData(), "", lefts[i], 0, F, C::KeyDown, 119 + i);
        const QByteArray f3 = "F" + QByteArray::number(3 + i);
        b.cmd(P::Numeros, i == 0 ? 32 : 15 + i, f3.constData(), "", lefts[i], i < 2 ? 585 : 600, F, C::KeyDown,
              114 + i);
    }
    b.cmd(P::Numeros, 31, "Esc", "", 3240, 0, E, C::KeyDown, 27, 0, 765);
    b.cmd(P::Numeros, 28, "", "LEFT", 7290, 0, E, C::KeyDown, 8, 0, 705);
    b.cmd(P::Numeros, 29, "", "TAB", 3240, 600, E, C::KeyDown, 9, 0, 765);
    b.cmd(P::Numeros, 27, "", "ENTER", 7290, 585, E, C::Return, 13, 0, 705, 1170);
    b.cmd(P::Numeros, 13, "", "STAB", 7290, 1755, E, C::KeyDown, 9, 16, 705);

    // Fixed block.
    b.cmd(P::Fixo, 8, "123...", "", 0, 0, F, C::PanelSwitch, 0, 0, 1005);
    b.cmd(P::Fixo, 11, "", "CLOSE", 1020, 0, F, C::Hide, 0, 0, 915);
    b.cmd(P::Fixo, 2, "Home", "", 0, 570, F, C::KeyDown, 36);
    b.cmd(P::Fixo, 26, "", "UP", 645, 570, F, C::KeyDown, 38);
    b.cmd(P::Fixo, 3, "End", "", 1290, 585, F, C::KeyDown, 35);
    b.cmd(P::Fixo, 4, "", "LEFT", 0, 1170, F, C::KeyDown, 37);
    b.cmd(P::Fixo, 25, "", "DOWN", 645, 1170, F, C::KeyDown, 40);
    b.cmd(P::Fixo, 6, "", "RIGHT", 1290, 1170, F, C::KeyDown, 39);
    b.cmd(P::Fixo, 1, "Del", "", 0, 1755, F, C::KeyDown, 46);
    // This DEL glyph key sends no key code; it emits OnAnula, while the "Del" key above sends code
    // 46.
    b.cmd(P::Fixo, 33, "", "DEL", 660, 1755, F, C::Clear);
    b.cmd(P::Fixo, 30, "Ins", "", 1290, 1755, F, C::KeyDown, 45);
    // Every Outras slot used here belongs to exactly one command key, which is what lets
    // commandTouched stop at its first match.
    ClearOfEachOther(b.keys);
    return b.keys;
}

// Runs one step of a touch's handling; a failure (also in the host's handler) is logged and
// the handling goes on with its next step.
template<typename Step>
void Guarded(const char *what, Step step)
{
    // Catches std::exception and any other throw, so the next guarded step runs after a failing
    // one.
    try {
        step();
    } catch (const std::exception &e) {
        qCWarning(lcTeclado) << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcTeclado) << what << "failed";
    }
}

// Reads one stored property; returns false (and leaves `out`) when the key holds something
// that is not a value of the property's type. A missing key gives the default.
bool ReadInt(const QSettings &s, const QString &name, qint64 def, qint64 &out)
{
    // A missing key is not an error; it yields the default, so a store written by WriteProperties,
    // which drops defaults, reads back whole.
    if (!s.contains(name)) {
        out = def;
        return true;
    }
    bool ok = false;
    // Example: a stored "abc" fails to convert, `out` keeps its value, and the caller leaves that
    // property as it is.
    const qint64 v = s.value(name).toLongLong(&ok);
    if (ok)
        out = v;
    return ok;
}

bool ReadBool(const QSettings &s, const QString &name, bool def, bool &out)
{
    if (!s.contains(name)) {
        out = def;
        return true;
    }
    const QVariant v = s.value(name);
    // A value stored as a real bool is taken directly; anything else is read as text.
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool();
        return true;
    }
    const QString t = v.toString().trimmed().toLower();
    // Matched after trimming and lower-casing, so " TRUE " is true; both "1" and "-1" count as
    // true.
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1")) {
        out = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0")) {
        out = false;
        return true;
    }
    // Any other text, such as "yes", is rejected and `out` is left unchanged.
    return false;
}

bool ReadFont(const QSettings &s, const QString &name, const QFont &def, QFont &out)
{
    if (!s.contains(name)) {
        out = def;
        return true;
    }
    QFont f;
    // A string QFont cannot parse leaves `out` untouched.
    if (!f.fromString(s.value(name).toString()))
        return false;
    out = f;
    return true;
}

// Values equal to their default are removed rather than stored, so a later change of default
// reaches stores that never set the value.
void Write(QSettings &s, const QString &name, const QVariant &value, bool isDefault)
{
    if (isDefault)
        s.remove(name);
    else
        s.setValue(name, value);
}

// Prefix of the per-class setting and notice names, such as "LetraFundo". None gives an empty
// prefix.
const char *ClassName(KeyClass c)
{
    switch (c) {
    case KeyClass::Especial: return "Especial";
    case KeyClass::Funcao: return "Funcao";
    case KeyClass::Letra: return "Letra";
    case KeyClass::Pontua: return "Pontua";
    default: return "";
    }
}

// The classes that carry a style; None has no entry, so the loops below skip it.
const KeyClass StyledClasses[] = {KeyClass::Especial, KeyClass::Funcao, KeyClass::Letra, KeyClass::Pontua};

} // namespace

// --- Layout ------------------------------------------------------------------------------------

const QList<MVTecladoIncCtrl::KeyPlace> &MVTecladoIncCtrl::KeyPlaces()
{
    // Built on the first call and shared by every keyboard; the function-local static is
    // initialised exactly once.
    static const QList<KeyPlace> places = BuildPlaces();
    return places;
}

// Letras and Numeros occupy the same rectangle, so hiding one reveals the other; Fixo sits to its
// right, starting at 7995.
QRectF MVTecladoIncCtrl::PanelRect(Panel panel)
{
    if (panel == Panel::Fixo)
        return {7995, 0, 1935, 2355};
    return {0, 0, 7995, 2355};
}

// Applied to the stored caption, so a key shows "q" or "Q" from the single "Q" kept in the table.
QString MVTecladoIncCtrl::Recased(const QString &caption, bool maiusculas)
{
    return maiusculas ? caption.toUpper() : caption.toLower();
}

// Example: Caps Lock on and capitals shown, so caption "A" gives "a", which the host's Caps Lock
// turns back into "A". With Caps Lock off, the shown character goes out as it is. An empty caption
// gives an empty string.
QString MVTecladoIncCtrl::CharacterOf(const QString &shownCaption, bool capsLock, bool maiusculas)
{
    if (shownCaption.isEmpty())
        return {};
    // A host that types the character as key strokes gets it re-cased by Caps Lock again, so
    // the case shown on the key is what lands in the field.
    const QString c = shownCaption.left(1);
    if (!capsLock)
        return c;
    return maiusculas ? c.toLower() : c.toUpper();
}

// First tries maxPoints at normal stretch, then condensed at maxPoints, then each half point lower
// while above 6. If nothing fits, it returns 6 points condensed even if the caption still
// overflows.
QFont MVTecladoIncCtrl::FitFont(const QFont &font, const QString &caption, int widthPx, double maxPoints)
{
    // Mnemonic escapes ("&&") draw as one character.
    const QString shown = QString(caption).replace(QLatin1String("&&"), QLatin1String("&"));
    QFont f = font;
    f.setStretch(QFont::AnyStretch);
    f.setPointSizeF(maxPoints);
    // Captures f by reference, so each call measures the size and stretch just set.
    auto fits = [&] { return QFontMetricsF(f).horizontalAdvance(shown) <= widthPx; };
    if (fits())
        return f;
    f.setStretch(QFont::Condensed);
    for (double points = maxPoints; points > 6; points -= 0.5) {
        f.setPointSizeF(points);
        if (fits())
            return f;
    }
    f.setPointSizeF(6);
    return f;
}

// --- Construction ------------------------------------------------------------------------------

MVTecladoIncCtrl::MVTecladoIncCtrl(QWidget *parent)
    : QFrame(parent)
{
    // The background comes from the Window palette colour that applyBackColor sets.
    setAutoFillBackground(true);
    setFrameStyle(QFrame::NoFrame);
    // DefaultStyle takes its font from here, so default fonts follow the parent's font.
    const QFont ambient = ambientFont();
    for (KeyClass c : StyledClasses)
        m_styles[size_t(c)] = DefaultStyle(c, ambient);
    // A newly placed keyboard: plain black on white character keys (the stored default caption
    // colour of Letra keys is white, which a host always replaces).
    m_styles[size_t(KeyClass::Letra)].Cor = OleColor::Rgb(0, 0, 0);
    // Order matters: buildKeys creates the buttons that every later step dereferences, and
    // applyFixedSize must come before placePanels, which offsets by the frame's contents
    // rectangle.
    buildKeys();
    applyFixedSize();
    placePanels();
    applyBackColor();
    recase();
    showPanel();
    // Skins the keys, then fits the captions that recase and showPanel have already set.
    ConfiguraBotoes();
}

MVTecladoIncCtrl::~MVTecladoIncCtrl() = default;

QFont MVTecladoIncCtrl::ambientFont() const
{
    // Without a parent, the application font is used.
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// The baseline for ReadProperties and WriteProperties, which treat a value equal to it as missing.
KeySkins::KeyStyle MVTecladoIncCtrl::DefaultStyle(KeyClass keyClass, const QFont &ambient)
{
    KeySkins::KeyStyle s;
    s.Font = ambient;
    s.SombraEsq = OleColor::System(20);
    s.SombraDir = OleColor::System(16);
    s.SombraAlt = 3;
    s.SombraExtra = true;
    switch (keyClass) {
    case KeyClass::Especial:
        s.Fundo = OleColor::Rgb(128, 128, 128);
        s.Cor = OleColor::System(18); // not stored: Especial captions are black or white
        break;
    case KeyClass::Funcao:
        s.Fundo = OleColor::Rgb(192, 192, 192);
        s.Cor = OleColor::System(18);
        break;
    case KeyClass::Letra:
        s.Fundo = OleColor::Rgb(255, 255, 255);
        s.Cor = OleColor::Rgb(255, 255, 255);
        break;
    case KeyClass::Pontua:
        s.Fundo = OleColor::Rgb(224, 224, 224);
        s.Cor = OleColor::System(18);
        break;
    // None keeps the KeyStyle defaults apart from the font and shadows set above.
    case KeyClass::None: break;
    }
    return s;
}

// Each place becomes a TouchButton on its panel. Character keys are stored in m_teclas at their
// index and command keys in m_outras; each click is bound to its own index.
void MVTecladoIncCtrl::buildKeys()
{
    m_letras = new QWidget(this);
    m_numeros = new QWidget(this);
    m_fixo = new QWidget(this);
    for (QWidget *p : {m_letras, m_numeros, m_fixo})
        p->setAutoFillBackground(true);
    m_letras->setObjectName(QStringLiteral("frLetras"));
    m_numeros->setObjectName(QStringLiteral("frNumeros"));
    m_fixo->setObjectName(QStringLiteral("frFixo"));

    QFont keyFont = font();
    // Bold, at the size Twips::FontPoints gives for 12; fitCaptions later uses the same figure as
    // its upper limit.
    keyFont.setPointSizeF(Twips::FontPoints(12));
    keyFont.setBold(true);

    for (const KeyPlace &k : KeyPlaces()) {
        auto *key = new TouchButton(k.caption, PanelWidget(k.panel));
        key->setFocusPolicy(Qt::NoFocus); // the host's field keeps the focus
        key->setTag(KeySkins::TagOf(k.keyClass));
        key->setFont(keyFont);
        key->setGeometry(Twips::ToPixels(k.rect));
        if (k.character) {
            key->setObjectName(QStringLiteral("Teclas_%1").arg(k.index));
            m_teclas[size_t(k.index)] = key;
            const int index = k.index;
            // With `this` as the connection's context, the lambdas are disconnected when the
            // keyboard is destroyed.
            connect(key, &TouchButton::clicked, this, [this, index] { characterTouched(index); });
        } else {
            key->setObjectName(QStringLiteral("Outras_%1").arg(k.index));
            m_outras[size_t(k.index)] = key;
            const int index = k.index;
            connect(key, &TouchButton::clicked, this, [this, index] { commandTouched(index); });
        }
    }
}

// Offsets by the contents rectangle's corner so that the panels do not cover the border drawn when
// BorderStyle is 1.
void MVTecladoIncCtrl::placePanels()
{
    const QPoint origin = contentsRect().topLeft();
    for (Panel p : {Panel::Letras, Panel::Numeros, Panel::Fixo})
        PanelWidget(p)->setGeometry(Twips::ToPixels(PanelRect(p)).translated(origin));
}

void MVTecladoIncCtrl::applyFixedSize()
{
    // The border allowance is what the frame takes around the contents.
    const int fw = frameWidth();
    const QSize inner = Twips::ToPixels(InnerSize());
    // Example: a one-pixel frame adds 2 pixels to each dimension of the inner size.
    setFixedSize(inner + QSize(2 * fw, 2 * fw));
}

void MVTecladoIncCtrl::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placePanels();
}

void MVTecladoIncCtrl::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // System colours are resolved from the application palette, so a palette change can change the
    // resolved back colour.
    if (event->type() == QEvent::PaletteChange)
        applyBackColor();
}

// --- Keys --------------------------------------------------------------------------------------

TouchButton *MVTecladoIncCtrl::Tecla(int index) const
{
    // An index out of range gives null rather than reading past the array.
    return index >= 0 && index < TeclasCount ? m_teclas[size_t(index)] : nullptr;
}

TouchButton *MVTecladoIncCtrl::Outra(int index) const
{
    return index >= 0 && index < OutrasSize ? m_outras[size_t(index)] : nullptr;
}

// Matches the caption as stored in the table (upper case, "&&" for the ampersand), not the shown
// text, so "Q" finds the key even while it shows "q".
TouchButton *MVTecladoIncCtrl::TeclaOf(const QString &caption) const
{
    for (const KeyPlace &k : KeyPlaces())
        if (k.character && k.caption == caption)
            return Tecla(k.index);
    return nullptr;
}

QWidget *MVTecladoIncCtrl::PanelWidget(Panel panel) const
{
    switch (panel) {
    case Panel::Letras: return m_letras;
    case Panel::Numeros: return m_numeros;
    case Panel::Fixo: return m_fixo;
    }
    return m_letras;
}

// Uses the shown, re-cased text, so the typed case follows the Maiusculas property.
void MVTecladoIncCtrl::characterTouched(int index)
{
    const TouchButton *key = Tecla(index);
    if (!key)
        return;
    // "&&" shows one ampersand; its first character is the one typed all the same.
    const QString c = CharacterOf(key->text(), m_teclado.IsLockStatus(), m_maiusculas);
    Guarded("OnCaracter", [&] { emit OnCaracter(c); });
}

// Searches the table for the command key with this Outras slot and acts on its command.
void MVTecladoIncCtrl::commandTouched(int index)
{
    for (const KeyPlace &k : KeyPlaces()) {
        if (k.character || k.index != index)
            continue;
        switch (k.command) {
        case Command::KeyDown: Guarded("OnKeyDown", [&] { emit OnKeyDown(k.keyCode, k.shift); }); break;
        case Command::Return:
            // Return first sends its key code like any key, then raises OnReturn.
            Guarded("OnKeyDown", [&] { emit OnKeyDown(k.keyCode, k.shift); });
            Guarded("OnReturn", [&] { emit OnReturn(); });
            break;
        case Command::Caps:
            // If the toggle throws, OnToque is still emitted.
            Guarded("Caps", [&] { setMaiusculas(!m_maiusculas); });
            Guarded("OnToque", [&] { emit OnToque(); });
            break;
        case Command::PanelSwitch:
            Guarded("Numerico", [&] { setNumerico(!m_numerico); });
            Guarded("OnToque", [&] { emit OnToque(); });
            break;
        case Command::Hide: Guarded("OnHide", [&] { emit OnHide(); }); break;
        case Command::Clear: Guarded("OnAnula", [&] { emit OnAnula(); }); break;
        case Command::None: break;
        }
        return;
    }
}

void MVTecladoIncCtrl::recase()
{
    for (const KeyPlace &k : KeyPlaces())
        if (k.character)
            Tecla(k.index)->setText(Recased(k.caption, m_maiusculas));
    // A change of case changes caption widths, so the fit is redone.
    fitCaptions();
}

void MVTecladoIncCtrl::showPanel()
{
    // The fixed block stays visible throughout; only the two main panels swap.
    m_letras->setVisible(!m_numerico);
    m_numeros->setVisible(m_numerico);
    Outra(8)->setText(m_numerico ? QStringLiteral("ABC...") : QStringLiteral("123..."));
    fitCaptions();
}

void MVTecladoIncCtrl::applyBackColor()
{
    const QColor c = OleColor::ToColor(m_backColor, QApplication::palette());
    for (QWidget *w : {static_cast<QWidget *>(this), m_letras, m_numeros, m_fixo}) {
        if (!w)
            continue;
        QPalette pal = w->palette();
        // Skipping widgets that already have the colour stops setPalette from raising another
        // PaletteChange, which would call this again.
        if (pal.color(QPalette::Window) == c)
            continue;
        pal.setColor(QPalette::Window, c);
        w->setPalette(pal);
    }
}

// --- Operations --------------------------------------------------------------------------------

void MVTecladoIncCtrl::MostraNumerico()
{
    // Calls the setter only on a real change, so no PropertyChanged is raised when the panel is
    // already shown.
    if (!m_numerico)
        setNumerico(true);
}

void MVTecladoIncCtrl::MostraAlfaNumerico()
{
    if (m_numerico)
        setNumerico(false);
}

// Applies the template, the class colours and the common look to every key, then the glyphs, then
// refits the captions, since skinning can change key sizes and fonts.
void MVTecladoIncCtrl::ConfiguraBotoes()
{
    const std::optional<KeySkins::KeyTemplate> look = KeySkins::FindTemplate(m_templateEX);
    // An unknown template is logged, and the colours below are applied all the same.
    if (!look)
        qCWarning(lcTeclado) << "unknown key template" << m_templateEX << "- keys keep their shape";
    auto skin = [&](TouchButton *key, bool command) {
        if (!key)
            return;
        const KeyClass c = KeySkins::ClassOfTag(key->tag());
        if (c != KeyClass::None) {
            if (look)
                KeySkins::ApplyTemplate(*key, *look);
            const KeySkins::KeyStyle &s = style(c);
            // Especial captions take their colour from the black-symbol flag, never from the
            // class's Cor.
            const qint32 caption = c == KeyClass::Especial ? KeySkins::SymbolColor(m_especialSimbPretos) : s.Cor;
            KeySkins::ApplyClassColours(*key, caption, s.Fundo);
        }
        // Applied to every key, including keys whose tag maps to no class.
        KeySkins::ApplyCommon(*key, m_backColor, true, command);
    };
    for (TouchButton *key : m_teclas)
        skin(key, false);
    for (TouchButton *key : m_outras)
        skin(key, true);
    for (const KeyPlace &k : KeyPlaces()) {
        if (k.glyph.isEmpty())
            continue;
        // Funcao keys follow their own flag; every other glyph key follows the Especial flag.
        const bool black = k.keyClass == KeyClass::Funcao ? m_funcaoSimbPretos : m_especialSimbPretos;
        // Every place with a glyph is a command key, so Outra returns a button here.
        KeySkins::SetGlyph(*Outra(k.index), k.glyph, black);
    }
    fitCaptions();
}

void MVTecladoIncCtrl::fitCaptions()
{
    // The keys' built-in caption size, made smaller only where a caption would not fit.
    const double maxPoints = Twips::FontPoints(12);
    // FitFont resets the size to maxPoints each time, so a caption that was shrunk grows back when
    // it fits again.
    auto fit = [maxPoints](TouchButton *key) {
        if (!key || key->text().isEmpty())
            return;
        // The caption may use the margins, not the bevel.
        const int width = key->width() - 2 * (key->depth() + key->borderWidth()) - 2;
        const QFont f = FitFont(key->font(), key->text(), width, maxPoints);
        // The font is set only when it changed.
        if (f != key->font())
            key->setFont(f);
    };
    for (TouchButton *key : m_teclas)
        fit(key);
    for (TouchButton *key : m_outras)
        fit(key);
}

// --- Properties --------------------------------------------------------------------------------

void MVTecladoIncCtrl::setMaiusculas(bool value)
{
    // The notice is raised even when the value does not change.
    m_maiusculas = value;
    emit PropertyChanged(QStringLiteral("Maiusculas"));
    recase();
}

void MVTecladoIncCtrl::setNumerico(bool value)
{
    m_numerico = value;
    emit PropertyChanged(QStringLiteral("Numerico"));
    showPanel();
}

void MVTecladoIncCtrl::setBackColor(qint32 color)
{
    m_backColor = color;
    emit PropertyChanged(QStringLiteral("BackColor"));
    applyBackColor();
}

void MVTecladoIncCtrl::setBorderStyle(int style)
{
    m_borderStyle = style;
    emit PropertyChanged(QStringLiteral("BorderStyle"));
    // Only 1 draws a box; any other value removes the frame.
    if (style == 1)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::NoFrame);
    setLineWidth(1);
    // The frame width has changed, so the fixed size and the panels' offset are recomputed.
    applyFixedSize();
    placePanels();
}

void MVTecladoIncCtrl::setTemplateEX(const QString &fileName)
{
    m_templateEX = fileName;
    emit PropertyChanged(QStringLiteral("TemplateEX"));
    // Unlike the other setters, this one reskins the keys at once.
    ConfiguraBotoes();
}

void MVTecladoIncCtrl::setEspecialSimbPretos(bool black)
{
    m_especialSimbPretos = black;
    // Only stored and announced; the keys show the new colour at the next ConfiguraBotoes.
    emit PropertyChanged(QStringLiteral("EspecialSimbPretos"));
}

void MVTecladoIncCtrl::setFuncaoSimbPretos(bool black)
{
    m_funcaoSimbPretos = black;
    emit PropertyChanged(QStringLiteral("FuncaoSimbPretos"));
}

// Indexed by the class's numeric value; setStyle never writes the None slot.
const KeySkins::KeyStyle &MVTecladoIncCtrl::style(KeyClass keyClass) const
{
    return m_styles[size_t(keyClass)];
}

// Returns a copy, so a caller cannot change a style without setStyle.
KeySkins::KeyStyle MVTecladoIncCtrl::Style(KeyClass keyClass) const
{
    return style(keyClass);
}

// Stores the style and raises one notice per field, such as "FuncaoFont"; Especial raises none for
// Cor. The keys are not reskinned here.
void MVTecladoIncCtrl::setStyle(KeyClass keyClass, const KeySkins::KeyStyle &s)
{
    if (keyClass == KeyClass::None)
        return;
    m_styles[size_t(keyClass)] = s;
    const QString name = QString::fromLatin1(ClassName(keyClass));
    for (const char *field : {"Fundo", "Cor", "Font", "SombraEsq", "SombraDir", "SombraAlt", "SombraExtra"}) {
        if (keyClass == KeyClass::Especial && qstrcmp(field, "Cor") == 0)
            continue;
        emit PropertyChanged(name + QLatin1String(field));
    }
}

// --- Stored settings ---------------------------------------------------------------------------

void MVTecladoIncCtrl::ReadProperties(const QSettings &s)
{
    const QFont ambient = ambientFont();
    qint64 n = 0;
    bool b = false;
    if (ReadInt(s, QStringLiteral("BackColor"), DefaultBackColor, n))
        setBackColor(qint32(n));
    if (ReadInt(s, QStringLiteral("BorderStyle"), 0, n))
        setBorderStyle(int(n));
    if (ReadBool(s, QStringLiteral("Maiusculas"), true, b))
        setMaiusculas(b);
    if (ReadBool(s, QStringLiteral("Numerico"), false, b))
        setNumerico(b);
    for (KeyClass c : StyledClasses) {
        const QString name = QString::fromLatin1(ClassName(c));
        const KeySkins::KeyStyle def = DefaultStyle(c, ambient);
        // Starts from the current style, so a field that fails to read keeps its current value.
        KeySkins::KeyStyle st = style(c);
        if (ReadInt(s, name + QLatin1String("Fundo"), def.Fundo, n))
            st.Fundo = qint32(n);
        if (c != KeyClass::Especial && ReadInt(s, name + QLatin1String("Cor"), def.Cor, n))
            st.Cor = qint32(n);
        // The result is ignored: a font that cannot be parsed leaves st.Font unchanged.
        ReadFont(s, name + QLatin1String("Font"), def.Font, st.Font);
        if (ReadInt(s, name + QLatin1String("SombraEsq"), def.SombraEsq, n))
            st.SombraEsq = qint32(n);
        if (ReadInt(s, name + QLatin1String("SombraDir"), def.SombraDir, n))
            st.SombraDir = qint32(n);
        if (ReadInt(s, name + QLatin1String("SombraAlt"), def.SombraAlt, n))
            st.SombraAlt = int(n);
        ReadBool(s, name + QLatin1String("SombraExtra"), def.SombraExtra, st.SombraExtra);
        setStyle(c, st);
    }
    if (ReadBool(s, QStringLiteral("EspecialSimbPretos"), true, b))
        setEspecialSimbPretos(b);
    if (ReadBool(s, QStringLiteral("FuncaoSimbPretos"), true, b))
        setFuncaoSimbPretos(b);
    const QString tName = QStringLiteral("TemplateEX");
    // Set without the setter's skin pass: loading changes no key by itself.
    m_templateEX = s.contains(tName) ? s.value(tName).toString() : DefaultTemplateEX();
    emit PropertyChanged(tName);
}

// Mirrors ReadProperties key for key: each value equal to its default is removed. Maiusculas and
// both SimbPretos flags are stored only when false, and Numerico only when true.
void MVTecladoIncCtrl::WriteProperties(QSettings &s) const
{
    const QFont ambient = ambientFont();
    Write(s, QStringLiteral("BackColor"), m_backColor, m_backColor == DefaultBackColor);
    Write(s, QStringLiteral("BorderStyle"), m_borderStyle, m_borderStyle == 0);
    Write(s, QStringLiteral("Maiusculas"), m_maiusculas, m_maiusculas);
    Write(s, QStringLiteral("Numerico"), m_numerico, !m_numerico);
    for (KeyClass c : StyledClasses) {
        const QString name = QString::fromLatin1(ClassName(c));
        const KeySkins::KeyStyle def = DefaultStyle(c, ambient);
        const KeySkins::KeyStyle &st = style(c);
        Write(s, name + QLatin1String("Fundo"), st.Fundo, st.Fundo == def.Fundo);
        if (c != KeyClass::Especial)
            Write(s, name + QLatin1String("Cor"), st.Cor, st.Cor == def.Cor);
        // Fonts are compared through their string form, the same form that ReadFont parses back.
        Write(s, name + QLatin1String("Font"), st.Font.toString(), st.Font.toString() == def.Font.toString());
        Write(s, name + QLatin1String("SombraEsq"), st.SombraEsq, st.SombraEsq == def.SombraEsq);
        Write(s, name + QLatin1String("SombraDir"), st.SombraDir, st.SombraDir == def.SombraDir);
        Write(s, name + QLatin1String("SombraAlt"), st.SombraAlt, st.SombraAlt == def.SombraAlt);
        Write(s, name + QLatin1String("SombraExtra"), st.SombraExtra, st.SombraExtra == def.SombraExtra);
    }
    Write(s, QStringLiteral("EspecialSimbPretos"), m_especialSimbPretos, m_especialSimbPretos);
    Write(s, QStringLiteral("FuncaoSimbPretos"), m_funcaoSimbPretos, m_funcaoSimbPretos);
    Write(s, QStringLiteral("TemplateEX"), m_templateEX, m_templateEX == DefaultTemplateEX());
}
