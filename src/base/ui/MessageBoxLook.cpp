/*
 * Draws the boxes' sign pictures with QPainter rather than from bitmaps, and gives a window the
 * shared orange palette. SignPicture wraps a SignEngine in a QIcon. The icon calls paint() or
 * pixmap() at whatever size is asked. The outline, the fill and the glyph all scale from the side
 * of the largest square centred in the requested rectangle.
 */
#include "MessageBoxLook.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

namespace MessageBoxLook {

namespace {

class SignEngine : public QIconEngine
{
public:
    explicit SignEngine(Sign sign)
        : m_sign(sign)
    {
    }

    void paint(QPainter *p, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Everything is measured from the square centred in rect, so a 64×48 rect draws in a 48×48
        // square moved 8 pixels right.
        const qreal side = qMin(rect.width(), rect.height());
        const QRectF r(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The outline is a thirty-second of the side wide. The shapes are inset by the same amount
        // so the stroke stays inside the square.
        p->setPen(QPen(QColor(0, 0, 0, 90), side / 32));
        QColor fill;
        QPainterPath shape;
        switch (m_sign) {
        case Sign::Information:
        case Sign::Question:
            fill = QColor(0x1F, 0x5F, 0xBF);
            shape.addEllipse(r.adjusted(side / 32, side / 32, -side / 32, -side / 32));
            break;
        case Sign::Exclamation:
            fill = QColor(0xF2, 0xC1, 0x1D);
            shape.moveTo(r.center().x(), r.top() + side / 16);
            shape.lineTo(r.right() - side / 32, r.bottom() - side / 16);
            shape.lineTo(r.left() + side / 32, r.bottom() - side / 16);
            shape.closeSubpath();
            break;
        case Sign::Stop: {
            fill = QColor(0xC8, 0x1E, 0x1E);
            const QRectF in = r.adjusted(side / 32, side / 32, -side / 32, -side / 32);
            // Cutting each corner by 0.29 of the inner width makes the octagon's eight edges
            // nearly equal in length.
            const qreal c = in.width() * 0.29;
            shape.moveTo(in.left() + c, in.top());
            shape.lineTo(in.right() - c, in.top());
            shape.lineTo(in.right(), in.top() + c);
            shape.lineTo(in.right(), in.bottom() - c);
            shape.lineTo(in.right() - c, in.bottom());
            shape.lineTo(in.left() + c, in.bottom());
            shape.lineTo(in.left(), in.bottom() - c);
            shape.lineTo(in.left(), in.top() + c);
            shape.closeSubpath();
            break;
        }
        }
        // A disabled icon loses the sign's colour, but its glyph or bar keeps its own colour.
        if (mode == QIcon::Disabled)
            fill = QColor(0x90, 0x90, 0x90);
        p->setBrush(fill);
        p->drawPath(shape);

        p->setPen(Qt::NoPen);
        // The glyph is black on the yellow triangle and white on the blue disc and the red
        // octagon.
        p->setBrush(m_sign == Sign::Exclamation ? Qt::black : Qt::white);
        if (m_sign == Sign::Stop) {
            p->drawRoundedRect(QRectF(r.left() + side * 0.2, r.center().y() - side * 0.08, side * 0.6, side * 0.16),
                               side * 0.03, side * 0.03);
        } else {
            QFont f(QStringLiteral("Sans Serif"));
            f.setBold(true);
            // The size is held to at least one pixel so that tiny icons still get a valid font.
            // The exclamation mark is smaller so it fits inside the triangle.
            f.setPixelSize(qMax(1, int(side * (m_sign == Sign::Exclamation ? 0.5 : 0.62))));
            p->setFont(f);
            p->setPen(m_sign == Sign::Exclamation ? Qt::black : Qt::white);
            const QString glyph = m_sign == Sign::Information ? QStringLiteral("i")
                : m_sign == Sign::Question                    ? QStringLiteral("?")
                                                              : QStringLiteral("!");
            // The triangle's body lies low, so the rectangle for its glyph starts 0.22 of the side
            // further down.
            const QRectF textRect = m_sign == Sign::Exclamation ? r.adjusted(0, side * 0.22, 0, 0) : r;
            p->drawText(textRect, Qt::AlignCenter, glyph);
        }
        p->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // The transparent fill lets only the shape show over the box's background.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // QIcon copies its engine through clone(), so each copy draws the same sign.
    QIconEngine *clone() const override { return new SignEngine(m_sign); }

private:
    Sign m_sign;
};

} // namespace

QIcon SignPicture(Sign sign)
{
    return QIcon(new SignEngine(sign));
}

void Apply(QWidget *window)
{
    // Only the Window and WindowText roles change. autoFillBackground makes the widget paint the
    // Window colour itself.
    QPalette p = window->palette();
    p.setColor(QPalette::Window, Background);
    p.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

} // namespace MessageBoxLook
