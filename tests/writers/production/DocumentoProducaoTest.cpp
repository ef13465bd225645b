/*
 * Tests the production document writer the fixture's Escritor builds, through Gera and
 * GeraDocumentoProducao. Operation 0 consumes a phase's inputs, 3 enters its output, and 1 and 2
 * value consumptions and entries; the refusal cases show which type codes each accepts. Each test
 * reads back the Documento header, its LinhaDocumento rows, stock in Produto, ArmProd and the
 * phase tables, and the Movimento rows. Cases that share a fixture wrap each run in a transaction
 * rolled back at the end. The last part tests RepartirCustoFase alone, on in-memory lines whose
 * values must add up to the phase cost to the cent.
 */
#include "ProducaoFixture.h"
#include "StatementLog.h"
#include "../LinhaDocumentoColunas.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/MV2004RotinasBase.h"
#include "writers/production/ReparticaoCusto.h"
#include "platform/db/Connection.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The written line of each product of a document, by reference.
QMap<QString, QVariantMap> linhas(Connection &db, qint32 doc)
{
    // Keyed by RefProduto, so two lines of one product would keep only the later. keys() comes
    // back in alphabetical order, not line order.
    QMap<QString, QVariantMap> r;
    Recordset rs =
        db.Query(QStringLiteral("SELECT * FROM LinhaDocumento WHERE IdDocumento = ? ORDER BY NumLinhaDoc"), {doc});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QVariantMap l;
        // Every value is read as text; money columns are compared through valor.
        for (const char *c :
             {"NumLinhaDoc",         "IdProduto",        "DesProduto",      "UnidLinhaDoc",      "QuantLinhaDoc",
              "PVPLinhaDoc",         "IliquidoLinhaDoc", "LiquidoLinhaDoc", "IdArmazemLinhaDoc", "PVPRefLinhaDoc",
              "DtLimiteEncLinhaDoc", "ControloData",     "Registo",         "ControloUser",      "QtRealLinhaDoc",
              "FactorLinhaDoc",      "VolumeLinhaDoc",   "IdDocOrigem",     "IdLinOrigem",       "QtProcOrigem",
              "LinProcOrigem",       "DescDocOrigem",    "ValComiLinhaDoc"})
            l.insert(QString::fromLatin1(c), rs.Text(QString::fromLatin1(c)));
        r.insert(rs.Text(QStringLiteral("RefProduto")), l);
    }
    return r;
}

// Parses a column's text form into Currency, as TextoParaValor does for the header.
Currency valor(const QVariant &v)
{
    return TextoParaValor(v.toString());
}

using ProducaoDoc = ProducaoDocTest;

