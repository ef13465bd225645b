/*
 * Lays out and drives a number display built from four labels: a value box holding the
 * right-aligned value text, and a label box with a centred text that is a sibling placed over it.
 * Layout is a pure function that turns the inner size, the label width and the text sizes into
 * four rectangles in twips. Calcula feeds it the live sizes; LayoutCompleto places the boxes and
 * ColocaTextos places the texts against the boxes as they now stand. Each setter stores its field,
 * reruns only the step its property affects and emits PropertyChanged. The event filter on the
 * four parts turns their mouse events into the control's signals.
 */
#include "MVViewValor.h"

#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "base/FormatoPadrao.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>

#include <cmath>

namespace {

// Half of what is left once the text is placed, as a whole number of twips, the remainder
// dropped (towards zero, also when the text is larger than its box).
double halfGap(double box, double text)
{
    // The gap is rounded first and then halved with integer division: box 400 and text 251 give a
    // gap of 149 and 74; box 200 and text 251 give -51 and -25.
    const long long gap = std::llround(box - text);
    return double(gap / 2);
}

// Packs buttons into a bit set: left 1, right 2, middle 4, so left with right gives 3; other
// buttons add nothing.
qint16 vbButton(Qt::MouseButtons buttons)
{
    qint16 b = 0;
    if (buttons & Qt::LeftButton)
        b |= 1;
    if (buttons & Qt::RightButton)
        b |= 2;
    if (buttons & Qt::MiddleButton)
        b |= 4;
    return b;
}

// Packs modifiers the same way: Shift 1, Control 2, Alt 4, so Control with Alt gives 6; other
// modifiers such as Meta are dropped.
qint16 vbShift(Qt::KeyboardModifiers modifiers)
{
    qint16 s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= 1;
    if (modifiers & Qt::ControlModifier)
        s |= 2;
    if (modifiers & Qt::AltModifier)
        s |= 4;
    return s;
}

// Measures the label's whole current text in its own font, as advance width by line height, then
// converts it to twips; the layout takes this as the text's exact box, which the zero margin and
// indent set in the constructor keep true.
QSizeF textSizeTwips(const QLabel *label)
{
    const QFontMetrics fm(label->font());
    return Twips::FromPixels(QSize(fm.horizontalAdvance(label->text()), fm.height()));
}

// Sets one role on a copy of the widget's palette and assigns the copy back, so only that role
// takes the stored colour.
void setColor(QWidget *w, QPalette::ColorRole role, qint32 color)
{
    QPalette p = w->palette();
    p.setColor(role, OleColor::ToColor(color));
    w->setPalette(p);
}

} // namespace

// m_mostra is a child of the value box, so its geometry is in that box's coordinates; m_etiq is a
// child of the control and only overlaps the label box.
MVViewValor::MVViewValor(QWidget *parent)
    : QFrame(parent)
    , m_baseV(new QLabel(this))
    , m_mostra(new QLabel(m_baseV))
    , m_baseE(new QLabel(this))
    , m_etiq(new QLabel(this))
{
    // All four parts report to eventFilter, and with no margin or indent a label's content equals
    // its measured text.
    for (QLabel *l : {m_baseV, m_mostra, m_baseE, m_etiq}) {
        l->installEventFilter(this);
        l->setMargin(0);
        l->setIndent(0);
    }
    // Only the boxes fill their background, so the Window colours set by AplicaCores show there
    // while the texts stay see-through over them.
    m_baseV->setAutoFillBackground(true);
    m_baseE->setAutoFillBackground(true);
    // Lets MouseMove fire over the value box with no button held.
    m_baseV->setMouseTracking(true);
    m_mostra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_etiq->setAlignment(Qt::AlignCenter);
    m_etiq->setText(DefaultEtiqueta());
    // Borders and colours come first, then Formata sets the text and places it; until the first
    // resize the boxes keep their default size.
    AplicaBordas();
    AplicaCores();
    Formata();
}

