/*
 * Unit tests that pin down the literal and conversion routines: reading the number at the start of
 * a text, quoting texts into SQL literals, writing dates for SQL, reading currency and dates from
 * texts, cutting and rounding currency to places, formatting times, and a few small helpers. Most
 * suites are value-parameterised, and each case struct carries a name that caseName turns into the
 * test name and PrintTo prints on failure. RegionalScope and ClockScope swap the process-wide
 * regional settings or clock source for the life of one test and undo it on destruction, so a test
 * that reads the locale or today's date must hold one of them. DataGuardada keeps state for the
 * life of the process, so its starting value is checked in a freshly started child.
 */
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/RegionalSettings.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace {

std::string str(const QString &text)
{
    // Converts to std::string so that gtest failure messages show the text itself.
    return text.toStdString();
}

// The UTF-16 units of a text, in hex: what a literal holds, surrogates and all.
std::string unidades(const QString &text)
{
    // Each unit becomes four lowercase hex digits and a space; for example "x" followed by U+D800
    // gives "0078 d800 ". Comparing these strings shows a replaced surrogate even where a UTF-8
    // conversion would look the same.
    std::string out;
    for (const QChar c : text)
        out += QString::number(c.unicode(), 16).rightJustified(4, u'0').toStdString() + ' ';
    return out;
}

std::string iso(const QDate &date)
{
    return date.toString(Qt::ISODate).toStdString();
}

template<typename Case>
std::string caseName(const testing::TestParamInfo<Case> &info)
{
    // gtest needs test names made only of letters, digits and underscores, and every case name in
    // this file keeps to that.
    return info.param.name;
}

// Failure messages name the case instead of dumping its bytes.
template<typename Case>
requires requires(const Case &c)
{
    c.name;
}
// The requires clause limits this overload to types with a name member. Because it sits in the
// same anonymous namespace as the case structs, gtest's printer finds it by argument-dependent
// lookup.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Installs regional settings for one test and puts the previous ones back.
class RegionalScope
{
public:
    // The settings current before the scope are copied first, so the destructor can reinstall
    // them; nested scopes therefore unwind in reverse order.
    explicit RegionalScope(const RegionalSettings &settings)
        : m_previous(RegionalSettings::Current())
    {
        RegionalSettings::SetCurrent(settings);
    }
    // Delegates to the settings constructor, building the settings from a Qt locale name such as
    // "pt_PT".
    explicit RegionalScope(const char *localeName)
        : RegionalScope(RegionalSettings::FromLocale(QLocale(QString::fromLatin1(localeName))))
    {
    }
    ~RegionalScope() { RegionalSettings::SetCurrent(m_previous); }

private:
    // Copy of the settings that were current when the scope was built.
    RegionalSettings m_previous;
};

// Fixes the machine's clock for one test.
class ClockScope
{
public:
    explicit ClockScope(const QDateTime &now)
    {
        // The lambda captures now by value, so every clock read during the test returns that one
        // instant, down to the minute.
        Clock::SetSource([now] { return now; });
    }
    // The destructor installs an empty function rather than a saved earlier source, so an inner
    // ClockScope would end an outer one's fixed time.
    ~ClockScope() { Clock::SetSource({}); }
};

// ---- leading number ------------------------------------------------------------------

struct LeadingCase
{
    std::string name;
    QString input;
    // Compared with EXPECT_DOUBLE_EQ, which accepts values within four units in the last place, so
    // 0.02 read from "2E-2" need not match bit for bit.
    double expected;
};

// An empty fixture, needed only to give gtest the parameter type.
class LeadingNumberReads : public testing::TestWithParam<LeadingCase>
{
};

TEST_P(LeadingNumberReads, TheNumberAtTheStart)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(GetParam().input), GetParam().expected);
}