TEST_P(ProducaoDoc, ConsumptionDocumentHeaderLinesAndTotals)
{
    auto w = Escritor();
    w->setRefInterna(QStringLiteral("OP 2026/7"));
    w->setRefExterna(QStringLiteral("Cliente d'Ouro"));
    // The apostrophes here must come back stored as ´, and the 312-character observation must be
    // cut to 250.
    w->setObservacoes(QStringLiteral("Nota d'obra ") + QString(300, u'x'));
    const bool ok = Gera(*w, 0, QStringLiteral("CPR"));
    ASSERT_TRUE(ok) << w->MsgErro().toStdString();

    // Type 1, the CPR series, took its first number.
    EXPECT_EQ(UltimoNumero(1), 1);
    EXPECT_EQ(w->DocNumero(), 1);
    const auto tipo = Tipo(QStringLiteral("CPR"));
    EXPECT_EQ(w->DocTexto(), Cls2004Numeracao::FormataNumero(1, tipo->FormatoDoc()));
    ASSERT_GT(w->DocID(), 0);
    EXPECT_EQ(Contagem(QStringLiteral("Documento")), 1);

    const Recordset h = Db().Query(QStringLiteral("SELECT * FROM Documento WHERE IdDocumento = ?"), {w->DocID()});
    ASSERT_FALSE(h.IsEOF());
    const auto t = [&h](const char *c) { return h.Text(QString::fromLatin1(c)); };
    const auto v = [&h](const char *c) { return TextoParaValor(h.Text(QString::fromLatin1(c))); };
    EXPECT_EQ(t("TipoDestDocumento").toInt(), 4);
    EXPECT_EQ(t("NumDocumento").toInt(), 1);
    EXPECT_EQ(t("TxtNumDocumento"), w->DocTexto());
    EXPECT_EQ(t("IdTipoDoc").toInt(), 1);
    // A production document stores the order in IdEntidade and the phase in IdVendedor.
    EXPECT_EQ(t("IdEntidade").toInt(), ordem);
    EXPECT_EQ(t("IdVendedor").toInt(), fase);
    EXPECT_EQ(t("NomeCliente"), QStringLiteral("Armário d´canto"));
    // A production document carries no address or tax number.
    for (const char *c : {"MoradaCliente", "LocalidadeCliente", "CPostalCliente", "NContribuinteCliente"})
        EXPECT_EQ(t(c), QString()) << c;
    for (const char *c : {"DataEmiDocumento", "DataVencDocumento", "DataCarga", "DataDescarga"})
        EXPECT_EQ(t(c), QStringLiteral("2026-03-04")) << c;
    EXPECT_EQ(t("HoraCarga"), QStringLiteral("09:07"));
    EXPECT_EQ(t("HoraDescarga"), QStringLiteral("09:07"));
    EXPECT_EQ(t("LocalCarga"), QStringLiteral("AUTOMÁTICO"));
    EXPECT_EQ(t("LocalDescarga"), QStringLiteral("AUTOMÁTICO"));
    EXPECT_EQ(t("DescPagDocumento"), QStringLiteral("-X-"));
    EXPECT_EQ(t("MeioExpDocumento"), QStringLiteral("ANA"));
    EXPECT_EQ(t("ControloUser"), QStringLiteral("ANA"));
    EXPECT_EQ(t("ControloData"), QStringLiteral("2026-03-02")) << "the work date";
    EXPECT_EQ(t("Registo"), QStringLiteral("2026-03-02"));
    EXPECT_EQ(t("RefIntDocumento"), QStringLiteral("OP 2026/7"));
    EXPECT_EQ(t("RefExtDocumento"), QStringLiteral("Cliente d´Ouro"));
    EXPECT_EQ(t("ObsDoc"), QString(QStringLiteral("Nota d´obra ") + QString(300, u'x')).left(250));
    EXPECT_EQ(t("TipoPvpDocumento").toInt(), -1);
    // Exempt and with no VAT calculation, so TotDoc equals TotIli below.
    EXPECT_EQ(t("IsentoIva").toInt(), 1);
    EXPECT_EQ(t("CalculoIvaDoc").toInt(), 0);
    EXPECT_EQ(t("MoedaDocumento").toInt(), 1) << "the Euro";
    EXPECT_EQ(v("CambioDocumento"), Currency(1));
    EXPECT_EQ(t("IdMoedaDocumento").toInt(), 0);
    EXPECT_EQ(t("IdArmazemRef").toInt(), 1);
    EXPECT_EQ(t("Facturado").toInt(), 1);
    // 2.5 x 12.5 + 12 x 0.35
    EXPECT_EQ(v("TotIli"), Currency(35.45));
    EXPECT_EQ(v("TotDoc"), Currency(35.45));
    EXPECT_EQ(v("TotDocEuros"), Currency(35.45));
    EXPECT_EQ(v("TotDesc"), Currency());
    EXPECT_EQ(v("TotIva"), Currency());
    // 2.5 x 14.2 + 12 x 0.05 and 2.5 x 2
    EXPECT_EQ(v("PesoTotDoc"), Currency(36.1));
    EXPECT_EQ(v("AreaTotDoc"), Currency(5));
    for (const char *c : {"Iva1", "IncIva4", "ValIva3", "TotIliMd", "TotDocMd", "ValIva2Md", "TotalComiDoc"})
        EXPECT_EQ(v(c), Currency()) << c;

    // Only the inputs still to consume of the phase's own list become lines.
    const auto l = linhas(Db(), w->DocID());
    // MDF19 comes before ORL22 alphabetically, so line order is checked separately just below.
    ASSERT_EQ(l.keys(), QStringList({QStringLiteral("MDF19"), QStringLiteral("ORL22")}));
    const QVariantMap &m = l.value(QStringLiteral("MDF19"));
    const QVariantMap &o = l.value(QStringLiteral("ORL22"));
    EXPECT_EQ(QStringList({m.value(QStringLiteral("NumLinhaDoc")).toString(),
                           o.value(QStringLiteral("NumLinhaDoc")).toString()}),
              QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(m.value(QStringLiteral("DesProduto")).toString(), QStringLiteral("Painel MDF 19 mm"));
    EXPECT_EQ(m.value(QStringLiteral("UnidLinhaDoc")).toString(), QStringLiteral("M2"));
    EXPECT_EQ(valor(m.value(QStringLiteral("QuantLinhaDoc"))), Currency(2.5));
    EXPECT_EQ(valor(m.value(QStringLiteral("QtRealLinhaDoc"))), Currency(2.5));
    EXPECT_EQ(valor(m.value(QStringLiteral("PVPLinhaDoc"))), Currency(12.5));
    // 2.5 x 12.5 = 31.25, with no discount, so the net value equals the gross.
    EXPECT_EQ(valor(m.value(QStringLiteral("IliquidoLinhaDoc"))), Currency(31.25));
    EXPECT_EQ(valor(m.value(QStringLiteral("LiquidoLinhaDoc"))), Currency(31.25));
    EXPECT_EQ(valor(o.value(QStringLiteral("IliquidoLinhaDoc"))), Currency(4.2));
    EXPECT_EQ(m.value(QStringLiteral("IdArmazemLinhaDoc")).toInt(), 1);
    EXPECT_EQ(valor(m.value(QStringLiteral("PVPRefLinhaDoc"))), Currency(-1));
    EXPECT_EQ(valor(m.value(QStringLiteral("FactorLinhaDoc"))), Currency(1));
    // The lines' time limit is the document's date 2026-03-04. Their ControloData and Registo,
    // unlike the header's, are 2026-03-05.
    EXPECT_EQ(m.value(QStringLiteral("DtLimiteEncLinhaDoc")).toString(), QStringLiteral("2026-03-04"));
    EXPECT_EQ(m.value(QStringLiteral("ControloData")).toString(), QStringLiteral("2026-03-05"))
        << "the computer's date";
    EXPECT_EQ(m.value(QStringLiteral("Registo")).toString(), QStringLiteral("2026-03-05"));
    EXPECT_EQ(m.value(QStringLiteral("ControloUser")).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(m.value(QStringLiteral("VolumeLinhaDoc")).toString(), QString());
    // A consumption line points to no origin document.
    EXPECT_EQ(m.value(QStringLiteral("IdDocOrigem")).toInt(), 0);
    EXPECT_EQ(m.value(QStringLiteral("LinProcOrigem")).toInt(), 0);
}

// One entry case: the produced quantity given to Gera (0 for none), whether the writer must accept
// it, and the quantity the entry line must then carry.
struct CasoEntrada
{
    const char *nome;
    double produzida;
    bool valida;
    double quantidade; // of the entry line
};

TEST_P(ProducaoDoc, EntryDocumentTakesTheProducedQuantity)
{
    // The phase still lacks 2 of its output. Giving 0 enters all 2, giving 1.5 enters 1.5, and
    // giving more than 2 is refused.
    const CasoEntrada casos[] = {{"nothing given: what is missing", 0, true, 2},
                                 {"part of it", 1.5, true, 1.5},
                                 {"all of it", 2, true, 2},
                                 {"more than is missing", 2.5, false, 0}};
    for (const CasoEntrada &c : casos) {
        SCOPED_TRACE(c.nome);
        // Rolled back after each case, so stock, output and numbering start from the fixture's
        // values again.
        Db().BeginTrans();
        auto w = Escritor();
        const bool ok = Gera(*w, 3, QStringLiteral("EPR"), Currency(c.produzida));
        if (c.valida) {
            ASSERT_TRUE(ok) << w->MsgErro().toStdString();
            EXPECT_EQ(
                Valor(QStringLiteral("SELECT QuantLinhaDoc FROM LinhaDocumento WHERE IdDocumento = ?"), {w->DocID()}),
                Currency(c.quantidade));
            // The output is valued at 7.5 a unit; for 1.5 entered, TotIli is 11.25.
            EXPECT_EQ(Valor(QStringLiteral("SELECT TotIli FROM Documento WHERE IdDocumento = ?"), {w->DocID()}),
                      Currency(7.5 * c.quantidade));
            EXPECT_EQ(Texto(QStringLiteral("SELECT IdArmazemRef FROM Documento WHERE IdDocumento = ?"), {w->DocID()}),
                      QStringLiteral("2"));
            // Received into warehouse 2, onto the phase's output line, and out of production.
            EXPECT_EQ(Valor(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = ? AND IdArmazem = 2"),
                            {arm}),
                      Currency(100 + c.quantidade));
            EXPECT_EQ(Valor(QStringLiteral("SELECT QtEmProdProduto FROM ArmProd WHERE IdProduto = ? AND IdArmazem = 2"),
                            {arm}),
                      Currency(2 - c.quantidade));
            EXPECT_EQ(Valor(QStringLiteral("SELECT QtEmProdProduto FROM Produto WHERE IdProduto = ?"), {arm}),
                      Currency(2 - c.quantidade));
            EXPECT_EQ(Valor(QStringLiteral("SELECT QtReal FROM OrdemFase_Out WHERE IdFase = ?"), {fase}),
                      Currency(c.quantidade));
            // The stock movement belongs to the document, with the order as entity, operation 2
            // and warehouse 2.
            EXPECT_EQ(
                Valor(QStringLiteral("SELECT SUM(QtInMov) FROM Movimento WHERE IdDocQtMov = ? AND TipoEntMov = 4 AND "
                                     "TipoOpMov = 2 AND IdEntidade = ? AND IdArmazemMov = 2 AND IdProduto = ?"),
                      {w->DocID(), ordem, arm}),
                Currency(c.quantidade));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(w->MsgErro(), QStringLiteral("Quantidade produzida é inválida."));
            // Type 2, the EPR series, took no number.
            EXPECT_EQ(UltimoNumero(2), 0) << "no number is taken";
            EXPECT_EQ(Contagem(QStringLiteral("Documento")), 0);
        }
        Db().RollbackTrans();
    }
}

TEST_P(ProducaoDoc, OneProducedQuantityForEveryOutputOfThePhase)
{
    // A second output on the same phase makes one produced quantity ambiguous, so it is refused
    // even though 2.5 is a single value.
    Saida(fase, mdf, 3, 0);
    auto w = Escritor();
    EXPECT_FALSE(Gera(*w, 3, QStringLiteral("EPR"), Currency(2.5)));
    EXPECT_EQ(w->MsgErro(), QStringLiteral("Quantidade produzida é inválida."));
    EXPECT_EQ(UltimoNumero(2), 0);
}

// One refusal: the operation, the type code loaded, SQL run after the type is loaded, whether the
// fixture's order is used, and the exact message expected.
struct CasoRecusa
{
    const char *nome;
    qint16 tipoDoc;
    const char *codigo;
    const char *preparacao; // SQL run before the call, "" for none
    bool ordemExiste;
    const char *mensagem;
};

TEST_P(ProducaoDoc, RefusalsWriteNothingAndTakeNoNumber)
{
    const CasoRecusa casos[] = {
        {"unknown order", 0, "CPR", "", false, "ORDEM DE PRODUÇÃO NÃO ENCONTRADA"},
        {"unknown operation", 4, "CPR", "", true, "Operação inválida para documento de produção."},
        {"consumption on a valuation type", 0, "VSP", "", true, "O Documento [VSP] é de valorização de stock."},
        {"entry on an exit type", 3, "CPR", "", true, "O Documento [CPR] não regista entradas em stock."},
        {"entry valuation on an exit type", 2, "VSP", "", true, "O Documento [VSP] não regista entradas em stock."},
        {"consumption valuation on a quantity type", 1, "CPR", "", true, "O Documento [CPR] não valoriza o stock."},
        {"entry on a valuation type", 3, "VEP", "", true, "O Documento [VEP] é de valorização de stock."},
        {"type that moves no stock", 0, "CPR", "UPDATE TipoDocumento SET MovStockDoc = 0 WHERE IdTipoDoc = 1", true,
         "O Documento [CPR] não movimenta stock."},
        {"type removed since it was loaded", 0, "CPR", "DELETE FROM TipoDocumento WHERE IdTipoDoc = 1", true,
         "Tipo de Documento não existe."},
    };
    for (const CasoRecusa &c : casos) {
        SCOPED_TRACE(c.nome);
        Db().BeginTrans();
        auto w = Escritor();
        // The type is loaded before the preparation runs. In the removal case, the writer holds a
        // type whose row is gone, and it must still answer that the type does not exist.
        const auto tipo = Tipo(QString::fromLatin1(c.codigo));
        if (*c.preparacao)
            Db().Execute(QString::fromLatin1(c.preparacao));
        // 999 stands for an order with no row.
        EXPECT_FALSE(w->GeraDocumentoProducao(*tipo, c.ordemExiste ? ordem : 999, fase, c.tipoDoc, Currency()));
        EXPECT_EQ(w->MsgErro(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(Contagem(QStringLiteral("Documento")), 0);
        // Summing NumUltDoc over every type shows that no series took a number, whichever type the
        // case used.
        EXPECT_EQ(Texto(QStringLiteral("SELECT SUM(COALESCE(NumUltDoc, 0)) FROM TipoDocumento")).toInt(), 0);
        Db().RollbackTrans();
    }
}

TEST_P(ProducaoDoc, PhaseWithNothingToConsumeOrProduce)
{
    const qint32 vazia = Fase(ordem);
    // The phase's only input is Entrada(vazia, mdf, 2, 2), which the writer must treat as nothing
    // to consume.
    Entrada(vazia, mdf, 2, 2);
    for (const qint16 tipoDoc : {qint16(0), qint16(3)}) {
        auto w = Escritor();
        // The preset text must survive. An empty phase returns false without an error message, so
        // callers tell it from a failure only by FaseVazia.
        w->setMsgErro(QStringLiteral("antes"));
        EXPECT_FALSE(
            Gera(*w, tipoDoc, tipoDoc == 0 ? QStringLiteral("CPR") : QStringLiteral("EPR"), Currency(), vazia));
        EXPECT_TRUE(w->FaseVazia());
        EXPECT_EQ(w->MsgErro(), QStringLiteral("antes"));
    }
    EXPECT_EQ(UltimoNumero(1) + UltimoNumero(2), 0);
    EXPECT_EQ(Contagem(QStringLiteral("Documento")), 0);
}

TEST_P(ProducaoDoc, InputsOfProductsThatDoNotExistAreNoLines)
{
    const qint32 outra = Fase(ordem);
    // An input of product 4711, which has no Produto row, is skipped, leaving the phase empty.
    Entrada(outra, 4711, 3, 0);
    auto w = Escritor();
    EXPECT_FALSE(Gera(*w, 0, QStringLiteral("CPR"), Currency(), outra));
    EXPECT_TRUE(w->FaseVazia());
    Entrada(outra, mdf, 1, 0);
    // The same writer, after an empty phase, writes normally once a real input is added.
    ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR"), Currency(), outra));
    EXPECT_EQ(linhas(Db(), w->DocID()).keys(), QStringList({QStringLiteral("MDF19")}));
}

TEST_P(ProducaoDoc, DocumentWithoutProductLinesIsNotWritten)
{
    // Product 0 exists, so its input is read, but the writer does not count it as a product line.
    // The document is then refused rather than reported empty.
    Db().Execute(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, DescProduto, UnidProduto, PUCProduto) "
                                "VALUES (0, 'TXT', 'Nota de corte', 'UN', 1)"));
    const qint32 outra = Fase(ordem);
    Entrada(outra, 0, 2, 0);
    auto w = Escritor();
    EXPECT_FALSE(Gera(*w, 0, QStringLiteral("CPR"), Currency(), outra));
    EXPECT_EQ(w->MsgErro(), QStringLiteral("O Documento [CPR] não tem linhas de produtos para gravar."));
    EXPECT_EQ(UltimoNumero(1), 0);
    EXPECT_EQ(Contagem(QStringLiteral("Documento")), 0);
}

TEST_P(ProducaoDoc, ConsumptionValuationPricesUnvaluedMovementsOfThePhase)
{
    // Only m1 is an unvalued plain consumption of this phase; the calls below each differ from it
    // in one way.
    const qint64 m1 = Movimento(fase, 5, mdf, 2.5);
    Movimento(fase, 5, orl, 4, 0, 77); // valued already
    Movimento(fase, 5, orl, 4, 0, 0, 2); // not a plain consumption
    Movimento(Fase(ordem), 5, orl, 4); // another phase
    Movimento(fase, 2, arm, 1); // an entry

    struct Caso
    {
        int tipoPreco; // stored: 5 and 6 are the price kinds 7 (PUC) and 8 (PMC)
        double preco; // MDF19: PMC 11.8, PVP 12.8, PVP1 13.8, PVP2 14.8, PVP3 15.8, PUC 12.5
    };
    for (const Caso &c : {Caso {8, 11.8}, Caso {0, 11.8}, Caso {7, 11.8}, Caso {1, 12.8}, Caso {2, 14.8},
                          Caso {3, 13.8}, Caso {4, 15.8}, Caso {5, 12.5}, Caso {6, 11.8}}) {
        SCOPED_TRACE(c.tipoPreco);
        Db().BeginTrans();
        // Type 3 is the valuation type Gera loads for VSP here, so its price kind decides the line
        // price.
        Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TpPvpTipoDoc = ? WHERE IdTipoDoc = 3"), {c.tipoPreco});
        auto w = Escritor();
        ASSERT_TRUE(Gera(*w, 1, QStringLiteral("VSP"))) << w->MsgErro().toStdString();
        const auto l = linhas(Db(), w->DocID());
        ASSERT_EQ(l.keys(), QStringList({QStringLiteral("MDF19")}));
        const QVariantMap &m = l.first();
        EXPECT_EQ(valor(m.value(QStringLiteral("PVPLinhaDoc"))), Currency(c.preco));
        EXPECT_EQ(valor(m.value(QStringLiteral("IliquidoLinhaDoc"))), Currency(c.preco * 2.5));
        // The line points back to m1: its 2.5 and its document line, with DescDocOrigem "PRD 90".
        EXPECT_EQ(valor(m.value(QStringLiteral("QtProcOrigem"))), Currency(2.5));
        EXPECT_EQ(m.value(QStringLiteral("LinProcOrigem")).toInt(), 1);
        EXPECT_EQ(m.value(QStringLiteral("DescDocOrigem")).toString(), QStringLiteral("PRD 90"));
        EXPECT_EQ(m.value(QStringLiteral("IdLinOrigem")).toString(),
                  Texto(QStringLiteral("SELECT IdLinDocQtMov FROM Movimento WHERE IdMov = ?"), {m1}));
        Db().RollbackTrans();
    }
}

TEST_P(ProducaoDoc, NothingToValue)
{
    for (const qint16 tipoDoc : {qint16(1), qint16(2)}) {
        auto w = Escritor();
        EXPECT_FALSE(Gera(*w, tipoDoc, tipoDoc == 1 ? QStringLiteral("VSP") : QStringLiteral("VEP")));
        // Without movements to value, the writer sets FalhaValorizar and its message, and writes
        // no document.
        EXPECT_TRUE(w->FalhaValorizar());
        EXPECT_EQ(w->MsgErro(), QStringLiteral("Fase de produção sem consumos de material"));
    }
    EXPECT_EQ(Contagem(QStringLiteral("Documento")), 0);
}

// The phase's people and equipment time: worked hours times the person's (or the person
// type's) rate raised by the factor, and times the equipment's (or its type's) rate.
void tempos(Connection &db, qint32 fase, qint32 outraFase)
{
    db.Execute(QStringLiteral("INSERT INTO TipoPessoa (IdTipoPessoa, ValorHoraTipoPessoa) VALUES (1, 8)"));
    db.Execute(
        QStringLiteral("INSERT INTO RHumanos (IdPessoa, IdTipoPessoa, ValorHoraPessoa) VALUES (1, 1, 10), (2, 1, 0)"));
    db.Execute(
        QStringLiteral("INSERT INTO TipoEquipamento (IdTipoEquipamento, ValorHoraTipoEquipamento) VALUES (1, 4)"));
    // Equipment 1's own rate of 0 falls back to its type's 4.
    db.Execute(QStringLiteral(
        "INSERT INTO Equipamento (IdEquipamento, IdTipoEquipamento, ValorHoraEquipamento) VALUES (1, 1, 0)"));
    const QString sql =
        QStringLiteral("INSERT INTO TempoPessoa (IdOrdemFase, TipoTempo, IdPessoa, IdEquip, DuracaoDecTempo, "
                       "ParagemTempo, FactorTempo, "
                       "SituacaoTempo, EstadoInTempo, EstadoOutTempo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // 2 h at 10 with the saw at 4 (its type's rate): 20 + 8.
    db.Execute(sql, {fase, 0, 1, 1, 2.5, 0.5, 0, 1, 2, 2});
    // 1 h at the type's 8, raised by 25 %: 10.
    db.Execute(sql, {fase, 0, 2, 0, 1.0, 0.0, 25, 2, 2, 2});
    // Not counted: another kind of time, an open record, another phase.
    db.Execute(sql, {fase, 1, 1, 1, 9.0, 0.0, 0, 1, 2, 2});
    // This differs from the first counted record only in SituacaoTempo 0.
    db.Execute(sql, {fase, 0, 1, 1, 9.0, 0.0, 0, 0, 2, 2});
    // This differs only in EstadoOutTempo 1.
    db.Execute(sql, {fase, 0, 1, 1, 9.0, 0.0, 0, 1, 2, 1});
    db.Execute(sql, {outraFase, 0, 1, 1, 9.0, 0.0, 0, 1, 2, 2});
}

TEST_P(ProducaoDoc, EntryValuationSpreadsThePhaseCostToTheCent)
{
    const qint32 outraFase = Fase(ordem);
    Movimento(fase, 5, mdf, 2.5, 40, 77);
    Movimento(fase, 5, orl, 12, 20.55, 77);
    // A movement still valued at 0 has no cost yet, whatever its value.
    Movimento(fase, 5, orl, 12, 5, 0); // not valued yet: no cost
    Movimento(outraFase, 5, orl, 1, 1000, 77); // another phase
    tempos(Db(), fase, outraFase);
    // Cost of the phase: 60.55 + 30 + 8 = 98.55, spread by value over ARM-COZ60 (3 x PMC 95)
    // and MDF19 (1 x PMC 11.8).
    Movimento(fase, 2, arm, 3);
    Movimento(fase, 2, mdf, 1);

    auto w = Escritor();
    ASSERT_TRUE(Gera(*w, 2, QStringLiteral("VEP"))) << w->MsgErro().toStdString();
    const auto l = linhas(Db(), w->DocID());
    ASSERT_EQ(l.size(), 2);
    // 285 x 98.55 / 296.8 = 94.629..., the rest 3.92 to the last line.
    const QVariantMap &a = l.value(QStringLiteral("ARM-COZ60"));
    const QVariantMap &m = l.value(QStringLiteral("MDF19"));
    // 94.629 rounds to 94.63, and 94.63 / 3 units gives the 31.54 price. MDF19 takes the rest,
    // 98.55 - 94.63 = 3.92, at 3.92 for its one unit.
    EXPECT_EQ(valor(a.value(QStringLiteral("IliquidoLinhaDoc"))), Currency(94.63));
    EXPECT_EQ(valor(a.value(QStringLiteral("PVPLinhaDoc"))), Currency(31.54));
    EXPECT_EQ(valor(m.value(QStringLiteral("IliquidoLinhaDoc"))), Currency(3.92));
    EXPECT_EQ(valor(m.value(QStringLiteral("PVPLinhaDoc"))), Currency(3.92));
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT SUM(LiquidoLinhaDoc) FROM LinhaDocumento WHERE IdDocumento = ?"), {w->DocID()}),
        Currency(98.55));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TotDoc FROM Documento WHERE IdDocumento = ?"), {w->DocID()}),
              Currency(98.55));
}

TEST_P(ProducaoDoc, PhaseWithoutCostValuesItsGoodsAtZero)
{
    Movimento(fase, 2, arm, 3);
    auto w = Escritor();
    ASSERT_TRUE(Gera(*w, 2, QStringLiteral("VEP"))) << w->MsgErro().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT PVPLinhaDoc FROM LinhaDocumento WHERE IdDocumento = ?"), {w->DocID()}),
              Currency());
    EXPECT_EQ(Valor(QStringLiteral("SELECT TotDoc FROM Documento WHERE IdDocumento = ?"), {w->DocID()}), Currency());
}

