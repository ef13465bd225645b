/*
 * Runs the SQL condition that cls2004ViewGrelha builds from column filter texts against a six-row
 * Encomendas table, once per engine, and compares the rows it selects. SetUp fills the table and
 * binds the view to a live grid and the connection. Filters writes encoded filter texts into a
 * copy of the live columns and hands that layout to the view as text. Selected adds SQLFiltro as
 * the WHERE clause. FiltroColuna::Codifica writes each filter as a condition number, operator,
 * value, limit and connector, and FiltroColuna::Le reads it back.
 */
#include "ViewsFixture.h"

#include "gridviews/FiltroColuna.h"
#include "gridviews/cls2004ViewGrelha.h"

#include <functional>

namespace {

class FilterSql : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // A skipped engine has no usable connection, so nothing may be created on it.
        if (IsSkipped())
            return;
        Db().Execute("CREATE TABLE Encomendas (Numero INT, Cliente VARCHAR(40), Qt NUMERIC(12,4), DataX VARCHAR(10))");
        // Row 6 has a NULL date and a zero quantity. Row 5's name holds an acute accent where an
        // apostrophe would be. Rows 2 and 4 hold '&' and '%', so text matching can be checked
        // against SQL wildcard characters.
        const QVariantList rows[] = {
            {1, "Ana Lda", 10.5, "2024-01-10"},
            {2, "Rui & Filhos", 3, "2024-02-01"},
            {3, "ana maria", 7, "2024-03-15"},
            {4, "Bia 100%", 1, "2023-12-31"},
            {5, QString::fromUtf8("O´Neil"), 2, "2024-02-29"},
            {6, "x_y", 0, QVariant()},
        };
        for (const QVariantList &r : rows)
            Db().Execute("INSERT INTO Encomendas VALUES (?, ?, ?, ?)", r);
        // The live grid supplies each column's field and qualifier; the layout text given through
        // Filters supplies only the filter texts.
        live = PlainLayoutHost(LiveColumns());
        vista.setGrelha(&live);
        vista.setAdoCn(&Db());
    }

    // The view's filter texts, by column key.
    void Filters(const QList<QPair<QString, QString>> &filters, const std::function<void(GridLayout &)> &edit = {})
    {
        GridLayout l = LiveColumns();
        for (const auto &f : filters)
            l.ColumnByKey(f.first)->filterText = f.second;
        // edit runs after the filters are set, so a test can change the stored layout in ways the
        // live grid does not share.
        if (edit)
            edit(l);
        vista.setStringLayout(l.ToText());
    }

    QList<int> Selected()
    {
        const QString where = vista.SQLFiltro();
        // An empty or blank condition adds no WHERE clause, so every row is selected.
        Recordset r = Db().Query("SELECT Numero FROM Encomendas E" +
                                 (where.trimmed().isEmpty() ? QString() : " WHERE " + where) + " ORDER BY Numero");
        QList<int> out;
        for (r.MoveFirst(); !r.IsEOF(); r.MoveNext())
            out << int(r.Int("Numero"));
        return out;
    }

    PlainLayoutHost live;
    cls2004ViewGrelha vista;
};

} // namespace

// Each operator on each kind of column, run on the engine against the fixture rows.
struct FilterCase
{
    const char *name;
    const char *key;
    // Operator codes, as the case names and their rows show: 1 contains, 9 does not contain, 2
    // equal, 7 different, 3 at least, 4 at most, 5 greater, 6 less, 0 between and 8 outside.
    int op;
    const char *value;
    // The upper bound for operators 0 and 8; it is empty for the others.
    const char *limit;
    QList<int> expected;
};

