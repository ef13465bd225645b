/*
 * Tests FiltroListagem, which turns the bracketed filter placeholders of a listing script into
 * fields and prompts and takes the operator's answers. It then builds the final SQL and a summary
 * of the chosen values. Every test uses Portuguese regional settings and a fixed context, so
 * dates, decimal marks and the pmc date are predictable. The order of calls is always
 * CriarCamposFiltro, then answers set on Prompt(n), then Script passed to ConstruirSQLFinal.
 * Parameterised cases pair a script and its answers with the exact SQL and summary they must
 * produce.
 */
#include "listings/FiltroListagem.h"
#include "listings/cls2004ListaFazSQL.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A comma as decimal mark: a default of 12,5 reaches SQL as 12.5, while the summary keeps the
// comma.
RegionalSettings portugal()
{
    RegionalSettings r;
    r.decimalMark = QLatin1Char(',');
    r.groupMark = QLatin1Char('.');
    r.dateSeparator = QStringLiteral("-");
    r.localeName = QStringLiteral("pt_PT");
    return r;
}

// Hoje fills a date prompt with an empty default, and PmcData fills a pmc default.
ContextoListagem contexto()
{
    ContextoListagem c;
    c.Hoje = QDate(2026, 5, 4);
    c.PmcData = QStringLiteral("2025-12-31");
    return c;
}

// A script, the answers the operator gives, and what the run must build from them.
struct CasoFinal
{
    const char *nome;
    const char *script;
    std::function<void(FiltroListagem &)> responder;
    const char *sql;
    const char *resumo;
};

// Leaves every prompt at its default.
void Nada(FiltroListagem &) { }

// Lets gtest print a failing case by its name.
std::ostream &operator<<(std::ostream &os, const CasoFinal &c)
{
    return os << c.nome;
}

class SQLFinal : public ::testing::TestWithParam<CasoFinal>
{
};

TEST_P(SQLFinal, TheAnswersBuildTheExpectedSQLAndSummary)
{
    const CasoFinal &c = GetParam();
    Cls2004ListaParSql parametros;
    // Parameters 1 and 2 are present, so a P:1 reference takes the caller's value, while a P:9
    // reference falls back to its default.
    parametros.InserirParametro(1, QStringLiteral("2024-02-10"));
    parametros.InserirParametro(2, QStringLiteral("AB"));
    FiltroListagem f(contexto(), &parametros, portugal());
    f.CriarCamposFiltro(QString::fromUtf8(c.script));
    c.responder(f);
    QString script = f.Script(), resumo;
    EXPECT_EQ(f.ConstruirSQLFinal(script, resumo), QString::fromUtf8(c.sql));
    EXPECT_EQ(resumo, QString::fromUtf8(c.resumo));
}

