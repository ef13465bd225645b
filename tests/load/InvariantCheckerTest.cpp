// The checker must see each kind of damage, or a clean report of a load run means nothing:
// a small plant, worked a little through the engine, is damaged in one way per case.
#include "EngineFixture.h"
#include "LoadPlant.h"
#include "LoadRun.h"

#include "config/cls2004UserTarvo.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

namespace {

// Every test starts from a two-order plant with the first order concluded at CORTE and one piece
// of the second registered there, so the checker sees finished and part-done work at once; opening
// is the stock taken after the build and before any of that work.
class InvariantCheckerTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the base fixture skipped this engine, nothing below may touch the database.
        if (IsSkipped())
            return;
        // T01 is also the code under which the ledger tests parse their terminal logs.
        UserTarvo().setCODIGO(QStringLiteral("T01"));
        LoadPlant plant;
        plant.orders = 2;
        plant.Build(Db());
        // Taken before any work, so the stock check measures every later movement against the
        // untouched plant.
        opening = OpeningStock(Db());
        // The lowest document is the first order; it serves both as IdDoc in the work tables and
        // as IdEntidade of its production orders in the step template below.
        order = Id(QStringLiteral("SELECT MIN(IdDocumento) FROM Documento"));
        corte = Id(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = 'CORTE'"));
        mont = Id(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = 'MONT'"));
        // The first order done at CORTE (MONT then in line), one piece of the second.
        Work([&](ClsProdItens &e) { return e.ConcluirTodasPecas(0, order, 0, corte); });
        const qint32 other = Id(QStringLiteral("SELECT MAX(IdDocumento) FROM Documento"));
        // The first piece line of the second order at CORTE, the line the damage cases rewrite.
        line = Id(QStringLiteral("SELECT MIN(IdWPecaLin) FROM WorkPecaLinha WHERE IdDoc = %1 AND IdWPT = %2")
                      .arg(other)
                      .arg(corte));
        // Leaves that line part-done with a quantity of one, which the cases below push past its
        // history or its state.
        Work([&](ClsProdItens &e) { return e.RegistarPecaPeca(0, 0, other, corte, line, 1, Currency(1.0), -1); });
    }

    qint32 Id(const QString &sql) { return qint32(Db().Scalar(sql).toInt()); }
    // Each piece of engine work runs in its own committed transaction with a fresh ClsProdItens; a
    // false result fails the test with the engine's message.
    void Work(const std::function<bool(ClsProdItens &)> &work)
    {
        Db().BeginTrans();
        ClsProdItens e(Db(), ContextoTrabalhoTerminal());
        ASSERT_TRUE(work(e)) << e.Mensagem().toStdString();
        Db().CommitTrans();
    }

    qint32 order = 0, corte = 0, mont = 0, line = 0;
    QMap<qint32, double> opening;
};

TEST_P(InvariantCheckerTest, APlantWorkedByTheEngineIsSound)
{
    // With nothing damaged, the checker reports nothing.
    EXPECT_EQ(CheckInvariants(Db(), opening), QStringList());
    TerminalLog log = TerminalLog::Parse(QStringLiteral("T01"), {QStringLiteral("OK P 13 1 1")});
    // A single OK line stands for all the work SetUp committed, and the ledger finds the database
    // agrees with it.
    EXPECT_EQ(CheckLedger(Db(), {log}), QStringList()) << "the first order's 24 pieces and one more";
}

TEST_P(InvariantCheckerTest, EachKindOfDamageIsReported)
{
    // One way of breaking the data: its label, the statements that do it and a fragment the report
    // must contain.
    struct Case
    {
        const char *damage;
        QStringList sql;
        const char *reported;
    };
    // Sets the work state of one post for every production order of an entity, so one template
    // breaks either a step or its successor.
    const QString step = QStringLiteral("UPDATE WorkOrdem SET EstadoWork = %1 WHERE IdWPT = %2 AND IdOrdem IN "
                                        "(SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = %3)");
    // Worked examples: line holds 1 through SetUp's history. Setting QtFeito to 2 with no history
    // leaves it summing to 1. Setting it to 3 and adding 2 to history balances that sum, so only
    // the 0..Qt range rule fails. Estado 2 on QtFeito 1 clashes with a state the quantities put at
    // 1. MONT at -1 while CORTE is done leaves it waiting.
    const QList<Case> cases {
        {"quantity without history",
         {QStringLiteral("UPDATE WorkPecaLinha SET QtFeito = 2, Estado = 2 WHERE IdWPecaLin = %1").arg(line)},
         "history sums to"},
        {"more than Qt",
         {QStringLiteral("UPDATE WorkPecaLinha SET QtFeito = 3 WHERE IdWPecaLin = %1").arg(line),
          QStringLiteral("INSERT INTO WorkHist (TipoWHT, IdTipo, OpWHT, QtWHT, ControloUser) VALUES (0, %1, 1, 2, 'X')")
              .arg(line)},
         "outside 0..Qt"},
        {"state against quantities",
         {QStringLiteral("UPDATE WorkPecaLinha SET Estado = 2 WHERE IdWPecaLin = %1").arg(line)},
         "its quantities give 1"},
        {"position against its pieces",
         {QStringLiteral("UPDATE WorkPeca SET Estado = 2 WHERE IdWPT = %1 AND IdDoc = %2").arg(mont).arg(order)},
         "its piece lines give 0"},
        {"step against its items", {step.arg(1).arg(corte).arg(order)}, "its items give 2"},
        {"next post not put in line", {step.arg(-1).arg(mont).arg(order)}, "still waits"},
        {"a production document twice",
         {QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TipoDestDocumento, IDEntidade, IdVendedor) "
                         "VALUES (7, 1, 4, 1, 1)"),
          QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TipoDestDocumento, IDEntidade, IdVendedor) "
                         "VALUES (7, 2, 4, 1, 1)")},
         "2 documents of type 7"},
        {"a gap in the numbers",
         {QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TipoDestDocumento, IDEntidade, IdVendedor) "
                         "VALUES (8, 1, 4, 1, 1)"),
          QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TipoDestDocumento, IDEntidade, IdVendedor) "
                         "VALUES (8, 3, 4, 2, 1)")},
         "numbered 1..3"},
        {"a number twice",
         {QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TipoDestDocumento, IDEntidade, IdVendedor) "
                         "VALUES (8, 1, 4, 1, 1)"),
          QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TipoDestDocumento, IDEntidade, IdVendedor) "
                         "VALUES (8, 1, 4, 2, 1)")},
         "with 1 distinct numbers"},
        {"concluded without documents",
         {QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 5 WHERE IdEntidade = %1").arg(order)},
         "concluded without production documents"},
        {"stock against its movements",
         {QStringLiteral("INSERT INTO Produto (RefProduto, QtStockProduto) VALUES ('P', 5)"),
          QStringLiteral("INSERT INTO Movimento (IdProduto, QtInMov, QtOutMov) VALUES ((SELECT MAX(IdProduto) FROM "
                         "Produto), 4, 1)")},
         "stock 5, opening and movements give 3"},
    };
    // Each case is checked inside its own transaction and rolled back after, so the checker sees
    // exactly one damage and the next case starts from the sound plant.
    for (const Case &c : cases) {
        Db().BeginTrans();
        for (const QString &sql : c.sql)
            Db().Execute(sql);
        const QStringList found = CheckInvariants(Db(), opening);
        Db().RollbackTrans();
        // Only containment is required, since one damage may also set off other reports.
        EXPECT_TRUE(found.join(u'\n').contains(QLatin1String(c.reported)))
            << c.damage << ": " << found.join(u'\n').toStdString();
    }
}

