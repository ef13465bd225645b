// What an operator's action costs in the production engine at a small plant and at a large
// one: put an order in line, register one piece line, register a position, conclude all
// pieces of one order at a post. Each runs 20 times in a transaction that is rolled back,
// so every run finds the same plant. The table at the end gives the median of each at
// both sizes and their ratio, on SQLite and (with VORTA_BENCH_PG set to an administrator's
// connection string) on PostgreSQL. Goal: under 100 ms each, ratio under 1.5.
//
// Sizes: VORTA_BENCH_SMALL (default 10000) and VORTA_BENCH_LARGE (default 1000000) piece
// lines. The plants are made afresh at every run (a minute or two at a million lines).
#include "PlantGenerator.h"

#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/ProgramFolder.h"
#include "production/clsMoveStockProducao.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 20;

struct Plant
{
    std::string engine;
    qint64 lines = 0;
    QString connection;
    std::unique_ptr<Connection> db;
    qint32 waitingOrder = 0; // never put in line
    qint32 workOrder = 0; // in line at both posts
};

std::vector<std::unique_ptr<Plant>> g_plants;
// engine -> operation -> lines -> seconds of every run
std::map<std::string, std::map<std::string, std::map<qint64, std::vector<double>>>> g_times;

QString withDatabase(const QString &text, const QString &database)
{
    static const QRegularExpression re(QStringLiteral("(^|;)\\s*Database\\s*=[^;]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1Database=") + database);
    return out;
}

std::unique_ptr<Plant> makePlant(const std::string &engine, qint64 lines, const QString &folder)
{
    auto plant = std::make_unique<Plant>();
    plant->engine = engine;
    plant->lines = lines;
    if (engine == "SQLite") {
        plant->connection = QStringLiteral("Driver=SQLite3;Database=%1/plant_%2.db").arg(folder).arg(lines);
        Connection create(plant->connection, Connection::DefaultTimeout, Connection::Create::IfMissing);
        create.Open();
    } else {
        const QString admin = qEnvironmentVariable("VORTA_BENCH_PG");
        const QString name = QStringLiteral("vorta_bench_%1").arg(lines);
        Connection server(admin);
        server.Open();
        server.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        server.Execute(QStringLiteral("CREATE DATABASE ") + name);
        plant->connection = withDatabase(admin, name);
    }
    plant->db = std::make_unique<Connection>(plant->connection);
    plant->db->Open();
    QElapsedTimer clock;
    clock.start();
    PlantGenerator::Generate(*plant->db, lines);
    std::fprintf(stderr, "%s plant of %lld piece lines made in %.1f s\n", engine.c_str(), static_cast<long long>(lines),
                 clock.elapsed() / 1000.0);

    const qint32 orders = PlantGenerator::Orders(lines);
    plant->waitingOrder = orders / 2;
    plant->workOrder = orders / 2 + 1;
    ClsProdItens engineObject;
    engineObject.setAdoCn(plant->db.get());
    engineObject.setContexto(ContextoTrabalhoTerminal());
    Transaction t(*plant->db);
    if (!engineObject.ColocarEncomendaLinha(plant->workOrder, PlantGenerator::Corte, 0) ||
        !engineObject.ColocarEncomendaLinha(plant->workOrder, PlantGenerator::Mont, 2)) {
        std::fprintf(stderr, "put in line failed: %s\n", qPrintable(engineObject.Mensagem()));
        std::exit(1);
    }
    t.Commit();
    return plant;
}

using Operation = std::function<bool(ClsProdItens &, const Plant &)>;

void measure(benchmark::State &state, Plant *plant, const std::string &name, const Operation &op)
{
    for (auto _ : state) {
        ClsProdItens engine;
        engine.setAdoCn(plant->db.get());
        engine.setContexto(ContextoTrabalhoTerminal());
        Transaction t(*plant->db);
        const auto start = std::chrono::steady_clock::now();
        const bool done = op(engine, *plant);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        t.Rollback();
        if (!done) {
            state.SkipWithError(qPrintable(engine.Mensagem()));
            break;
        }
        state.SetIterationTime(seconds);
        g_times[plant->engine][name][plant->lines].push_back(seconds);
    }
}

