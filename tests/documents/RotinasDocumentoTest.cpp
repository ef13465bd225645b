// The documents' money routines and the volume count of a stored document.

#include "DocumentFixture.h"

#include "base/Cls2004DadosEmpresa.h"
#include "documents/Tarvo2004RotinasDoc.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

namespace {

// Shorthand that turns a double literal into a Currency.
Currency C(double v)
{
    return Currency(v);
}

// One rounding case: the zero flag, the value, the multiplier, the number of decimals and the
// expected product.
struct Produto
{
    const char *nome;
    bool zero;
    double valor;
    double multiplicador;
    qint16 decimais;
    double esperado;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
std::ostream &operator<<(std::ostream &os, const Produto &p)
{
    return os << p.nome;
}

class ArredondaProdutoCasos : public ::testing::TestWithParam<Produto>
{
};

TEST_P(ArredondaProdutoCasos, RoundsTheProductHalfUp)
{
    const Produto &p = GetParam();
    EXPECT_EQ(ArredondaProduto(p.zero, C(p.valor), C(p.multiplicador), p.decimais), C(p.esperado));
}

// Half-up here means towards plus infinity, so -2.5 gives -2 while -2.6 gives -3. 25.65 × 0.23 is
// 5.8995, which rounds to 5.90; 100 × 0.1325 is 13.25 exactly. The zero flag or a zero multiplier
// gives 0 whatever the value.
const Produto Produtos[] = {
    {"half_goes_up", false, 12.345, 1, 2, 12.35},
    {"no_decimals", false, 12.345, 1, 0, 12},
    {"negative_half_goes_towards_plus_infinity", false, -2.5, 1, 0, -2},
    {"negative_beyond_half_goes_down", false, -2.6, 1, 0, -3},
    {"scaled_exactly_before_rounding", false, 1.005, 1, 2, 1.01},
    {"vat_of_a_line", false, 25.65, 0.23, 2, 5.90},
    {"fractional_rate", false, 100, 0.1325, 2, 13.25},
    {"zero_flag", true, 100, 0.23, 2, 0},
    {"zero_multiplier", false, 100, 0, 2, 0},
};

// Test names come from nome, so each nome must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Casos, ArredondaProdutoCasos, ::testing::ValuesIn(Produtos),
                         [](const ::testing::TestParamInfo<Produto> &p) { return std::string(p.param.nome); });

// The VAT inside an inclusive value is the value less value/(1 + rate). For 10 at 0.23 that is 10
// − 8.1301 = 1.8699, which rounds to 1.87. For 0.05 it is 0.0093, which rounds to 0.01. A zero
// rate or the true flag gives 0.
TEST(IvaIncluido, TakesTheVatOutOfAnInclusiveValue)
{
    EXPECT_EQ(IvaIncluido(false, C(123), 0.23, 2), C(23));
    EXPECT_EQ(IvaIncluido(false, C(10), 0.23, 2), C(1.87));
    EXPECT_EQ(IvaIncluido(false, C(1), 0.23, 2), C(0.19));
    EXPECT_EQ(IvaIncluido(false, C(0.05), 0.23, 2), C(0.01));
    EXPECT_EQ(IvaIncluido(false, C(123), 0, 2), C(0));
    EXPECT_EQ(IvaIncluido(true, C(123), 0.23, 2), C(0));
}

TEST(ProdutoMoeda, HoldsTheExactProductToFourDecimalsTiesToEven)
{
    EXPECT_EQ(ProdutoMoeda(C(0.0001), C(0.5)), C(0)); // 0.00005 -> 0.0000
    EXPECT_EQ(ProdutoMoeda(C(0.0003), C(0.5)), C(0.0002)); // 0.00015 -> 0.0002
    EXPECT_EQ(ProdutoMoeda(C(-0.0003), C(0.5)), C(-0.0002));
    // 123456789.1234 × 1000 must come out exact, with no loss in the last digits.
    EXPECT_EQ(ProdutoMoeda(C(123456789.1234), C(1000)), C(123456789123.4));
    EXPECT_THROW(ProdutoMoeda(Currency::Max(), C(2)), RuntimeError);
}

// The first argument is the percentage and the second the base; FromRaw(822300) is 82.23, so the
// raw scale is four decimals.
TEST(PercentagemPar, TakesThePercentageExactlyEvenWhereADoubleMissesTheCent)
{
    // 82.23 % of 50 916 584 953.6361 is 41 868 707 807.37496...: a double makes it .38.
    EXPECT_EQ(PercentagemPar(Currency::FromRaw(822300), Currency::FromRaw(509165849536361), 2),
              Currency::FromRaw(Q_INT64_C(418687078073700)));
    EXPECT_EQ(PercentagemPar(Currency(12.5), Currency(0.04), 2), Currency()) << "0.005: the tie goes to the even 0.00";
    EXPECT_EQ(PercentagemPar(Currency(12.5), Currency(0.12), 2), Currency(0.02)) << "0.015";
    EXPECT_EQ(PercentagemPar(Currency(15), Currency(1.05), 2), Currency(0.16)) << "0.1575";
    // At one decimal, -0.335 is not a tie, and it rounds to -0.3.
    EXPECT_EQ(PercentagemPar(Currency(10), Currency(-3.35), 1), Currency(-0.3)) << "-0.335";
    // With four decimals the product 0.335 is kept as it is.
    EXPECT_EQ(PercentagemPar(Currency(10), Currency(3.35), 4), Currency(0.335));
}

TEST(TotalEmEuros, ConvertsAnEscudoTotalExactlyToTheCent)
{
    // MoedaBase is global company data, so the test saves it and restores it at the end.
    const qint16 base = DadosEmpresa().MoedaBase();
    DadosEmpresa().setMoedaBase(1);
    // 711 850 410 914 165.7769 escudos are 3 550 694 879 910.2452... euros: .25, where a
    // double gives .24.
    EXPECT_EQ(TotalEmEuros(Currency::FromRaw(Q_INT64_C(7118504109141657769))),
              Currency::FromRaw(Q_INT64_C(35506948799102500)));
    // With base currency 1 the total is converted: 1002 gives 5.00 after rounding to the cent, and
    // the sign carries through.
    EXPECT_EQ(TotalEmEuros(Currency(1002)), Currency(5));
    EXPECT_EQ(TotalEmEuros(Currency(-1002)), Currency(-5));
    DadosEmpresa().setMoedaBase(2);
    // With base currency 2 the total comes back unchanged.
    EXPECT_EQ(TotalEmEuros(Currency(1002.41)), Currency(1002.41));
    DadosEmpresa().setMoedaBase(base);
}

// At two decimals, 1.005 goes down to the even 1.00 and 1.015 goes up to the even 1.02.
TEST(ArredondaPar, TiesGoToTheEvenDigit)
{
    EXPECT_EQ(ArredondaPar(C(1.005), 2), C(1.00));
    EXPECT_EQ(ArredondaPar(C(1.015), 2), C(1.02));
    EXPECT_EQ(ArredondaPar(C(-1.005), 2), C(-1.00));
    // Both sides pass through the same four-decimal Currency conversion, so rounding at four
    // decimals must leave a four-decimal value as it is.
    EXPECT_EQ(ArredondaPar(C(4.99995), 4), C(4.99995));
}

class Volumes : public DocumentTest
{
protected:
    // Inserts one line of a document with its quantity and volume code.
    void linha(qint32 doc, double quant, const QString &codigo)
    {
        Db().Execute(QStringLiteral("INSERT INTO LinhaDocumento (IdDocumento, QuantLinhaDoc, VolumeLinhaDoc) "
                                    "VALUES (?, ?, ?)"),
                     {doc, quant, codigo});
    }
};

// Lines of document 1 only are counted. Each distinct plain code counts once (A twice and B count
// 2). U lines, in either case, add their quantities (3 + 2). A bare V counts 1 whatever its
// quantity, V4 counts 4, VX counts 0, and an empty code counts nothing.
TEST_P(Volumes, EveryKindOfCodeCounts)
{
    for (const char *codigo : {"A", "A", "B"})
        linha(1, 7, QString::fromLatin1(codigo));
    linha(1, 3, QStringLiteral("U"));
    linha(1, 2, QStringLiteral("u"));
    linha(1, 9, QStringLiteral("V"));
    linha(1, 9, QStringLiteral("V4"));
    linha(1, 9, QStringLiteral("VX"));
    linha(1, 9, QString());
    linha(2, 100, QStringLiteral("U"));
    // 2 codes + 5 units + 1 + 4 + 0.
    EXPECT_EQ(ContaVolumes(1, Db()), C(12));
}

// Repeated V lines each add their number: 4 + 4 + 2 + 1.5 = 11.5. A lowercase v, a fraction and a
// trailing space are all accepted.
TEST_P(Volumes, CountedLinesAddTheirOwnNumberEach)
{
    linha(1, 1, QStringLiteral("V4"));
    linha(1, 1, QStringLiteral("V4"));
    linha(1, 1, QStringLiteral("v2"));
    linha(1, 1, QStringLiteral("V1.5 "));
    EXPECT_EQ(ContaVolumes(1, Db()), C(11.5));
}

// No lines, or lines without a code, give 0.
TEST_P(Volumes, NoLinesOrNoCodesCountNothing)
{
    EXPECT_EQ(ContaVolumes(1, Db()), C(0));
    linha(1, 5, QString());
    EXPECT_EQ(ContaVolumes(1, Db()), C(0));
}

VORTA_INSTANTIATE_ENGINES(Volumes);

} // namespace
