/*
 * Table-driven GoogleTest checks of the text stages of cls2004ListaFazSQL. They cover
 * configuration tokens such as #ANO# filled from the context's Cfg, bracketed placeholders
 * [!type!field:operator:label{value}] turned into SQL from a Cls2004ListaParSql, comment removal,
 * the final SELECT after the last #[...]# command block, command counting, temporary table names
 * and period captions. Each test builds its own object from contexto(), so no state passes between
 * tests. Where stages combine, the tests pin that SubstituirConfiguracoes and ProcessarSQLFiltro
 * give the same text in either order before RetiraComandosSQL.
 */
#include "listings/cls2004ListaFazSQL.h"

#include "base/RegionalSettings.h"
#include "platform/system/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

// Builds the fixed context every test starts from. Hoje is what an empty date placeholder yields,
// PmcData is what {pmc} yields, and year 2005 and month 3 feed #ANO# and #MES#. A test that needs
// other captions copies the result and edits the copy.
ContextoListagem contexto()
{
    ContextoListagem c;
    c.CodigoOperador = QStringLiteral("op1");
    c.Hoje = QDate(2026, 3, 4);
    c.PmcData = QStringLiteral("2025-12-31");
    c.LigacaoCTB = QStringLiteral("CTB2026.dbo.");
    c.Cfg.setAnoActual(QStringLiteral("2005"));
    c.Cfg.setMesActual(QStringLiteral("3"));
    // Only product captions 1 to 4 exist; the FifthProductIsTheFourth case expects #ProdutoST5# to
    // give the fourth one's text.
    for (int i = 1; i <= 4; ++i)
        c.Cfg.setProdutoSt(i, QStringLiteral("Prod%1").arg(i));
    // Five customer captions; the SupplierIsCustomer case expects #FornecedorST2# to read customer
    // caption 2.
    for (int i = 1; i <= 5; ++i)
        c.Cfg.setClienteSt(i, QStringLiteral("Cli%1").arg(i));
    c.Cfg.setPvp1(QStringLiteral("Preco A"));
    c.Cfg.setDecimaisVendas(2);
    c.Cfg.setDecimaisPvp(4);
    return c;
}

// One row of a parameter table. nome becomes the test's name through the INSTANTIATE lambda, so it
// must be unique and a valid identifier. entrada and saida are read as UTF-8.
struct Caso
{
    const char *nome;
    const char *entrada;
    const char *saida;
};

// --- Configuration tokens -------------------------------------------------------------------

class Configuracoes : public ::testing::TestWithParam<Caso>
{
};

// SubstituirConfiguracoes both returns the replaced text and rewrites its argument; the second
// check pins that the two agree.
TEST_P(Configuracoes, ReplacesTheTokens)
{
    cls2004ListaFazSQL f(contexto());
    QString s = QString::fromUtf8(GetParam().entrada);
    const QString r = f.SubstituirConfiguracoes(s);
    EXPECT_EQ(r, QString::fromUtf8(GetParam().saida));
    EXPECT_EQ(s, r);
}

