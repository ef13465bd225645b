// Many terminals on shared orders, each its own process with its own connection, and the
// faults of the shop floor struck while they work: a terminal killed, its connection ended
// by the server, the server restarted, each also in the middle of an order's conclusion
// with its production at the final post. Afterwards the work data, the production
// documents and the stock keep every invariant and every terminal's committed work is
// there, nothing more.
#include "EngineFixture.h"
#include "LoadPlant.h"
#include "LoadRun.h"
#include "PrivateCluster.h"

#include "config/cls2004UserTarvo.h"

#include <QThread>

#include <iostream>

namespace {

const QString BusyText = QStringLiteral("The database is busy: another terminal has been writing to it for 1 seconds. "
                                        "Nothing was changed; try again.");

// The terminal that receives the materials at changing prices while the others work.
TerminalSpec receiving()
{
    return TerminalSpec {QStringLiteral("R1"), QString::fromLatin1(LoadPlant::Compras)};
}

QList<TerminalSpec> terminals(int n, const QList<TerminalSpec> &special = {})
{
    // A third of the terminals at each post, the final post with the fewest.
    static const char *const posts[] = {LoadPlant::Corte, LoadPlant::Mont, LoadPlant::Embal};
    QList<TerminalSpec> out = special;
    for (int i = int(special.size()); i < n; ++i)
        out << TerminalSpec {QStringLiteral("T%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                             QString::fromLatin1(posts[i % 3])};
    return out;
}

// Every refusal of the engine that a terminal may meet when another got there first, and
// nothing else: an "(ER)" text is a database error inside an operation.
void expectOnlyRefusals(const QList<TerminalLog> &logs)
{
    for (const TerminalLog &log : logs) {
        for (auto it = log.refusals.cbegin(); it != log.refusals.cend(); ++it)
            EXPECT_FALSE(it.key().startsWith(u"(ER)")) << log.code.toStdString() << ": " << it.key().toStdString();
    }
}

class LoadTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        UserTarvo().setCODIGO(QStringLiteral("SYS"));
        LoadPlant plant;
        plant.orders = Engine() == TestEngine::PostgreSQL ? 150 : 60;
        plant.Build(Db());
        opening = OpeningStock(Db());
        openingCosts = OpeningCosts(Db());
    }

    void ExpectSound(const QList<TerminalLog> &logs)
    {
        const QStringList violations = CheckInvariants(Db(), opening, openingCosts);
        EXPECT_TRUE(violations.isEmpty()) << violations.mid(0, 40).join(u'\n').toStdString();
        const QStringList ledger = CheckLedger(Db(), logs);
        EXPECT_TRUE(ledger.isEmpty()) << ledger.join(u'\n').toStdString();
    }

    int Count(const QString &sql) { return Db().Scalar(sql).toInt(); }

    LoadRun Run() { return LoadRun(QStringLiteral(VORTA_LOAD_TERMINAL), ConnectionText()); }

    // The final post's conclusions really registered production: without them the
    // document and stock invariants would hold over nothing.
    void ExpectProductionRegistered()
    {
        EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE EstadoOrdem = 5")), 0);
        EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE TipoDestDocumento = 4")), 0);
        EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento")), 0);
    }

    // The run goes on, however slow the machine, until an order was concluded at the final
    // post with its production: what the invariants of the documents and the stock are
    // checked over.
    static void AwaitProduction(LoadRun &run)
    {
        EXPECT_TRUE(run.WaitForAnyLine(QStringLiteral("OK F "), 60000)) << "no order concluded at the final post";
    }

    // A terminal held between its work and its commit, killed there; the others work on
    // (until an order was concluded at the final post with its production, when asked).
    void KillWhileHeld(const TerminalSpec &victim, int terminalCount, int seconds, bool untilProduction = false)
    {
        LoadRun run = Run();
        const QList<TerminalSpec> specs = terminals(terminalCount, {victim});
        run.Start(specs, seconds);
        ASSERT_FALSE(run.WaitForLine(victim.code, QStringLiteral("HOLD"), 30000).isEmpty());
        const int doneBefore = run.LinesSoFar(specs.last().code, QStringLiteral("OK"));
        run.Kill(victim.code);
        // The others are not held up by what the dead terminal had open: they commit work
        // after its death (however much they had done before it, which a slow build keeps low).
        EXPECT_FALSE(run.WaitForLine(specs.last().code, QStringLiteral("OK"), 10000, doneBefore).isEmpty());
        if (untilProduction)
            AwaitProduction(run);
        const QList<TerminalLog> logs = run.Finish();

        EXPECT_FALSE(logs.first().ended);
        EXPECT_TRUE(logs.first().inDoubt.isEmpty()) << "killed before it asked to commit";
        expectOnlyRefusals(logs);
        ExpectSound(logs);
    }

    // A terminal's connection ended by the server while it holds its work uncommitted.
    void TerminateWhileHeld(const TerminalSpec &victim, int terminalCount, int seconds)
    {
        LoadRun run = Run();
        run.Start(terminals(terminalCount, {victim}), seconds);
        const QString hold = run.WaitForLine(victim.code, QStringLiteral("HOLD"), 30000);
        ASSERT_FALSE(hold.isEmpty());
        EXPECT_TRUE(
            Db().Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {hold.section(u' ', 1).toInt()}).toBool());
        // It learns of the loss at its commit, connects again and commits more work.
        EXPECT_FALSE(run.WaitForLine(victim.code, QStringLiteral("LOST"), 30000).isEmpty());
        EXPECT_FALSE(run.WaitForLine(victim.code, QStringLiteral("CONNECT"), 30000, 1).isEmpty());
        EXPECT_FALSE(
            run.WaitForLine(victim.code, QStringLiteral("OK"), 30000, run.LinesSoFar(victim.code, QStringLiteral("OK")))
                .isEmpty());
        const QList<TerminalLog> logs = run.Finish();

        const TerminalLog &killed = logs.first();
        EXPECT_EQ(killed.lost, 1);
        EXPECT_GT(killed.CommittedAfter(QStringLiteral("LOST")), 0) << "the terminal connected again and worked on";
        expectOnlyRefusals(logs);
        // Its connection ended before it asked to commit: what it held is gone, certainly.
        ASSERT_EQ(killed.inDoubt.size(), 1) << "the terminal learnt of the loss at its commit";
        QList<TerminalLog> certain = logs;
        certain.first().inDoubt.clear();
        ExpectSound(certain);
    }

