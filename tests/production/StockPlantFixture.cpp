/*
 * Provides a stock-plant test fixture that adds the identity, configuration, terminal, stock,
 * document and production tables to the plant fixture. It configures warehouses and the production
 * document types, seeds demo documents and products, and gives two production orders inputs and
 * outputs. SetUp fills the product and phase ids and creates the stock poster. TearDown clears the
 * document-type settings on the global configuration before the base teardown. The other helpers
 * read stock figures and dump tables as text, so tests can compare whole states.
 */
#include "StockPlantFixture.h"

#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "config/ConfigBase.h"
#include "config/ConfigSchema.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/DocumentDemo.h"
#include "documents/DocumentSchema.h"
#include "writers/production/ProductionDocumentSchema.h"
#include "platform/db/Recordset.h"
#include "terminal/Principal.h"
#include "production/ClsProdItens.h"
#include "production/ProductionSchema.h"
#include "stock/StockDemo.h"
#include "stock/StockSchema.h"
#include "terminal/TerminalSchema.h"
#include "terminal/Principal.h"

// Every table family a stock-and-production test touches is registered in the catalogue.
void StockPlantTest::AddTables(SchemaCatalogue &catalogue)
{
    AddIdentityTables(catalogue);
    AddOperationLogTables(catalogue);
    AddConfigTables(catalogue);
    AddTerminalTables(catalogue);
    AddStockTables(catalogue);
    AddDocumentTables(catalogue);
    AddProductionTables(catalogue);
    AddProductionDocumentTables(catalogue);
}

void StockPlantTest::SetUp()
{
    PlantTest::SetUp();
    if (IsSkipped())
        return;
    // The engine moves phases through the stock poster itself.
    MovimentoProducao::DefineFabrica({});
    // ConfigGlobal is shared across tests, which is why TearDown resets the document codes set
    // here.
    ConfigBase &cfg = ConfigGlobal();
    cfg.setTemArmazens(true);
    cfg.setPmcData(QStringLiteral("1900-01-01"));
    cfg.setVendasFormato(QStringLiteral("#,##0.00"));
    cfg.setPvpFormato(QStringLiteral("#,##0.00"));
    cfg.setPrFinFormato(QStringLiteral("#,##0.000"));
    cfg.setDocOutQt(QStringLiteral("CPR"));
    cfg.setDocInQt(QStringLiteral("EPR"));
    cfg.setDocOutVal(QStringLiteral("VSP"));
    cfg.setDocInVal(QStringLiteral("VEP"));
    cfg.setRefInvalida(QString());
    SeedDemoDocuments(Db());
    SeedDemoProducts(Db());
    mdf = Product(QStringLiteral("MDF19"));
    orla = Product(QStringLiteral("ORL22"));
    dobradica = Product(QStringLiteral("DOB35"));
    armario = Product(QStringLiteral("ARM-COZ60"));
    // Scalar takes the first IdFase the query returns for each production order.
    phase1 = Db().Scalar(QStringLiteral("SELECT IdFase FROM OrdemFase WHERE IdOrdem = ?"), {op1}).toInt();
    phase2 = Db().Scalar(QStringLiteral("SELECT IdFase FROM OrdemFase WHERE IdOrdem = ?"), {op2}).toInt();
    // Every phase is reset to situation 0, and every production order is given factor 1 and
    // StatusOrdem 1.
    Db().Execute(QStringLiteral("UPDATE OrdemFase SET SituacaoFase = 0, DescFase = 'Montagem'"));
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET FactorOrdem = 1, StatusOrdem = 1, DescOrdem = CodOrdem"));
    // Phase 1 consumes 3 of the MDF board to give 2 cabinets. Phase 2 uses 10 of edging and 4
    // hinges to give 1 cabinet.
    AddInput(phase1, mdf, 3);
    AddOutput(phase1, armario, 2);
    AddInput(phase2, orla, 10);
    AddInput(phase2, dobradica, 4);
    AddOutput(phase2, armario, 1);
    // The poster uses the plant fixture's work context, and its events go to posterEvents.
    poster.emplace(Db(), PlantTest::WorkContext());
    poster->setEventos(&posterEvents);
}

// Clearing these values keeps later tests from inheriting the production document types and the
// invalid reference.
void StockPlantTest::TearDown()
{
    ConfigGlobal().setDocOutQt({});
    ConfigGlobal().setDocInQt({});
    ConfigGlobal().setDocOutVal({});
    ConfigGlobal().setDocInVal({});
    ConfigGlobal().setRefInvalida({});
    PlantTest::TearDown();
}

// Schedules every phase of both orders, sends the document's line to CORTE, then completes all
// CORTE pieces, after which both orders must be in state 3. An ASSERT failure here only returns
// from this helper, so callers should check for a fatal failure.
void StockPlantTest::CutEverything()
{
    for (qint32 op : {op1, op2}) {
        qint32 order = op;
        ASSERT_TRUE(InTransaction([&] { return poster->AgendarTodasFases(order); })) << poster->MsgErro().toStdString();
    }
    // This engine uses the terminal's work context, not the fixture's.
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(InTransaction([&] { return engine.ColocarEncomendaLinha(doc, corte, 0); }))
        << engine.Mensagem().toStdString();
    ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodasPecas(0, doc, 0, corte); }))
        << engine.Mensagem().toStdString();
    ASSERT_EQ(OrderState(op1), 3);
    ASSERT_EQ(OrderState(op2), 3);
}

