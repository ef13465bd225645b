/*
 * Builds the tree a grid view reads from a recordset and a layout. rebuild sorts source row
 * numbers by the group keys and then the sort keys, walks them once to open a header node wherever
 * a group value changes, and keeps every node in one flat vector whose positions serve as the
 * model indexes' internal ids. mapColumns must run before rebuild, because its shown-column list
 * and column-to-field map feed both the sort keys and every cell lookup. Prepared sort values are
 * cached per field until the rows change. Row styles are cached per source row until the rows, the
 * layout or the style handler change.
 */
#include "GridTreeModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

// A cell value prepared once for sorting and grouping.
struct SortValue
{
    // The defaults describe a null cell, which Compare orders before every other value.
    bool null = true;
    bool numeric = false;
    double number = 0;
    QString text;
};

// Invalid or null values stay null. The numeric types and bool keep a double, so true becomes 1.
// Any other value keeps its case-folded text, plus a number when that text parses as a double: the
// string "12.5" gets number 12.5 and then compares numerically with an Int 3.
SortValue Prepare(const QVariant &v)
{
    SortValue s;
    if (v.isNull() || !v.isValid())
        return s;
    s.null = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Bool:
        s.numeric = true;
        s.number = v.toDouble();
        return s;
    default: break;
    }
    const QString text = v.toString();
    // Compared without regard to case: folded once here, not at every comparison.
    s.text = text.toCaseFolded();
    // Engines hand back NUMERIC columns as text; they still sort as numbers.
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (ok) {
        s.numeric = true;
        s.number = d;
    }
    return s;
}

// Only the sign of the result matters, because the text branch returns QString::compare's value as
// it is. Two nulls are equal, and a null sorts first. Two numerics compare by value; every other
// pair compares by folded text.
int Compare(const SortValue &a, const SortValue &b)
{
    if (a.null || b.null)
        return a.null == b.null ? 0 : (a.null ? -1 : 1);
    if (a.numeric && b.numeric)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    return a.text.compare(b.text);
}