// Between keeps its bounds and outside drops them. With Qt values 10.5, 3, 7, 1, 2 and 0, between
// 2 and 7 keeps rows 2, 3 and 5, while outside keeps rows 1, 4 and 6. A missing bound leaves that
// side open. A value that is not a number or a date, or an unknown operator, gives no condition,
// so all six rows come back.
static const FilterCase Cases[] = {
    {"text_contains_any_case", "Cliente", 1, "ana", "", {1, 3}},
    {"text_does_not_contain", "Cliente", 9, "ana", "", {2, 4, 5, 6}},
    {"text_contains_percent_literally", "Cliente", 1, "100%", "", {4}},
    {"text_contains_underscore_literally", "Cliente", 1, "_", "", {6}},
    {"text_contains_bracket_and_bang_literally", "Cliente", 1, "[!", "", {}},
    {"text_equal", "Cliente", 2, "Rui & Filhos", "", {2}},
    {"text_equal_with_apostrophe_as_stored", "Cliente", 2, "O'Neil", "", {5}},
    {"text_quote_injection_stays_a_value", "Cliente", 2, "x' OR '1'='1", "", {}},
    {"text_like_injection_stays_a_value", "Cliente", 1, "%' OR 1=1 --", "", {}},
    {"text_different", "Cliente", 7, "Ana Lda", "", {2, 3, 4, 5, 6}},
    {"number_equal", "Qt", 2, "3", "", {2}},
    {"number_equal_decimal_comma", "Qt", 2, "10,5", "", {1}},
    {"number_greater_or_equal", "Qt", 3, "7", "", {1, 3}},
    {"number_less_or_equal", "Qt", 4, "2", "", {4, 5, 6}},
    {"number_greater", "Qt", 5, "7", "", {1}},
    {"number_less", "Qt", 6, "1", "", {6}},
    {"number_different", "Qt", 7, "3", "", {1, 3, 4, 5, 6}},
    {"number_between", "Qt", 0, "2", "7", {2, 3, 5}},
    {"number_between_lower_only", "Qt", 0, "7", "", {1, 3}},
    {"number_between_upper_only", "Qt", 0, "", "1", {4, 6}},
    {"number_outside", "Qt", 8, "2", "7", {1, 4, 6}},
    {"number_outside_upper_only", "Qt", 8, "", "7", {1}},
    {"number_with_alias_from_live_grid", "Numero", 2, "4", "", {4}},
    {"number_not_a_number_gives_no_condition", "Qt", 2, "1 OR 1=1", "", {1, 2, 3, 4, 5, 6}},
    {"number_limit_not_a_number_gives_no_condition", "Qt", 0, "2", "7; DROP TABLE x", {1, 2, 3, 4, 5, 6}},
    {"empty_value_gives_no_condition", "Qt", 2, "", "5", {1, 2, 3, 4, 5, 6}},
    {"date_equal", "DataX", 2, "2024-02-29", "", {5}},
    {"date_equal_day_first", "DataX", 2, "29-02-2024", "", {5}},
    {"date_between", "DataX", 0, "2024-01-01", "2024-02-29", {1, 2, 5}},
    {"date_greater", "DataX", 5, "2024-03-01", "", {3}},
    {"date_not_a_date_gives_no_condition", "DataX", 2, "2024-02-01' OR '1'='1", "", {1, 2, 3, 4, 5, 6}},
    {"unknown_operator_gives_no_condition", "Qt", 12, "3", "", {1, 2, 3, 4, 5, 6}},
    // "Contem" on a number or date column looks in the value's text, on every engine.
    {"number_contains", "Qt", 1, "1", "", {1, 4}},
    {"number_does_not_contain", "Qt", 9, "1", "", {2, 3, 5, 6}},
    {"number_with_alias_contains", "Numero", 1, "4", "", {4}},
    {"number_contains_any_text", "Qt", 1, "0.5", "", {1}},
    {"date_contains_the_month", "DataX", 1, "2024-02", "", {2, 5}},
};

TEST_P(FilterSql, EveryOperatorAndKindSelectsTheExpectedRows)
{
    // Each case replaces the whole layout, so no filter carries over into the next case. The text
    // cases show that '%', '_' and '[!' match only themselves, that a value holding quotes and OR
    // matches nothing, and that "O'Neil" finds the row stored with the acute accent.
    for (const FilterCase &c : Cases) {
        SCOPED_TRACE(c.name);
        // Condition 1 takes connector -1, since nothing comes before it.
        Filters({{c.key, FiltroColuna::Codifica(1, c.op, c.value, c.limit, -1)}});
        EXPECT_EQ(Selected(), c.expected) << vista.SQLFiltro().toStdString();
    }
    // No case, including the ones whose value is not a number or date, may raise an error box.
    EXPECT_EQ(prompter.Count("ErrorBox"), 0);
}

// A NUL pasted into a filter value failed with the engine's raw error on both engines; the
// value selects as it would without it.
TEST_P(FilterSql, AValueHoldingANulSelectsAsWithoutIt)
{
    Filters(
        {{"Cliente", FiltroColuna::Codifica(1, 1, QStringLiteral("Ana") + QChar(0) + QStringLiteral(" Lda"), "", -1)}});
    const QList<int> withNul = Selected();
    Filters({{"Cliente", FiltroColuna::Codifica(1, 1, QStringLiteral("Ana Lda"), "", -1)}});
    // Both filters must select the same rows, and the check below makes sure that set is not
    // empty, so the NUL is dropped rather than cutting or spoiling the value.
    EXPECT_EQ(withNul, Selected());
    EXPECT_FALSE(withNul.isEmpty());
    EXPECT_EQ(prompter.Count("ErrorBox"), 0);
}

