// The long run of the load harness: 50 terminals on PostgreSQL (VORTA_BENCH_PG, a
// connection string to a server where the run's database, vorta_load_ and the process id,
// is made afresh and dropped at the end) and VORTA_LOAD_SQLITE_TERMINALS (5) on SQLite,
// side by side, each its own process registering, correcting and concluding the work of
// shared orders for VORTA_LOAD_SECONDS (default 30), the final post concluding orders with
// their production (documents and stock postings). Reported: committed actions a second,
// the median and 99th percentile of one action (begin to commit), of the registrations at
// each post, of each action at each post and of a conclusion with production at the final
// post, how long a begin waited, refusals, database failures, the orders whose production
// was registered, the faults struck and the invariant violations found afterwards (which
// must be 0). One terminal more receives the materials at changing prices; four are struck
// while they hold work uncommitted: one killed in a registration at CORTE, one killed
// inside a conclusion with production at EMBAL, and on PostgreSQL the same two again with
// their connections ended by the server instead.
#include "LoadPlant.h"
#include "LoadRun.h"
#include "PrivateCluster.h"

#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

int seconds()
{
    const int s = qEnvironmentVariableIntValue("VORTA_LOAD_SECONDS");
    return s > 0 ? s : 30;
}

// SQLite's terminals: VORTA_LOAD_SQLITE_TERMINALS, else 5.
int sqliteTerminals()
{
    const int n = qEnvironmentVariableIntValue("VORTA_LOAD_SQLITE_TERMINALS");
    return n > 0 ? n : 5;
}

// The run's own database, so that two runs on one server do not take each other's.
QString loadDatabase()
{
    return QStringLiteral("vorta_load_%1").arg(QCoreApplication::applicationPid());
}