// Needs no widget. The label box takes its width from the right only when it is shown and more
// than 10 twips would remain. For example, inner width 2000 with width 350 gives a value box 1650
// wide and a label box from 1650 to 2000. Inner width 350 gives a value box 350 wide and pushes
// the label box to 350–700, past the area.
MVViewValor::Geometry MVViewValor::Layout(const LayoutInput &in)
{
    Geometry g;
    const double w = in.inner.width();
    const double h = in.inner.height();
    const double ew = in.etiquetaWidth;
    if (in.etiquetaVisible && ew + 10 < w)
        g.baseV = QRectF(0, 0, w - ew, h);
    else
        g.baseV = QRectF(0, 0, w, h);
    g.baseE = QRectF(g.baseV.width(), 0, ew, h);

    const QSizeF vt = in.valueText;
    // The value text ends MargemDireita inside the box's right edge and is centred vertically: a
    // box of 1650 by 400 with text of 600 by 250 gives x 1020 and y 75; a text wider than its box
    // gets a negative x.
    g.mostra = QRectF(g.baseV.width() - MargemDireita - vt.width(), halfGap(g.baseV.height(), vt.height()), vt.width(),
                      vt.height());
    const QSizeF lt = in.labelText;
    // The label text is centred both ways in the label box, offset by the box's left edge into
    // inner-area coordinates.
    g.etiq = QRectF(g.baseE.left() + halfGap(g.baseE.width(), lt.width()), halfGap(g.baseE.height(), lt.height()),
                    lt.width(), lt.height());
    return g;
}

// Collects the live inputs: the contents rect (inside the control's own frame) in twips, and both
// texts measured in their current fonts.
MVViewValor::Geometry MVViewValor::Calcula() const
{
    LayoutInput in;
    in.inner = Twips::FromPixels(contentsRect().size());
    in.etiquetaWidth = m_etiquetaWidth;
    in.etiquetaVisible = m_etiquetaVisible;
    in.valueText = textSizeTwips(m_mostra);
    in.labelText = textSizeTwips(m_etiq);
    return Layout(in);
}

void MVViewValor::LayoutCompleto()
{
    const Geometry g = Calcula();
    const QPoint origin = contentsRect().topLeft();
    // The rectangles are relative to the inner area, so they are shifted by the contents rect's
    // corner, which moves when Efeito3D frames the control.
    m_baseV->setGeometry(Twips::ToPixels(g.baseV).translated(origin));
    m_baseE->setGeometry(Twips::ToPixels(g.baseE).translated(origin));
    // When not visible the label box is hidden rather than sized away; in that case the value box
    // already spans the full width.
    m_baseE->setVisible(m_etiquetaVisible);
    m_etiq->setVisible(m_etiquetaVisible);
    ColocaTextos();
}

// Places only the texts and leaves the boxes where they are. Text sizes come from Calcula, but the
// rectangles the texts are set in come from the boxes' actual geometry, so a text or font change
// never moves a box.
void MVViewValor::ColocaTextos()
{
    const Geometry g = Calcula();
    // The boxes may not have been placed yet (no resize so far): place the texts against
    // the boxes as they stand.
    const QSizeF boxV = Twips::FromPixels(m_baseV->size());
    // Layout is reused with the label off, so its value box equals boxV and mostra comes out in
    // the value box's own coordinates, which m_mostra, a child of that box, takes with no shift.
    LayoutInput in;
    in.inner = boxV;
    in.etiquetaVisible = false;
    in.valueText = g.mostra.size();
    const QRectF mostra = Layout(in).mostra;
    m_mostra->setGeometry(Twips::ToPixels(mostra));
    const QPoint origin = contentsRect().topLeft();
    // The label box is read back in control pixels, shifted into the inner area and converted to
    // twips, then centred with the same halving as Layout; the result is shifted back by the
    // origin because m_etiq is a child of the control.
    const QRectF boxE = Twips::FromPixels(m_baseE->geometry().translated(-origin));
    const QSizeF lt = g.etiq.size();
    const QRectF etiq(boxE.left() + halfGap(boxE.width(), lt.width()), halfGap(boxE.height(), lt.height()), lt.width(),
                      lt.height());
    m_etiq->setGeometry(Twips::ToPixels(etiq).translated(origin));
    // Keeps the label text stacked above the label box it overlaps.
    m_etiq->raise();
}

