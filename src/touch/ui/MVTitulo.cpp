/*
 * Builds the title block: a TouchButton base, a white inset frame on it holding a gradient
 * picture, the logo and two bold text lines, and a hit area lowered beneath everything.
 * applyLayout derives every child's geometry from the widget's size in twips through the static
 * Layout; it runs on each resize and after text or font changes. applyLabelColors paints the two
 * lines from the stored colours. One event filter, installed on the labels, logo, picture and hit
 * area, turns their mouse events into the signals.
 */
#include "MVTitulo.h"

#include "TouchPictures.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Packs modifiers as bits: Shift 1, Control 2, Alt 4. Shift with Alt gives 5.
int ShiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Same packing for buttons: left 1, right 2, middle 4. Callers pass button() for a press or
// release (one bit) and buttons() for a move (every button held).
int ButtonOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

QPixmap SoftBackground(const QSize &size)
{
    // expandedTo keeps a zero size from producing a null pixmap the painter could not draw on.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(232, 239, 247));
    p.fillRect(pm.rect(), g);
    return pm;
}

} // namespace

// A stretched picture that looks the same enabled or disabled (the panel holds the block
// disabled, and a greyed logo would look broken).
class MVPictureBox : public QWidget
{
public:
    using QWidget::QWidget;
    void setPixmap(const QPixmap &pm)
    {
        m_pixmap = pm;
        update();
    }
    QPixmap pixmap() const { return m_pixmap; }

protected:
    // Draws nothing until a pixmap is set; otherwise stretches it over the whole widget without
    // keeping its aspect ratio.
    void paintEvent(QPaintEvent *) override
    {
        if (m_pixmap.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

MVTitulo::MVTitulo(QWidget *parent)
    : QWidget(parent)
    , m_fundo(new TouchButton(this))
    , m_frFundo(new QFrame(this))
    , m_imgFundo(new MVPictureBox(m_frFundo))
    , m_logo(new MVPictureBox(m_frFundo))
    , m_programa(new QLabel(m_frFundo))
    , m_empresa(new QLabel(m_frFundo))
    , m_hitArea(new QWidget(this))
{
    // The hit area lies beneath the base, as designed: it is reachable only where nothing covers it.
    m_hitArea->setGeometry(Twips::ToPixels(QRectF(90, 90, 585, 555)));
    m_hitArea->lower();
    // Presses here reach eventFilter and become OnLogoClick, like presses on the logo.
    m_hitArea->installEventFilter(this);

    m_fundo->setSameLookInEveryState(true);
    m_fundo->setCornerRadius(4);
    m_fundo->setDepth(3);
    // m_color already holds DefaultColor here, from its member initializer.
    m_fundo->setFaceColor(OleColor::ToColor(m_color));

    m_frFundo->setFrameShape(QFrame::NoFrame);
    m_frFundo->setAutoFillBackground(true);
    QPalette pal = m_frFundo->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_frFundo->setPalette(pal);

    m_imgFundo->installEventFilter(this);
    m_logo->setGeometry(Twips::ToPixels(LogoRect()));
    // Rendered at twice the logo's pixel size; paintEvent scales it down with smooth filtering.
    m_logo->setPixmap(TouchPictures::Glyph(QStringLiteral("logo")).pixmap(m_logo->size() * 2));
    m_logo->installEventFilter(this);

    QFont f = font();
    f.setBold(true);
    for (QLabel *l : {m_programa, m_empresa}) {
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setFont(f);
        // A text line swallows its touches: only the picture around it raises events.
        l->installEventFilter(this);
    }
    m_programa->setText(DefaultPrograma());
    m_empresa->setText(PlaceholderEmpresa());
    // Colours and layout come after the texts, so the label heights taken from sizeHint match the
    // final text and font.
    applyLabelColors();
    applyLayout();
}

// Pure arithmetic on twips. For 3000 by 900: base 0,0,3000,900; inner panel 150,150,2700,600;
// picture 0,0,2700,600; labelWidth 9000. The lines are wider than the block, so the panel cuts
// them off instead of wrapping them.
MVTitulo::Geometry MVTitulo::Layout(double width, double height)
{
    Geometry g;
    g.fundo = QRectF(0, 0, width, height);
    g.frFundo = QRectF(Inset, Inset, g.fundo.width() - 2 * Inset, g.fundo.height() - 2 * Inset);
    g.imgFundo = QRectF(0, 0, g.frFundo.width(), g.frFundo.height());
    g.labelWidth = 3 * width;
    return g;
}

void MVTitulo::applyLayout()
{
    // The widget's pixel size, converted to twips so Layout works in design units.
    const QSizeF inner = Twips::FromPixels(size());
    const Geometry g = Layout(inner.width(), inner.height());
    m_fundo->setGeometry(Twips::ToPixels(g.fundo));
    // A block under 300 twips has no room for its inner panel: it is hidden rather than inverted.
    const QRect fr = Twips::ToPixels(g.frFundo);
    m_frFundo->setVisible(fr.width() > 0 && fr.height() > 0);
    m_frFundo->setGeometry(fr.isValid() ? fr : QRect());
    m_imgFundo->setGeometry(Twips::ToPixels(g.imgFundo));
    // The gradient is rebuilt only when the picture's size changed and is not empty, so a layout
    // at the same size reuses it.
    if (m_imgFundo->pixmap().size() != m_imgFundo->size() && !m_imgFundo->size().isEmpty())
        m_imgFundo->setPixmap(SoftBackground(m_imgFundo->size()));
    const int labelWidth = Twips::ToPixels(g.labelWidth);
    m_programa->setGeometry(QRect(Twips::ToPixels(ProgramaPos()), QSize(labelWidth, m_programa->sizeHint().height())));
    m_empresa->setGeometry(QRect(Twips::ToPixels(EmpresaPos()), QSize(labelWidth, m_empresa->sizeHint().height())));
    // The picture goes below the logo and labels in the panel, and the panel above the base and
    // hit area; without this order the gradient or base would cover them.
    m_imgFundo->lower();
    m_frFundo->raise();
}

void MVTitulo::applyLabelColors()
{
    // Set for every colour group, so that the block held disabled keeps its colours.
    QPalette p = m_programa->palette();
    p.setColor(QPalette::WindowText, OleColor::ToColor(m_programaCor));
    m_programa->setPalette(p);
    QPalette e = m_empresa->palette();
    e.setColor(QPalette::WindowText, OleColor::ToColor(m_empresaCor));
    m_empresa->setPalette(e);
}

void MVTitulo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void MVTitulo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyLabelColors();
    QWidget::changeEvent(event);
}

bool MVTitulo::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
        t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
    if (!mouse)
        return QWidget::eventFilter(watched, event);
    // Swallowed, so a press on a text line raises no signal at all.
    if (watched == m_programa || watched == m_empresa)
        return true;
    auto *me = static_cast<QMouseEvent *>(event);
    // position() is relative to the watched widget, so X and Y are twips within the element
    // touched, not within the block.
    const QPointF at = Twips::FromPixels(me->position().toPoint());
    const int shift = ShiftOf(me->modifiers());
    // Only presses count here; moves, releases and double clicks on the logo or hit area are
    // swallowed.
    if (watched == m_logo || watched == m_hitArea) {
        if (t == QEvent::MouseButtonPress)
            emit OnLogoClick(ButtonOf(me->button()), shift, float(at.x()), float(at.y()));
        return true;
    }
    if (watched == m_imgFundo) {
        switch (t) {
        case QEvent::MouseButtonPress:
            emit MouseDown(ButtonOf(me->button()), shift, float(at.x()), float(at.y()));
            break;
        case QEvent::MouseMove: emit MouseMove(ButtonOf(me->buttons()), shift, float(at.x()), float(at.y())); break;
        case QEvent::MouseButtonRelease:
            emit MouseUp(ButtonOf(me->button()), shift, float(at.x()), float(at.y()));
            // Click fires only when the release lands inside the picture, so dragging off the
            // picture before letting go cancels it.
            if (m_imgFundo->rect().contains(me->position().toPoint()))
                emit Click();
            break;
        // Qt also sends the press and release around a double click, so DblClick comes in addition
        // to MouseDown and MouseUp.
        case QEvent::MouseButtonDblClick: emit DblClick(); break;
        default: break;
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MVTitulo::setBorderStyle(int style)
{
    m_borderStyle = style;
    // Any nonzero style shows the border; zero hides it.
    m_fundo->setBorderVisible(style != 0);
}

void MVTitulo::Refresh()
{
    applyLayout();
    update();
}

QString MVTitulo::Programa() const
{
    return m_programa->text();
}

void MVTitulo::setPrograma(const QString &text)
{
    m_programa->setText(text);
    // The label height comes from sizeHint, which depends on the text, so the geometry is
    // recomputed.
    applyLayout();
}

QString MVTitulo::Empresa() const
{
    return m_empresa->text();
}

void MVTitulo::setEmpresa(const QString &text)
{
    m_empresa->setText(text);
    applyLayout();
}

void MVTitulo::setProgramaCor(qint32 color)
{
    m_programaCor = color;
    applyLabelColors();
}

QFont MVTitulo::ProgramaFont() const
{
    return m_programa->font();
}

void MVTitulo::setProgramaFont(const QFont &font)
{
    m_programa->setFont(font);
    applyLayout();
}

QFont MVTitulo::EmpresaFont() const
{
    return m_empresa->font();
}

void MVTitulo::setEmpresaFont(const QFont &font)
{
    m_empresa->setFont(font);
    applyLayout();
}

void MVTitulo::setEmpresaCor(qint32 color)
{
    m_empresaCor = color;
    applyLabelColors();
}

void MVTitulo::setRisco(float value)
{
    m_risco = value;
    applyLayout();
}

void MVTitulo::setBorderColor(qint32 color)
{
    m_color = color;
    // BackColor and BorderColor both read and write this one value.
    m_fundo->setFaceColor(OleColor::ToColor(color));
}

void MVTitulo::setLogo(const QIcon &logo)
{
    // Rendered at twice the logo's fixed size, as in the constructor.
    m_logo->setPixmap(logo.pixmap(m_logo->size() * 2));
}
