#pragma once

#include <QColor>
#include <QIconEngine>

#include <memory>

class QSvgRenderer;

// Draws an SVG at whatever size is asked, so glyphs stay sharp on scaled touch screens,
// optionally washed in one colour (the drawing's shape kept, its colours replaced). The
// renderer is shared between clones; an invalid colour means "no wash".
class SvgGlyphEngine : public QIconEngine
{
public:
    // `tint` washes the normal glyph, `disabledTint` the glyph of a disabled control.
    SvgGlyphEngine(std::shared_ptr<QSvgRenderer> renderer, QColor tint, QColor disabledTint);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
    QColor m_tint;
    QColor m_disabledTint;
};
