/*
 * Implements the numeric keypad control: a block widget of keys built from the NumericKeypadLayout
 * key table, with optional Escape, Anula and Executa command keys placed around it. Each touch
 * goes through Toque, which turns the key's definition into one of the control's signals and
 * catches any exception a handler throws. Three steps redo the keypad: AplicaCor paints the frame
 * and block background, AplicaLayout computes the layout from the options, places the command keys
 * and fixes the control's size, and AplicaSkin applies fonts, templates, class colours and glyphs.
 * Property setters store a value, run the step it affects, then emit PropertyChanged, while
 * ReadProperties and WriteProperties move the properties to and from the host's settings group.
 */
#include "MVTecladoNumCtrl.h"

#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QSettings>

#include <exception>
#include <limits>

// Log category for the handler failures that Toque catches.
Q_LOGGING_CATEGORY(lcKeypad, "vorta.touch.keypad")

namespace {

using namespace NumericKeypadLayout;

// Reads a stored value of the type of `current`; anything unreadable keeps `current`.
bool readInt(const QSettings &s, const char *key, qint32 &value)
{
    // A missing key gives an invalid QVariant, so the function reports false and leaves `value` as
    // it was.
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return false;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // Accepts both signed and unsigned 32-bit readings, so a colour stored as an unsigned number
    // still loads; text that is not a number, or anything outside that range, is rejected.
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<quint32>::max())
        return false;
    // Keeps the low 32 bits and reads them as signed: a stored 4294967295 becomes -1, and a stored
    // -1 stays -1.
    value = qint32(quint32(n & 0xFFFFFFFF));
    return true;
}

bool readBool(const QSettings &s, const char *key, bool &value)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return false;
    // Compares after trimming and lower-casing, so " TRUE " and "-1" both give true; any other
    // text, such as "yes", counts as unreadable and leaves `value` unchanged.
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1"))
        value = true;
    else if (t == QLatin1String("false") || t == QLatin1String("0"))
        value = false;
    else
        return false;
    return true;
}

bool readText(const QSettings &s, const char *key, QString &value)
{
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid())
        return false;
    // Any valid stored value is taken as text, including an empty string.
    value = v.toString();
    return true;
}

bool readFont(const QSettings &s, const char *key, QFont &value)
{
    QString text;
    if (!readText(s, key, text))
        return false;
    QFont f;
    // A string QFont cannot parse leaves the caller's font untouched rather than replacing it with
    // a default font.
    if (!f.fromString(text))
        return false;
    value = f;
    return true;
}

template<typename T>
void writeIfNot(QSettings &s, const char *key, const T &value, const T &dflt)
{
    // A value equal to its default is not written; an entry already stored under the key is left
    // as it is.
    if (value != dflt)
        s.setValue(QLatin1String(key), value);
}

// The host chooses the command captions; a long one ("Executar" on a third of the row)
// gets a smaller font rather than being cut at both ends.
void fitCaption(TouchButton *key, const QFont &wanted)
{
    QFont f = wanted;
    // The width left for the caption: the key's width, less its left and right content margins,
    // twice its depth and a 4-pixel allowance.
    const int room = key->width() - key->contentMargins().left() - key->contentMargins().right() - 2 * key->depth() - 4;
    // Shrinks in half-point steps and stops at 6 points even if the caption still does not fit; a
    // 12-point caption that is too wide is tried at 11.5, 11, 10.5 and so on.
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(key->caption()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    key->setFont(f);
}

} // namespace