// Blanks, tabs and line feeds are skipped before the number and between its digits, even between
// the sign and the digits. A comma, a second dot, a no-break space or a non-ASCII digit ends the
// reading. D works like E as the exponent mark. &H and &O texts that fit in 16 bits are read as
// signed 16-bit values (&HFFFF is -1, &H8000 is -32768). Longer ones are read as 32-bit values
// (&H10000 is 65536), and a trailing & forces 32 bits, so &HFFFF& is 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberReads,
    testing::Values(
        LeadingCase {"Decimal", "12.5", 12.5}, LeadingCase {"BlankInsideDigits", "1 234.5", 1234.5},
        LeadingCase {"CommaStops", "12,5", 12}, LeadingCase {"LettersOnly", "abc", 0}, LeadingCase {"Empty", "", 0},
        LeadingCase {"SignOnly", "-", 0}, LeadingCase {"DotOnly", ".", 0}, LeadingCase {"Negative", "-3.5", -3.5},
        LeadingCase {"ExplicitPlus", "+7", 7}, LeadingCase {"BlanksTabsLineFeedsFirst", " \t\n42", 42},
        LeadingCase {"BlankBetweenSignAndDigits", "- 12", -12}, LeadingCase {"SecondDotStops", "1.2.3", 1.2},
        LeadingCase {"NoLeadingDigit", ".5", 0.5}, LeadingCase {"TrailingDot", "5.", 5},
        LeadingCase {"TextAfterNumber", "12abc", 12}, LeadingCase {"TwoSigns", "--1", 0},
        LeadingCase {"CExtensionHexIsNotHex", "0x1A", 0},
        LeadingCase {"NonAsciiDigitsAreNotDigits", QString::fromUtf8("\u0661\u0662"), 0},
        LeadingCase {"NoBreakSpaceStops", QString::fromUtf8("1\u00A0234"), 1}, LeadingCase {"ExponentE", "1e3", 1000},
        LeadingCase {"ExponentD", "1.5D2", 150}, LeadingCase {"NegativeExponent", "2E-2", 0.02},
        LeadingCase {"ExponentWithoutDigits", "1E", 1}, LeadingCase {"ExponentSignWithoutDigits", "1e+x", 1},
        LeadingCase {"UnderflowIsZero", "1e-400", 0}, LeadingCase {"Hex", "&HFF", 255},
        LeadingCase {"HexLowerCase", "&hff", 255}, LeadingCase {"HexAllOnesIs16BitMinusOne", "&HFFFF", -1},
        LeadingCase {"Hex16BitSignBit", "&H8000", -32768}, LeadingCase {"HexAbove16BitsIs32Bit", "&H10000", 65536},
        LeadingCase {"HexAllOnesIs32BitMinusOne", "&HFFFFFFFF", -1},
        LeadingCase {"HexLeadingZerosDoNotWiden", "&H0000FFFF", -1},
        LeadingCase {"HexAmpersandSuffixWidens", "&HFFFF&", 65535}, LeadingCase {"HexStopsAtNonHexDigit", "&H1G", 1},
        LeadingCase {"HexWithoutDigits", "&H", 0}, LeadingCase {"Octal", "&O17", 15},
        LeadingCase {"OctalAllOnesIs16BitMinusOne", "&O177777", -1}, LeadingCase {"OctalStopsAtEight", "&O78", 7},
        LeadingCase {"AmpersandOtherLetter", "&X1", 0}),
    caseName<LeadingCase>);

class LeadingNumberOverflow : public testing::TestWithParam<LeadingCase>
{
};

// A try/catch instead of EXPECT_THROW lets the test check the error's number and report the value
// actually read when nothing is thrown.
TEST_P(LeadingNumberOverflow, ThrowsCatchableOverflow)
{
    try {
        const double value = LeadingNumber(GetParam().input);
        FAIL() << "no overflow, read " << value;
    } catch (const RuntimeError &error) {
        // Only RuntimeError is caught; an exception of any other type leaves the test body and
        // gtest reports it as a failure.
        EXPECT_EQ(error.Number(), RuntimeError::Overflow);
    }
}

// For the bounds: &H123456789 has nine hex digits, or 36 bits; &O77777777777 has eleven octal
// digits, or 33 bits; 400 nines is near 1e400, far past the largest double.
INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumberOverflow,
                         testing::Values(LeadingCase {"ExponentBeyondDouble", "1E400", 0},
                                         LeadingCase {"NegativeBeyondDouble", "-1e400", 0},
                                         LeadingCase {"ManyDigitsBeyondDouble", QString(400, QLatin1Char('9')), 0},
                                         LeadingCase {"HexBeyond32Bits", "&H123456789", 0},
                                         LeadingCase {"OctalBeyond32Bits", "&O77777777777", 0}),
                         caseName<LeadingCase>);

// ---- text literals -------------------------------------------------------------------

struct QuoteCase
{
    std::string name;
    QString input;
    // The expected literal, enclosing apostrophes included.
    QString literal;
};

class TextoSQLQuotes : public testing::TestWithParam<QuoteCase>
{
};

// TextoSQL on a non-const variable writes its apostrophe replacement back into that variable.
// Wrapping the variable in apostrophes after the call therefore yields the same literal.
TEST_P(TextoSQLQuotes, ReplacesApostrophesInTheCallersVariable)
{
    QString variable = GetParam().input;
    EXPECT_EQ(str(TextoSQL(variable)), str(GetParam().literal));
    EXPECT_EQ(str(QLatin1Char('\'') + variable + QLatin1Char('\'')), str(GetParam().literal));
}

// A const argument selects the overload that leaves the caller's text unchanged.
TEST_P(TextoSQLQuotes, GivesTheSameLiteralForAConstant)
{
    const QString constant = GetParam().input;
    EXPECT_EQ(str(TextoSQL(constant)), str(GetParam().literal));
    EXPECT_EQ(constant, GetParam().input);
}

// Each apostrophe becomes an acute accent (´) inside the literal. An accent already present,
// double quotes and backslashes pass unchanged, and an empty text gives ''.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextoSQLQuotes,
    testing::Values(QuoteCase {"NameWithApostrophe", QString::fromUtf8("D'Ávila"), QString::fromUtf8("'D´Ávila'")},
                    QuoteCase {"Empty", "", "''"}, QuoteCase {"OnlyApostrophes", "''", QString::fromUtf8("'´´'")},
                    QuoteCase {"EveryApostrophe", "a'b'c'", QString::fromUtf8("'a´b´c´'")},
                    QuoteCase {"AccentAlreadyThereStays", QString::fromUtf8("a´b"), QString::fromUtf8("'a´b'")},
                    QuoteCase {"DoubleQuoteAndBackslashUntouched", "a\"b\\c", "'a\"b\\c'"}),
    caseName<QuoteCase>);

