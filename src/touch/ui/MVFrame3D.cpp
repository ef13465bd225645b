/*
 * Lays out and paints a framed panel made of four child widgets: a title block, a caption strip, a
 * close button and a base button below them. doLayout converts the pixel sizes to twips and passes
 * them to the static Layout. Layout returns rectangles relative to the contents rectangle plus the
 * client area. doLayout caches that result with the size it was computed for, and current()
 * recomputes it when the size has changed. Visibility and mode setters run doLayout. Colour
 * setters go through ActualizaAspecto and applyCab. The base, close and title clicks are forwarded
 * as the signals Click, OnDoFechar and OnLogoClick.
 */
#include "MVFrame3D.h"

#include "MVTitulo.h"
#include "TouchPictures.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QApplication>

namespace {

// The gap in twips between the base's edges and the client area, on each side.
constexpr double Margin = 120;

QFont ContainerFont(const QWidget *w)
{
    // A panel without a parent takes the application font.
    return w->parentWidget() ? w->parentWidget()->font() : QApplication::font();
}

} // namespace

MVFrame3D::LayoutResult MVFrame3D::Layout(const LayoutInput &in)
{
    LayoutResult r;
    const double W = in.innerWidth;
    const double H = in.innerHeight;
    const double T = in.tituloAltura;
    r.fecharShown = in.tituloFechar;
    // Mode 0 shows the title block and mode 1 the caption strip; any other mode shows neither,
    // though the row is still reserved.
    r.tituloShown = in.tituloVisible && in.modo == 0;
    r.cabShown = in.tituloVisible && in.modo == 1;
    double row = 0;
    if (in.tituloVisible) {
        // Room for the close button: with W 6000, T 1160 and the button on, the title gets 4840
        // and the button starts at x 4840.
        const double c = in.tituloFechar ? T : 0;
        r.titulo = QRectF(0, 0, W - c, T);
        r.fechar = QRectF(W - T, 0, T, T);
        r.rowPlaced = true;
        // The base starts below the row; with the title hidden it fills the whole inner height and
        // rowPlaced stays false.
        row = T;
    }
    r.base = QRectF(0, row, W, H - row);
    ClientArea(in, r.base, r);
    return r;
}

void MVFrame3D::ClientArea(const LayoutInput &in, const QRectF &base, LayoutResult &out)
{
    // The frame's two border widths together, e.g. outer 6030 and inner 6000 give 30.
    const double bw = in.outerWidth - in.innerWidth;
    const double bh = in.outerHeight - in.innerHeight;
    // The base's left is not added: the layout always puts it at 0.
    out.areaLeft = bw + Margin;
    out.areaTop = base.top() + bh + Margin;
    // With bw 30 and a base 6000 wide, the area is 6000 - 30 - 240 = 5730; a small panel gives a
    // negative width.
    out.areaWith = base.width() - bw - 2 * Margin;
    out.areaHeight = base.height() - bh - 2 * Margin;
}

MVFrame3D::MVFrame3D(QWidget *parent)
    : QFrame(parent)
    , m_titulo(new MVTitulo(this))
    , m_cab(new TouchButton(this))
    , m_fechar(new TouchButton(this))
    , m_base(new TouchButton(this))
{
    // Needed for the Window colour that setCorFundo sets to be painted.
    setAutoFillBackground(true);
    // The base goes under the row's parts, so they are drawn over it.
    m_base->lower();
    m_base->setSameLookInEveryState(true);
    m_base->setCornerRadius(6);
    m_base->setDepth(4);
    m_cab->setCornerRadius(0);
    m_fechar->setKind(TouchButton::Kind::HotTrack);
    m_fechar->setPicture(TouchPictures::Glyph(QStringLiteral("no")));
    m_fechar->setCornerRadius(4);
    connect(m_base, &TouchButton::clicked, this, &MVFrame3D::Click);
    connect(m_fechar, &TouchButton::clicked, this, &MVFrame3D::OnDoFechar);
    connect(m_titulo, &MVTitulo::Click, this, &MVFrame3D::OnLogoClick);

    // The state of a panel loaded with nothing stored.
    setBorderStyle(0);
    m_tituloVisible = true;
    m_tituloFechar = true;
    m_fecharCor = DefaultFecharCor;
    m_cabCor = DefaultCorFundoCab;
    m_modo = 0;
    const QFont container = ContainerFont(this);
    m_cab->setFont(container);
    m_cab->setText(DefaultTituloTexto());
    m_cabForeColor = DefaultTituloForeColor;
    m_titulo->setProgramaFont(container);
    m_titulo->setPrograma(DefaultTituloTexto());
    m_titulo->setProgramaCor(DefaultTituloForeColor);
    m_tituloAltura = 1160;
    m_titulo->setEmpresa(MVTitulo::PlaceholderEmpresa());
    m_titulo->setEmpresaFont(container);
    m_titulo->setEmpresaCor(DefaultEmpresaForeColor);
    m_titulo->setBorderColor(MVTitulo::DefaultColor);
    m_baseCor = MVTitulo::DefaultColor;
    // This replaces the base colour set just above with the title block's back colour.
    ActualizaAspecto();
    // TituloTexto reads empty although the title block shows the default text.
    m_tituloTexto.clear();
    m_tituloFont = container;
    m_tituloForeColor = OleColor::ButtonText;
    setCorFundo(OleColor::ButtonFace);
    doLayout();
}