// Keeps every text the writer reports through OnError, so a test can compare it with MsgErro.
class Erros : public ClsAutoDocProdEventos
{
public:
    void OnError(QString &t) override { textos << t; }
    QStringList textos;
};

TEST_P(ProducaoDoc, UnspreadableCostIsAnErrorAndWritesNothing)
{
    Movimento(fase, 5, mdf, 2.5, 40, 77);
    // An output of 0 units leaves nothing to spread the 40 by, so the spread fails.
    Movimento(fase, 2, arm, 0);
    Erros erros;
    auto w = Escritor();
    w->setEventos(&erros);
    EXPECT_FALSE(Gera(*w, 2, QStringLiteral("VEP")));
    const QString texto =
        QStringLiteral("Falha ao Ler registos para valorizar.") + QChar(13) + QStringLiteral("(Division by zero)");
    EXPECT_EQ(w->MsgErro(), texto);
    EXPECT_EQ(erros.textos, QStringList({texto}));
    // Type 4, the VEP series, took no number.
    EXPECT_EQ(UltimoNumero(4), 0);
}

TEST_P(ProducaoDoc, AFailedWriteNamesItsStepAndTellsTheListener)
{
    struct Caso
    {
        const char *nome;
        QStringList preparacao;
        // exacto is false only for the header case, where the database engine's own text follows
        // the start given here.
        QString texto; // MsgErro, or its start where the engine's words follow
        bool exacto;
        bool avisado; // OnError raised
    };
    const Caso casos[] = {
        {"header",
         {QStringLiteral("ALTER TABLE Documento DROP COLUMN ST1Doc")},
         QStringLiteral("Falha ao gravar cabeçalho do Documento.\r\n("),
         false,
         true},
        {"a line",
         {QStringLiteral("DROP TABLE LinhaDocumento")},
         QStringLiteral("FALHA AO INSERIR Linha nº 1 no Documento (\r)"),
         true,
         true},
        {"totals",
         {QStringLiteral("ALTER TABLE Documento DROP COLUMN TotalComiDoc")},
         QStringLiteral("Falha ao gravar totais do documento.(\r)"),
         true,
         true},
        {"rows that were not written", SkipInsertsInto(QStringLiteral("LinhaDocumento")),
         QStringLiteral(
             "Total de Linhas a gravar é diferente do nº linhas gravadas.\rEfectue a gravação posteriormente."),
         true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Erros erros;
        Db().BeginTrans();
        for (const QString &sql : c.preparacao)
            Db().Execute(sql);
        auto w = Escritor();
        w->setEventos(&erros);
        EXPECT_FALSE(Gera(*w, 0, QStringLiteral("CPR")));
        if (c.exacto) {
            EXPECT_EQ(w->MsgErro(), c.texto);
        } else {
            EXPECT_TRUE(w->MsgErro().startsWith(c.texto)) << w->MsgErro().toStdString();
        }
        // Every write failure is also reported to the listener. The row-count mismatch is reported
        // only through MsgErro.
        EXPECT_EQ(erros.textos, c.avisado ? QStringList {w->MsgErro()} : QStringList());
        Db().RollbackTrans();
    }
    EXPECT_EQ(Contagem(QStringLiteral("Documento")), 0);
}

TEST_P(ProducaoDoc, LinesGoAsMultiRowInsertsWithinTheBatchSize)
{
    struct Caso
    {
        const char *nome;
        int linhas;
        int insercoesMaximas;
    };
    // Eight lines fit one INSERT. Sixty lines may take up to six, so each statement carries at
    // least ten rows.
    const Caso casos[] = {{"a few lines, one statement", 8, 1}, {"many lines, a statement a batch", 60, 6}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new phase for each case, with its products named by the case's line count, so the two
        // cases' inputs never mix.
        const qint32 outra = Fase(ordem);
        for (int n = 0; n < c.linhas; ++n)
            Entrada(outra,
                    Produto(QStringLiteral("P%1-%2").arg(c.linhas).arg(n), QStringLiteral("Peça %1").arg(n),
                            QStringLiteral("UN"), 1, 1),
                    1, 0);
        auto w = Escritor();
        int insercoes = 0;
        {
            const StatementLog log;
            ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR"), Currency(), outra)) << w->MsgErro().toStdString();
            insercoes = log.Count(QStringLiteral("INSERT INTO LinhaDocumento"));
        }
        EXPECT_GE(insercoes, 1);
        EXPECT_LE(insercoes, c.insercoesMaximas);
        EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM LinhaDocumento WHERE IdDocumento = ?"), {w->DocID()}),
                  QString::number(c.linhas));
        EXPECT_EQ(
            Texto(QStringLiteral("SELECT SUM(NumLinhaDoc) FROM LinhaDocumento WHERE IdDocumento = ?"), {w->DocID()}),
            QString::number(c.linhas * (c.linhas + 1) / 2));
    }
}