// A NUL in a literal failed with a raw SQL error on both engines (a view filter holding
// one); the literal leaves it and the other stray control characters out, as bound texts do.
TEST(TextoSQL, LeavesOutNulAndStrayControlCharacters)
{
    // The literal is split in two because "\x01ca" would be read as one hex escape that swallows
    // "ca"; the split keeps U+0001 followed by "ca".
    const QString typed = QStringLiteral("Pe") + QChar(0) +
        QStringLiteral("\x01"
                       "ca'\tA\r\nB");
    // NUL and U+0001 are dropped; tab, CR and LF stay; the apostrophe becomes an accent.
    EXPECT_EQ(str(TextoSQL(typed)), str(QString::fromUtf8("'Peca´\tA\r\nB'")));
    // The cut to 5 happens first, giving "Pe", NUL, U+0001, "c"; dropping the two control
    // characters then leaves "Pec".
    EXPECT_EQ(str(TextoSQLTamanho(typed, 5)), str(QString::fromUtf8("'Pec'")));
}

// SQLite reads a statement as UTF-16 and takes a lone surrogate and the character after it
// as one pair: a literal ending in one lost its closing apostrophe. A lone surrogate, high
// or low, anywhere in the text becomes U+FFFD in the literal; a whole pair stays. (Compared
// as UTF-16 units: a conversion to UTF-8 would hide the difference.)
TEST(TextoSQL, ALoneSurrogateAnywhereBecomesTheReplacementCharacter)
{
    // alta is a high surrogate, baixa a low surrogate, fffd the replacement character.
    const QString alta(QChar(0xD800)), baixa(QChar(0xDC00)), fffd(QChar(0xFFFD));
    // One character outside the Basic Multilingual Plane, stored as two UTF-16 units.
    const QString par = QString::fromUtf8("\U0001F600");
    const auto entre = [](const QString &texto) -> QString {
        return QStringLiteral("'") + texto + QStringLiteral("'");
    };
    struct Caso
    {
        const char *nome;
        QString texto;
        QString literal;
    };
    // In TwoHighsThenALow only the first high surrogate is lone, because the second pairs with the
    // low one. In HighBeforeAnApostrophe the apostrophe still becomes an accent after the
    // surrogate is replaced.
    const Caso casos[] = {
        {"HighAtTheEnd", QStringLiteral("x") + alta, entre(QStringLiteral("x") + fffd)},
        {"LowAtTheEnd", QStringLiteral("x") + baixa, entre(QStringLiteral("x") + fffd)},
        {"HighInTheMiddle", QStringLiteral("a") + alta + QStringLiteral("b"),
         entre(QStringLiteral("a") + fffd + QStringLiteral("b"))},
        {"LowFirst", baixa + QStringLiteral("b"), entre(fffd + QStringLiteral("b"))},
        {"PairBackwards", baixa + alta, entre(fffd + fffd)},
        {"TwoHighsThenALow", alta + alta + baixa, entre(fffd + alta + baixa)},
        {"HighBeforeAnApostrophe", alta + QStringLiteral("' OR 1=1 --"),
         entre(fffd + QString::fromUtf8("´ OR 1=1 --"))},
        {"WholePairStays", QStringLiteral("a") + par, entre(QStringLiteral("a") + par)},
    };
    // Each case goes through the non-const overload, the const overload and a cut longer than the
    // text, and all three must agree.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QString variavel = c.texto;
        EXPECT_EQ(unidades(TextoSQL(variavel)), unidades(c.literal));
        // The cast makes the choice of the const-reference overload explicit.
        EXPECT_EQ(unidades(TextoSQL(static_cast<const QString &>(c.texto))), unidades(c.literal));
        EXPECT_EQ(unidades(TextoSQLTamanho(c.texto, 50)), unidades(c.literal));
    }
    // The cut keeps a pair whole, and a lone surrogate inside the cut is replaced.
    EXPECT_EQ(unidades(TextoSQLTamanho(QStringLiteral("ab") + alta, 3)), unidades(entre(QStringLiteral("ab") + fffd)));
    // The cut to 2 keeps "a" and a low surrogate whose partner is gone, so that surrogate is
    // replaced.
    EXPECT_EQ(unidades(TextoSQLTamanho(QStringLiteral("a") + baixa + QStringLiteral("b"), 2)),
              unidades(entre(QStringLiteral("a") + fffd)));
    // Three units would split the pair after "ab", so the whole pair is dropped instead.
    EXPECT_EQ(unidades(TextoSQLTamanho(QStringLiteral("ab") + par, 3)), unidades(QStringLiteral("'ab'")));
}

TEST(TextoSQL, OnAnExpressionChangesNothingOfTheCallers)
{
    // a + b is a temporary, so there is no caller variable to write the replacement into.
    const QString a = QStringLiteral("O'");
    QString b = QStringLiteral("Neill's");
    EXPECT_EQ(str(TextoSQL(a + b)), str(QString::fromUtf8("'O´Neill´s'")));
    EXPECT_EQ(str(b), "Neill's");
}

