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
#include "ListPlant.h"
#include "PlantGenerator.h"

#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/ProgramFolder.h"
#include "screens/orders/ConsultaListaEnc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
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
std::map<std::string, std::map<std::string, std::map<qint64, std::vector<double>>>> g_times;

// The list's plant, with the analyser's figures for the planner.
void completePlant(Connection &db, qint64 lines)
{
    ListPlant::Complete(db, PlantGenerator::Orders(lines));
    db.Execute(QStringLiteral("ANALYZE"));
}

std::unique_ptr<Plant> makePlant(const std::string &engine, qint64 lines, const QString &folder)
{
    auto plant = std::make_unique<Plant>();
    plant->engine = engine;
    plant->lines = lines;
    plant->db = PlantGenerator::FreshDatabase(engine, folder, QStringLiteral("vorta_benchlist_%1").arg(lines));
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
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qint64 rows = 0;
        for (int i = 0; i < loads; ++i) {
            QString sql;
            bool recusada = false;
            rows = ExecutaListaEnc(*plant->db, filtro(), dialect, sql, recusada).RecordCount();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rows != OpenOrders / 2) {
            state.SkipWithError("unexpected rows");
            break;
        }
        state.SetIterationTime(seconds);
        g_times[plant->engine][name][plant->lines].push_back(seconds);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
    const std::vector<std::pair<std::string, int>> operations {{"open the list", 1}, {"open and one refresh", 2}};
    for (const std::string &engine : engines) {
        for (qint64 lines : {small, large}) {
            g_plants.push_back(makePlant(engine, lines, dir.path()));
            Plant *plant = g_plants.back().get();
            for (const auto &[name, loads] : operations)
                benchmark::RegisterBenchmark(
                    (engine + "/" + std::to_string(lines) + "/" + name).c_str(),
                    [plant, name = name, loads = loads](benchmark::State &s) { measure(s, plant, name, loads); })
                    ->UseManualTime()
                    ->Iterations(Runs)
                    ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nMedian of %d runs (ms) and ratio large/small plant\n", Runs);
    for (const auto &[engine, ops] : g_times)
        for (const auto &[op, sizes] : ops)
            if (sizes.size() == 2) {
                const double s = median(sizes.begin()->second) * 1000, l = median(sizes.rbegin()->second) * 1000;
                std::printf("%-12s %-24s %9.2f ms %9.2f ms %6.2f  (%lld / %lld piece lines)\n", engine.c_str(),
                            op.c_str(), s, l, s > 0 ? l / s : 0.0, static_cast<long long>(sizes.begin()->first),
                            static_cast<long long>(sizes.rbegin()->first));
            }
    g_plants.clear();
    benchmark::Shutdown();
    return 0;
}