// The writer's statements carry every value as a parameter: a second document, of other
// values, texts with apostrophes among them, sends no statement text that the first did not,
// so the connection runs them prepared as they are.
TEST_P(ProducaoDoc, ASecondDocumentSendsOnlyTheTextsOfTheFirst)
{
    // The writer's own statements: header, lines, totals and the read of the order.
    static const QRegularExpression doEscritor(
        QStringLiteral("^(INSERT INTO (Documento|LinhaDocumento) |UPDATE Documento |SELECT +SUM\\( BaseProd|SELECT \\* "
                       "+FROM OrdemProducao)"));
    // Two phases of three lines each, of other products, quantities and texts.
    qint32 fases[2] = {Fase(ordem), Fase(ordem)};
    // Phase 0 has quantities 2, 3 and 4, which sum to 9. Phase 1 has 9, 10 and 11, which sum to
    // 30. The descriptions carry an apostrophe.
    for (int f = 0; f < 2; ++f)
        for (int n = 0; n < 3; ++n)
            Entrada(fases[f],
                    Produto(QStringLiteral("Q%1-%2").arg(f).arg(n), QStringLiteral("Peça d'%1").arg(f * 10 + n),
                            QStringLiteral("UN"), 1.5 + n + f, 0),
                    2 + n + 7 * f, 0);
    auto w = Escritor();
    QSet<QString> primeiro;
    {
        const StatementLog log;
        ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR"), Currency(), fases[0])) << w->MsgErro().toStdString();
        // Only the statements matching doEscritor are kept, so the fixture's and the posting's own
        // queries do not enter the comparison.
        primeiro = log.Texts(doEscritor);
    }
    const qint32 doc1 = w->DocID();
    // New texts with an apostrophe must still reuse the first document's statement texts.
    w->setRefInterna(QStringLiteral("OP d'outra"));
    w->setObservacoes(QStringLiteral("segunda"));
    {
        const StatementLog log;
        ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR"), Currency(), fases[1])) << w->MsgErro().toStdString();
        const QSet<QString> segundo = log.Texts(doEscritor);
        EXPECT_FALSE(segundo.isEmpty());
        for (const QString &sql : segundo)
            EXPECT_TRUE(primeiro.contains(sql)) << "a new text: " << sql.toStdString();
    }
    EXPECT_NE(w->DocID(), doc1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT RefIntDocumento FROM Documento WHERE IdDocumento = ?"), {w->DocID()}),
              QStringLiteral("OP d´outra"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(QuantLinhaDoc) FROM LinhaDocumento WHERE IdDocumento = ?"), {doc1}),
              Currency(9));
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT SUM(QuantLinhaDoc) FROM LinhaDocumento WHERE IdDocumento = ?"), {w->DocID()}),
        Currency(30));
}

