/*
 * Checks Cls2004ListaParSql, the numbered parameter list a listing reads, and PreencherLista,
 * which turns a prompt's list definition into name and number items. Values are stored by a
 * one-based number and read back with a default, and that default serves only where the number
 * lies outside the list. ParametroInterno resolves a "P:n|default" text through the same reads,
 * and a table of cases drives its test. An empty list gives " 1 = 0 " as its SQL filter.
 */
#include "listings/Cls2004ListaParSql.h"

#include <gtest/gtest.h>

namespace {

TEST(ListaParSql, ANewListHasNoParametersAndTheClosedFilter)
{
    Cls2004ListaParSql p;
    EXPECT_EQ(p.NumeroParametros(), 0);
    // " 1 = 0 " matches no row, so a filter built from an empty list selects nothing.
    EXPECT_EQ(p.SQLFiltro(), QStringLiteral(" 1 = 0 "));
    // Number 1 lies beyond an empty list, so the default "x" comes back.
    EXPECT_EQ(p.LerParametro(1, QStringLiteral("x")).toString(), QStringLiteral("x"));
}

TEST(ListaParSql, StoringGrowsTheListAndLeavesTheGapsEmpty)
{
    Cls2004ListaParSql p;
    // Storing at 3 in an empty list grows it to three slots, and slots 1 and 2 hold an invalid
    // QVariant.
    p.InserirParametro(3, 7);
    EXPECT_EQ(p.NumeroParametros(), 3);
    EXPECT_FALSE(p.LerParametro(1, QStringLiteral("x")).isValid()); // the empty value, not the default
    // Storing at 5 grows the list to five. Storing at 2 afterwards fills a gap and leaves the
    // count at five.
    p.InserirParametro(5, 1);
    p.InserirParametro(2, 9);
    EXPECT_EQ(p.NumeroParametros(), 5);
    EXPECT_EQ(p.LerParametro(3, QString()).toInt(), 7);
}

TEST(ListaParSql, ANumberOfZeroOrBelowGivesTheDefault)
{
    Cls2004ListaParSql p;
    // Numbers of zero or below store nothing, so the count stays at zero.
    p.InserirParametro(0, 5);
    p.InserirParametro(-2, 5);
    EXPECT_EQ(p.NumeroParametros(), 0);
    p.InserirParametro(1, 5);
    EXPECT_EQ(p.LerParametro(0, QStringLiteral("d")).toString(), QStringLiteral("d"));
    EXPECT_EQ(p.LerParametro(-1, QStringLiteral("d")).toString(), QStringLiteral("d"));
    // "P:0" and "P:-" name no slot inside the list, so each resolves to its default "z".
    EXPECT_EQ(p.ParametroInterno(QStringLiteral("P:0|z")), QStringLiteral("z"));
    EXPECT_EQ(p.ParametroInterno(QStringLiteral("P:-|z")), QStringLiteral("z"));
}

struct Referencia
{
    const char *nome;
    const char *texto;
    const char *esperado;
};

class ParametroInterno : public ::testing::TestWithParam<Referencia>
{
};

TEST_P(ParametroInterno, ResolvesTheReference)
{
    Cls2004ListaParSql p;
    // Slot 3 is left empty, so the table below can read one slot that is empty (3) and one that
    // lies beyond the five slots (9).
    p.InserirParametro(1, 1234.0);
    p.InserirParametro(2, QStringLiteral("2024-03-01"));
    p.InserirParametro(4, 12.5);
    p.InserirParametro(5, qint16(7));
    EXPECT_EQ(p.ParametroInterno(QString::fromUtf8(GetParam().texto)), QString::fromUtf8(GetParam().esperado));
}

// Slot 3 exists but is empty, so "P:3|x" gives "" and not "x". The cases with the two-digit 12 and
// the eleven-digit number expect an empty text, although a default follows the bar. Blanks after
// the colon are skipped, and text not of the "P:" form comes back unchanged.
const Referencia referencias[] = {
    {"WholeDoubleWithoutDecimals", "P:1", "1234"},
    {"LowerCaseP", "p:1", "1234"},
    {"DateTextUnchanged", "P:2", "2024-03-01"},
    {"FractionalDouble", "P:4", "12.5"},
    {"SixteenBit", "P:5", "7"},
    {"EmptySlotIgnoresTheDefault", "P:3|x", ""},
    {"BeyondTheListGivesTheDefault", "P:9|x", "x"},
    {"BarWithoutDefault", "P:9|", ""},
    {"NoDefaultAfterTwoDigits", "P:12|0", ""},
    {"BlanksIgnored", "P: 1", "1234"},
    {"PlainText", "ABC", "ABC"},
    {"OneCharacter", "P", "P"},
    {"Empty", "", ""},
    {"HugeNumberIsBeyondTheList", "P:99999999999|d", ""},
};

// gtest builds each test name from nome, so every nome must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ParametroInterno, ::testing::ValuesIn(referencias),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace

#include "listings/PromptLista.h"

namespace {

TEST(PromptLista, ItemsAndNumbersFromTheDefinition)
{
    EXPECT_TRUE(PreencherLista(QString()).isEmpty());
    EXPECT_TRUE(PreencherLista(QStringLiteral("sem separador")).isEmpty());
    // Names and numbers are trimmed, and the trailing ";" adds no empty item.
    EXPECT_EQ(PreencherLista(QStringLiteral(" Todos ;0;Abertas;1;")),
              (QList<ItemLista> {{QStringLiteral("Todos"), 0}, {QStringLiteral("Abertas"), 1}}));
    // "2.5" becomes 2, and "x", which is not a number, becomes 0.
    EXPECT_EQ(PreencherLista(QStringLiteral("A;2.5;B;x")),
              (QList<ItemLista> {{QStringLiteral("A"), 2}, {QStringLiteral("B"), 0}}));
    // A name with no number after it is dropped.
    EXPECT_EQ(PreencherLista(QStringLiteral("A;1;B")), (QList<ItemLista> {{QStringLiteral("A"), 1}}));
    // A number beyond the qint32 range is held at its maximum, 2147483647.
    EXPECT_EQ(PreencherLista(QStringLiteral("A;9e99;")), (QList<ItemLista> {{QStringLiteral("A"), 2147483647}}));
}

} // namespace