// -1 and any value whose high byte is nonzero give an invalid colour. Otherwise red is the low
// byte, then green, then blue, so 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ColorOf(qint32 stored)
{
    if (stored == -1)
        return {};
    if ((quint32(stored) & 0xFF000000u) != 0)
        return {}; // system colours are the palette's own
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

// Code 1 centres, code 2 right-aligns and every other code left-aligns, all centred vertically.
Qt::Alignment AlignmentOf(int code)
{
    switch (code) {
    case 1: return Qt::AlignHCenter | Qt::AlignVCenter;
    case 2: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// Holds one prepared value per recordset row, indexed by source row number.
struct GridTreeModel::SortColumn
{
    std::vector<SortValue> values;
};

// Prepares a field's column on first use and returns the cached one after that. A negative field,
// meaning a column with no data field, gets all-null values that compare equal, so it never
// reorders rows. The shared_ptr keeps each vector at a fixed address when the hash grows, which
// rebuild needs because it holds raw pointers to several columns at once.
const GridTreeModel::SortColumn &GridTreeModel::sortColumn(int field)
{
    auto it = m_sortColumns.find(field);
    if (it == m_sortColumns.end()) {
        auto column = std::make_shared<SortColumn>();
        const int n = m_rows.RecordCount();
        column->values.resize(size_t(n));
        if (field >= 0)
            for (int i = 0; i < n; ++i)
                column->values[size_t(i)] = Prepare(m_rows.At(i, field));
        it = m_sortColumns.insert(field, column);
    }
    // The first dereference goes from the iterator to the shared_ptr, and the second from the
    // shared_ptr to the column.
    return **it;
}

GridTreeModel::GridTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    // The root sits at index 0 even before rows are set, so nodeOf on an invalid index always
    // finds a node.
    m_nodes.resize(1);
}

void GridTreeModel::SetRows(const Recordset &rows)
{
    m_rows = rows;
    m_styleCache.clear();
    // The sort cache is keyed by field number and source row, and both can mean something else in
    // a new recordset, so it is cleared only here.
    m_sortColumns.clear();
    mapColumns();
    rebuild();
}

void GridTreeModel::SetLayout(const GridLayout &layout)
{
    m_layout = layout;
    m_styleCache.clear();
    // The prepared sort columns depend only on the rows, so they survive a layout change.
    mapColumns();
    rebuild();
}

void GridTreeModel::SetStyleHandler(StyleHandler h)
{
    m_styleHandler = std::move(h);
    m_styleCache.clear();
}

// Every layout column gets a field mapping, hidden or not, because groups and sort keys may name
// hidden columns. Only visible columns become model columns, in display order. An empty data field
// maps to -1; any other name maps to FieldIndex of the trimmed name.
void GridTreeModel::mapColumns()
{
    m_shown.clear();
    m_fieldOf.clear();
    for (const GridColumnLayout *c : m_layout.InDisplayOrder()) {
        if (c->visible)
            m_shown.append(c->index);
        m_fieldOf.insert(c->index, c->dataField.isEmpty() ? -1 : m_rows.FieldIndex(c->dataField.trimmed()));
    }
}

// Resets the whole model. Source row numbers are sorted as a permutation, then nodes are appended
// in one pass, so the tree holds rows in display order.
void GridTreeModel::rebuild()
{
    beginResetModel();
    m_nodes.clear();
    m_nodes.resize(1);
    m_leafOrder.clear();

    const int n = m_rows.RecordCount();
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;

    // Group levels first, then the sort keys: rows of one group stay together.
    struct Key
    {
        const std::vector<SortValue> *values = nullptr;
        int order = 1;
        int column = 0;
    };
    std::vector<Key> keys;
    auto addKey = [&](const GridSortKey &k) {
        const GridColumnLayout *c = m_layout.ColumnOf(k);
        if (!c)
            return false;
        Key key;
        // Any negative order means descending; zero and positive orders mean ascending.
        key.order = k.order < 0 ? -1 : 1;
        key.column = c->index;
        key.values = &sortColumn(m_fieldOf.value(c->index, -1)).values;
        keys.push_back(key);
        return true;
    };
    std::vector<int> groupColumns;
    // A group whose column is not found is dropped and opens no level. groupColumns then lines up
    // with the first groupKeys entries of keys.
    for (const GridSortKey &g : m_layout.groups)
        if (addKey(g))
            groupColumns.push_back(keys.back().column);
    const size_t groupKeys = keys.size();
    for (const GridSortKey &s : m_layout.sortKeys)
        addKey(s);
    // The sort is stable, so rows equal on every key keep their recordset order.
    if (!keys.empty())
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const Key &k : keys) {
                const int c = Compare((*k.values)[size_t(a)], (*k.values)[size_t(b)]);
                if (c != 0)
                    return k.order * c < 0;
            }
            return false;
        });

    // Walk the sorted rows, opening a header wherever a group value changes.
    std::vector<int> open(groupKeys, -1); // node of the open header per level
    // The parent is addressed by id rather than by reference, because push_back may reallocate
    // m_nodes. row records the node's place among its parent's children.
    auto addChild = [&](int parent, Node node) {
        node.parent = parent;
        node.row = int(m_nodes[size_t(parent)].children.size());
        m_nodes.push_back(std::move(node));
        const int id = int(m_nodes.size()) - 1;
        m_nodes[size_t(parent)].children.push_back(id);
        return id;
    };
    for (int pos = 0; pos < n; ++pos) {
        const int src = order[size_t(pos)];
        int parent = 0;
        bool changed = false;
        // Once one level changes, every deeper level reopens too. Going from (A, X) to (B, X)
        // opens a new B header and a new X header under it, even though X matches.
        for (size_t lvl = 0; lvl < groupKeys; ++lvl) {
            if (changed || pos == 0 ||
                Compare((*keys[lvl].values)[size_t(src)], (*keys[lvl].values)[size_t(order[size_t(pos - 1)])]) != 0) {
                changed = true;
                Node h;
                h.source = -1;
                h.level = int(lvl) + 1;
                h.column = groupColumns[lvl];
                const int f = m_fieldOf.value(h.column, -1);
                // A header shows the value of the first row in its group.
                h.value = f >= 0 ? m_rows.At(src, f) : QVariant();
                h.firstLeaf = pos;
                open[lvl] = addChild(parent, std::move(h));
            }
            parent = open[lvl];
            // Every open header on the row's path counts the row. Because rows of a group are
            // contiguous, [firstLeaf, firstLeaf + leafCount) is exactly its range in m_leafOrder.
            ++m_nodes[size_t(parent)].leafCount;
        }
        Node leaf;
        leaf.source = src;
        leaf.firstLeaf = pos;
        leaf.leafCount = 1;
        // A leaf's place in m_leafOrder equals pos, its 0-based display row.
        m_leafOrder.push_back(addChild(parent, std::move(leaf)));
    }
    // Mode 2 appends the totals row as the last top-level node, covering all n rows. Without rows
    // no totals row is added.
    if (m_layout.totalsRow == 2 && n > 0) {
        Node t;
        t.source = -2;
        t.firstLeaf = 0;
        t.leafCount = n;
        addChild(0, std::move(t));
    }
    endResetModel();
}