void MVFrame3D::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    doLayout();
}

const MVFrame3D::LayoutResult &MVFrame3D::current() const
{
    // Covers a hidden panel resized without a resize event yet. The const_cast only refreshes the
    // cache.
    if (m_laidOutSize != size())
        const_cast<MVFrame3D *>(this)->doLayout();
    return m_layout;
}

void MVFrame3D::doLayout()
{
    // Recorded first, so current() sees the cache as fresh.
    m_laidOutSize = size();
    LayoutInput in;
    const QRect inner = contentsRect();
    in.outerWidth = Twips::FromPixels(width());
    in.outerHeight = Twips::FromPixels(height());
    in.innerWidth = Twips::FromPixels(inner.width());
    in.innerHeight = Twips::FromPixels(inner.height());
    in.tituloAltura = m_tituloAltura;
    in.tituloVisible = m_tituloVisible;
    in.tituloFechar = m_tituloFechar;
    in.modo = m_modo;
    m_layout = Layout(in);

    // Layout's rectangles are relative to the contents rectangle; this shifts them past the frame.
    const QPoint origin = inner.topLeft();
    m_fechar->setVisible(m_layout.fecharShown);
    m_titulo->setVisible(m_layout.tituloShown);
    m_cab->setVisible(m_layout.cabShown);
    if (m_layout.rowPlaced) {
        const QRect row = Twips::ToPixels(m_layout.titulo).translated(origin);
        m_titulo->setGeometry(row);
        // The strip and the block share one rectangle; the mode shows only one of them.
        m_cab->setGeometry(row);
        m_fechar->setGeometry(Twips::ToPixels(m_layout.fechar).translated(origin));
    }
    m_base->setGeometry(Twips::ToPixels(m_layout.base).translated(origin));
}

void MVFrame3D::ActualizaAspecto()
{
    m_fechar->setEnabled(true);
    m_titulo->setEnabled(false);
    // The base always takes the title block's back colour.
    setBackColor(m_titulo->BackColor());
    m_cab->setVisible(m_tituloVisible && m_modo == 1);
    m_fechar->setVisible(m_tituloFechar);
    m_fechar->setSameLookInEveryState(true);
    m_fechar->setFaceColor(OleColor::ToColor(m_fecharCor));
    applyCab();
}

void MVFrame3D::applyCab()
{
    m_cab->setFaceColor(OleColor::ToColor(m_cabCor));
    m_cab->setTextColor(OleColor::ToColor(m_cabForeColor));
}

void MVFrame3D::setBorderStyle(int style)
{
    m_borderStyle = style;
    // Style 0 means no frame; any other value gives a box. The relayout follows because the
    // contents rectangle changes with it.
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box);
    setLineWidth(1);
    doLayout();
}

void MVFrame3D::Refresh()
{
    update();
}

void MVFrame3D::setTituloVisible(bool visible)
{
    m_tituloVisible = visible;
    doLayout();
}

void MVFrame3D::setTituloFechar(bool shown)
{
    m_tituloFechar = shown;
    doLayout();
}

void MVFrame3D::setTituloFecharCor(qint32 color)
{
    m_fecharCor = color;
    // ActualizaAspecto reapplies the close button's and the strip's colours together.
    ActualizaAspecto();
}

void MVFrame3D::setTituloCorFundo(qint32 color)
{
    m_cabCor = color;
    ActualizaAspecto();
}

void MVFrame3D::setModo(int modo)
{
    m_modo = modo;
    ActualizaAspecto();
    // The mode decides which of block and strip shows, so both the look and the layout are redone.
    doLayout();
}

qint32 MVFrame3D::BorderColor() const
{
    return m_titulo->BorderColor();
}

void MVFrame3D::setBorderColor(qint32 color)
{
    // The panel keeps no border colour of its own; the title block holds it.
    m_titulo->setBorderColor(color);
}

QString MVFrame3D::Empresa() const
{
    return m_titulo->Empresa();
}

void MVFrame3D::setEmpresa(const QString &text)
{
    m_titulo->setEmpresa(text);
}

QFont MVFrame3D::EmpresaFont() const
{
    return m_titulo->EmpresaFont();
}

void MVFrame3D::setEmpresaFont(const QFont &font)
{
    m_titulo->setEmpresaFont(font);
}

qint32 MVFrame3D::EmpresaForeColor() const
{
    return m_titulo->EmpresaCor();
}

void MVFrame3D::setEmpresaForeColor(qint32 color)
{
    m_titulo->setEmpresaCor(color);
}

void MVFrame3D::setBackColor(qint32 color)
{
    m_baseCor = color;
    m_base->setFaceColor(OleColor::ToColor(color));
}

void MVFrame3D::setTituloTexto(const QString &text)
{
    m_tituloTexto = text;
    m_titulo->setPrograma(text);
}

void MVFrame3D::setTituloFont(const QFont &font)
{
    // Only stored; no child takes this font.
    m_tituloFont = font;
}

void MVFrame3D::setTituloForeColor(qint32 color)
{
    m_tituloForeColor = color;
}

void MVFrame3D::setCorFundo(qint32 color)
{
    m_corFundo = color;
    QPalette p = palette();
    // The Window role is what the auto-filled background paints.
    p.setColor(QPalette::Window, OleColor::ToColor(color));
    setPalette(p);
}

QString MVFrame3D::CabTexto() const
{
    return m_cab->text();
}
