/*
 * Fixture for tests that post production documents through ClsAutoDocProd. SetUp saves the global
 * settings it changes, fixes formats, currency, working date and clock, and builds the stock,
 * document and production tables. It then creates three products and an order with one phase, adds
 * that phase's input and output lines, and registers the phase's entry into production. TearDown
 * clears the clock and restores the saved globals. The other helpers build a numbering type and a
 * writer, seed stock movements directly, and read single values back for assertions.
 */
#include "ProducaoFixture.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/IdentitySchema.h"
#include "base/MV2004RotinasBase.h"
#include "base/SchemaCatalogue.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "documents/DocumentDemo.h"
#include "documents/DocumentSchema.h"
#include "writers/production/ProductionDocumentSchema.h"
#include "platform/system/Clock.h"
#include "production/ProductionSchema.h"
#include "stock/StockSchema.h"
#include "production/clsMoveStockProducao.h"
#include "terminal/Principal.h"

void ProducaoDocTest::SetUp()
{
    EngineTest::SetUp();
    // When skipped, this returns before m_dataTrabalho is saved, so TearDown finds it invalid and
    // leaves DataTrabalho and the formats alone.
    if (IsSkipped())
        return;
    m_dataTrabalho = DataTrabalho;
    m_vendas = ConfigGlobal().VendasFormato();
    m_prFin = ConfigGlobal().PrFinFormato();
    m_moedaBase = DadosEmpresa().MoedaBase();

    UserTarvo().setCODIGO(QStringLiteral("ANA"));
    ConfigGlobal().setTemArmazens(true);
    ConfigGlobal().setVendasFormato(QStringLiteral("#,##0.00"));
    ConfigGlobal().setPrFinFormato(QStringLiteral("#,##0.00"));
    ConfigGlobal().setCalculoIvaFinal(false);
    DadosEmpresa().setMoedaBase(2);
    DataTrabalho = QDate(2026, 3, 2);
    // The clock (5 March), the working date (2 March) and the writer's document date (4 March in
    // Escritor) are three different days.
    Clock::SetSource([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)); });

    UseGlobalDialect([](SchemaCatalogue &c) {
        AddOperationLogTables(c);
        AddStockTables(c);
        AddDocumentTables(c);
        AddProductionTables(c);
        AddProductionDocumentTables(c);
    });
    // Seeding comes after UseGlobalDialect because it needs the tables registered there.
    SeedDemoDocuments(Db());

    // For mdf, pmc 11.8 gives PVP columns 12.8, 13.8, 14.8 and 15.8.
    mdf =
        Produto(QStringLiteral("MDF19"), QStringLiteral("Painel MDF 19 mm"), QStringLiteral("M2"), 12.5, 11.8, 14.2, 2);
    orl = Produto(QStringLiteral("ORL22"), QStringLiteral("Orla 22 mm"), QStringLiteral("ML"), 0.35, 0.3, 0.05, 0);
    arm = Produto(QStringLiteral("ARM-COZ60"), QStringLiteral("Armário de cozinha 60"), QStringLiteral("UN"), 7.5, 95);
    // The apostrophe in the description reaches the database as a bound parameter, not as SQL
    // text.
    ordem = qint32(Db().InsertReturningId(
        QStringLiteral(
            "INSERT INTO OrdemProducao (CodOrdem, DescOrdem, TipoDestOrdem, EstadoOrdem) VALUES (?, ?, 2, 1)"),
        {QStringLiteral("OP 2026/7"), QStringLiteral("Armário d'canto")}, QStringLiteral("IdOrdem")));
    fase = Fase(ordem, 1);
    // This is the only mdf input that reserves anything: 3.5 planned less 1 real reserves 2.5. orl
    // reserves 12 from the next line. Lines with offSt, nCat or origem set, and the mdf line with
    // qt equal to real, reserve nothing.
    Entrada(fase, mdf, 3.5, 1);
    Entrada(fase, orl, 12, 0);
    Entrada(fase, orl, 5, 0, 0, 0, 1);
    Entrada(fase, orl, 5, 0, 0, -1, 0);
    Entrada(fase, mdf, 5, 0, 1);
    Entrada(fase, mdf, 2, 2);
    Saida(fase, arm, 2, 0);
    // Runs after every input and output line exists, because registering the entry reads the phase
    // as it stands.
    EmProducao(fase);
}