// Rules the cases pin down. An apostrophe becomes ´ in SQL and in {label} substitutions, but not
// in the summary. One label with two type letters gives two prompts, and {X} takes the first
// value. Labels differing only in case are separate. An unknown type letter leaves field and
// operator with no value and no summary entry. A list without separators has no selection and
// answers 0. An incomplete placeholder stops the scan, so even later valid placeholders stay as
// written.
INSTANTIATE_TEST_SUITE_P(
    Filtro, SQLFinal,
    ::testing::Values(
        CasoFinal {"the_documented_example",
                   "SELECT Numero FROM T WHERE [!D!T.Data:>=:Desde{}] AND [!D!U.Data:>=:Desde{}] AND "
                   "[!L!Estado:=:Estado{Aberta;1;Fechada;2}] ORDER BY {Estado}",
                   [](FiltroListagem &f) {
                       ASSERT_EQ(f.NumeroPrompts(), 2);
                       f.Prompt(1).data = QDate(2024, 3, 1);
                       f.Prompt(2).selecionado = 1;
                   },
                   "SELECT Numero FROM T WHERE T.Data >= '2024-03-01' AND U.Data >= '2024-03-01' AND Estado = 2 "
                   "ORDER BY 2",
                   "Desde[01/03/2024] Estado[Fechada] "},
        CasoFinal {"no_placeholder_gives_the_script", "SELECT 1 FROM T", Nada, "SELECT 1 FROM T", ""},
        CasoFinal {"an_empty_date_default_is_today", "SELECT * FROM T WHERE [!D!Dt:=:Dia{}]", Nada,
                   "SELECT * FROM T WHERE Dt = '2026-05-04'", "Dia[04/05/2026] "},
        CasoFinal {"a_parameter_reference_gives_the_callers_value", "WHERE [!D!Dt:>=:De{P:1|2020-01-01}]", Nada,
                   "WHERE Dt >= '2024-02-10'", "De[10/02/2024] "},
        CasoFinal {"a_missing_parameter_gives_the_default", "WHERE [!T!C:=:C{P:9|XY}]", Nada, "WHERE C = 'XY'",
                   "C[XY] "},
        CasoFinal {"pmc_in_lower_case_is_the_average_cost_date", "WHERE [!d!Dt:<=:Fecho{pmc}]", Nada,
                   "WHERE Dt <= '2025-12-31'", "Fecho[31/12/2025] "},
        CasoFinal {"an_apostrophe_never_ends_the_literal", "WHERE Nome = [!T!N:LIKE:Nome{}] /* {Nome} */",
                   [](FiltroListagem &f) { f.Prompt(1).texto = QStringLiteral("O'Neil"); },
                   "WHERE Nome = N LIKE 'O´Neil' /* O´Neil */", "Nome[O'Neil] "},
        CasoFinal {"a_regional_decimal_comma_reaches_sql_as_a_dot", "WHERE [!N!Q:>:Qtd{12,5}] -- {Qtd}", Nada,
                   "WHERE Q > 12.5 -- 12,5", "Qtd[12,5] "},
        CasoFinal {"a_typed_number_is_only_a_number", "WHERE [!N!Q:>:Qtd{0}]",
                   [](FiltroListagem &f) { f.Prompt(1).numero = -3.25; }, "WHERE Q > -3.25", "Qtd[-3,25] "},
        CasoFinal {"the_same_label_with_two_letters_gives_two_prompts_and_the_first_value",
                   "WHERE [!T!A:=:X{a}] AND [!N!B:=:X{7}] ORDER BY {X}",
                   [](FiltroListagem &f) { ASSERT_EQ(f.NumeroPrompts(), 2); }, "WHERE A = 'a' AND B = 7 ORDER BY a",
                   "X[a] "},
        CasoFinal {"labels_differing_in_case_are_two_prompts", "WHERE [!T!A:=:x{1}] AND [!T!B:=:X{2}]",
                   [](FiltroListagem &f) { ASSERT_EQ(f.NumeroPrompts(), 2); }, "WHERE A = '1' AND B = '2'",
                   "x[1] X[2] "},
        CasoFinal {"one_character_after_the_last_placeholder_is_kept", "(SELECT 1 WHERE [!T!A:=:A{z}])", Nada,
                   "(SELECT 1 WHERE A = 'z')", "A[z] "},
        CasoFinal {"an_unknown_letter_leaves_field_and_operator_only", "WHERE [!O!A:IN:Lista{(1,2)}] AND 1=1",
                   [](FiltroListagem &f) { ASSERT_FALSE(f.Prompt(1).TemControlo()); }, "WHERE A IN  AND 1=1", ""},
        CasoFinal {"a_list_without_separators_answers_zero", "WHERE [!L!E:=:E{Sim}]",
                   [](FiltroListagem &f) { ASSERT_EQ(f.Prompt(1).selecionado, -1); }, "WHERE E = 0", "E[] "},
        CasoFinal {"a_list_whose_last_text_has_no_number_drops_it", "WHERE [!L!E:=:E{Sim;1;Não}]",
                   [](FiltroListagem &f) { ASSERT_EQ(f.Prompt(1).itens.size(), 1); }, "WHERE E = 1", "E[Sim] "},
        CasoFinal {"an_incomplete_placeholder_ends_the_scan", "WHERE [!T!A:=:A{1}] AND [!F!B:=:B{2}] AND [!T!C:=:C{3}]",
                   Nada, "WHERE A = '1' AND [!F!B:=:B{2}] AND [!T!C:=:C{3}]", "A[1] "}),
    [](const ::testing::TestParamInfo<CasoFinal> &i) { return std::string(i.param.nome); });

TEST(Filtro, TwoPlaceholdersOfOnePairShareOnePromptAndEachKeepsItsField)
{
    FiltroListagem f(contexto(), nullptr, portugal());
    // Both placeholders share type T and label K, so they map to a single prompt while each keeps
    // its own field and operator.
    f.CriarCamposFiltro(QStringLiteral("[!T!A.C:=:K{x}] OR [!T!B.C:<>:K{y}]"));
    ASSERT_EQ(f.NumeroCampos(), 2);
    ASSERT_EQ(f.NumeroPrompts(), 1);
    EXPECT_EQ(f.Prompt(1).valor, QStringLiteral("x")); // the first placeholder's default
    // ProcurarCampoFiltro maps field 2 to the prompt it shares, prompt 1.
    EXPECT_EQ(f.ProcurarCampoFiltro(2), 1);
    f.Prompt(1).texto = QStringLiteral("q");
    QString s = f.Script(), r;
    EXPECT_EQ(f.ConstruirSQLFinal(s, r), QStringLiteral("A.C = 'q' OR B.C <> 'q'"));
}