// An out-of-range data row gives an invalid index. A valid one is addressed by its node's row
// under its parent.
QModelIndex GridTreeModel::IndexOfDataRow(int dataRow, int modelColumn) const
{
    if (dataRow < 0 || dataRow >= int(m_leafOrder.size()))
        return {};
    const Node &node = m_nodes[size_t(m_leafOrder[size_t(dataRow)])];
    return createIndex(node.row, modelColumn, quintptr(m_leafOrder[size_t(dataRow)]));
}

// Returns the display position for a data row, and the first row of the range for a header. The
// root and the totals row give -1.
int GridTreeModel::DataRowOf(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    if (!node || node == &m_nodes[0] || node->source == -2)
        return -1;
    return node->firstLeaf;
}

// Any model column outside the shown range gives 0.
int GridTreeModel::ColumnIndexAt(int modelColumn) const
{
    return modelColumn >= 0 && modelColumn < m_shown.size() ? m_shown.at(modelColumn) : 0;
}

int GridTreeModel::ModelColumnOf(int columnIndex) const
{
    return int(m_shown.indexOf(columnIndex));
}

// Returns an invalid value when the column has no field or the row is outside the recordset.
QVariant GridTreeModel::SourceValue(int sourceRow, const GridColumnLayout &column) const
{
    const int f = m_fieldOf.value(column.index, -1);
    if (f < 0 || sourceRow < 0 || sourceRow >= m_rows.RecordCount())
        return {};
    return m_rows.At(sourceRow, f);
}

// The first value-list item that compares equal supplies the text, under the same rules as
// sorting, so the string "1" matches an Int 1. Icon lists show no text whether or not an item
// matched. Boolean columns show no text because their check state carries the value.
QString GridTreeModel::DisplayText(const QVariant &value, const GridColumnLayout &column) const
{
    if (!column.valueList.isEmpty()) {
        for (const GridValueItem &item : column.valueList)
            if (Compare(Prepare(item.value), Prepare(value)) == 0)
                return column.valueListIcons ? QString() : item.text;
        if (column.valueListIcons)
            return {};
    }
    if (column.dataType == GridDataType::Boolean)
        return {};
    if (m_format)
        return m_format(value, column.format);
    return value.toString();
}

