// The stock totals of a production registration written at its end (AcumuladosAdiados):
// the same rows as when each statement runs at its turn, a refusal at the end as whole as
// one on the way, and a second registration that no longer waits for the first's totals.
#include "StockPlantFixture.h"

#include "base/MV2004RotinasBase.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/NumeracaoAdiada.h"
#include "config/ConfigBase.h"
#include "writers/production/ClsAutoDocProd.h"
#include "platform/db/DbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "stock/AcumuladosAdiados.h"
#include "terminal/Principal.h"

#include <functional>
#include <iterator>
#include <vector>
#include <optional>

namespace {

class DeferredTotalsTest : public StockPlantTest
{
protected:
    void SetUp() override
    {
        StockPlantTest::SetUp();
        if (IsSkipped())
            return;
        engine.emplace(Db(), WorkContext());
    }
    void TearDown() override
    {
        ConfigGlobal().setPmcCV(false);
        StockPlantTest::TearDown();
    }

    // Both production orders scheduled (not yet in production) and CORTE's pieces in line.
    void Schedule()
    {
        for (qint32 op : {op1, op2}) {
            qint32 order = op;
            ASSERT_TRUE(InTransaction([&] { return poster->AgendarTodasFases(order); }))
                << poster->MsgErro().toStdString();
        }
        ASSERT_TRUE(engine->ColocarEncomendaLinha(doc, corte, 0)) << engine->Mensagem().toStdString();
    }
    void ScheduleAndCut()
    {
        Schedule();
        ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodasPecas(0, doc, 0, corte); }))
            << engine->Mensagem().toStdString();
    }

    // Whether another terminal can change the product's rows (Produto and ArmProd) at once.
    bool Free(Connection &other, qint32 product)
    {
        try {
            Transaction t(other);
            other.Execute(QStringLiteral("UPDATE Produto SET Registo = Registo WHERE IdProduto = ?"), {product});
            other.Execute(QStringLiteral("UPDATE ArmProd SET Registo = Registo WHERE IdProduto = ?"), {product});
            t.Commit();
            return true;
        } catch (const DbError &) {
            return false;
        }
    }

    QString Rows() { return TotalsRows(); }

    struct Outcome
    {
        bool ok = false;
        QString message, rows;
    };
    // Concludes and registers the order at the final post, as the position screen does,
    // reads what it wrote and rolls it back.
    Outcome Register(bool deferred)
    {
        engine.emplace(Db(), WorkContext(), ClsProdItens::Copias {},
                       ClsProdItens::Opcoes {.acumuladosNoFim = deferred});
        Outcome o;
        Db().BeginTrans();
        o.ok = engine->ConcluirTodosProdutos(doc, mont, false, false) &&
            engine->ProcessarStockEncomenda(doc, QDate(2026, 12, 15));
        o.message = engine->Mensagem();
        o.rows = Rows();
        Db().RollbackTrans();
        return o;
    }
    void ExpectTheSameWithAndWithout(bool ok)
    {
        ExpectTheSameWithAndWithout(ok, [this](bool d) { return Register(d); });
    }
    void ExpectTheSameWithAndWithout(bool ok, const std::function<Outcome(bool)> &run)
    {
        const QString before = Rows();
        const Outcome atItsTurn = run(false);
        const Outcome atTheEnd = run(true);
        EXPECT_EQ(atItsTurn.ok, ok) << atItsTurn.message.toStdString();
        EXPECT_EQ(atTheEnd.ok, atItsTurn.ok);
        EXPECT_EQ(atTheEnd.message, atItsTurn.message);
        // What a refused registration left before its rollback is nobody's to read.
        if (ok) {
            EXPECT_EQ(atTheEnd.rows, atItsTurn.rows);
            EXPECT_NE(atTheEnd.rows, before);
        }
        EXPECT_EQ(Rows(), before);
    }

    std::optional<ClsProdItens> engine;
};

TEST_P(DeferredTotalsTest, BothProductionOrdersOfTheOrder)
{
    ScheduleAndCut();
    ExpectTheSameWithAndWithout(true);
}