// Every column of the table reaches the production writer's lines but the lot, which its
// documents leave to the column's default.
TEST_P(ProducaoDoc, TheLinesCarryEveryColumnOfTheCatalogueButTheLot)
{
    auto w = Escritor();
    LinhaDocumentoColunas::Diferenca d;
    {
        const StatementLog log;
        ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR"))) << w->MsgErro().toStdString();
        d = LinhaDocumentoColunas::Compara(log.Statements());
    }
    // The production writer leaves the lot column to its default as well as the six shared ones.
    EXPECT_EQ(d.porEscrever, LinhaDocumentoColunas::DeixadasAoPadrao() + QSet<QString> {QStringLiteral("idlote")});
    EXPECT_TRUE(d.foraDoCatalogo.isEmpty()) << qPrintable(QStringList(d.foraDoCatalogo.values()).join(u' '));
}

TEST_P(ProducaoDoc, ANewDocumentIsNotClosed)
{
    auto w = Escritor();
    ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR"))) << w->MsgErro().toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE DataFimDocumento = ''")), QStringLiteral("1"));
}

TEST_P(ProducaoDoc, EscudoBaseGivesTheTotalInEuros)
{
    DadosEmpresa().setMoedaBase(1);
    const qint32 outra = Fase(ordem);
    Entrada(outra, Produto(QStringLiteral("CAIXA"), QStringLiteral("Caixa"), QStringLiteral("UN"), 1002.41, 0), 1, 0);
    auto w = Escritor();
    ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR"), Currency(), outra));
    const Recordset h = Db().Query(
        QStringLiteral(
            "SELECT TotDoc, TotDocEuros, MoedaDocumento, CambioDocumento FROM Documento WHERE IdDocumento = ?"),
        {w->DocID()});
    // The production writer keeps 1002.41 whole under an escudo base; the euro total is still 5.
    EXPECT_EQ(TextoParaValor(h.Text(0)), Currency(1002.41));
    EXPECT_EQ(TextoParaValor(h.Text(1)), Currency(5));
    EXPECT_EQ(h.Text(2).toInt(), 0) << "the Escudo";
    EXPECT_EQ(TextoParaValor(h.Text(3)), Currency(1));
}

