/*
 * Drives the grid widget end to end over a small in-memory SQLite result: column layouts, grouping
 * and sorting, value lists with pictures, named row and cell styles, find conditions, layout
 * strings, header clicks, stretched and frozen columns, card view, the operator's row choice and
 * printing to PDF. Most tests build a GridView, define its columns with Columns or Wide, then load
 * rows with SetRecordset, and check the model only after rows arrive. Data rows are counted from 1
 * in CurrentRow, SetCurrentRow, ValueAt and Find, but from 0 in IndexOfDataRow and the style
 * handler. Grid columns are counted from 1 in AddGroup, AddSortKey, Find and HeaderClicked, while
 * model columns hold only the shown columns.
 */
#include "platform/grid/DataCombo.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Twips.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPixmap>
#include <QPrinter>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <memory>

namespace {

// Rows as a query hands them: a small in-memory SQLite table.
Recordset Rows(const QString &sql)
{
    // Looks the named connection up before adding it, so repeated calls across tests reuse one
    // connection instead of adding it again.
    QSqlDatabase db = QSqlDatabase::contains("gridtest") ? QSqlDatabase::database("gridtest")
                                                         : QSqlDatabase::addDatabase("QSQLITE", "gridtest");
    db.setDatabaseName(":memory:");
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    // A failed statement puts SQLite's own error text into the test output.
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    // The query has already run here, so FromQuery reads its result rows.
    return Recordset::FromQuery(q);
}

Recordset Orders()
{
    // Five orders: two for Ana, two for Rui and one for Bia. Qt holds 10.5 so that sums show a
    // decimal, and row 5's Estado 9 has no entry in the value list that Columns sets up.
    return Rows("SELECT 1 AS Numero, 'Ana' AS Cliente, 10.5 AS Qt, 0 AS Estado UNION ALL SELECT 2,'Rui',3,1"
                " UNION ALL SELECT 3,'Ana',7,2 UNION ALL SELECT 4,'Bia',1,1 UNION ALL SELECT 5,'Rui',2,9");
}

void Columns(GridView &g)
{
    // Widths are in twips, as the stretch test shows by comparing them through Twips::ToPixels.
    // Columns get grid indexes 1 to 4 in the order added: Numero, Cliente, Qt, Estado.
    g.AddColumn("Numero", "Nº", "Numero", 800, GridDataType::Number);
    g.AddColumn("Cliente", "Cliente", "Cliente", 1500);
    GridColumnLayout &qt = g.AddColumn("Qt", "Quantidade", "Qt", 1000, GridDataType::Number);
    // The grouping test expects group totals of this column, such as 17.5 for Ana's 10.5 and 7.
    qt.totalFunction = 2;
    GridColumnLayout &estado = g.AddColumn("Estado", "Estado", "Estado", 900, GridDataType::Number);
    // Each entry pairs a shown text with a stored value and an image key looked up in Images. An
    // Estado with no matching value, such as 9, shows its raw value.
    estado.valueList = {{"Aberto", QVariant(0), "A"}, {"Fechado", QVariant(1), "F"}, {"Parado", QVariant(2), "P"}};
    // Refresh applies the added columns before MarkOwnLayout records them as the layout that
    // RestoreOwnLayout returns to.
    g.Refresh();
    g.MarkOwnLayout();
}

QStringList Column(GridView &g, const QString &key)
{
    QStringList out;
    // Rows run from 1 to DataRowCount, so the list follows the grid's current order, with groups
    // and sort keys included.
    for (int r = 1; r <= g.DataRowCount(); ++r)
        out << g.ValueAt(r, key).toString();
    return out;
}

} // namespace

