#include "StockPlantFixture.h"

#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

#include <QRegularExpression>

namespace {

class ProductionRegistrationTest : public StockPlantTest
{
protected:
    void SetUp() override
    {
        StockPlantTest::SetUp();
        if (IsSkipped())
            return;
        engine.setAdoCn(&Db());
        engine.setContexto(ContextoTrabalhoTerminal());
        engine.setEventos(&recorder);
    }

    // Both production orders scheduled, as confirmed orders are before their first
    // registration.
    void ScheduleBoth()
    {
        for (qint32 op : {op1, op2}) {
            qint32 order = op;
            ASSERT_TRUE(InTransaction([&] { return poster.AgendarTodasFases(order); }))
                << poster.MsgErro().toStdString();
        }
    }
    // Every piece at CORTE done, which puts MONT in line.
    void CutEverything()
    {
        ASSERT_TRUE(engine.ColocarEncomendaLinha(doc, corte, 0)) << engine.Mensagem().toStdString();
        ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodasPecas(0, doc, 0, corte); }))
            << engine.Mensagem().toStdString();
    }
    // What the position screen does at the final post: conclude everything and register the
    // production in one transaction.
    bool ConcludeAndRegister()
    {
        return InTransaction([&] {
            return engine.ConcluirTodosProdutos(doc, mont, false, false) &&
                engine.ProcessarStockEncomenda(doc, workDate);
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

    ClsProdItens engine;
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
    ASSERT_TRUE(ConcludeAndRegister()) << engine.Mensagem().toStdString();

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

TEST_P(ProductionRegistrationTest, AMisconfiguredEntryTypeRollsEverythingBack)
{
    ScheduleBoth();
    CutEverything();
    // The entry type made an exit type.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 10 WHERE CodTipoDoc = 'EPR'"));
    const QString before = Snapshot();

    EXPECT_FALSE(ConcludeAndRegister());
    EXPECT_EQ(engine.Mensagem(), QStringLiteral("O Documento [EPR] não regista entradas em stock."));
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(ProductionRegistrationTest, AnOrderWithNothingToRegisterWritesNothing)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
    Db().Execute(QStringLiteral("UPDATE OrdemFase_Out SET QtReal = Qt"));
    SetSituation(phase1, 2);
    SetSituation(phase2, 2);
    EXPECT_FALSE(engine.ProcessarStockEncomenda(doc, workDate));
    EXPECT_EQ(engine.Mensagem(), QStringLiteral("Não existem posições para processar nesta encomenda."));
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
            ASSERT_TRUE(poster.AgendarTodasFases(order)) << poster.MsgErro().toStdString();
        }
        ASSERT_TRUE(poster.MudaSituacaoFase(1, 1, 2, 1, phase1, op1, workDate, false, false))
            << poster.MsgErro().toStdString();
        Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 5 WHERE IdOrdem = ?"), {op2});
    }
};

TEST_P(RegistrationCasesTest, AProductionOrderWithTwoShortOutputsOfItsPhaseIsRefused)
{
    AddOutput(phase1, dobradica, 1);
    EXPECT_FALSE(InTransaction([&] { return engine.ProcessarStockEncomenda(doc, workDate); }));
    EXPECT_EQ(engine.Mensagem(), QStringLiteral("Produção de vários produtos. Não pode ser manipulada neste ponto."));
}

TEST_P(RegistrationCasesTest, AnOrderOnlyScheduledIsRefusedAsComplete)
{
    Db().Execute(QStringLiteral("UPDATE OrdemFase SET SituacaoFase = 1"));
    EXPECT_FALSE(InTransaction([&] { return engine.ProcessarStockEncomenda(doc, workDate); }));
    EXPECT_EQ(engine.Mensagem(), QStringLiteral("Ordem com produção está completa."));
}

TEST_P(RegistrationCasesTest, AProductionOrderWithTwoShortPhasesIsRegisteredOnce)
{
    // A second phase, scheduled, also short of its output: the order is listed once and
    // registered for the phase in production; the scheduled phase stays as it is.
    const qint32 later = AddPhase(op1, 1, 2);
    AddOutput(later, armario, 1);
    ASSERT_TRUE(InTransaction([&] { return engine.ProcessarStockEncomenda(doc, workDate); }))
        << engine.Mensagem().toStdString();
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
    ASSERT_TRUE(poster.MudaSituacaoFase(3, 1, 2, 2, later, op1, workDate, false, false))
        << poster.MsgErro().toStdString();
    ASSERT_TRUE(InTransaction([&] { return engine.ProcessarStockEncomenda(doc, workDate); }))
        << engine.Mensagem().toStdString();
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
    EXPECT_FALSE(InTransaction([&] { return engine.ProcessarStockEncomenda(doc, workDate); }));
    EXPECT_EQ(engine.Mensagem(), QStringLiteral("Falha ao gravar o documento de consumo [CPR]."));
}

VORTA_INSTANTIATE_ENGINES(ProductionRegistrationTest);
VORTA_INSTANTIATE_ENGINES(RegistrationCasesTest);

} // namespace
