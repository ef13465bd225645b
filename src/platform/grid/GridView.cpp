/*
 * Shows GridTreeModel rows in a tree view with touch-sized rows, a second tree laid over its left
 * edge for the frozen columns, and a card view that covers both when the layout asks. The frozen
 * tree shares the model and the selection model, and connections keep its scrolling, expansion and
 * section sizes in step. Layout changes pass through ApplyLayout, which hands the layout to the
 * model, and then applyToView, which sizes columns and sets fonts, colours, spans and expansion
 * before placing the frozen tree and the cards. The public API numbers rows from 1, with 0 meaning
 * none. m_applying keeps sizes set by code from being written back into column widths.
 */
#include "GridView.h"

#include "platform/system/FontFamilies.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScroller>
#include <QStyledItemDelegate>

#include <functional>

namespace {

// Touch-sized rows: every row is as high as the layout says, and never lower than a gloved
// finger (a layout of the desktop's 450 twips included).
class RowDelegate : public QStyledItemDelegate
{
public:
    // The delegate holds a reference to the view's layout, so a later ApplyLayout changes row
    // heights without a new delegate.
    explicit RowDelegate(QObject *parent, const GridLayout &layout)
        : QStyledItemDelegate(parent)
        , m_layout(layout)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width stays the base hint's. The height is the largest of the base hint, the
        // layout's row height and the touch minimum.
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(
            std::max({s.height(), Twips::ToPixels(m_layout.rowHeight), Twips::ToPixels(Twips::MinTouchTarget)}));
        return s;
    }

private:
    // This refers to the layout member of the grid, which owns every view this delegate is set on.
    const GridLayout &m_layout;
};

// Starts from the base font. An empty name keeps the base family, while the size and the four
// style flags are always taken from the layout font.
QFont ToFont(const GridFont &g, const QFont &base)
{
    QFont f = base;
    if (!g.name.isEmpty())
        f.setFamily(MetricFontFamily(g.name));
    f.setPointSizeF(Twips::FontPoints(g.size));
    f.setBold(g.bold);
    f.setItalic(g.italic);
    f.setUnderline(g.underline);
    f.setStrikeOut(g.strikeout);
    return f;
}

// -1, or any value with a nonzero high byte, gives an invalid colour, which callers take as
// keeping the palette's colour.
QColor ToColor(qint32 stored)
{
    if (stored == -1 || (quint32(stored) & 0xFF000000u) != 0)
        return {};
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

bool NumberOf(const QVariant &v, double &out)
{
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    // A comma reads as a decimal point, so "3,5" gives 3.5. "1,234.5" becomes "1.234.5" and does
    // not read as a number.
    out = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

// The grid lines of a row, as the layout asks (-1 all, 0 none, 1 vertical, 2 horizontal).
void DrawGridLines(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, int gridLines,
                   const QHeaderView *header, const QColor &color)
{
    if (gridLines == 0)
        return;
    painter->save();
    painter->setPen(color);
    const QRect r = option.rect;
    // Values -1 and 2 draw the bottom line.
    if (gridLines == -1 || gridLines == 2)
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    // Group rows get no vertical lines because their text spans the row.
    const bool groupRow = index.data(GridTreeModel::KindRole).toInt() == int(GridTreeModel::Kind::Group);
    if (!groupRow && (gridLines == -1 || gridLines == 1))
        for (int s = 0; s < header->count(); ++s) {
            if (header->isSectionHidden(s))
                continue;
            // Each line sits at a visible section's right edge in viewport coordinates, so the
            // lines follow horizontal scrolling.
            const int x = header->sectionViewportPosition(s) + header->sectionSize(s) - 1;
            painter->drawLine(x, r.top(), x, r.bottom());
        }
    painter->restore();
}

// The view of the frozen columns, drawn as the grid draws its rows.
class FrozenTree : public QTreeView
{
public:
    // `touched` runs after a press on the frozen columns has moved the shared current row.
    FrozenTree(QWidget *parent, const GridLayout &layout, std::function<void()> touched)
        : QTreeView(parent)
        , m_layout(layout)
        , m_touched(std::move(touched))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The base handler runs first, so the shared current row has already moved when the
        // callback checks it.
        QTreeView::mousePressEvent(event);
        m_touched();
    }

    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QTreeView::drawRow(painter, option, index);
        DrawGridLines(painter, option, index, m_layout.gridLines, header(), palette().color(QPalette::Mid));
    }

private:
    const GridLayout &m_layout;
    std::function<void()> m_touched;
};

} // namespace