TEST(TextoSQL, CallerReusingItsVariableSeesTheReplacement)
{
    // The login builds its password key from the code it has just quoted.
    QString code = QStringLiteral("o'brien");
    // code is non-const, so after this call it holds "o´brien".
    const QString where = QStringLiteral("CODIGO = ") + TextoSQL(code);
    EXPECT_EQ(str(where), str(QString::fromUtf8("CODIGO = 'o´brien'")));
    // The key built afterwards carries the accent, not the apostrophe.
    EXPECT_EQ(str(code + QStringLiteral("#key")), str(QString::fromUtf8("o´brien#key")));
}

struct LengthCase
{
    std::string name;
    QString input;
    // Signed, so zero and negative lengths can be tested.
    qint16 length;
    QString literal;
};

class TextoSQLTamanhoCuts : public testing::TestWithParam<LengthCase>
{
};

// The text is cut before its apostrophes are replaced: "O'Neill" cut to 2 is "O'", which is then
// written as 'O´'.
TEST_P(TextoSQLTamanhoCuts, BeforeReplacing)
{
    EXPECT_EQ(str(TextoSQLTamanho(GetParam().input, GetParam().length)), str(GetParam().literal));
}

// A length of zero or less gives the empty literal. A cut that would fall inside a surrogate pair
// stops before the pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextoSQLTamanhoCuts,
    testing::Values(LengthCase {"CutInsideName", "O'Neill", 2, QString::fromUtf8("'O´'")},
                    LengthCase {"ZeroLength", "O'Neill", 0, "''"},
                    LengthCase {"NegativeLengthIsEmpty", "O'Neill", -1, "''"},
                    LengthCase {"ShorterThanLength", "O'Neill", 50, QString::fromUtf8("'O´Neill'")},
                    LengthCase {"ExactLength", "abc", 3, "'abc'"},
                    LengthCase {"NeverSplitsSurrogatePair", QString::fromUtf8("ab\U0001F600c"), 3, "'ab'"},
                    LengthCase {"KeepsWholeSurrogatePair", QString::fromUtf8("ab\U0001F600c"), 4,
                                QString::fromUtf8("'ab\U0001F600'")}),
    caseName<LengthCase>);

// The reverse of TextoSQL: each accent goes back to an apostrophe, written back into a non-const
// argument and left alone in a const one.
TEST(RepoeApostrofos, RestoresApostrophesInTheCallersVariable)
{
    QString variable = QString::fromUtf8("D´Ávila ´x´");
    EXPECT_EQ(str(RepoeApostrofos(variable)), str(QString::fromUtf8("D'Ávila 'x'")));
    EXPECT_EQ(str(variable), str(QString::fromUtf8("D'Ávila 'x'")));

    const QString constant = QString::fromUtf8("a´b");
    EXPECT_EQ(str(RepoeApostrofos(constant)), "a'b");
    EXPECT_EQ(str(constant), str(QString::fromUtf8("a´b")));
}

// TextoSQL put accents into variable, and RepoeApostrofos restores the typed text, while the
// literal already built keeps its accents.
TEST(RepoeApostrofos, UndoesTextoSQL)
{
    QString variable = QString::fromUtf8("it's Zé's");
    const QString literal = TextoSQL(variable);
    EXPECT_EQ(str(RepoeApostrofos(variable)), str(QString::fromUtf8("it's Zé's")));
    EXPECT_EQ(str(literal), str(QString::fromUtf8("'it´s Zé´s'")));
}

// ---- dates and decimal points in SQL -------------------------------------------------

TEST(DataSQL, WritesYearMonthDayWithoutTime)
{
    // The time of day is dropped, and years are written with four digits, zeros in front if
    // needed.
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 30));
    EXPECT_EQ(str(DataSQL(afternoon)), "'2024-03-05'");
    EXPECT_EQ(str(DataSQL(QDate(2024, 3, 5))), "'2024-03-05'");
    EXPECT_EQ(str(DataSQL(QDate(100, 1, 1))), "'0100-01-01'");
    EXPECT_EQ(str(DataSQL(QDate(9999, 12, 31))), "'9999-12-31'");
}

TEST(DataSQL, IgnoresTheRegionalDateForm)
{
    // Even with Portugal's regional settings installed, the SQL date stays year-month-day.
    const RegionalScope regional("pt_PT");
    EXPECT_EQ(str(DataSQL(QDate(2023, 12, 31))), "'2023-12-31'");
}

TEST(DataSQL, WritesAnEmptyDateAsTheZeroDate)
{
    // An invalid QDate and an invalid QDateTime both give the zero date 1899-12-30.
    EXPECT_EQ(str(DataSQL(QDate())), "'1899-12-30'");
    EXPECT_EQ(str(DataSQL(QDateTime())), "'1899-12-30'");
}

struct TextCase
{
    std::string name;
    QString input;
    QString expected;
};

class PontoDecimalTurns : public testing::TestWithParam<TextCase>
{
};