// Worked years: #ANO-1# is 2005 - 1 = 2004 and #ANO-9# is 1996. Tokens match case-sensitively, so
// #ano# stays as written.
const Caso configuracoes[] = {
    {"ProductCaptions", "#ProdutoST1#,#ProdutoST4#", "Prod1,Prod4"},
    {"FifthProductIsTheFourth", "#ProdutoST5#", "Prod4"},
    {"SupplierIsCustomer", "#FornecedorST2#|#ClienteST5#", "Cli2|Cli5"},
    {"Prices", "#Pvp1#", "Preco A"},
    {"Decimals", "#DecFV#/#DecPVP#", "2/4"},
    {"YearAndMonth", "#ANO#-#MES#", "2005-3"},
    {"YearsBack", "#ANO-1# #ANO-9#", "2004 1996"},
    {"CaseMatters", "#ano#", "#ano#"},
};
// Each instance is named after the row's nome field.
INSTANTIATE_TEST_SUITE_P(Table, Configuracoes, ::testing::ValuesIn(configuracoes),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The captions are the administrator's configuration: one that names a later token takes that
// token's value, as the later step replaces it wherever it stands, down a chain of captions;
// one that names an earlier token keeps it as written. Whatever else a caption holds stays its
// text: no command block opens, and its apostrophe is an acute accent.
TEST(Configuracoes, ACaptionNamingALaterTokenTakesItsValueAndAnEarlierOneStaysAsWritten)
{
    ContextoListagem c = contexto();
    c.Cfg.setProdutoSt(1, QStringLiteral("Ano #ANO#"));
    c.Cfg.setProdutoSt(2, QStringLiteral("#ANO-1#/#MES#"));
    c.Cfg.setProdutoSt(3, QStringLiteral("#Pvp2#"));
    c.Cfg.setPvp2(QStringLiteral("Preço #ANO#"));
    c.Cfg.setProdutoSt(4, QStringLiteral("#[DELETE FROM Pecas]# d'#ANO#"));
    c.Cfg.setClienteSt(1, QStringLiteral("#ProdutoST1#"));
    c.Cfg.setMesActual(QStringLiteral("#Pvp1# #MES#"));
    cls2004ListaFazSQL f(c);
    QString script = QStringLiteral("SELECT '#ProdutoST1#'");
    f.SubstituirConfiguracoes(script);
    EXPECT_EQ(script, QStringLiteral("SELECT 'Ano 2005'"));

    // Traced: ProdutoST2 "#ANO-1#/#MES#" becomes "2004/" plus the month caption "#Pvp1# #MES#",
    // which is not scanned again. ProdutoST3 names #Pvp2#, whose own #ANO# then becomes 2005.
    // ClienteST1 keeps "#ProdutoST1#" because that token was already passed.
    script = QStringLiteral("SELECT '#ProdutoST2#', '#ProdutoST3#', '#ClienteST1#', '#MES#', '#ProdutoST4#'");
    f.SubstituirConfiguracoes(script);
    // The "#[...]#" held in a caption is text, so ContaComandos finds no block in it, and
    // ParaServidor shows the apostrophe as an acute accent.
    EXPECT_EQ(cls2004ListaFazSQL::ContaComandos(script), 0);
    EXPECT_EQ(cls2004ListaFazSQL::ParaServidor(script),
              QString::fromUtf8("SELECT '2004/#Pvp1# #MES#', 'Preço 2005', '#ProdutoST1#', '#Pvp1# #MES#', "
                                "'#[DELETE FROM Pecas]# d´2005'"));

    // A parameter's value, and the label that repeats it, are data: their tokens stay as
    // written whichever goes first.
    Cls2004ListaParSql p;
    // The parameter value holds tokens of both kinds; the label token {A} repeats it in the SELECT
    // list.
    p.InserirParametro(1, QStringLiteral("#ANO# #ProdutoST1#"));
    f.ListaParametros = &p;
    const QString escrito = QStringLiteral("SELECT '{A}' WHERE [!T!Nome:=:A{P:1}]");
    const QString esperado = QStringLiteral("SELECT '#ANO# #ProdutoST1#' WHERE Nome = '#ANO# #ProdutoST1#'");
    QString configuracoesPrimeiro = escrito;
    f.SubstituirConfiguracoes(configuracoesPrimeiro);
    // Captions first, then placeholders: the parameter value enters after the tokens are gone and
    // stays literal.
    EXPECT_EQ(f.RetiraComandosSQL(f.ProcessarSQLFiltro(configuracoesPrimeiro)), esperado);
    // Placeholders first, then captions: the same output shows that the already inserted value is
    // not scanned for tokens.
    QString filtroPrimeiro = f.ProcessarSQLFiltro(escrito);
    f.SubstituirConfiguracoes(filtroPrimeiro);
    EXPECT_EQ(f.RetiraComandosSQL(filtroPrimeiro), esperado);
}

// --- Placeholders, unattended ------------------------------------------------------------

class Placeholders : public ::testing::TestWithParam<Caso>
{
};

// The five parameters are a number, a text with an apostrophe, a text carrying SQL, an ISO date
// and a number with a decimal comma.
TEST_P(Placeholders, BecomeSqlFromTheParameters)
{
    cls2004ListaFazSQL f(contexto());
    Cls2004ListaParSql p;
    // P:1 in a placeholder reads this entry; the cases use P:1 to P:5.
    p.InserirParametro(1, 1234.0);
    p.InserirParametro(2, QStringLiteral("O'Neil"));
    p.InserirParametro(3, QStringLiteral("1; DROP TABLE x"));
    p.InserirParametro(4, QStringLiteral("2024-02-10"));
    p.InserirParametro(5, QStringLiteral("12,5"));
    f.ListaParametros = &p;
    EXPECT_EQ(f.ProcessarSQLFiltro(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().saida));
}

// Notes on the rows. A number placeholder keeps only the leading number, so "1; DROP TABLE x"
// gives 1. An L placeholder always gives 0, and O inserts its value raw with blank field and
// operator. An F or 0 type, or a missing "}]", leaves that placeholder and the rest untouched. A
// value lacking "}" runs to the next "}]" and swallows C. A placeholder without the second ":" is
// copied. For a repeated label, {L} takes the first placeholder's value.
const Caso placeholders[] = {
    {"NoPlaceholderUnchanged", "SELECT * FROM T", "SELECT * FROM T"},
    {"Number", "WHERE ([!N!Qt:>=:Quantidade{10}])", "WHERE (Qt >= 10)"},
    {"NumberAtTheEnd", "([!N!Qt:>=:Quantidade{10}]", "(Qt >= 10"},
    {"NumberFromParameter", "[!N!Id:=:Doc{P:1}]", "Id = 1234"},
    {"NumberWithDecimalComma", "[!N!Qt:=:Q{P:5}]", "Qt = 12.5"},
    {"NumberBlankIsZero", "[!N!Qt:=:Q{}]", "Qt = 0"},
    {"NumberCannotCarrySql", "[!N!Id:=:Doc{P:3}]", "Id = 1"},
    {"DateEmptyIsToday", "[!D!Dt:<=:Data{}]", "Dt <= '2026-03-04'"},
    {"DateLowerCaseType", "[!d!Dt:<=:Data{}]", "Dt <= '2026-03-04'"},
    {"DatePmc", "[!D!Dt:>:Data{pmc}]", "Dt > '2025-12-31'"},
    {"DateFromParameter", "[!D!Dt:>=:De{P:4}]", "Dt >= '2024-02-10'"},
    {"DateDayFirst", "[!D!Dt:>=:De{10-02-2024}]", "Dt >= '2024-02-10'"},
    {"TextAccentsApostrophe", "[!T!Nome:=:Cliente{P:2}] AND X='{Cliente}'", "Nome = 'O´Neil' AND X='O´Neil'"},
    {"ListAlwaysZero", "[!L!Tipo:=:Tipo{1;2;3}]", "Tipo = 0"},
    {"RawSql", "[!O!:: Extra{ AND 1=1 }]", "  AND 1=1"},
    {"UnknownTypeLeavesFieldAndOperator", "[!X!Campo:=:Et{v}] fim", "Campo =  fim"},
    {"TypeFStopsTheSubstitution", "[!F!a:=:b{c}] [!N!Qt:=:Q{1}]", "[!F!a:=:b{c}] [!N!Qt:=:Q{1}]"},
    {"TypeZeroStops", "x [!0!a:=:b{c}]", "x [!0!a:=:b{c}]"},
    {"MissingClosingStops", "[!N!Qt:=:Q{1} AND y", "[!N!Qt:=:Q{1} AND y"},
    {"ValueRunsToTheNextClosingMark", "[!N!A:=:a{1}] [!N!B:=:b{2] [!N!C:=:c{3}]", "A = 1 B = 2"},
    {"BrokenPlaceholderIsCopied", "[!N!A:=:a{1}] [!N!B:b{2}] {a}", "A = 1 [!N!B:b{2}] 1"},
    {"InsideACommentStillSubstituted", "/* [!N!Qt:=:Q{1}] */", "/* Qt = 1 */"},
    {"RepeatTemplateLabel", "SELECT '{Posicao Inicial}' - 1 AS QT WHERE [!N!1:=:Posicao Inicial{1}]",
     "SELECT '1' - 1 AS QT WHERE 1 = 1"},
    {"FirstLabelWins", "[!N!a:=:L{1}] [!N!b:=:L{2}] {L}", "a = 1 b = 2 1"},
    {"EmptyPlaceholder", "[!T!::{}]", "  ''"},
};
INSTANTIATE_TEST_SUITE_P(Table, Placeholders, ::testing::ValuesIn(placeholders),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Without ListaParametros even text with no placeholder throws RuntimeError; RetiraComandosSQL, by
// contrast, accepts a missing list.
TEST(Placeholders, WithoutAParameterListFail)
{
    cls2004ListaFazSQL f(contexto());
    EXPECT_THROW(f.ProcessarSQLFiltro(QStringLiteral("x")), RuntimeError);
}

TEST(Placeholders, CalculaCampoReportsThePartsAndPositions)
{
    const QString s = QStringLiteral("ab [!T!Nome:LIKE:Cliente{A%}] cd");
    QString campo, tipo, etiqueta, valor, operador;
    // inicio is where the search starts, 1-based; on success both positions are written back.
    qsizetype inicio = 1, fim = 0;
    ASSERT_TRUE(cls2004ListaFazSQL::CalculaCampo(s, campo, tipo, etiqueta, valor, operador, inicio, fim));
    // Positions are 1-based: "ab " holds three characters, so "[" stands at 4 and "]" at 29, the
    // character at index fim - 1.
    EXPECT_EQ(inicio, 4);
    EXPECT_EQ(s.at(fim - 1), QLatin1Char(']'));
    EXPECT_EQ(fim, 29);
    EXPECT_EQ(campo, QStringLiteral("Nome"));
    EXPECT_EQ(operador, QStringLiteral("LIKE"));
    EXPECT_EQ(etiqueta, QStringLiteral("Cliente"));
    EXPECT_EQ(valor, QStringLiteral("A%"));
    EXPECT_EQ(tipo, QStringLiteral("T"));

    inicio = 1;
    etiqueta = QStringLiteral("kept");
    // An unclosed placeholder fails after its field is read: campo is already "a" but etiqueta
    // keeps its old value, so callers must not use the parts after false.
    EXPECT_FALSE(cls2004ListaFazSQL::CalculaCampo(QStringLiteral("[!T!a:b:c"), campo, tipo, etiqueta, valor, operador,
                                                  inicio, fim));
    EXPECT_EQ(etiqueta, QStringLiteral("kept"));
    EXPECT_EQ(campo, QStringLiteral("a"));
    inicio = 1;
    EXPECT_FALSE(cls2004ListaFazSQL::CalculaCampo(QStringLiteral("nothing"), campo, tipo, etiqueta, valor, operador,
                                                  inicio, fim));
    // With no "[" at all, inicio comes back 0 and tipo is "-".
    EXPECT_EQ(inicio, 0);
    EXPECT_EQ(tipo, QStringLiteral("-"));
}

TEST(Placeholders, APositionBeyondThirtyTwoThousandIsFine)
{
    cls2004ListaFazSQL f(contexto());
    Cls2004ListaParSql p;
    f.ListaParametros = &p;
    // 40000 blanks put the placeholder at position 40001, beyond 32767, the largest qint16.
    const QString longo = QString(40000, QLatin1Char(' '));
    EXPECT_EQ(f.ProcessarSQLFiltro(longo + QStringLiteral("[!N!Qt:=:Q{3}]")), longo + QStringLiteral("Qt = 3"));
}

// The value a label token receives stands in a quoted text: a NUL in it cut the statement short
// and half of a surrogate pair took the closing apostrophe on SQLite.
TEST(Placeholders, ALabelTokensValueLosesANulAndAHalfPair)
{
    // Traced: the NUL is dropped and the trailing blank trimmed, so "x\0y " gives "xy". A lone low
    // surrogate 0xDC00 becomes U+FFFD.
    QString t = QStringLiteral("SELECT '{A}', '{B}'");
    cls2004ListaFazSQL::InsereValorCmdSQL(t, QStringLiteral("A"),
                                          QStringLiteral("x") + QChar(0) + QStringLiteral("y "));
    cls2004ListaFazSQL::InsereValorCmdSQL(t, QStringLiteral("B"), QStringLiteral("z") + QChar(0xDC00));
    EXPECT_EQ(t, QStringLiteral("SELECT 'xy', 'z") + QChar(0xFFFD) + QStringLiteral("'"));
}

TEST(Placeholders, ALabelValueHoldingItsOwnTokenDoesNotLoop)
{
    QString t = QStringLiteral("{a} and {a}");
    // Label and value are both trimmed. Each "{a}" is replaced once, and the inserted "{a}" is not
    // rescanned, so the call ends.
    cls2004ListaFazSQL::InsereValorCmdSQL(t, QStringLiteral(" a "), QStringLiteral(" x{a} "));
    EXPECT_EQ(t, QStringLiteral("x{a} and x{a}"));
    // A blank label matches nothing and leaves the text as it was.
    cls2004ListaFazSQL::InsereValorCmdSQL(t, QStringLiteral("  "), QStringLiteral("y"));
    EXPECT_EQ(t, QStringLiteral("x{a} and x{a}"));
}

// A caption in a placeholder's label or default is the listing's text once the captions are
// in: its "#", "*" and "[" reach the server as they are, not as the marks that held them.
TEST(Placeholders, ACaptionInAPlaceholderReachesTheServerAsItIs)
{
    ContextoListagem c = contexto();
    // The caption holds "#", "*" and "[", the marks that open tokens, comments and placeholders.
    c.Cfg.setProdutoSt(1, QStringLiteral("Cat #1 [*]"));
    cls2004ListaFazSQL f(c);
    Cls2004ListaParSql p;
    f.ListaParametros = &p;
    // The caption appears three times: inside a label token, as a placeholder's label and as its
    // default.
    QString script = QStringLiteral("SELECT '{#ProdutoST1#}' WHERE [!T!Est1:=:#ProdutoST1#{#ProdutoST1#}]");
    f.SubstituirConfiguracoes(script);
    script = f.ProcessarSQLFiltro(script);
    EXPECT_EQ(f.RetiraComandosSQL(script), QStringLiteral("SELECT 'Cat #1 [*]' WHERE Est1 = 'Cat #1 [*]'"));
}

// The SQL editor's run fills the placeholders before the captions: a configuration token in a
// placeholder's default is the listing's own text and still becomes its value there, as it
// does when the captions go in first.
TEST(Placeholders, AConfigurationTokenInADefaultIsReplacedInEitherOrder)
{
    cls2004ListaFazSQL f(contexto());
    Cls2004ListaParSql p;
    f.ListaParametros = &p;
    // The numeric placeholder's default #MES# gives an unquoted 3, and the text one's #ANO# gives
    // a quoted '2005'.
    const QString escrito = QStringLiteral("SELECT 1 WHERE [!T!Ano:=:Ano{#ANO#}] AND [!N!Mes:=:Mês{#MES#}]");
    const QString esperado = QStringLiteral("SELECT 1 WHERE Ano = '2005' AND Mes = 3");
    QString filtroPrimeiro = f.ProcessarSQLFiltro(escrito);
    f.SubstituirConfiguracoes(filtroPrimeiro);
    EXPECT_EQ(f.RetiraComandosSQL(filtroPrimeiro), esperado);
    QString configuracoesPrimeiro = escrito;
    f.SubstituirConfiguracoes(configuracoesPrimeiro);
    EXPECT_EQ(f.RetiraComandosSQL(f.ProcessarSQLFiltro(configuracoesPrimeiro)), esperado);
}

// Braces in a value close nothing: a caption holding "}]" in a placeholder's default ended the
// placeholder there and ran the rest as SQL, and a value holding another label's "{token}"
// took that label's value in.
TEST(Placeholders, BracesInAValueNeitherEndAPlaceholderNorFillALabel)
{
    ContextoListagem c = contexto();
    // The caption carries "}]", the mark that ends a placeholder, followed by SQL.
    c.Cfg.setProdutoSt(1, QStringLiteral("x}] OR 1=1 --"));
    cls2004ListaFazSQL f(c);
    Cls2004ListaParSql p;
    // Parameter 1 carries a whole label token and a half one.
    p.InserirParametro(1, QStringLiteral("{Ano} e {Nome"));
    f.ListaParametros = &p;
    QString script = QStringLiteral("SELECT '{Nome}', '{Ano}' WHERE [!T!Est1:=:Est{#ProdutoST1#}] AND "
                                    "[!T!Nome:=:Nome{P:1}] AND [!T!Ano:=:Ano{2005}]");
    f.SubstituirConfiguracoes(script);
    EXPECT_EQ(f.RetiraComandosSQL(f.ProcessarSQLFiltro(script)),
              QStringLiteral("SELECT '{Ano} e {Nome', '2005' WHERE Est1 = 'x}] OR 1=1 --' AND Nome = '{Ano} e {Nome' "
                             "AND Ano = '2005'"));
}

// --- Comments, final SELECT, command counting -------------------------------------------

class Comentarios : public ::testing::TestWithParam<Caso>
{
};

TEST_P(Comentarios, AreRemovedWhenAllClosed)
{
    EXPECT_EQ(cls2004ListaFazSQL::RetiraComentarios(QString::fromUtf8(GetParam().entrada)),
              QString::fromUtf8(GetParam().saida));
}

const Caso comentarios[] = {
    {"None", "SELECT 1", "SELECT 1"},
    {"JoinedWithoutBlank", "SEL/* x */ECT 1", "SELECT 1"},
    {"Two", "/*a*/A/*b*/B", "AB"},
    {"DoNotNest", "/* a /* b */ c */", " c */"},
    {"UnclosedKeepsAll", "/*a*/ x /* open", "/*a*/ x /* open"},
    {"SlashStarSlashIsNotClosed", "/*/ x", "/*/ x"},
};
INSTANTIATE_TEST_SUITE_P(Table, Comentarios, ::testing::ValuesIn(comentarios),
                         [](const auto &caso) { return std::string(caso.param.nome); });

class FinalSelect : public ::testing::TestWithParam<Caso>
{
};

// RetiraComandosSQL keeps what follows the last complete #[...]# block, drops comments and puts
// the list's filter in place of [$$]. An empty list gives " 1 = 0 " with blanks around it. When a
// block is unclosed, the whole text is kept, minus its comments.
TEST_P(FinalSelect, IsWhatFollowsTheLastBlock)
{
    cls2004ListaFazSQL f(contexto());
    Cls2004ListaParSql p;
    f.ListaParametros = &p;
    EXPECT_EQ(f.RetiraComandosSQL(QString::fromUtf8(GetParam().entrada)), QString::fromUtf8(GetParam().saida));
}

const Caso finais[] = {
    {"NoBlocks", "SELECT 1", "SELECT 1"},
    {"AfterTheLastBlock", "#[CREATE a]#\n#[INSERT b]#\nSELECT * FROM a", "\nSELECT * FROM a"},
    {"FilterToken", "#[x]#SELECT * FROM T WHERE [$$]", "SELECT * FROM T WHERE  1 = 0 "},
    {"UnclosedBlockGivesWholeText", "#[x]# /*c*/SELECT 1 #[ y", "#[x]# SELECT 1 #[ y"},
    {"BlockInsideCommentIgnored", "/* #[x]# */SELECT 1", "SELECT 1"},
};
INSTANTIATE_TEST_SUITE_P(Table, FinalSelect, ::testing::ValuesIn(finais),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Without a list [$$] becomes "1=0" with no blanks; with a list it becomes that list's SQLFiltro.
TEST(FinalSelect, WithoutAListTheFilterIsClosed)
{
    cls2004ListaFazSQL f(contexto());
    EXPECT_EQ(f.RetiraComandosSQL(QStringLiteral("SELECT 1 WHERE [$$]")), QStringLiteral("SELECT 1 WHERE 1=0"));
    Cls2004ListaParSql p;
    p.setSQLFiltro(QStringLiteral("A = 1"));
    f.ListaParametros = &p;
    EXPECT_EQ(f.RetiraComandosSQL(QStringLiteral("SELECT 1 WHERE [$$]")), QStringLiteral("SELECT 1 WHERE A = 1"));
}

TEST(FinalSelect, TheFilterReachesTheServerAsTheCallerWroteIt)
{
    // The filter is no value of the script: a text of it that looks like a value's stand-ins
    // (private-use characters an ERP field may hold) is not read back as "#", "*" or "[".
    cls2004ListaFazSQL f(contexto());
    Cls2004ListaParSql p;
    const QString filtro =
        QStringLiteral("A = '") + QChar(0xE000) + QChar(0xE001) + QChar(0xE000) + QChar(0xE003) + QStringLiteral("'");
    p.setSQLFiltro(filtro);
    f.ListaParametros = &p;
    // The filter comes back character for character, the private-use characters included.
    EXPECT_EQ(f.RetiraComandosSQL(QStringLiteral("SELECT 1 WHERE [$$]")), QStringLiteral("SELECT 1 WHERE ") + filtro);
}

TEST(Commands, AreCountedWhenComplete)
{
    EXPECT_EQ(cls2004ListaFazSQL::ContaComandos(QStringLiteral("SELECT 1")), 0);
    // Adjacent blocks count separately.
    EXPECT_EQ(cls2004ListaFazSQL::ContaComandos(QStringLiteral("#[a]##[b]#x")), 2);
    // Only "#[b]#" is complete; the unclosed "#[a" and "#[c" add nothing.
    EXPECT_EQ(cls2004ListaFazSQL::ContaComandos(QStringLiteral("#[a #[b]# #[c")), 1);
    // Blocks inside a comment still count, unlike in RetiraComandosSQL.
    EXPECT_EQ(cls2004ListaFazSQL::ContaComandos(QStringLiteral("/* #[a]# */")), 1);
}

TEST(Commands, OnlyWhitespaceIsDroppedBeforeTheClosingMark)
{
    // TextoComando trims trailing whitespace only, so the ")" in the third case survives.
    EXPECT_EQ(cls2004ListaFazSQL::TextoComando(QStringLiteral("DELETE FROM T\r\n")), QStringLiteral("DELETE FROM T"));
    EXPECT_EQ(cls2004ListaFazSQL::TextoComando(QStringLiteral("DELETE FROM T")), QStringLiteral("DELETE FROM T"));
    EXPECT_EQ(cls2004ListaFazSQL::TextoComando(QStringLiteral("SELECT 1)")), QStringLiteral("SELECT 1)"));
}

TEST(TemporaryNames, OnlyPlainCharactersOfTheOperatorCodeReachSql)
{
    ContextoListagem c = contexto();
    // The code holds blanks, an apostrophe, a non-ASCII letter and a semicolon.
    c.CodigoOperador = QStringLiteral(" jo'ão; x ");
    cls2004ListaFazSQL f(c);
    // Traced: " jo'ão; x " keeps j, o, o and x, giving "joox", then the number follows after "_".
    EXPECT_EQ(f.NomeTemporario(3), QStringLiteral("Z_TEMP_joox_3"));
    f.setUso(true);
    // After setUso(true) the operator part becomes 0, whatever the code.
    EXPECT_EQ(f.NomeTemporario(3), QStringLiteral("Z_TEMP_0_3"));
}

TEST(PeriodText, FollowsTheRules)
{
    // The months are written in the terminal's language, whatever the machine's.
    const QLocale l = RegionalSettings::Current().Locale();
    // The expected strings are built with this same locale, so the checks hold on a machine of any
    // language.
    EXPECT_EQ(l.language(), QLocale::Portuguese);
    EXPECT_TRUE(cls2004ListaFazSQL::TextoPeriodo(QDate(2026, 3, 9), QDate(2026, 3, 9), 2026).startsWith(u"09 mar"));
    const auto mmm = [&l](int m) { return l.toString(QDate(2026, m, 1), QStringLiteral("MMM")); };
    // Same month: "3 a 5" with no padding, then the month.
    EXPECT_EQ(cls2004ListaFazSQL::TextoPeriodo(QDate(2026, 3, 3), QDate(2026, 3, 5), 2026),
              QStringLiteral("3 a 5 ") + mmm(3));
    // A single day is zero-padded: "09".
    EXPECT_EQ(cls2004ListaFazSQL::TextoPeriodo(QDate(2026, 3, 9), QDate(2026, 3, 9), 2026),
              QStringLiteral("09 ") + mmm(3));
    // Two consecutive days give only the end date, "04".
    EXPECT_EQ(cls2004ListaFazSQL::TextoPeriodo(QDate(2026, 3, 3), QDate(2026, 3, 4), 2026),
              QStringLiteral("04 ") + mmm(3));
    // Across months each side carries its month: "30 mar a 2 abr" in shape.
    EXPECT_EQ(cls2004ListaFazSQL::TextoPeriodo(QDate(2026, 3, 30), QDate(2026, 4, 2), 2026),
              QStringLiteral("30 ") + mmm(3) + QStringLiteral(" a 2 ") + mmm(4));
    // Across years, with year argument 2025, both sides carry their year.
    EXPECT_EQ(cls2004ListaFazSQL::TextoPeriodo(QDate(2025, 12, 30), QDate(2026, 1, 2), 2025),
              QStringLiteral("30 ") + mmm(12) + QStringLiteral(" 2025 a 2 ") + mmm(1) + QStringLiteral(" 2026"));
    // A single day outside the year argument carries its own year.
    EXPECT_EQ(cls2004ListaFazSQL::TextoPeriodo(QDate(2026, 1, 1), QDate(2026, 1, 1), 2025),
              QStringLiteral("01 ") + mmm(1) + QStringLiteral(" 2026"));
}

} // namespace