MVTecladoNumCtrl::MVTecladoNumCtrl(QWidget *parent)
    : QFrame(parent)
    , m_bloco(new QWidget(this))
{
    // The class fonts start as the host's font; the keys' captions use the keypad's own.
    m_letra.Font = font();
    m_especial.Font = font();
    m_letra.Fundo = DefaultLetraFundo;
    m_letra.Cor = DefaultLetraCor;
    m_especial.Fundo = DefaultEspecialFundo;
    // The keypad's own font is bold, sized by Twips::FontPoints(18); setting it here, before any
    // key exists, sends a FontChange that changeEvent has to ignore.
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(18));
    setFont(f);

    // The block paints its own background, so the colour AplicaCor gives it shows between the
    // keys.
    m_bloco->setAutoFillBackground(true);
    m_bloco->resize(Twips::ToPixels(QSizeF(BlockWidth, BlockHeight)));
    // Each entry of the key table becomes one key, a child of the block, stored in the Teclas or
    // Outras slot given by its index.
    for (const KeyDef &def : Keys()) {
        auto *key = new TouchButton(m_bloco);
        key->setTag(QString::number(def.tag));
        // Named as the letters keyboard names its keys, so that a key without a caption (the
        // Enter's arrow) can be told from the others.
        key->setObjectName(QStringLiteral("%1_%2")
                               .arg(def.array == KeyArray::Teclas ? QStringLiteral("Teclas") : QStringLiteral("Outras"))
                               .arg(def.index));
        // Keys never take the focus, so the host's field keeps it while the operator types.
        key->setFocusPolicy(Qt::NoFocus);
        key->setCaption(QString::fromLatin1(def.caption));
        // A key with a null designed rectangle keeps its default geometry here; AplicaLayout
        // positions the Escape, Anula and Executa keys from the computed layout.
        if (!def.rect.isNull())
            key->setGeometry(Twips::ToPixels(def.rect));
        (def.array == KeyArray::Teclas ? m_teclas[def.index] : m_outras[def.index]) = key;
        // The lambda keeps a reference to the table entry, so the entries Keys() returns must stay
        // in place for as long as the control lives.
        connect(key, &TouchButton::clicked, this, [this, &def] { Toque(def); });
    }
    // Colour, then layout, then skin: the skin pass refits captions to the widths that the layout
    // step gives the command keys.
    AplicaCor();
    AplicaLayout();
    AplicaSkin();
}

TouchButton *MVTecladoNumCtrl::Tecla(int index) const
{
    // Returns nullptr for any index outside 0 to TeclasCount - 1.
    return index >= 0 && index < TeclasCount ? m_teclas[index] : nullptr;
}

TouchButton *MVTecladoNumCtrl::Outra(int index) const
{
    return index >= 0 && index < OutrasCount ? m_outras[index] : nullptr;
}

void MVTecladoNumCtrl::Changed(const char *name)
{
    emit PropertyChanged(QString::fromLatin1(name));
}

void MVTecladoNumCtrl::Toque(const KeyDef &key)
{
    // A failing handler must not take the keypad down with it: the touch just ends.
    try {
        switch (key.event) {
        case KeyEvent::Caracter: {
            // A character key sends the first character of its current caption, so a caption the
            // host changes also changes what the key types; an empty caption sends an empty
            // string.
            const QString caption = m_teclas[key.index]->caption();
            emit OnCaracter(caption.left(1));
            break;
        }
        // Every KeyDown key sends the same fixed arguments, 8 and 0, whichever key was touched.
        case KeyEvent::KeyDown: emit OnKeyDown(8, 0); break;
        case KeyEvent::Return: emit OnReturn(); break;
        case KeyEvent::Escape: emit OnEscape(); break;
        case KeyEvent::Anula: emit OnAnula(); break;
        case KeyEvent::Executa: emit OnExecuta(); break;
        }
    } catch (const std::exception &e) {
        qCWarning(lcKeypad) << "keypad handler failed:" << e.what();
    } catch (...) {
        qCWarning(lcKeypad) << "keypad handler failed";
    }
}