// The card view: each data row a card of "caption: value" lines for the shown columns, in
// display order, cards side by side and wrapping, scrolled up and down. Reads the grid's
// model; the grid's current row is the highlighted card, and a tap on a card makes it so.
class GridCards : public QAbstractScrollArea
{
public:
    // The card view starts hidden; applyToView shows it only when the layout asks for cards.
    explicit GridCards(GridView *grid)
        : QAbstractScrollArea(grid)
        , m_grid(grid)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        TouchScrollBars(this);
        QScroller::grabGesture(viewport(), QScroller::TouchGesture);
        hide();
    }

    // A card's width is the widest caption plus 3000 twips, capped at the viewport less two gaps
    // and never below 1. Its height is one line per column plus padding. The cards per row are how
    // many card-and-gap widths fit after one leading gap. With a 1000 px viewport, 8 px gap and
    // 300 px cards, (1000-8)/308 gives 3 per row, so 10 rows need 4 card rows.
    void Relayout()
    {
        const QFontMetrics fm(m_grid->font());
        m_line = fm.height() + Twips::ToPixels(90);
        int caption = 0;
        m_columns.clear();
        // Every model column gets a line, and the widest caption, measured with its ": ", sets
        // where every value starts.
        for (int s = 0; s < m_grid->Model()->columnCount(); ++s) {
            const QString text = m_grid->Model()->headerData(s, Qt::Horizontal).toString();
            m_columns.append(s);
            caption = std::max(caption, fm.horizontalAdvance(text + QStringLiteral(": ")));
        }
        m_caption = caption;
        const int gap = Gap();
        m_width = std::min(std::max(1, viewport()->width() - 2 * gap), caption + Twips::ToPixels(3000));
        m_height = std::max(1, int(m_columns.size())) * m_line + 2 * Twips::ToPixels(60);
        m_perRow = std::max(1, (viewport()->width() - gap) / (m_width + gap));
        const int rows = (m_grid->DataRowCount() + m_perRow - 1) / m_perRow;
        const int content = rows * (m_height + gap) + gap;
        // The scroll range is the content height less the viewport, never below 0.
        verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(m_line);
        viewport()->update();
    }

    // The card of a data row (from 1) in viewport coordinates.
    QRect CardRect(int row) const
    {
        // The column comes from i % m_perRow and the card row from i / m_perRow. The scroll bar's
        // value shifts cards up, so rectangles are in viewport coordinates.
        const int i = row - 1;
        const int gap = Gap();
        return QRect(gap + (i % m_perRow) * (m_width + gap),
                     gap + (i / m_perRow) * (m_height + gap) - verticalScrollBar()->value(), m_width, m_height);
    }

    // The data row (from 1) whose card holds the point; 0 for none.
    int RowAt(const QPoint &p) const
    {
        // This scans the cards in order and returns the first that holds the point.
        for (int row = 1; row <= m_grid->DataRowCount(); ++row)
            if (CardRect(row).contains(p))
                return row;
        return 0;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
        const QFontMetrics fm(m_grid->font());
        p.setFont(m_grid->font());
        const int current = m_grid->CurrentRow();
        const int pad = Twips::ToPixels(60);
        for (int row = 1; row <= m_grid->DataRowCount(); ++row) {
            const QRect card = CardRect(row);
            // Cards run top to bottom in row order, so cards above the viewport are skipped and
            // the first card below it ends the loop.
            if (card.bottom() < 0)
                continue;
            if (card.top() > viewport()->height())
                break;
            const bool chosen = row == current;
            p.setPen(palette().color(chosen ? QPalette::Highlight : QPalette::Mid));
            p.setBrush(palette().color(QPalette::Base));
            p.drawRect(card.adjusted(0, 0, -1, -1));
            if (chosen)
                p.fillRect(card.adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight).lighter(185));
            int y = card.top() + pad;
            for (int s : m_columns) {
                const QModelIndex cell = m_grid->Model()->IndexOfDataRow(row - 1, s);
                QString value = cell.data(Qt::DisplayRole).toString();
                const QVariant check = cell.data(Qt::CheckStateRole);
                // A boolean column's display text is empty, so its check state supplies the value.
                if (check.isValid())
                    value = check.toInt() == Qt::Checked ? QStringLiteral("Sim") : QStringLiteral("Não");
                const QRect line(card.left() + pad, y, card.width() - 2 * pad, m_line);
                p.setPen(palette().color(QPalette::PlaceholderText));
                p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                           m_grid->Model()->headerData(s, Qt::Horizontal).toString() + QStringLiteral(":"));
                p.setPen(palette().color(QPalette::Text));
                // Every value starts m_caption pixels in, which aligns them all, and is elided to
                // the room left.
                const QRect field = line.adjusted(m_caption, 0, 0, 0);
                p.drawText(field, Qt::AlignLeft | Qt::AlignVCenter,
                           fm.elidedText(value, Qt::ElideRight, std::max(0, field.width())));
                y += m_line;
            }
        }
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        Relayout();
    }

    // CardRect reads the scroll bar's value, so a repaint is all scrolling needs.
    void scrollContentsBy(int, int) override { viewport()->update(); }

    // The release is accepted so it does not propagate to the grid underneath.
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A tap outside every card changes nothing.
        if (const int row = RowAt(event->position().toPoint())) {
            m_grid->SetCurrentRow(row);
            m_grid->m_rowChosen = true;
            viewport()->update();
        }
    }