void MVViewValor::Formata()
{
    // Every change of value or pattern goes through here, so the shown text and its placement stay
    // in step.
    m_mostra->setText(FormatNumber(m_valor, m_valorFormat));
    ColocaTextos();
}

QString MVViewValor::TextoValor() const
{
    return m_mostra->text();
}

void MVViewValor::AplicaCores()
{
    // Boxes take their colour on the Window role, painted by their background fill; texts take
    // theirs on WindowText.
    setColor(m_baseV, QPalette::Window, m_valorBackColor);
    setColor(m_baseE, QPalette::Window, m_etiquetaBackColor);
    setColor(m_mostra, QPalette::WindowText, m_valorForeColor);
    setColor(m_etiq, QPalette::WindowText, m_etiquetaForeColor);
}

void MVViewValor::AplicaBordas()
{
    // Style 1 gives both boxes a plain one-pixel box. Efeito3D 1 frames the whole control the same
    // way, which shrinks contentsRect, so setEfeito3D follows it with a full layout.
    const int style = m_borderStyle == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame;
    m_baseV->setFrameStyle(style);
    m_baseE->setFrameStyle(style);
    setFrameStyle(m_efeito3D == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}

void MVViewValor::Refresh()
{
    LayoutCompleto();
    update();
}

void MVViewValor::resizeEvent(QResizeEvent *event)
{
    // The base handling runs first so that contentsRect reflects the new size before the boxes are
    // placed.
    QFrame::resizeEvent(event);
    LayoutCompleto();
}

void MVViewValor::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // When the control's palette changes, the stored colours are set on the parts again so they
    // stay in force.
    if (event->type() == QEvent::PaletteChange)
        AplicaCores();
}

// Never consumes an event, because every path ends in the base filter. Events of other objects, or
// of any part while the control is disabled, give no signals.
bool MVViewValor::eventFilter(QObject *watched, QEvent *event)
{
    const bool part = watched == m_baseV || watched == m_mostra || watched == m_baseE || watched == m_etiq;
    if (!part || !isEnabled())
        return QFrame::eventFilter(watched, event);
    // Press, move and release signals come only from events delivered to the value box itself; the
    // position is in that box's pixels, turned into twips.
    const auto boxEvent = [&](auto signal) {
        if (watched != m_baseV)
            return;
        const auto *me = static_cast<QMouseEvent *>(event);
        const QPointF at = Twips::FromPixels(me->position().toPoint());
        // A move reports all the buttons held; a press or release reports just the button that
        // changed.
        const Qt::MouseButtons buttons = event->type() == QEvent::MouseMove ? me->buttons() : me->button();
        emit(this->*signal)(vbButton(buttons), vbShift(me->modifiers()), float(at.x()), float(at.y()));
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: boxEvent(&MVViewValor::MouseDown); break;
    case QEvent::MouseMove: boxEvent(&MVViewValor::MouseMove); break;
    case QEvent::MouseButtonRelease: {
        boxEvent(&MVViewValor::MouseUp);
        const auto *me = static_cast<QMouseEvent *>(event);
        // Click fires on a release inside the part that received it, for any of the four parts; a
        // release dragged outside gives no Click.
        if (static_cast<QWidget *>(watched)->rect().contains(me->position().toPoint()))
            emit Click();
        break;
    }
    // DblClick fires for any part, with no check of position.
    case QEvent::MouseButtonDblClick: emit DblClick(); break;
    default: break;
    }
    return QFrame::eventFilter(watched, event);
}

void MVViewValor::Changed(const char *name)
{
    emit PropertyChanged(QString::fromLatin1(name));
}

// --- Properties ------------------------------------------------------------------------------

void MVViewValor::setBorderStyle(int style)
{
    // Any value other than 1 counts as 0 (2 is stored as 0). A normalized value equal to the
    // current one is no change and emits nothing.
    style = style == 1 ? 1 : 0;
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    AplicaBordas();
    // The boxes' frames changed, so the texts are placed again; the box positions do not change.
    ColocaTextos();
    Changed("BorderStyle");
}

