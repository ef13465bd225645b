#pragma once

#include "GridLayout.h"

#include "platform/db/Recordset.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

// The rows of a grid as the view shows them: the recordset's rows, sorted by the sort keys,
// under up to four levels of group headers, with an optional totals row at the end. The
// columns are the layout's visible columns in display order. Rebuilt whole when the rows,
// the groups or the sort keys change (a few milliseconds for ten thousand rows); cells are
// formatted only when the view asks for them. User-interface thread only.
class GridTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Roles beyond Qt's.
    enum Role {
        SourceRowRole = Qt::UserRole + 1, // recordset row of a data row, -1 for the others
        KindRole, // 0 data row, 1 group header, 2 totals row
        GroupLevelRole, // 1-based level of a group header
        GroupColumnRole, // grid column a group header groups by
    };
    enum class Kind { Data = 0, Group = 1, Totals = 2 };

    // The style names a row takes while it is formatted: one for the row, and per column
    // index one for a cell.
    struct RowStyle
    {
        QString row;
        QHash<int, QString> cells;
    };
    using Formatter = std::function<QString(const QVariant &value, const QString &pattern)>;
    using StyleHandler = std::function<void(int sourceRow, RowStyle &style)>;
    using ImageSource = std::function<QIcon(const QString &key)>;

    explicit GridTreeModel(QObject *parent = nullptr);

    void SetRows(const Recordset &rows);
    const Recordset &Rows() const { return m_rows; }
    // Takes the columns, groups, sort keys, styles and totals-row mode of the layout.
    void SetLayout(const GridLayout &layout);
    const GridLayout &Layout() const { return m_layout; }
    void SetFormatter(Formatter f) { m_format = std::move(f); }
    void SetStyleHandler(StyleHandler h);
    void SetImageSource(ImageSource s) { m_images = std::move(s); }

    // The grid column (index in the collection) of a model column, 0 when none.
    int ColumnIndexAt(int modelColumn) const;
    // The model column of a grid column, -1 when it is not shown.
    int ModelColumnOf(int columnIndex) const;
    // Data rows in display order: recordset rows and their model indexes.
    int DataRowCount() const { return int(m_leafOrder.size()); }
    int SourceRowOfDataRow(int dataRow) const { return m_nodes[size_t(m_leafOrder[size_t(dataRow)])].source; }
    QModelIndex IndexOfDataRow(int dataRow, int modelColumn = 0) const;
    // 0-based data row of an index (its group header's first row for a header), -1 none.
    int DataRowOf(const QModelIndex &index) const;
    // The value of a recordset row in a grid column (by its data field).
    QVariant SourceValue(int sourceRow, const GridColumnLayout &column) const;
    // The text a cell of that value shows: value-list text, else formatted.
    QString DisplayText(const QVariant &value, const GridColumnLayout &column) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node
    {
        int parent = -1;
        int row = 0; // place among the parent's children
        int source = -1; // recordset row; -1 group header; -2 totals row
        int level = 0; // 1-based for group headers
        int column = 0; // grid column index a group header groups by
        QVariant value; // group value
        int firstLeaf = 0; // data rows under a header: [firstLeaf, firstLeaf + leafCount)
        int leafCount = 0;
        std::vector<int> children;
    };

    void rebuild();
    void mapColumns();
    const Node *nodeOf(const QModelIndex &index) const;
    QVariant total(const GridColumnLayout &column, int first, int count) const;
    const RowStyle &styleOf(int sourceRow) const;
    const GridFormatStyle *namedStyle(const QString &name) const;

    Recordset m_rows;
    GridLayout m_layout;
    Formatter m_format;
    StyleHandler m_styleHandler;
    ImageSource m_images;
    std::vector<Node> m_nodes; // m_nodes[0] is the root
    std::vector<int> m_leafOrder; // node of each data row in display order
    QList<int> m_shown; // grid column index of each model column
    QHash<int, int> m_fieldOf; // grid column index -> recordset field, -1 none
    mutable QHash<int, RowStyle> m_styleCache;
    // Cell values of a field prepared for comparing, kept until the rows change: regrouping
    // and re-sorting then only compare.
    struct SortColumn;
    const SortColumn &sortColumn(int field);
    QHash<int, std::shared_ptr<SortColumn>> m_sortColumns;
};
