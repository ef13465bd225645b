// The list grid with 10,000 rows of 20 columns grouped on two levels: loading the rows and
// showing the grid, regrouping, and sorting (medians of 10 runs), beside a plain Qt tree
// view over a QStandardItemModel holding the same rows (flat, no groups), and the memory
// the grid's rows take. Runs offscreen.
#include "RatioReporter.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

// 10,000 rows × 20 columns gives 200,000 cells, in the recordset and in the plain model alike.
constexpr int Rows = 10000;
constexpr int Cols = 20;

// Points at main's Recordset; it is set before the benchmarks run and stays valid until main
// returns.
Recordset *g_rows = nullptr;

Recordset MakeRows()
{
    // An in-memory SQLite database under a connection name of its own, so it does not collide with
    // Qt's default connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gridbench"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery q(db);
    QString create = QStringLiteral("CREATE TABLE T (");
    // The columns are C0 to C19; every third column (C0, C3, …, C18) is VARCHAR(30) and the rest
    // are NUMERIC. For example, c = 0 gives "C0 VARCHAR(30)" and c = 1 gives ", C1 NUMERIC".
    for (int c = 0; c < Cols; ++c)
        create += QStringLiteral("%1C%2 %3")
                      .arg(c ? QStringLiteral(", ") : QString())
                      .arg(c)
                      .arg(c % 3 == 0 ? QStringLiteral("VARCHAR(30)") : QStringLiteral("NUMERIC"));
    q.exec(create + QStringLiteral(")"));
    db.transaction();
    QString insert = QStringLiteral("INSERT INTO T VALUES (");
    for (int c = 0; c < Cols; ++c)
        insert += c ? QStringLiteral(", ?") : QStringLiteral("?");
    q.prepare(insert + QStringLiteral(")"));
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c)
            q.bindValue(c,
                        c % 3 == 0 ? QVariant(QStringLiteral("Cliente %1").arg((r * 7 + c) % (c == 0 ? 12 : 300)))
                                   : QVariant((r * 31 + c * 17) % 1000 + 0.25));
        q.exec();
    }
    db.commit();
    QSqlQuery all(db);
    all.setForwardOnly(true);
    all.exec(QStringLiteral("SELECT * FROM T"));
    // The forward-only result is read once into the Recordset that every benchmark shares.
    return Recordset::FromQuery(all);
}

void Columns(GridView &g)
{
    // Text or Number follows the same c % 3 rule as the table, so each column's type matches its
    // data; only the numeric columns get a format and a total.
    for (int c = 0; c < Cols; ++c) {
        GridColumnLayout &col =
            g.AddColumn(QStringLiteral("C%1").arg(c), QStringLiteral("Coluna %1").arg(c), QStringLiteral("C%1").arg(c),
                        1100, c % 3 == 0 ? GridDataType::Text : GridDataType::Number);
        if (c % 3 != 0) {
            col.format = QStringLiteral("0.00");
            col.totalFunction = 2;
        }
    }
    // The layout is read back after the columns exist, and only its groups change: C0 first, then
    // C3.
    GridLayout l = g.CurrentLayout();
    l.groups = {{1, QStringLiteral("C0"), 1}, {4, QStringLiteral("C3"), -1}};
    g.ApplyLayout(l);
}

void GridLoadAndShow(benchmark::State &state)
{
    for (auto _ : state) {
        // The grid is built inside the loop, so each repetition times construction, columns,
        // loading and showing together.
        GridView g;
        g.resize(1280, 800);
        Columns(g);
        g.SetRecordset(*g_rows);
        g.show();
        // processEvents runs the events queued by show, and grab renders the widget, so layout and
        // painting are part of the time.
        QApplication::processEvents();
        benchmark::DoNotOptimize(g.grab().width());
    }
}

void PlainLoadAndShow(benchmark::State &state)
{
    for (auto _ : state) {
        // The plain side copies every cell as text into a flat model, without groups or totals.
        QStandardItemModel model(Rows, Cols);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                model.setItem(r, c, new QStandardItem(g_rows->At(r, c).toString()));
        QTreeView view;
        view.resize(1280, 800);
        // Uniform row heights let the tree view skip measuring each row, keeping the reference as
        // fast as Qt allows.
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.grab().width());
    }
}

