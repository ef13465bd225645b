#include "StatementLog.h"
#include "StockPlantFixture.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "config/cls2004UserTarvo.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/LeiturasRegisto.h"
#include "documents/NumeracaoAdiada.h"
#include "writers/production/ClsAutoDocProd.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <optional>

namespace {

class ProductionRegistrationTest : public StockPlantTest
{
protected:
    void SetUp() override
    {
        StockPlantTest::SetUp();
        if (IsSkipped())
            return;
        engine.emplace(Db(), WorkContext());
        engine->setEventos(&recorder);
    }

    // Both production orders scheduled, as confirmed orders are before their first
    // registration.
    void ScheduleBoth()
    {
        for (qint32 op : {op1, op2}) {
            qint32 order = op;
            ASSERT_TRUE(InTransaction([&] { return poster->AgendarTodasFases(order); }))
                << poster->MsgErro().toStdString();
        }
    }
    // Every piece at CORTE done, which puts MONT in line.
    void CutEverything()
    {
        ASSERT_TRUE(engine->ColocarEncomendaLinha(doc, corte, 0)) << engine->Mensagem().toStdString();
        ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodasPecas(0, doc, 0, corte); }))
            << engine->Mensagem().toStdString();
    }
    // What the position screen does at the final post: conclude everything and register the
    // production in one transaction.
    bool ConcludeAndRegister()
    {
        return InTransaction([&] {
            return engine->ConcluirTodosProdutos(doc, mont, false, false) &&
                engine->ProcessarStockEncomenda(doc, workDate);
        });
    }
    int LastNumber(const char *code)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT NumUltDoc FROM TipoDocumento WHERE CodTipoDoc = ?"),
                    {QString::fromLatin1(code)})
            .toInt();
    }
    int Documents(const char *code)
    {
        return Count(
            QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDTipoDoc = (SELECT IdTipoDoc FROM TipoDocumento "
                           "WHERE CodTipoDoc = ?)"),
            {QString::fromLatin1(code)});
    }

    // The numbers of a type's documents, in the order they were written.
    QList<int> Numbers(const char *code)
    {
        QList<int> numbers;
        for (Recordset r = Db().Query(QStringLiteral("SELECT D.NumDocumento FROM Documento AS D "
                                                     "INNER JOIN TipoDocumento AS T ON D.IDTipoDoc = T.IdTipoDoc "
                                                     "WHERE T.CodTipoDoc = ? ORDER BY D.IdDocumento"),
                                      {QString::fromLatin1(code)});
             !r.IsEOF(); r.MoveNext())
            numbers << int(r.Int(QStringLiteral("NumDocumento")));
        return numbers;
    }
    // A consumption document of a phase written on `db` as the registration writes it.
    qint32 WriteConsumption(Connection &db, qint32 productionOrder, qint32 phase)
    {
        Cls2004Numeracao type(db);
        type.setContexto(ContextoTrabalhoTerminal());
        EXPECT_TRUE(type.CarregaDocumento(0, QStringLiteral("CPR"))) << type.DescErro().toStdString();
        ClsAutoDocProd writer(db, ContextoTrabalhoTerminal());
        writer.setDocData(workDate);
        EXPECT_TRUE(writer.GeraDocumentoProducao(type, productionOrder, phase, 0, Currency()))
            << writer.MsgErro().toStdString();
        return writer.DocID();
    }
    int Number(qint32 document)
    {
        return Count(QStringLiteral("SELECT NumDocumento FROM Documento WHERE IdDocumento = ?"), {document});
    }

    // What a registration writes and posts, without the keys a rolled-back sequence moves
    // on (PostgreSQL), in the order written.
    QString Written()
    {
        return Rows(
            {"SELECT NumDocumento, TxtNumDocumento, IDTipoDoc, IDEntidade, NomeCliente, IdVendedor, Facturado, "
             "TotDoc, IdArmazemRef FROM Documento ORDER BY IdDocumento",
             "SELECT IdProduto, QuantLinhaDoc, PvpLinhaDoc, LiquidoLinhaDoc, IdArmazemLinhaDoc, DescDocOrigem "
             "FROM LinhaDocumento ORDER BY IdLinhaDoc",
             "SELECT IdProduto, TipoEntMov, IdEntidade, DataMov, TipoOpMov, QtInMov, QtOutMov, PvPMov, ValInMov, "
             "ValOutMov, CustoVendaMov, IdArmazemMov, IdDocQtMov > 0, IdDocValMov > 0 FROM Movimento ORDER BY IdMov",
             "SELECT * FROM Produto ORDER BY IdProduto", "SELECT * FROM ArmProd ORDER BY IdProduto, IdArmazem",
             "SELECT CodTipoDoc, NumUltDoc FROM TipoDocumento ORDER BY IdTipoDoc",
             "SELECT IdOrdem, EstadoOrdem, DtFimOrdem FROM OrdemProducao ORDER BY IdOrdem"});
    }
    struct Outcome
    {
        bool ok = false;
        QString message, written;
    };
    // `change`, then the conclusion and registration at the final post; reads what they
    // wrote and rolls everything back.
    Outcome RegisterAndRollBack(bool keepReads, const std::function<void()> &change)
    {
        ClsProdItens e(Db(), WorkContext(), {}, {.leiturasGuardadas = keepReads});
        Outcome o;
        Db().BeginTrans();
        if (change)
            change();
        o.ok = e.ConcluirTodosProdutos(doc, mont, false, false) && e.ProcessarStockEncomenda(doc, workDate);
        o.message = e.Mensagem();
        o.written = Written();
        Db().RollbackTrans();
        return o;
    }
    // The statements that load a document type.
    static int TypeLoads(const StatementLog &log) { return log.Count(QStringLiteral("FROM TipoDocumento AS T")); }

    std::optional<ClsProdItens> engine;
    EventRecorder recorder;
    const QDate workDate {2026, 12, 15};
};