TEST_P(InvariantCheckerTest, TheLedgerTellsLostAndPhantomCommitsFromCommitsInDoubt)
{
    // Each call judges a log parsed as terminal T01's against the database SetUp left.
    const auto ledger = [&](const QStringList &lines) {
        return CheckLedger(Db(), {TerminalLog::Parse(QStringLiteral("T01"), lines)});
    };
    // One commit beyond the 13 that matched above is a phantom; one short of it means the database
    // holds work the log never committed.
    EXPECT_FALSE(ledger({QStringLiteral("OK P 14 1 1")}).isEmpty()) << "a commit the database does not have";
    EXPECT_FALSE(ledger({QStringLiteral("OK P 12 1 1")}).isEmpty()) << "work the log never committed";
    // Killed while committing: either outcome is sound.
    EXPECT_EQ(ledger({QStringLiteral("OK P 12 1 1"), QStringLiteral("PENDING 1")}), QStringList());
    EXPECT_EQ(ledger({QStringLiteral("OK P 13 1 1"), QStringLiteral("PENDING 1")}), QStringList());
    EXPECT_EQ(ledger({QStringLiteral("OK P 12 1 1"), QStringLiteral("PENDING 1"), QStringLiteral("LOST 1 x")}),
              QStringList());
    // A LOST 0 after PENDING tells the loss came before the commit, so the 13th commit the
    // database holds is reported.
    EXPECT_FALSE(
        ledger({QStringLiteral("OK P 12 1 1"), QStringLiteral("PENDING 1"), QStringLiteral("LOST 0 x")}).isEmpty())
        << "lost before the commit: the work must be gone";
}