void ProducaoDocTest::TearDown()
{
    // The clock is cleared before the validity check, so it is reset even for a skipped test.
    Clock::SetSource({});
    if (m_dataTrabalho.isValid()) {
        DataTrabalho = m_dataTrabalho;
        ConfigGlobal().setVendasFormato(m_vendas);
        ConfigGlobal().setPrFinFormato(m_prFin);
        DadosEmpresa().setMoedaBase(m_moedaBase);
    }
    EngineTest::TearDown();
}

std::unique_ptr<Cls2004Numeracao> ProducaoDocTest::Tipo(const QString &codigo)
{
    auto t = std::make_unique<Cls2004Numeracao>(Db());
    t->CarregaDocumento(0, codigo);
    return t;
}

std::unique_ptr<ClsAutoDocProd> ProducaoDocTest::Escritor()
{
    auto w = std::make_unique<ClsAutoDocProd>(Db(), ContextoTrabalhoTerminal());
    w->setDocData(QDate(2026, 3, 4));
    return w;
}

// A negative idFase selects the fixture's own phase.
bool ProducaoDocTest::Gera(ClsAutoDocProd &w, qint16 tipoDoc, const QString &codigo, Currency qt, qint32 idFase)
{
    const auto tipo = Tipo(codigo);
    return w.GeraDocumentoProducao(*tipo, ordem, idFase < 0 ? fase : idFase, tipoDoc, qt);
}

void ProducaoDocTest::EmProducao(qint32 idFase)
{
    // A failed ASSERT here returns only from this helper, so SetUp goes on after it.
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    ms.setEntidade(ordem);
    ms.setFaseControlo(idFase);
    ms.setDATA(QStringLiteral("2026-03-02"));
    bool entrou = false;
    ASSERT_TRUE(ms.RegistarEntradaProducao(entrou)) << ms.MsgErro().toStdString();
    ASSERT_TRUE(entrou);
}

qint32 ProducaoDocTest::Produto(const QString &ref, const QString &desc, const QString &unid, double puc, double pmc,
                                double peso, double dimY)
{
    // Each product starts with 200 in stock, and its sale prices are pmc plus 1 to 4. It then gets
    // 100 units in each of warehouses 1 and 2.
    const qint32 id = qint32(Db().InsertReturningId(
        QStringLiteral(
            "INSERT INTO Produto (RefProduto, DescProduto, UnidProduto, PUCProduto, PMCProduto, PVPProduto, "
            "PVP1Produto, PVP2Produto, PVP3Produto, PesoUnidProduto, DimYProduto, DimZProduto, ControlaStock, "
            "QtStockProduto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1, 200)"),
        {ref, desc, unid, puc, pmc, pmc + 1, pmc + 2, pmc + 3, pmc + 4, peso, dimY}, QStringLiteral("IdProduto")));
    for (const int armazem : {1, 2})
        Db().Execute(QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto) VALUES (?, ?, 100)"),
                     {id, armazem});
    return id;
}

qint32 ProducaoDocTest::Fase(qint32 idOrdem, int situacao)
{
    return qint32(Db().InsertReturningId(
        QStringLiteral("INSERT INTO OrdemFase (IdOrdem, NumFase, SituacaoFase) VALUES (?, 1, ?)"), {idOrdem, situacao},
        QStringLiteral("IdFase")));
}