TEST_P(ProductionRegistrationTest, TheMainRoadFromCuttingToTheConcludedProductionOrders)
{
    ScheduleBoth();
    EXPECT_DOUBLE_EQ(Stock(mdf, QStringLiteral("QtResProdProduto")), 3);
    const double mdfBefore = Stock(mdf), orlaBefore = Stock(orla), dobradicaBefore = Stock(dobradica);
    const double armarioBefore = Stock(armario, QStringLiteral("QtStockProduto"), 2);
    const int cpr = LastNumber("CPR"), epr = LastNumber("EPR"), vsp = LastNumber("VSP"), vep = LastNumber("VEP");

    CutEverything();
    // The first registration put both scheduled phases into production.
    for (qint32 phase : {phase1, phase2})
        EXPECT_EQ(Situation(phase), 2);
    for (qint32 op : {op1, op2})
        EXPECT_EQ(OrderState(op), 3);
    EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtEmProdProduto"), 2), 3);
    EXPECT_EQ(StepState(op1, mont), 0) << "MONT is in line";

    recorder.events.clear();
    ASSERT_TRUE(ConcludeAndRegister()) << engine->Mensagem().toStdString();

    for (qint32 op : {op1, op2})
        EXPECT_EQ(OrderState(op), 5);
    for (qint32 phase : {phase1, phase2})
        EXPECT_EQ(Situation(phase), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OrdemFase WHERE DtRealFimfase = '2026-12-15'")), 2);
    // Materials went out of stock, the cabinets came in, nothing stays reserved or in production.
    EXPECT_DOUBLE_EQ(Stock(mdf), mdfBefore - 3);
    EXPECT_DOUBLE_EQ(Stock(mdf, QStringLiteral("QtStockProduto"), 1), mdfBefore - 3);
    EXPECT_DOUBLE_EQ(Stock(orla), orlaBefore - 10);
    EXPECT_DOUBLE_EQ(Stock(dobradica), dobradicaBefore - 4);
    EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtStockProduto"), 2), armarioBefore + 3);
    for (qint32 product : {mdf, orla, dobradica})
        EXPECT_DOUBLE_EQ(Stock(product, QStringLiteral("QtResProdProduto")), 0);
    EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtEmProdProduto")), 0);
    EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtEmProdProduto"), 2), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OrdemFase_In WHERE ROUND(QtReal, 4) <> ROUND(Qt, 4)")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OrdemFase_Out WHERE ROUND(QtReal, 4) <> ROUND(Qt, 4)")), 0);

    // One consumption and one entry per production order, each type's counter moved once
    // per document; the valuations as the types say.
    EXPECT_EQ(Documents("CPR"), 2);
    EXPECT_EQ(Documents("EPR"), 2);
    EXPECT_EQ(LastNumber("CPR"), cpr + 2);
    EXPECT_EQ(LastNumber("EPR"), epr + 2);
    EXPECT_EQ(LastNumber("VSP") - vsp, Documents("VSP"));
    EXPECT_EQ(LastNumber("VEP") - vep, Documents("VEP"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE TipoDestDocumento = 4 AND Facturado = 1 "
                                   "AND IDEntidade IN (?, ?)"),
                    {op1, op2}),
              Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDDocumento <> ?"), {doc}));
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDEntidade = ? AND IdVendedor <> ?"), {op1, phase1}),
        0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE TipoEntMov = 4 AND TipoOpMov = 5")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE TipoEntMov = 4 AND TipoOpMov = 2")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM InfoBase WHERE LocalST = 10 AND EstadoST = 5 "
                                   "AND DescST = 'NOVO ESTADO'")),
              2);

    const QStringList group = recorder.events.filter(QRegularExpression(QStringLiteral("^[789]")));
    EXPECT_TRUE(group.contains(QStringLiteral("7:2")));
    EXPECT_TRUE(group.contains(QStringLiteral("8:processar a Ordem ID Interno = %1").arg(op1)));
    EXPECT_EQ(group.last(), QStringLiteral("9"));
}