const std::vector<std::pair<std::string, Operation>> &operations()
{
    static const std::vector<std::pair<std::string, Operation>> list = {
        {"put an order in line",
         [](ClsProdItens &e, const Plant &p) {
             return e.ColocarEncomendaLinha(p.waitingOrder, PlantGenerator::Corte, 0);
         }},
        {"register one piece line",
         [](ClsProdItens &e, const Plant &p) {
             const qint32 line = (p.workOrder - 1) * PlantGenerator::PiecesPerOrder + 1;
             return e.RegistarPecaPeca(0, 0, p.workOrder, PlantGenerator::Corte, line, 1, Currency(1.0), -1);
         }},
        {"register a position",
         [](ClsProdItens &e, const Plant &p) {
             const qint32 position = 2 * p.workOrder - 1;
             return e.RegistarPoduto(p.workOrder, position, PlantGenerator::Mont, position, 1, Currency(1.0), -1);
         }},
        {"conclude all of one order at a post",
         [](ClsProdItens &e, const Plant &p) {
             return e.ConcluirTodasPecas(0, p.workOrder, 0, PlantGenerator::Corte);
         }},
    };
    return list;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void printTable()
{
    std::printf("\nMedian of %d runs (ms) and ratio large/small plant\n", Runs);
    std::printf("%-12s %-38s %12s %12s %8s\n", "engine", "operation", "small", "large", "ratio");
    for (const auto &[engine, ops] : g_times) {
        for (const auto &[op, _] : operations()) {
            (void)_;
            const auto it = ops.find(op);
            if (it == ops.end() || it->second.size() < 2)
                continue;
            const double small = median(it->second.begin()->second) * 1000;
            const double large = median(it->second.rbegin()->second) * 1000;
            std::printf("%-12s %-38s %9.2f ms %9.2f ms %8.2f\n", engine.c_str(), op.c_str(), small, large,
                        small > 0 ? large / small : 0.0);
        }
    }
    std::printf("(small = %lld, large = %lld piece lines)\n",
                static_cast<long long>(g_times.empty() ? 0 : g_times.begin()->second.begin()->second.begin()->first),
                static_cast<long long>(g_times.empty() ? 0 : g_times.begin()->second.begin()->second.rbegin()->first));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    clsMoveStockProducao::Instala();
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));

    const qint64 small =
        qEnvironmentVariableIsSet("VORTA_BENCH_SMALL") ? qEnvironmentVariable("VORTA_BENCH_SMALL").toLongLong() : 10000;
    const qint64 large = qEnvironmentVariableIsSet("VORTA_BENCH_LARGE")
        ? qEnvironmentVariable("VORTA_BENCH_LARGE").toLongLong()
        : 1000000;
    std::vector<std::string> engines {"SQLite"};
    if (!qEnvironmentVariable("VORTA_BENCH_PG").isEmpty())
        engines.push_back("PostgreSQL");

    // VORTA_BENCH_TRACE=1 (with QT_LOGGING_RULES="vorta.db.sql.debug=true") lists every statement.
    Connection::SetTracing(qEnvironmentVariableIsSet("VORTA_BENCH_TRACE"));
    for (const std::string &engine : engines) {
        for (qint64 lines : {small, large}) {
            g_plants.push_back(makePlant(engine, lines, dir.path()));
            Plant *plant = g_plants.back().get();
            for (const auto &[name, op] : operations()) {
                benchmark::RegisterBenchmark(
                    (engine + "/" + std::to_string(lines) + "/" + name).c_str(),
                    [plant, name = name, op = op](benchmark::State &s) { measure(s, plant, name, op); })
                    ->UseManualTime()
                    ->Iterations(Runs)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    printTable();
    g_plants.clear();
    benchmark::Shutdown();
    return 0;
}