void MVTecladoNumCtrl::AplicaLayout()
{
    // setFixedSize below can resize the frame and reach resizeEvent, which calls back in here; the
    // flag makes that nested call return at once.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // Compute turns the current options into twip rectangles for the three command keys, the block
    // position and the inner area.
    m_layout = Compute(m_options);

    TouchButton *esc = m_outras[NumericKeypadLayout::Escape];
    TouchButton *anula = m_outras[NumericKeypadLayout::Anula];
    TouchButton *executa = m_outras[NumericKeypadLayout::Executa];
    // Captions are set before fitting, because fitCaption measures the caption text.
    anula->setCaption(m_textoAnula);
    executa->setCaption(m_textoExecuta);
    const auto place = [](TouchButton *key, const QRectF &rect) {
        // A null rectangle hides the key, which is how a key whose option is off disappears.
        key->setVisible(!rect.isNull());
        if (!rect.isNull())
            key->setGeometry(Twips::ToPixels(rect));
    };
    place(esc, m_layout.escape);
    place(anula, m_layout.anula);
    place(executa, m_layout.executa);
    for (TouchButton *key : {esc, anula, executa}) {
        // Each command key gets the keypad font with its own boldness kept, then shrinks to fit
        // its new width.
        QFont f = font();
        f.setBold(key->font().bold());
        fitCaption(key, f);
    }
    for (const KeyDef &def : Keys()) {
        // Only operator keys follow the Operadores option; the other keys keep their visibility.
        if (def.operatorKey)
            m_teclas[def.index]->setVisible(m_options.operadores);
    }

    // Only style 1 draws a frame; the setter and ReadProperties store nothing but 0 or 1.
    setFrameStyle(m_borderStyle == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
    const QRect inner = contentsRect();
    // The block is offset from the contents rectangle so that it sits inside the border.
    m_bloco->move(inner.topLeft() + Twips::ToPixels(m_layout.blockPos));
    const QSize innerPx = Twips::ToPixels(m_layout.inner);
    const int allowance = 2 * frameWidth();
    // The fixed size is the inner area plus the frame on both sides: a 300 x 200 pixel inner area
    // with border style 1 (frame width 1) gives 302 x 202.
    setFixedSize(innerPx.width() + allowance, innerPx.height() + allowance);
    m_inLayout = false;
}

void MVTecladoNumCtrl::AplicaCor()
{
    // The stored value is resolved against the current palette, and the same colour goes to both
    // the frame and the block.
    const QColor back = OleColor::ToColor(m_backColor, palette());
    QPalette p = palette();
    p.setColor(QPalette::Window, back);
    setPalette(p);
    setAutoFillBackground(true);
    QPalette pb = m_bloco->palette();
    pb.setColor(QPalette::Window, back);
    m_bloco->setPalette(pb);
}

void MVTecladoNumCtrl::AplicaSkin()
{
    // Templates are looked up once per pass; when one is not found, its keys keep their current
    // template and still get their class colours and common settings.
    const auto letraTemplate = KeySkins::FindTemplate(KeySkins::CharacterTemplateName());
    const auto especialTemplate = KeySkins::FindTemplate(KeySkins::DefaultTemplateName());
    for (TouchButton *key : m_teclas) {
        if (!key)
            continue;
        // Every key is reset to the keypad font first, which undoes any shrinking an earlier
        // fitCaption did.
        key->setFont(font());
        // Among the Teclas keys only the Letra class gets a template and class colours; every key
        // gets ApplyCommon.
        if (KeySkins::ClassOfTag(key->tag()) == KeySkins::KeyClass::Letra) {
            if (letraTemplate)
                KeySkins::ApplyTemplate(*key, *letraTemplate);
            KeySkins::ApplyClassColours(*key, m_letra);
        }
        KeySkins::ApplyCommon(*key, m_backColor, true, false);
    }
    // One symbol colour, chosen by m_simbPretos, serves the Especial captions and the command
    // keys' description colour.
    const qint32 symbol = KeySkins::SymbolColor(m_simbPretos);
    for (TouchButton *key : m_outras) {
        if (!key)
            continue;
        key->setFont(font());
        if (KeySkins::ClassOfTag(key->tag()) == KeySkins::KeyClass::Especial) {
            if (especialTemplate)
                KeySkins::ApplyTemplate(*key, *especialTemplate);
            KeySkins::ApplyClassColours(*key, symbol, m_especial.Fundo);
        }
        KeySkins::ApplyCommon(*key, m_backColor, true, true);
    }
    // The three command captions are refitted after the font reset above, at the widths
    // AplicaLayout gave them.
    for (int i : {NumericKeypadLayout::Escape, NumericKeypadLayout::Anula, NumericKeypadLayout::Executa})
        fitCaption(m_outras[i], m_outras[i]->font());
    // Enter and Backspace show glyphs instead of text captions.
    KeySkins::SetGlyph(*m_outras[Enter], QStringLiteral("ENTER"), m_simbPretos);
    KeySkins::SetGlyph(*m_outras[Backspace], QStringLiteral("LEFT"), m_simbPretos);
    for (int i : {NumericKeypadLayout::Escape, NumericKeypadLayout::Anula, NumericKeypadLayout::Executa})
        m_outras[i]->setDescriptionColor(OleColor::ToColor(symbol, palette()));
}

void MVTecladoNumCtrl::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Any resize re-runs the layout, which sets the fixed size again.
    AplicaLayout();
}

void MVTecladoNumCtrl::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Skips the skin pass while key 1 does not exist yet, as when the constructor sets its font
    // before creating the keys.
    if (event->type() == QEvent::FontChange && m_teclas[1])
        AplicaSkin();
}

