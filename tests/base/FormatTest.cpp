/*
 * Tests the pattern-based formatter (FormatNumber, FormatDateTime, FormatValue) and the
 * RegionalSettings that feed it. It also covers Portuguese amounts in words, list-item picking,
 * alignment, company format codes and digit spreading for pre-printed boxes. Most suites are
 * table-driven: each row is one case, run under a US-style and a Portuguese-style RegionalSettings
 * built locally, so every pattern is checked with both '.' and ',' as decimal mark. Tests that
 * touch shared state save it first and put it back at the end, because later tests read it. That
 * state is the installed RegionalSettings, the company's base currency and the installed formats.
 */
#include "QtPrinters.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/FormatoPadrao.h"
#include "base/MV2004RotinasBase.h"
#include "base/RegionalSettings.h"
#include "platform/system/RuntimeError.h"

#include <QDateTime>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Turns a case description into a gtest parameter name by replacing every non-alphanumeric byte
// with '_'. The unsigned cast keeps isalnum defined for bytes above 127.
std::string caseName(const char *text)
{
    std::string name;
    for (const char *p = text; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The two machines the terminals run on, as their regional settings read.
RegionalSettings portugal()
{
    // Decimal ',' with '.' grouping, '-' between date parts and a day-first short date.
    RegionalSettings r;
    r.decimalMark = QLatin1Char(',');
    r.groupMark = QLatin1Char('.');
    r.timeSeparator = QStringLiteral(":");
    r.dateSeparator = QStringLiteral("-");
    r.localeName = QStringLiteral("pt_PT");
    r.shortDateFormat = QStringLiteral("dd-MM-yyyy");
    return r;
}

RegionalSettings states()
{
    // Decimal '.' with ',' grouping, '/' between date parts and a month-first short date without
    // leading zeros.
    RegionalSettings r;
    r.decimalMark = QLatin1Char('.');
    r.groupMark = QLatin1Char(',');
    r.timeSeparator = QStringLiteral(":");
    r.dateSeparator = QStringLiteral("/");
    r.localeName = QStringLiteral("en_US");
    r.shortDateFormat = QStringLiteral("M/d/yyyy");
    return r;
}

// ---- the pattern engine: numbers ---------------------------------------------------------

struct NumberCase
{
    const char *name;
    const char *pattern;
    double value;
    // Expected output under the US-style and under the Portuguese-style settings.
    const char *enUS;
    const char *ptPT;
};

class PatternNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(PatternNumbers, PrintsTheValueInBothLocales)
{
    const NumberCase &c = GetParam();
    const QString pattern = QString::fromUtf8(c.pattern);
    EXPECT_EQ(FormatNumber(c.value, pattern, states()), QString::fromUtf8(c.enUS)) << "en_US";
    EXPECT_EQ(FormatNumber(c.value, pattern, portugal()), QString::fromUtf8(c.ptPT)) << "pt_PT";
}

// Halves round away from zero, and 1.005 gives 1.01 although its binary value lies just below. A
// negative that rounds to zero loses its minus. A comma just before the point divides by 1000, so
// 1234567 gives 1,235. '%' multiplies by 100 unless quoted. Sections split by ';' are
// positive;negative;zero: a negative section prints its own sign, and an empty one reuses the
// first with a minus. An empty pattern means the general format.
INSTANTIATE_TEST_SUITE_P(
    Table, PatternNumbers,
    ::testing::Values(NumberCase {"grouped amount", "#,##0.00", 1234.5, "1,234.50", "1.234,50"},
                      NumberCase {"grouped millions", "#,##0", 1234567.89, "1,234,568", "1.234.568"},
                      NumberCase {"one section prints a minus", "#,##0.00", -1234.5, "-1,234.50", "-1.234,50"},
                      NumberCase {"zero with forced digits", "#,##0.00", 0, "0.00", "0,00"},
                      NumberCase {"half rounds away from zero", "0.00", 0.125, "0.13", "0,13"},
                      NumberCase {"decimal half of a binary near miss", "0.00", 1.005, "1.01", "1,01"},
                      NumberCase {"negative half", "0.0", -0.25, "-0.3", "-0,3"},
                      NumberCase {"negative that rounds to zero has no minus", "0.00", -0.001, "0.00", "0,00"},
                      NumberCase {"more digits than placeholders", "##0", 1234567, "1234567", "1234567"},
                      NumberCase {"integer rounding", "##0", 2.5, "3", "3"},
                      NumberCase {"hash prints nothing for zero", "#", 0, "", ""},
                      NumberCase {"hash fraction only", "#.##", 0.5, ".5", ",5"},
                      NumberCase {"trailing hash decimals drop", "0.##", 5.1, "5.1", "5,1"},
                      NumberCase {"decimal mark stays without decimals", "0.##", 5, "5.", "5,"},
                      NumberCase {"comma before the point divides by a thousand", "#,##0,", 1234567, "1,235", "1.235"},
                      NumberCase {"percent multiplies", "0%", 0.256, "26%", "26%"},
                      NumberCase {"percent with decimals", "0.0%", 0.5, "50.0%", "50,0%"},
                      NumberCase {"quoted percent does not multiply", "#0\"%\"", 25, "25%", "25%"},
                      NumberCase {"currency suffix", "#,##0.00\" €\"; ; ", 12.5, "12.50 €", "12,50 €"},
                      NumberCase {"blank negative section", "#,##0.00\" €\"; ; ", -3, " ", " "},
                      NumberCase {"blank zero section", "#,##0.00\" €\"; ; ", 0, " ", " "},
                      NumberCase {"negative section writes its own minus", "#,##0.00;-#,##0.00; ", -3, "-3.00",
                                  "-3,00"},
                      NumberCase {"negative section in brackets", "0.00;(0.00)", -2, "(2.00)", "(2,00)"},
                      NumberCase {"two sections zero takes the first", "0.00;(0.00)", 0, "0.00", "0,00"},
                      NumberCase {"empty negative section takes the first with minus", "0;;\"zero\"", -5, "-5", "-5"},
                      NumberCase {"zero section", "0;;\"zero\"", 0, "zero", "zero"},
                      NumberCase {"zero section only for zero", "0;;\"zero\"", 0.4, "0", "0"},
                      NumberCase {"scientific", "0.00E+00", 12345, "1.23E+04", "1,23E+04"},
                      NumberCase {"scientific small", "0.00E+00", 0.00012, "1.20E-04", "1,20E-04"},
                      NumberCase {"scientific minus only when negative", "0.0e-0", 1500, "1.5e3", "1,5e3"},
                      NumberCase {"literal between digits", "000-000", 12345, "012-345", "012-345"},
                      NumberCase {"quoted prefix", "\"Ref. \"0", 7, "Ref. 7", "Ref. 7"},
                      NumberCase {"escaped character", "0\\h", 7, "7h", "7h"},
                      NumberCase {"letters beside digits stay literal", "0 dias", 3, "3 dias", "3 dias"},
                      NumberCase {"general number", "", 1234.5, "1234.5", "1234,5"},
                      NumberCase {"general negative", "", -0.25, "-0.25", "-0,25"}),
    [](const auto &p) { return caseName(p.param.name); });

// ---- the pattern engine: dates -----------------------------------------------------------

struct DateCase
{
    const char *name;
    const char *pattern;
    const char *enUS;
    const char *ptPT;
};

class PatternDates : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(PatternDates, PrintsTuesdayFifthOfMarch2024At140709)
{
    const DateCase &c = GetParam();
    // This moment is in the first quarter, the 65th day of the year and the tenth week. 'w' counts
    // weekdays from Sunday as 1, so Tuesday is 3; this gives the '1 65 3 10' row.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString pattern = QString::fromUtf8(c.pattern);
    EXPECT_EQ(FormatDateTime(when, pattern, states()), QString::fromUtf8(c.enUS)) << "en_US";
    EXPECT_EQ(FormatDateTime(when, pattern, portugal()), QString::fromUtf8(c.ptPT)) << "pt_PT";
}

// '/' in a pattern is the regional date separator, so the Portuguese settings print '-'. 'mm' is
// the month except after an hour or before seconds, where it is the minute; 'n' is the minute.
// 'ttttt' is the long time.
INSTANTIATE_TEST_SUITE_P(
    Table, PatternDates,
    ::testing::Values(DateCase {"grid date with dashes", "dd-MM-yyyy", "05-03-2024", "05-03-2024"},
                      DateCase {"slash is the regional separator", "dd/mm/yyyy", "05/03/2024", "05-03-2024"},
                      DateCase {"hours and minutes", "hh:mm", "14:07", "14:07"},
                      DateCase {"minutes before seconds", "mm:ss", "07:09", "07:09"},
                      DateCase {"n is the minute", "hh:nn:ss", "14:07:09", "14:07:09"},
                      DateCase {"short fields", "d-m-yy", "5-3-24", "5-3-24"},
                      DateCase {"names", "dddd, d mmmm yyyy", "Tuesday, 5 March 2024", "terça-feira, 5 março 2024"},
                      DateCase {"twelve hour clock", "h:nn AM/PM", "2:07 PM", "2:07 PM"},
                      DateCase {"lower case marker", "hh a/p", "02 p", "02 p"},
                      DateCase {"quarter day of year weekday week", "q y w ww", "1 65 3 10", "1 65 3 10"},
                      DateCase {"quoted letters stay", "\"Data: \"dd", "Data: 05", "Data: 05"},
                      DateCase {"long time", "ttttt", "14:07:09", "14:07:09"}),
    [](const auto &p) { return caseName(p.param.name); });

TEST(Pattern, NumbersWithADatePatternAreDaySerials)
{
    // Under a date pattern a number is a day count: 45356 is the day tested here and .5 is noon.
    // The other way, 14:07:09 is 50829 of 86400 seconds, about .588, so '0.00' prints 45356,59.
    EXPECT_EQ(FormatNumber(45356.5, QStringLiteral("dd-mm-yyyy hh:nn"), portugal()),
              QStringLiteral("05-03-2024 12:00"));
    EXPECT_EQ(FormatDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QStringLiteral("0.00"), portugal()),
              QStringLiteral("45356,59"));
    // '0 dias' holds d's yet is not a date pattern, and quoted letters do not count either.
    EXPECT_TRUE(IsDatePattern(QStringLiteral("dd-MM-yyyy")));
    EXPECT_FALSE(IsDatePattern(QStringLiteral("0 dias")));
    EXPECT_FALSE(IsDatePattern(QStringLiteral("\"dia \"0")));
}

TEST(Pattern, ValuesOfEveryKindAColumnMayHold)
{
    const RegionalSettings pt = portugal();
    // Numbers kept as text come from the database in the C locale...
    EXPECT_EQ(FormatValue(QStringLiteral(" 1234.5 "), QStringLiteral("#,##0.00"), pt), QStringLiteral("1.234,50"));
    // ... or were typed with the regional marks.
    EXPECT_EQ(FormatValue(QStringLiteral("1.234,5"), QStringLiteral("0.00"), pt), QStringLiteral("1234,50"));
    // Dates kept as text (SQLite, PostgreSQL text columns).
    EXPECT_EQ(FormatValue(QStringLiteral("2024-03-05"), QStringLiteral("dd-MM-yyyy"), pt),
              QStringLiteral("05-03-2024"));
    EXPECT_EQ(FormatValue(QStringLiteral("2024-03-05 14:07:09"), QStringLiteral("hh:mm"), pt), QStringLiteral("14:07"));
    // Text that is neither a number nor a date passes through unchanged; a null value gives an
    // empty string and true prints as -1.
    EXPECT_EQ(FormatValue(QStringLiteral("abc"), QStringLiteral("0.00"), pt), QStringLiteral("abc"));
    EXPECT_EQ(FormatValue(QVariant(), QStringLiteral("0.00"), pt), QString());
    EXPECT_EQ(FormatValue(QVariant(true), QStringLiteral("0"), pt), QStringLiteral("-1"));
    EXPECT_EQ(FormatValue(QVariant(qint64(1234567)), QStringLiteral("#,##0"), pt), QStringLiteral("1.234.567"));
    // The '/' turns into the Portuguese '-'. With no pattern a date takes the short date format,
    // which is month-first under the US settings.
    EXPECT_EQ(FormatValue(QVariant(QDate(2024, 3, 5)), QStringLiteral("dd/mm/yyyy"), pt), QStringLiteral("05-03-2024"));
    EXPECT_EQ(FormatValue(QVariant(QDate(2024, 3, 5)), QString(), states()), QStringLiteral("3/5/2024"));
}

TEST(Pattern, TheInstalledRegionalSettingsAreTheDefault)
{
    // Saves the installed settings; the two-argument FormatNumber uses them, and later tests
    // expect them back.
    const RegionalSettings previous = RegionalSettings::Current();
    RegionalSettings::SetCurrent(portugal());
    EXPECT_EQ(FormatNumber(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
    RegionalSettings::SetCurrent(states());
    EXPECT_EQ(FormatNumber(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
    RegionalSettings::SetCurrent(previous);
}

// The terminals' Portuguese settings, whatever the machine is set to.
struct SystemCase
{
    const char *name;
    const char *system;
    const char *names; // the locale of the month names
};

class RegionalForSystem : public ::testing::TestWithParam<SystemCase>
{
};

TEST_P(RegionalForSystem, PortugueseSettingsWithTheSystemsNamesWhenItIsPortuguese)
{
    // Whatever the system locale, numbers and dates come out with the Portuguese marks and a
    // day-first date. Only the locale of the names follows the system, and only when the system is
    // Portuguese, so pt_BR keeps its own name.
    const RegionalSettings r = RegionalSettings::ForSystem(QLocale(QString::fromLatin1(GetParam().system)));
    EXPECT_EQ(r.localeName, QString::fromLatin1(GetParam().names));
    EXPECT_EQ(r.Date(QDate(2026, 1, 5)), QStringLiteral("05-01-2026"));
    EXPECT_EQ(r.Number(1234567.5, 3), QStringLiteral("1.234.567,500"));
    EXPECT_EQ(r.Number(-11, 2), QStringLiteral("-11,00"));
    EXPECT_EQ(FormatValue(QVariant(1.5), QString(), r), QStringLiteral("1,5"));
    EXPECT_EQ(FormatValue(QVariant(QDate(2026, 12, 23)), QString(), r), QStringLiteral("23-12-2026"));
    EXPECT_EQ(FormatDateTime(QDateTime(QDate(2026, 1, 5), QTime()), QStringLiteral("d mmmm yyyy"), r),
              QStringLiteral("5 janeiro 2026"));
}

// The names are used as written, so each must already be a valid test name.
INSTANTIATE_TEST_SUITE_P(Machines, RegionalForSystem,
                         ::testing::Values(SystemCase {"bare_C", "C", "pt_PT"},
                                           SystemCase {"english", "en_US", "pt_PT"},
                                           SystemCase {"german", "de_DE", "pt_PT"},
                                           SystemCase {"portugal", "pt_PT", "pt_PT"},
                                           SystemCase {"brazil", "pt_BR", "pt_BR"}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(RegionalSettings, AnInstallationMayChooseOthers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The base is built from the bare C locale, which ForSystem turns into the Portuguese
    // settings.
    const RegionalSettings pt = RegionalSettings::ForSystem(QLocale::c());
    const auto configured = [&](const QString &locale, const QString &date) {
        // Each call rewrites the same ini file from scratch; a null argument leaves that key
        // unset.
        QSettings s(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        s.clear();
        if (!locale.isNull())
            s.setValue(QStringLiteral("Locale"), locale);
        if (!date.isNull())
            s.setValue(QStringLiteral("ShortDate"), date);
        return RegionalSettings::Configured(s, pt);
    };
    // With no keys the Portuguese base stays. A Locale key switches the marks and the date order,
    // and a ShortDate key overrides the locale's date format.
    const RegionalSettings none = configured({}, {});
    EXPECT_EQ(none.Date(QDate(2026, 12, 29)), QStringLiteral("29-12-2026"));
    EXPECT_EQ(none.decimalMark, QLatin1Char(','));
    const RegionalSettings us = configured(QStringLiteral("en_US"), {});
    EXPECT_EQ(us.Number(1234.5, 1), QStringLiteral("1,234.5"));
    EXPECT_EQ(us.Date(QDate(2026, 12, 29)), QStringLiteral("12/29/2026"));
    EXPECT_EQ(configured(QStringLiteral("en_US"), QStringLiteral("yyyy-MM-dd")).Date(QDate(2026, 12, 29)),
              QStringLiteral("2026-12-29"));
    // A name Qt does not know keeps the Portuguese settings.
    EXPECT_EQ(configured(QStringLiteral("xx_nowhere"), {}).Date(QDate(2026, 12, 29)), QStringLiteral("29-12-2026"));
    // A default-constructed settings object prints an invalid date as empty text.
    EXPECT_EQ(RegionalSettings().Date(QDate()), QString());
}

TEST(Pattern, RegionalSettingsFromALocaleNameItAndItsDateSeparator)
{
    // FromLocale takes the date separator from the locale's own short date: '/' for en_US, '.' for
    // de_DE.
    const RegionalSettings us = RegionalSettings::FromLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(us.dateSeparator, QStringLiteral("/"));
    EXPECT_EQ(us.localeName, QStringLiteral("en_US"));
    const RegionalSettings de = RegionalSettings::FromLocale(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(de.dateSeparator, QStringLiteral("."));
}

// ---- amounts in words --------------------------------------------------------------------

struct WordsCase
{
    const char *name;
    double amount;
    // Either a plain currency name or a ';'-separated spec. With one ';' the second part is a
    // wrapper put around the words. With two or more the parts are name;cents name;wrapper;blank
    // amount, and an amount equal to the blank amount gives empty text.
    const char *moeda;
    const char *centimos;
    const char *expected;
};

class ValorExtensoTable : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(ValorExtensoTable, WritesTheAmount)
{
    const WordsCase &c = GetParam();
    EXPECT_EQ(ValorExtenso(Currency(c.amount), QString::fromUtf8(c.moeda), QString::fromUtf8(c.centimos)),
              QString::fromUtf8(c.expected));
}

// Cents round half to even (0.125 gives doze), and rounding may carry into units (1.996 gives dois
// Euros). An amount of one drops the name's final 's'. A euro name in any case or padding makes
// 'cêntimos' the cents word. A negative amount, or one of a thousand million or more, gives empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Table, ValorExtensoTable,
    ::testing::Values(
        WordsCase {"one", 1, "Euros", "", "um Euro "},
        WordsCase {"two and a half", 2.5, "Euros", "", "dois Euros  e cinquenta cêntimos"},
        WordsCase {"one cent", 0.01, "Euros", "", "um cêntimo"},
        WordsCase {"cents alone", 0.5, "Euros", "", "cinquenta cêntimos"},
        WordsCase {"hundred", 100, "Euros", "", "cem Euros "},
        WordsCase {"thousand and one", 1001, "Euros", "", "mil e um Euros "},
        WordsCase {"groups joined by e", 1234, "Euros", "", "mil e duzentos e trinta e quatro Euros "},
        WordsCase {"a million", 1000000, "Euros", "", "um milhão Euros "},
        WordsCase {"two million", 2000000, "Euros", "", "dois milhões Euros "},
        WordsCase {"millions thousands units and cents", 1234567.89, "Euros", "",
                   "um milhão e duzentos e trinta e quatro mil e quinhentos e sessenta e sete Euros  e oitenta e nove "
                   "cêntimos"},
        WordsCase {"cents tie goes to even down", 0.125, "Euros", "", "doze cêntimos"},
        WordsCase {"cents tie goes to even up", 0.135, "Euros", "", "quatorze cêntimos"},
        WordsCase {"cents rounding to a unit carry", 1.996, "Euros", "", "dois Euros "},
        WordsCase {"zero in a wrapper", 0, "Euros;cêntimos;*", "", "**"},
        WordsCase {"blank amount matches", 0, "Euros;cêntimos;*;0", "", ""},
        WordsCase {"blank amount does not match", 3, "Euros;cêntimos;*;0", "", "*três Euros *"},
        WordsCase {"one semicolon makes a wrapper", 2.5, "Euros;*", "centavos", "*dois Euros  e cinquenta centavos*"},
        WordsCase {"second field names the cents", 1.01, "Euros;cêntimos;", "x", "um Euro  e um cêntimo"},
        WordsCase {"euro rule in any case", 0.02, " euros ", "centavos", "dois cêntimos"},
        WordsCase {"other currency keeps its cents", 0.02, "Dólares", "cents", "dois cents"},
        WordsCase {"empty currency name", 1, "", "", "um"},
        WordsCase {"blanks around the name leave the singular whole", 1, " Euros ", "", "um Euro "},
        WordsCase {"blanks around the cents name leave its singular whole", 1.01, "Libras", "  centavos ",
                   "um Libra  e um centavo"},
        WordsCase {"the plural keeps the name as given", 2, " Euros ", "", "dois  Euros  "},
        WordsCase {
            "largest", 999999999.99, "Euros", "",
            "novecentos e noventa e nove milhões e novecentos e noventa e nove mil e novecentos e noventa e nove "
            "Euros  e noventa e nove cêntimos"},
        WordsCase {"a thousand million is out of range", 1000000000, "Euros", "", ""},
        WordsCase {"negative is out of range", -5, "Euros", "", ""}),
    [](const auto &p) { return caseName(p.param.name); });

TEST(CentenasExtenso, Words)
{
    // CentenasExtenso covers 0 to 999 only. Zero and values outside that range give empty text,
    // and 100 alone is 'cem' but becomes 'cento' when more follows.
    const std::pair<int, const char *> cases[] = {{0, ""},
                                                  {1, "um"},
                                                  {14, "quatorze"},
                                                  {19, "dezanove"},
                                                  {20, "vinte"},
                                                  {21, "vinte e um"},
                                                  {100, "cem"},
                                                  {101, "cento e um"},
                                                  {110, "cento e dez"},
                                                  {115, "cento e quinze"},
                                                  {120, "cento e vinte"},
                                                  {121, "cento e vinte e um"},
                                                  {200, "duzentos"},
                                                  {999, "novecentos e noventa e nove"},
                                                  {1000, ""},
                                                  {-1, ""}};
    for (const auto &[n, words] : cases)
        EXPECT_EQ(CentenasExtenso(qint16(n)), QString::fromUtf8(words)) << n;
}

// ---- list items and columns --------------------------------------------------------------

TEST(ItemLista, SelectsByIndex)
{
    // Items come from a braced comma list: any negative index picks the first item, 0 the second
    // and 1 the third. Blanks around the braces are ignored, but blanks inside an item are kept,
    // and an empty middle item comes back empty. No braces gives #DEF#, a missing item #N/D#, and
    // 32767 gives #ERRO#.
    const struct
    {
        int index;
        const char *list;
        const char *expected;
    } cases[] = {{-1, "{Sim,Não}", "Sim"},  {-7, "{Sim,Não}", "Sim"},  {0, "{Sim,Não}", "Não"},
                 {1, "{Sim,Não}", "#N/D#"}, {0, "{S,N}", "N"},         {-1, "{abc}", "abc"},
                 {0, "Sim,Não", "#DEF#"},   {0, "  {a,,c}  ", ""},     {1, "{a,,c}", "c"},
                 {0, "{a, b}", " b"},       {0, "{a,}", "#N/D#"},      {-1, "{}", "#N/D#"},
                 {0, "", "#DEF#"},          {32767, "{a,b}", "#ERRO#"}};
    for (const auto &c : cases)
        EXPECT_EQ(ItemLista(qint16(c.index), QString::fromUtf8(c.list)), QString::fromUtf8(c.expected))
            << c.index << " " << c.list;
}

TEST(Alignment, PadsOrCutsTheTrimmedText)
{
    // The text is trimmed, then padded with spaces or cut. Left alignment keeps the start and
    // right alignment keeps the end. Centring puts the odd extra space on the right and, when too
    // long, keeps the start. A negative width throws.
    EXPECT_EQ(AlinhaEsquerda(QStringLiteral(" ab "), 4), QStringLiteral("ab  "));
    EXPECT_EQ(AlinhaEsquerda(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(AlinhaDireita(QStringLiteral("abcdef"), 3), QStringLiteral("def"));
    EXPECT_EQ(AlinhaDireita(QStringLiteral(" ab "), 4), QStringLiteral("  ab"));
    EXPECT_EQ(CentraTexto(QStringLiteral("ab"), 5), QStringLiteral(" ab  "));
    EXPECT_EQ(CentraTexto(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(CentraTexto(QStringLiteral("ab"), 0), QString());
    EXPECT_THROW(AlinhaEsquerda(QStringLiteral("ab"), -1), RuntimeError);
    EXPECT_THROW(AlinhaDireita(QStringLiteral("ab"), -1), RuntimeError);
    EXPECT_THROW(CentraTexto(QStringLiteral("ab"), -1), RuntimeError);
}

// ---- format codes ------------------------------------------------------------------------

FormatosEmpresa companyFormats()
{
    // Company formats behind the code families: FM and FV use VendasFormato, FPV PvpFormato, FPF
    // PrFinFormato, FQT QuantidadeFormato, FPE PesoFormato, and F% PercentagemFormato.
    FormatosEmpresa f;
    f.VendasFormato = QStringLiteral("#,##0.00");
    f.PvpFormato = QStringLiteral("#,##0.000");
    f.PrFinFormato = QStringLiteral("#,##0.0000");
    f.QuantidadeFormato = QStringLiteral("#,##0.0");
    f.PesoFormato = QStringLiteral("0.000");
    f.PercentagemFormato = QStringLiteral("#0.0");
    return f;
}

struct CodeCase
{
    const char *code;
    const char *pattern;
};

class FormatoCodigoTable : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(FormatoCodigoTable, BuildsThePattern)
{
    const CodeCase &c = GetParam();
    EXPECT_EQ(FormatoCodigo(QString::fromUtf8(c.code), companyFormats(), 2, QStringLiteral("€")),
              QString::fromUtf8(c.pattern));
}

// FM adds the quoted currency and F%% a quoted '%'. Suffix T gives the bare pattern. No suffix
// blanks negatives and zero; N shows negatives with a minus and blanks zero; 0 blanks only
// negatives. Case and surrounding blanks are ignored, and any other text comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, FormatoCodigoTable,
    ::testing::Values(
        CodeCase {"FM", "#,##0.00\" €\"; ; "}, CodeCase {"FMT", "#,##0.00\" €\""},
        CodeCase {"FMN", "#,##0.00\" €\";-#,##0.00\" €\"; "}, CodeCase {"FM0", "#,##0.00\" €\"; ;#,##0.00\" €\""},
        CodeCase {"FV", "#,##0.00; ; "}, CodeCase {"FVT", "#,##0.00"}, CodeCase {"FVN", "#,##0.00;-#,##0.00; "},
        CodeCase {"FV0", "#,##0.00; ;#,##0.00"}, CodeCase {"FPV", "#,##0.000; ; "}, CodeCase {"FPVT", "#,##0.000"},
        CodeCase {"FPVN", "#,##0.000;-#,##0.000; "}, CodeCase {"FPV0", "#,##0.000; ;#,##0.000"},
        CodeCase {"FPF", "#,##0.0000; ; "}, CodeCase {"FPFT", "#,##0.0000"},
        CodeCase {"FPF0", "#,##0.0000; ;#,##0.0000"}, CodeCase {"FPFN", "#,##0.0000;-#,##0.0000; "},
        CodeCase {"FQT", "#,##0.0; ; "}, CodeCase {"FQTT", "#,##0.0"}, CodeCase {"FQTN", "#,##0.0;-#,##0.0; "},
        CodeCase {"FQT0", "#,##0.0; ;#,##0.0"}, CodeCase {"FPE", "0.000; ; "}, CodeCase {"FPEN", "0.000;-0.000; "},
        CodeCase {"FPE0", "0.000; ;0.000"}, CodeCase {"F%", "#0.0; ; "}, CodeCase {"F%T", "#0.0"},
        CodeCase {"F%0", "#0.0; ;#0.0"}, CodeCase {"F%N", "#0.0;-#0.0; "}, CodeCase {"F%%", "#0.0\"%\"; ; "},
        CodeCase {"F%%N", "#0.0\"%\";-#0.0\"%\"; "}, CodeCase {"F%%0", "#0.0\"%\"; ;#0.0\"%\""},
        CodeCase {"F%%T", "#0.0\"%\""}, CodeCase {" fm ", "#,##0.00\" €\"; ; "}, CodeCase {"f%%t", "#0.0\"%\""},
        CodeCase {"#0.0", "#0.0"}, CodeCase {" fx ", " fx "}, CodeCase {"", ""}),
    [](const auto &p) {
        // Maps '%', blank, '#' and '.' to letters so every code yields a valid test name; the
        // appended index keeps the names unique.
        std::string name = p.param.code;
        for (char &ch : name)
            ch = ch == '%' ? 'P' : ch == ' ' ? 'b' : ch == '#' ? 'H' : ch == '.' ? 'd' : ch;
        return "code_" + name + "_" + std::to_string(p.index);
    });

TEST(FormatoCodigo, ReadsTheInstalledFormatsAndTheCompanyCurrency)
{
    Cls2004DadosEmpresa &empresa = DadosEmpresa();
    // Saves the base currency; the installed formats are cleared at the end rather than restored.
    const qint16 moedaBase = empresa.MoedaBase();
    DefineFormatosEmpresa([] {
        FormatosEmpresa f;
        f.VendasFormato = QStringLiteral("#,##0");
        return f;
    });
    // Base currency 1 gives the suffix PTE, while 2 gives the company's MoedaSigla.
    empresa.setMoedaBase(1);
    EXPECT_EQ(FormatoCodigo(QStringLiteral("FMT")), QStringLiteral("#,##0\" PTE\""));
    empresa.setMoedaBase(2);
    EXPECT_EQ(FormatoCodigo(QStringLiteral("FMT")),
              QStringLiteral("#,##0\" ") + empresa.MoedaSigla() + QLatin1Char('"'));
    DefineFormatosEmpresa({});
    // With no formats installed a code yields an empty pattern.
    EXPECT_EQ(FormatoCodigo(QStringLiteral("FVT")), QString());
    empresa.setMoedaBase(moedaBase);
}

TEST(FormatoCodigo, ThePatternsPrintAsTheirShapesSay)
{
    const RegionalSettings pt = portugal();
    const FormatosEmpresa f = companyFormats();
    const auto pattern = [&](const char *code) {
        return FormatoCodigo(QString::fromLatin1(code), f, 2, QStringLiteral("€"));
    };
    // Printed through FormatNumber, FM shows positives only, FMN adds negatives, FM0 adds zero
    // instead, and FMT shows everything, negatives with a minus.
    EXPECT_EQ(FormatNumber(1234.5, pattern("FM"), pt), QStringLiteral("1.234,50 €"));
    EXPECT_EQ(FormatNumber(-1234.5, pattern("FM"), pt), QStringLiteral(" "));
    EXPECT_EQ(FormatNumber(-1234.5, pattern("FMN"), pt), QStringLiteral("-1.234,50 €"));
    EXPECT_EQ(FormatNumber(0, pattern("FMN"), pt), QStringLiteral(" "));
    EXPECT_EQ(FormatNumber(0, pattern("FM0"), pt), QStringLiteral("0,00 €"));
    EXPECT_EQ(FormatNumber(-2, pattern("FM0"), pt), QStringLiteral(" "));
    EXPECT_EQ(FormatNumber(-2, pattern("FMT"), pt), QStringLiteral("-2,00 €"));
    EXPECT_EQ(FormatNumber(12.5, pattern("F%%"), pt), QStringLiteral("12,5%"));
}

// ---- spreading for pre-printed boxes -------------------------------------------------------

TEST(Spreading, DigitsLoseTheirDecimalMarkInBothLocales)
{
    // Each setting is installed in turn because this test expects the same result under both.
    // '123.45' with gap 1 gives the five digits one space apart, plus one extra space where the
    // decimal mark was.
    for (const RegionalSettings &r : {states(), portugal()}) {
        const RegionalSettings previous = RegionalSettings::Current();
        RegionalSettings::SetCurrent(r);
        EXPECT_EQ(EspacaDigitos(QStringLiteral(" 123.45 "), QStringLiteral("0.00"), 1), QStringLiteral("1 2 3  4 5"))
            << r.localeName.toStdString();
        EXPECT_EQ(EspacaDigitos(QStringLiteral("123.45"), QStringLiteral("0.00"), 2), QStringLiteral("1  2  3   4  5"));
        EXPECT_EQ(EspacaDigitos(QStringLiteral("7"), QStringLiteral("000"), 0), QStringLiteral("007"));
        RegionalSettings::SetCurrent(previous);
    }
    // Zero and non-numeric input give empty text; a negative gap throws.
    EXPECT_EQ(EspacaDigitos(QStringLiteral("0"), QStringLiteral("0.00"), 1), QString());
    EXPECT_EQ(EspacaDigitos(QStringLiteral("abc"), QStringLiteral("0.00"), 1), QString());
    EXPECT_THROW(EspacaDigitos(QStringLiteral("5"), QStringLiteral("0"), -1), RuntimeError);
}

TEST(Spreading, TextAndFormattedText)
{
    // The text is trimmed and its characters separated by the given number of spaces.
    EXPECT_EQ(EspacaTexto(QStringLiteral(" ABC "), 1), QStringLiteral("A B C"));
    EXPECT_EQ(EspacaTexto(QStringLiteral("ABC"), 0), QStringLiteral("ABC"));
    EXPECT_EQ(EspacaTexto(QStringLiteral("AB"), 2), QStringLiteral("A  B"));
    EXPECT_THROW(EspacaTexto(QStringLiteral("AB"), -1), RuntimeError);

    // Each dash in the pattern becomes one extra space: gap 1 gives '3  4', gap 2 gives '3   4'.
    EXPECT_EQ(EspacaFormatado(QStringLiteral("123456789"), QStringLiteral("000-000-000"), 1),
              QStringLiteral("1 2 3  4 5 6  7 8 9"));
    EXPECT_EQ(EspacaFormatado(QStringLiteral("123456789"), QStringLiteral("000-000-000"), 2),
              QStringLiteral("1  2  3   4  5  6   7  8  9"));
    // A text that is no number is spread as it stands, dashes removed.
    EXPECT_EQ(EspacaFormatado(QStringLiteral("AB-CD-E"), QString(), 1), QStringLiteral("A B  C D  E"));
    EXPECT_EQ(EspacaFormatado(QStringLiteral("12345"), QStringLiteral("000-000"), 1), QString());
    EXPECT_EQ(EspacaFormatado(QStringLiteral("  1234  "), QStringLiteral("0"), 1), QString());
}

} // namespace