// Aggregates the field over display rows [first, first + count), skipping nulls. Code 1 counts all
// rows and needs no field. Code 2 sums, 3 averages, 4 and 5 give the minimum and maximum, and 7
// counts non-null values. Values 4, null and 6 give sum 10, average 5, count 3 under code 1 and 2
// under code 7. With no values the sum is 0, while codes 3 to 5 give nothing.
QVariant GridTreeModel::total(const GridColumnLayout &column, int first, int count) const
{
    const int f = m_fieldOf.value(column.index, -1);
    if (column.totalFunction == 1)
        return count;
    if (f < 0)
        return {};
    double sum = 0, mn = 0, mx = 0;
    int values = 0;
    for (int i = first; i < first + count; ++i) {
        const QVariant v = m_rows.At(m_nodes[size_t(m_leafOrder[size_t(i)])].source, f);
        if (v.isNull())
            continue;
        const double d = v.toDouble();
        // Seeding from the first value keeps the initial 0 out of the bounds: for 4 and 6 the
        // minimum is 4, not 0.
        if (values == 0)
            mn = mx = d;
        sum += d;
        mn = std::min(mn, d);
        mx = std::max(mx, d);
        ++values;
    }
    switch (column.totalFunction) {
    case 2: return sum;
    case 3: return values ? QVariant(sum / values) : QVariant();
    case 4: return values ? QVariant(mn) : QVariant();
    case 5: return values ? QVariant(mx) : QVariant();
    case 7: return values;
    default: return {};
    }
}

// The handler runs at most once per source row until the cache is cleared. The cache is mutable
// because data() is const. Without a handler the style stays empty.
const GridTreeModel::RowStyle &GridTreeModel::styleOf(int sourceRow) const
{
    auto it = m_styleCache.find(sourceRow);
    if (it == m_styleCache.end()) {
        RowStyle s;
        if (m_styleHandler)
            m_styleHandler(sourceRow, s);
        it = m_styleCache.insert(sourceRow, s);
    }
    return *it;
}

// Matches a name ignoring case and takes the first match. An empty name never matches.
const GridFormatStyle *GridTreeModel::namedStyle(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const GridFormatStyle &s : m_layout.styles)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// An invalid index means the root. An internal id past the vector, such as one held from before a
// rebuild that shrank the tree, gives null.
const GridTreeModel::Node *GridTreeModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return &m_nodes[0];
    const size_t id = size_t(index.internalId());
    return id < m_nodes.size() ? &m_nodes[id] : nullptr;
}

QModelIndex GridTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
    if (!p || row < 0 || column < 0 || row >= int(p->children.size()) || column >= columnCount())
        return {};
    return createIndex(row, column, quintptr(p->children[size_t(row)]));
}

// Nodes directly under the root, and the root itself, have an invalid parent. A parent index
// always points at column 0.
QModelIndex GridTreeModel::parent(const QModelIndex &child) const
{
    const Node *n = nodeOf(child);
    if (!n || !child.isValid() || n->parent <= 0)
        return {};
    return createIndex(m_nodes[size_t(n->parent)].row, 0, quintptr(n->parent));
}

int GridTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 of an index has children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Node *n = nodeOf(parent);
    return n ? int(n->children.size()) : 0;
}

int GridTreeModel::columnCount(const QModelIndex &) const
{
    return int(m_shown.size());
}

