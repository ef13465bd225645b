/*
 * Draws a touch button entirely by hand. Every setter stores one look value and asks for both
 * relayout and repaint. sizeHint measures the texts wrapped at 400 pixels and adds the picture,
 * margins, bevel, border and shadow. paintEvent paints back to front: background, drop shadow,
 * face (a gradient for Enhanced3D), bevel, border, then the content placed by ArrangeContent.
 * stateFace picks the face colour from the state, and the enter and leave handlers keep the hover
 * flag it reads.
 */
#include "TouchButton.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Measuring and drawing share these flags, so the measured size is the size the text takes when
// drawn with word wrap and mnemonics.
constexpr int TextFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

QSize TextSize(const QFont &font, const QString &text, int width)
{
    if (text.isEmpty())
        return {0, 0};
    const QFontMetrics fm(font);
    // The width is at least 1 so a key whose text width shrank to nothing or below still measures.
    // The 10000-pixel height leaves room for every wrapped line.
    return fm.boundingRect(QRect(0, 0, std::max(width, 1), 10000), TextFlags, text).size();
}

QColor Greyed(const QColor &c)
{
    const int grey = qGray(c.rgb());
    // Each channel moves two thirds of the way to the colour's grey value. Pure red (255,0,0) has
    // qGray 87 and becomes (143,58,58).
    return QColor((c.red() + 2 * grey) / 3, (c.green() + 2 * grey) / 3, (c.blue() + 2 * grey) / 3);
}

// `a` moved the fraction `t` of the way to `b`.
QColor Blend(const QColor &a, const QColor &b, double t)
{
    // Alpha is not carried over; fromRgbF with three components gives an opaque colour.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A disabled key must read as one at a glance whatever its colours: a white or grey face
// greys no further, and black greyed stays black. So the face is greyed and dimmed, and the
// texts fade most of the way into it.
QColor DisabledFace(const QColor &face)
{
    // White greys to white and then moves 20% toward mid grey, about 230. Black becomes about 26.
    // Either way the face visibly changes.
    return Blend(Greyed(face), QColor(128, 128, 128), 0.2);
}

// `face`: the disabled face the text lies on.
QColor DisabledText(const QColor &text, const QColor &face)
{
    // The text ends 60% of the way to the face, so it stays faintly readable.
    return Blend(text, face, 0.6);
}

} // namespace

TouchButton::TouchButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    // The button never takes keyboard focus when tapped.
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setBold(true);
    // A larger font set before construction is kept; 11 points is the floor.
    f.setPointSizeF(std::max(f.pointSizeF(), 11.0));
    setFont(f);
    // The description starts in the caption's bold font until setDescriptionFont replaces it.
    m_descrFont = f;
}

TouchButton::TouchButton(const QString &caption, QWidget *parent)
    : TouchButton(parent)
{
    setText(caption);
}

void TouchButton::setKind(Kind kind)
{
    m_kind = kind;
    update();
}

// Every setter assigns the value, then relayouts and repaints, even for colours that do not change
// the size. The do-while makes the macro a single statement.
#define VORTA_SETTER(member, value)                                                                                    \
    do {                                                                                                               \
        member = value;                                                                                                \
        updateGeometry();                                                                                              \
        update();                                                                                                      \
    } while (false)