private:
    int Gap() const { return Twips::ToPixels(120); }

    GridView *m_grid;
    QList<int> m_columns; // model columns
    // These defaults hold only until the first Relayout.
    int m_line = 20;
    int m_caption = 0;
    int m_width = 200;
    int m_height = 100;
    int m_perRow = 1;
};

GridView::GridView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new GridTreeModel(this))
{
    setModel(m_model);
    setItemDelegate(new RowDelegate(this, m_layout));
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAllColumnsShowFocus(true);
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    TouchScrollBars(this);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // The default formatter ignores the pattern.
    m_model->SetFormatter([](const QVariant &v, const QString &) { return v.toString(); });
    m_model->SetImageSource([this](const QString &key) { return m_images.Icon(key); });
    // A header is clickable only when told: without it a tap on a column's caption says nothing.
    header()->setSectionsClickable(true);
    // Clicks report the grid column index, not the model column.
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit HeaderClicked(m_model->ColumnIndexAt(section)); });
    // Widths the operator sets are kept in the layout in twips. Sizes set by code while m_applying
    // is true are not written back.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (m_applying)
            return;
        if (GridColumnLayout *c = m_layout.ColumnByIndex(m_model->ColumnIndexAt(section)))
            c->width = Twips::FromPixels(size);
    });
    // Clicks on a group header report its level and grouping column; clicks on other rows report
    // nothing.
    auto groupClicked = [this](const QModelIndex &index) {
        if (index.data(GridTreeModel::KindRole).toInt() == int(GridTreeModel::Kind::Group))
            emit GroupHeaderClicked(index.data(GridTreeModel::GroupLevelRole).toInt(),
                                    index.data(GridTreeModel::GroupColumnRole).toInt());
    };
    connect(this, &QTreeView::clicked, this, groupClicked);

    // The frozen columns: a second view of the same rows and selection, showing only them,
    // laid over the left of this one and scrolled up and down with it.
    m_frozen = new FrozenTree(this, m_layout, [this] { m_rowChosen = m_rowChosen || CurrentRow() > 0; });
    m_frozen->setObjectName(QStringLiteral("FrozenColumns"));
    m_frozen->setModel(m_model);
    // A shared selection model makes a selection in either view show in both.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setItemDelegate(new RowDelegate(m_frozen, m_layout));
    m_frozen->setUniformRowHeights(true);
    m_frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_frozen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozen->setAllColumnsShowFocus(true);
    // Keyboard focus stays with the main view.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->header()->setSectionsMovable(false);
    m_frozen->header()->setStretchLastSection(false);
    m_frozen->hide();
    // The frozen tree paints over the main viewport.
    viewport()->stackUnder(m_frozen);
    // QScrollBar::setValue emits only when the value changes, so the two-way connection settles
    // after one round.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(this, &QTreeView::expanded, m_frozen, &QTreeView::expand);
    connect(this, &QTreeView::collapsed, m_frozen, &QTreeView::collapse);
    connect(m_frozen, &QTreeView::expanded, this, &QTreeView::expand);
    connect(m_frozen, &QTreeView::collapsed, this, &QTreeView::collapse);
    connect(m_frozen, &QTreeView::clicked, this, groupClicked);
    m_frozen->header()->setSectionsClickable(true);
    connect(m_frozen->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit HeaderClicked(m_model->ColumnIndexAt(section)); });
    // The frozen columns are resized on their own header, which covers this one's.
    connect(m_frozen->header(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { header()->resizeSection(section, size); });
    // A resize of a frozen section in the main header is copied to the frozen header, and the
    // overlay is resized to the new total width.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section < FrozenShownColumns()) {
            m_frozen->header()->resizeSection(section, size);
            placeFrozen();
        }
    });

    m_cards = new GridCards(this);
    // The highlighted card follows the current row, however it was set.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, m_cards->viewport(), qOverload<>(&QWidget::update));
}

