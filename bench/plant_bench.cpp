// What making a realistic plant costs: a plant of N piece lines (orders of 5-50 positions,
// 2-20 pieces a position, routes of 3-5 steps) written in bulk, and the small one also
// sent order by order through the work engine, on SQLite and (with VORTA_BENCH_PG set to
// an administrator's connection string) on PostgreSQL, side by side. Each run makes a new
// database.
//
// Before measuring, a plant of a few thousand lines is made both ways on each engine and
// their work rows compared: the bulk plant must be what sending would have left.
//
// Sizes: VORTA_BENCH_PLANT_LINES, comma-separated (default 10000); the million-line plant
// is asked for with VORTA_BENCH_PLANT_LINES=10000,1000000 (a few minutes).
#include "BasesBench.h"
#include "PlantGenerator.h"
#include "RatioReporter.h"

#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "production/clsMoveStockProducao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr qint64 CheckLines = 3000;
constexpr qint64 SendLines = 10000;

BasesBench *g_bases = nullptr;

// A new, empty database of the engine, open.
std::unique_ptr<Connection> freshDatabase(const std::string &engine)
{
    static int serial = 0;
    return g_bases->Nova(engine, QStringLiteral("plant_%1").arg(++serial));
}

void checkBulkMatchesSending(const std::string &engine)
{
    auto sent = freshDatabase(engine);
    auto bulk = freshDatabase(engine);
    PlantGenerator::GenerateRealistic(*sent, CheckLines, PlantGenerator::Filling::Send);
    PlantGenerator::GenerateRealistic(*bulk, CheckLines, PlantGenerator::Filling::Bulk);
    const QStringList a = PlantGenerator::WorkRows(*sent);
    const QStringList b = PlantGenerator::WorkRows(*bulk);
    if (a == b) {
        std::fprintf(stderr, "%s: the bulk plant of %lld piece lines has the %lld work rows that sending leaves\n",
                     engine.c_str(), static_cast<long long>(CheckLines), static_cast<long long>(a.size()));
        return;
    }
    std::fprintf(stderr, "%s: the bulk plant differs from the sent one (%lld rows against %lld)\n", engine.c_str(),
                 static_cast<long long>(b.size()), static_cast<long long>(a.size()));
    for (qsizetype i = 0, shown = 0; i < std::max(a.size(), b.size()) && shown < 10; ++i) {
        const QString x = a.value(i), y = b.value(i);
        if (x != y) {
            std::fprintf(stderr, "  sent: %s\n  bulk: %s\n", qPrintable(x), qPrintable(y));
            ++shown;
        }
    }
    std::exit(1);
}

void generate(benchmark::State &state, const std::string &engine, qint64 lines, PlantGenerator::Filling filling)
{
    for (auto _ : state) {
        auto db = freshDatabase(engine);
        QElapsedTimer clock;
        clock.start();
        const PlantGenerator::Shape shape = PlantGenerator::GenerateRealistic(*db, lines, filling);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["orders"] = double(shape.orders);
        state.counters["positions"] = double(shape.positions);
        state.counters["steps"] = double(shape.steps);
    }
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
    g_bases = &bases;
    for (const std::string &engine : BasesBench::Motores()) {
        checkBulkMatchesSending(engine);
        for (qint64 lines : BasesBench::TamanhosPlanta()) {
            benchmark::RegisterBenchmark(
                (engine + "/generate " + std::to_string(lines) + " piece lines in bulk").c_str(),
                [=](benchmark::State &s) { generate(s, engine, lines, PlantGenerator::Filling::Bulk); })
                ->UseManualTime()
                ->Iterations(lines > 100000 ? 1 : 3)
                ->Unit(benchmark::kSecond);
        }
        benchmark::RegisterBenchmark(
            (engine + "/generate " + std::to_string(SendLines) + " piece lines by sending").c_str(),
            [=](benchmark::State &s) { generate(s, engine, SendLines, PlantGenerator::Filling::Send); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime to make a plant (s)\n%-12s %-40s %10s\n", "engine", "plant", "seconds");
    for (const auto &[name, seconds] : reporter.times) {
        const auto slash = name.find('/');
        const auto end = name.find("/iterations");
        std::printf("%-12s %-40s %10.2f\n", name.substr(0, slash).c_str(),
                    name.substr(slash + 1, end - slash - 1).c_str(), seconds);
    }
    benchmark::Shutdown();
    return 0;
}
