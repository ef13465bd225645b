// Compares our data-access layer with plain Qt SQL doing the same work on the same SQLite
// file: fetching 100,000 rows into memory, and 10,000 single-row updates. The ratios that
// matter are printed at the end (ours / plain); the goal is 1.3 or less.
#include "RatioReporter.h"
#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int FetchRows = 100000;
constexpr int UpdateCount = 10000;

QTemporaryDir *g_dir = nullptr;

QString databaseFile()
{
    return g_dir->filePath(QStringLiteral("bench.db"));
}

QString connectionText()
{
    return QStringLiteral("Driver=SQLite3;Database=") + databaseFile();
}

void createData()
{
    Connection db(connectionText(), Connection::DefaultTimeout, Connection::Create::IfMissing);
    db.Open();
    db.Execute(QStringLiteral("CREATE TABLE Peca (Id INTEGER PRIMARY KEY, Nome VARCHAR(40), Qtd NUMERIC, Data "
                              "VARCHAR(10), Estado SMALLINT)"));
    db.BeginTrans();
    const QString insert = QStringLiteral("INSERT INTO Peca (Id, Nome, Qtd, Data, Estado) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < FetchRows; ++i)
        db.Execute(insert, {i, QStringLiteral("Peca %1").arg(i), i * 0.25, QStringLiteral("2024-03-05"), i % 4});
    db.CommitTrans();
}

const QString selectAll = QStringLiteral("SELECT Id, Nome, Qtd, Data, Estado FROM Peca");
const QString updateOne = QStringLiteral("UPDATE Peca SET Qtd = Qtd + 1 WHERE Id = ?");

void OursFetch(benchmark::State &state)
{
    Connection db(connectionText());
    db.Open();
    for (auto _ : state) {
        Recordset rs = db.Query(selectAll);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

void PlainFetch(benchmark::State &state)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain-fetch"));
    db.setDatabaseName(databaseFile());
    db.open();
    {
        for (auto _ : state) {
            // The same work as a recordset: every value of every row read and kept.
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(selectAll);
            QList<QVariant> values;
            int rows = 0;
            while (q.next()) {
                for (int i = 0; i < 5; ++i)
                    values.append(q.value(i));
                ++rows;
            }
            benchmark::DoNotOptimize(rows);
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plain-fetch"));
}

void OursUpdate(benchmark::State &state)
{
    Connection db(connectionText());
    db.Open();
    for (auto _ : state) {
        db.BeginTrans();
        for (int i = 0; i < UpdateCount; ++i)
            benchmark::DoNotOptimize(db.Execute(updateOne, {i}));
        db.CommitTrans();
    }
}

void PlainUpdate(benchmark::State &state)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain-update"));
    db.setDatabaseName(databaseFile());
    db.open();
    {
        QSqlQuery q(db);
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
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plain-update"));
}

BENCHMARK(OursFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(OursUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainUpdate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    createData();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ratio = [&](const char *ours, const char *plain) { return reporter.Ratio(ours, plain); };
    std::printf("\nratio fetch %d rows (ours / plain Qt SQL): %.2f\n", FetchRows, ratio("OursFetch", "PlainFetch"));
    std::printf("ratio %d single-row updates (ours / plain Qt SQL): %.2f\n", UpdateCount,
                ratio("OursUpdate", "PlainUpdate"));
    return 0;
}
