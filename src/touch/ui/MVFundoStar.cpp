#include "MVFundoStar.h"

#include "SingleBorder.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A length taken to the nearest whole twip, halves to the even number, as the star and the
// centring need it before their integer halving.
qint64 WholeTwips(double v)
{
    return std::llrint(v);
}

// Swallows the operator's input to the busy windows while their overlays are busy. Work on
// the user-interface thread leaves touches queued; without this they would run after the
// work, against a screen that has changed under them (a second registration, for one). A
// window opened during the work (the question it asks) is not held: held application-wide,
// the operator could not answer it and the terminal would wait for ever.
class InputHold : public QObject
{
public:
    static void Acquire(QWidget *window)
    {
        if (!s_hold) {
            s_hold = new InputHold;
            qApp->installEventFilter(s_hold);
        }
        s_hold->m_held.append(window);
        mark(window);
    }
    static void Release()
    {
        if (!s_hold)
            return;
        const QPointer<QWidget> window = s_hold->m_held.takeLast();
        mark(window);
        if (s_hold->m_held.isEmpty()) {
            qApp->removeEventFilter(s_hold);
            delete s_hold;
            s_hold = nullptr;
        }
    }

private:
    // The window tells whether it takes input now (the screen description shows it).
    static void mark(QWidget *window)
    {
        if (window)
            window->setProperty("inputHeld", s_hold && s_hold->m_held.contains(window));
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletRelease: break;
        default: return false;
        }
        // Input reaches a widget through its native window first; the widget's own delivery
        // is the one judged.
        const auto *widget = qobject_cast<QWidget *>(receiver);
        if (!widget)
            return false;
        const QWidget *window = widget->window();
        const bool held =
            std::any_of(m_held.cbegin(), m_held.cend(), [&](const QPointer<QWidget> &w) { return w == window; });
        // Counted for whoever watches the screen from outside (the screen description).
        if (held && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
            qApp->setProperty("inputDropped", qApp->property("inputDropped").toLongLong() + 1);
        return held;
    }

private:
    QList<QPointer<QWidget>> m_held;
    static inline InputHold *s_hold = nullptr;
};

void SetBar(QProgressBar *bar, float minimum, float maximum, float value)
{
    // QProgressBar counts in whole numbers and refuses a value outside its range; the
    // control keeps the values as given and shows the nearest it can.
    const int lo = qRound(minimum);
    const int hi = std::max(lo, int(qRound(maximum)));
    bar->setRange(lo, hi);
    bar->setValue(std::clamp(int(qRound(value)), lo, hi));
}

} // namespace

MVFundoStar::MVFundoStar(QWidget *parent)
    : QWidget(parent)
    , m_frBase(new QFrame(this))
    , m_bar(new QProgressBar(m_frBase))
    , m_label(new QLabel(m_frBase))
    , m_barra(new QProgressBar(m_frBase))
    , m_timer(new QTimer(this))
{
    m_lineVisible.fill(true);
    m_frBase->setFrameShape(QFrame::NoFrame);
    m_frBase->hide();
    for (QProgressBar *b : {m_bar, m_barra}) {
        b->setTextVisible(false);
        b->setRange(0, 100);
        b->setValue(0);
    }
    m_bar->hide();
    m_label->setText(DefaultMensagem());
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label->setLineWidth(1);
    m_label->setAutoFillBackground(true);
    m_label->setTextFormat(Qt::PlainText);
    ApplyLabelColors();
    connect(m_timer, &QTimer::timeout, this, &MVFundoStar::AnimationTick);
    setBackStyle(1);
}

MVFundoStar::~MVFundoStar()
{
    while (m_busyDepth > 0) {
        --m_busyDepth;
        InputHold::Release();
    }
}

// --- Pure layout ---------------------------------------------------------------------------