void TouchButton::setFaceColor(const QColor &color)
{
    VORTA_SETTER(m_face, color);
}
void TouchButton::setBackgroundColor(const QColor &color)
{
    VORTA_SETTER(m_background, color);
}
void TouchButton::setTextColor(const QColor &color)
{
    VORTA_SETTER(m_text, color);
}
void TouchButton::setHoverColor(const QColor &color)
{
    VORTA_SETTER(m_hover, color);
}
void TouchButton::setPressedColor(const QColor &color)
{
    VORTA_SETTER(m_pressed, color);
}
void TouchButton::setHighlightColor(const QColor &color)
{
    VORTA_SETTER(m_highlight, color);
}
void TouchButton::setShadowColor(const QColor &color)
{
    VORTA_SETTER(m_shadow, color);
}
void TouchButton::setSameLookInEveryState(bool same)
{
    VORTA_SETTER(m_sameLook, same);
}
void TouchButton::setDepth(int pixels)
{
    // Negative lengths are clamped to 0, which the painting code relies on when subtracting them
    // from rectangles.
    VORTA_SETTER(m_depth, std::max(0, pixels));
}
void TouchButton::setCornerRadius(int pixels)
{
    VORTA_SETTER(m_radius, std::max(0, pixels));
}
void TouchButton::setShadowDepth(int pixels)
{
    VORTA_SETTER(m_shadowDepth, std::max(0, pixels));
}
void TouchButton::setBorderVisible(bool visible)
{
    VORTA_SETTER(m_borderVisible, visible);
}
void TouchButton::setBorderWidth(int pixels)
{
    VORTA_SETTER(m_borderWidth, std::max(0, pixels));
}
void TouchButton::setBorderColor(const QColor &color)
{
    VORTA_SETTER(m_borderColor, color);
}
void TouchButton::setContentMargins(const QMargins &margins)
{
    VORTA_SETTER(m_margins, margins);
}
void TouchButton::setPicture(const QIcon &picture)
{
    VORTA_SETTER(m_picture, picture);
}
void TouchButton::setPictureDisabled(const QIcon &picture)
{
    VORTA_SETTER(m_pictureDisabled, picture);
}
void TouchButton::setPictureSize(const QSize &size)
{
    VORTA_SETTER(m_pictureSize, size);
}
void TouchButton::setPictureSide(PictureSide side)
{
    VORTA_SETTER(m_pictureSide, side);
}
void TouchButton::setPictureOffsetY(int pixels)
{
    VORTA_SETTER(m_pictureOffsetY, pixels);
}
void TouchButton::setDescriptionText(const QString &text)
{
    VORTA_SETTER(m_descr, text);
}
void TouchButton::setDescriptionColor(const QColor &color)
{
    VORTA_SETTER(m_descrColor, color);
}
void TouchButton::setDescriptionFont(const QFont &font)
{
    VORTA_SETTER(m_descrFont, font);
}
void TouchButton::setDescriptionOffsetY(int pixels)
{
    VORTA_SETTER(m_descrOffsetY, pixels);
}

#undef VORTA_SETTER

int TouchButton::spacing() const
{
    // Equals the gap inside ArrangeContent and the 6 in paintEvent's height check; changing one
    // without the others misplaces content.
    return 6;
}

