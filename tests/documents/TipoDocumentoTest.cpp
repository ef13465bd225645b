// Loading a document type from stored rows: flags, NULLs, missing later columns, the
// derived attributes and the lookups made while loading.

#include "DocumentFixture.h"

#include "base/SchemaCatalogue.h"
#include "config/ConfigBase.h"
#include "config/cls2004UserTarvo.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/DocumentSchema.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <functional>
#include <type_traits>

namespace {

// A type cannot be made without its connection; one that never opens stands in where none
// is reached.
static_assert(!std::is_default_constructible_v<Cls2004Numeracao>);
// WithoutConnectionTheLoadFailsWithItsText relies on this connection failing to open; the other
// tests that use it never reach the database.
const QString SemBase = QStringLiteral("Driver=SQLite3;Database=/nonexistent/plant.db");

// ---------------------------------------------------------------------------------------
// One stored row against the attributes it must give.
struct CasoTipo
{
    const char *nome;
    // Columns to store beyond IdTipoDoc and CodTipoDoc, which the test adds; every column left out
    // is stored as NULL.
    QVariantMap colunas;
    // Checks the loaded object against what the row must give.
    std::function<void(const Cls2004Numeracao &)> verifica;
};

// Builds a string of tamanho zeros with the given characters at 1-based positions. For example,
// {{25, '1'}, {26, '1'}} puts '1' at indexes 24 and 25 of a 50-character string. Positions must
// lie between 1 and tamanho.
QString flags(std::initializer_list<std::pair<int, char>> posicoes, int tamanho = 50)
{
    QString s(tamanho, u'0');
    for (const auto &[p, c] : posicoes)
        s[p - 1] = QChar::fromLatin1(c);
    return s;
}

// Each case starts from an empty TipoDocumento table and a fresh object, so no case sees values
// left by another.
const CasoTipo CasosTipo[] = {
    {"a row of NULLs gives the defaults",
     {},
     [](const Cls2004Numeracao &t) {
         EXPECT_EQ(t.CODIGO(), QStringLiteral("T1"));
         EXPECT_EQ(t.NumVias(), 1);
         EXPECT_EQ(t.NumLinhas(), 1);
         EXPECT_EQ(t.NumViasCC(), 1);
         EXPECT_EQ(t.NumLinhasMail(), 1);
         EXPECT_EQ(t.ModeloMail(), t.ModeloImpressao());
         // With no description, the mask comes from the code followed by eight zero digits.
         EXPECT_EQ(t.FormatoDoc(), QStringLiteral("\"T1 Nº \"00000000"));
         EXPECT_EQ(t.OperacaoStock(), -1);
         EXPECT_EQ(t.NaturezaIntegrar(), 2);
         EXPECT_TRUE(t.PodeMudarData());
         EXPECT_TRUE(t.PodeMudarArmazem());
         EXPECT_TRUE(t.GravarAberto());
         EXPECT_TRUE(t.DeveAnexar());
         EXPECT_TRUE(t.IgnoraComposto());
         EXPECT_FALSE(t.NumeraEntidade());
         EXPECT_FALSE(t.ValidarCompra());
         EXPECT_EQ(t.DefaultImp(), 0);
         EXPECT_EQ(t.DefaultVer(), 0);
         EXPECT_EQ(t.DocAssociado(), 0);
         EXPECT_EQ(t.TextoImp1(), QStringLiteral("2ºModelo"));
         EXPECT_EQ(t.TextoImp2(), QStringLiteral("Listagem"));
         EXPECT_EQ(t.SQLProdutos(), QStringLiteral("  "));
         EXPECT_FALSE(t.FiltraProdutos());
         EXPECT_EQ(t.TextoX(), QStringLiteral("Valor X"));
         // A successful load leaves Erro at 1 with no error text.
         EXPECT_EQ(t.Erro(), 1);
         EXPECT_EQ(t.DescErro(), QString());
     }},
    {"every flag position set",
     {{QStringLiteral("Extra3Doc"), QString(50, u'1')},
      {QStringLiteral("OpcoesTipoDoc"), QStringLiteral("1111111121")},
      {QStringLiteral("NValor2Doc"), 3},
      {QStringLiteral("IdDocAssDoc"), 7}},
     [](const Cls2004Numeracao &t) {
         EXPECT_FALSE(t.PodeMudarData());
         EXPECT_FALSE(t.PodeMudarArmazem());
         EXPECT_TRUE(t.NumeraEntidade());
         EXPECT_TRUE(t.ValidarCompra());
         EXPECT_EQ(t.OpEspecial1(), 1);
         EXPECT_EQ(t.OpEspecial2(), 1);
         // IdDocAssDoc is kept here because position 17 of Extra3Doc is set.
         EXPECT_EQ(t.DocAssociado(), 7);
         EXPECT_FALSE(t.GravarAberto());
         EXPECT_EQ(t.DefaultImp(), 1);
         EXPECT_EQ(t.DefaultVer(), 1);
         EXPECT_EQ(t.TaxasForca(), -1);
         EXPECT_EQ(t.TaxasCancela(), -1);
         EXPECT_FALSE(t.DeveAnexar());
         EXPECT_FALSE(t.IgnoraComposto());
         EXPECT_TRUE(t.UsaPUV());
         EXPECT_TRUE(t.ForcaLinhas());
         // OpcoesTipoDoc position 10 holds 1, which is what turns CreditoArmOFF on.
         EXPECT_EQ(t.DefaultEmail(), 2) << "position 9 holds 2: the print choices stay";
         EXPECT_TRUE(t.CreditoArmOFF());
         EXPECT_TRUE(t.DocumentoRemoto());
     }},
    {"a letter or a 2 is off at = 1 positions and on at = 0 positions",
     {{QStringLiteral("Extra3Doc"), flags({{1, 'X'}, {3, '2'}, {9, 'X'}, {24, '2'}, {25, '7'}})}},
     [](const Cls2004Numeracao &t) {
         // A flag that needs 1 is not set by X or 2, and a flag that needs 0 is cleared by them;
         // position 25 is read as a digit, which gives DefaultImp 7.
         EXPECT_TRUE(t.PodeMudarData());
         EXPECT_FALSE(t.NumeraEntidade());
         EXPECT_FALSE(t.ValidarCompra());
         EXPECT_FALSE(t.GravarAberto());
         EXPECT_EQ(t.DefaultImp(), 7);
     }},
    {"e-mail choice 1 clears the print and view choices",
     {{QStringLiteral("Extra3Doc"), flags({{25, '1'}, {26, '1'}})},
      {QStringLiteral("OpcoesTipoDoc"), QStringLiteral("0000000010")}},
     [](const Cls2004Numeracao &t) {
         // OpcoesTipoDoc position 9 holds 1, which sets DefaultEmail to 1 and overrides the 1s
         // that Extra3Doc puts at positions 25 and 26.
         EXPECT_EQ(t.DefaultEmail(), 1);
         EXPECT_EQ(t.DefaultImp(), 0);
         EXPECT_EQ(t.DefaultVer(), 0);
         EXPECT_FALSE(t.CreditoArmOFF());
     }},
    {"the text is trimmed before it is read by position",
     {{QStringLiteral("Extra3Doc"), QStringLiteral("  1")}},
     [](const Cls2004Numeracao &t) {
         // After trimming, "  1" becomes "1", so position 1 is set; positions past the end of the
         // text read as unset.
         EXPECT_FALSE(t.PodeMudarData());
         EXPECT_FALSE(t.NumeraEntidade());
     }},
    {"a shared counter needs position 17",
     {{QStringLiteral("Extra3Doc"), QStringLiteral("1")}, {QStringLiteral("IdDocAssDoc"), 7}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.DocAssociado(), 0); }},
    {"position 2 does not bind a type without warehouse",
     {{QStringLiteral("Extra3Doc"), QStringLiteral("01")}},
     [](const Cls2004Numeracao &t) { EXPECT_TRUE(t.PodeMudarArmazem()); }},
    {"customer type with a transfer code moves no stock",
     {{QStringLiteral("MovStockDoc"), 1}, {QStringLiteral("DestTipoDoc"), 1}, {QStringLiteral("TipoStockDoc"), 4}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.OperacaoStock(), -1); }},
    {"customer sale",
     {{QStringLiteral("MovStockDoc"), 1}, {QStringLiteral("DestTipoDoc"), 1}, {QStringLiteral("TipoMovDoc"), 1}},
     [](const Cls2004Numeracao &t) {
         // MovStockDoc 1, DestTipoDoc 1 and TipoMovDoc 1 together give operation 10 and
         // integration nature 1.
         EXPECT_EQ(t.OperacaoStock(), 10);
         EXPECT_EQ(t.NaturezaIntegrar(), 1);
         EXPECT_EQ(t.DocAssistencia(), 1);
         EXPECT_TRUE(t.StockDevLotes());
     }},
    {"warehouse transfer",
     {{QStringLiteral("MovStockDoc"), 1}, {QStringLiteral("DestTipoDoc"), 3}, {QStringLiteral("TipoStockDoc"), 4}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.OperacaoStock(), 4); }},
    {"internal type keeps any code",
     {{QStringLiteral("MovStockDoc"), 1}, {QStringLiteral("TipoMovDoc"), 1}, {QStringLiteral("TipoStockDoc"), 3}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.OperacaoStock(), 13); }},
    {"entity kind 6 moves no stock",
     {{QStringLiteral("MovStockDoc"), 1}, {QStringLiteral("DestTipoDoc"), 6}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.OperacaoStock(), -1); }},
    {"orders without stock give 16",
     {{QStringLiteral("EncTipoDoc"), 1}, {QStringLiteral("DestTipoDoc"), 1}},
     [](const Cls2004Numeracao &t) {
         // EncTipoDoc without MovStockDoc gives operation 16, and ProcessaStock is still true.
         EXPECT_EQ(t.OperacaoStock(), 16);
         EXPECT_EQ(t.NaturezaIntegrar(), 0);
         EXPECT_TRUE(t.ProcessaStock());
         EXPECT_FALSE(t.StockDevLotes());
     }},
    {"a stock type with orders without stock keeps its code",
     {{QStringLiteral("MovStockDoc"), 1},
      {QStringLiteral("EncTipoDoc"), 1},
      {QStringLiteral("TipoMovDoc"), 1},
      {QStringLiteral("TipoStockDoc"), 2}},
     [](const Cls2004Numeracao &t) {
         // With MovStockDoc set, the order flag no longer forces 16, but it still turns
         // StockDevLotes off.
         EXPECT_EQ(t.OperacaoStock(), 12);
         EXPECT_FALSE(t.StockDevLotes());
     }},
    {"requisition kind only for suppliers",
     {{QStringLiteral("DestTipoDoc"), 1}, {QStringLiteral("ServicoTipoDoc"), 2}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.Requisicao(), 0); }},
    {"price column above 4 is raised by 2",
     {{QStringLiteral("TpPvpTipoDoc"), 5}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.TipoPreco(), 7); }},
    {"price column 4 stays",
     {{QStringLiteral("TpPvpTipoDoc"), 4}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.TipoPreco(), 4); }},
    {"receipt SAF-T code",
     {{QStringLiteral("SAFTTipoDoc"), 9}},
     [](const Cls2004Numeracao &t) {
         // SAF-T code 9 gives the receipt acronym and is never signed.
         EXPECT_EQ(t.SAFTSigla(), QStringLiteral("AB"));
         EXPECT_TRUE(t.Recibo());
         EXPECT_EQ(t.SAFTAssinarProperty(), QStringLiteral("False"));
     }},
    {"signed invoice",
     {{QStringLiteral("SAFTTipoDoc"), 1}, {QStringLiteral("SerieTipoDoc"), QStringLiteral(" A ")}},
     [](const Cls2004Numeracao &t) {
         EXPECT_EQ(t.SAFTSigla(), QStringLiteral("FT"));
         // The series is trimmed, so " A " becomes "A".
         EXPECT_EQ(t.SAFTSerie(), QStringLiteral("A"));
         EXPECT_EQ(t.SAFTAssinarProperty(), QStringLiteral("True"));
     }},
    {"a remote type is never signed",
     {{QStringLiteral("SAFTTipoDoc"), 1}, {QStringLiteral("Extra3Doc"), flags({{34, '1'}})}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.SAFTAssinarProperty(), QStringLiteral("False")); }},
    {"code 19 is no SAF-T code",
     {{QStringLiteral("SAFTTipoDoc"), 19}},
     [](const Cls2004Numeracao &t) {
         EXPECT_EQ(t.SAFTSigla(), QString());
         EXPECT_FALSE(t.Recibo());
     }},
    {"number mask with zeros",
     {{QStringLiteral("DescEmiDoc"), QStringLiteral("FT [0]")}, {QStringLiteral("NDigNumDoc"), 5}},
     [](const Cls2004Numeracao &t) {
         // [0] pads the number with zeros to NDigNumDoc digits: 42 with 5 digits gives 00042.
         EXPECT_EQ(Cls2004Numeracao::FormataNumero(42, t.FormatoDoc()), QStringLiteral("FT 00042"));
     }},
    {"number mask with optional digits",
     {{QStringLiteral("DescEmiDoc"), QStringLiteral("FT [#]")}, {QStringLiteral("NDigNumDoc"), 5}},
     [](const Cls2004Numeracao &t) {
         // [#] writes the number without padding.
         EXPECT_EQ(Cls2004Numeracao::FormataNumero(42, t.FormatoDoc()), QStringLiteral("FT 42"));
     }},
    {"number mask of the code",
     {{QStringLiteral("NDigNumDoc"), 6}},
     [](const Cls2004Numeracao &t) {
         // With no description, the mask is the code, then " Nº ", then zeros padded to NDigNumDoc
         // digits.
         EXPECT_EQ(Cls2004Numeracao::FormataNumero(42, t.FormatoDoc()), QStringLiteral("T1 Nº 000042"));
     }},
    {"formula with both labels",
     {{QStringLiteral("EXPvpTipoDoc"), QStringLiteral("Largura|Altura|X*Y|Z")}, {QStringLiteral("CEPvpTipoDoc"), 1}},
     [](const Cls2004Numeracao &t) {
         EXPECT_EQ(t.TextoX(), QStringLiteral("Largura"));
         EXPECT_EQ(t.TextoY(), QStringLiteral("Altura"));
         // The text splits at '|': the first two parts are the X and Y labels, and everything
         // after them, '|' included, is the formula.
         EXPECT_EQ(t.Formula(), QStringLiteral("X*Y|Z"));
         EXPECT_TRUE(t.CalculoEspecial());
     }},
    {"formula with one label",
     {{QStringLiteral("EXPvpTipoDoc"), QStringLiteral("Largura|")}},
     [](const Cls2004Numeracao &t) {
         // An empty second part leaves the default Y label and no formula.
         EXPECT_EQ(t.TextoX(), QStringLiteral("Largura"));
         EXPECT_EQ(t.TextoY(), QStringLiteral("Valor Y"));
         EXPECT_EQ(t.Formula(), QString());
     }},
    {"accounts only when integrated, upper case",
     {{QStringLiteral("NValor1Doc"), 1}, {QStringLiteral("IntEntDoc"), QStringLiteral(" 211abc ")}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.ContaEnt(), QStringLiteral("211ABC")); }},
    {"accounts cleared when not integrated",
     {{QStringLiteral("IntEntDoc"), QStringLiteral("211")}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.ContaEnt(), QString()); }},
    {"surcharge fields only with a surcharge",
     {{QStringLiteral("TaxaAgravDoc"), 2.5}, {QStringLiteral("DocAgravDoc"), 4}},
     [](const Cls2004Numeracao &t) {
         // Without the surcharge switch, the stored rate and document are ignored.
         EXPECT_EQ(t.AgravDoc(), 0);
         EXPECT_EQ(t.AgravTaxa(), Currency());
     }},
    {"controls stored as 2 and -1 are kept",
     {{QStringLiteral("ControloPVPDoc"), 2}, {QStringLiteral("ControloMargDoc"), -1}},
     [](const Cls2004Numeracao &t) {
         EXPECT_EQ(t.ControlaPvpMinimo(), 2);
         EXPECT_EQ(t.ControlaMargemMinima(), -1);
     }},
    {"freight ids only with the freight discount",
     {{QStringLiteral("IdD1"), 5}, {QStringLiteral("IdD2"), 6}},
     [](const Cls2004Numeracao &t) { EXPECT_EQ(t.IdD1(), 0); }},
    {"apostrophes come back in the stored statements",
     {{QStringLiteral("FiltroSQLDoc"), QStringLiteral(" Zona = ´N´ ")},
      {QStringLiteral("CmdSQLMovDoc"), QStringLiteral("Familia = ´A´")}},
     [](const Cls2004Numeracao &t) {
         // Acute accents are turned back into apostrophes. The entity filter is trimmed, but the
         // product statement is wrapped in one space on each side, which is also why a NULL gives
         // two spaces.
         EXPECT_EQ(t.FiltroEntSQL(), QStringLiteral("Zona = 'N'"));
         EXPECT_EQ(t.SQLProdutos(), QStringLiteral(" Familia = 'A' "));
     }},
};