TEST_P(ProducaoDoc, SecondDocumentOfOneWriterCarriesItsOwnTotals)
{
    auto w = Escritor();
    ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR")));
    const qint32 primeiro = w->DocID();
    ASSERT_TRUE(Gera(*w, 3, QStringLiteral("EPR")));
    ASSERT_NE(w->DocID(), primeiro);
    const Recordset h =
        Db().Query(QStringLiteral("SELECT TotIli, TotDoc, TotDocEuros, NumDocumento, IdTipoDoc FROM Documento "
                                  "WHERE IdDocumento = ?"),
                   {w->DocID()});
    // Entering the missing 2 units at 7.5 gives 15 in each of the three total columns.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(TextoParaValor(h.Text(c)), Currency(15)) << c;
    EXPECT_EQ(h.Text(3).toInt(), 1) << "the entry type's own series";
    EXPECT_EQ(h.Text(4).toInt(), 2);
    // Writing the second document did not change the first document's totals.
    EXPECT_EQ(Valor(QStringLiteral("SELECT TotIli FROM Documento WHERE IdDocumento = ?"), {primeiro}), Currency(35.45));
}

TEST_P(ProducaoDoc, PostedConsumptionMovesStockAndReleasesTheReservation)
{
    auto w = Escritor();
    ASSERT_TRUE(Gera(*w, 0, QStringLiteral("CPR"))) << w->MsgErro().toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Facturado FROM Documento WHERE IdDocumento = ?"), {w->DocID()}).toInt(), 1);
    const struct
    {
        qint32 produto;
        double quantidade;
        // 3.5 for MDF19 after consuming 2.5, and 12 for ORL22.
        double consumido; // on the phase's first input line of the product
    } casos[] = {{mdf, 2.5, 3.5}, {orl, 12, 12}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.produto);
        EXPECT_EQ(Valor(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = ? AND IdArmazem = 1"),
                        {c.produto}),
                  Currency(100 - c.quantidade));
        EXPECT_EQ(Valor(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = ? AND IdArmazem = 2"),
                        {c.produto}),
                  Currency(100));
        EXPECT_EQ(Valor(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = ?"), {c.produto}),
                  Currency(200 - c.quantidade));
        EXPECT_EQ(Valor(QStringLiteral("SELECT QtResProdProduto FROM ArmProd WHERE IdProduto = ? AND IdArmazem = 1"),
                        {c.produto}),
                  Currency());
        EXPECT_EQ(Valor(QStringLiteral("SELECT QtResProdProduto FROM Produto WHERE IdProduto = ?"), {c.produto}),
                  Currency());
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT QtReal FROM OrdemFase_In WHERE IdFase = ? AND IdProduto = ? AND Origem = 0 "
                                 "AND NCatFaseIN = 0 AND OffStFaseIN = 0 ORDER BY IdFaseIn"),
                  {fase, c.produto}),
            Currency(c.consumido));
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT SUM(QtOutMov) FROM Movimento WHERE IdDocQtMov = ? AND TipoEntMov = 4 AND "
                                 "TipoOpMov = 5 AND IdEntidade = ? AND IdArmazemMov = 1 AND IdProduto = ?"),
                  {w->DocID(), ordem, c.produto}),
            Currency(c.quantidade));
    }
    // One movement for each of the two consumed products.
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE IdDocQtMov = ?"), {w->DocID()}).toInt(), 2);
}

