/*
 * Checks clsMoeda's conversions between the base, current, previous and second currencies, its
 * tie-to-even rounding, and the defaults a new object reads from company data and configuration.
 * It also checks the loading of a currency row from table Moeda through CarregaInfo, and
 * clsFichaEntidade's aliased accessors and IniciarClass. The moeda helper pins every decimal count
 * at 2, so expected amounts are exact cents. Tests that change global configuration or company
 * data put the old values back before they end.
 */
#include "DocumentFixture.h"

#include "base/Cls2004DadosEmpresa.h"
#include "config/ConfigBase.h"
#include "documents/clsFichaEntidade.h"
#include "documents/clsMoeda.h"
#include "platform/system/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

// The currency object with every decimal count at 2 and the given base.
clsMoeda moeda(qint16 base)
{
    clsMoeda m;
    m.setMoedaBase(base);
    m.setnDecBase(2);
    m.setnDecEsc(2);
    m.setnDecEuro(2);
    m.setnDecOutra(2);
    return m;
}

// One conversion case; base_ and moeda_ are the expected results of ConversorBase and
// ConversorMoeda for valor.
struct CasoConversao
{
    const char *nome;
    qint16 base;
    qint16 antiga; // OldMoeda
    qint16 actual; // MoedaActual
    double taxa; // TaxaConvActualEuro and TaxaConvActualEsc of the current currency
    double taxaAntiga;
    double valor;
    double base_; // ConversorBase
    double moeda_; // ConversorMoeda
};

class Conversao : public ::testing::TestWithParam<CasoConversao>
{
};

// Each rate is set in both its Euro and Esc fields, so the expected results hold whichever field a
// conversion reads.
TEST_P(Conversao, ToBaseAndFromThePreviousCurrency)
{
    const CasoConversao &c = GetParam();
    clsMoeda m = moeda(c.base);
    m.setOldMoeda(c.antiga);
    m.setMoedaActual(c.actual);
    m.setTaxaConvActualEuro(c.taxa);
    m.setTaxaConvActualEsc(c.taxa);
    m.setOldTaxaConvEuro(c.taxaAntiga);
    m.setOldTaxaConvEsc(c.taxaAntiga);
    EXPECT_DOUBLE_EQ(m.ConversorBase(c.valor, 0), c.base_);
    EXPECT_DOUBLE_EQ(m.ConversorMoeda(c.valor, 0), c.moeda_);
}

// At rate 0.5, 10 gives 5 in the base and 20 from the previous currency (10 / 0.5). At rate 0, it
// gives 0 in the base, while the reverse divides by 1. A previous rate of 0.25 gives 10 x 0.25 =
// 2.5, and kind 7 gives 0 in the base.
INSTANTIATE_TEST_SUITE_P(Casos, Conversao,
                         ::testing::Values(
                             // The base currency itself: ConversorBase returns the amount untouched.
                             CasoConversao {"EuroInEuroIsUntouched", 2, 2, 2, 1, 1, 12.3456789, 12.3456789, 12.35},
                             CasoConversao {"EscudosToEuroBase", 2, 1, 1, 1, 1, 1000, 4.99, 1000.41},
                             CasoConversao {"EscudoDocumentOnAEuroBase", 2, 1, 2, 1, 1, 1000, 1000, 4.99},
                             CasoConversao {"EuroAmountIntoAnEscudoBase", 1, 2, 1, 1, 1, 10, 10, 2004.82},
                             CasoConversao {"OtherCurrencyAtHalfAEuro", 2, 2, 3, 0.5, 1, 10, 5, 20},
                             CasoConversao {"OtherCurrencyWithRateZeroDividesByOne", 2, 2, 3, 0, 1, 10, 0, 10},
                             CasoConversao {"FromAnOtherCurrencyToEuro", 2, 3, 2, 1, 0.25, 10, 10, 2.5},
                             CasoConversao {"UnknownKindGivesZero", 2, 2, 7, 1, 1, 10, 0, 10}),
                         [](const ::testing::TestParamInfo<CasoConversao> &i) { return std::string(i.param.nome); });

