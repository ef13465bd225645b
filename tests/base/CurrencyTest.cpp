/*
 * Tests Currency, a value held as a 64-bit count of ten-thousandths. Conversion from double rounds
 * to the nearest ten-thousandth with ties to even; values out of range, infinities and NaN throw
 * RuntimeError::Overflow. Text is written in the C locale without trailing zeros or grouping.
 * Adding and subtracting are exact, multiplying and dividing by a double round back to
 * ten-thousandths, and a division by zero raises its own error number. Parameterized cases carry a
 * name field, which caseName and PrintTo use to label them.
 */
#include "base/Currency.h"
#include "platform/system/RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

std::string text(Currency value)
{
    return value.ToString().toStdString();
}

template<typename Case>
std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// Failure messages name the case instead of dumping its bytes.
template<typename Case>
requires requires(const Case &c)
{
    c.name;
}
// Found by argument-dependent lookup in this namespace; the requires clause keeps it to case types
// that have a name member.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// ---- from double ---------------------------------------------------------------------

struct FromDoubleCase
{
    std::string name;
    double input;
    qint64 raw;
};

class CurrencyFromDouble : public testing::TestWithParam<FromDoubleCase>
{
};

TEST_P(CurrencyFromDouble, RoundsToNearestTenThousandth)
{
    // Traced examples: 12.345678 × 10000 = 123456.78 rounds to 123457. A tie of 0.00025 gives 2.5,
    // which goes to 2 (even). 0.1 + 0.2 is 0.30000000000000004, giving 3000.0000000000005, which
    // rounds to 3000.
    EXPECT_EQ(Currency(GetParam().input).raw(), GetParam().raw);
}

// The tie inputs are chosen so that input * 10000 is exactly k + 0.5 in double.
INSTANTIATE_TEST_SUITE_P(Cases, CurrencyFromDouble,
                         testing::Values(FromDoubleCase {"Zero", 0.0, 0}, FromDoubleCase {"WholeNumber", 7.0, 70000},
                                         FromDoubleCase {"MoreDecimalsRoundUp", 12.345678, 123457},
                                         FromDoubleCase {"MoreDecimalsRoundDown", 12.345621, 123456},
                                         FromDoubleCase {"NegativeRoundsAwayWhenPastHalf", -12.345678, -123457},
                                         FromDoubleCase {"TieHalfGoesToEvenZero", 0.00005, 0},
                                         FromDoubleCase {"TieTwoAndAHalfGoesToTwo", 0.00025, 2},
                                         FromDoubleCase {"TieThreeAndAHalfGoesToFour", 0.00035, 4},
                                         FromDoubleCase {"NegativeTieGoesToEven", -0.00035, -4},
                                         FromDoubleCase {"LargeTieGoesToEven", 2.50005, 25000},
                                         FromDoubleCase {"DoubleNoiseBelowTenThousandthVanishes", 0.1 + 0.2, 3000},
                                         FromDoubleCase {"NearTopOfRange", 900000000000000.0, 9000000000000000000}),
                         caseName<FromDoubleCase>);

struct OutOfRangeCase
{
    std::string name;
    double input;
};

class CurrencyOutOfRange : public testing::TestWithParam<OutOfRangeCase>
{
};