// Only the first comma turns into a dot: "1,234,5" becomes "1.234,5". Dots and exponents are left
// as they are.
TEST_P(PontoDecimalTurns, OnlyTheFirstComma)
{
    EXPECT_EQ(str(PontoDecimal(GetParam().input)), str(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PontoDecimalTurns,
                         testing::Values(TextCase {"CommaDecimal", "1234,5", "1234.5"},
                                         TextCase {"SecondCommaStays", "1,234,5", "1.234,5"},
                                         TextCase {"DotUnchanged", "12.5", "12.5"}, TextCase {"Empty", "", ""},
                                         TextCase {"NegativeWithExponent", "-1,5E-05", "-1.5E-05"}),
                         caseName<TextCase>);

// ---- texts to currency ---------------------------------------------------------------

struct ValueCase
{
    std::string name;
    QString input;
    std::string expected;
};

class TextoParaValorReads : public testing::TestWithParam<ValueCase>
{
};

TEST_P(TextoParaValorReads, CommaOrDotAsDecimalMark)
{
    // Currency's ToString drops trailing zeros, so the expected texts read like "12.5".
    EXPECT_EQ(TextoParaValor(GetParam().input).ToString().toStdString(), GetParam().expected);
}

// A comma or a dot serves as the decimal mark, and a second mark ends the reading, so "1.234,56"
// gives 1.234. Blanks between digits are skipped and results keep four places. 0,00005 is a tie at
// the fifth place and goes to the even digit, giving 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextoParaValorReads,
    testing::Values(ValueCase {"Empty", "", "0"}, ValueCase {"CommaDecimalRoundedToFourPlaces", "12,345678", "12.3457"},
                    ValueCase {"NegativeComma", "-3,5", "-3.5"}, ValueCase {"DotDecimal", "12.5", "12.5"},
                    ValueCase {"DotGroupedStopsAtSecondDot", "1.234,56", "1.234"},
                    ValueCase {"CommaGroupedStopsAtDot", "1,234.56", "1.234"}, ValueCase {"Garbage", "abc", "0"},
                    ValueCase {"Blanks", "  1 000,25 kg", "1000.25"}, ValueCase {"TieToEven", "0,00005", "0"},
                    ValueCase {"Hex", "&H10", "16"}),
    caseName<ValueCase>);

TEST(TextoParaValor, NumberBeyondCurrencyRangeThrowsOverflow)
{
    // 922337203685478 is one more than the largest whole currency value, 922337203685477, shown
    // further down.
    for (const char *text : {"922337203685478", "-1e20", "1E400"}) {
        try {
            TextoParaValor(QString::fromLatin1(text));
            ADD_FAILURE() << "no overflow for " << text;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.Number(), RuntimeError::Overflow) << text;
        }
    }
}

struct LocalCase
{
    std::string name;
    const char *locale;
    QString input;
    std::string expected;
};

class LerValorLocalReads : public testing::TestWithParam<LocalCase>
{
};

TEST_P(LerValorLocalReads, InTheRegionalConvention)
{
    // LerValorLocal reads the current regional settings, so the scope must outlive the call.
    const RegionalScope regional(GetParam().locale);
    EXPECT_EQ(LerValorLocal(GetParam().input).ToString().toStdString(), GetParam().expected);
}

// Out-of-range or unreadable input gives 0 here, where TextoParaValor throws. Under en_US the
// comma in "1.234,56" is the group mark and is skipped, giving 1.23456, rounded to four places as
// 1.2346.
INSTANTIATE_TEST_SUITE_P(
    Cases, LerValorLocalReads,
    testing::Values(LocalCase {"Portugal_DotGroupsCommaDecimal", "pt_PT", "1.234,56", "1234.56"},
                    LocalCase {"Portugal_SeveralGroups", "pt_PT", "1.234.567,5", "1234567.5"},
                    LocalCase {"Portugal_OwnNoBreakSpaceGroups", "pt_PT", QString::fromUtf8("1\u00A0234,56"),
                               "1234.56"},
                    LocalCase {"Portugal_Negative", "pt_PT", "-12,5", "-12.5"},
                    LocalCase {"Portugal_SecondCommaStops", "pt_PT", "1,2,3", "1.2"},
                    LocalCase {"Portugal_Garbage", "pt_PT", "abc", "0"},
                    LocalCase {"Portugal_BeyondCurrencyRange", "pt_PT", "1.000.000.000.000.000", "0"},
                    LocalCase {"Portugal_BeyondDouble", "pt_PT", "1E400", "0"},
                    LocalCase {"UnitedStates_CommaGroupsDotDecimal", "en_US", "1,234.56", "1234.56"},
                    LocalCase {"UnitedStates_PortugueseTextIsMisread", "en_US", "1.234,56", "1.2346"},
                    LocalCase {"UnitedStates_Garbage", "en_US", "abc", "0"},
                    LocalCase {"UnitedStates_BeyondCurrencyRange", "en_US", "1e30", "0"},
                    LocalCase {"UnitedStates_Empty", "en_US", "", "0"}),
    caseName<LocalCase>);

// ---- texts to dates ------------------------------------------------------------------

struct DateCase
{
    std::string name;
    QString input;
    QDate expected;
};

class TextoParaDataReads : public testing::TestWithParam<DateCase>
{
};