// The load plant's order: both production orders make the cabinet from the same materials,
// so op2's entry reads the cabinet's last purchase price that op1's entry valuation set, and
// op2's consumption valuation reads the average cost that op1's recomputed (from 50, which
// MDF's figures do not give, to 7); in both average-cost modes.
TEST_P(DeferredTotalsTest, BothOrdersMakeTheSameProductFromTheSameMaterials)
{
    AddInput(phase1, orla, 5);
    AddInput(phase2, mdf, 2);
    Db().Execute(QStringLiteral("UPDATE Produto SET PMCProduto = 50, QtAcIniPMC = 0, ValAcIniPMC = 0, "
                                "QtAcCompPMC = 100, ValAcCompPMC = 700, QtPorValProduto = 0 WHERE IdProduto = ?"),
                 {mdf});
    ScheduleAndCut();
    for (const bool pmcCV : {false, true}) {
        SCOPED_TRACE(pmcCV ? "average cost over the cost of sales" : "average cost over the purchases");
        ConfigGlobal().setPmcCV(pmcCV);
        ExpectTheSameWithAndWithout(true);
    }
}

// In that order, nothing before the end of the registration holds the shared rows, as the
// reads of their prices are answered without running what waits for them (op2's entry
// valuation reads the cabinet's average cost after op1's entry moved its figures and op1's
// valuation recomputed it): another terminal changes them at once until Fecha, and waits
// after it.
TEST_P(DeferredTotalsTest, TheSharedRowsAreFreeUntilTheEndOfTheRegistration)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "SQLite's transaction holds the whole database";
    AddInput(phase1, orla, 5);
    AddInput(phase2, mdf, 2);
    ScheduleAndCut();
    Connection other(ConnectionText());
    other.Open();
    other.Execute(QStringLiteral("SET lock_timeout = '100ms'"));
    const auto free = [&](qint32 product) { return Free(other, product); };
    Db().BeginTrans();
    {
        // The registration's own object stays inactive under this one, which keeps its
        // statements to the Fecha below.
        AcumuladosAdiados totals(Db());
        ASSERT_TRUE(engine->ConcluirTodosProdutos(doc, mont, false, false) &&
                    engine->ProcessarStockEncomenda(doc, QDate(2026, 12, 15)))
            << engine->Mensagem().toStdString();
        for (const qint32 product : {mdf, orla, dobradica, armario})
            EXPECT_TRUE(free(product)) << product;
        ASSERT_TRUE(totals.Fecha()) << totals.DescErro().toStdString();
        for (const qint32 product : {mdf, orla, dobradica, armario})
            EXPECT_FALSE(free(product)) << product;
    }
    Db().RollbackTrans();
}

// op2 consumes a cabinet that op1 makes in the same registration: its consumption and the
// prices it is written and valued at follow op1's entry and valuation.
TEST_P(DeferredTotalsTest, TheSecondOrderConsumesWhatTheFirstMakes)
{
    AddInput(phase2, armario, 1, 2);
    ScheduleAndCut();
    ExpectTheSameWithAndWithout(true);
}

// op2 issues MDF after op1's valuation has recomputed its average cost (from 50, which its
// figures do not give, to 7): the issue carries the cost the figures give, though the cost
// was read before op1's statements ran. The valuations price at the sale price, so no read
// of the average cost runs op1's statements on the way.
TEST_P(DeferredTotalsTest, AnIssueAfterTheFirstOrdersValuationCarriesTheNewAverageCost)
{
    AddInput(phase2, mdf, 2);
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TpPvpTipoDoc = 1 WHERE CodTipoDoc = 'VSP'"));
    Db().Execute(QStringLiteral("UPDATE Produto SET PMCProduto = 50, QtAcIniPMC = 0, ValAcIniPMC = 0, "
                                "QtAcCompPMC = 100, ValAcCompPMC = 700, QtPorValProduto = 0 WHERE IdProduto = ?"),
                 {mdf});
    ScheduleAndCut();
    ExpectTheSameWithAndWithout(true);
    Db().BeginTrans();
    ASSERT_TRUE(engine->ConcluirTodosProdutos(doc, mont, false, false) &&
                engine->ProcessarStockEncomenda(doc, QDate(2026, 12, 15)))
        << engine->Mensagem().toStdString();
    QList<double> costs;
    for (Recordset rs = Db().Query(QStringLiteral("SELECT CustoVendaMov FROM Movimento WHERE IdProduto = ? "
                                                  "AND TipoOpMov = 5 AND IdDocQtMov > 0 ORDER BY IdMov"),
                                   {mdf});
         !rs.IsEOF(); rs.MoveNext())
        costs << rs.Text(0).toDouble();
    Db().RollbackTrans();
    EXPECT_EQ(costs, (QList<double> {150, 14})) << "3 at 50 before op1's valuation, 2 at 7 after it";
}

