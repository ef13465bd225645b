#pragma once

#include "GridHost.h"
#include "GridLayout.h"
#include "GridTreeModel.h"

#include "platform/ui/ImageList.h"

#include <QTreeView>

#include <functional>

class QPrinter;

// The grid of every list screen: a tree view over the recordset's rows, with columns by
// key, index and display position, value lists (texts or pictures), check boxes, formats,
// named format styles per row and cell, up to four group levels and four sort keys, a
// totals row, grid lines, fonts, colours, touch-sized rows and scrolling by touch, find,
// and the whole arrangement as a GridLayout (text form, layout files).
//
// The grid knows nothing of the business: a screen gives it columns (a layout), rows (a
// recordset), a value formatter and a style handler. Frozen columns stay at the left while
// the others scroll sideways (a second view of the same rows laid over them); the card view
// shows each data row as a card of "caption: value" lines in place of the table, and a tap
// on a card makes its row the current one. User-interface thread only.
class GridCards;

class GridView : public QTreeView, public GridLayoutHost
{
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);

    // --- Rows
    void SetRecordset(const Recordset &rows);
    const Recordset &Rows() const { return m_model->Rows(); }
    GridTreeModel *Model() const { return m_model; }

    // The SQL behind the rows, as the screen gives it (shown by the grid's tools).
    QString SourceText() const { return m_sourceText; }
    void SetSourceText(const QString &sql) { m_sourceText = sql; }

    // --- Layout
    GridLayout CurrentLayout() const override { return m_layout; }
    void ApplyLayout(const GridLayout &layout) override;
    void RestoreOwnLayout() override;
    // The present layout becomes the one RestoreOwnLayout goes back to.
    void MarkOwnLayout() { m_own = m_layout; }
    QString LayoutString() const { return m_layout.ToText(); }
    // False (and nothing changes) when the text is not a layout of ours.
    bool SetLayoutString(const QString &text);

    // --- Columns (changes show after Refresh or the next layout change)
    GridColumnLayout &AddColumn(const QString &key, const QString &caption, const QString &dataField,
                                double widthTwips = 1200, GridDataType type = GridDataType::Text);
    GridColumnLayout *ColumnByKey(const QString &key) { return m_layout.ColumnByKey(key); }
    GridColumnLayout *ColumnByIndex(int index) { return m_layout.ColumnByIndex(index); }
    GridColumnLayout *ColumnAtPosition(int position) { return m_layout.ColumnAtPosition(position); }
    int ColumnCount() const { return int(m_layout.columns.size()); }
    // From now on the column (by key) takes the width the shown columns leave free in the
    // view, so that a long name is not cut while the grid stands half empty on a large screen;
    // "", or a column not shown or frozen, gives it to the last shown column. Off until asked
    // (the room then stays empty, a touch there meaning the row). The layout keeps its own
    // widths (views and prints are as arranged): the view only lends the room.
    void SetStretchColumn(const QString &key);
    QString StretchColumn() const { return m_stretchKey; }
    // Takes the edited columns and settings into the view.
    void Refresh();

    // --- Groups and sort keys (by column index; false when the grid refuses the key)
    void ClearGroups();
    bool AddGroup(int columnIndex, int order, int position);
    QList<GridSortKey> Groups() const { return m_layout.groups; }
    void ClearSortKeys();
    bool AddSortKey(int columnIndex, int order, int position);
    QList<GridSortKey> SortKeys() const { return m_layout.sortKeys; }

    // --- Format styles and hooks
    void AddFormatStyle(const GridFormatStyle &style);
    void SetStyleHandler(GridTreeModel::StyleHandler handler);
    void SetFormatter(GridTreeModel::Formatter formatter);
    ImageList &Images() { return m_images; }

    // --- Rows by position: data rows 1..DataRowCount in display order
    int DataRowCount() const { return m_model->DataRowCount(); }
    // The data row of the current index (a group header: none), 0 when none.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    // The grid column index of the current cell, 0 when none.
    // Whether the operator put the current row where it is (a touch on a row or a card, a
    // key) since the rows were last set. A screen that finds its remembered row again after
    // a load leaves such a choice alone: the touch came after the load and is the newer word.
    bool RowChosenByOperator() const { return m_rowChosen; }
    int CurrentColumnIndex() const;
    void SetCurrentColumnIndex(int columnIndex);
    // The value of the current row in a column (by key); invalid when none.
    QVariant Value(const QString &columnKey) const;
    QVariant ValueAt(int row, const QString &columnKey) const;

    // Find: moves the current row to the next (direction 1) or previous (-1) data row after
    // `startRow` whose value in the column meets the condition, and answers true; leaves it
    // where it was and answers false when none does. Conditions: 0 equal, 1 different,
    // 2 greater, 3 less, 4 greater or equal, 5 less or equal, 6 between value and limit,
    // 7 outside them, 8 contains, 9 does not contain. Texts are compared without regard to
    // case, as the cell shows them; numbers as numbers; bounds are included; no wrap-around.
    bool Find(int columnIndex, int condition, const QVariant &value, const QVariant &limit, int startRow,
              int direction);
    // The same test on one value, for callers and tests.
    static bool Matches(const QString &shown, const QVariant &raw, int condition, const QString &value,
                        const QString &limit);

    // The number of shown columns that stay at the left (the layout counts display
    // positions, hidden columns among them); 0 in card view.
    int FrozenShownColumns() const;
    // The view of the frozen columns; hidden when none are frozen.
    QTreeView *FrozenView() const { return m_frozen; }
    // The card pane; shown only in card view.
    QWidget *CardView() const;
    // The card of a data row (from 1) in the card pane's viewport.
    QRect CardRect(int row) const;

    // --- Printing
    // The page-footer event while the grid prints: the page number (from 1) and the page
    // count. The handler may change the print settings' footer texts (ApplyLayout); the page
    // shows them as they are when it returns.
    using PageFooterHandler = std::function<void(int page, int pages)>;
    // Prints the rows as the grid shows them (the shown columns in display order with their
    // captions, widths and alignments, group headers across the page) on `printer`, on the
    // paper, orientation and margins of the print settings, with page titles (printer strings
    // 1 centred and 3 at the right) and the three footer texts (left, centre, right), calling
    // `onFooter` before each page's footer is drawn. Columns wider than the page together are
    // narrowed alike. Answers the number of pages printed; 0 when the printer would not start.
    int Print(QPrinter &printer, const PageFooterHandler &onFooter = {});

signals:
    void HeaderClicked(int columnIndex);
    // A group header was clicked: its level (1-based) and the grid column it groups by.
    void GroupHeaderClicked(int level, int columnIndex);
    // A group level on the column was added (kind 1) or removed (kind 0).
    void GroupingChanged(int columnIndex, int kind);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A row is as wide as the grid for a finger: a touch on a row right of its last column
    // lands on that column.
    QMouseEvent onRow(const QMouseEvent &event) const;
    friend class GridCards;

    void applyToView();
    void stretchColumn();
    void applyFrozen();
    void placeFrozen();
    void spanGroupHeaders(const QModelIndex &parent);
    void spanGroupHeaders(QTreeView *view, const QModelIndex &parent);
    bool addKey(QList<GridSortKey> GridLayout::*keys, int columnIndex, int order, int position, bool replace);

    GridTreeModel *m_model;
    QTreeView *m_frozen = nullptr;
    GridCards *m_cards = nullptr;
    GridLayout m_layout;
    GridLayout m_own;
    ImageList m_images;
    QString m_sourceText;
    bool m_applying = false;
    bool m_rowChosen = false;
    bool m_stretch = false;
    QString m_stretchKey;
    bool m_stretching = false;
};