std::array<QLineF, MVFundoStar::LineCount> MVFundoStar::StarLines(double width, double height)
{
    constexpr int n = LineCount;
    constexpr int h = n / 2;
    std::array<QLineF, n> lines {};
    const double sy = double(WholeTwips(height) / h);
    for (int i = 0; i <= h; ++i)
        lines[i] = QLineF(0, i * sy, width, height - i * sy);
    const double sx = double(WholeTwips(width) / h);
    for (int i = h + 1; i < n; ++i)
        lines[i] = QLineF((i - h) * sx, 0, width - (i - h) * sx, height);
    return lines;
}

MVFundoStar::PanelLayout MVFundoStar::LayoutPanel(const PanelInput &in)
{
    PanelLayout out;
    const double w = in.labelWidth;
    out.bar = QRectF(0, in.barVisible ? 0 : -in.barHeight, w, in.barHeight);
    out.label = QRectF(0, out.bar.top() + out.bar.height(), w, in.labelHeight);
    out.barra = QRectF(0, out.label.top() + out.label.height(), w, in.barHeight);
    const double height = (in.barVisible ? in.barHeight : 0) + (in.barraVisible ? in.barHeight : 0) + in.labelHeight;
    const double left = double(WholeTwips(in.width - w) / 2);
    const double top = double(WholeTwips(in.height - height) / 2);
    out.panel = QRectF(left, top, w, height);
    return out;
}

// --- Layout of the widgets -----------------------------------------------------------------

QRectF MVFundoStar::InnerTwips() const
{
    return Twips::FromPixels(SingleBorder::Inner(rect(), m_borderStyle));
}

void MVFundoStar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutAll();
}

void MVFundoStar::LayoutAll()
{
    const QRectF inner = InnerTwips();
    m_lines = StarLines(inner.width(), inner.height());
    update();
    ColocarMensagem();
}

void MVFundoStar::ColocarMensagem()
{
    if (!m_mensagemVisible)
        return;
    const QRectF inner = InnerTwips();
    PanelInput in;
    in.width = inner.width();
    in.height = inner.height();
    in.labelWidth = m_mensagemWidth;
    // A font larger than the design's keeps its whole line: the message is never clipped.
    const double fontLine = Twips::FromPixels(QFontMetrics(m_label->font()).height() + 4);
    in.labelHeight = std::max(LabelHeight, std::ceil(fontLine));
    in.barVisible = m_barVisible;
    in.barraVisible = m_barraVisible;
    m_panel = LayoutPanel(in);
    m_bar->setGeometry(Twips::ToPixels(m_panel.bar));
    m_label->setGeometry(Twips::ToPixels(m_panel.label));
    m_barra->setGeometry(Twips::ToPixels(m_panel.barra));
    m_frBase->setGeometry(Twips::ToPixels(m_panel.panel.translated(inner.topLeft())));
}

void MVFundoStar::PintaLinhas()
{
    // The lines take their style from the template when they are drawn; this asks for it.
    update();
}

// --- Painting ------------------------------------------------------------------------------

bool MVFundoStar::event(QEvent *event)
{
    // Qt tells every widget of a window that a modal window now blocks it, and when no more.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        m_aside = event->type() == QEvent::WindowBlocked;
        m_frBase->setVisible(m_mensagemVisible && !m_aside);
        setAttribute(Qt::WA_OpaquePaintEvent, m_backStyle == 1 && !m_aside);
        update();
    }
    return QWidget::event(event);
}

void MVFundoStar::paintEvent(QPaintEvent *)
{
    if (m_aside)
        return;
    QPainter p(this);
    if (m_backStyle == 1)
        p.fillRect(rect(), OleColor::ToColor(m_backColor, palette()));
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(OleColor::ToColor(m_lineColor, palette()));
    pen.setWidth(std::max(1, m_lineWidth));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const QPointF origin = InnerTwips().topLeft();
    for (int i = 0; i < LineCount; ++i) {
        if (!m_lineVisible[size_t(i)])
            continue;
        const QLineF l = m_lines[size_t(i)].translated(origin);
        p.drawLine(QLineF(Twips::ToPixels(l.p1()), Twips::ToPixels(l.p2())));
    }
    SingleBorder::Paint(p, *this, m_borderStyle);
}