// A guard that fails when the statements run at the end refuses the registration with the
// text it gives at its turn, and the rollback leaves nothing.
TEST_P(DeferredTotalsTest, AGuardThatFailsRefusesTheWholeRegistration)
{
    ScheduleAndCut();
    Db().Execute(QStringLiteral("UPDATE Produto SET QtResProdProduto = 1 WHERE IdProduto = ?"), {mdf});
    ExpectTheSameWithAndWithout(false);
    Register(true);
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA DO PRODUTO:MDF19"));
}

// Two registrations that consume the same material on two connections: the second writes
// and commits while the first has written everything but its totals, which it no longer
// holds meanwhile; both end exact. (On SQLite a transaction holds the database from its
// begin, so there the second starts once the first has committed.)
TEST_P(DeferredTotalsTest, TwoRegistrationsInterleavedOnTheSameMaterialAreBothExact)
{
    AddInput(phase2, mdf, 2);
    ScheduleAndCut();
    const double stock = Stock(mdf), warehouse = Stock(mdf, QStringLiteral("QtStockProduto"), 1);
    const double pmc = Stock(mdf, QStringLiteral("PMCProduto"));
    const bool server = Engine() == TestEngine::PostgreSQL;
    Connection other(ConnectionText());
    other.Open();
    if (server)
        other.Execute(QStringLiteral("SET lock_timeout = '5s'")); // a wait for the first fails the test
    // One registration's consumption on `db`, start to commit; `meanwhile` runs once its
    // document is written and its totals wait for the end.
    const std::function<void(Connection &, qint32, qint32, const std::function<void()> &)> consume =
        [&](Connection &db, qint32 order, qint32 phase, const std::function<void()> &meanwhile) {
            Transaction t(db);
            NumeracaoAdiada numbering(db);
            AcumuladosAdiados totals(db);
            Cls2004Numeracao type(db);
            type.setContexto(ContextoTrabalhoTerminal());
            ASSERT_TRUE(type.CarregaDocumento(0, QStringLiteral("CPR"))) << type.DescErro().toStdString();
            ClsAutoDocProd writer(db, ContextoTrabalhoTerminal());
            writer.setDocData(QDate(2026, 12, 15));
            ASSERT_TRUE(writer.GeraDocumentoProducao(type, order, phase, 0, Currency()))
                << writer.MsgErro().toStdString();
            EXPECT_GT(totals.Pendentes(), 0);
            if (meanwhile)
                meanwhile();
            ASSERT_TRUE(totals.Fecha()) << totals.DescErro().toStdString();
            ASSERT_TRUE(numbering.Numera());
            t.Commit();
        };
    if (server) {
        consume(Db(), op1, phase1, [&] { consume(other, op2, phase2, {}); });
    } else {
        consume(Db(), op1, phase1, {});
        consume(other, op2, phase2, {});
    }

    EXPECT_DOUBLE_EQ(Stock(mdf), stock - 5);
    EXPECT_DOUBLE_EQ(Stock(mdf, QStringLiteral("QtStockProduto"), 1), warehouse - 5);
    EXPECT_DOUBLE_EQ(Stock(mdf, QStringLiteral("QtResProdProduto")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE IdProduto = ? AND TipoOpMov = 5 "
                                   "AND ROUND(CustoVendaMov, 4) = ROUND(QtOutMov * ?, 4)"),
                    {mdf, pmc}),
              2);
}