TEST(Moeda, RoundingTiesGoToTheEvenDigit)
{
    // Ties go to the even digit at the requested decimals, with 2.675 and 2.665 read as written
    // halves, giving 2.68 and 2.66; -2.5 gives -2, and Fixo keeps four decimals, turning 1.23456
    // into 1.2346.
    EXPECT_EQ(clsMoeda::ArredondaPar(2.5, 0), 2);
    EXPECT_EQ(clsMoeda::ArredondaPar(3.5, 0), 4);
    EXPECT_DOUBLE_EQ(clsMoeda::ArredondaPar(2.675, 2), 2.68) << "a written half, not its binary neighbour";
    EXPECT_DOUBLE_EQ(clsMoeda::ArredondaPar(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(clsMoeda::ArredondaPar(-2.5, 0), -2);
    EXPECT_DOUBLE_EQ(clsMoeda::Fixo(1.23456), 1.2346);
}

TEST(Moeda, ACallsTipoLeavesTheDecimalCountsAsTheyWere)
{
    ConfigBase &c = ConfigGlobal();
    const QString pvp = c.PvpFormato();
    c.setPvpFormato(QStringLiteral("#,##0.000"));
    clsMoeda m = moeda(2);
    m.setOldMoeda(1);
    m.setMoedaActual(1);
    // A second argument of 1 takes the three decimals of PvpFormato for this one call, while the
    // stored counts stay at 2.
    EXPECT_DOUBLE_EQ(m.ConversorBase(1000, 1), 4.988) << "unit-price decimals for this call";
    EXPECT_EQ(m.nDecBase(), 2);
    EXPECT_EQ(m.nDecEsc(), 2);
    c.setPvpFormato(pvp);
}

TEST(Moeda, SecondCurrencyNeedsItsRate)
{
    clsMoeda m = moeda(2);
    m.setMoedaActual(2);
    // The second-currency rate starts at 0 and the call throws; at 0.5 it gives 10 / 0.5 = 20, and
    // with current kind 1 it gives 0.
    EXPECT_THROW(m.ConversorDupMoeda(10, 0), RuntimeError) << "no second currency loaded";
    m.setTaxaConvOutraEuro(0.5);
    EXPECT_DOUBLE_EQ(m.ConversorDupMoeda(10, 0), 20);
    m.setMoedaActual(1);
    EXPECT_EQ(m.ConversorDupMoeda(10, 0), 0);
}

TEST(Moeda, NewObjectTakesTheCompanysBaseAndValueFormats)
{
    const qint16 base = DadosEmpresa().MoedaBase();
    const QString vendas = ConfigGlobal().VendasFormato();
    DadosEmpresa().setMoedaBase(1);
    ConfigGlobal().setVendasFormato(QStringLiteral("#,##0.000"));
    // A new object takes the company's base for both MoedaBase and OldMoeda, and takes nDecBase
    // from the three decimals of VendasFormato.
    const clsMoeda m;
    EXPECT_EQ(m.MoedaBase(), 1);
    EXPECT_EQ(m.OldMoeda(), 1);
    EXPECT_EQ(m.MoedaActual(), 0);
    EXPECT_EQ(m.nDecBase(), 3);
    EXPECT_EQ(m.TaxaConvActualEuro(), 1);
    EXPECT_EQ(m.TaxaConvOutraEuro(), 0);
    DadosEmpresa().setMoedaBase(base);
    ConfigGlobal().setVendasFormato(vendas);
}

TEST(FichaEntidade, AliasesShareOneValueAndResetKeepsTheDocumentedFields)
{
    clsFichaEntidade f;
    EXPECT_EQ(f.TipoPreco(), -1);
    EXPECT_EQ(f.mIdEntidade(), 0);
    EXPECT_TRUE(f.mNomeEntidade().isEmpty());
    // Each value set through one name is read back through its other name, as the pairs below
    // show.
    f.setEntidadeNome(QStringLiteral("Armário"));
    f.setEntidadeID(7);
    f.setVendedorID(11);
    f.setEntidadeCodigo(QStringLiteral("OP7"));
    f.setEntidadeMorada(QStringLiteral("Rua"));
    f.setEntidadeLocalidade(QStringLiteral("Braga"));
    f.setmCPostalEntidade(QStringLiteral("4700"));
    f.setEntidadeNCtr(QStringLiteral("500"));
    f.setCCustoID(3);
    f.setmEmailEntidade(QStringLiteral("a@b"));
    f.setControlaCredito(true);
    f.setTipoPreco(2);
    EXPECT_EQ(f.mNomeEntidade(), QStringLiteral("Armário"));
    EXPECT_EQ(f.mIdEntidade(), 7);
    EXPECT_EQ(f.mIdVendedor(), 11);
    EXPECT_EQ(f.mCodEntidade(), QStringLiteral("OP7"));
    EXPECT_EQ(f.EntidadeCPostal(), QStringLiteral("4700"));
    EXPECT_EQ(f.mCCusto(), 3);

    // IniciarClass keeps what mEmailEntidade, mLocaEntidade, EntidadeID, VendedorID and
    // ControlaCredito read. It empties the name, morada, postal code, NCtr and code, and resets
    // CCustoID to 0 and TipoPreco to -1.
    f.IniciarClass();
    EXPECT_EQ(f.mEmailEntidade(), QStringLiteral("a@b"));
    EXPECT_EQ(f.mLocaEntidade(), QStringLiteral("Braga"));
    EXPECT_EQ(f.EntidadeID(), 7);
    EXPECT_EQ(f.VendedorID(), 11);
    EXPECT_TRUE(f.ControlaCredito());
    EXPECT_TRUE(f.EntidadeNome().isEmpty());
    EXPECT_TRUE(f.EntidadeMorada().isEmpty());
    EXPECT_TRUE(f.mCPostalEntidade().isEmpty());
    EXPECT_TRUE(f.mNCtrEntidade().isEmpty());
    EXPECT_TRUE(f.EntidadeCodigo().isEmpty());
    EXPECT_EQ(f.CCustoID(), 0);
    EXPECT_EQ(f.TipoPreco(), -1);
}

// Loading a document currency from table Moeda.
class MoedaTabela : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (IsSkipped())
            return;
        // Row 5's code is stored padded with spaces, and row 6 has both rates at 0.
        Db().Execute(QStringLiteral("INSERT INTO Moeda (IdMoeda, CodMoeda, TxConvEsc, TxConvEuro) VALUES "
                                    "(5, ' USD ', 180.5, 0.9), (6, 'XXX', 0, 0)"));
        m.setmAdoCn(&Db());
        m.setMoedaActual(2);
        m.setSiglaMoeda(QStringLiteral("EUR"));
    }
    clsMoeda m = moeda(2);
};