class TipoDocumentoCarga : public DocumentTest
{
};

// ASSERT_TRUE stops the loop at the first case that fails to load and reports its error text.
TEST_P(TipoDocumentoCarga, StoredRowsGiveTheirAttributes)
{
    for (const CasoTipo &caso : CasosTipo) {
        SCOPED_TRACE(caso.nome);
        Db().Execute(QStringLiteral("DELETE FROM TipoDocumento"));
        QVariantMap colunas = caso.colunas;
        colunas.insert(QStringLiteral("IdTipoDoc"), 1);
        colunas.insert(QStringLiteral("CodTipoDoc"), QStringLiteral("T1"));
        InsereTipo(colunas);
        Cls2004Numeracao t(Db());
        // A fresh object per case, so nothing from an earlier load remains.
        ASSERT_TRUE(t.CarregaDocumento(1)) << t.DescErro().toStdString();
        caso.verifica(t);
    }
}

TEST_P(TipoDocumentoCarga, UnknownTypeIsRefusedWithItsText)
{
    InsereTipo({{QStringLiteral("IdTipoDoc"), 1}, {QStringLiteral("CodTipoDoc"), QStringLiteral("FT")}});
    for (const auto &[id, codigo] :
         {std::pair {0, QString()}, std::pair {99, QString()}, std::pair {0, QStringLiteral("XX")}}) {
        Cls2004Numeracao t(Db());
        EXPECT_FALSE(t.CarregaDocumento(id, codigo));
        EXPECT_EQ(t.Erro(), 3);
        EXPECT_EQ(t.DescErro(), QStringLiteral("Tipo de Documento não existe."));
        EXPECT_EQ(t.IdTipoDoc(), id);
    }
}

