#pragma once

#include "platform/grid/GridView.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>

#include <functional>

// The columns a shown grid lets the operator read, in the order they stand, as
// "caption" (the header's text of every column that is shown and has a width).
inline QStringList ShownCaptions(const GridView &grid)
{
    QStringList out;
    const QHeaderView *h = grid.header();
    for (int v = 0; v < h->count(); ++v) {
        const int s = h->logicalIndex(v);
        if (h->isSectionHidden(s) || h->sectionSize(s) == 0)
            continue;
        out << grid.model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return out;
}

// What of a shown grid the operator cannot read whole: a header caption or a cell's text wider
// than its column, and columns that run past the right edge (the grid scrolls sideways). One
// line per finding; empty when every caption and value shows whole.
inline QStringList ClippedCells(const GridView &grid)
{
    QStringList found;
    const QHeaderView *h = grid.header();
    // The room the item view leaves on each side of a cell's text.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const QAbstractItemModel *m = grid.model();
    int right = 0;
    for (int v = 0; v < h->count(); ++v) {
        const int s = h->logicalIndex(v);
        const int room = h->sectionSize(s);
        if (h->isSectionHidden(s) || room == 0)
            continue;
        right = std::max(right, h->sectionPosition(s) + room);
        const QString caption = m->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
        if (const int need = QFontMetrics(h->font()).horizontalAdvance(caption) + 2 * margin; need > room)
            found
                << QStringLiteral("header \"%1\" wider than its column (%2 px in %3)").arg(caption).arg(need).arg(room);
        // Every data row, those under a group's heading too; the heading spans the row and is
        // not a cell of the column.
        const std::function<void(const QModelIndex &)> rows = [&](const QModelIndex &parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                rows(m->index(r, 0, parent));
                if (grid.isFirstColumnSpanned(r, parent))
                    continue;
                const QModelIndex i = m->index(r, s, parent);
                const QString text = i.data(Qt::DisplayRole).toString();
                const QVariant f = i.data(Qt::FontRole);
                const QFont font = f.isValid() ? f.value<QFont>() : grid.font();
                // The first column's text stands right of the tree's indentation.
                int indent = 0;
                if (v == 0) {
                    for (QModelIndex p = parent; p.isValid(); p = p.parent())
                        indent += grid.indentation();
                    if (grid.rootIsDecorated())
                        indent += grid.indentation();
                }
                if (const int need = QFontMetrics(font).horizontalAdvance(text) + 2 * margin + indent; need > room)
                    found << QStringLiteral("\"%1\" wider than column \"%2\" (%3 px in %4)")
                                 .arg(text, caption)
                                 .arg(need)
                                 .arg(room);
            }
        };
        rows({});
    }
    // With more rows than it shows, the grid gives room to its vertical scroll bar.
    const QScrollBar *bar = grid.verticalScrollBar();
    const int width = grid.viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
    if (right > width)
        found << QStringLiteral("the columns run %1 px past the grid's %2 px").arg(right - width).arg(width);
    return found;
}

// A shown grid that cuts a value while room stands empty beside its columns: on a large screen
// a column takes that room, so that a name is not cut where the grid stands half empty. One
// line; empty when the columns fill the grid or nothing is cut.
inline QStringList RoomLeftBesideCutCells(const GridView &grid)
{
    QStringList cut;
    for (const QString &f : ClippedCells(grid))
        if (f.startsWith(u'"'))
            cut << f;
    const QScrollBar *bar = grid.verticalScrollBar();
    const int width = grid.viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width());
    const int empty = width - grid.header()->length();
    if (cut.isEmpty() || empty <= 2)
        return {};
    return {QStringLiteral("%1 px stand empty beside the columns while %2").arg(empty).arg(cut.first())};
}