TEST_P(CurrencyOutOfRange, ThrowsCatchableOverflow)
{
    try {
        Currency value(GetParam().input);
        FAIL() << "no overflow, got " << text(value);
    } catch (const RuntimeError &error) {
        // Only RuntimeError is caught, so any other exception type fails the test as an uncaught
        // error.
        EXPECT_EQ(error.Number(), RuntimeError::Overflow);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, CurrencyOutOfRange,
                         testing::Values(OutOfRangeCase {"JustAboveMax", 922337203685477.6},
                                         OutOfRangeCase {"JustBelowMin", -922337203685478.0},
                                         OutOfRangeCase {"TenToThe15", 1e15}, OutOfRangeCase {"HugeNegative", -1e300},
                                         OutOfRangeCase {"Infinity", std::numeric_limits<double>::infinity()},
                                         OutOfRangeCase {"MinusInfinity", -std::numeric_limits<double>::infinity()},
                                         OutOfRangeCase {"NaN", std::numeric_limits<double>::quiet_NaN()}),
                         caseName<OutOfRangeCase>);

// ---- text ----------------------------------------------------------------------------

struct ToStringCase
{
    std::string name;
    qint64 raw;
    std::string expected;
};

class CurrencyToString : public testing::TestWithParam<ToStringCase>
{
};

TEST_P(CurrencyToString, WritesCLocaleWithoutTrailingZeros)
{
    // Built from raw counts, so the text test does not depend on rounding from double; 10203 gives
    // "1.0203", keeping the inner zero.
    EXPECT_EQ(text(Currency::FromRaw(GetParam().raw)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyToString,
    testing::Values(ToStringCase {"Zero", 0, "0"}, ToStringCase {"Whole", 120000, "12"},
                    ToStringCase {"OneDecimal", 125000, "12.5"}, ToStringCase {"NegativeOneDecimal", -35000, "-3.5"},
                    ToStringCase {"NegativeBelowOne", -5000, "-0.5"}, ToStringCase {"SmallestStep", 1, "0.0001"},
                    ToStringCase {"NegativeSmallestStep", -1, "-0.0001"},
                    ToStringCase {"InnerZerosKept", 10203, "1.0203"},
                    ToStringCase {"NoGrouping", 12345678900000, "1234567890"},
                    ToStringCase {"Max", std::numeric_limits<qint64>::max(), "922337203685477.5807"},
                    ToStringCase {"Min", std::numeric_limits<qint64>::min(), "-922337203685477.5808"}),
    caseName<ToStringCase>);

// ---- arithmetic ----------------------------------------------------------------------

TEST(CurrencyArithmetic, AddsAndSubtractsExactly)
{
    // 0.1 + 0.2 in double is not 0.3; in ten-thousandths it is.
    EXPECT_EQ(Currency(0.1) + Currency(0.2), Currency(0.3));
    EXPECT_EQ(text(Currency(1.5) - Currency(4.25)), "-2.75");
    EXPECT_EQ(text(-Currency(2.5)), "-2.5");
    Currency total;
    total += Currency(3.0);
    total -= Currency(0.0001);
    EXPECT_EQ(text(total), "2.9999");
}

TEST(CurrencyArithmetic, OrdersByValue)
{
    EXPECT_LT(Currency(-1.0), Currency(0.0));
    EXPECT_GT(Currency(0.0001), Currency(0.0));
    EXPECT_EQ(Currency(), Currency::FromRaw(0));
    EXPECT_NE(Currency(1.0), Currency(1.0001));
    EXPECT_LT(Currency::Min(), Currency::Max());
}

TEST(CurrencyArithmetic, ScalesThroughDoubleAndRoundsBack)
{
    EXPECT_EQ(text(Currency(2.5) * 3.0), "7.5");
    // 0.5 × 7 ten-thousandths = 3.5, a tie that rounds to even, giving 4.
    EXPECT_EQ(text(0.5 * Currency(0.0007)), "0.0004"); // 3.5 ten-thousandths, a tie
    // 10 / 3 = 3.33333… gives 33333.33 ten-thousandths, which rounds to 33333, or "3.3333".
    EXPECT_EQ(text(Currency(10.0) / 3.0), "3.3333");
    EXPECT_EQ(Currency(5.0).toDouble(), 5.0);
}

TEST(CurrencyArithmetic, OverflowThrowsAndLeavesValueUntouched)
{
    Currency value = Currency::Max();
    // A compound assignment that overflows throws before storing, so the value still equals Max
    // afterwards.
    EXPECT_THROW(value += Currency::FromRaw(1), RuntimeError);
    EXPECT_EQ(value, Currency::Max());

    value = Currency::Min();
    EXPECT_THROW(value -= Currency::FromRaw(1), RuntimeError);
    EXPECT_EQ(value, Currency::Min());

    // Negating Min overflows because its magnitude is one more than Max. Max + Min is raw -1 and
    // stays in range.
    EXPECT_THROW(-Currency::Min(), RuntimeError);
    EXPECT_THROW(Currency::Max() * 2.0, RuntimeError);
    EXPECT_NO_THROW(Currency::Max() + Currency::Min());
}

TEST(CurrencyArithmetic, DivisionByZeroIsItsOwnError)
{
    try {
        Currency value = Currency(1.0) / 0.0;
        FAIL() << "no error, got " << text(value);
    } catch (const RuntimeError &error) {
        // Division by zero is checked against error number 11, which is a separate number from the
        // Overflow error thrown elsewhere.
        EXPECT_EQ(error.Number(), 11);
    }
}

} // namespace