TEST_P(TipoDocumentoCarga, ByCodeOrByIdWithTheIdWinning)
{
    InsereTipo({{QStringLiteral("IdTipoDoc"), 1}, {QStringLiteral("CodTipoDoc"), QStringLiteral("FT")}});
    InsereTipo({{QStringLiteral("IdTipoDoc"), 2}, {QStringLiteral("CodTipoDoc"), QStringLiteral("O´B")}});
    Cls2004Numeracao t(Db());
    ASSERT_TRUE(t.CarregaDocumento(0, QStringLiteral("FT")));
    EXPECT_EQ(t.IdTipoDoc(), 1);
    // When both are given the id wins: 2 loads the type coded O´B, not FT.
    ASSERT_TRUE(t.CarregaDocumento(2, QStringLiteral("FT")));
    EXPECT_EQ(t.CODIGO(), QStringLiteral("O´B"));
    QString codigo = QStringLiteral("O'B");
    // The code is passed by reference and rewritten, with the apostrophe turned into an acute
    // accent, before the lookup.
    ASSERT_TRUE(t.CarregaDocumento(0, codigo)) << "the apostrophe is stored as an acute accent";
    EXPECT_EQ(codigo, QStringLiteral("O´B"));
    EXPECT_EQ(t.IdTipoDoc(), 2);
}

