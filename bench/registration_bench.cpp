// The production registration of one order on its own, at a plant of 10,000 piece lines
// and at one of 1,000,000, SQLite and PostgreSQL side by side in one run: an order of 50
// positions waiting at the last step of its route is concluded as the position screen
// does (every position registered, then ProcessarStockEncomenda: production documents
// written, stock posted), in a transaction rolled back afterwards, so every run finds the
// same order. Timed is the registration alone; counted, in a run after the timed ones, are
// the statements the data layer ran and the statements prepared on the server, for the
// registration and for the whole conclusion. The connection lives through the runs, as a
// terminal's does, so the count is of a connection that has concluded before.
//
// Sizes: VORTA_BENCH_SMALL (default 10000) and VORTA_BENCH_LARGE (default 1000000) piece
// lines. PostgreSQL comes from VORTA_BENCH_PG, else VORTA_TEST_PG.
#include "BasesBench.h"
#include "PlantGenerator.h"
#include "ProductionPlant.h"
#include "RatioReporter.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/system/ProgramFolder.h"
#include "production/ClsProdItens.h"
#include "production/clsMoveStockProducao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
constexpr int Positions = 50;
const ContextoTrabalho Contexto {QDate(2026, 12, 21), QStringLiteral("BENCH"), 7};

struct Plant
{
    std::string engine;
    qint64 lines = 0;
    std::unique_ptr<Connection> db;
    ProductionPlant::Order order;
};

// What one conclusion sent: statements the data layer ran and, on PostgreSQL, statements
// prepared on the server (-1 on SQLite), for the registration and for the whole conclusion.
struct Counts
{
    qint64 registrationStatements = 0;
    qint64 registrationPrepares = -1;
    qint64 statements = 0;
    qint64 prepares = -1;
};

// engine -> lines -> seconds of every timed run
std::map<std::string, std::map<qint64, std::vector<double>>> g_times;
// engine -> lines -> the counts of a run after the timed ones
std::map<std::string, std::map<qint64, Counts>> g_counts;
std::map<std::string, std::string> g_refusals;

// The statements of the data layer's trace are counted while it is on.
qint64 g_traced = 0;
QtMessageHandler g_previousHandler = nullptr;

void countTraced(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "vorta.db.sql") == 0)
        ++g_traced;
    else if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// Qt's PostgreSQL driver names the statements it prepares with one counter for the process;
// the highest name the session holds is the number of prepares so far (the statement
// prepared last is always kept). -1 on SQLite.
qint64 preparedSoFar(Connection &db)
{
    if (db.Engine() != ConnectionString::Engine::PostgreSQL)
        return -1;
    qint64 highest = 0;
    for (Recordset r = db.Query(QStringLiteral("SELECT name FROM pg_prepared_statements")); !r.IsEOF(); r.MoveNext()) {
        const QString name = r.Text(QStringLiteral("name"));
        if (name.startsWith(QStringLiteral("qpsqlpstmt_")))
            highest = std::max(highest, name.mid(11).toLongLong(nullptr, 16));
    }
    return highest;
}

// Concludes the order and rolls back; with `counts`, counts what was sent instead of timing.
bool conclude(Plant &p, double *seconds, Counts *counts)
{
    ClsProdItens engine(*p.db, Contexto);
    Transaction t(*p.db);
    const auto tracing = [&](bool on) {
        if (counts)
            Connection::SetTracing(on);
    };
    const qint64 prepared0 = counts ? preparedSoFar(*p.db) : 0;
    g_traced = 0;
    tracing(true);
    const bool concluded =
        engine.ConcluirTodosProdutos(p.order.id, ProductionPlant::Exped, false, false) || engine.Tudofeito();
    tracing(false);
    const qint64 traced1 = g_traced;
    const qint64 prepared1 = counts ? preparedSoFar(*p.db) : 0;
    tracing(true);
    const auto begin = std::chrono::steady_clock::now();
    const bool done = concluded && engine.ProcessarStockEncomenda(p.order.id, Contexto.DataTrabalho);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    tracing(false);
    if (counts) {
        const qint64 prepared2 = preparedSoFar(*p.db);
        counts->registrationStatements = g_traced - traced1;
        counts->statements = g_traced;
        if (prepared0 >= 0) {
            counts->registrationPrepares = prepared2 - prepared1;
            counts->prepares = prepared2 - prepared0;
        }
    }
    t.Rollback();
    if (!done)
        g_refusals[p.engine] = engine.Mensagem().toStdString();
    return done;
}