void MVViewValor::setValor(double value)
{
    // Compared bit for bit: the display must follow every new value.
    if (value == m_valor && std::signbit(value) == std::signbit(m_valor))
        return;
    // A NaN never equals itself, so setting NaN always reaches this line, reformats and notifies.
    m_valor = value;
    Formata();
    Changed("valor");
}

void MVViewValor::setValorFormat(const QString &pattern)
{
    // Patterns are compared as whole strings, so any change reformats, even one that gives the
    // same text.
    if (pattern == m_valorFormat)
        return;
    m_valorFormat = pattern;
    Formata();
    Changed("ValorFormat");
}

void MVViewValor::setValorForeColor(qint32 color)
{
    // Colour setters only recolour; no layout step is needed.
    if (color == m_valorForeColor)
        return;
    m_valorForeColor = color;
    AplicaCores();
    Changed("ValorForeColor");
}

QFont MVViewValor::ValorFont() const
{
    return m_mostra->font();
}

void MVViewValor::setValorFont(const QFont &font)
{
    // A new font changes the measured text size, so the text is placed again inside the unchanged
    // value box.
    if (font == m_mostra->font())
        return;
    m_mostra->setFont(font);
    ColocaTextos();
    Changed("ValorFont");
}

QString MVViewValor::Etiqueta() const
{
    return m_etiq->text();
}

void MVViewValor::setEtiqueta(const QString &text)
{
    // A new text is centred again in the unchanged label box.
    if (text == m_etiq->text())
        return;
    m_etiq->setText(text);
    ColocaTextos();
    Changed("Etiqueta");
}

void MVViewValor::setEtiquetaForeColor(qint32 color)
{
    if (color == m_etiquetaForeColor)
        return;
    m_etiquetaForeColor = color;
    AplicaCores();
    Changed("EtiquetaForeColor");
}

QFont MVViewValor::EtiquetaFont() const
{
    return m_etiq->font();
}

void MVViewValor::setEtiquetaFont(const QFont &font)
{
    if (font == m_etiq->font())
        return;
    m_etiq->setFont(font);
    ColocaTextos();
    Changed("EtiquetaFont");
}

void MVViewValor::setEtiquetaWidth(float twips)
{
    // A NaN, infinite or negative width is dropped with no notice. An accepted width reruns the
    // full layout because both box widths depend on it.
    if (twips == m_etiquetaWidth || !std::isfinite(twips) || twips < 0)
        return;
    m_etiquetaWidth = twips;
    LayoutCompleto();
    Changed("EtiquetaWidth");
}

void MVViewValor::setEtiquetaVisible(bool visible)
{
    if (visible == m_etiquetaVisible)
        return;
    // Showing or hiding decides whether the label box takes its width from the value box, hence
    // the full layout.
    m_etiquetaVisible = visible;
    LayoutCompleto();
    Changed("EtiquetaVisible");
}

void MVViewValor::setEfeito3D(int effect)
{
    // Normalized like BorderStyle: anything but 1 is 0.
    effect = effect == 1 ? 1 : 0;
    if (effect == m_efeito3D)
        return;
    m_efeito3D = effect;
    AplicaBordas();
    LayoutCompleto();
    Changed("Efeito3D");
}

void MVViewValor::setEtiquetaBackColor(qint32 color)
{
    if (color == m_etiquetaBackColor)
        return;
    m_etiquetaBackColor = color;
    AplicaCores();
    Changed("EtiquetaBackColor");
}

void MVViewValor::setValorBackColor(qint32 color)
{
    if (color == m_valorBackColor)
        return;
    m_valorBackColor = color;
    AplicaCores();
    Changed("ValorBackColor");
}

// --- Stored settings --------------------------------------------------------------------------