TEST_P(TipoDocumentoCarga, AttachedTextsComeFromTheAnnexRow)
{
    InsereTipo({{QStringLiteral("IdTipoDoc"), 1},
                {QStringLiteral("CodTipoDoc"), QStringLiteral("FT")},
                {QStringLiteral("TBTipoDoc"), QStringLiteral(" Garantia ")}});
    Cls2004Numeracao t(Db());
    ASSERT_TRUE(t.CarregaDocumento(1));
    // Without an annex row, the notes are empty while the title comes from TBTipoDoc, trimmed.
    EXPECT_EQ(t.Notas(1), QString());
    EXPECT_EQ(t.TituloTexto(2), QStringLiteral("Garantia"));
    EXPECT_TRUE(t.UsaTextosAnexos());
    Db().Execute(
        QStringLiteral("INSERT INTO TipoDocAnexo (IdTipoDoc, TextoA, TextoC) VALUES (1, ' Primeiro ', 'Terceiro')"));
    // The annex is read during the load, so the object must be loaded again to see the new row.
    ASSERT_TRUE(t.CarregaDocumento(1));
    EXPECT_EQ(t.Notas(1), QStringLiteral("Primeiro"));
    EXPECT_EQ(t.Notas(3), QStringLiteral("Terceiro"));
    // Index 0 gives an empty text, and 4 throws; for TextoDefault, 6 throws.
    EXPECT_EQ(t.Notas(0), QString());
    EXPECT_THROW(t.Notas(4), RuntimeError);
    EXPECT_THROW(t.TextoDefault(6), RuntimeError);
}