void registration(benchmark::State &state, Plant *p)
{
    double s = 0;
    for (auto _ : state) {
        if (!conclude(*p, &s, nullptr)) {
            state.SkipWithError(g_refusals[p->engine].c_str());
            return;
        }
        state.SetIterationTime(s);
        g_times[p->engine][p->lines].push_back(s);
    }
    Counts counts;
    if (conclude(*p, &s, &counts))
        g_counts[p->engine][p->lines] = counts;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    clsMoveStockProducao::Instala();
    benchmark::Initialize(&argc, argv);
    QTemporaryDir programa;
    ProgramFolder::SetPath(programa.path());
    g_previousHandler = qInstallMessageHandler(countTraced);

    BasesBench bases(programa.path());
    std::vector<std::unique_ptr<Plant>> plants;
    for (qint64 lines : BasesBench::Tamanhos()) {
        for (const std::string &engine : BasesBench::Motores()) {
            QElapsedTimer clock;
            clock.start();
            auto p = std::make_unique<Plant>();
            p->engine = engine;
            p->lines = lines;
            p->db = bases.Nova(engine, QStringLiteral("registration_%1").arg(lines));
            PlantGenerator::GenerateRealistic(*p->db, lines, PlantGenerator::Filling::Bulk);
            ProductionPlant::CompleteSchema(*p->db);
            p->order = ProductionPlant::OrderAtTheLastStep(*p->db, Positions, Contexto);
            std::fprintf(stderr, "%s plant of %lld piece lines made in %.1f s\n", engine.c_str(),
                         static_cast<long long>(lines), clock.elapsed() / 1000.0);
            Plant *raw = p.get();
            RegistaCronometrado(engine + "/" + std::to_string(lines) + "/production registration", Runs,
                                [raw](benchmark::State &s) { registration(s, raw); });
            plants.push_back(std::move(p));
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nProduction registration of an order of %d positions, median of %d runs\n", Positions, Runs);
    std::printf("(statements the data layer ran; prepares on the server, PostgreSQL only)\n");
    std::printf("%-11s %9s %10s %8s | %-23s | %-23s\n", "engine", "lines", "ms", "large/", "registration",
                "whole conclusion");
    std::printf("%-11s %9s %10s %8s | %11s %11s | %11s %11s\n", "", "", "", "small", "statements", "prepares",
                "statements", "prepares");
    for (const auto &[engine, bySize] : g_times) {
        double small = 0;
        for (const auto &[lines, times] : bySize) {
            const double m = Mediana(times) * 1000;
            if (small == 0)
                small = m;
            const Counts &c = g_counts[engine][lines];
            const auto prepares = [](qint64 x) { return x < 0 ? std::string("-") : std::to_string(x); };
            std::printf("%-11s %9lld %10.2f %8.2f | %11lld %11s | %11lld %11s\n", engine.c_str(),
                        static_cast<long long>(lines), m, small > 0 ? m / small : 0.0,
                        static_cast<long long>(c.registrationStatements), prepares(c.registrationPrepares).c_str(),
                        static_cast<long long>(c.statements), prepares(c.prepares).c_str());
        }
    }
    for (const auto &[engine, text] : g_refusals)
        std::printf("%s: the registration was refused: %s\n", engine.c_str(), text.c_str());
    plants.clear();
    benchmark::Shutdown();
    return 0;
}