    // An EMBAL terminal that stops before committing each conclusion with production.
    static TerminalSpec FinalPostVictim(int holdMs)
    {
        TerminalSpec victim {QStringLiteral("V1"), QString::fromLatin1(LoadPlant::Embal), 120, holdMs, 1};
        victim.holdKind = QStringLiteral("F");
        return victim;
    }

    QMap<qint32, double> opening;
    QMap<qint32, QPair<double, double>> openingCosts;
};

TEST_P(LoadTest, ManyTerminalsOnSharedOrdersKeepEveryInvariant)
{
    const int n = Engine() == TestEngine::PostgreSQL ? 8 : 4;
    LoadRun run = Run();
    const QList<TerminalSpec> specs = terminals(n, {receiving()});
    run.Start(specs, 6);
    // However slow the machine, every terminal commits work and an order goes all the way.
    for (const TerminalSpec &t : specs)
        EXPECT_FALSE(run.WaitForLine(t.code, QStringLiteral("OK"), 30000).isEmpty()) << t.code.toStdString();
    AwaitProduction(run);
    // Each material received at two prices at least.
    EXPECT_FALSE(run.WaitForLine(QStringLiteral("R1"), QStringLiteral("OK E"), 30000, 3).isEmpty());
    const QList<TerminalLog> logs = run.Finish();

    for (const TerminalLog &log : logs) {
        EXPECT_TRUE(log.ended) << log.code.toStdString();
        EXPECT_GT(log.committed, 0) << log.code.toStdString();
        EXPECT_TRUE(log.failures.isEmpty()) << log.code.toStdString() << ": " << log.failures.firstKey().toStdString();
    }
    expectOnlyRefusals(logs);
    ExpectSound(logs);
    // The work went all the way: orders done at the final post, their production registered.
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE Tipo = 2 AND Estado = 2")), 0);
    ExpectProductionRegistered();
    // The materials were bought at changing prices while production issued them: their
    // average costs moved, and the invariants held them to the ledger.
    for (const qint32 material : LoadPlant::Materials(Db()))
        EXPECT_GT(Count(QStringLiteral("SELECT COUNT(DISTINCT ROUND(ValInMov / QtInMov, 2)) FROM Movimento "
                                       "WHERE TipoEntMov = 2 AND QtInMov > 0 AND IdProduto = %1")
                            .arg(material)),
                  1)
            << material;
    std::cout << LoadFigures::Of(logs, 6).Text().toStdString() << std::endl;
    std::cout << LoadFigures::RefusalLines(logs).join(u'\n').toStdString() << std::endl;
}

TEST_P(LoadTest, ATerminalKilledBetweenItsWorkAndItsCommitLosesThatWorkOnly)
{
    KillWhileHeld({QStringLiteral("V1"), QString::fromLatin1(LoadPlant::Corte), 120, 1500, 3}, 4, 6);
}

// Killed after the production documents were written and the stock posted, before the
// commit: none of it stays, and the order is concluded by another terminal or later.
TEST_P(LoadTest, ATerminalKilledInsideAConclusionWithProductionLeavesNoDocumentOrPosting)
{
    KillWhileHeld(FinalPostVictim(1500), 6, 8, true);
    ExpectProductionRegistered();
}

TEST_P(LoadTest, AConnectionEndedByTheServerMidTransactionRollsBackAndTheTerminalCarriesOn)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "an embedded database has no server to end a connection";
    TerminateWhileHeld({QStringLiteral("V1"), QString::fromLatin1(LoadPlant::Corte), 120, 800, 3}, 4, 6);
}

