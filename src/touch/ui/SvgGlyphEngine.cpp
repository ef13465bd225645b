/*
 * Renders the shared SVG into a fresh transparent pixmap of the requested size and can recolour
 * it; clones share the renderer and the tints.
 */
#include "SvgGlyphEngine.h"

#include <QPainter>
#include <QSvgRenderer>

#include <utility>

SvgGlyphEngine::SvgGlyphEngine(std::shared_ptr<QSvgRenderer> renderer, QColor tint, QColor disabledTint)
    : m_renderer(std::move(renderer))
    , m_tint(tint)
    , m_disabledTint(disabledTint)
{
}

void SvgGlyphEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // The pixmap is made in device pixels, so a 24 by 24 rect at ratio 2 gives 48 by 48, and is
    // then drawn into the rect.
    painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
}

QPixmap SvgGlyphEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    // An empty size gives an empty transparent pixmap with no rendering.
    if (size.isEmpty())
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    const QColor wash = mode == QIcon::Disabled ? m_disabledTint : m_tint;
    if (wash.isValid()) {
        // SourceIn keeps the drawing's alpha and replaces its colour with the wash.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(pm.rect(), wash);
    }
    p.end();
    return pm;
}

QIconEngine *SvgGlyphEngine::clone() const
{
    return new SvgGlyphEngine(m_renderer, m_tint, m_disabledTint);
}

QString SvgGlyphEngine::key() const
{
    return QStringLiteral("vorta-svg-glyph");
}