TEST_P(ProductionRegistrationTest, TheDocumentsAreNumberedGapFreeInTheOrderWrittenAndEveryCopyHasTheirNumbers)
{
    ScheduleBoth();
    CutEverything();
    // Numbers already taken before the registration.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = 7 WHERE CodTipoDoc = 'CPR'"));
    ASSERT_TRUE(ConcludeAndRegister()) << engine->Mensagem().toStdString();

    EXPECT_EQ(Numbers("CPR"), (QList<int> {8, 9}));
    EXPECT_EQ(Numbers("EPR"), (QList<int> {1, 2}));
    for (const char *code : {"VSP", "VEP"}) {
        QList<int> expected;
        for (int n = 1; n <= Documents(code); ++n)
            expected << n;
        EXPECT_EQ(Numbers(code), expected) << code;
        EXPECT_EQ(LastNumber(code), int(expected.size())) << code;
    }
    // Each number's text is its type's format of it; the valuation lines name their origin
    // documents by those texts.
    for (Recordset r = Db().Query(QStringLiteral("SELECT D.NumDocumento, D.TxtNumDocumento, T.CodTipoDoc "
                                                 "FROM Documento AS D INNER JOIN TipoDocumento AS T "
                                                 "ON D.IDTipoDoc = T.IdTipoDoc WHERE D.TipoDestDocumento = 4"));
         !r.IsEOF(); r.MoveNext()) {
        Cls2004Numeracao type(Db());
        ASSERT_TRUE(type.CarregaDocumento(0, r.Text(QStringLiteral("CodTipoDoc"))));
        EXPECT_EQ(r.Text(QStringLiteral("TxtNumDocumento")),
                  Cls2004Numeracao::FormataNumero(qint32(r.Int(QStringLiteral("NumDocumento"))), type.FormatoDoc()));
    }
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM LinhaDocumento WHERE IdDocOrigem > 0")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM LinhaDocumento AS L INNER JOIN Documento AS O "
                                   "ON L.IdDocOrigem = O.IdDocumento WHERE L.DescDocOrigem <> O.TxtNumDocumento "
                                   "OR L.DescDocOrigem = ''")),
              0);
}