// Counts only visible columns among the first frozenColumns in display order, capped at the
// model's column count. frozenColumns 3 with the second one hidden gives 2. The card view freezes
// nothing.
int GridView::FrozenShownColumns() const
{
    if (m_layout.cardView)
        return 0;
    int shown = 0;
    const auto order = m_layout.InDisplayOrder();
    for (int i = 0; i < std::min(m_layout.frozenColumns, int(order.size())); ++i)
        if (order.at(i)->visible)
            ++shown;
    return std::min(shown, m_model->columnCount());
}

QWidget *GridView::CardView() const
{
    return m_cards;
}

QRect GridView::CardRect(int row) const
{
    return m_cards->CardRect(row);
}

// The frozen tree has its own expansion, spans, fonts and header height. All of them are copied
// from the main view so its rows line up with the main rows. Sections past the frozen count are
// hidden.
void GridView::applyFrozen()
{
    const int frozen = FrozenShownColumns();
    if (frozen == 0) {
        m_frozen->hide();
        return;
    }
    m_frozen->setFont(font());
    m_frozen->setPalette(palette());
    m_frozen->header()->setFont(header()->font());
    m_frozen->header()->setPalette(header()->palette());
    m_frozen->header()->setVisible(!header()->isHidden());
    m_frozen->header()->setFixedHeight(header()->height());
    m_frozen->setRootIsDecorated(rootIsDecorated());
    m_frozen->setIndentation(indentation());
    for (int s = 0; s < m_model->columnCount(); ++s) {
        m_frozen->setColumnHidden(s, s >= frozen);
        m_frozen->header()->resizeSection(s, header()->sectionSize(s));
    }
    spanGroupHeaders(m_frozen, QModelIndex());
    m_frozen->expandAll();
    m_frozen->show();
    placeFrozen();
}

void GridView::placeFrozen()
{
    if (!m_frozen || m_frozen->isHidden())
        return;
    // The overlay is as wide as the frozen sections of the main header.
    int width = 0;
    for (int s = 0; s < FrozenShownColumns(); ++s)
        width += header()->sectionSize(s);
    const int top = header()->isHidden() ? 0 : header()->height();
    // The overlay sits inside the frame and covers the header and the viewport. The scroll value
    // is copied in case it moved while the overlay was hidden.
    m_frozen->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + top);
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