Qt::ItemFlags GridTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant GridTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeOf(index);
    if (!node || !index.isValid())
        return {};
    const GridColumnLayout *column = m_layout.ColumnByIndex(ColumnIndexAt(index.column()));
    if (!column)
        return {};
    // The kind follows the source sentinel: a row number of 0 or more is data, -1 is a group
    // header and -2 is the totals row.
    const Kind kind = node->source >= 0 ? Kind::Data : (node->source == -1 ? Kind::Group : Kind::Totals);
    switch (role) {
    case SourceRowRole: return node->source >= 0 ? node->source : -1;
    case KindRole: return int(kind);
    case GroupLevelRole: return node->level;
    case GroupColumnRole: return node->column;
    default: break;
    }

    if (kind == Kind::Group) {
        if (role == Qt::DisplayRole) {
            // Column 0 carries the whole header text, which the view spans across the row. With
            // prefix "Region: ", value "North", 12 rows and an Amount column whose total is 500,
            // the text is "Region: North (12)     Amount: 500".
            if (index.column() == 0) {
                const GridColumnLayout *g = m_layout.ColumnByIndex(node->column);
                if (!g)
                    return {};
                QString text;
                // groupFormat is used only when the column has no value list and the format is not
                // blank.
                if (!g->valueList.isEmpty() || g->groupFormat.trimmed().isEmpty())
                    text = DisplayText(node->value, *g);
                else if (m_format)
                    text = m_format(node->value, g->groupFormat);
                else
                    text = node->value.toString();
                const QString prefix = g->groupPrefix.isEmpty() ? g->caption + QStringLiteral(": ") : g->groupPrefix;
                QString header = QStringLiteral("%1%2 (%3)").arg(prefix, text).arg(node->leafCount);
                // The header spans the row: the group's totals follow its name.
                for (int mc = 0; mc < columnCount(); ++mc) {
                    const GridColumnLayout *t = m_layout.ColumnByIndex(ColumnIndexAt(mc));
                    if (!t || t->totalFunction == 0)
                        continue;
                    const QVariant v = total(*t, node->firstLeaf, node->leafCount);
                    header += QStringLiteral("     %1: %2")
                                  .arg(t->caption,
                                       m_format ? m_format(v, t->totalFormat.isEmpty() ? t->format : t->totalFormat)
                                                : v.toString());
                }
                return header;
            }
            // The header's other columns show that column's total over the group's rows.
            if (column->totalFunction != 0) {
                const QVariant t = total(*column, node->firstLeaf, node->leafCount);
                return m_format ? m_format(t, column->totalFormat.isEmpty() ? column->format : column->totalFormat)
                                : t.toString();
            }
            return {};
        }
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::TextAlignmentRole && index.column() != 0)
            return QVariant::fromValue(AlignmentOf(column->textAlignment));
        return {};
    }
    if (kind == Kind::Totals) {
        // The totals row shows text only in columns that have a total function.
        if (role == Qt::DisplayRole && column->totalFunction != 0) {
            const QVariant t = total(*column, node->firstLeaf, node->leafCount);
            return m_format ? m_format(t, column->totalFormat.isEmpty() ? column->format : column->totalFormat)
                            : t.toString();
        }
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(AlignmentOf(column->textAlignment));
        return {};
    }

    const QVariant value = SourceValue(node->source, *column);
    switch (role) {
    case Qt::DisplayRole: return DisplayText(value, *column);
    // The edit role gives the raw recordset value, not the display text.
    case Qt::EditRole: return value;
    case Qt::CheckStateRole:
        if (column->dataType == GridDataType::Boolean)
            return Prepare(value).number != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        // A value without an entry in the list shows no picture at all.
        if (column->valueListIcons && m_images)
            for (const GridValueItem &item : column->valueList)
                if (Compare(Prepare(item.value), Prepare(value)) == 0)
                    return m_images(item.imageKey);
        return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(column->textAlignment));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!m_styleHandler)
            return {};
        const RowStyle &rs = styleOf(node->source);
        const GridFormatStyle *cell = namedStyle(rs.cells.value(column->index));
        const GridFormatStyle *row = namedStyle(rs.row);
        // The cell's style wins over the row's one role at a time. A cell style that sets only
        // bold still lets the row's back colour through, because an unset value falls through to
        // the next style.
        for (const GridFormatStyle *s : {cell, row}) {
            if (!s)
                continue;
            // A system colour is the palette's own: no brush (an invalid colour would paint black).
            if (role == Qt::BackgroundRole && s->backColor != -1 && ColorOf(s->backColor).isValid())
                return QBrush(ColorOf(s->backColor));
            if (role == Qt::ForegroundRole && s->foreColor != -1 && ColorOf(s->foreColor).isValid())
                return QBrush(ColorOf(s->foreColor));
            if (role == Qt::FontRole && s->bold != -1) {
                QFont f;
                f.setBold(s->bold == 1);
                return f;
            }
        }
        return {};
    }
    default: return {};
    }
}

// Only horizontal headers answer: the caption as text, the description as tooltip and the column's
// header alignment.
QVariant GridTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const GridColumnLayout *c = m_layout.ColumnByIndex(ColumnIndexAt(section));
    if (!c)
        return {};
    if (role == Qt::DisplayRole)
        return c->caption;
    if (role == Qt::ToolTipRole)
        return c->description;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(c->headerAlignment));
    return {};
}