// Both production orders' documents are written before any number is taken: a refusal of
// the second after the first's are written has moved no counter, and leaves nothing.
TEST_P(ProductionRegistrationTest, AFailureAfterTheDocumentsAreWrittenTakesNoNumberAndLeavesNothing)
{
    ScheduleBoth();
    CutEverything();
    AddOutput(phase2, dobradica, 1);
    const QString before = Snapshot();
    QMap<QString, int> counters;
    for (const char *code : {"CPR", "EPR", "VSP", "VEP"})
        counters[QString::fromLatin1(code)] = LastNumber(code);

    Db().BeginTrans();
    EXPECT_FALSE(engine->ProcessarStockEncomenda(doc, workDate));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Produção de vários produtos. Não pode ser manipulada neste ponto."));
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDEntidade = ? AND NumDocumento = 0 "
                                   "AND TxtNumDocumento = ''"),
                    {op1}),
              1)
        << "the first production order's documents were written, unnumbered";
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        EXPECT_EQ(LastNumber(it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
    Db().RollbackTrans();

    EXPECT_EQ(Snapshot(), before);
}

// Two registrations on two connections, the second written and committed while the first
// has written its document but not numbered it: the first holds no counter meanwhile, and
// the two get consecutive numbers in the order they commit. (On SQLite a transaction holds
// the database from its begin, so there the second starts once the first has committed.)
TEST_P(ProductionRegistrationTest, TwoRegistrationsInterleavedGetConsecutiveNumbers)
{
    ScheduleBoth();
    CutEverything();
    const int cpr = LastNumber("CPR");
    const bool server = Engine() == TestEngine::PostgreSQL;
    Connection other(ConnectionText());
    other.Open();
    if (server)
        other.Execute(QStringLiteral("SET lock_timeout = '5s'")); // a wait for the first fails the test
    const auto second = [&] {
        Transaction t(other);
        NumeracaoAdiada numbering(other);
        const qint32 id = WriteConsumption(other, op2, phase2);
        EXPECT_TRUE(numbering.Numera()) << numbering.DescErro().toStdString();
        t.Commit();
        return id;
    };

    qint32 first = 0, later = 0;
    {
        Transaction t(Db());
        NumeracaoAdiada numbering(Db());
        first = WriteConsumption(Db(), op1, phase1);
        EXPECT_EQ(Number(first), 0);
        if (server)
            later = second();
        ASSERT_TRUE(numbering.Numera()) << numbering.DescErro().toStdString();
        t.Commit();
    }
    if (!server)
        later = second();

    EXPECT_EQ(Number(first), server ? cpr + 2 : cpr + 1);
    EXPECT_EQ(Number(later), server ? cpr + 1 : cpr + 2);
    EXPECT_EQ(LastNumber("CPR"), cpr + 2);
}

// A consumption written and numbered under the deferred numbering, then undone line by line
// as a writer that takes a posted document back does (LimpaMovStock inside its own
// transaction, the document left annulled with its number), and the order registered
// again: the new documents follow the annulled one's number without a gap, and the stock
// ends as one registration leaves it.
TEST_P(ProductionRegistrationTest, AConsumptionUndoneAndRegisteredAgainIsNumberedWithoutAGapAndLeavesTheStockExact)
{
    ScheduleBoth();
    CutEverything();
    const int cpr = LastNumber("CPR"), epr = LastNumber("EPR");
    const char *const figures[] = {"QtStockProduto", "AcQtOutProduto", "QtAcOutProdProduto", "QtResProdProduto"};
    QMap<QString, double> before;
    for (qint32 product : {mdf, orla, dobradica})
        for (const char *f : figures)
            before[QStringLiteral("%1.%2").arg(product).arg(QLatin1String(f))] = Stock(product, QLatin1String(f));
    const double mdfWarehouse = Stock(mdf, QStringLiteral("QtStockProduto"), 1);
    const double armarioBefore = Stock(armario, QStringLiteral("QtStockProduto"), 2);

    qint32 annulled = 0;
    {
        Transaction t(Db());
        NumeracaoAdiada numbering(Db());
        annulled = WriteConsumption(Db(), op1, phase1);
        ASSERT_TRUE(numbering.Numera()) << numbering.DescErro().toStdString();
        t.Commit();
    }
    ASSERT_EQ(Number(annulled), cpr + 1);
    ASSERT_DOUBLE_EQ(Stock(mdf), before[QStringLiteral("%1.QtStockProduto").arg(mdf)] - 3);

    {
        Transaction t(Db());
        for (Recordset l = Db().Query(QStringLiteral("SELECT IdLinhaDoc, NumLinhaDoc, IdProduto, RefProduto, "
                                                     "QuantLinhaDoc, IdArmazemLinhaDoc FROM LinhaDocumento "
                                                     "WHERE IdDocumento = ? ORDER BY NumLinhaDoc"),
                                      {annulled});
             !l.IsEOF(); l.MoveNext()) {
            clsMoveStockProducao undo(Db(), ContextoTrabalhoTerminal());
            undo.setTipoEntidade(4);
            undo.setOperacao(10);
            undo.setEntidade(op1);
            undo.setFaseControlo(phase1);
            undo.setDocActual(annulled);
            undo.setLinActual(qint32(l.Int(QStringLiteral("IdLinhaDoc"))));
            undo.setLinha(qint16(l.Int(QStringLiteral("NumLinhaDoc"))));
            undo.setProduto(qint32(l.Int(QStringLiteral("IdProduto"))));
            undo.setRefProduto(l.Text(QStringLiteral("RefProduto")));
            undo.setArmazemID(qint32(l.Int(QStringLiteral("IdArmazemLinhaDoc"))));
            undo.setqt(l.Text(QStringLiteral("QuantLinhaDoc")).toDouble());
            undo.setDATA(workDate.toString(QStringLiteral("yyyy-MM-dd")));
            undo.setTemArmazens(true);
            undo.setFazMovArmazem(true);
            undo.setGereStock(true);
            ASSERT_TRUE(undo.LimpaMovStock()) << undo.MsgErro().toStdString();
        }
        Db().Execute(QStringLiteral("UPDATE Documento SET Facturado = 2 WHERE IdDocumento = ?"), {annulled});
        t.Commit();
    }
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento")), 0);
    ASSERT_DOUBLE_EQ(Stock(mdf), before[QStringLiteral("%1.QtStockProduto").arg(mdf)]);
    ASSERT_DOUBLE_EQ(Stock(mdf, QStringLiteral("QtResProdProduto")), 3) << "reserved again for the phase";

    ASSERT_TRUE(ConcludeAndRegister()) << engine->Mensagem().toStdString();

    EXPECT_EQ(Numbers("CPR"), (QList<int> {cpr + 1, cpr + 2, cpr + 3}));
    EXPECT_EQ(LastNumber("CPR"), cpr + 3);
    EXPECT_EQ(Numbers("EPR"), (QList<int> {epr + 1, epr + 2}));
    const QMap<qint32, double> taken {{mdf, 3}, {orla, 10}, {dobradica, 4}};
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        const auto figure = [&](const char *f) {
            return before[QStringLiteral("%1.%2").arg(it.key()).arg(QLatin1String(f))];
        };
        EXPECT_DOUBLE_EQ(Stock(it.key()), figure("QtStockProduto") - it.value()) << it.key();
        EXPECT_DOUBLE_EQ(Stock(it.key(), QStringLiteral("AcQtOutProduto")), figure("AcQtOutProduto") + it.value())
            << it.key();
        EXPECT_DOUBLE_EQ(Stock(it.key(), QStringLiteral("QtAcOutProdProduto")),
                         figure("QtAcOutProdProduto") + it.value())
            << it.key();
        EXPECT_DOUBLE_EQ(Stock(it.key(), QStringLiteral("QtResProdProduto")), 0) << it.key();
    }
    EXPECT_DOUBLE_EQ(Stock(mdf, QStringLiteral("QtStockProduto"), 1), mdfWarehouse - 3);
    EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtStockProduto"), 2), armarioBefore + 3);
    EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtEmProdProduto")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OrdemFase_In WHERE ROUND(QtReal, 4) <> ROUND(Qt, 4)")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE TipoEntMov = 4 AND TipoOpMov = 5")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento AS M INNER JOIN LinhaDocumento AS L "
                                   "ON M.IdLinDocQtMov = L.IdLinhaDoc WHERE L.IdDocumento = ?"),
                    {annulled}),
              0);
    for (qint32 op : {op1, op2})
        EXPECT_EQ(OrderState(op), 5);
}