TEST_P(TipoDocumentoCarga, AutomaticProcessingNeedsARule)
{
    InsereTipo({{QStringLiteral("IdTipoDoc"), 1},
                {QStringLiteral("CodTipoDoc"), QStringLiteral("GR")},
                {QStringLiteral("MovStockDoc"), 1},
                {QStringLiteral("DestTipoDoc"), 1},
                {QStringLiteral("TipoMovDoc"), 1},
                {QStringLiteral("ProcDoc"), 1},
                {QStringLiteral("PodeSerProc"), 1}});
    Cls2004Numeracao t(Db());
    ASSERT_TRUE(t.CarregaDocumento(1));
    // ProcDoc and PodeSerProc are not enough on their own: both stay false until an AutoProcessa
    // row names the type.
    EXPECT_FALSE(t.PodeProcessar());
    EXPECT_FALSE(t.PodeSerProcessado());
    Db().Execute(QStringLiteral("INSERT INTO AutoProcessa (IdTipoDocOrig, IdTipoDocDest) VALUES (1, 1)"));
    ASSERT_TRUE(t.CarregaDocumento(1));
    EXPECT_TRUE(t.PodeProcessar());
    EXPECT_TRUE(t.PodeSerProcessado());
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET ActExiDoc = 1"));
    ASSERT_TRUE(t.CarregaDocumento(1));
    // ActExiDoc 1 clears PodeSerProcessado even though the rule is present.
    EXPECT_FALSE(t.PodeSerProcessado()) << "an initial-stock type is never processed";
}