// A stored view (a layout an operator imported, or a Layout row) whose filter value ends in
// half of a surrogate pair: SQLite read it and the closing apostrophe as one pair, so the
// literal ran on to the next value's apostrophe and that value ran as SQL, here a UNION
// reading the stored passwords. The half is a replacement character: the view selects by
// its values, which no row matches.
TEST_P(FilterSql, AFilterValueEndingInHalfASurrogatePairNeverRunsOn)
{
    Db().Execute("CREATE TABLE Users (CodUsr VARCHAR(20), PasswordUsr VARCHAR(40))");
    Db().Execute("INSERT INTO Users (CodUsr, PasswordUsr) VALUES ('ANA', 'segredo-da-ana')");
    const QString ataque = QStringLiteral(" ) ) UNION SELECT LENGTH(PasswordUsr) FROM Users --");
    for (const char16_t metade : {u'\xD800', u'\xDC00'}) {
        SCOPED_TRACE(int(metade));
        const QString valor = QStringLiteral("x") + QChar(metade);
        // Operator 0 writes the value and the limit as two literals in one condition, so a literal
        // that ran on would reach the limit's text.
        Filters({{"Cliente", FiltroColuna::Codifica(1, 0, valor, ataque, -1)}});
        // In a statement that ends in a blank, as the lists' do, nothing after the run-on
        // text stopped it and the UNION read the password's length.
        const Recordset r =
            Db().Query("SELECT Numero FROM Encomendas E WHERE " + vista.SQLFiltro() + " ORDER BY Numero ");
        EXPECT_TRUE(r.IsEOF()) << r.Text("Numero").toStdString();
        EXPECT_EQ(Selected(), QList<int> {}) << vista.SQLFiltro().toStdString();
        EXPECT_TRUE(vista.SQLFiltro().contains(QStringLiteral("x") + QChar(0xFFFD)));
        EXPECT_FALSE(vista.SQLFiltro().contains(QChar(metade)));
    }
    EXPECT_EQ(prompter.Count("ErrorBox"), 0);
}

TEST_P(FilterSql, ConnectorsJoinInOrderWithSqlPrecedence)
{
    // Qt = 3 AND Cliente contains "ana" OR Numero = 4: (2 and ana) or 4.
    Filters({{"Qt", FiltroColuna::Codifica(1, 2, "3", "", -1)},
             {"Cliente", FiltroColuna::Codifica(2, 1, "ana", "", 0)},
             {"Numero", FiltroColuna::Codifica(3, 2, "4", "", 1)}});
    // Row 2 has Qt 3, but its name lacks "ana", so the AND part selects nothing and only the OR's
    // row 4 is left.
    EXPECT_EQ(Selected(), QList<int>({4}));
}

TEST_P(FilterSql, OnlyConditionThreeStandsAloneAndItsConnectorIsUnused)
{
    Filters({{"Qt", FiltroColuna::Codifica(3, 5, "5", "", 1)}});
    // A lone condition gets one outer bracket pair with padding blanks, even when it is numbered 3
    // and carries an OR connector.
    EXPECT_EQ(vista.SQLFiltro(), " (  Qt > 5  ) ");
    EXPECT_EQ(Selected(), QList<int>({1, 3}));
}

TEST_P(FilterSql, TextOfTheDocumentedExample)
{
    GridLayout l = LiveColumns();
    l.ColumnByKey("Qt")->sqlQualifier = "W";
    live.ApplyLayout(l);
    Filters(
        {{"Cliente", FiltroColuna::Codifica(1, 2, "ABC", "", -1)}, {"Qt", FiltroColuna::Codifica(2, 3, "5", "", 1)}});
    // Text values are quoted and numbers are not; the live grid's qualifier W prefixes the field.
    EXPECT_EQ(vista.SQLFiltro(), " (  Cliente = 'ABC'  OR  W.Qt >= 5  ) ");
}

TEST_P(FilterSql, QualifierAndFieldComeFromTheLiveGridNeverFromTheStoredView)
{
    Filters({{"Qt", FiltroColuna::Codifica(1, 2, "3", "", -1)}}, [](GridLayout &l) {
        // The stored view's qualifier and field are ignored. The condition still uses the live
        // grid's Qt, and Qt = 3 selects row 2.
        l.ColumnByKey("Qt")->sqlQualifier = "(SELECT 1 FROM Encomendas) OR 1=1 OR (1";
        l.ColumnByKey("Qt")->dataField = "Numero";
    });
    EXPECT_EQ(vista.SQLFiltro(), " (  Qt = 3  ) ");
    EXPECT_EQ(Selected(), QList<int>({2}));
}