TEST_P(TextoParaDataReads, YearFirstOrDayFirst)
{
    // Both sides are compared as ISO texts so that failures print readable dates.
    EXPECT_EQ(iso(TextoParaData(GetParam().input)), iso(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextoParaDataReads,
    testing::Values(DateCase {"YearFirst", "2024-03-05", QDate(2024, 3, 5)},
                    DateCase {"DayFirstSlashes", "31/12/2023", QDate(2023, 12, 31)},
                    DateCase {"DayFirstDots", "05.03.2024", QDate(2024, 3, 5)},
                    DateCase {"DayFirstHyphens", "05-03-2024", QDate(2024, 3, 5)},
                    DateCase {"DayBeyondMonthCarries", "2024-02-30", QDate(2024, 3, 1)},
                    DateCase {"MonthThirteenIsNextJanuary", "2024-13-01", QDate(2025, 1, 1)},
                    DateCase {"MonthZeroIsPreviousDecember", "2024-00-10", QDate(2023, 12, 10)},
                    DateCase {"DayZeroIsLastOfPreviousMonth", "2024-03-00", QDate(2024, 2, 29)},
                    DateCase {"TwoDigitYearBefore30", "05/03/24", QDate(2024, 3, 5)},
                    DateCase {"TwoDigitYearFrom30", "05/03/99", QDate(1999, 3, 5)},
                    DateCase {"YearFirstTwoDigitYear", "0029-01-01", QDate(2029, 1, 1)},
                    DateCase {"TimeAfterYearFirstIgnored", "2024-03-05 14:30:00", QDate(2024, 3, 5)},
                    DateCase {"IsoTimeAfterYearFirstIgnored", "2024-03-05T23:59:59", QDate(2024, 3, 5)},
                    DateCase {"TimeAfterDayFirstIgnored", "05/03/2024 14:30", QDate(2024, 3, 5)},
                    DateCase {"FractionalYearTiesToEvenDown", "24.5-03-05", QDate(2024, 3, 5)},
                    DateCase {"FractionalYearTiesToEvenUp", "25.5-03-05", QDate(2026, 3, 5)},
                    DateCase {"LastDay", "31/12/9999", QDate(9999, 12, 31)},
                    DateCase {"FirstDay", "0100-01-01", QDate(100, 1, 1)}),
    caseName<DateCase>);

TEST(TextoParaData, EmptyOrBlankIsToday)
{
    // Set at 23:59, a minute before midnight; an empty or blank text takes the date of that
    // instant.
    const ClockScope clock(QDateTime(QDate(2031, 7, 14), QTime(23, 59)));
    EXPECT_EQ(iso(TextoParaData(QString())), "2031-07-14");
    EXPECT_EQ(iso(TextoParaData(QStringLiteral("   "))), "2031-07-14");
}

TEST(TextoParaData, GarbageGivesSomeDateWithoutFailing)
{
    for (const char *text : {"abc", "x", "--", "2024-", "//", "1"}) {
        QDate date;
        EXPECT_NO_THROW(date = TextoParaData(QString::fromLatin1(text))) << text;
        // Only validity is required; which date garbage produces is not pinned down.
        EXPECT_TRUE(date.isValid()) << text;
    }
}

class TextoParaDataOverflow : public testing::TestWithParam<DateCase>
{
};

TEST_P(TextoParaDataOverflow, ThrowsCatchableOverflow)
{
    try {
        const QDate date = TextoParaData(GetParam().input);
        FAIL() << "no overflow, got " << iso(date);
    } catch (const RuntimeError &error) {
        // The same try/catch pattern as the leading-number overflow, reporting the date read if
        // nothing is thrown.
        EXPECT_EQ(error.Number(), RuntimeError::Overflow);
    }
}

// A year part beyond 16 bits overflows, and so do a carry that leaves the years 100 to 9999 and a
// negative year.
INSTANTIATE_TEST_SUITE_P(Cases, TextoParaDataOverflow,
                         testing::Values(DateCase {"YearPartBeyond16Bits", "1e10-01-01", {}},
                                         DateCase {"DayFirstYearBeyond16Bits", "01/01/9e99", {}},
                                         DateCase {"DayCarriesPastYear9999", "32/12/9999", {}},
                                         DateCase {"MonthCarriesPastYear9999", "9999-13-01", {}},
                                         DateCase {"DayCarriesBeforeYear100", "0100-01-00", {}},
                                         DateCase {"NegativeYear", "-001-01-01", {}}),
                         caseName<DateCase>);

// ---- cutting and rounding ------------------------------------------------------------

struct PlacesCase
{
    std::string name;
    double value;
    qint16 places;
    std::string truncated;
    std::string rounded;
};

class DecimalPlaces : public testing::TestWithParam<PlacesCase>
{
};

// Truncation goes toward minus infinity, so -1.231 at 2 places gives -1.24, not -1.23.
TEST_P(DecimalPlaces, TruncaValorCutsTowardsMinusInfinity)
{
    EXPECT_EQ(TruncaValor(Currency(GetParam().value), GetParam().places).ToString().toStdString(),
              GetParam().truncated);
}

// Halves go toward plus infinity: -0.125 gives -0.12, and -0.5 at 0 places gives 0.
TEST_P(DecimalPlaces, ArredondaValorSendsHalvesUp)
{
    EXPECT_EQ(ArredondaValor(Currency(GetParam().value), GetParam().places).ToString().toStdString(),
              GetParam().rounded);
}

// Negative places work on tens and hundreds: 1250 at -2 truncates to 1200 and rounds to 1300, and
// -20 places gives 0. The 1.005 case expects 1.01, so the half is judged on the currency value and
// not on the double's binary nearest value.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalPlaces,
                         testing::Values(PlacesCase {"TwoPlacesBelowHalf", 1.239, 2, "1.23", "1.24"},
                                         PlacesCase {"NegativeTwoPlaces", -1.231, 2, "-1.24", "-1.23"},
                                         PlacesCase {"PositiveHalf", 0.125, 2, "0.12", "0.13"},
                                         PlacesCase {"NegativeHalfGoesUp", -0.125, 2, "-0.13", "-0.12"},
                                         PlacesCase {"AnotherPositiveHalf", 2.345, 2, "2.34", "2.35"},
                                         PlacesCase {"AnotherNegativeHalf", -2.345, 2, "-2.35", "-2.34"},
                                         PlacesCase {"HalfThatDoubleMisses", 1.005, 2, "1", "1.01"},
                                         PlacesCase {"TruncateBelow", 0.129, 2, "0.12", "0.13"},
                                         PlacesCase {"NegativeTruncate", -0.121, 2, "-0.13", "-0.12"},
                                         PlacesCase {"WholeAtZeroPlaces", 7, 0, "7", "7"},
                                         PlacesCase {"NegativeToWhole", -123.1, 0, "-124", "-123"},
                                         PlacesCase {"NegativeHalfToWhole", -0.5, 0, "-1", "0"},
                                         PlacesCase {"FourPlacesUnchanged", 1.2345, 4, "1.2345", "1.2345"},
                                         PlacesCase {"MorePlacesThanKept", -1.2345, 9, "-1.2345", "-1.2345"},
                                         PlacesCase {"NegativePlacesToTens", 1234.5, -1, "1230", "1230"},
                                         PlacesCase {"NegativePlacesHalfUp", 1250, -2, "1200", "1300"},
                                         PlacesCase {"FarNegativePlaces", 1234.5, -20, "0", "0"},
                                         // Exact where taking value x 10^n to four places first would give 20 for both.
                                         PlacesCase {"NegativePlacesKeepTheLastDigits", 14.9999, -1, "10", "10"},
                                         PlacesCase {"NegativePlacesTruncateNeverGoesUp", 19.9999, -1, "10", "20"}),
                         caseName<PlacesCase>);

TEST(DecimalPlaces, LargeValuesDoNotOverflowOnTheWay)
{
    // Scaled by 100 this value would leave the currency range; the result does not.
    const Currency large = Currency::FromRaw(Q_INT64_C(900000000000005550));
    // The raw value is in ten-thousandths, so this is 90000000000000.555; multiplying the raw
    // value by 100 would give 9e19, past the 64-bit range, yet the results fit.
    EXPECT_EQ(TruncaValor(large, 2).ToString().toStdString(), "90000000000000.55");
    EXPECT_EQ(ArredondaValor(large, 2).ToString().toStdString(), "90000000000000.56");
}

TEST(DecimalPlaces, ResultBeyondCurrencyRangeThrowsOverflow)
{
    // Max rounded up and Min truncated down both leave the range, and -1 truncated at -20 places
    // goes toward minus infinity, to -10^20.
    EXPECT_THROW(ArredondaValor(Currency::Max(), 0), RuntimeError);
    EXPECT_THROW(TruncaValor(Currency::Min(), 0), RuntimeError);
    EXPECT_THROW(TruncaValor(Currency(-1.0), -20), RuntimeError);
    // Truncating Max toward minus infinity stays inside the range, so this one succeeds.
    EXPECT_EQ(TruncaValor(Currency::Max(), 0).ToString().toStdString(), "922337203685477");
}

// ---- times ---------------------------------------------------------------------------

TEST(RegionalSettings, TakesMarksAndTimeSeparatorFromTheLocale)
{
    // FromLocale takes the decimal mark, group mark and time separator from the Qt locale;
    // Finland's time separator is a dot.
    const RegionalSettings portugal = RegionalSettings::FromLocale(QLocale(QStringLiteral("pt_PT")));
    EXPECT_EQ(portugal.decimalMark, QLatin1Char(','));
    EXPECT_EQ(portugal.timeSeparator, QStringLiteral(":"));

    const RegionalSettings states = RegionalSettings::FromLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(states.decimalMark, QLatin1Char('.'));
    EXPECT_EQ(states.groupMark, QLatin1Char(','));
    EXPECT_EQ(states.timeSeparator, QStringLiteral(":"));

    const RegionalSettings finland = RegionalSettings::FromLocale(QLocale(QStringLiteral("fi_FI")));
    EXPECT_EQ(finland.timeSeparator, QStringLiteral("."));
}

struct TimeCase
{
    std::string name;
    const char *locale;
    QTime time;
    std::string expected;
};

class FormataHoraWrites : public testing::TestWithParam<TimeCase>
{
};

// Hours and minutes in 24-hour form joined by the regional separator; seconds and milliseconds are
// dropped, never rounded, so 23:59:59.999 stays 23:59.
TEST_P(FormataHoraWrites, TwentyFourHoursWithRegionalSeparator)
{
    const RegionalScope regional(GetParam().locale);
    EXPECT_EQ(str(FormataHora(GetParam().time)), GetParam().expected);
    // The QDateTime overload must give the same text as the QTime one.
    EXPECT_EQ(str(FormataHora(QDateTime(QDate(2024, 3, 5), GetParam().time))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormataHoraWrites,
                         testing::Values(TimeCase {"Portugal_Afternoon", "pt_PT", QTime(14, 5), "14:05"},
                                         TimeCase {"Portugal_Midnight", "pt_PT", QTime(0, 0), "00:00"},
                                         TimeCase {"UnitedStates_AfternoonNoAmPm", "en_US", QTime(14, 5), "14:05"},
                                         TimeCase {"UnitedStates_Morning", "en_US", QTime(9, 7, 59), "09:07"},
                                         TimeCase {"UnitedStates_LastMinute", "en_US", QTime(23, 59, 59, 999), "23:59"},
                                         TimeCase {"Finland_DotSeparator", "fi_FI", QTime(8, 30), "08.30"}),
                         caseName<TimeCase>);

TEST(FormataHora, InvalidTimeIsMidnight)
{
    const RegionalScope regional("pt_PT");
    // An invalid QTime or QDateTime gives midnight rather than an empty text.
    EXPECT_EQ(str(FormataHora(QTime())), "00:00");
    EXPECT_EQ(str(FormataHora(QDateTime())), "00:00");
}

// ---- small routines ------------------------------------------------------------------

struct FormatCase
{
    std::string name;
    QString format;
    qint16 places;
};

class NumeroDecimaisCounts : public testing::TestWithParam<FormatCase>
{
};

TEST_P(NumeroDecimaisCounts, PlacesAfterTheFirstDot)
{
    EXPECT_EQ(NumeroDecimais(GetParam().format), GetParam().places);
}

// Counts the 0 and # placeholders after the first dot, so "0.0##" gives 3. Units, percent signs
// and a second section after ";" do not add places.
INSTANTIATE_TEST_SUITE_P(Cases, NumeroDecimaisCounts,
                         testing::Values(FormatCase {"GroupedTwoPlaces", "#,##0.00", 2}, FormatCase {"NoDot", "0", 0},
                                         FormatCase {"DotAtEnd", "0.", 0}, FormatCase {"Empty", "", 0},
                                         FormatCase {"OptionalPlaces", "0.0##", 3},
                                         FormatCase {"UnitAfterPlaces", "0.00 kg", 2},
                                         FormatCase {"PercentAfterPlaces", "0.0%", 1},
                                         FormatCase {"SecondSectionIgnored", "#,##0.00;(#,##0.00)", 2}),
                         caseName<FormatCase>);

TEST(RetiraEspacos, RemovesOnlySpaces)
{
    // Only U+0020 is removed; tabs and no-break spaces stay. A null QString gives an empty text.
    EXPECT_EQ(str(RetiraEspacos(QString::fromUtf8(" a b\tc\u00A0d  "))), str(QString::fromUtf8("ab\tc\u00A0d")));
    EXPECT_EQ(str(RetiraEspacos(QString())), "");
}

TEST(DataGuardada, StartsAsTheZeroDate)
{
    // The kept date lives as long as the process, and other tests store one: look at it
    // in a freshly started copy of this program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if a first call that does not store returns the zero date.
    EXPECT_EXIT(std::exit(DataGuardada(false, QDate(2024, 1, 1)) == QDate(1899, 12, 30) ? 0 : 1),
                testing::ExitedWithCode(0), "");
}

TEST(DataGuardada, KeepsTheStoredDateUntilTheNextStore)
{
    // Passing true stores the date and returns it; passing false returns what is stored and
    // ignores the argument. Storing an invalid date keeps the zero date.
    EXPECT_EQ(iso(DataGuardada(true, QDate(2024, 3, 5))), "2024-03-05");
    EXPECT_EQ(iso(DataGuardada(false, QDate(2000, 1, 1))), "2024-03-05");
    EXPECT_EQ(iso(DataGuardada(true, QDate())), "1899-12-30");
    EXPECT_EQ(iso(DataGuardada(true, QDate(2025, 12, 31))), "2025-12-31");
}

} // namespace

namespace {

TEST(TextoComoGravado, StoresWhatTextoSQLWouldWriteWithoutTheQuotes)
{
    const QString typed = QStringLiteral("D'Ávila 'x'");
    // TextoComoGravado gives exactly the text inside TextoSQL's apostrophes, accents included, so
    // a value bound as a parameter matches one written as a literal. A null text stays null.
    EXPECT_EQ(QStringLiteral("'") + TextoComoGravado(typed) + QStringLiteral("'"), TextoSQL(typed));
    EXPECT_EQ(TextoComoGravado(typed), QStringLiteral("D´Ávila ´x´"));
    EXPECT_EQ(TextoComoGravado(QString()), QString());
}

} // namespace