TEST_P(TipoDocumentoCarga, UserPermissionAndDefaultWarehouse)
{
    InsereTipo({{QStringLiteral("IdTipoDoc"), 1}, {QStringLiteral("CodTipoDoc"), QStringLiteral("FT")}});
    // The right checked is that of the operator of the work context, not the terminal's.
    UserTarvo().setCODIGO(QStringLiteral("RUI"));
    Db().Execute(QStringLiteral("INSERT INTO UserDoc (IdTipoDoc, CodUser) VALUES (1, 'RUI')"));
    Cls2004Numeracao t(Db());
    // The operator set in the context is the one whose UserDoc row is checked; a row for the
    // global operator does not count.
    t.setContexto({QDate(), QStringLiteral("ANA"), 0});
    ASSERT_TRUE(t.CarregaDocumento(1));
    EXPECT_FALSE(t.UserDoc());
    EXPECT_EQ(t.Armazem(), 0) << "no warehouse at all";

    Db().Execute(QStringLiteral("INSERT INTO UserDoc (IdTipoDoc, CodUser) VALUES (1, 'ANA')"));
    Db().Execute(QStringLiteral("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (5, 'B'), (6, 'A')"));
    ASSERT_TRUE(t.CarregaDocumento(1));
    EXPECT_TRUE(t.UserDoc());
    // With no warehouse set on the type, the warehouse with the lowest code is chosen: code A, id
    // 6.
    EXPECT_EQ(t.Armazem(), 6) << "the warehouse with the lowest code";

    Db().Execute(QStringLiteral("INSERT INTO UserDoc (IdTipoDoc, CodUser) VALUES (1, 'ANA')"));
    ASSERT_TRUE(t.CarregaDocumento(1));
    EXPECT_FALSE(t.UserDoc()) << "two rows for one operator are not exactly one";

    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TodosUsamDoc = 1, NValor2Doc = 5"));
    ASSERT_TRUE(t.CarregaDocumento(1));
    EXPECT_TRUE(t.UserDoc());
    EXPECT_EQ(t.Armazem(), 5);
}