qint32 StockPlantTest::Product(const QString &ref)
{
    return Db().Scalar(QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"), {ref}).toInt();
}

// NumFase is copied from the phase by a subquery, and qt is stored in both Qt and QtuFaseIN. It
// returns the new IdFaseIn.
qint32 StockPlantTest::AddInput(qint32 phase, qint32 product, double qt, qint32 warehouse, int origin, double real)
{
    return qint32(Db().InsertReturningId(
        QStringLiteral(
            "INSERT INTO OrdemFase_In (IdFase, NumFase, IdProduto, IdArmazem, Origem, Qt, QtReal, QtuFaseIN) "
            "VALUES (?, (SELECT NumFase FROM OrdemFase WHERE IdFase = ?), ?, ?, ?, ?, ?, ?)"),
        {phase, phase, product, warehouse, origin, qt, real, qt}, QStringLiteral("IdFaseIn")));
}

void StockPlantTest::AddOutput(qint32 phase, qint32 product, double qt, qint32 warehouse, double real)
{
    Db().Execute(QStringLiteral("INSERT INTO OrdemFase_Out (IdFase, NumFase, IdProduto, IdArmazem, Qt, QtReal) "
                                "VALUES (?, (SELECT NumFase FROM OrdemFase WHERE IdFase = ?), ?, ?, ?, ?)"),
                 {phase, phase, product, warehouse, qt, real});
}

// The column, table and condition are spliced into the SQL as text, while the values stay bound
// parameters.
double StockPlantTest::Figure(const QString &table, const QString &column, const QString &where,
                              const QVariantList &values)
{
    return Db().Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where), values).toDouble();
}

// Warehouse 0 reads the product's total from Produto, and any other value reads that warehouse's
// row in ArmProd.
double StockPlantTest::Stock(qint32 product, const QString &column, qint32 warehouse)
{
    if (warehouse == 0)
        return Figure(QStringLiteral("Produto"), column, QStringLiteral("IdProduto = ?"), {product});
    return Figure(QStringLiteral("ArmProd"), column, QStringLiteral("IdProduto = ? AND IdArmazem = ?"),
                  {product, warehouse});
}

int StockPlantTest::OrderState(qint32 productionOrder)
{
    return Db()
        .Scalar(QStringLiteral("SELECT EstadoOrdem FROM OrdemProducao WHERE IdOrdem = ?"), {productionOrder})
        .toInt();
}

int StockPlantTest::Situation(qint32 phase)
{
    return Db().Scalar(QStringLiteral("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = ?"), {phase}).toInt();
}

void StockPlantTest::SetSituation(qint32 phase, int situation)
{
    Db().Execute(QStringLiteral("UPDATE OrdemFase SET SituacaoFase = ? WHERE IdFase = ?"), {situation, phase});
}

// Every column of the 16 listed tables is dumped under its table name, with rows sorted so insert
// order does not matter. Unlike SendTest::Rows, numbers are kept exactly as the database returns
// them.
QString StockPlantTest::Snapshot()
{
    QString text;
    for (const char *table : {"Documento", "LinhaDocumento", "Movimento", "Produto", "ArmProd", "TipoDocumento",
                              "OrdemProducao", "OrdemFase", "OrdemFase_In", "OrdemFase_Out", "OrdemSaidas_Finais",
                              "InfoBase", "WorkOrdem", "WorkPeca", "WorkPecaLinha", "WorkHist"}) {
        Recordset rs = Db().Query(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.FieldCount(); ++c)
                cells << rs.Text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        text += QString::fromLatin1(table) + QLatin1Char('\n') + rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return text;
}

// Rows stay in each query's own order, and every query ends with a "--" line even when it returns
// nothing.
QString StockPlantTest::Rows(std::initializer_list<const char *> queries)
{
    QString text;
    for (const char *sql : queries) {
        for (Recordset rs = Db().Query(QString::fromLatin1(sql)); !rs.IsEOF(); rs.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.FieldCount(); ++c)
                cells << rs.Text(c);
            text += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
        text += QStringLiteral("--\n");
    }
    return text;
}

// IdDocQtMov > 0 and IdDocValMov > 0 record only whether a movement has a document, not the
// generated ids.
QString StockPlantTest::TotalsRows()
{
    return Rows({"SELECT * FROM Produto ORDER BY IdProduto", "SELECT * FROM ArmProd ORDER BY IdProduto, IdArmazem",
                 "SELECT IdProduto, TipoEntMov, IdEntidade, DataMov, TipoOpMov, QtInMov, QtOutMov, PvPMov, ValInMov, "
                 "ValOutMov, CustoVendaMov, IdArmazemMov, PCOpMov, IdLote, IdDocQtMov > 0, IdDocValMov > 0 "
                 "FROM Movimento ORDER BY IdMov",
                 "SELECT IdProduto, QuantLinhaDoc, PvpLinhaDoc, LiquidoLinhaDoc, DescDocOrigem FROM LinhaDocumento "
                 "ORDER BY IdLinhaDoc"});
}

// The dump covers order and phase states, history, and piece, position and route-step progress,
// each ordered by id.
QString StockPlantTest::WorkRows()
{
    return Rows({"SELECT IdOrdem, EstadoOrdem FROM OrdemProducao ORDER BY IdOrdem",
                 "SELECT IdFase, SituacaoFase FROM OrdemFase ORDER BY IdFase",
                 "SELECT TipoWHT, IdTipo, OpWHT, QtWHT FROM WorkHist ORDER BY IdWHT",
                 "SELECT IdWPecaLin, Estado, QtFeito FROM WorkPecaLinha ORDER BY IdWPecaLin",
                 "SELECT IdWPeca, Estado, QtFeito FROM WorkPeca ORDER BY IdWPeca",
                 "SELECT IdOrdem, IdWPT, EstadoWork FROM WorkOrdem ORDER BY IdOrdem, IdWPT"});
}
