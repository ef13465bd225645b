// What an operator's action costs in the production engine at a small plant and at a large
// one: put an order in line, register one piece line, register a position, conclude all
// pieces of one order at a post. Each runs 20 times in a transaction that is rolled back,
// so every run finds the same plant. The table at the end gives the median of each at
// both sizes and their ratio, on SQLite and (with VORTA_BENCH_PG set to an administrator's
// connection string) on PostgreSQL. Goal: under 100 ms each, ratio under 1.5.
//
// Sizes: VORTA_BENCH_SMALL (default 10000) and VORTA_BENCH_LARGE (default 1000000) piece
// lines. The plants are made afresh at every run (a minute or two at a million lines).
#include "BasesBench.h"
#include "PlantGenerator.h"
#include "RatioReporter.h"

#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/ProgramFolder.h"
#include "production/clsMoveStockProducao.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 20;

struct Plant
{
    std::string engine;
    qint64 lines = 0;
    std::unique_ptr<Connection> db;
    qint32 waitingOrder = 0; // never put in line
    qint32 workOrder = 0; // in line at both posts
};

std::vector<std::unique_ptr<Plant>> g_plants;
TemposPorTamanho g_times;

std::unique_ptr<Plant> makePlant(BasesBench &bases, const std::string &engine, qint64 lines)
{
    auto plant = std::make_unique<Plant>();
    plant->engine = engine;
    plant->lines = lines;
    plant->db = bases.Nova(engine, QStringLiteral("production_%1").arg(lines));
    QElapsedTimer clock;
    clock.start();
    PlantGenerator::Generate(*plant->db, lines);
    std::fprintf(stderr, "%s plant of %lld piece lines made in %.1f s\n", engine.c_str(), static_cast<long long>(lines),
                 clock.elapsed() / 1000.0);

    const qint32 orders = PlantGenerator::Orders(lines);
    plant->waitingOrder = orders / 2;
    plant->workOrder = orders / 2 + 1;
    ClsProdItens engineObject(*plant->db, ContextoTrabalhoTerminal());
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
        ClsProdItens engine(*plant->db, ContextoTrabalhoTerminal());
        Transaction t(*plant->db);
        const auto start = std::chrono::steady_clock::now();
        const bool done = op(engine, *plant);
        const double seconds = Segundos(start);
        t.Rollback();
        if (!done) {
            state.SkipWithError(qPrintable(engine.Mensagem()));
            break;
        }
        state.SetIterationTime(seconds);
        g_times.Junta(plant->engine, name, plant->lines, seconds);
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    clsMoveStockProducao::Instala();
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));

    BasesBench bases(dir.path());

    // VORTA_BENCH_TRACE=1 (with QT_LOGGING_RULES="vorta.db.sql.debug=true") lists every statement.
    Connection::SetTracing(qEnvironmentVariableIsSet("VORTA_BENCH_TRACE"));
    for (const std::string &engine : BasesBench::Motores()) {
        for (qint64 lines : BasesBench::Tamanhos()) {
            g_plants.push_back(makePlant(bases, engine, lines));
            Plant *plant = g_plants.back().get();
            for (const auto &[name, op] : operations())
                RegistaCronometrado(
                    engine + "/" + std::to_string(lines) + "/" + name, Runs,
                    [plant, name = name, op = op](benchmark::State &s) { measure(s, plant, name, op); });
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    g_times.Imprime(Runs);
    g_plants.clear();
    benchmark::Shutdown();
    return 0;
}