TEST(Filtro, PmcGivesADisabledDateAndTheCatalogueDefaultWhenNoneIsSet)
{
    ContextoListagem c = contexto();
    c.PmcData.clear();
    FiltroListagem f(c, nullptr, portugal());
    // With PmcData empty, a PMC default gives a disabled prompt holding a fixed fallback date. A
    // literal dd-mm-yyyy default parses into an active prompt.
    f.CriarCamposFiltro(QStringLiteral("[!D!X:=:P{PMC}] [!D!Y:=:Q{31-12-2023}]"));
    EXPECT_FALSE(f.Prompt(1).ativo);
    EXPECT_EQ(f.Prompt(1).data, QDate(1900, 1, 1));
    EXPECT_TRUE(f.Prompt(2).ativo);
    EXPECT_EQ(f.Prompt(2).data, QDate(2023, 12, 31));
}

TEST(Filtro, EachBuildStartsAFreshSummary)
{
    FiltroListagem f(contexto(), nullptr, portugal());
    f.CriarCamposFiltro(QStringLiteral("[!T!A:=:A{1}]"));
    QString s = f.Script(), r;
    // The first build's summary must not carry over: the second call replaces r instead of
    // appending to it.
    f.ConstruirSQLFinal(s, r);
    f.Prompt(1).texto = QStringLiteral("2");
    EXPECT_EQ(f.ConstruirSQLFinal(s, r), QStringLiteral("A = '2'"));
    EXPECT_EQ(r, QStringLiteral("A[2] "));
}

// A focus position, the number of entries, and the positions expected before and after it.
struct CasoFoco
{
    qint16 atual, total, anterior, seguinte;
};

TEST(Filtro, TheFocusOrderWrapsAtBothEnds)
{
    // Two prompts and the three controls after them: five entries.
    for (const CasoFoco &c : {CasoFoco {0, 5, 5, 1}, CasoFoco {1, 5, 5, 2}, CasoFoco {3, 5, 2, 4},
                              CasoFoco {5, 5, 4, 1}, CasoFoco {0, 0, 0, 0}}) {
        // Moving back from 0 or 1 wraps to the total, and moving forward from the total wraps to
        // 1. A total of 0 gives 0 both ways.
        EXPECT_EQ(FiltroListagem::PosicaoAnterior(c.atual, c.total), c.anterior) << c.atual << "/" << c.total;
        EXPECT_EQ(FiltroListagem::PosicaoSeguinte(c.atual, c.total), c.seguinte) << c.atual << "/" << c.total;
    }
}

// A caption in a placeholder's label or default is shown, proposed and sent as it is: its
// "#", "*" and "[" are not the marks that held it in the script.
TEST(Filtro, ACaptionInALabelOrDefaultIsShownAndSentAsItIs)
{
    ContextoListagem c = contexto();
    // A configured caption made of the very characters that mark placeholders and substitutions in
    // a script.
    c.Cfg.setProdutoSt(1, QStringLiteral("Cat #1 [*]"));
    Cls2004ListaParSql parametros;
    FiltroListagem f(c, &parametros, portugal());
    f.CriarCamposFiltro(QStringLiteral("SELECT 1 WHERE [!T!Est1:=:#ProdutoST1#{#ProdutoST1#}]"));
    ASSERT_EQ(f.NumeroPrompts(), 1);
    EXPECT_EQ(f.Prompt(1).etiqueta, QStringLiteral("Cat #1 [*]"));
    EXPECT_EQ(f.Prompt(1).texto, QStringLiteral("Cat #1 [*]"));
    QString script = f.Script(), resumo;
    const QString sql = f.ConstruirSQLFinal(script, resumo);
    EXPECT_EQ(resumo, QStringLiteral("Cat #1 [*][Cat #1 [*]] "));
    cls2004ListaFazSQL processador(c);
    processador.ListaParametros = &parametros;
    // After the command markers are stripped, the caption still stands whole inside the SQL
    // literal.
    EXPECT_EQ(processador.RetiraComandosSQL(sql), QStringLiteral("SELECT 1 WHERE Est1 = 'Cat #1 [*]'"));
}

} // namespace