void MVFundoStar::mousePressEvent(QMouseEvent *event)
{
    // The overlay covers the grid: a touch on it must not reach what lies beneath.
    event->accept();
}

void MVFundoStar::Refresh()
{
    repaint();
}

// --- Properties ----------------------------------------------------------------------------

void MVFundoStar::Changed(const char *name)
{
    emit PropertyChanged(QString::fromLatin1(name));
}

void MVFundoStar::setBackStyle(int style)
{
    m_backStyle = style == 0 ? 0 : 1;
    setAttribute(Qt::WA_OpaquePaintEvent, m_backStyle == 1 && !m_aside);
    update();
    Changed("BackStyle");
}

void MVFundoStar::setBorderWidth(int pixels)
{
    m_lineWidth = pixels;
    PintaLinhas();
    Changed("BorderWidth");
}

void MVFundoStar::setBorderColor(qint32 color)
{
    m_lineColor = color;
    PintaLinhas();
    Changed("BorderColor");
}

void MVFundoStar::setBackColor(qint32 color)
{
    m_backColor = color;
    update();
    Changed("BackColor");
}

int MVFundoStar::Intervalo() const
{
    return m_timer->interval();
}

void MVFundoStar::setIntervalo(int ms)
{
    m_timer->setInterval(std::max(0, ms));
    UpdateTimer();
    Changed("Intervalo");
}

void MVFundoStar::setEfeito(bool on)
{
    m_efeito = on;
    UpdateTimer();
    Changed("Efeito");
}

void MVFundoStar::UpdateTimer()
{
    // An interval of 0 gives no ticks: a zero-interval Qt timer would spin instead.
    if (m_efeito && m_timer->interval() > 0)
        m_timer->start();
    else
        m_timer->stop();
}

bool MVFundoStar::AnimationRunning() const
{
    return m_timer->isActive();
}

void MVFundoStar::setBorderStyle(int style)
{
    m_borderStyle = SingleBorder::Width(style);
    LayoutAll();
    update();
    Changed("BorderStyle");
}

void MVFundoStar::setMensagemWidth(float twips)
{
    m_mensagemWidth = twips;
    ColocarMensagem();
    Changed("MensagemWidth");
}

QString MVFundoStar::Mensagem() const
{
    return m_label->text();
}

void MVFundoStar::setMensagem(const QString &text)
{
    m_label->setText(text);
    m_label->repaint();
    ColocarMensagem();
    Changed("Mensagem");
}

void MVFundoStar::ApplyLabelColors()
{
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, OleColor::ToColor(m_mensagemCor, palette()));
    pal.setColor(QPalette::Window, OleColor::ToColor(m_mensagemFundo, palette()));
    m_label->setPalette(pal);
}

void MVFundoStar::setMensagemCor(qint32 color)
{
    m_mensagemCor = color;
    ApplyLabelColors();
    Changed("MensagemCor");
}

void MVFundoStar::setMensagemFundo(qint32 color)
{
    m_mensagemFundo = color;
    ApplyLabelColors();
    Changed("MensagemFundo");
}

QFont MVFundoStar::MensagemFont() const
{
    return m_label->font();
}

void MVFundoStar::setMensagemFont(const QFont &font)
{
    m_label->setFont(font);
    ColocarMensagem();
    Changed("MensagemFont");
}

void MVFundoStar::setMensagemVisible(bool visible)
{
    m_mensagemVisible = visible;
    m_frBase->setVisible(visible && !m_aside);
    LayoutAll();
    Changed("MensagemVisible");
}