// A press right of the last column, where there is no cell, moves to the columns' last pixel when
// a cell is there. A tap on the empty strip then still picks the row: with columns ending at 600,
// a press at 700 goes to 599.
QMouseEvent GridView::onRow(const QMouseEvent &event) const
{
    const QPoint at = event.position().toPoint();
    const int right = header()->length() - header()->offset(); // the columns' right edge
    QPointF moved = event.position();
    if (!indexAt(at).isValid() && right > 0 && at.x() >= right && indexAt(QPoint(right - 1, at.y())).isValid())
        moved.setX(right - 1);
    return QMouseEvent(event.type(), moved, event.scenePosition(), event.globalPosition(), event.button(),
                       event.buttons(), event.modifiers(), event.pointingDevice());
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    QMouseEvent e = onRow(*event);
    QTreeView::mousePressEvent(&e);
    // The original event takes the acceptance the base class gave the moved copy.
    event->setAccepted(e.isAccepted());
    // A touch on a data row is the operator's choice, even of the row that was current.
    m_rowChosen = m_rowChosen || (indexAt(e.position().toPoint()).isValid() && CurrentRow() > 0);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    QMouseEvent e = onRow(*event);
    QTreeView::mouseReleaseEvent(&e);
    event->setAccepted(e.isAccepted());
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QMouseEvent e = onRow(*event);
    QTreeView::mouseDoubleClickEvent(&e);
    event->setAccepted(e.isAccepted());
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex before = currentIndex();
    QTreeView::keyPressEvent(event);
    // A key press marks a row as chosen only when it moved the current index onto a data row.
    m_rowChosen = m_rowChosen || (currentIndex() != before && CurrentRow() > 0);
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    stretchColumn();
    placeFrozen();
    if (m_cards)
        m_cards->setGeometry(rect());
}

void GridView::updateGeometries()
{
    QTreeView::updateGeometries();
    // A vertical scroll bar that comes or goes changes the room there is.
    stretchColumn();
    placeFrozen();
}

void GridView::SetRecordset(const Recordset &rows)
{
    // A new recordset clears the operator's choice and keeps the layout.
    m_rowChosen = false;
    m_model->SetRows(rows);
    applyToView();
}

// After the view is updated, GroupingChanged fires with 0 for each removed group column and 1 for
// each added one, comparing column indexes only. A change of order or direction alone emits
// nothing.
void GridView::ApplyLayout(const GridLayout &layout)
{
    const QList<GridSortKey> before = m_layout.groups;
    m_layout = layout;
    m_model->SetLayout(m_layout);
    applyToView();
    auto has = [](const QList<GridSortKey> &keys, int column) {
        for (const GridSortKey &k : keys)
            if (k.columnIndex == column)
                return true;
        return false;
    };
    for (const GridSortKey &k : before)
        if (!has(m_layout.groups, k.columnIndex))
            emit GroupingChanged(k.columnIndex, 0);
    for (const GridSortKey &k : m_layout.groups)
        if (!has(before, k.columnIndex))
            emit GroupingChanged(k.columnIndex, 1);
}

void GridView::RestoreOwnLayout()
{
    ApplyLayout(m_own);
}

bool GridView::SetLayoutString(const QString &text)
{
    const auto layout = GridLayout::FromText(text);
    // Text that does not parse leaves the current layout untouched.
    if (!layout)
        return false;
    ApplyLayout(*layout);
    return true;
}

// The new column reaches the model only at the next ApplyLayout or Refresh.
GridColumnLayout &GridView::AddColumn(const QString &key, const QString &caption, const QString &dataField,
                                      double widthTwips, GridDataType type)
{
    return m_layout.AddColumn(key, caption, dataField, widthTwips, type);
}

void GridView::Refresh()
{
    // Reapplying the same layout rebuilds the model and the view.
    ApplyLayout(m_layout);
}

void GridView::ClearGroups()
{
    // Working on a copy lets ApplyLayout compare old and new groups.
    GridLayout l = m_layout;
    l.groups.clear();
    ApplyLayout(l);
}

bool GridView::AddGroup(int columnIndex, int order, int position)
{
    return addKey(&GridLayout::groups, columnIndex, order, position, false);
}

void GridView::ClearSortKeys()
{
    GridLayout l = m_layout;
    l.sortKeys.clear();
    ApplyLayout(l);
}

bool GridView::AddSortKey(int columnIndex, int order, int position)
{
    // A column sorts once; the later key replaces the earlier.
    return addKey(&GridLayout::sortKeys, columnIndex, order, position, true);
}