TouchButton::ContentRects TouchButton::ArrangeContent(const QRect &inner, const QSize &pictureIn,
                                                      const QSize &captionIn, const QSize &descriptionIn,
                                                      PictureSide side, int pictureOffsetY, int descriptionOffsetY)
{
    // A missing element is an empty size (QSize() is -1 by -1).
    const auto none = [](const QSize &s) { return s.isEmpty() ? QSize(0, 0) : s; };
    // Not const: a top picture may shrink to leave the texts their height.
    QSize picture = none(pictureIn);
    const QSize caption = none(captionIn);
    const QSize description = none(descriptionIn);
    constexpr int gap = 6;
    ContentRects r;
    const bool hasCaption = !caption.isEmpty();
    const bool hasDescr = !description.isEmpty();
    // The texts form one column: caption over description.
    const int textGap = hasCaption && hasDescr ? gap / 2 : 0;
    const int textsW = std::max(caption.width(), description.width());
    const int textsH = caption.height() + textGap + description.height();
    const bool hasTexts = hasCaption || hasDescr;
    // A key made short to fit a short screen keeps its caption whole: the picture above it
    // gives up height, keeping its shape, rather than being cut at the key's top edge.
    if (side == PictureSide::Top && hasTexts && !picture.isEmpty()) {
        // Example: an inner height of 80 with texts 40 high leaves room 34. A 48x48 picture then
        // becomes 34x34; with no room at all the picture is dropped.
        const int room = inner.height() - gap - textsH;
        if (picture.height() > room)
            picture = room > 0 ? picture.scaled(picture.width(), room, Qt::KeepAspectRatio) : QSize(0, 0);
    }
    const bool hasPicture = !picture.isEmpty();

    QPoint textsTopLeft;
    if (side == PictureSide::Top) {
        const int h = picture.height() + (hasPicture && hasTexts ? gap : 0) + textsH;
        // When the block is taller than the inner rect, the negative half overflows equally above
        // and below.
        int y = inner.top() + (inner.height() - h) / 2;
        if (hasPicture) {
            r.picture = QRect(QPoint(inner.left() + (inner.width() - picture.width()) / 2, y), picture);
            y += picture.height() + (hasTexts ? gap : 0);
        }
        textsTopLeft = QPoint(inner.left() + (inner.width() - textsW) / 2, y);
    } else {
        const int w = picture.width() + (hasPicture && hasTexts ? gap : 0) + textsW;
        int x = inner.left() + (inner.width() - w) / 2;
        if (hasPicture) {
            r.picture = QRect(QPoint(x, inner.top() + (inner.height() - picture.height()) / 2), picture);
            x += picture.width() + (hasTexts ? gap : 0);
        }
        textsTopLeft = QPoint(x, inner.top() + (inner.height() - textsH) / 2);
    }
    // Each text is centred within the column that is as wide as the wider text.
    if (hasCaption)
        r.caption = QRect(QPoint(textsTopLeft.x() + (textsW - caption.width()) / 2, textsTopLeft.y()), caption);
    if (hasDescr)
        r.description = QRect(QPoint(textsTopLeft.x() + (textsW - description.width()) / 2,
                                     textsTopLeft.y() + caption.height() + textGap),
                              description);
    // Offsets apply after centring, so they move one element without moving the others.
    r.picture.translate(0, pictureOffsetY);
    r.description.translate(0, descriptionOffsetY);
    return r;
}

QSize TouchButton::sizeHint() const
{
    // Captions wider than 400 pixels count as wrapped, which bounds the hinted width.
    const int wrap = 400;
    const QSize cap = TextSize(font(), text(), wrap);
    const QSize des = TextSize(m_descrFont, m_descr, wrap);
    // Only the normal picture counts here; without one the picture takes no room.
    const QSize pic = m_picture.isNull() ? QSize(0, 0) : m_pictureSize;
    const int textsW = std::max(cap.width(), des.width());
    const int textsH = cap.height() + des.height();
    QSize content;
    if (m_pictureSide == PictureSide::Top)
        content = QSize(std::max(pic.width(), textsW), pic.height() + textsH + spacing());
    else
        content = QSize(pic.width() + textsW + spacing(), std::max(pic.height(), textsH));
    // Bevel and border lie on both sides, while the shadow is taken from the right and bottom
    // only. With the defaults (depth 3, border 1, no shadow) this is 8, plus margins of 16 across
    // and 12 down.
    const int extra = 2 * (m_depth + m_borderWidth) + m_shadowDepth;
    return (content + QSize(m_margins.left() + m_margins.right() + extra, m_margins.top() + m_margins.bottom() + extra))
        .expandedTo(minimumSizeHint());
}

QSize TouchButton::minimumSizeHint() const
{
    // A gloved finger needs about 12 mm; at 96 dpi that is some 48 pixels.
    return {48, 48};
}

QColor TouchButton::stateFace() const
{
    const QColor face = m_face.isValid() ? m_face : palette().color(QPalette::Button);
    // The checks run in order of precedence: same look, then disabled, then pressed or checked,
    // then hovered. A disabled key therefore never shows hover.
    if (m_sameLook)
        return face;
    if (!isEnabled())
        return DisabledFace(face);
    // A checked key looks pressed for as long as it stays checked.
    if (isDown() || isChecked())
        return m_pressed.isValid() ? m_pressed : face.darker(125);
    if (m_hovered)
        return m_hover.isValid() ? m_hover : face.lighter(112);
    return face;
}

void TouchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_background.isValid())
        p.fillRect(rect(), m_background);

    // With the same look in every state, a press neither sinks the face nor reverses the bevel.
    const bool down = !m_sameLook && (isDown() || isChecked());
    const QColor face = stateFace();
    const bool enabledLook = isEnabled() || m_sameLook;
    // A disabled key lies flat: no shadow and no bevel invite a finger.
    const int shadowDepth = enabledLook ? m_shadowDepth : 0;
    const int depth = enabledLook ? m_depth : 0;
    // The half-pixel inset puts strokes on pixel centres; the shadow's depth is taken off the
    // right and bottom to make room for it.
    QRectF faceRect = QRectF(rect()).adjusted(0.5, 0.5, -0.5 - shadowDepth, -0.5 - shadowDepth);
    // The radius is capped at a quarter of the shorter side, so small keys keep straight edges
    // between their corners.
    const qreal radius = std::min<qreal>(m_radius, std::min(faceRect.width(), faceRect.height()) / 4);

    // The shadow shows only while raised; pressed, the face moves half the shadow depth toward it
    // instead.
    if (shadowDepth > 0 && !down) {
        QPainterPath shadow;
        shadow.addRoundedRect(faceRect.translated(shadowDepth, shadowDepth), radius, radius);
        p.fillPath(shadow, QColor(0, 0, 0, 70));
    }
    if (down && shadowDepth > 0)
        faceRect.translate(shadowDepth / 2.0, shadowDepth / 2.0);

    QPainterPath path;
    path.addRoundedRect(faceRect, radius, radius);
    if (m_kind == Kind::Enhanced3D && enabledLook) {
        // Large faces (panel bases) get a gentler sheen than finger-sized buttons.
        const bool large = faceRect.height() > 160;
        const int up = large ? 108 : 125;
        const int low = large ? 106 : 115;
        QLinearGradient g(faceRect.topLeft(), faceRect.bottomLeft());
        g.setColorAt(0.0, down ? face.darker(112) : face.lighter(up));
        g.setColorAt(large ? 0.3 : 0.5, face);
        // Pressed reverses the gradient: darker at the top, lighter at the bottom.
        g.setColorAt(1.0, down ? face.lighter(108) : face.darker(low));
        p.fillPath(path, g);
    } else {
        p.fillPath(path, face);
    }

    // The bevel: light along the top and left edges, dark along the bottom and right edges;
    // reversed while pressed.
    if (depth > 0) {
        const QColor light = m_highlight.isValid() ? m_highlight : QColor(255, 255, 255, 150);
        const QColor dark = m_shadow.isValid() ? m_shadow : QColor(0, 0, 0, 90);
        const qreal d = depth;
        // The bevel path is inset by half its width, so the stroke lies wholly inside the face.
        const QRectF in = faceRect.adjusted(d / 2, d / 2, -d / 2, -d / 2);
        QPainterPath bevel;
        const qreal r2 = std::max<qreal>(0, radius - d / 2);
        bevel.addRoundedRect(in, r2, r2);
        // The polygon runs from the top-left corner along the top, cuts diagonally through points
        // m inward, and returns along the left. It covers the upper-left half for the clip.
        const qreal m = std::min(faceRect.width(), faceRect.height()) / 2;
        QPolygonF upperLeft;
        upperLeft << faceRect.topLeft() << faceRect.topRight() << QPointF(faceRect.right() - m, faceRect.top() + m)
                  << QPointF(faceRect.left() + m, faceRect.bottom() - m) << faceRect.bottomLeft();
        QPainterPath upperClip;
        upperClip.addPolygon(upperLeft);
        QPainterPath all;
        // Grown by 1 pixel so the lower-right clip also takes in antialiased edge pixels.
        all.addRect(faceRect.adjusted(-1, -1, 1, 1));
        p.save();
        p.setClipPath(upperClip);
        p.strokePath(bevel, QPen(down ? dark : light, d));
        p.restore();
        p.save();
        p.setClipPath(all.subtracted(upperClip));
        p.strokePath(bevel, QPen(down ? light : dark, d));
        p.restore();
    }
    if (m_borderVisible && m_borderWidth > 0) {
        // Without a border colour, the border is the current face darkened.
        const QColor border = m_borderColor.isValid() ? m_borderColor : face.darker(170);
        p.strokePath(path, QPen(border, m_borderWidth));
    }

    // Content.
    const int inset = depth + m_borderWidth;
    // Content sits inside bevel, border and margins of the face rect, which has already moved if
    // pressed.
    QRect inner = faceRect.toRect().adjusted(inset + m_margins.left(), inset + m_margins.top(),
                                             -inset - m_margins.right(), -inset - m_margins.bottom());
    // Pressed content shifts one pixel down and right along with the sunk look.
    if (down)
        inner.translate(1, 1);
    QSize pic(0, 0);
    // Room is kept for a picture when there is a normal one, or when the key is disabled and has
    // its own disabled picture.
    if (!m_picture.isNull() || (!isEnabled() && !m_pictureDisabled.isNull()))
        pic = m_pictureSize.boundedTo(inner.size());
    // Beside a left picture the texts get what is left after the picture and the gap.
    const int textWidth = m_pictureSide == PictureSide::Top ? inner.width() : inner.width() - pic.width() - spacing();
    const QSize cap = TextSize(font(), text(), textWidth);
    const QSize des = TextSize(m_descrFont, m_descr, textWidth);
    // On a key made short for a short screen the margins above and below give way first; the
    // picture shrinks only when the face itself is too short.
    if (m_pictureSide == PictureSide::Top && !pic.isEmpty()) {
        // Example: inner height 70 with a 48 picture, gap 6 and a caption 20 high needs 74.
        // Dropping the default 6+6 margins gives 82, so the picture keeps its size.
        const int needed = pic.height() + 6 + cap.height() + des.height();
        if (needed > inner.height())
            inner.adjust(0, -m_margins.top(), 0, m_margins.bottom());
    }
    const ContentRects r = ArrangeContent(inner, pic, cap, des, m_pictureSide, m_pictureOffsetY, m_descrOffsetY);

    // A disabled picture that is the normal one (a key without a picture of its own for the
    // state) is drawn greyed like no picture at all.
    const bool ownDisabled = !m_pictureDisabled.isNull() && m_pictureDisabled.cacheKey() != m_picture.cacheKey();
    if (!pic.isEmpty()) {
        if (enabledLook || !ownDisabled)
            m_picture.paint(&p, r.picture, Qt::AlignCenter, enabledLook ? QIcon::Normal : QIcon::Disabled);
        else
            m_pictureDisabled.paint(&p, r.picture, Qt::AlignCenter);
    }
    const QColor textColor = m_text.isValid() ? m_text : palette().color(QPalette::ButtonText);
    if (!cap.isEmpty()) {
        p.setFont(font());
        p.setPen(enabledLook ? textColor : DisabledText(textColor, face));
        p.drawText(r.caption, TextFlags, text());
    }
    if (!des.isEmpty()) {
        // Without its own colour the description takes the caption's colour.
        const QColor descrColor = m_descrColor.isValid() ? m_descrColor : textColor;
        p.setFont(m_descrFont);
        p.setPen(enabledLook ? descrColor : DisabledText(descrColor, face));
        p.drawText(r.description, TextFlags, m_descr);
    }
}

void TouchButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    // The signal is emitted after the flag is set, so a handler reading isHovered sees true.
    emit hoverEntered();
    QAbstractButton::enterEvent(event);
}

void TouchButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    emit hoverLeft();
    QAbstractButton::leaveEvent(event);
}

void TouchButton::changeEvent(QEvent *event)
{
    // Enabling, disabling or a font change alters the look, so the button is repainted.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QAbstractButton::changeEvent(event);
}