TEST_P(LoadTest, AConnectionEndedInsideAConclusionWithProductionRollsItBackWhole)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "an embedded database has no server to end a connection";
    TerminateWhileHeld(FinalPostVictim(800), 6, 8);
}

// SQLite lets one writer in at a time: the others wait their busy time-out, and a wait
// that runs out is a clear refusal that changed nothing.
TEST_P(LoadTest, OnSQLiteAWaitThatRunsOutEndsInAClearMessage)
{
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "the server's row locks make no terminal wait for a whole database";
    QList<TerminalSpec> specs =
        terminals(4, {{QStringLiteral("V1"), QString::fromLatin1(LoadPlant::Corte), 1, 1500, 2}});
    for (TerminalSpec &t : specs)
        t.timeoutSeconds = 1;
    LoadRun run = Run();
    run.Start(specs, 5);
    EXPECT_TRUE(run.WaitForAnyLine(QStringLiteral("BUSY "), 30000)) << "no terminal waited out its time-out";
    const QList<TerminalLog> logs = run.Finish();

    int busy = 0;
    for (const TerminalLog &log : logs) {
        EXPECT_TRUE(log.ended) << log.code.toStdString();
        for (auto it = log.failures.cbegin(); it != log.failures.cend(); ++it) {
            EXPECT_EQ(it.key(), BusyText) << log.code.toStdString();
            busy += it.value();
        }
    }
    EXPECT_GT(busy, 0) << "no terminal waited out its time-out";
    expectOnlyRefusals(logs);
    ExpectSound(logs);
    std::cout << LoadFigures::Of(logs, 5).Text().toStdString() << std::endl;
}

VORTA_INSTANTIATE_ENGINES(LoadTest);

TEST(LoadOnARestartedServer, CommittedWorkOutlivesTheRestartAndEveryTerminalCarriesOn)
{
    if (qEnvironmentVariable("VORTA_TEST_PG").isEmpty())
        GTEST_SKIP() << "PostgreSQL not available: VORTA_TEST_PG is not set";
    PrivateCluster cluster;
    QString why;
    ASSERT_TRUE(cluster.Start(why)) << why.toStdString();
    const QString text = cluster.ConnectionText(QStringLiteral("plant"));
    UserTarvo().setCODIGO(QStringLiteral("SYS"));
    QMap<qint32, double> opening;
    QMap<qint32, QPair<double, double>> openingCosts;
    {
        Connection db(text);
        LoadPlant plant;
        plant.orders = 150;
        plant.Build(db);
        opening = OpeningStock(db);
        openingCosts = OpeningCosts(db);
    }
    LoadRun run(QStringLiteral(VORTA_LOAD_TERMINAL), text);
    // The run lasts until every terminal has worked on after the restart, however slow the
    // machine. The restart strikes while an EMBAL terminal holds a conclusion with
    // production uncommitted, once every other terminal has worked on its first connection
    // (one that starts slowly, as in the sanitizer build, would otherwise meet only the
    // restarted server).
    TerminalSpec held {QStringLiteral("V1"), QString::fromLatin1(LoadPlant::Embal), 120, 2000, 2};
    held.holdKind = QStringLiteral("F");
    const QList<TerminalSpec> specs = terminals(6, {held, receiving()});
    run.Start(specs, 15);
    for (const TerminalSpec &t : specs) {
        if (t.code != held.code) {
            ASSERT_FALSE(run.WaitForLine(t.code, QStringLiteral("OK"), 30000).isEmpty()) << t.code.toStdString();
        }
    }
    ASSERT_FALSE(
        run.WaitForLine(held.code, QStringLiteral("HOLD"), 30000, run.LinesSoFar(held.code, QStringLiteral("HOLD")))
            .isEmpty());
    ASSERT_TRUE(cluster.Restart());
    // Every terminal notices, connects again and works on, however slow the machine.
    for (const TerminalSpec &t : specs) {
        EXPECT_FALSE(run.WaitForLine(t.code, QStringLiteral("CONNECT"), 60000, 1).isEmpty()) << t.code.toStdString();
        EXPECT_FALSE(run.WaitForLine(t.code, QStringLiteral("OK"), 60000, run.LinesSoFar(t.code, QStringLiteral("OK")))
                         .isEmpty())
            << t.code.toStdString();
    }
    const QList<TerminalLog> logs = run.Finish();

    for (const TerminalLog &log : logs) {
        EXPECT_TRUE(log.ended) << log.code.toStdString();
        EXPECT_GE(log.connects, 2) << log.code.toStdString() << " never noticed the restart";
        EXPECT_GT(log.CommittedAfter(QStringLiteral("CONNECT"), 1), 0) << log.code.toStdString() << " did not work on";
    }
    expectOnlyRefusals(logs);
    Connection db(text);
    const QStringList violations = CheckInvariants(db, opening, openingCosts);
    EXPECT_TRUE(violations.isEmpty()) << violations.mid(0, 40).join(u'\n').toStdString();
    const QStringList ledger = CheckLedger(db, logs);
    EXPECT_TRUE(ledger.isEmpty()) << ledger.join(u'\n').toStdString();
}

} // namespace