// --- Properties ------------------------------------------------------------------------------

void MVTecladoNumCtrl::setBackColor(qint32 color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    AplicaCor();
    Changed("BackColor");
}

void MVTecladoNumCtrl::setBorderStyle(int style)
{
    // Any value other than 1 becomes 0, so setting 2 stores 0, and emits nothing when the style is
    // already 0.
    style = style == 1 ? 1 : 0;
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    AplicaLayout();
    Changed("BorderStyle");
}

// Each layout setter returns without a signal when the value is unchanged; otherwise it stores the
// value, re-runs AplicaLayout, then tells the host.
#define VORTA_LAYOUT_SETTER(Setter, Member, Type, Name)                                                                \
    void MVTecladoNumCtrl::Setter(Type value)                                                                          \
    {                                                                                                                  \
        if (Member == value)                                                                                           \
            return;                                                                                                    \
        Member = value;                                                                                                \
        AplicaLayout();                                                                                                \
        Changed(Name);                                                                                                 \
    }

// The caption texts are layout properties because a new caption has to be refitted to its key.
VORTA_LAYOUT_SETTER(setTextoExecuta, m_textoExecuta, const QString &, "TextoExecuta")
VORTA_LAYOUT_SETTER(setTextoAnula, m_textoAnula, const QString &, "TextoAnula")
VORTA_LAYOUT_SETTER(setEscape, m_options.escape, bool, "Escape")
VORTA_LAYOUT_SETTER(setAnula, m_options.anula, bool, "Anula")
VORTA_LAYOUT_SETTER(setExecuta, m_options.executa, bool, "Executa")
VORTA_LAYOUT_SETTER(setOperadores, m_options.operadores, bool, "Operadores")

#define VORTA_SKIN_SETTER(Setter, Member, Type, Name)                                                                  \
    void MVTecladoNumCtrl::Setter(Type value)                                                                          \
    {                                                                                                                  \
        if (Member == value)                                                                                           \
            return;                                                                                                    \
        Member = value;                                                                                                \
        AplicaSkin();                                                                                                  \
        Changed(Name);                                                                                                 \
    }

VORTA_SKIN_SETTER(setLetraFundo, m_letra.Fundo, qint32, "LetraFundo")
VORTA_SKIN_SETTER(setLetraCor, m_letra.Cor, qint32, "LetraCor")
VORTA_SKIN_SETTER(setLetraFont, m_letra.Font, const QFont &, "LetraFont")
VORTA_SKIN_SETTER(setLetraSombraEsq, m_letra.SombraEsq, qint32, "LetraSombraEsq")
VORTA_SKIN_SETTER(setLetraSombraDir, m_letra.SombraDir, qint32, "LetraSombraDir")
VORTA_SKIN_SETTER(setLetraSombraAlt, m_letra.SombraAlt, int, "LetraSombraAlt")
VORTA_SKIN_SETTER(setLetraSombraExtra, m_letra.SombraExtra, bool, "LetraSombraExtra")
VORTA_SKIN_SETTER(setEspecialFundo, m_especial.Fundo, qint32, "EspecialFundo")
VORTA_SKIN_SETTER(setEspecialFont, m_especial.Font, const QFont &, "EspecialFont")
VORTA_SKIN_SETTER(setEspecialSombraDir, m_especial.SombraDir, qint32, "EspecialSombraDir")
VORTA_SKIN_SETTER(setEspecialSombraEsq, m_especial.SombraEsq, qint32, "EspecialSombraEsq")
VORTA_SKIN_SETTER(setEspecialSombraAlt, m_especial.SombraAlt, int, "EspecialSombraAlt")
VORTA_SKIN_SETTER(setEspecialSombraExtra, m_especial.SombraExtra, bool, "EspecialSombraExtra")
VORTA_SKIN_SETTER(setEspecialSimbPretos, m_simbPretos, bool, "EspecialSimbPretos")

// --- Stored settings --------------------------------------------------------------------------