// The materials bought at changing prices around a production that issues them: their
// average costs move, the figures, costs and document values stay true to the ledger, and
// each way of making them untrue is reported, a stale average cost first.
TEST_P(InvariantCheckerTest, CostsThatMoveAreCheckedAgainstTheLedger)
{
    // Costs are taken after SetUp's work and before any receipt, the base the cost checks start
    // from.
    const QMap<qint32, QPair<double, double>> costs = OpeningCosts(Db());
    const QList<qint32> materials = LoadPlant::Materials(Db());
    const qint32 embal = Id(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = 'EMBAL'"));
    const auto cost = [&](qint32 product) {
        return Db().Scalar(QStringLiteral("SELECT PMCProduto FROM Produto WHERE IdProduto = ?"), {product}).toDouble();
    };
    // Each material is received in its own committed transaction; a refused receipt fails the test
    // with its message.
    const auto receive = [&](double qt, double price) {
        for (const qint32 m : materials) {
            Db().BeginTrans();
            QString message;
            ASSERT_TRUE(LoadPlant::Receive(Db(), m, Currency(qt), Currency(price), message)) << message.toStdString();
            Db().CommitTrans();
        }
    };
    QList<double> before;
    for (const qint32 m : materials)
        before << cost(m);
    receive(20000, 11);
    // Two receipts at 11 and 17.5 move every material's average cost before production issues
    // them.
    receive(5000, 17.5);
    for (const qint32 l : {order * 10 + 1, order * 10 + 2})
        Work([&](ClsProdItens &e) { return e.ConcluirTodasPecas(0, order, l, mont); });
    // Either EMBAL concludes the products or everything is already done; only then is the order's
    // stock processed, which issues the materials.
    Work([&](ClsProdItens &e) {
        return (e.ConcluirTodosProdutos(order, embal, false, false) || e.Tudofeito()) &&
            e.ProcessarStockEncomenda(order, LoadPlant::WorkDate());
    });
    // Recorded so the first case can write back the average cost as it stood before the last
    // receipt.
    const double beforeLast = cost(materials.first());
    // A third price moves the average again, so beforeLast is stale afterwards.
    receive(8000, 21.25);
    for (qsizetype i = 0; i < materials.size(); ++i)
        EXPECT_NE(cost(materials.at(i)), before.at(i)) << materials.at(i);
    // Moved costs that still follow the ledger produce no report.
    EXPECT_EQ(CheckInvariants(Db(), opening, costs), QStringList());

    struct Case
    {
        const char *damage;
        QString sql;
        const char *reported;
    };
    const QString mdf = QString::number(materials.first());
    const QList<Case> cases {
        {"an average cost left as it was before the last receipt",
         QStringLiteral("UPDATE Produto SET PMCProduto = %1 WHERE IdProduto = %2").arg(beforeLast, 0, 'f', 4).arg(mdf),
         "its figures give"},
        {"an average cost's figures moved by what the ledger does not hold",
         QStringLiteral("UPDATE Produto SET ValAcCompPMC = ValAcCompPMC + 5 WHERE IdProduto = %1").arg(mdf),
         "average cost figures"},
        {"a receipt's value other than its ledger row's",
         QStringLiteral("UPDATE LinhaDocumento SET LiquidoLinhaDoc = LiquidoLinhaDoc + 1 WHERE IdLinhaDoc = "
                        "(SELECT MIN(IdLinDocValMov) FROM Movimento WHERE TipoEntMov = 2)"),
         "value"},
        {"an issue's valuation other than its ledger row's",
         QStringLiteral("UPDATE LinhaDocumento SET LiquidoLinhaDoc = LiquidoLinhaDoc + 1 WHERE IdLinhaDoc = "
                        "(SELECT MIN(IdLinDocValMov) FROM Movimento WHERE QtOutMov > 0)"),
         "value"},
        {"a receipt's quantity other than its ledger row's",
         QStringLiteral("UPDATE LinhaDocumento SET QuantLinhaDoc = QuantLinhaDoc + 1 WHERE IdLinhaDoc = "
                        "(SELECT MIN(IdLinDocQtMov) FROM Movimento WHERE TipoEntMov = 2)"),
         "quantity"},
    };
    // The same check-then-roll-back pattern as the damage cases, with the opening costs also
    // passed.
    for (const Case &c : cases) {
        Db().BeginTrans();
        Db().Execute(c.sql);
        const QStringList found = CheckInvariants(Db(), opening, costs);
        Db().RollbackTrans();
        EXPECT_TRUE(found.join(u'\n').contains(QLatin1String(c.reported)))
            << c.damage << ": " << found.join(u'\n').toStdString();
    }
}

// Runs every test above once per engine the fixture provides.
VORTA_INSTANTIATE_ENGINES(InvariantCheckerTest);

} // namespace
