#include "platform/grid/DataCombo.h"
#include "platform/grid/GridView.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPixmap>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Rows as a query hands them: a small in-memory SQLite table.
Recordset Rows(const QString &sql)
{
    QSqlDatabase db = QSqlDatabase::contains("gridtest") ? QSqlDatabase::database("gridtest")
                                                          : QSqlDatabase::addDatabase("QSQLITE", "gridtest");
    db.setDatabaseName(":memory:");
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    return Recordset::FromQuery(q);
}

Recordset Orders()
{
    return Rows("SELECT 1 AS Numero, 'Ana' AS Cliente, 10.5 AS Qt, 0 AS Estado UNION ALL SELECT 2,'Rui',3,1"
                " UNION ALL SELECT 3,'Ana',7,2 UNION ALL SELECT 4,'Bia',1,1 UNION ALL SELECT 5,'Rui',2,9");
}

void Columns(GridView &g)
{
    g.AddColumn("Numero", "Nº", "Numero", 800, GridDataType::Number);
    g.AddColumn("Cliente", "Cliente", "Cliente", 1500);
    GridColumnLayout &qt = g.AddColumn("Qt", "Quantidade", "Qt", 1000, GridDataType::Number);
    qt.totalFunction = 2;
    GridColumnLayout &estado = g.AddColumn("Estado", "Estado", "Estado", 900, GridDataType::Number);
    estado.valueList = {{"Aberto", QVariant(0), "A"}, {"Fechado", QVariant(1), "F"}, {"Parado", QVariant(2), "P"}};
    g.Refresh();
    g.MarkOwnLayout();
}

QStringList Column(GridView &g, const QString &key)
{
    QStringList out;
    for (int r = 1; r <= g.DataRowCount(); ++r)
        out << g.ValueAt(r, key).toString();
    return out;
}

} // namespace