void MVTecladoNumCtrl::ReadProperties(const QSettings &s)
{
    // Each value on its own: one unreadable key leaves the others loading. Values are set
    // directly so that the layout step and the skin pass run once, at the end.
    readInt(s, "BackColor", m_backColor);
    // BorderStyle is read through a temporary and normalised as in setBorderStyle, so a stored 2
    // loads as 0.
    qint32 border = m_borderStyle;
    if (readInt(s, "BorderStyle", border))
        m_borderStyle = border == 1 ? 1 : 0;
    readText(s, "TextoExecuta", m_textoExecuta);
    readText(s, "TextoAnula", m_textoAnula);
    readBool(s, "Escape", m_options.escape);
    readBool(s, "Anula", m_options.anula);
    readBool(s, "Executa", m_options.executa);
    // The operator keys' option is read from, and written under, the key "Numerico".
    readBool(s, "Numerico", m_options.operadores);
    readInt(s, "LetraFundo", m_letra.Fundo);
    readInt(s, "LetraCor", m_letra.Cor);
    readFont(s, "LetraFont", m_letra.Font);
    readInt(s, "LetraSombraEsq", m_letra.SombraEsq);
    readInt(s, "LetraSombraDir", m_letra.SombraDir);
    // SombraAlt is an int, so it is read through a qint32 temporary and copied only on success.
    qint32 depth = m_letra.SombraAlt;
    if (readInt(s, "LetraSombraAlt", depth))
        m_letra.SombraAlt = depth;
    readBool(s, "LetraSombraExtra", m_letra.SombraExtra);
    readInt(s, "EspecialFundo", m_especial.Fundo);
    readFont(s, "EspecialFont", m_especial.Font);
    readInt(s, "EspecialSombraDir", m_especial.SombraDir);
    readInt(s, "EspecialSombraEsq", m_especial.SombraEsq);
    depth = m_especial.SombraAlt;
    if (readInt(s, "EspecialSombraAlt", depth))
        m_especial.SombraAlt = depth;
    readBool(s, "EspecialSombraExtra", m_especial.SombraExtra);
    readBool(s, "EspecialSimbPretos", m_simbPretos);
    // No PropertyChanged is emitted while reading; the three steps run once here, in the
    // constructor's order.
    AplicaCor();
    AplicaLayout();
    AplicaSkin();
}

void MVTecladoNumCtrl::WriteProperties(QSettings &s) const
{
    // A default-constructed KeyStyle supplies the shadow defaults the stored values are compared
    // against.
    const KeySkins::KeyStyle style;
    // A font counts as default when its string form equals the parent widget's font, or a default
    // QFont when there is no parent.
    const QFont hostFont = parentWidget() ? parentWidget()->font() : QFont();
    writeIfNot(s, "BackColor", m_backColor, DefaultBackColor);
    writeIfNot(s, "BorderStyle", m_borderStyle, 0);
    writeIfNot(s, "TextoExecuta", m_textoExecuta, DefaultTextoExecuta());
    writeIfNot(s, "TextoAnula", m_textoAnula, DefaultTextoAnula());
    writeIfNot(s, "Escape", m_options.escape, false);
    writeIfNot(s, "Anula", m_options.anula, false);
    writeIfNot(s, "Executa", m_options.executa, false);
    writeIfNot(s, "Numerico", m_options.operadores, false);
    writeIfNot(s, "LetraFundo", m_letra.Fundo, DefaultLetraFundo);
    writeIfNot(s, "LetraCor", m_letra.Cor, DefaultLetraCor);
    writeIfNot(s, "LetraFont", m_letra.Font.toString(), hostFont.toString());
    writeIfNot(s, "LetraSombraEsq", m_letra.SombraEsq, style.SombraEsq);
    writeIfNot(s, "LetraSombraDir", m_letra.SombraDir, style.SombraDir);
    writeIfNot(s, "LetraSombraAlt", m_letra.SombraAlt, style.SombraAlt);
    writeIfNot(s, "LetraSombraExtra", m_letra.SombraExtra, style.SombraExtra);
    writeIfNot(s, "EspecialFundo", m_especial.Fundo, DefaultEspecialFundo);
    writeIfNot(s, "EspecialFont", m_especial.Font.toString(), hostFont.toString());
    writeIfNot(s, "EspecialSombraDir", m_especial.SombraDir, style.SombraDir);
    writeIfNot(s, "EspecialSombraEsq", m_especial.SombraEsq, style.SombraEsq);
    writeIfNot(s, "EspecialSombraAlt", m_especial.SombraAlt, style.SombraAlt);
    writeIfNot(s, "EspecialSombraExtra", m_especial.SombraExtra, style.SombraExtra);
    // EspecialSimbPretos defaults to true, so only false is written.
    writeIfNot(s, "EspecialSimbPretos", m_simbPretos, true);
}