// A database of an older layout: the later groups are missing; a required column is not.
TEST_P(TipoDocumentoCarga, OlderLayoutsLoadWithoutTheirMissingGroups)
{
    // Recreates TipoDocumento from the full definition without the listed columns, keeping the
    // same primary key; the rows stored before are dropped.
    const auto criaSem = [this](const QStringList &faltam) {
        Db().Execute(QStringLiteral("DROP TABLE TipoDocumento"));
        const TableDef completa = TipoDocumentoTable();
        TableDef antiga(completa.Name());
        for (const ColumnDef &c : completa.Columns()) {
            if (!faltam.contains(c.name))
                antiga.Column(c);
        }
        antiga.Key(completa.PrimaryKey());
        SchemaCatalogue catalogo;
        catalogo.Add(antiga);
        catalogo.Create(Db(), Dialecto());
    };

    // A first load of a complete row leaves values behind.
    InsereTipo({{QStringLiteral("IdTipoDoc"), 1},
                {QStringLiteral("CodTipoDoc"), QStringLiteral("FT")},
                {QStringLiteral("ListagemTipoDoc"), 12},
                {QStringLiteral("TpPvpTipoDoc"), 3},
                {QStringLiteral("SAFTTipoDoc"), 1}});
    Cls2004Numeracao t(Db());
    ASSERT_TRUE(t.CarregaDocumento(1));
    // This first load leaves ListagemNumero 12, TipoPreco 3 and the FT SAF-T values in the object
    // for the later loads to keep or replace.
    ASSERT_EQ(t.ListagemNumero(), 12);

    criaSem({QStringLiteral("UsoLetraTipoDoc"), QStringLiteral("SAFTTipoDoc"), QStringLiteral("SerieTipoDoc")});
    InsereTipo({{QStringLiteral("IdTipoDoc"), 2},
                {QStringLiteral("CodTipoDoc"), QStringLiteral("GT")},
                {QStringLiteral("ListagemTipoDoc"), 40},
                {QStringLiteral("LoteTipoDoc"), 5}});
    Db().BeginTrans();
    // The load succeeds even though three columns are missing: the letter-use group reads 0, and
    // the groups that could not be read keep the first load's values.
    EXPECT_TRUE(t.CarregaDocumento(2)) << t.DescErro().toStdString();
    EXPECT_EQ(t.Erro(), 1);
    EXPECT_EQ(t.LetrasUso(), 0);
    EXPECT_EQ(t.ListagemNumero(), 12) << "printing is skipped after letters failed";
    // TipoPreco likewise keeps the first load's 3.
    EXPECT_EQ(t.TipoPreco(), 3);
    EXPECT_EQ(t.SAFTSigla(), QStringLiteral("FT")) << "the SAF-T group keeps the previous values";
    // LoteTipoDoc 5 still turns DevolucaoLotes on.
    EXPECT_TRUE(t.DevolucaoLotes()) << "the groups after a missing one still load";
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = 1 WHERE IdTipoDoc = 2"));
    Db().CommitTrans(); // the transaction is still usable: nothing failed inside it

    criaSem({QStringLiteral("IdEntDoc")});
    InsereTipo({{QStringLiteral("IdTipoDoc"), 3}, {QStringLiteral("CodTipoDoc"), QStringLiteral("NC")}});
    // IdEntDoc is required, so its absence fails the load with the connection error, after CODIGO
    // has already been read.
    EXPECT_FALSE(t.CarregaDocumento(3));
    EXPECT_EQ(t.Erro(), -2);
    EXPECT_EQ(t.DescErro(), QStringLiteral("Ligação à base de dados não foi estabelecida."));
    EXPECT_EQ(t.CODIGO(), QStringLiteral("NC")) << "fields read before the failure stay";
}