TEST_P(MoedaTabela, AnotherCurrencyTakesItsRatesAndKeepsThePrevious)
{
    // Loading kind 3 moves kind 2 into OldMoeda and takes row 5's rates and trimmed code, so 10 in
    // that currency is 10 x 0.9 = 9 in the base.
    m.CarregaInfo(3, 5);
    EXPECT_EQ(m.OldMoeda(), 2);
    EXPECT_EQ(m.MoedaActual(), 3);
    EXPECT_EQ(m.IdMoedaActual(), 5);
    EXPECT_DOUBLE_EQ(m.TaxaConvActualEsc(), 180.5);
    EXPECT_DOUBLE_EQ(m.TaxaConvActualEuro(), 0.9);
    EXPECT_EQ(m.SiglaMoeda(), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(m.ConversorBase(10, 0), 9);

    // For a missing row the previous values are still saved, but the current id goes to 0, the
    // euro rate to 1 and the code to empty.
    m.CarregaInfo(3, 99);
    EXPECT_EQ(m.IdOldMoeda(), 5) << "the snapshot is taken even for a missing currency";
    EXPECT_DOUBLE_EQ(m.OldTaxaConvEuro(), 0.9);
    EXPECT_EQ(m.IdMoedaActual(), 0);
    EXPECT_EQ(m.TaxaConvActualEuro(), 1);
    EXPECT_TRUE(m.SiglaMoeda().isEmpty());
}

TEST_P(MoedaTabela, SecondCurrencyOnlyInItsMode)
{
    // With second-currency mode off, kind 2 loads nothing: the id stays 0, and the code and rate
    // keep EUR and 1.
    m.CarregaInfo(2, 5);
    EXPECT_EQ(m.IdMoedaDupla(), 0) << "second-currency mode is off";
    EXPECT_EQ(m.SiglaMoeda(), QStringLiteral("EUR"));
    EXPECT_EQ(m.TaxaConvActualEuro(), 1);

    m.setMoedaDupla(true);
    m.CarregaInfo(2, 6);
    EXPECT_EQ(m.IdMoedaDupla(), 6);
    EXPECT_EQ(m.TaxaConvOutraEuro(), 1) << "a rate of 0 counts as 1";
    // In second-currency mode the row's rate becomes TaxaConvOutraEuro while the current id and
    // code stay, so ConversorDupMoeda turns 9 into 9 / 0.9 = 10.
    m.CarregaInfo(2, 5);
    EXPECT_DOUBLE_EQ(m.TaxaConvOutraEuro(), 0.9);
    EXPECT_EQ(m.IdMoedaActual(), 0);
    EXPECT_EQ(m.SiglaMoeda(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(m.ConversorDupMoeda(9, 0), 10);
}

VORTA_INSTANTIATE_ENGINES(MoedaTabela);

} // namespace