void MVFundoStar::setBarraVisible(bool visible)
{
    m_barraVisible = visible;
    m_barra->setVisible(visible);
    ColocarMensagem();
    Changed("BarraVisible");
}

void MVFundoStar::setBarVisible(bool visible)
{
    m_barVisible = visible;
    m_bar->setVisible(visible);
    ColocarMensagem();
    Changed("BarVisible");
}

void MVFundoStar::ApplyBar()
{
    SetBar(m_bar, m_barMin, m_barMax, m_barValor);
}

void MVFundoStar::ApplyBarra()
{
    SetBar(m_barra, m_barraMin, m_barraMax, m_barraValor);
}

void MVFundoStar::setBarraMaximo(float v)
{
    m_barraMax = v;
    ApplyBarra();
    Changed("BarraMaximo");
}

void MVFundoStar::setBarMaximo(float v)
{
    m_barMax = v;
    ApplyBar();
    Changed("BarMaximo");
}

void MVFundoStar::setBarraMinimo(float v)
{
    m_barraMin = v;
    ApplyBarra();
    Changed("BarraMinimo");
}

void MVFundoStar::setBarMinimo(float v)
{
    m_barMin = v;
    ApplyBar();
    Changed("BarMinimo");
}

void MVFundoStar::setBarraValor(float v)
{
    m_barraValor = v;
    ApplyBarra();
    // The thread is busy with the operation: the bar must show its value now.
    m_barra->repaint();
    Changed("BarraValor");
}

void MVFundoStar::setBarValor(float v)
{
    m_barValor = v;
    ApplyBar();
    m_bar->repaint();
    Changed("BarValor");
}

// --- Progress ------------------------------------------------------------------------------

void MVFundoStar::OnComeca(int steps)
{
    setMensagemVisible(true);
    setBarraVisible(true);
    setBarraMinimo(0);
    setBarraValor(0);
    setBarraMaximo(float(steps));
    Refresh();
    if (parentWidget())
        parentWidget()->repaint();
}

void MVFundoStar::OnExecute(const QString &text)
{
    setMensagem(text);
    setBarraValor(BarraValor() + 1);
}

void MVFundoStar::OnGroupBegin(int items)
{
    setMensagemVisible(true);
    setBarVisible(true);
    setBarMinimo(0);
    setBarValor(0);
    setBarMaximo(float(items));
    Refresh();
    if (parentWidget())
        parentWidget()->repaint();
}

void MVFundoStar::OnGroupDo(const QString &text)
{
    setMensagem(text);
    setBarValor(BarValor() + 1);
}

void MVFundoStar::BeginBusy(bool barVisible, bool mensagemVisible, bool barraVisible)
{
    ++m_busyDepth;
    InputHold::Acquire(window());
    show();
    raise();
    setBarVisible(barVisible);
    setMensagemVisible(mensagemVisible);
    setBarraVisible(barraVisible);
    Refresh();
}

void MVFundoStar::EndBusy()
{
    if (m_busyDepth <= 0)
        return;
    // Input queued during the work reaches the hold now and is dropped there.
    QCoreApplication::processEvents();
    --m_busyDepth;
    InputHold::Release();
    if (m_busyDepth == 0)
        hide();
}

// --- Animation -----------------------------------------------------------------------------

void MVFundoStar::AnimationTick()
{
    int p;
    if (m_k < 0 || m_k > LineCount - 1) {
        m_k = 0;
        p = LineCount - 1;
    } else {
        p = m_k == 0 ? LineCount - 1 : m_k - 1;
    }
    m_lineVisible[size_t(m_k)] = false;
    m_lineVisible[size_t(p)] = true;
    ++m_k;
    update();
}

bool MVFundoStar::LineVisible(int index) const
{
    return index >= 0 && index < LineCount && m_lineVisible[size_t(index)];
}

QLineF MVFundoStar::Diag(int index) const
{
    return index >= 0 && index < LineCount ? m_lines[size_t(index)] : QLineF();
}