VORTA_INSTANTIATE_ENGINES(ProducaoDoc);

// --- Spreading a phase's cost ----------------------------------------------------------------

struct LinhaCusto
{
    // One line's quantity and base value given to the spread, then the price and value it must end
    // with.
    double quantidade;
    double valorBase;
    double preco;
    double valor;
};

struct CasoReparticao
{
    const char *nome;
    double custo;
    std::vector<LinhaCusto> linhas;
};

class Reparticao : public ::testing::TestWithParam<CasoReparticao>
{
};

TEST_P(Reparticao, ValuesAddUpToTheCostExactly)
{
    const CasoReparticao &c = GetParam();
    QList<LinhaProducao> l;
    for (const LinhaCusto &x : c.linhas) {
        LinhaProducao p;
        p.Quantidade = x.quantidade;
        p.ValorBase = Currency(x.valorBase);
        // A price of 99 is preset so each case sees RepartirCustoFase overwrite it, with 0 when
        // there is no cost.
        p.Preco = Currency(99);
        l.append(p);
    }
    RepartirCustoFase(l, Currency(c.custo), 2, 2);
    Currency soma;
    for (qsizetype i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i].Preco, Currency(c.linhas[size_t(i)].preco));
        EXPECT_EQ(l[i].Iliquido, Currency(c.linhas[size_t(i)].valor));
        EXPECT_EQ(l[i].Liquido, l[i].Iliquido);
        soma += l[i].Iliquido;
    }
    // The values must add up to the cost exactly when it is positive, and to zero otherwise.
    EXPECT_EQ(soma, c.custo > 0 ? Currency(c.custo) : Currency());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Reparticao,
    ::testing::Values(CasoReparticao {"ByValue", 100, {{3, 30, 25, 75}, {1, 10, 25, 25}}},
                      CasoReparticao {"ByQuantityWhenALineHasNoValue",
                                      100,
                                      {{1, 5, 33.33, 33.33}, {1, 0, 33.33, 33.33}, {1, 7, 33.33, 33.34}}},
                      CasoReparticao {"ByValueTheLastLineTakesTheRest",
                                      100.01,
                                      {{3, 1, 11.11, 33.34}, {7, 1, 4.76, 33.34}, {11, 1, 3.03, 33.33}}},
                      CasoReparticao {"AHalfCentRoundsUp", 0.05, {{1, 0, 0.03, 0.03}, {1, 0, 0.03, 0.02}}},
                      CasoReparticao {"NoCostNoValue", 0, {{2, 10, 0, 0}, {1, 5, 0, 0}}},
                      CasoReparticao {"NegativeCostCountsAsNone", -4, {{2, 10, 0, 0}}}),
    [](const ::testing::TestParamInfo<CasoReparticao> &i) { return std::string(i.param.nome); });

TEST(Reparticao, ADivisorOfZeroIsAnError)
{
    // Both calls use default-constructed lines, the second with only a base value set. Each must
    // throw rather than return.
    QList<LinhaProducao> porQuantidade(2);
    EXPECT_ANY_THROW(RepartirCustoFase(porQuantidade, Currency(10), 2, 2));
    QList<LinhaProducao> porValor(1);
    porValor[0].ValorBase = Currency(5);
    EXPECT_ANY_THROW(RepartirCustoFase(porValor, Currency(10), 2, 2));
}

} // namespace