TEST(GridView, ModelPassesTheItemModelTesterWhileRegrouping)
{
    GridView g;
    Columns(g);
    QAbstractItemModelTester tester(g.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.SetRecordset(Orders());
    g.AddGroup(2, 1, 1);
    g.AddGroup(4, -1, 2);
    GridLayout l = g.CurrentLayout();
    l.totalsRow = 2;
    g.ApplyLayout(l);
    g.ClearGroups();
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
    EXPECT_EQ(Column(g, "Numero"), QStringList({"5", "2", "4", "3", "1"}));
    EXPECT_GE(regrouped.count(), 1);
    // Three group headers at the top, each with its row count.
    ASSERT_EQ(g.Model()->rowCount(), 3);
    EXPECT_EQ(g.Model()->index(0, 0).data().toString(), "Cliente: Rui (2)     Quantidade: 5");
    // The group's total of the summed column.
    EXPECT_EQ(g.Model()->index(2, 2).data().toString(), "17.5");
}

TEST(GridView, NumbersSortAsNumbersNotAsText)
{
    GridView g;
    g.AddColumn("V", "V", "V", 800, GridDataType::Number);
    g.Refresh();
    g.SetRecordset(Rows("SELECT 10 AS V UNION ALL SELECT 9 UNION ALL SELECT 100 UNION ALL SELECT NULL"));
    g.AddSortKey(1, 1, 1);
    EXPECT_EQ(Column(g, "V"), QStringList({"", "9", "10", "100"}));
}

TEST(GridView, ValueListShowsTextsOrPicturesAndNoPictureWithoutAnEntry)
{
    GridView g;
    Columns(g);
    GridLayout l = g.CurrentLayout();
    l.ColumnByKey("Estado")->valueListIcons = true;
    g.ApplyLayout(l);
    QPixmap px(8, 8);
    px.fill(Qt::red);
    g.Images().Add("A", QIcon(px));
    g.Images().Add("F", QIcon(px));
    g.SetRecordset(Orders());
    const int col = g.Model()->ModelColumnOf(4);
    // Row 4 (Estado 1) has a picture; row 5 (Estado 9) has no entry and no picture, even
    // though the row before it had one.
    EXPECT_FALSE(g.Model()->IndexOfDataRow(3, col).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(g.Model()->IndexOfDataRow(4, col).data(Qt::DecorationRole).isNull());
    l.ColumnByKey("Estado")->valueListIcons = false;
    g.ApplyLayout(l);
    EXPECT_EQ(g.Model()->IndexOfDataRow(1, col).data().toString(), "Fechado");
    EXPECT_EQ(g.Model()->IndexOfDataRow(4, col).data().toString(), "9");
}

TEST(GridView, RowAndCellStylesComeFromTheHandlerByName)
{
    GridView g;
    Columns(g);
    g.AddFormatStyle({"ATRASO", 0x0000FF, -1, 1});
    g.AddFormatStyle({"CELULA", 0x00FF00, -1, -1});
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
    g.SetCurrentRow(c.start < 1 ? 1 : c.start);
    const int before = g.CurrentRow();
    const bool found = g.Find(c.column, c.condition, QString(c.value), QString(c.limit), c.start, c.direction);
    EXPECT_EQ(found, c.expectedRow != 0);
    EXPECT_EQ(g.CurrentRow(), c.expectedRow != 0 ? c.expectedRow : before);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, GridFind,
    ::testing::Values(FindCase{"equal_text_any_case", 2, 0, "rui", "", 1, 1, 2},
                      FindCase{"equal_skips_the_start_row", 2, 0, "Ana", "", 1, 1, 3},
                      FindCase{"backwards", 2, 0, "Ana", "", 3, -1, 1},
                      FindCase{"different", 2, 1, "Ana", "", 1, 1, 2},
                      FindCase{"greater_as_number", 3, 2, "9", "", 0, 1, 1},
                      FindCase{"less", 3, 3, "2", "", 1, 1, 4},
                      FindCase{"greater_or_equal", 3, 4, "7", "", 1, 1, 3},
                      FindCase{"less_or_equal", 3, 5, "2", "", 1, 1, 4},
                      FindCase{"between_inclusive", 3, 6, "2", "3", 1, 1, 2},
                      FindCase{"outside", 3, 7, "2", "10", 1, 1, 4},
                      FindCase{"contains", 2, 8, "i", "", 1, 1, 2},
                      FindCase{"does_not_contain", 2, 9, "a", "", 1, 1, 2},
                      FindCase{"value_list_by_its_text", 4, 0, "parado", "", 1, 1, 3},
                      FindCase{"nothing_found_keeps_the_row", 2, 0, "Zé", "", 2, 1, 0},
                      FindCase{"no_wrap_at_the_end", 2, 0, "Ana", "", 5, 1, 0}),
    [](const ::testing::TestParamInfo<FindCase> &p) { return std::string(p.param.name); });

TEST(GridView, LayoutStringOfAnotherProgramChangesNothing)
{
    GridView g;
    Columns(g);
    const GridLayout before = g.CurrentLayout();
    EXPECT_FALSE(g.SetLayoutString("GridEX layout 2.0 \x01"));
    EXPECT_EQ(g.CurrentLayout(), before);
    GridLayout l = before;
    l.columns[1].caption = "Nome";
    ASSERT_TRUE(g.SetLayoutString(l.ToText()));
    EXPECT_EQ(g.Model()->headerData(1, Qt::Horizontal).toString(), "Nome");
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
    emit g.header()->sectionClicked(0);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
}

TEST(DataCombo, ReportsAChangeAlsoWhenCodeChooses)
{
    DataCombo combo;
    QSignalSpy changes(&combo, &DataCombo::Change);
    combo.SetRowSource(Rows("SELECT 7 AS IdLayout, 'Geral' AS DescLayout UNION ALL SELECT 9, 'Minha'"), "Desclayout",
                       "IdLayout");
    combo.SetBoundText("9");
    EXPECT_EQ(combo.Text(), "Minha");
    combo.SetText("Geral");
    EXPECT_EQ(combo.BoundText(), "7");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(combo.VisibleCount(), 2);
}