// The production postings and the numbering bind their values: a second registration of
// another customer order, of other quantities, products, date and operator, sends no
// statement text of theirs that the first did not, so the connection runs them prepared as
// they are.
TEST_P(ProductionRegistrationTest, ASecondRegistrationSendsOnlyTheProductionStatementTextsOfTheFirst)
{
    static const QRegularExpression daProducao(
        QStringLiteral("OrdemFase|OrdemProducao|OrdemSaidas_Finais|ProdProduto|NumUltDoc|NumeraDoc"));
    // A second customer order: one production order of its own, one phase taking 7.5 ORL22
    // and 2.25 DOB35 to make 1.5 cabinets, the same route.
    const qint32 doc2 = AddOrder(QStringLiteral("2026-12-21"));
    const qint32 op3 = AddProductionOrder(doc2, 103, 1, 0, QStringLiteral("OP3"));
    const qint32 phase3 = AddPhase(op3, 0);
    AddStep(op3, corte, 1, -1, 0);
    AddStep(op3, mont, 2, -1, 2);
    AddPieceLine(doc2, corte, 3);
    AddPosition(doc2, 103, mont, 1.5);
    AddInput(phase3, orla, 7.5);
    AddInput(phase3, dobradica, 2.25);
    AddOutput(phase3, armario, 1.5);
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET FactorOrdem = 1, StatusOrdem = 1, DescOrdem = CodOrdem"));
    ScheduleBoth();
    qint32 order3 = op3;
    ASSERT_TRUE(InTransaction([&] { return poster->AgendarTodasFases(order3); })) << poster->MsgErro().toStdString();

    CutEverything();
    QSet<QString> primeiro;
    {
        const StatementLog log;
        ASSERT_TRUE(ConcludeAndRegister()) << engine->Mensagem().toStdString();
        primeiro = log.Texts(daProducao);
    }

    ClsProdItens rui(Db(), ContextoTrabalho {QDate(2026, 12, 16), QStringLiteral("RUI'S"), 0});
    rui.setEventos(&recorder);
    ASSERT_TRUE(rui.ColocarEncomendaLinha(doc2, corte, 0)) << rui.Mensagem().toStdString();
    ASSERT_TRUE(InTransaction([&] { return rui.ConcluirTodasPecas(0, doc2, 0, corte); }))
        << rui.Mensagem().toStdString();
    const StatementLog log;
    ASSERT_TRUE(InTransaction([&] {
        return rui.ConcluirTodosProdutos(doc2, mont, false, false) &&
            rui.ProcessarStockEncomenda(doc2, QDate(2026, 12, 16));
    })) << rui.Mensagem().toStdString();
    const QSet<QString> segundo = log.Texts(daProducao);

    EXPECT_EQ(OrderState(op3), 5);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Out"), QStringLiteral("QtReal"), QStringLiteral("IdFase = ?"), {phase3}), 1.5);
    EXPECT_GE(segundo.size(), 10);
    for (const QString &sql : segundo)
        EXPECT_TRUE(primeiro.contains(sql)) << sql.toStdString();
}