// Works on a copy, so a rejected key leaves the layout and the view untouched. An existing key for
// the column is refused for groups and replaced for sort keys. A full list refuses the new key.
// position is 1-based and clamped: 0 or less inserts first, past the end appends. With [A, B],
// adding B at position 1 gives [B, A].
bool GridView::addKey(QList<GridSortKey> GridLayout::*keys, int columnIndex, int order, int position, bool replace)
{
    const GridColumnLayout *c = m_layout.ColumnByIndex(columnIndex);
    if (!c)
        return false;
    GridLayout l = m_layout;
    QList<GridSortKey> &list = l.*keys;
    const bool repeated =
        std::any_of(list.begin(), list.end(), [&](const GridSortKey &k) { return k.columnIndex == columnIndex; });
    if (repeated && !replace)
        return false;
    list.removeIf([&](const GridSortKey &k) { return k.columnIndex == columnIndex; });
    if (list.size() >= GridLayout::MaxLevels)
        return false;
    const int at = std::clamp(position - 1, 0, int(list.size()));
    list.insert(at, GridSortKey {columnIndex, c->key, order < 0 ? -1 : 1});
    ApplyLayout(l);
    return true;
}

void GridView::AddFormatStyle(const GridFormatStyle &style)
{
    // Any style of the same name, ignoring case, is replaced. The layout then goes to the model
    // without reapplying the view.
    m_layout.styles.removeIf(
        [&](const GridFormatStyle &s) { return s.name.compare(style.name, Qt::CaseInsensitive) == 0; });
    m_layout.styles.append(style);
    m_model->SetLayout(m_layout);
}

void GridView::SetStyleHandler(GridTreeModel::StyleHandler handler)
{
    m_model->SetStyleHandler(std::move(handler));
    // A repaint is needed so cells ask the model for their styles again.
    viewport()->update();
}

void GridView::SetFormatter(GridTreeModel::Formatter formatter)
{
    m_model->SetFormatter(std::move(formatter));
    viewport()->update();
}

void GridView::SetStretchColumn(const QString &key)
{
    m_stretch = true;
    m_stretchKey = key;
    applyToView();
}

void GridView::stretchColumn()
{
    // Widens one column to fill the room left in the viewport. It is the keyed column when visible
    // and not frozen, else the last column; nothing happens if that one is frozen too. The chosen
    // column gets its own layout width plus the room left, never less: a viewport of 800 with
    // layout widths 200 and 300, the 300 one chosen, gives 600. m_stretching stops the resize and
    // geometry handlers from re-entering.
    const int n = m_model->columnCount();
    if (!m_stretch || m_stretching || n == 0 || m_layout.cardView)
        return;
    const int frozen = FrozenShownColumns();
    int section = -1;
    if (!m_stretchKey.isEmpty())
        if (const GridColumnLayout *c = m_layout.ColumnByKey(m_stretchKey); c && c->visible)
            section = m_model->ModelColumnOf(c->index);
    if (section < frozen)
        section = n - 1;
    const GridColumnLayout *chosen = m_layout.ColumnByIndex(m_model->ColumnIndexAt(section));
    if (section < frozen || !chosen)
        return;
    int total = 0;
    for (int s = 0; s < n; ++s)
        if (const GridColumnLayout *c = m_layout.ColumnByIndex(m_model->ColumnIndexAt(s)))
            total += Twips::ToPixels(c->width);
    const int own = Twips::ToPixels(chosen->width);
    // Lent, not arranged: the layout keeps the column's own width. A scroll bar that comes or
    // goes with the new width changes the room: measured again, a few times at most.
    m_stretching = true;
    const bool applying = m_applying;
    m_applying = true;
    for (int pass = 0; pass < 3; ++pass) {
        // The room of a vertical scroll bar stays free while there is none: rows that come
        // later never push the columns past the grid.
        const QScrollBar *bar = verticalScrollBar();
        const int reserve =
            bar->isVisible() || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : bar->sizeHint().width();
        const int wanted = own + std::max(0, viewport()->width() - reserve - total);
        // The loop stops as soon as a pass finds the width already right.
        if (header()->sectionSize(section) == wanted)
            break;
        header()->resizeSection(section, wanted);
    }
    m_applying = applying;
    m_stretching = false;
}