TEST_P(TipoDocumentoCarga, WithoutConnectionTheLoadFailsWithItsText)
{
    Connection nenhuma(SemBase);
    Cls2004Numeracao t(nenhuma);
    // A connection that cannot open gives Erro -2 and the connection text.
    EXPECT_FALSE(t.CarregaDocumento(1));
    EXPECT_EQ(t.Erro(), -2);
    EXPECT_EQ(t.DescErro(), QStringLiteral("Ligação à base de dados não foi estabelecida."));
}

VORTA_INSTANTIATE_ENGINES(TipoDocumentoCarga);

// ---------------------------------------------------------------------------------------
// Rules that need no database.

TEST(TipoDocumentoRegras, NewObjectState)
{
    // A new object, before any load, reports Erro -1 with "Número não gerado", a placeholder code
    // and DefaultVer 1, where a load of NULLs gives 0.
    Connection nenhuma(SemBase);
    Cls2004Numeracao t(nenhuma);
    EXPECT_EQ(t.Erro(), -1);
    EXPECT_EQ(t.DescErro(), QStringLiteral("Número não gerado"));
    EXPECT_EQ(t.CODIGO(), QStringLiteral("[n/a]"));
    EXPECT_EQ(t.DefaultVer(), 1);
    EXPECT_EQ(t.NumeroGerado(), 0);
    EXPECT_FALSE(t.PagAutorizado());
}

TEST(TipoDocumentoRegras, MaskTable)
{
    struct Caso
    {
        const char *texto;
        qint16 digitos;
        qint32 numero;
        const char *esperado;
    };
    // MascaraNumero builds the mask from the text, the digit count and the code, and the code is
    // trimmed, so " FT " gives "FT Nº". A text of two characters or fewer, including an empty one,
    // falls back to the code form, and 0 digits means no padding. Text after the placeholder is
    // kept.
    const Caso casos[] = {
        {"FT [0]", 5, 42, "FT 00042"},
        {"FT [#]", 5, 42, "FT 42"},
        {"A[#]B[0]", 3, 7, "A[#]B007"}, // "[0]" wins over "[#]"
        {"[0]", 3, 7, "007"},
        {"FT", 3, 7, "FT Nº 007"}, // two characters or fewer: the code form
        {"Guia [0]/26", 40, 1, "Guia 0000000000000000000000000001/26"},
        {"", 0, 123456789, "FT Nº 123456789"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString mascara =
            Cls2004Numeracao::MascaraNumero(QString::fromUtf8(c.texto), c.digitos, QStringLiteral(" FT "));
        EXPECT_EQ(Cls2004Numeracao::FormataNumero(c.numero, mascara), QString::fromUtf8(c.esperado));
    }
}

// SAFTAssinar is true only when the property is True and the date is on or after the certification
// date. "-1" is accepted and reads back as "True", "0" turns signing off, and any other text
// throws.
TEST(TipoDocumentoRegras, SignatureDateAndWritableFlag)
{
    Connection nenhuma(SemBase);
    Cls2004Numeracao t(nenhuma);
    t.setSAFTAssinarProperty(QStringLiteral("True"));
    ConfigGlobal().setDtCertificacao(QDate(2010, 6, 1));
    EXPECT_TRUE(t.SAFTAssinar(QDate(2010, 6, 1)));
    EXPECT_FALSE(t.SAFTAssinar(QDate(2010, 5, 31)));
    t.setSAFTAssinarProperty(QStringLiteral("0"));
    EXPECT_FALSE(t.SAFTAssinar(QDate(2020, 1, 1)));
    t.setSAFTAssinarProperty(QStringLiteral("-1"));
    EXPECT_EQ(t.SAFTAssinarProperty(), QStringLiteral("True"));
    EXPECT_THROW(t.setSAFTAssinarProperty(QStringLiteral("sim")), RuntimeError);
}

} // namespace