// Each type loaded once and each production order read once within a registration write
// exactly what a load and a read per document wrote.
TEST_P(ProductionRegistrationTest, TheReadsKeptForTheRegistrationWriteWhatAReadPerDocumentWrote)
{
    ScheduleBoth();
    CutEverything();
    const struct
    {
        const char *name;
        bool ok;
        std::function<void()> change;
    } cases[] = {
        {"both production orders", true, nullptr},
        // Numbers already taken, and the valuations priced at the sale price.
        {"counters already moved", true,
         [this] {
             Db().Execute(QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = 7 WHERE CodTipoDoc IN ('CPR', 'VEP')"));
             Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TpPvpTipoDoc = 1 WHERE CodTipoDoc = 'VSP'"));
         }},
        {"a type the operator may not use", true,
         [this] {
             Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TodosUsamDoc = 0 WHERE CodTipoDoc = 'CPR'"));
         }},
        {"an entry type made an exit type", false,
         [this] {
             Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 10 WHERE CodTipoDoc = 'EPR'"));
         }},
    };
    const QString before = Written();
    for (const auto &c : cases) {
        const Outcome perDocument = RegisterAndRollBack(false, c.change);
        const Outcome kept = RegisterAndRollBack(true, c.change);
        EXPECT_EQ(perDocument.ok, c.ok) << c.name << ": " << perDocument.message.toStdString();
        EXPECT_EQ(kept.ok, perDocument.ok) << c.name;
        EXPECT_EQ(kept.message, perDocument.message) << c.name;
        if (c.ok) {
            EXPECT_EQ(kept.written, perDocument.written) << c.name;
            EXPECT_NE(kept.written, before) << c.name;
        }
        EXPECT_EQ(Written(), before) << c.name;
    }
}

// An order of two production orders of the same types: four documents of each production
// order, each type loaded once, each production order's row read once.
TEST_P(ProductionRegistrationTest, ARegistrationLoadsEachTypeOnceAndReadsEachProductionOrderOnce)
{
    ScheduleBoth();
    CutEverything();
    const StatementLog log;
    ASSERT_TRUE(ConcludeAndRegister()) << engine->Mensagem().toStdString();
    const int documents = Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE TipoDestDocumento = 4"));
    ASSERT_GE(documents, 6);
    const int types =
        Count(QStringLiteral("SELECT COUNT(DISTINCT IDTipoDoc) FROM Documento WHERE TipoDestDocumento = 4"));
    EXPECT_EQ(TypeLoads(log), types);
    for (const char *code : {"CPR", "EPR", "VSP", "VEP"})
        EXPECT_EQ(log.Count(QStringLiteral("T.CodTipoDoc = '%1'").arg(QLatin1String(code))), 1) << code;
    EXPECT_EQ(log.Count(QStringLiteral("WHERE T.IdTipoDoc = ")), 0) << "the writers' loads by id are the first loads";
    EXPECT_EQ(log.Count(QStringLiteral("SELECT *  FROM OrdemProducao WHERE IdOrdem")), 2);
}

// Nothing kept outlives the registration: a type changed between two registrations, and
// a production order renamed, are what the second one writes with.
TEST_P(ProductionRegistrationTest, ASecondRegistrationSeesTheTypeAndOrderAsChangedSinceTheFirst)
{
    ScheduleBoth();
    CutEverything();
    // The first registers op1 only; op2 waits with its phase out of production.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET StatusIN = 1 WHERE IdOrdem = ?"), {op2});
    ASSERT_TRUE(ConcludeAndRegister()) << engine->Mensagem().toStdString();
    ASSERT_EQ(OrderState(op1), 5);
    ASSERT_EQ(OrderState(op2), 3);

    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET StatusIN = 0, DescOrdem = 'RENOMEADA' WHERE IdOrdem = ?"),
                 {op2});
    // The entry type made an exit type: refused. Put back, and the consumption type given
    // another number format: its documents carry it.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 10 WHERE CodTipoDoc = 'EPR'"));
    EXPECT_FALSE(InTransaction([&] { return engine->ProcessarStockEncomenda(doc, workDate); }));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("O Documento [EPR] não regista entradas em stock."));

    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 0 WHERE CodTipoDoc = 'EPR'"));
    const auto cprFormat = [&] {
        Cls2004Numeracao cpr(Db());
        EXPECT_TRUE(cpr.CarregaDocumento(0, QStringLiteral("CPR")));
        return cpr.FormatoDoc();
    };
    const QString formatBefore = cprFormat();
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET NDigNumDoc = 3 WHERE CodTipoDoc = 'CPR'"));
    ASSERT_NE(cprFormat(), formatBefore);
    ASSERT_TRUE(InTransaction([&] { return engine->ProcessarStockEncomenda(doc, workDate); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(OrderState(op2), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDEntidade = ? AND NomeCliente = 'RENOMEADA'"),
                    {op2}),
              Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDEntidade = ?"), {op2}));
    Cls2004Numeracao cpr(Db());
    ASSERT_TRUE(cpr.CarregaDocumento(0, QStringLiteral("CPR")));
    const QStringList texts = [&] {
        QStringList t;
        for (Recordset r = Db().Query(QStringLiteral("SELECT D.NumDocumento, D.TxtNumDocumento FROM Documento AS D "
                                                     "WHERE D.IDEntidade = ? AND D.IDTipoDoc = ?"),
                                      {op2, cpr.IdTipoDoc()});
             !r.IsEOF(); r.MoveNext())
            t << r.Text(QStringLiteral("TxtNumDocumento"))
              << Cls2004Numeracao::FormataNumero(qint32(r.Int(QStringLiteral("NumDocumento"))), cpr.FormatoDoc());
        return t;
    }();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts.at(0), texts.at(1));
}

TEST_P(ProductionRegistrationTest, AMisconfiguredEntryTypeRollsEverythingBack)
{
    ScheduleBoth();
    CutEverything();
    // The entry type made an exit type.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 10 WHERE CodTipoDoc = 'EPR'"));
    const QString before = Snapshot();

    EXPECT_FALSE(ConcludeAndRegister());
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("O Documento [EPR] não regista entradas em stock."));
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(ProductionRegistrationTest, AnOrderWithNothingToRegisterWritesNothing)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
    Db().Execute(QStringLiteral("UPDATE OrdemFase_Out SET QtReal = Qt"));
    SetSituation(phase1, 2);
    SetSituation(phase2, 2);
    EXPECT_FALSE(engine->ProcessarStockEncomenda(doc, workDate));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Não existem posições para processar nesta encomenda."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE TipoDestDocumento = 4")), 0);
}