// Input lines always use warehouse 1, and that matches the ArmProd row the reservation updates.
void ProducaoDocTest::Entrada(qint32 idFase, qint32 produto, double qt, double real, int origem, int nCat, int offSt)
{
    Db().Execute(
        QStringLiteral("INSERT INTO OrdemFase_In (IdFase, IdProduto, IdArmazem, Qt, QtReal, Origem, NCatFaseIN, "
                       "OffStFaseIN) VALUES (?, ?, 1, ?, ?, ?, ?, ?)"),
        {idFase, produto, qt, real, origem, nCat, offSt});
    // What is still open of a planned stock input is reserved for production, in the
    // product and in its warehouse row.
    if (origem != 0 || nCat != 0 || offSt != 0 || qt <= real)
        return;
    // Two UPDATEs are issued. Produto is matched by product only, and ArmProd also by warehouse 1.
    // For qt 3.5 and real 1, both rows gain 2.5.
    for (const char *tabela : {"Produto", "ArmProd"})
        Db().Execute(QStringLiteral("UPDATE %1 SET QtResProdProduto = QtResProdProduto + ? WHERE IdProduto = ?%2")
                         .arg(QString::fromLatin1(tabela),
                              QByteArray(tabela) == "ArmProd" ? QStringLiteral(" AND IdArmazem = 1") : QString()),
                     {qt - real, produto});
}

// Output lines always go to warehouse 2.
void ProducaoDocTest::Saida(qint32 idFase, qint32 produto, double qt, double real)
{
    Db().Execute(
        QStringLiteral("INSERT INTO OrdemFase_Out (IdFase, IdProduto, IdArmazem, Qt, QtReal) VALUES (?, ?, 2, ?, ?)"),
        {idFase, produto, qt, real});
}

// With tipoOp 5, the movement uses document type 1 and warehouse 1 and records qt as QtOutMov. Any
// other tipoOp uses type 2 and warehouse 2 and records qt as QtInMov. The phase is stored in
// IdVendedor, and the function returns the movement's IdMov.
qint64 ProducaoDocTest::Movimento(qint32 idFase, int tipoOp, qint32 produto, double qt, double valorSaida,
                                  qint32 docValor, int pcOp)
{
    const qint64 doc = Db().InsertReturningId(
        QStringLiteral(
            "INSERT INTO Documento (IdTipoDoc, NumDocumento, TxtNumDocumento, IdEntidade, TipoDestDocumento, "
            "IdVendedor) VALUES (?, 90, ?, ?, 4, ?)"),
        {tipoOp == 5 ? 1 : 2, QStringLiteral("  PRD 90  "), ordem, idFase}, QStringLiteral("IdDocumento"));
    const qint64 linha = Db().InsertReturningId(
        QStringLiteral(
            "INSERT INTO LinhaDocumento (IdDocumento, IdProduto, NumLinhaDoc, QuantLinhaDoc) VALUES (?, ?, 1, ?)"),
        {doc, produto, qt}, QStringLiteral("IdLinhaDoc"));
    return Db().InsertReturningId(
        QStringLiteral(
            "INSERT INTO Movimento (IdEntidade, TipoEntMov, TipoOpMov, IdProduto, IdDocQtMov, IdLinDocQtMov, "
            "IdDocValMov, IdArmazemMov, QtOutMov, QtInMov, ValOutMov, PcOPMov) "
            "VALUES (?, 4, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {ordem, tipoOp, produto, doc, linha, docValor, tipoOp == 5 ? 1 : 2, tipoOp == 5 ? qt : 0.0,
         tipoOp == 5 ? 0.0 : qt, valorSaida, pcOp},
        QStringLiteral("IdMov"));
}

QString ProducaoDocTest::Texto(const QString &sql, const QVariantList &params)
{
    const Recordset rs = Db().Query(sql, params);
    // No row gives a null QString, so Contagem and UltimoNumero read it as 0.
    return rs.IsEOF() ? QString() : rs.Text(0);
}

Currency ProducaoDocTest::Valor(const QString &sql, const QVariantList &params)
{
    return TextoParaValor(Texto(sql, params));
}

int ProducaoDocTest::Contagem(const QString &tabela)
{
    return Texto(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

qint32 ProducaoDocTest::UltimoNumero(qint32 idTipo)
{
    // COALESCE turns a null NumUltDoc into 0, and an unknown type returns no row, which also reads
    // as 0.
    return Texto(QStringLiteral("SELECT COALESCE(NumUltDoc, 0) FROM TipoDocumento WHERE IdTipoDoc = ?"), {idTipo})
        .toInt();
}