// The registrations and conclusions of the work screens, each from the order's production
// orders scheduled and not yet in production: the first of them puts the order into
// production, moving the finished product's quantity in production, which waits for the
// end of the registration. Each leaves the same totals, ledger, documents and work rows
// with the deferral as without it, and refuses with the same text.
class DeferredTotalsOfWork;
struct WorkCase
{
    const char *name;
    bool ok;
    // Run in the transaction before the actions (and rolled back with them).
    const char *prepare;
    std::vector<std::function<bool(ClsProdItens &, DeferredTotalsOfWork &)>> actions;
};

class DeferredTotalsOfWork : public DeferredTotalsTest
{
protected:
    Outcome Run(const WorkCase &c, bool deferred)
    {
        engine.emplace(Db(), WorkContext(), ClsProdItens::Copias {},
                       ClsProdItens::Opcoes {.acumuladosNoFim = deferred});
        Outcome o;
        Db().BeginTrans();
        if (*c.prepare != 0)
            Db().Execute(QString::fromUtf8(c.prepare), {armario});
        o.ok = true;
        for (const auto &action : c.actions) {
            if (!action(*engine, *this)) {
                o.ok = false;
                break;
            }
        }
        o.message = engine->Mensagem();
        o.rows = Rows() + WorkRows();
        Db().RollbackTrans();
        return o;
    }

public:
    bool Cut(ClsProdItens &e, double qt) { return e.RegistarPecaPeca(0, 0, doc, corte, piece1, 1, Currency(qt), -1); }
    bool AnnulPiece(ClsProdItens &e) { return e.RegistarPecaPeca(0, 0, doc, corte, piece2, 0, Currency(), -1); }
    // The last quantity registered on the piece line, reversed.
    bool Undo(ClsProdItens &e)
    {
        const Recordset h = Db().Query(QStringLiteral("SELECT IdWHT, QtWHT FROM WorkHist WHERE TipoWHT = 0 AND "
                                                      "IdTipo = ? AND OpWHT = 1 ORDER BY IdWHT DESC"),
                                       {piece1});
        return e.RegistarPecaPeca(0, 0, doc, corte, piece1, 1, -TextoParaValor(h.Text(QStringLiteral("QtWHT"))),
                                  qint32(h.Int(QStringLiteral("IdWHT"))));
    }
    bool CutAll(ClsProdItens &e) { return e.ConcluirTodasPecas(0, doc, 0, corte); }
    bool Position(ClsProdItens &e, qint16 operation, double qt)
    {
        return e.RegistarPoduto(doc, line1, mont, pos1, operation, Currency(qt), -1);
    }
    bool ConcludeWithProduction(ClsProdItens &e)
    {
        return (e.ConcluirTodosProdutos(doc, mont, false, false) || e.Tudofeito()) &&
            e.ProcessarStockEncomenda(doc, QDate(2026, 12, 15));
    }
};

using T = DeferredTotalsOfWork;
const WorkCase workCases[] = {
    {"first cut at CORTE", true, "", {[](ClsProdItens &e, T &t) { return t.Cut(e, 4); }}},
    {"annulment at CORTE as the order's first action", true, "", {[](ClsProdItens &e, T &t) {
         return t.AnnulPiece(e);
     }}},
    {"cut, undone, cut again",
     true,
     "",
     {[](ClsProdItens &e, T &t) { return t.Cut(e, 4); }, [](ClsProdItens &e, T &t) { return t.Undo(e); },
      [](ClsProdItens &e, T &t) { return t.Cut(e, 4); }}},
    {"every piece cut, then a registration at MONT",
     true,
     "",
     {[](ClsProdItens &e, T &t) { return t.CutAll(e); }, [](ClsProdItens &e, T &t) { return t.Position(e, 1, 1); }}},
    {"registration at MONT as the order's first", true, "", {[](ClsProdItens &e, T &t) {
         return t.Position(e, 1, 1);
     }}},
    {"annulment at MONT as the order's first", true, "", {[](ClsProdItens &e, T &t) { return t.Position(e, 0, 0); }}},
    {"every piece cut, then the conclusion with production at the final post",
     true,
     "",
     {[](ClsProdItens &e, T &t) { return t.CutAll(e); },
      [](ClsProdItens &e, T &t) { return t.ConcludeWithProduction(e); }}},
    {"conclusion with production at the final post as the order's first", true, "", {[](ClsProdItens &e, T &t) {
         return t.ConcludeWithProduction(e);
     }}},
    {"first cut when the finished product's row is gone",
     false,
     "DELETE FROM Produto WHERE IdProduto = ?",
     {[](ClsProdItens &e, T &t) { return t.Cut(e, 4); }}},
};