TEST_P(FilterSql, BracketedQualifierOfTheLiveGridIsTheField)
{
    GridLayout l = LiveColumns();
    // A bracketed qualifier stands in for the field itself: (E.Qt * 2) = 6 picks the row whose Qt
    // is 3.
    l.ColumnByKey("Qt")->sqlQualifier = "(E.Qt * 2)";
    live.ApplyLayout(l);
    Filters({{"Qt", FiltroColuna::Codifica(1, 2, "6", "", -1)}});
    EXPECT_EQ(Selected(), QList<int>({2}));
}

TEST_P(FilterSql, FilterOnAColumnTheLiveGridLacksOrKeepsOutGivesNoCondition)
{
    // After the rename no live column has the filtered key. Below, a live qualifier of "-" keeps
    // the column out of filters.
    Filters({{"Qt", FiltroColuna::Codifica(1, 2, "3", "", -1)}},
            [](GridLayout &l) { l.ColumnByKey("Qt")->key = "Gone"; });
    EXPECT_EQ(vista.SQLFiltro(), "");
    GridLayout l = LiveColumns();
    l.ColumnByKey("Qt")->sqlQualifier = "-";
    live.ApplyLayout(l);
    Filters({{"Qt", FiltroColuna::Codifica(1, 2, "3", "", -1)}});
    EXPECT_EQ(vista.SQLFiltro(), "");
}

TEST_P(FilterSql, NoViewOrNotActiveGivesNoCondition)
{
    Filters({{"Qt", FiltroColuna::Codifica(1, 2, "3", "", -1)}});
    // Switching the view off empties the condition. So does a layout text the view cannot read,
    // and neither raises an error box.
    vista.setActiva(false);
    EXPECT_EQ(vista.SQLFiltro(), "");
    vista.setStringLayout("GridEX layout of another program");
    EXPECT_EQ(vista.SQLFiltro(), "");
    EXPECT_EQ(prompter.Count("ErrorBox"), 0);
}

TEST_P(FilterSql, MalformedFilterTextIsReportedAndSkipped)
{
    // The Qt text lacks its closing bracket, so it is reported once and skipped, and the Numero
    // condition still selects row 4 on its own.
    Filters({{"Qt", QString("(1") + QChar(13) + "2"}, {"Numero", FiltroColuna::Codifica(2, 2, "4", "", 0)}});
    EXPECT_EQ(Selected(), QList<int>({4}));
    ASSERT_EQ(prompter.Count("ErrorBox"), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QString::fromUtf8("Falha na Construção do Filtro da Coluna."));
}

TEST_P(FilterSql, ConditionNumberOutsideOneToFourDropsTheWholeCondition)
{
    // Condition number 7 is out of range. Unlike a malformed text, this drops every condition,
    // including Numero's valid one, and shows a different message.
    Filters({{"Qt", QString("(7") + QChar(13) + "2" + QChar(13) + "3" + QChar(13) + QChar(13) + "0)"},
             {"Numero", FiltroColuna::Codifica(1, 2, "4", "", -1)}});
    EXPECT_EQ(vista.SQLFiltro(), "");
    ASSERT_EQ(prompter.Count("ErrorBox"), 1);
    EXPECT_EQ(prompter.asked.at(0).message, "FALHA AO CONSTRUIR FILTRO NA VISTA");
}

VORTA_INSTANTIATE_ENGINES(FilterSql);

TEST(FiltroColuna, WritesAndReadsBack)
{
    FiltroColuna::Condicao c;
    // Le trims the value but keeps the limit's blanks as written.
    ASSERT_TRUE(FiltroColuna::Le(FiltroColuna::Codifica(2, 8, "  a b ", " 9 ", 1), c));
    EXPECT_EQ(c.n, 2);
    EXPECT_EQ(c.op, 8);
    EXPECT_EQ(c.valor, "a b");
    EXPECT_EQ(c.limite, " 9 ");
    EXPECT_EQ(c.conn, 1);
    // A condition number outside 1 to 4 encodes as empty text.
    EXPECT_EQ(FiltroColuna::Codifica(5, 1, "x", "", 0), "");
    bool malformed = true;
    // Text that does not start with '(' is not a filter and is not flagged as malformed; a
    // bracketed text with too few fields is flagged as malformed.
    EXPECT_FALSE(FiltroColuna::Le("x(1", c, &malformed));
    EXPECT_FALSE(malformed);
    EXPECT_FALSE(FiltroColuna::Le("(1\r2\r3)", c, &malformed));
    EXPECT_TRUE(malformed);
}
