/*
 * Builds a tick toggle from an inner touch button that fills a frame, which sits inside an
 * optional one-pixel border painted by the control itself. A press on an enabled control flips
 * Value between 0 and 1, swaps the button's picture and then emits Click. Setters mostly forward
 * to the inner button and emit PropertyChanged on every call, changed or not. ApplyFace resolves
 * the face and text colours against the palette and reruns on enable and palette changes.
 */
#include "MVVisto3D.h"

#include "DialogGlyphs.h"
#include "SingleBorder.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>

#include <cstdlib>

namespace {

QIcon Picture(int value)
{
    // Value 1 gives the ticked glyph; every other value gives the empty box.
    return DialogGlyphs::Glyph(value == 1 ? QStringLiteral("tick_checked") : QStringLiteral("tick_empty"));
}

} // namespace

MVVisto3D::MVVisto3D(QWidget *parent)
    : QWidget(parent)
    , m_frame(new QFrame(this))
    , m_botao(new TouchButton(DefaultCaption(), m_frame))
{
    m_frame->setFrameShape(QFrame::NoFrame);
    m_botao->setKind(TouchButton::Kind::HotTrack);
    m_botao->setPictureSide(TouchButton::PictureSide::Left);
    // The old 24-pixel box is too small for a gloved finger to aim at.
    const int side = Twips::ToPixels(540);
    m_botao->setPictureSize(QSize(side, side));
    m_botao->setContentMargins(QMargins(5, 6, 0, 6));
    m_botao->setDepth(1);
    m_botao->setBorderVisible(false);
    m_botao->setPicture(Picture(0));
    QFont f = m_botao->font();
    f.setPointSizeF(Twips::FontPoints(12));
    f.setBold(true);
    m_botao->setFont(f);
    ApplyFace();
    // Button clicks reach Pressed, where the toggling happens.
    connect(m_botao, &TouchButton::clicked, this, &MVVisto3D::Pressed);
}

void MVVisto3D::Changed(const char *name)
{
    emit PropertyChanged(QString::fromLatin1(name));
}

void MVVisto3D::Pressed()
{
    // A disabled control neither toggles nor signals.
    if (!isEnabled())
        return;
    // abs(value - 1) maps 0 to 1 and 1 to 0; setValue emits PropertyChanged for Value before Click
    // is emitted.
    setValue(std::abs(m_value - 1));
    emit Click();
}

void MVVisto3D::ApplyFace()
{
    // The face uses BackColorDisable while disabled; both colours are converted against the
    // control's palette.
    const qint32 face = isEnabled() ? m_backColor : m_backColorDisable;
    m_botao->setFaceColor(OleColor::ToColor(face, palette()));
    m_botao->setTextColor(OleColor::ToColor(m_foreColor, palette()));
}

void MVVisto3D::setBackColor(qint32 color)
{
    m_backColor = color;
    ApplyFace();
    Changed("BackColor");
}

void MVVisto3D::setForeColor(qint32 color)
{
    m_foreColor = color;
    ApplyFace();
    Changed("ForeColor");
}

QFont MVVisto3D::Font() const
{
    return m_botao->font();
}

void MVVisto3D::setFont(const QFont &font)
{
    m_botao->setFont(font);
    Changed("Font");
}

void MVVisto3D::setBorderStyle(int style)
{
    // Stores the width, not the raw style, so any style other than 1 reads back as 0; the frame is
    // inset again and update redraws the border.
    m_borderStyle = SingleBorder::Width(style);
    PlaceFrame();
    update();
    Changed("BorderStyle");
}

void MVVisto3D::Refresh()
{
    repaint();
}

void MVVisto3D::setValue(int value)
{
    if (value != 0 && value != 1)
        return;
    m_value = value;
    m_botao->setPicture(Picture(value));
    Changed("Value");
}

QString MVVisto3D::Caption() const
{
    return m_botao->caption();
}

void MVVisto3D::setCaption(const QString &caption)
{
    m_botao->setCaption(caption);
    Changed("Caption");
}

void MVVisto3D::setEnabled(bool enabled)
{
    // Enables the inner button explicitly and refreshes the face; PropertyChanged is emitted even
    // when the state did not change.
    QWidget::setEnabled(enabled);
    m_botao->setEnabled(enabled);
    ApplyFace();
    Changed("Enabled");
}

void MVVisto3D::setOrientacao(int orientation)
{
    m_orientacao = orientation;
    m_botao->setPictureSide(orientation == 0 ? TouchButton::PictureSide::Top : TouchButton::PictureSide::Left);
    Changed("Orientacao");
}

int MVVisto3D::MargemEsq() const
{
    return m_botao->contentMargins().left();
}

void MVVisto3D::setMargemEsq(int pixels)
{
    // Only the left side changes; the other margins are read back and kept.
    QMargins m = m_botao->contentMargins();
    m.setLeft(pixels);
    m_botao->setContentMargins(m);
    Changed("MargemEsq");
}

int MVVisto3D::MargemDir() const
{
    return m_botao->contentMargins().right();
}

void MVVisto3D::setMargemDir(int pixels)
{
    QMargins m = m_botao->contentMargins();
    m.setRight(pixels);
    m_botao->setContentMargins(m);
    Changed("MargemDir");
}

int MVVisto3D::Efeito3D() const
{
    return m_botao->depth();
}

void MVVisto3D::setEfeito3D(int pixels)
{
    m_botao->setDepth(pixels);
    Changed("Efeito3D");
}

void MVVisto3D::setBackColorDisable(qint32 color)
{
    m_backColorDisable = color;
    ApplyFace();
    Changed("BackColorDisable");
}

bool MVVisto3D::Contorno() const
{
    return m_botao->borderVisible();
}

void MVVisto3D::setContorno(bool visible)
{
    m_botao->setBorderVisible(visible);
    Changed("Contorno");
}

void MVVisto3D::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceFrame();
}

void MVVisto3D::PlaceFrame()
{
    // The frame is inset by the border width, so a 100 by 40 control with style 1 gets a frame at
    // (1,1) sized 98 by 38; the button fills the frame in the frame's own coordinates.
    m_frame->setGeometry(SingleBorder::Inner(rect(), m_borderStyle));
    m_botao->setGeometry(m_frame->rect());
}

void MVVisto3D::paintEvent(QPaintEvent *)
{
    // With no border there is nothing to draw, since the frame and the button cover the rest.
    if (m_borderStyle != 1)
        return;
    QPainter p(this);
    SingleBorder::Paint(p, *this, m_borderStyle);
}

void MVVisto3D::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Colours depend on the enabled state and the palette, so the face is recomputed on either
    // change.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        ApplyFace();
}