TEST_P(DeferredTotalsOfWork, EveryFigureIsTheSameWithAndWithoutTheDeferral)
{
    Schedule();
    for (const WorkCase &c : workCases) {
        SCOPED_TRACE(c.name);
        ExpectTheSameWithAndWithout(c.ok, [&](bool deferred) { return Run(c, deferred); });
    }
    // The refusal at the end is the production order's, in its words, as at its turn.
    const Outcome refused = Run(workCases[std::size(workCases) - 1], true);
    EXPECT_EQ(refused.message,
              QStringLiteral("Falha ao alterar estado da ordem [OP1]\r\n(FALHA AO LANÇAR QUANTIDADES EM PRODUÇÃO)"));
}

// The first cut at CORTE puts the order into production: the finished product's quantity in
// production moves only at the end of the registration, so its rows stay free while the
// registration writes the order's own rows, and are held from there to the commit.
TEST_P(DeferredTotalsOfWork, TheFirstCutLeavesTheSharedRowsFreeUntilItsEnd)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "SQLite's transaction holds the whole database";
    Schedule();
    Connection other(ConnectionText());
    other.Open();
    other.Execute(QStringLiteral("SET lock_timeout = '100ms'"));
    struct Probe : ClsProdItensEventos
    {
        std::function<void()> atTheLastStep;
        void OnExecute(const QString &t) override
        {
            if (t == QStringLiteral("Actualizar registo superiores..."))
                atTheLastStep();
        }
    } probe;
    QList<bool> freeOnTheWay;
    probe.atTheLastStep = [&] { freeOnTheWay << Free(other, armario); };
    engine->setEventos(&probe);
    Db().BeginTrans();
    ASSERT_TRUE(Cut(*engine, 4)) << engine->Mensagem().toStdString();
    EXPECT_EQ(freeOnTheWay, QList<bool> {true});
    EXPECT_FALSE(Free(other, armario));
    EXPECT_EQ(OrderState(op1), 3);
    Db().RollbackTrans();
    engine->setEventos(nullptr);
}

// Outside a registration, and with the deferral turned off, every statement runs at its
// turn: nothing waits.
TEST_P(DeferredTotalsTest, NothingWaitsOutsideARegistrationOrWhenTurnedOff)
{
    ScheduleAndCut();
    const double stock = Stock(mdf);
    EXPECT_EQ(AcumuladosAdiados::Activa(Db()), nullptr);
    EXPECT_EQ(AcumuladosAdiados::Executa(Db(), mdf, 0,
                                         QStringLiteral("UPDATE Produto SET QtStockProduto = "
                                                        "QtStockProduto - 1 WHERE IdProduto = ?"),
                                         {mdf}, AcumuladosAdiados::Esperado::Um, QString()),
              1);
    EXPECT_DOUBLE_EQ(Stock(mdf), stock - 1);
    AcumuladosAdiados off(Db(), false);
    EXPECT_EQ(AcumuladosAdiados::Activa(Db()), nullptr);
    EXPECT_TRUE(off.Fecha());
}

VORTA_INSTANTIATE_ENGINES(DeferredTotalsTest);
VORTA_INSTANTIATE_ENGINES(DeferredTotalsOfWork);

} // namespace
