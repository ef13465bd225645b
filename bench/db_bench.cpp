// Compares our data-access layer with plain Qt SQL doing the same work on the same
// database, SQLite and PostgreSQL side by side: fetching 100,000 rows into memory, and
// 10,000 single-row updates. The ratios that matter are printed at the end (ours / plain);
// the goal is 1.3 or less. PostgreSQL comes from VORTA_BENCH_PG, else VORTA_TEST_PG.
#include "BasesBench.h"
#include "RatioReporter.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// FetchRows is both the number of rows inserted and the number each fetch reads back; the updates
// touch Ids 0 to 9,999, a subset of those rows.
constexpr int FetchRows = 100000;
constexpr int UpdateCount = 10000;

void createData(const QString &text)
{
    // Create::IfMissing lets the same connection text create the database before the table and
    // rows go in.
    Connection db(text, Connection::DefaultTimeout, Connection::Create::IfMissing);
    db.Open();
    db.Execute(QStringLiteral("CREATE TABLE Peca (Id INTEGER PRIMARY KEY, Nome VARCHAR(40), Qtd NUMERIC(19,4), Data "
                              "VARCHAR(10), Estado SMALLINT)"));
    // All 100,000 inserts go in one transaction, so the engine commits once instead of once per
    // row.
    db.BeginTrans();
    const QString insert = QStringLiteral("INSERT INTO Peca (Id, Nome, Qtd, Data, Estado) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < FetchRows; ++i)
        db.Execute(insert, {i, QStringLiteral("Peca %1").arg(i), i * 0.25, QStringLiteral("2024-03-05"), i % 4});
    db.CommitTrans();
    // ANALYZE refreshes the planner statistics after the load, so both sides query a table whose
    // statistics match its contents.
    db.Execute(QStringLiteral("ANALYZE"));
}

// Both sides run these exact texts, so any difference in time comes from the layer around them.
const QString selectAll = QStringLiteral("SELECT Id, Nome, Qtd, Data, Estado FROM Peca");
// Each run adds 1 to Qtd in rows 0 to 9,999; the values drift across repetitions, but the work
// done per run stays the same.
const QString updateOne = QStringLiteral("UPDATE Peca SET Qtd = Qtd + 1 WHERE Id = ?");

// Plain Qt SQL on a Qt connection of its own, made like ours.
class Plain
{
public:
    // Our connection is opened first, and cloneDatabase copies its driver and settings under
    // m_name. The plain side therefore connects with the same options, and m_ours stays open for
    // as long as Plain lives.
    Plain(const QString &text, const char *name)
        : m_ours(text)
        , m_name(QString::fromLatin1(name))
    {
        m_ours.Open();
        m_db = QSqlDatabase::cloneDatabase(m_ours.Database(), m_name);
        m_db.open();
    }
    // The connection is closed and the handle dropped before removeDatabase, because Qt warns when
    // a connection name is removed while a QSqlDatabase still refers to it.
    ~Plain()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &Db() { return m_db; }

private:
    Connection m_ours;
    QString m_name;
    QSqlDatabase m_db;
};

void OursFetch(benchmark::State &state, const QString &text)
{
    Connection db(text);
    db.Open();
    for (auto _ : state) {
        // Each iteration reads the whole result into a Recordset; passing the row count to
        // DoNotOptimize keeps the call from being dropped.
        Recordset rs = db.Query(selectAll);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

void PlainFetch(benchmark::State &state, const QString &text)
{
    Plain plain(text, "plain-fetch");
    for (auto _ : state) {
        // The same work as a recordset: every value of every row read and kept.
        QSqlQuery q(plain.Db());
        // Forward-only lets the driver skip keeping rows for scrolling back; the values list keeps
        // them instead, as the recordset does.
        q.setForwardOnly(true);
        q.exec(selectAll);
        QList<QVariant> values;
        int rows = 0;
        while (q.next()) {
            // 5 is the number of columns in selectAll.
            for (int i = 0; i < 5; ++i)
                values.append(q.value(i));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

void OursUpdate(benchmark::State &state, const QString &text)
{
    Connection db(text);
    db.Open();
    for (auto _ : state) {
        // One transaction per iteration, on both sides, wraps the 10,000 updates.
        db.BeginTrans();
        for (int i = 0; i < UpdateCount; ++i)
            benchmark::DoNotOptimize(db.Execute(updateOne, {i}));
        db.CommitTrans();
    }
}

void PlainUpdate(benchmark::State &state, const QString &text)
{
    Plain plain(text, "plain-update");
    QSqlDatabase &db = plain.Db();
    QSqlQuery q(db);
    // The statement is prepared once, outside the loop, so only binding and running are timed.
    q.prepare(updateOne);
    for (auto _ : state) {
        db.transaction();
        for (int i = 0; i < UpdateCount; ++i) {
            q.bindValue(0, i);
            q.exec();
            benchmark::DoNotOptimize(q.numRowsAffected());
        }
        db.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BasesBench bases(dir);
    for (const auto &[engine, text] : bases.Ligacoes()) {
        createData(text);
        // The lambda captures this copy by value, so each registered benchmark holds its own
        // connection text for when it runs after the loop.
        const QString t = text;
        for (const auto &[name, fn] :
             std::vector<std::pair<std::string, void (*)(benchmark::State &, const QString &)>> {
                 {"OursFetch", OursFetch},
                 {"PlainFetch", PlainFetch},
                 {"OursUpdate", OursUpdate},
                 {"PlainUpdate", PlainUpdate}})
            benchmark::RegisterBenchmark((engine + "/" + name).c_str(), [f = fn, t](benchmark::State &s) {
                f(s, t);
            })->Unit(benchmark::kMillisecond);
    }

    // Registration comes before Initialize; Initialize then applies the command-line filters to
    // these names.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    for (const auto &[engine, text] : bases.Ligacoes()) {
        // The names are rebuilt as engine + "/" + name, matching the registration; Ratio gives 0
        // when either benchmark was filtered out or failed.
        const auto ratio = [&reporter, &e = engine](const char *ours, const char *plain) {
            return reporter.Ratio(e + "/" + ours, e + "/" + plain);
        };
        std::printf("%-10s ratio fetch %d rows (ours / plain Qt SQL): %.2f\n", engine.c_str(), FetchRows,
                    ratio("OursFetch", "PlainFetch"));
        std::printf("%-10s ratio %d single-row updates (ours / plain Qt SQL): %.2f\n", engine.c_str(), UpdateCount,
                    ratio("OursUpdate", "PlainUpdate"));
    }
    return 0;
}
