#include "GridView.h"

#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QPainter>
#include <QScroller>
#include <QStyledItemDelegate>

namespace {

// Touch-sized rows: every row is as high as the layout says.
class RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(QObject *parent, const GridLayout &layout) : QStyledItemDelegate(parent), m_layout(layout) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), Twips::ToPixels(m_layout.rowHeight)));
        return s;
    }

private:
    const GridLayout &m_layout;
};

QFont ToFont(const GridFont &g, const QFont &base)
{
    QFont f = base;
    if (!g.name.isEmpty())
        f.setFamily(g.name);
    f.setPointSizeF(Twips::FontPoints(g.size));
    f.setBold(g.bold);
    f.setItalic(g.italic);
    f.setUnderline(g.underline);
    f.setStrikeOut(g.strikeout);
    return f;
}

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
    out = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

} // namespace

GridView::GridView(QWidget *parent) : QTreeView(parent), m_model(new GridTreeModel(this))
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
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    m_model->SetFormatter([](const QVariant &v, const QString &) { return v.toString(); });
    m_model->SetImageSource([this](const QString &key) { return m_images.Icon(key); });
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit HeaderClicked(m_model->ColumnIndexAt(section)); });
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (m_applying)
            return;
        if (GridColumnLayout *c = m_layout.ColumnByIndex(m_model->ColumnIndexAt(section)))
            c->width = Twips::FromPixels(size);
    });
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        if (index.data(GridTreeModel::KindRole).toInt() == int(GridTreeModel::Kind::Group))
            emit GroupHeaderClicked(index.data(GridTreeModel::GroupLevelRole).toInt(),
                                    index.data(GridTreeModel::GroupColumnRole).toInt());
    });
}

void GridView::SetRecordset(const Recordset &rows)
{
    m_model->SetRows(rows);
    applyToView();
}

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
    if (!layout)
        return false;
    ApplyLayout(*layout);
    return true;
}

GridColumnLayout &GridView::AddColumn(const QString &key, const QString &caption, const QString &dataField,
                                      double widthTwips, GridDataType type)
{
    return m_layout.AddColumn(key, caption, dataField, widthTwips, type);
}

void GridView::Refresh()
{
    ApplyLayout(m_layout);
}

void GridView::ClearGroups()
{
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
    list.insert(at, GridSortKey{columnIndex, c->key, order < 0 ? -1 : 1});
    ApplyLayout(l);
    return true;
}

void GridView::AddFormatStyle(const GridFormatStyle &style)
{
    m_layout.styles.removeIf([&](const GridFormatStyle &s) { return s.name.compare(style.name, Qt::CaseInsensitive) == 0; });
    m_layout.styles.append(style);
    m_model->SetLayout(m_layout);
}

void GridView::SetStyleHandler(GridTreeModel::StyleHandler handler)
{
    m_model->SetStyleHandler(std::move(handler));
    viewport()->update();
}

void GridView::SetFormatter(GridTreeModel::Formatter formatter)
{
    m_model->SetFormatter(std::move(formatter));
    viewport()->update();
}

void GridView::applyToView()
{
    m_applying = true;
    header()->setVisible(m_layout.headersVisible);
    for (int s = 0; s < m_model->columnCount(); ++s)
        if (const GridColumnLayout *c = m_layout.ColumnByIndex(m_model->ColumnIndexAt(s)))
            header()->resizeSection(s, Twips::ToPixels(c->width));
    setFont(ToFont(m_layout.dataFont, QWidget::font()));
    header()->setFont(ToFont(m_layout.headerFont, QWidget::font()));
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
    setRootIsDecorated(!m_layout.groups.isEmpty());
    setIndentation(m_layout.groups.isEmpty() ? 0 : Twips::ToPixels(150));
    spanGroupHeaders(QModelIndex());
    expandAll();
    m_applying = false;
}

void GridView::spanGroupHeaders(const QModelIndex &parent)
{
    // A group header reads across the whole row, as its text names the group and its totals.
    for (int r = 0; r < m_model->rowCount(parent); ++r) {
        const QModelIndex i = m_model->index(r, 0, parent);
        if (i.data(GridTreeModel::KindRole).toInt() != int(GridTreeModel::Kind::Group))
            continue;
        setFirstColumnSpanned(r, parent, true);
        spanGroupHeaders(i);
    }
}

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
    if (condition == 8 || condition == 9) {
        const bool has = shown.contains(value, Qt::CaseInsensitive);
        return condition == 8 ? has : !has;
    }
    // Numbers compare as numbers when both sides read as numbers; the rest as the cell's text.
    double a = 0, v = 0, l = 0;
    const bool numeric = NumberOf(raw, a) && NumberOf(value, v) && (condition < 6 || NumberOf(limit, l));
    auto cmp = [&](bool isLimit) {
        if (numeric) {
            const double b = isLimit ? l : v;
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        return shown.compare(isLimit ? limit : value, Qt::CaseInsensitive);
    };
    switch (condition) {
    case 0:
        return cmp(false) == 0;
    case 1:
        return cmp(false) != 0;
    case 2:
        return cmp(false) > 0;
    case 3:
        return cmp(false) < 0;
    case 4:
        return cmp(false) >= 0;
    case 5:
        return cmp(false) <= 0;
    case 6:
        return cmp(false) >= 0 && cmp(true) <= 0;
    case 7:
        return cmp(false) < 0 || cmp(true) > 0;
    default:
        return false;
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
    for (int row = startRow + step; row >= 1 && row <= DataRowCount(); row += step) {
        const QVariant raw = m_model->SourceValue(m_model->SourceRowOfDataRow(row - 1), *c);
        QString shown = m_model->DisplayText(raw, *c);
        if (shown.isEmpty() && !c->valueList.isEmpty())
            for (const GridValueItem &item : c->valueList)
                if (item.value == raw)
                    shown = item.text;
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
    if (m_layout.gridLines == 0)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    const QRect r = option.rect;
    if (m_layout.gridLines == -1 || m_layout.gridLines == 2)
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    const bool groupRow = index.data(GridTreeModel::KindRole).toInt() == int(GridTreeModel::Kind::Group);
    if (!groupRow && (m_layout.gridLines == -1 || m_layout.gridLines == 1))
        for (int s = 0; s < header()->count(); ++s) {
            const int x = header()->sectionViewportPosition(s) + header()->sectionSize(s) - 1;
            painter->drawLine(x, r.top(), x, r.bottom());
        }
    painter->restore();
}