// Production orders in production (state 3) with phases in production and their outputs
// in production, as a registration leaves them; op2 is already finished.
class RegistrationCasesTest : public ProductionRegistrationTest
{
protected:
    void SetUp() override
    {
        ProductionRegistrationTest::SetUp();
        if (IsSkipped())
            return;
        for (qint32 op : {op1, op2}) {
            qint32 order = op;
            ASSERT_TRUE(poster->AgendarTodasFases(order)) << poster->MsgErro().toStdString();
        }
        ASSERT_TRUE(poster->MudaSituacaoFase(1, 1, 2, 1, phase1, op1, workDate, false, false))
            << poster->MsgErro().toStdString();
        Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 5 WHERE IdOrdem = ?"), {op2});
    }
};

TEST_P(RegistrationCasesTest, AProductionOrderWithTwoShortOutputsOfItsPhaseIsRefused)
{
    AddOutput(phase1, dobradica, 1);
    EXPECT_FALSE(InTransaction([&] { return engine->ProcessarStockEncomenda(doc, workDate); }));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Produção de vários produtos. Não pode ser manipulada neste ponto."));
}

TEST_P(RegistrationCasesTest, AnOrderOnlyScheduledIsRefusedAsComplete)
{
    Db().Execute(QStringLiteral("UPDATE OrdemFase SET SituacaoFase = 1"));
    EXPECT_FALSE(InTransaction([&] { return engine->ProcessarStockEncomenda(doc, workDate); }));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Ordem com produção está completa."));
}