TEST(GridView, ModelPassesTheItemModelTesterWhileRegrouping)
{
    GridView g;
    Columns(g);
    // In Fatal mode the tester checks the model's signals and structure after every change below
    // and aborts on the first inconsistency, so each regrouping must keep rows and indexes
    // consistent.
    QAbstractItemModelTester tester(g.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.SetRecordset(Orders());
    g.AddGroup(2, 1, 1);
    g.AddGroup(4, -1, 2);
    GridLayout l = g.CurrentLayout();
    l.totalsRow = 2;
    // Changing the totals row through ApplyLayout rebuilds the model again while both groups are
    // still set.
    g.ApplyLayout(l);
    g.ClearGroups();
    // With the groups cleared, all five data rows remain.
    EXPECT_EQ(g.DataRowCount(), 5);
}

TEST(GridView, GroupsKeepTheirRowsTogetherInGroupOrderThenSortOrder)
{
    GridView g;
    Columns(g);
    g.SetRecordset(Orders());
    QSignalSpy regrouped(&g, &GridView::GroupingChanged);
    ASSERT_TRUE(g.AddGroup(2, -1, 1)); // Cliente descending
    ASSERT_TRUE(g.AddSortKey(3, 1, 1)); // then quantity ascending
    // Groups run Rui, Bia, Ana. Within each group quantities ascend: Rui's 2 (order 5) comes
    // before 3 (order 2), and Ana's 7 (order 3) before 10.5 (order 1).
    EXPECT_EQ(Column(g, "Numero"), QStringList({"5", "2", "4", "3", "1"}));
    EXPECT_GE(regrouped.count(), 1);
    // Three group headers at the top, each with its row count.
    ASSERT_EQ(g.Model()->rowCount(), 3);
    // Rui's header total is 3 plus 2. Model row 2 is Ana's header, and its column 2 holds 10.5
    // plus 7.
    EXPECT_EQ(g.Model()->index(0, 0).data().toString(), "Cliente: Rui (2)     Quantidade: 5");
    // The group's total of the summed column.
    EXPECT_EQ(g.Model()->index(2, 2).data().toString(), "17.5");
}

TEST(GridView, NumbersSortAsNumbersNotAsText)
{
    GridView g;
    g.AddColumn("V", "V", "V", 800, GridDataType::Number);
    g.Refresh();
    // The NULL comes back as an empty text and sorts before every number. Sorted as text, 10 and
    // 100 would come before 9.
    g.SetRecordset(Rows("SELECT 10 AS V UNION ALL SELECT 9 UNION ALL SELECT 100 UNION ALL SELECT NULL"));
    g.AddSortKey(1, 1, 1);
    EXPECT_EQ(Column(g, "V"), QStringList({"", "9", "10", "100"}));
}

TEST(GridView, ValueListShowsTextsOrPicturesAndNoPictureWithoutAnEntry)
{
    GridView g;
    Columns(g);
    GridLayout l = g.CurrentLayout();
    // The edit is made on a copied layout, so nothing changes until ApplyLayout.
    l.ColumnByKey("Estado")->valueListIcons = true;
    g.ApplyLayout(l);
    QPixmap px(8, 8);
    px.fill(Qt::red);
    // Only A and F get pictures; P (Parado) has none.
    g.Images().Add("A", QIcon(px));
    g.Images().Add("F", QIcon(px));
    g.SetRecordset(Orders());
    // Maps grid column 4 (Estado) to its position among the model's columns.
    const int col = g.Model()->ModelColumnOf(4);
    // Row 4 (Estado 1) has a picture; row 5 (Estado 9) has no entry and no picture, even
    // though the row before it had one.
    EXPECT_FALSE(g.Model()->IndexOfDataRow(3, col).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(g.Model()->IndexOfDataRow(4, col).data(Qt::DecorationRole).isNull());
    l.ColumnByKey("Estado")->valueListIcons = false;
    g.ApplyLayout(l);
    // With pictures off the text shows. Zero-based data row 1 is order 2, whose Estado is 1.
    EXPECT_EQ(g.Model()->IndexOfDataRow(1, col).data().toString(), "Fechado");
    EXPECT_EQ(g.Model()->IndexOfDataRow(4, col).data().toString(), "9");
}

TEST(GridView, RowAndCellStylesComeFromTheHandlerByName)
{
    GridView g;
    Columns(g);
    // The test expects this colour as red, so its low byte is read as red. The last field of 1 is
    // expected to make the row bold.
    g.AddFormatStyle({"ATRASO", 0x0000FF, -1, 1});
    g.AddFormatStyle({"CELULA", 0x00FF00, -1, -1});
    // The handler runs for each data row with its zero-based index. Row 1 names ATRASO for the
    // whole row; row 2 names CELULA for grid column 3 only, which is model column 2.
    g.SetStyleHandler([&](int source, GridTreeModel::RowStyle &s) {
        if (source == 1)
            s.row = "ATRASO";
        if (source == 2)
            s.cells.insert(3, "CELULA");
    });
    g.SetRecordset(Orders());
    EXPECT_EQ(g.Model()->IndexOfDataRow(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_TRUE(g.Model()->IndexOfDataRow(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(g.Model()->IndexOfDataRow(2, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
    // Cells outside the styled column keep no background of their own.
    EXPECT_FALSE(g.Model()->IndexOfDataRow(2, 0).data(Qt::BackgroundRole).isValid());
}

// A style in the system's colours (the terminal's default colour slots) keeps the palette's
// colours rather than painting the row black.
TEST(GridView, AStyleInSystemColoursKeepsThePalettes)
{
    GridView g;
    Columns(g);
    g.AddFormatStyle({"Default", qint32(0x80000005), qint32(0x80000012), -1});
    g.SetStyleHandler([&](int, GridTreeModel::RowStyle &s) { s.row = "Default"; });
    g.SetRecordset(Orders());
    EXPECT_FALSE(g.Model()->IndexOfDataRow(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(g.Model()->IndexOfDataRow(1, 0).data(Qt::ForegroundRole).isValid());
}

// One find case. Condition codes follow the case names below: 0 equal, 1 different, 2 to 5 the
// comparisons, 6 between, 7 outside, 8 contains, 9 does not contain. Limit is the upper bound for
// between and outside, and start is the row the search leaves from.
struct FindCase
{
    const char *name;
    int column;
    int condition;
    const char *value;
    const char *limit;
    int start;
    int direction;
    int expectedRow; // 0: the current row stays
};

class GridFind : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(GridFind, MovesToTheNextMatchingRowOrStays)
{
    GridView g;
    Columns(g);
    g.SetRecordset(Orders());
    const FindCase &c = GetParam();
    // SetCurrentRow needs a real row, so a start of 0 begins on row 1. Find still receives 0,
    // which lets row 1 itself be tested.
    g.SetCurrentRow(c.start < 1 ? 1 : c.start);
    const int before = g.CurrentRow();
    // Find skips its start row and does not wrap. Forward from row 1, "Ana" finds row 3; from row
    // 5 it finds nothing.
    const bool found = g.Find(c.column, c.condition, QString(c.value), QString(c.limit), c.start, c.direction);
    EXPECT_EQ(found, c.expectedRow != 0);
    // A failed search leaves the current row where it was.
    EXPECT_EQ(g.CurrentRow(), c.expectedRow != 0 ? c.expectedRow : before);
}

// Quantities are 10.5, 3, 7, 1, 2. "Greater than 9" from 0 finds row 1 only because the comparison
// is numeric, since as text "10.5" is less than "9". "Outside 2 to 10" passes row 3 (7) and finds
// row 4 (1).
INSTANTIATE_TEST_SUITE_P(Conditions, GridFind,
                         ::testing::Values(FindCase {"equal_text_any_case", 2, 0, "rui", "", 1, 1, 2},
                                           FindCase {"equal_skips_the_start_row", 2, 0, "Ana", "", 1, 1, 3},
                                           FindCase {"backwards", 2, 0, "Ana", "", 3, -1, 1},
                                           FindCase {"different", 2, 1, "Ana", "", 1, 1, 2},
                                           FindCase {"greater_as_number", 3, 2, "9", "", 0, 1, 1},
                                           FindCase {"less", 3, 3, "2", "", 1, 1, 4},
                                           FindCase {"greater_or_equal", 3, 4, "7", "", 1, 1, 3},
                                           FindCase {"less_or_equal", 3, 5, "2", "", 1, 1, 4},
                                           FindCase {"between_inclusive", 3, 6, "2", "3", 1, 1, 2},
                                           FindCase {"outside", 3, 7, "2", "10", 1, 1, 4},
                                           FindCase {"contains", 2, 8, "i", "", 1, 1, 2},
                                           FindCase {"does_not_contain", 2, 9, "a", "", 1, 1, 2},
                                           FindCase {"value_list_by_its_text", 4, 0, "parado", "", 1, 1, 3},
                                           FindCase {"nothing_found_keeps_the_row", 2, 0, "Zé", "", 2, 1, 0},
                                           FindCase {"no_wrap_at_the_end", 2, 0, "Ana", "", 5, 1, 0}),
                         [](const ::testing::TestParamInfo<FindCase> &p) { return std::string(p.param.name); });

TEST(GridView, LayoutStringOfAnotherProgramChangesNothing)
{
    GridView g;
    Columns(g);
    const GridLayout before = g.CurrentLayout();
    // A string not written by ToText is refused and leaves the layout untouched.
    EXPECT_FALSE(g.SetLayoutString("GridEX layout 2.0 \x01"));
    EXPECT_EQ(g.CurrentLayout(), before);
    GridLayout l = before;
    l.columns[1].caption = "Nome";
    // A string produced by ToText is accepted and applied.
    ASSERT_TRUE(g.SetLayoutString(l.ToText()));
    EXPECT_EQ(g.Model()->headerData(1, Qt::Horizontal).toString(), "Nome");
    // RestoreOwnLayout returns to what MarkOwnLayout recorded in Columns, which undoes the caption
    // change.
    g.RestoreOwnLayout();
    EXPECT_EQ(g.CurrentLayout(), before);
}

TEST(GridView, HeaderClicksReportTheGridColumnIndex)
{
    GridView g;
    Columns(g);
    GridLayout l = g.CurrentLayout();
    l.ColumnByKey("Numero")->visible = false;
    g.ApplyLayout(l);
    QSignalSpy clicks(&g, &GridView::HeaderClicked);
    // Emitting the header's signal directly stands for a click. With Numero hidden, section 0 is
    // Cliente, which is grid column 2.
    emit g.header()->sectionClicked(0);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
}

TEST(GridView, ATapOnAColumnCaptionIsAHeaderClick)
{
    GridView g;
    Columns(g);
    g.resize(600, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy clicks(&g, &GridView::HeaderClicked);
    QHeaderView *h = g.header();
    const int section = 1;
    // The press goes to the header's viewport at the centre of section 1, the way a real click
    // reaches it.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    ASSERT_EQ(clicks.count(), 1);
    // ColumnIndexAt turns the header section back into the grid column index.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), g.Model()->ColumnIndexAt(section));
}

TEST(DataCombo, ReportsAChangeAlsoWhenCodeChooses)
{
    DataCombo combo;
    QSignalSpy changes(&combo, &DataCombo::Change);
    // The shown column comes first, then the bound column whose text SetBoundText and BoundText
    // use.
    combo.SetRowSource(Rows("SELECT 7 AS IdLayout, 'Geral' AS DescLayout UNION ALL SELECT 9, 'Minha'"), "Desclayout",
                       "IdLayout");
    combo.SetBoundText("9");
    EXPECT_EQ(combo.Text(), "Minha");
    combo.SetText("Geral");
    EXPECT_EQ(combo.BoundText(), "7");
    // One change comes from SetBoundText and one from SetText, so choices made in code also raise
    // Change.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(combo.VisibleCount(), 2);
}

namespace {

// Pictures of the grid for the documentation, written only when VORTA_SCREENSHOTS names a
// folder.
void Picture(QWidget &w, const char *name)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png"));
    }
}

void Wide(GridView &g, int frozen)
{
    g.AddColumn("Numero", "Nº", "Numero", 900, GridDataType::Number);
    // Cliente is hidden, so a frozen count of 3 covers only two shown columns.
    g.AddColumn("Cliente", "Cliente", "Cliente", 1500).visible = false;
    g.AddColumn("Qt", "Quantidade", "Qt", 1400, GridDataType::Number);
    // Six more 1500-twip columns on the same field make the grid far wider than 420 pixels, so it
    // scrolls sideways.
    for (int i = 1; i <= 6; ++i)
        g.AddColumn(QString("X%1").arg(i), QString("Coluna %1").arg(i), "Cliente", 1500);
    GridLayout l = g.CurrentLayout();
    l.frozenColumns = frozen;
    g.ApplyLayout(l);
    g.SetRecordset(Orders());
    g.resize(420, 240);
    g.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&g));
}

} // namespace

// On a large screen the chosen column (a client's name) takes the room the columns leave
// beside the grid, and the last shown one when none is named; on a small screen the
// columns keep their widths and the grid scrolls. The layout keeps its own widths either way:
// a view saved or printed from a large screen is as it was arranged.
TEST(GridView, TheNameColumnTakesTheFreeWidthWithoutChangingTheLayout)
{
    struct Case
    {
        const char *stretch;
        int section; // the column given the room
    };
    // An empty or unknown name falls back to the last shown column, section 3 (Estado).
    for (const Case c : {Case {"Cliente", 1}, Case {"", 3}, Case {"Nada", 3}}) {
        SCOPED_TRACE(c.stretch);
        GridView g;
        Columns(g);
        g.SetRecordset(Orders());
        g.SetStretchColumn(QString::fromLatin1(c.stretch));
        // The layout is taken before showing, so the checks below confirm that the widths the view
        // lends never reach the layout.
        const GridLayout arranged = g.CurrentLayout();
        g.resize(900, 300);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QHeaderView *h = g.header();
        int total = 0;
        for (int s = 0; s < h->count(); ++s)
            total += h->sectionSize(s);
        const QScrollBar *bar = g.verticalScrollBar();
        // The sections fill the viewport, less a scroll bar's width while no bar is shown, so a
        // bar that appears later still fits.
        EXPECT_EQ(total, g.viewport()->width() - (bar->isVisible() ? 0 : bar->sizeHint().width()))
            << "no room left beside the grid but a scroll bar's";
        for (int s = 0; s < h->count(); ++s) {
            if (s != c.section) {
                // Only the chosen section differs from its twip width converted to pixels.
                EXPECT_EQ(h->sectionSize(s), Twips::ToPixels(arranged.columns.at(s).width)) << s;
            }
        }
        EXPECT_EQ(g.CurrentLayout(), arranged) << "the room is lent, not arranged";
        // A small screen: the columns as arranged, the grid scrolls sideways.
        g.resize(150, 300);
        // Lets the view handle the resize before the widths are read.
        QTest::qWait(0);
        for (int s = 0; s < h->count(); ++s) {
            EXPECT_EQ(h->sectionSize(s), Twips::ToPixels(arranged.columns.at(s).width)) << s;
        }
        EXPECT_EQ(g.CurrentLayout(), arranged);
    }
}

TEST(GridView, FrozenColumnsStayAtTheLeftWhileTheOthersScroll)
{
    GridView g;
    Wide(g, 3); // Nº, the hidden Cliente and Quantidade: two shown columns stay
    ASSERT_EQ(g.FrozenShownColumns(), 2);
    QTreeView *frozen = g.FrozenView();
    ASSERT_TRUE(frozen->isVisible());
    // The frozen view is as wide as the two shown frozen sections.
    const int width = g.header()->sectionSize(0) + g.header()->sectionSize(1);
    EXPECT_EQ(frozen->geometry(),
              QRect(g.frameWidth(), g.frameWidth(), width, g.viewport()->height() + g.header()->height()));
    // The model holds only shown columns, so column 1 is Quantidade. Column 2 is the first
    // scrolling column, which the frozen view hides.
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));

    GridView plain;
    Wide(plain, 0);
    EXPECT_FALSE(plain.FrozenView()->isVisible());
    for (GridView *v : {&g, &plain})
        v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
    ASSERT_GT(g.horizontalScrollBar()->value(), width);
    EXPECT_EQ(frozen->x(), g.frameWidth());
    // Scrolled to the right end, the left of the frozen grid still shows its first columns,
    // the plain grid the last ones; at the start the two look alike.
    const QRect left(0, 0, width, g.height());
    EXPECT_NE(g.grab(left).toImage(), plain.grab(left).toImage());
    Picture(g, "grid-frozen-columns");
    for (GridView *v : {&g, &plain})
        v->horizontalScrollBar()->setValue(0);
    const QRect rows(0, g.frameWidth() + g.header()->height(), width, g.viewport()->height());
    // At scroll 0 the rows below the header look alike, so the frozen view overlays the grid
    // without shifting it.
    EXPECT_EQ(g.grab(rows).toImage(), plain.grab(rows).toImage());

    // Rows scroll together, and a row chosen on either side is the same row.
    g.SetCurrentRow(4);
    // Both views share the current row and the vertical position.
    EXPECT_EQ(frozen->currentIndex().row(), g.currentIndex().row());
    EXPECT_EQ(frozen->verticalScrollBar()->value(), g.verticalScrollBar()->value());
}

TEST(GridView, CardViewShowsEachRowAsACardAndATapChoosesIt)
{
    GridView g;
    Wide(g, 3);
    GridLayout l = g.CurrentLayout();
    l.cardView = true;
    g.ApplyLayout(l);
    ASSERT_TRUE(g.CardView()->isVisible());
    // The card view covers the whole widget, frame included.
    EXPECT_EQ(g.CardView()->geometry(), g.rect());
    EXPECT_FALSE(g.FrozenView()->isVisible()) << "cards have no frozen columns";
    for (int row = 1; row <= g.DataRowCount(); ++row)
        for (int other = row + 1; other <= g.DataRowCount(); ++other)
            EXPECT_FALSE(g.CardRect(row).intersects(g.CardRect(other))) << row << " " << other;
    Picture(g, "grid-card-view");
    auto *area = static_cast<QAbstractScrollArea *>(g.CardView());
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "five cards do not fit: they scroll";
    // CardRect is in viewport coordinates. Read before scrolling, it gives the offset that puts
    // card 3 four pixels below the top; read after, it gives the point to click.
    area->verticalScrollBar()->setValue(g.CardRect(3).top() - 4);
    const QRect third = g.CardRect(3);
    ASSERT_TRUE(area->viewport()->rect().contains(third.center()));
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(g.CurrentRow(), 3);
    l.cardView = false;
    // Leaving card view brings back the frozen columns that Wide set.
    g.ApplyLayout(l);
    EXPECT_FALSE(g.CardView()->isVisible());
    EXPECT_TRUE(g.FrozenView()->isVisible());
}

namespace {

// Where the operator touches a row: the grid's own rows, its frozen columns, a card, a key.
enum class Touch { Row, RightOfTheColumns, FrozenRow, Card, KeyDown };

class GridChoice : public ::testing::TestWithParam<Touch>
{
};

} // namespace

// A touch that moves the current row is the operator's choice until the rows are set again;
// moving it in code is not, nor is a touch outside the rows.
TEST_P(GridChoice, ATouchOnARowIsTheOperatorsChoiceUntilTheRowsAreSetAgain)
{
    GridView g;
    // Only the frozen case needs frozen columns, since its click goes to the frozen view.
    Wide(g, GetParam() == Touch::FrozenRow ? 3 : 0);
    if (GetParam() == Touch::Card) {
        GridLayout l = g.CurrentLayout();
        l.cardView = true;
        g.ApplyLayout(l);
    }
    if (GetParam() == Touch::RightOfTheColumns) {
        // Two narrow columns leave most of the row empty: a finger there means the row.
        GridLayout l = g.CurrentLayout();
        for (int i = 1; i <= 6; ++i)
            l.ColumnByKey(QString("X%1").arg(i))->visible = false;
        g.ApplyLayout(l);
    }
    g.SetCurrentRow(1);
    // MoveLast changes the row in code, which must not count as the operator's choice.
    g.MoveLast();
    EXPECT_FALSE(g.RowChosenByOperator()) << "moved in code";
    g.SetCurrentRow(1);
    switch (GetParam()) {
    case Touch::Row:
        // Zero-based data row 2 is the row that CurrentRow reports as 3.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.Model()->IndexOfDataRow(2, 2)).center());
        break;
    case Touch::RightOfTheColumns: {
        const int y = g.visualRect(g.Model()->IndexOfDataRow(2, 0)).center().y();
        // Makes sure the press lands in the empty part of the row, to the right of the last
        // column.
        ASSERT_LT(g.header()->length(), g.viewport()->width() - 20);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(g.viewport()->width() - 8, y));
        break;
    }
    case Touch::FrozenRow:
        QTest::mouseClick(g.FrozenView()->viewport(), Qt::LeftButton, {},
                          g.FrozenView()->visualRect(g.Model()->IndexOfDataRow(2, 0)).center());
        break;
    case Touch::Card: {
        auto *area = static_cast<QAbstractScrollArea *>(g.CardView());
        area->verticalScrollBar()->setValue(g.CardRect(3).top() - 4);
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, g.CardRect(3).center());
        break;
    }
    case Touch::KeyDown:
        g.setFocus();
        // Two presses from row 1 reach row 3.
        QTest::keyClick(&g, Qt::Key_Down);
        QTest::keyClick(&g, Qt::Key_Down);
        break;
    }
    EXPECT_EQ(g.CurrentRow(), 3);
    EXPECT_TRUE(g.RowChosenByOperator());
    g.MoveFirst();
    EXPECT_TRUE(g.RowChosenByOperator()) << "a move in code does not undo the operator's choice";
    // Setting the rows again clears the choice.
    g.SetRecordset(Orders());
    EXPECT_FALSE(g.RowChosenByOperator()) << "new rows, no choice yet";
    if (GetParam() == Touch::Row) {
        // Below the last row is no row.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(10, g.viewport()->height() - 2));
        EXPECT_FALSE(g.RowChosenByOperator());
    }
}

INSTANTIATE_TEST_SUITE_P(GridView, GridChoice,
                         ::testing::Values(Touch::Row, Touch::RightOfTheColumns, Touch::FrozenRow, Touch::Card,
                                           Touch::KeyDown),
                         [](const ::testing::TestParamInfo<Touch> &i) {
                             // FrozenRow and KeyDown take other names in the test output.
                             switch (i.param) {
                             case Touch::Row: return std::string("Row");
                             case Touch::RightOfTheColumns: return std::string("RightOfTheColumns");
                             case Touch::FrozenRow: return std::string("FrozenColumns");
                             case Touch::Card: return std::string("Card");
                             case Touch::KeyDown: return std::string("ArrowKey");
                             }
                             // Reached only for a value outside the enum.
                             return std::string();
                         });

namespace {

// The text of each page of a PDF file.
QStringList PdfPages(const QString &path)
{
    QStringList pages;
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf)
        return pages;
    // Returns an empty list when the file cannot be loaded. Each page's text is simplified so that
    // runs of spaces and line breaks become single spaces, which lets contains match across lines.
    for (int i = 0; i < pdf->numPages(); ++i)
        pages << pdf->page(i)->text(QRectF()).simplified();
    return pages;
}

} // namespace

// The grid prints its rows as shown, group headers included, over as many pages as its margins
// leave room for, and asks for each page's footer before drawing it: the footer shows what the
// handler put there.
TEST(GridView, PrintsItsRowsOverPagesAndEachFooterAsTheHandlerSetsIt)
{
    GridView g;
    Columns(g);
    g.SetRecordset(Orders());
    GridLayout l = g.CurrentLayout();
    // Groups by grid column 2 (Cliente), with Ana's group first and Rui's last, as the page checks
    // expect.
    l.groups = {{2, QStringLiteral("Cliente"), 1}};
    l.print.printerStrings[0] = QStringLiteral("Lista de teste");
    // Room for the column captions and four lines a page: three groups and five rows make two
    // pages.
    l.rowHeight = 450;
    l.headerHeight = 450;
    // The page's free height is the header plus four lines, with 20 to spare. Three group headers
    // and five rows make eight lines, which fill two pages of four.
    l.print.marginBottom = l.print.paperHeight - l.print.marginTop - 450 - 4 * 450 - 20;
    l.print.footerDistance = 300;
    g.ApplyLayout(l);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QList<QPair<int, int>> asked;
    // Print calls the handler with the page number and page count before drawing each page. The
    // handler changes footer text 2 through ApplyLayout, and the page shows that text.
    const int pages = g.Print(printer, [&](int page, int count) {
        asked.append({page, count});
        GridLayout f = g.CurrentLayout();
        f.print.footerTexts[2] = QStringLiteral("Folha %1 de %2").arg(page).arg(count);
        g.ApplyLayout(f);
    });
    // Print returns the number of pages drawn.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(asked, (QList<QPair<int, int>> {{1, 2}, {2, 2}}));
    const QStringList text = PdfPages(path);
    ASSERT_EQ(text.size(), 2);
    EXPECT_TRUE(text[0].contains(QStringLiteral("Folha 1 de 2"))) << text[0].toStdString();
    EXPECT_TRUE(text[1].contains(QStringLiteral("Folha 2 de 2"))) << text[1].toStdString();
    EXPECT_TRUE(text[0].contains(QStringLiteral("Lista de teste")));
    EXPECT_TRUE(text[0].contains(QStringLiteral("Quantidade")));
    EXPECT_TRUE(text[1].contains(QStringLiteral("Quantidade"))) << "the captions head every page";
    EXPECT_TRUE(text[0].contains(QStringLiteral("Ana")));
    EXPECT_TRUE(text[1].contains(QStringLiteral("Rui")));
}