void MVViewValor::ReadProperties(const QSettings &s)
{
    // Fields are written directly rather than through the setters, so no PropertyChanged is
    // emitted; one pass of borders, colours, text and full layout at the end applies them all.
    const auto value = [&](const char *key) { return s.value(QLatin1String(key)); };
    const auto asInt = [&](const char *key, qint32 &out) {
        bool ok = false;
        // The value is read as 64 bits, cut to the low 32 and taken as signed, so a stored
        // 4294967295 becomes -1; an unreadable value keeps the field.
        const qint64 n = value(key).toLongLong(&ok);
        if (ok)
            out = qint32(quint32(n & 0xFFFFFFFF));
    };
    const auto asBool = [&](const char *key, bool &out) {
        // Trimmed and lower-cased, so " True " and "-1" both mean true; any other text leaves the
        // value unchanged.
        const QString t = value(key).toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1"))
            out = true;
        else if (t == QLatin1String("false") || t == QLatin1String("0"))
            out = false;
    };
    const auto asFont = [&](const char *key, QLabel *label) {
        QFont f;
        // A font is applied only if the key exists and its string parses; otherwise the label
        // keeps its font.
        if (value(key).isValid() && f.fromString(value(key).toString()))
            label->setFont(f);
    };

    // A missing Enabled key leaves the control enabled, whatever it was before.
    bool enabled = true;
    asBool("Enabled", enabled);
    setEnabled(enabled);
    asInt("BorderStyle", m_borderStyle);
    // Normalized after reading, because asInt accepts any number.
    m_borderStyle = m_borderStyle == 1 ? 1 : 0;
    bool ok = false;
    const double v = value("Valor").toDouble(&ok);
    // Infinite and NaN values are refused and the old value is kept.
    if (ok && std::isfinite(v))
        m_valor = v;
    if (value("ValorFormat").isValid())
        m_valorFormat = value("ValorFormat").toString();
    asInt("ValorForeColor", m_valorForeColor);
    asFont("ValorFont", m_mostra);
    if (value("Etiqueta").isValid())
        m_etiq->setText(value("Etiqueta").toString());
    asInt("EtiquetaForeColor", m_etiquetaForeColor);
    asFont("EtiquetaFont", m_etiq);
    const float ew = value("EtiquetaWidth").toFloat(&ok);
    // Same checks as setEtiquetaWidth.
    if (ok && std::isfinite(ew) && ew >= 0)
        m_etiquetaWidth = ew;
    asBool("EtiquetaVisible", m_etiquetaVisible);
    asInt("Efeito3D", m_efeito3D);
    m_efeito3D = m_efeito3D == 1 ? 1 : 0;
    asInt("EtiquetaBackColor", m_etiquetaBackColor);
    asInt("ValorBackColor", m_valorBackColor);
    AplicaBordas();
    AplicaCores();
    // The text is set directly and then placed by LayoutCompleto, which positions the boxes first
    // and the texts against them.
    m_mostra->setText(FormatNumber(m_valor, m_valorFormat));
    LayoutCompleto();
}

void MVViewValor::WriteProperties(QSettings &s) const
{
    // Writes a key only when its QVariant differs from the default given.
    const auto put = [&](const char *key, const QVariant &v, const QVariant &dflt) {
        if (v != dflt)
            s.setValue(QLatin1String(key), v);
    };
    // A font counts as default when its string matches the parent's font, or a default QFont when
    // there is no parent, so fonts inherited from the host are not stored.
    const QString hostFont = (parentWidget() ? parentWidget()->font() : QFont()).toString();
    put("Enabled", isEnabled(), true);
    put("BorderStyle", m_borderStyle, 1);
    put("Valor", m_valor, 0.0);
    put("ValorFormat", m_valorFormat, DefaultValorFormat());
    put("ValorForeColor", m_valorForeColor, DefaultValorForeColor);
    put("ValorFont", m_mostra->font().toString(), hostFont);
    put("Etiqueta", m_etiq->text(), DefaultEtiqueta());
    put("EtiquetaForeColor", m_etiquetaForeColor, DefaultEtiquetaForeColor);
    put("EtiquetaFont", m_etiq->font().toString(), hostFont);
    put("EtiquetaWidth", m_etiquetaWidth, DefaultEtiquetaWidth);
    put("EtiquetaVisible", m_etiquetaVisible, true);
    put("Efeito3D", m_efeito3D, 0);
    put("EtiquetaBackColor", m_etiquetaBackColor, DefaultEtiquetaBackColor);
    put("ValorBackColor", m_valorBackColor, DefaultValorBackColor);
}