void GridView::applyToView()
{
    // While this runs, section sizes come from the layout and are not written back into it.
    m_applying = true;
    header()->setVisible(m_layout.headersVisible);
    for (int s = 0; s < m_model->columnCount(); ++s)
        if (const GridColumnLayout *c = m_layout.ColumnByIndex(m_model->ColumnIndexAt(s)))
            header()->resizeSection(s, Twips::ToPixels(c->width));
    stretchColumn();
    setFont(ToFont(m_layout.dataFont, QWidget::font()));
    header()->setFont(ToFont(m_layout.headerFont, QWidget::font()));
    // The header is never lower than its font plus 4 pixels.
    header()->setFixedHeight(std::max(Twips::ToPixels(m_layout.headerHeight), header()->fontMetrics().height() + 4));
    QPalette pal = palette();
    if (const QColor c = ToColor(m_layout.backColor); c.isValid())
        pal.setColor(QPalette::Base, c);
    if (const QColor c = ToColor(m_layout.dataColor); c.isValid())
        pal.setColor(QPalette::Text, c);
    setPalette(pal);
    QPalette hp = header()->palette();
    if (const QColor c = ToColor(m_layout.headerColor); c.isValid())
        hp.setColor(QPalette::ButtonText, c);
    header()->setPalette(hp);
    // Only grouped layouts get branch decorations and indentation.
    setRootIsDecorated(!m_layout.groups.isEmpty());
    setIndentation(m_layout.groups.isEmpty() ? 0 : Twips::ToPixels(150));
    // A model reset clears spans and expansion, so both are set again here. The frozen tree is set
    // up afterwards because it copies the main view.
    spanGroupHeaders(QModelIndex());
    expandAll();
    applyFrozen();
    m_cards->setGeometry(rect());
    m_cards->setFont(font());
    m_cards->setVisible(m_layout.cardView);
    if (m_layout.cardView) {
        m_cards->raise();
        m_cards->Relayout();
    }
    m_applying = false;
}

void GridView::spanGroupHeaders(const QModelIndex &parent)
{
    spanGroupHeaders(this, parent);
}

// Recurses into each header, so nested group levels are spanned as well.
void GridView::spanGroupHeaders(QTreeView *view, const QModelIndex &parent)
{
    // A group header reads across the whole row, as its text names the group and its totals.
    for (int r = 0; r < m_model->rowCount(parent); ++r) {
        const QModelIndex i = m_model->index(r, 0, parent);
        if (i.data(GridTreeModel::KindRole).toInt() != int(GridTreeModel::Kind::Group))
            continue;
        view->setFirstColumnSpanned(r, parent, true);
        spanGroupHeaders(view, i);
    }
}

// Returns a 1-based display row. A group header, the totals row or no current index gives 0.
int GridView::CurrentRow() const
{
    const QModelIndex i = currentIndex();
    if (!i.isValid() || i.data(GridTreeModel::KindRole).toInt() != int(GridTreeModel::Kind::Data))
        return 0;
    return m_model->DataRowOf(i) + 1;
}

void GridView::SetCurrentRow(int row)
{
    if (row < 1 || row > DataRowCount())
        return;
    // The current column is kept, or column 0 when there is none. Rows out of range are ignored.
    const int col = std::max(0, currentIndex().column());
    const QModelIndex i = m_model->IndexOfDataRow(row - 1, col);
    setCurrentIndex(i);
    scrollTo(i);
}

void GridView::MoveFirst()
{
    SetCurrentRow(1);
}

void GridView::MovePrevious()
{
    // With no current row, both MovePrevious and MoveNext go to row 1. On an empty grid MoveNext
    // asks for row 0, which is ignored.
    SetCurrentRow(std::max(1, CurrentRow() - 1));
}

void GridView::MoveNext()
{
    SetCurrentRow(std::min(DataRowCount(), CurrentRow() + 1));
}

void GridView::MoveLast()
{
    SetCurrentRow(DataRowCount());
}

