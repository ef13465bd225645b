// What the order list of a station costs at a small plant and at a large one: opening the
// list (the query of the POSTO subset run and read) and one refresh (the same again, as
// Actualizar does), on the fixed plant of the engine benchmarks. Most of a real station's
// history is done: every order but the last 40 is concluded at MONT with its production
// ended weeks ago; of the 40, 20 are at the station and 20 in line. The table at the end
// gives the median of each at both sizes and their ratio, on SQLite and (with
// VORTA_BENCH_PG set to an administrator's connection string) on PostgreSQL. Goal: under
// 100 ms, ratio under 1.5.
//
// Sizes: VORTA_BENCH_SMALL (default 10000) and VORTA_BENCH_LARGE (default 1000000) piece
// lines.
#include "BasesBench.h"
#include "ListPlant.h"
#include "PlantGenerator.h"
#include "RatioReporter.h"

#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/ProgramFolder.h"
#include "screens/orders/ConsultaListaEnc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 20;
constexpr qint64 OpenOrders = ListPlant::OpenOrders;

struct Plant
{
    std::string engine;
    qint64 lines = 0;
    std::unique_ptr<Connection> db;
    qint64 rows = 0;
};

std::vector<std::unique_ptr<Plant>> g_plants;
TemposPorTamanho g_times;

// The list's plant, with the analyser's figures for the planner.
void completePlant(Connection &db, qint64 lines)
{
    ListPlant::Complete(db, PlantGenerator::Orders(lines));
    db.Execute(QStringLiteral("ANALYZE"));
}

std::unique_ptr<Plant> makePlant(BasesBench &bases, const std::string &engine, qint64 lines)
{
    auto plant = std::make_unique<Plant>();
    plant->engine = engine;
    plant->lines = lines;
    plant->db = bases.Nova(engine, QStringLiteral("orderlist_%1").arg(lines));
    QElapsedTimer clock;
    clock.start();
    PlantGenerator::Generate(*plant->db, lines);
    completePlant(*plant->db, lines);
    std::fprintf(stderr, "%s plant of %lld piece lines made in %.1f s\n", engine.c_str(), static_cast<long long>(lines),
                 clock.elapsed() / 1000.0);
    return plant;
}

FiltroListaEnc filtro()
{
    FiltroListaEnc f;
    f.tipoPosto = 2;
    f.idPosto = PlantGenerator::Mont;
    f.subconjunto = SubconjuntoEnc::Posto;
    f.hoje = QDate(2026, 12, 14);
    return f;
}

void measure(benchmark::State &state, Plant *plant, const std::string &name, int loads)
{
    const cls2004MotorSQL dialect = cls2004MotorSQL::For(*plant->db);
    g_times.Mede(state, plant->engine, name, plant->lines, [&] {
        qint64 rows = 0;
        for (int i = 0; i < loads; ++i) {
            QString sql;
            bool recusada = false;
            rows = ExecutaListaEnc(*plant->db, filtro(), dialect, sql, recusada).RecordCount();
        }
        return rows == OpenOrders / 2;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));
    BasesBench bases(dir.path());
    const std::vector<std::pair<std::string, int>> operations {{"open the list", 1}, {"open and one refresh", 2}};
    for (const std::string &engine : BasesBench::Motores()) {
        for (qint64 lines : BasesBench::Tamanhos()) {
            g_plants.push_back(makePlant(bases, engine, lines));
            Plant *plant = g_plants.back().get();
            for (const auto &[name, loads] : operations)
                RegistaCronometrado(
                    engine + "/" + std::to_string(lines) + "/" + name, Runs,
                    [plant, name = name, loads = loads](benchmark::State &s) { measure(s, plant, name, loads); });
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    g_times.Imprime(Runs);
    g_plants.clear();
    benchmark::Shutdown();
    return 0;
}