TEST_P(RegistrationCasesTest, AProductionOrderWithTwoShortPhasesIsRegisteredOnce)
{
    // A second phase, scheduled, also short of its output: the order is listed once and
    // registered for the phase in production; the scheduled phase stays as it is.
    const qint32 later = AddPhase(op1, 1, 2);
    AddOutput(later, armario, 1);
    ASSERT_TRUE(InTransaction([&] { return engine->ProcessarStockEncomenda(doc, workDate); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(OrderState(op1), 5);
    EXPECT_EQ(Situation(phase1), 5);
    EXPECT_EQ(Situation(later), 1);
    EXPECT_EQ(recorder.events.filter(QRegularExpression(QStringLiteral("^8:"))).size(), 1);
}

TEST_P(RegistrationCasesTest, TheEntryGoesToThePhaseWhoseOutputIsMissing)
{
    // Phase 1 has consumed nothing and produced everything; the later phase in production
    // has nothing to consume and its output missing.
    Db().Execute(QStringLiteral("UPDATE OrdemFase_Out SET QtReal = Qt WHERE IdFase = ?"), {phase1});
    const qint32 later = AddPhase(op1, 1, 2);
    AddOutput(later, dobradica, 2, 1);
    ASSERT_TRUE(poster->MudaSituacaoFase(3, 1, 2, 2, later, op1, workDate, false, false))
        << poster->MsgErro().toStdString();
    ASSERT_TRUE(InTransaction([&] { return engine->ProcessarStockEncomenda(doc, workDate); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IdVendedor = ? AND IDTipoDoc = "
                                   "(SELECT IdTipoDoc FROM TipoDocumento WHERE CodTipoDoc = 'CPR')"),
                    {phase1}),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IdVendedor = ? AND IDTipoDoc = "
                                   "(SELECT IdTipoDoc FROM TipoDocumento WHERE CodTipoDoc = 'EPR')"),
                    {later}),
              1);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Out"), QStringLiteral("QtReal"), QStringLiteral("IdFase = ?"), {later}), 2);
    EXPECT_EQ(OrderState(op1), 5);
}

TEST_P(RegistrationCasesTest, ADocumentWithNothingToWriteSaysWhichDocumentFailed)
{
    // The only input left to consume is of a product that is gone: the consumption finds no
    // line to write and the writer leaves no text of its own.
    Db().Execute(QStringLiteral("UPDATE OrdemFase_In SET QtReal = Qt WHERE IdFase = ?"), {phase1});
    AddInput(phase1, 999, 1);
    EXPECT_FALSE(InTransaction([&] { return engine->ProcessarStockEncomenda(doc, workDate); }));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Falha ao gravar o documento de consumo [CPR]."));
}

// The change log's rows of a registration with its production and of an order change are
// those of the operator the engine and the stock poster were made for, whoever the
// terminal has logged in meanwhile.
TEST_P(ProductionRegistrationTest, TheChangeLogIsTheWorkContextsOperator)
{
    UserTarvo().setCODIGO(QStringLiteral("RUI"));
    DefineCodigoUtilizadorLog([] { return QStringLiteral("RUI"); });
    ScheduleBoth();
    CutEverything();
    ASSERT_TRUE(ConcludeAndRegister()) << engine->Mensagem().toStdString();
    ASSERT_TRUE(InTransaction([&] { return engine->RegistarLogAlteracao(doc, 0); }))
        << engine->Mensagem().toStdString();
    QStringList rows;
    for (Recordset r = Db().Query(QStringLiteral("SELECT LocalST, IdRefST, DescST, UserST FROM InfoBase")); !r.IsEOF();
         r.MoveNext())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(r.Text("LocalST"), r.Text("IdRefST"), r.Text("DescST"), r.Text("UserST"));
    rows.sort();
    const QString o1 = QString::number(op1), o2 = QString::number(op2);
    EXPECT_EQ(rows,
              (QStringList {QStringLiteral("1 %1 MUDOU PRIORIDADE ANA").arg(doc),
                            QStringLiteral("10 %1 ENTRADA EM PRODUÇÃO ANA").arg(o1),
                            QStringLiteral("10 %1 ENTRADA EM PRODUÇÃO ANA").arg(o1),
                            QStringLiteral("10 %1 NOVO ESTADO ANA").arg(o1),
                            QStringLiteral("10 %1 ENTRADA EM PRODUÇÃO ANA").arg(o2),
                            QStringLiteral("10 %1 ENTRADA EM PRODUÇÃO ANA").arg(o2),
                            QStringLiteral("10 %1 ENTRADA EM PRODUÇÃO ANA").arg(o2),
                            QStringLiteral("10 %1 NOVO ESTADO ANA").arg(o2)}));
}

VORTA_INSTANTIATE_ENGINES(ProductionRegistrationTest);
VORTA_INSTANTIATE_ENGINES(RegistrationCasesTest);

} // namespace