void GridRegroup(benchmark::State &state)
{
    // Construction, loading and showing happen once, before the loop, so only the regrouping and
    // the repaint are timed.
    GridView g;
    g.resize(1280, 800);
    Columns(g);
    g.SetRecordset(*g_rows);
    g.show();
    QApplication::processEvents();
    // flip starts false, and the grid starts grouped on C0 and C3, so the first run switches to C6
    // then C0. Runs then alternate, and every run changes the grouping.
    bool flip = false;
    for (auto _ : state) {
        GridLayout l = g.CurrentLayout();
        l.groups = flip ? QList<GridSortKey> {{1, QStringLiteral("C0"), 1}, {4, QStringLiteral("C3"), -1}}
                        : QList<GridSortKey> {{7, QStringLiteral("C6"), 1}, {1, QStringLiteral("C0"), 1}};
        flip = !flip;
        g.ApplyLayout(l);
        benchmark::DoNotOptimize(g.grab().width());
    }
}

void GridSort(benchmark::State &state)
{
    GridView g;
    g.resize(1280, 800);
    Columns(g);
    g.SetRecordset(*g_rows);
    g.show();
    QApplication::processEvents();
    // order alternates between 1 and -1, so every run re-sorts column 2 rather than finding it
    // already sorted.
    int order = 1;
    for (auto _ : state) {
        g.AddSortKey(2, order, 1);
        order = -order;
        benchmark::DoNotOptimize(g.grab().width());
    }
}

void PlainSort(benchmark::State &state)
{
    QStandardItemModel model(Rows, Cols);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            model.setItem(r, c, new QStandardItem(g_rows->At(r, c).toString()));
    QTreeView view;
    view.resize(1280, 800);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        // The items hold text, so the model compares the cells of column 2 as strings.
        model.sort(2, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        benchmark::DoNotOptimize(view.grab().width());
    }
}

// Each benchmark is one iteration repeated 10 times, reported by its aggregates; RatioReporter
// keeps the median under the function's name.
BENCHMARK(GridLoadAndShow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(PlainLoadAndShow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(GridRegroup)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(GridSort)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(PlainSort)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

// Reads VmRSS from /proc/self/status in KiB; this returns 0 when the file or the line is missing,
// as on systems without /proc.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        // Skips the rest of the current line, up to 4,096 characters, so only the first word of
        // each line is compared with the key.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // An existing QT_QPA_PLATFORM is kept, and offscreen is used otherwise; this must happen
    // before QApplication exists, since the platform plugin is chosen when it is constructed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const long before = ResidentKiB();
    Recordset rows = MakeRows();
    // The difference is how much the whole process grew while MakeRows ran, not just the
    // recordset.
    const long afterRows = ResidentKiB();
    g_rows = &rows;
    long gridKiB = 0;
    {
        GridView g;
        // The columns are added before the first reading, so gridKiB counts only what SetRecordset
        // adds; the grid is destroyed at the end of the scope, before the benchmarks run.
        Columns(g);
        const long b = ResidentKiB();
        g.SetRecordset(rows);
        gridKiB = ResidentKiB() - b;
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A benchmark that did not run reads as 0, and each ratio below is printed as 0 in that case.
    auto m = [&](const char *name) { return reporter.medians.count(name) ? reporter.medians[name] : 0.0; };
    std::printf("\n%d rows x %d columns, two group levels (medians of 10, ms):\n", Rows, Cols);
    std::printf("  load + show   grid %.1f   plain tree view (flat) %.1f   ratio %.2f\n", m("GridLoadAndShow"),
                m("PlainLoadAndShow"), m("PlainLoadAndShow") > 0 ? m("GridLoadAndShow") / m("PlainLoadAndShow") : 0);
    std::printf("  regroup       grid %.1f\n", m("GridRegroup"));
    std::printf("  sort          grid %.1f   plain model sort %.1f   ratio %.2f\n", m("GridSort"), m("PlainSort"),
                m("PlainSort") > 0 ? m("GridSort") / m("PlainSort") : 0);
    std::printf("  memory        rows in memory %ld KiB, grid tree over them %ld KiB\n", afterRows - before, gridKiB);
    return 0;
}