QString freshPostgres(const QString &admin)
{
    Connection server(admin);
    server.Open();
    server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + loadDatabase() + QStringLiteral(" WITH (FORCE)"));
    server.Execute(QStringLiteral("CREATE DATABASE ") + loadDatabase());
    static const QRegularExpression database(QStringLiteral("(^|;)\\s*Database\\s*=[^;]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString text = admin;
    text.replace(database, QStringLiteral("\\1Database=") + loadDatabase());
    return text;
}

// VORTA_LOAD_RESTART: the second of the run at which the server restarts (0: never).
int restartAt()
{
    return qEnvironmentVariableIntValue("VORTA_LOAD_RESTART");
}

// `restart`, when given, restarts the server restartAt() seconds into the run.
void load(benchmark::State &state, QString connection, int terminals, int window,
          const std::function<bool()> &restart = {})
{
    static const char *const posts[] = {LoadPlant::Corte, LoadPlant::Mont, LoadPlant::Embal};
    for (auto _ : state) {
        LoadPlant plant;
        plant.orders = 40 * seconds();
        QMap<qint32, double> opening;
        QMap<qint32, QPair<double, double>> openingCosts;
        {
            Connection db(connection);
            plant.Build(db);
            opening = OpeningStock(db);
            openingCosts = OpeningCosts(db);
        }
        const bool server = connection.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive);
        // The victims: code, post, the action they hold at (any or "F"), and how they are struck.
        struct Victim
        {
            const char *code, *post, *kind;
            bool kill;
        };
        QList<Victim> victims {{"K1", LoadPlant::Corte, "", true}, {"K2", LoadPlant::Embal, "F", true}};
        if (server)
            victims << Victim {"X1", LoadPlant::Corte, "", false} << Victim {"X2", LoadPlant::Embal, "F", false};
        QList<TerminalSpec> specs;
        for (const Victim &v : std::as_const(victims)) {
            TerminalSpec t {QString::fromLatin1(v.code), QString::fromLatin1(v.post), 120, 200, *v.kind ? 1 : 5};
            t.holdKind = QString::fromLatin1(v.kind);
            t.window = window;
            specs << t;
        }
        for (int i = int(specs.size()); i < terminals; ++i) {
            TerminalSpec t {QStringLiteral("T%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                            QString::fromLatin1(posts[i % 3])};
            t.window = window;
            specs << t;
        }
        // And one more receives the materials at changing prices.
        specs << TerminalSpec {QStringLiteral("R1"), QString::fromLatin1(LoadPlant::Compras)};
        LoadRun run(QStringLiteral(VORTA_LOAD_TERMINAL), connection);
        QElapsedTimer clock;
        clock.start();
        run.Start(specs, seconds());
        int struck = 0;
        {
            Connection admin(connection);
            for (const Victim &v : std::as_const(victims)) {
                const QString hold =
                    run.WaitForLine(QString::fromLatin1(v.code), QStringLiteral("HOLD"), seconds() * 500);
                if (hold.isEmpty())
                    continue;
                if (v.kill)
                    run.Kill(QString::fromLatin1(v.code));
                else if (!admin
                              .Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {hold.section(u' ', 1).toInt()})
                              .toBool())
                    continue;
                ++struck;
            }
        }
        int restarts = 0;
        if (restart) {
            const qint64 left = qint64(restartAt()) * 1000 - clock.elapsed();
            if (left > 0)
                QThread::msleep(ulong(left));
            restarts += restart() ? 1 : 0;
        }
        const QList<TerminalLog> logs = run.Finish();
        Connection db(connection);
        const QStringList found = CheckInvariants(db, opening, openingCosts) + CheckLedger(db, logs);
        for (const QString &v : found.mid(0, 20))
            std::fprintf(stderr, "violation: %s\n", qPrintable(v));
        const LoadFigures f = LoadFigures::Of(logs, seconds());
        state.SetIterationTime(seconds());
        state.counters["committed/s"] = f.perSecond;
        state.counters["median_ms"] = f.medianMs;
        state.counters["p99_ms"] = f.p99Ms;
        state.counters["registration_median_ms"] = f.registrationMedianMs;
        state.counters["registration_p99_ms"] = f.registrationP99Ms;
        state.counters["final_median_ms"] = f.finalMedianMs;
        state.counters["final_p99_ms"] = f.finalP99Ms;
        state.counters["final_committed"] = f.byKind.value(QStringLiteral("F")).first;
        state.counters["final_refused"] = f.byKind.value(QStringLiteral("F")).second;
        state.counters["orders_produced"] =
            db.Scalar(QStringLiteral("SELECT COUNT(DISTINCT IdEntidade) FROM OrdemProducao WHERE EstadoOrdem = 5"))
                .toDouble();
        state.counters["wait_p99_ms"] = f.waitP99Ms;
        state.counters["wait_max_ms"] = f.waitMaxMs;
        state.counters["refused"] = f.refused;
        state.counters["failed"] = f.failed;
        state.counters["faults_struck"] = struck;
        state.counters["server_restarts"] = restarts;
        state.counters["violations"] = double(found.size());
        for (auto it = f.registrationsByStation.cbegin(); it != f.registrationsByStation.cend(); ++it) {
            state.counters[QString(it.key() + QStringLiteral("_registration_median_ms")).toStdString()] = it->medianMs;
            state.counters[QString(it.key() + QStringLiteral("_registration_p99_ms")).toStdString()] = it->p99Ms;
        }
        std::fprintf(stderr, "%s\n%s\n%s\n", qPrintable(f.Text()), qPrintable(f.SpreadLines().join(u'\n')),
                     qPrintable(LoadFigures::RefusalLines(logs).join(u'\n')));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("SYS"));

    const QString sqlite = QStringLiteral("Driver=SQLite3;Database=%1/load.db").arg(dir.path());
    {
        Connection create(sqlite, Connection::DefaultTimeout, Connection::Create::IfMissing);
        create.Open();
    }
    // A restart strikes a server of the run's own, never a shared one.
    PrivateCluster cluster;
    if (restartAt() > 0) {
        QString why;
        if (!cluster.Start(why)) {
            std::fprintf(stderr, "no private PostgreSQL cluster for the restart: %s\n", qPrintable(why));
            return 1;
        }
        const QString pg = cluster.ConnectionText(QStringLiteral("vorta_load"));
        benchmark::RegisterBenchmark(
            QStringLiteral("PostgreSQL/50 terminals, server restarted at %1 s").arg(restartAt()).toStdString().c_str(),
            [pg, &cluster](benchmark::State &s) { load(s, pg, 50, 12, [&cluster] { return cluster.Restart(); }); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    } else if (!qEnvironmentVariable("VORTA_BENCH_PG").isEmpty()) {
        const QString pg = freshPostgres(qEnvironmentVariable("VORTA_BENCH_PG"));
        benchmark::RegisterBenchmark("PostgreSQL/50 terminals", [pg](benchmark::State &s) { load(s, pg, 50, 12); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    const int local = sqliteTerminals();
    benchmark::RegisterBenchmark(QStringLiteral("SQLite/%1 terminals").arg(local).toStdString().c_str(),
                                 [sqlite, local](benchmark::State &s) { load(s, sqlite, local, 3); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (restartAt() <= 0 && !qEnvironmentVariable("VORTA_BENCH_PG").isEmpty()) {
        Connection server(qEnvironmentVariable("VORTA_BENCH_PG"));
        server.Open();
        server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + loadDatabase() + QStringLiteral(" WITH (FORCE)"));
    }
    return 0;
}