int GridView::CurrentColumnIndex() const
{
    return m_model->ColumnIndexAt(currentIndex().column());
}

void GridView::SetCurrentColumnIndex(int columnIndex)
{
    // A hidden column is ignored. With no current row, row 1 is used.
    const int col = m_model->ModelColumnOf(columnIndex);
    if (col < 0)
        return;
    const int row = std::max(1, CurrentRow());
    if (row <= DataRowCount())
        setCurrentIndex(m_model->IndexOfDataRow(row - 1, col));
}

QVariant GridView::Value(const QString &columnKey) const
{
    return ValueAt(CurrentRow(), columnKey);
}

QVariant GridView::ValueAt(int row, const QString &columnKey) const
{
    const GridColumnLayout *c = m_layout.ColumnByKey(columnKey);
    if (!c || row < 1 || row > DataRowCount())
        return {};
    return m_model->SourceValue(m_model->SourceRowOfDataRow(row - 1), *c);
}

bool GridView::Matches(const QString &shown, const QVariant &raw, int condition, const QString &value,
                       const QString &limit)
{
    // Condition 8 tests that the shown text contains the value and 9 that it does not. Conditions
    // 0 to 5 test equal, not equal, greater, less, at least and at most. Condition 6 tests that
    // the value lies within [value, limit] and 7 that it lies outside.
    if (condition == 8 || condition == 9) {
        const bool has = shown.contains(value, Qt::CaseInsensitive);
        return condition == 8 ? has : !has;
    }
    // Numbers compare as numbers when both sides read as numbers; the rest as the cell's text.
    double a = 0, v = 0, l = 0;
    // The comparison is numeric only when the raw cell and the value read as numbers, and for 6
    // and 7 the limit too. Otherwise the shown text is compared ignoring case. Raw "1,5" with
    // value "2" under condition 3 gives 1.5 < 2, so it matches.
    const bool numeric = NumberOf(raw, a) && NumberOf(value, v) && (condition < 6 || NumberOf(limit, l));
    auto cmp = [&](bool isLimit) {
        if (numeric) {
            const double b = isLimit ? l : v;
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        return shown.compare(isLimit ? limit : value, Qt::CaseInsensitive);
    };
    switch (condition) {
    case 0: return cmp(false) == 0;
    case 1: return cmp(false) != 0;
    case 2: return cmp(false) > 0;
    case 3: return cmp(false) < 0;
    case 4: return cmp(false) >= 0;
    case 5: return cmp(false) <= 0;
    case 6: return cmp(false) >= 0 && cmp(true) <= 0;
    case 7: return cmp(false) < 0 || cmp(true) > 0;
    default: return false;
    }
}

bool GridView::Find(int columnIndex, int condition, const QVariant &value, const QVariant &limit, int startRow,
                    int direction)
{
    const GridColumnLayout *c = m_layout.ColumnByIndex(columnIndex);
    if (!c || condition < 0 || condition > 9)
        return false;
    const int step = direction < 0 ? -1 : 1;
    const QString v = value.toString();
    const QString l = limit.toString();
    // The search starts one row past startRow in the given direction and stops at either end
    // without wrapping. startRow 0 searching forward starts at row 1.
    for (int row = startRow + step; row >= 1 && row <= DataRowCount(); row += step) {
        const QVariant raw = m_model->SourceValue(m_model->SourceRowOfDataRow(row - 1), *c);
        QString shown = m_model->DisplayText(raw, *c);
        // Icon lists display no text, so the text of a value-list item whose value equals the raw
        // value stands in for matching. When several items are equal, the last one wins.
        if (shown.isEmpty() && !c->valueList.isEmpty())
            for (const GridValueItem &item : c->valueList)
                if (item.value == raw)
                    shown = item.text;
        // A match becomes both the current row and the current column.
        if (Matches(shown, raw, condition, v, l)) {
            SetCurrentRow(row);
            SetCurrentColumnIndex(columnIndex);
            return true;
        }
    }
    return false;
}

void GridView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    // The main view draws the same grid lines as the frozen tree, so the rows match across the
    // seam.
    DrawGridLines(painter, option, index, m_layout.gridLines, header(), palette().color(QPalette::Mid));
}
