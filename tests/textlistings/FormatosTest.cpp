/*
 * Table-driven checks of cls2004ListaDOS::FormataCampo, which turns a listing value, a format code
 * and a field width into text. ComVirgula is in scope for each case, under which number patterns
 * give "1.234,50". The first letter of the code picks the format: E spells a currency amount in
 * words, with an optional frame and a continuation start; S and D take parts of a text; C picks
 * from a braced list; V, Z, X and F spread characters. Other codes act as case changes, templates,
 * or number and date patterns.
 */
#include "Regional.h"

#include "textlistings/cls2004ListaDOS.h"

#include <gtest/gtest.h>

namespace {

struct CasoFormato
{
    const char *nome;
    ValorListagem valor;
    const char *formato;
    qint16 largura;
    const char *esperado;
};

ValorListagem V(double v)
{
    // Wraps a number as a Currency value, the form the word and number formats take.
    return ValorListagem::DeValor(Currency(v));
}
ValorListagem T(const char *t)
{
    return ValorListagem::DeTexto(QString::fromUtf8(t));
}

class Formatos : public ::testing::TestWithParam<CasoFormato>
{
};

TEST_P(Formatos, GiveTheirText)
{
    ComVirgula pt;
    const CasoFormato &c = GetParam();
    // Compared as std::string, so a failure prints both texts.
    EXPECT_EQ(cls2004ListaDOS::FormataCampo(c.valor, QString::fromUtf8(c.formato), c.largura).ComoTexto().toStdString(),
              std::string(c.esperado));
}

// Zero in words gives empty text, or only the frame when one is given; a list picks its first item
// for -1 and its second for 0, passes a text that is no number through, and gives #N/D# for a
// missing item and #DEF# for a list without braces; S0 leaves the text whole, D0 empties it and a
// D longer than the text keeps all of it.
const CasoFormato Casos[] = {
    {"words_with_cents", V(1234.56), "E", 40, "mil e duzentos e trinta e quatro euros  e cinquenta e seis centimos"},
    {"words_of_a_million", V(1000000), "E", 40, "um milhao euros "},
    {"words_of_three", V(3), "E", 40, "tres euros "},
    {"words_given_currency_like_euro", V(2.5), "Eeuros;centimos", 40, "dois euros  e cinquenta centimos"},
    {"words_of_zero_empty", V(0), "E", 40, ""},
    {"words_of_zero_with_frame", V(0), "E<**", 40, "****"},
    {"words_framed", V(2), "E<*-", 40, "*-dois euros -*"},
    {"words_framed_cut_to_width", V(1234.56), "E<**", 20, "**mil e duzentos e"},
    {"words_continuation_line", V(1234.56), "E>21<**", 40, "trinta e quatro euros  e cinquenta e seis centimos**"},
    {"upper", T("abc"), ">", 40, "ABC"},
    {"lower", T("ABC"), "<", 40, "abc"},
    {"part_start_and_length", T("ABCDEFGH"), "S3,4", 40, "CDEF"},
    {"part_from_start", T("ABCDEFGH"), "S3", 40, "CDEFGH"},
    {"part_start_zero_unchanged", T("ABCDEFGH"), "S0", 40, "ABCDEFGH"},
    {"right_part", T("12345678"), "D4", 40, "5678"},
    {"right_part_longer_than_text", T("12345678"), "D20", 40, "12345678"},
    {"right_part_zero", T("12345678"), "D0", 40, ""},
    {"date_pattern", ValorListagem::DeData(QDate(2024, 12, 13)), "dd-mm-yyyy", 40, "13-12-2024"},
    {"template_with_braces", T("123"), "IN.º {} /A", 40, "N.º 123 /A"},
    {"template_without_braces", T("123"), "INº", 40, "Nº123"},
    {"list_item_minus_one", V(-1), "C{Sim,Não}", 40, "Sim"},
    {"list_item_zero", V(0), "C{Sim,Não}", 40, "Não"},
    {"list_item_missing", V(5), "C{Sim,Não}", 40, "#N/D#"},
    {"list_not_braced", V(0), "CSim,Não", 40, "#DEF#"},
    {"list_item_of_text_not_a_number", T("abc"), "C{Sim,Não}", 40, "abc"},
    {"spread_number", V(1234.5), "V1#,##0.00", 40, "1 .2 3 4 .5 0"},
    {"spread_number_negative", V(-12), "V10", 40, "- 1 2"},
    {"spread_number_tight_marks", V(1234.5), "Z1#,##0.00", 40, "1.2 3 4,5 0"},
    {"spread_text", T("ABC"), "X2", 40, "A  B  C"},
    {"spread_formatted_postal_code", T("4000123"), "F10000-000", 40, "4 0 0 0 1 2 3"},
    {"spread_formatted_five_characters_empty", T("12345"), "F100000", 40, ""},
    {"number_pattern", V(1234.5), "#,##0.00", 40, "1.234,50"},
    {"lower_case_code", T("ABCDEFGH"), "s3,4", 40, "CDEF"},
};

INSTANTIATE_TEST_SUITE_P(Campos, Formatos, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<CasoFormato> &i) { return std::string(i.param.nome); });

TEST(InverteTexto, ReversesTheCharacters)
{
    // Matches words_framed, where the frame "*-" closes as "-*".
    EXPECT_EQ(cls2004ListaDOS::InverteTexto(QStringLiteral("*-")), QStringLiteral("-*"));
}

} // namespace
