// Line calculation: every variant against values worked out by hand (two decimals unless
// a row says otherwise).

#include "base/Cls2004DadosEmpresa.h"
#include "config/ConfigBase.h"
#include "documents/clsCalculoLinha.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Shorthand so expected values read as plain numbers.
Currency C(double v)
{
    return Currency(v);
}

// One hand-worked line: the inputs with their defaults (one unit, rounded discounts, currency 2)
// and the results Calculo is expected to give.
struct Linha
{
    const char *nome;
    // Inputs
    double pvp = 0;
    double quant = 1;
    double iliquido = 0; // given gross of a line without price
    double iva = 0;
    double txD1 = 0;
    double txD2 = 0;
    double valD1 = 0;
    double valD2 = 0;
    double qtTaxa = 0;
    double pvpTaxa = 0;
    bool taxasIncluidas = false;
    bool descontosIVA = false;
    // True rounds percentage discounts, false cuts them: 10% of 10.99 is 1.099, giving 1.10 or
    // 1.09.
    bool descontosOLD = true;
    // The percentage discount is worked per unit and rounded before multiplying: 10% of 9.95 is
    // 0.995, so 1.00 times 3 gives 3 instead of 2.99 on the 29.85 gross.
    bool usoTS = false;
    bool colunaPVP = false;
    // Zeroes a given gross on its own when discounts are worked without VAT, but in variant 1 only
    // together with colunaPVP.
    bool anulaIliquido = false;
    // Non-zero makes the line exempt: no VAT, and a VAT-included price is not reduced.
    qint16 isento = 0;
    // 1 marks a VAT-included price; -1 does too in variant 1, but not when discounts are worked
    // without VAT.
    qint16 ivaInc = 0;
    // With the formats set in SetUp, currency 1 gives 0 decimals, 2 gives 2 and 3 gives 3.
    qint16 moeda = 2;
    // Expected
    double eIliquido;
    double eDesc1;
    double eDesc2;
    double eLiquido;
    double eIva;
    // Extra tax: its quantity times its unit price, capped at the net when the tax is included.
    double eExtra = 0;
};

// Lets gtest print a failing row by its name.
std::ostream &operator<<(std::ostream &os, const Linha &l)
{
    return os << l.nome;
}

class CalculoLinha : public ::testing::TestWithParam<Linha>
{
protected:
    void SetUp() override
    {
        // The base currency and the three sale formats fix each currency's decimal places; these
        // are global settings, so every test sets them again.
        DadosEmpresa().setMoedaBase(2);
        ConfigGlobal().setVendasEuros(QStringLiteral("#,##0.00"));
        ConfigGlobal().setVendasEscudos(QStringLiteral("#,##0"));
        ConfigGlobal().setVendasOutras(QStringLiteral("#,##0.000"));
    }
};

TEST_P(CalculoLinha, GivesTheHandWorkedValues)
{
    const Linha &l = GetParam();
    clsCalculoLinha calc;
    // A previous line's results must not leak into this one.
    calc.setCustosExtra(C(99));
    calc.setDesc1Total(C(99));
    calc.setDesc2Total(C(99));
    calc.setMoeda(l.moeda);
    calc.setPvp(C(l.pvp));
    calc.setQuant(l.quant);
    calc.setIliquido(C(l.iliquido));
    calc.setIva(C(l.iva));
    calc.setTxD1(C(l.txD1));
    calc.setTxD2(C(l.txD2));
    calc.setValD1(C(l.valD1));
    calc.setValD2(C(l.valD2));
    calc.setQtTaxa(l.qtTaxa);
    calc.setPvpTaxa(C(l.pvpTaxa));
    calc.setTaxasIncluidas(l.taxasIncluidas);
    calc.setDescontosIVA(l.descontosIVA);
    calc.setDescontosOLD(l.descontosOLD);
    calc.setUsoTS(l.usoTS);
    calc.setColunaPVP(l.colunaPVP);
    calc.setAnulaIliquido(l.anulaIliquido);
    // isento and ivaInc go in as arguments, not setters. The row names group the expected results
    // into six variants: 1 no extra tax, 2 discounts without VAT, 3 and 4 added tax, 5 and 6
    // included tax.
    calc.Calculo(l.isento, l.ivaInc);

    // Worked example, v1_vat_included: 3 units of 10 with 23% included give 30 / 1.23 = 24.39 as
    // gross.
    EXPECT_EQ(calc.Iliquido(), C(l.eIliquido)) << "gross " << calc.Iliquido().ToString().toStdString();
    // Discounts cascade: 10% of 30 is 3, then 5% of 27 is 1.35. With VAT included, the whole
    // discount, 3.54, is reported as the second one and the first as 0.
    EXPECT_EQ(calc.Desc1Total(), C(l.eDesc1)) << "discount 1 " << calc.Desc1Total().ToString().toStdString();
    EXPECT_EQ(calc.Desc2Total(), C(l.eDesc2)) << "discount 2 " << calc.Desc2Total().ToString().toStdString();
    // Net is gross less both discounts plus any added tax: in v3_added_tax_in_net_and_vat, 20 − 2
    // + 1 = 19, so the tax escapes the discount.
    EXPECT_EQ(calc.Liquido(), C(l.eLiquido)) << "net " << calc.Liquido().ToString().toStdString();
    // VAT is worked on the net and rounded to the currency: 25.65 × 23% = 5.8995 gives 5.90, and
    // 1.235 × 23% = 0.28405 gives 0.284 with three decimals.
    EXPECT_EQ(calc.IvaTotal(), C(l.eIva)) << "VAT " << calc.IvaTotal().ToString().toStdString();
    // Included tax is capped at the net: in v6, a tax of 20 on a net of 9 reports 9; in
    // v5_given_gross_less_tax_zeroed_when_negative, 2 − 3 falls below zero and both gross and
    // extra become 0.
    EXPECT_EQ(calc.CustosExtra(), C(l.eExtra)) << "extra " << calc.CustosExtra().ToString().toStdString();
}

// Designated initialisers keep each row readable: only what differs from the defaults.
const Linha Casos[] = {
    // Variant 1: no extra tax, discounts on the value as priced.
    {.nome = "v1_two_discounts_vat_on_net",
     .pvp = 10,
     .quant = 3,
     .iva = 23,
     .txD1 = 10,
     .txD2 = 5,
     .eIliquido = 30,
     .eDesc1 = 3,
     .eDesc2 = 1.35,
     .eLiquido = 25.65,
     .eIva = 5.90},
    {.nome = "v1_vat_included_reports_whole_discount_as_second",
     .pvp = 10,
     .quant = 3,
     .iva = 23,
     .txD1 = 10,
     .txD2 = 5,
     .ivaInc = 1,
     .eIliquido = 24.39,
     .eDesc1 = 0,
     .eDesc2 = 3.54,
     .eLiquido = 20.85,
     .eIva = 4.80},
    {.nome = "v1_minus_one_counts_as_vat_included",
     .pvp = 12.30,
     .iva = 23,
     .txD1 = 10,
     .ivaInc = -1,
     .eIliquido = 10,
     .eDesc1 = 0,
     .eDesc2 = 1,
     .eLiquido = 9,
     .eIva = 2.07},
    {.nome = "v1_discount_cut_when_not_old",
     .pvp = 10.99,
     .iva = 23,
     .txD1 = 10,
     .descontosOLD = false,
     .eIliquido = 10.99,
     .eDesc1 = 1.09,
     .eDesc2 = 0,
     .eLiquido = 9.90,
     .eIva = 2.28},
    {.nome = "v1_discount_rounded_when_old",
     .pvp = 10.99,
     .iva = 23,
     .txD1 = 10,
     .eIliquido = 10.99,
     .eDesc1 = 1.10,
     .eDesc2 = 0,
     .eLiquido = 9.89,
     .eIva = 2.27},
    {.nome = "v1_unit_discount_rounded_then_times_quantity",
     .pvp = 9.95,
     .quant = 3,
     .txD1 = 10,
     .usoTS = true,
     .eIliquido = 29.85,
     .eDesc1 = 3,
     .eDesc2 = 0,
     .eLiquido = 26.85,
     .eIva = 0},
    {.nome = "v1_discount_on_gross_rounded",
     .pvp = 9.95,
     .quant = 3,
     .txD1 = 10,
     .eIliquido = 29.85,
     .eDesc1 = 2.99,
     .eDesc2 = 0,
     .eLiquido = 26.86,
     .eIva = 0},
    {.nome = "v1_discount_on_gross_cut",
     .pvp = 9.95,
     .quant = 3,
     .txD1 = 10,
     .descontosOLD = false,
     .eIliquido = 29.85,
     .eDesc1 = 2.98,
     .eDesc2 = 0,
     .eLiquido = 26.87,
     .eIva = 0},
    {.nome = "v1_discount_value_overrides_percent",
     .pvp = 10,
     .txD1 = 50,
     .valD1 = 0.01,
     .eIliquido = 10,
     .eDesc1 = 0.01,
     .eDesc2 = 0,
     .eLiquido = 9.99,
     .eIva = 0},
    {.nome = "v1_negative_discount_value_leaves_percent",
     .pvp = 10,
     .txD1 = 50,
     .valD1 = -5,
     .eIliquido = 10,
     .eDesc1 = 5,
     .eDesc2 = 0,
     .eLiquido = 5,
     .eIva = 0},
    {.nome = "v1_second_discount_value",
     .pvp = 10,
     .txD1 = 10,
     .txD2 = 50,
     .valD2 = 2,
     .eIliquido = 10,
     .eDesc1 = 1,
     .eDesc2 = 2,
     .eLiquido = 7,
     .eIva = 0},
    {.nome = "v1_exempt_vat_included_keeps_discounted_gross",
     .pvp = 10,
     .quant = 3,
     .iva = 23,
     .txD1 = 10,
     .txD2 = 5,
     .isento = 1,
     .ivaInc = 1,
     .eIliquido = 30,
     .eDesc1 = 0,
     .eDesc2 = 4.35,
     .eLiquido = 25.65,
     .eIva = 0},
    {.nome = "v1_exempt_no_vat",
     .pvp = 10,
     .iva = 23,
     .isento = 1,
     .eIliquido = 10,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 10,
     .eIva = 0},
    {.nome = "v1_given_gross_rounded_half_up",
     .iliquido = 10.005,
     .eIliquido = 10.01,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 10.01,
     .eIva = 0},
    {.nome = "v1_given_gross_kept_when_only_anula",
     .iliquido = 7.5,
     .anulaIliquido = true,
     .eIliquido = 7.5,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 7.5,
     .eIva = 0},
    {.nome = "v1_given_gross_zeroed_by_both_switches",
     .iliquido = 7.5,
     .colunaPVP = true,
     .anulaIliquido = true,
     .eIliquido = 0,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 0,
     .eIva = 0},
    {.nome = "v1_negative_given_gross_stays",
     .iliquido = -5,
     .eIliquido = -5,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = -5,
     .eIva = 0},
    {.nome = "v1_chosen_when_taxes_included_without_tax",
     .pvp = 9.95,
     .quant = 3,
     .txD1 = 10,
     .taxasIncluidas = true,
     .usoTS = true,
     .eIliquido = 29.85,
     .eDesc1 = 3,
     .eDesc2 = 0,
     .eLiquido = 26.85,
     .eIva = 0},
    {.nome = "v1_escudo_no_decimals",
     .pvp = 100.5,
     .iva = 17,
     .moeda = 1,
     .eIliquido = 101,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 101,
     .eIva = 17},
    {.nome = "v1_other_currency_three_decimals",
     .pvp = 1.2345,
     .iva = 23,
     .moeda = 3,
     .eIliquido = 1.235,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 1.235,
     .eIva = 0.284},
    // Variant 2: discounts on the value without VAT.
    {.nome = "v2_vat_taken_out_before_discounts",
     .pvp = 12.30,
     .iva = 23,
     .txD1 = 10,
     .descontosIVA = true,
     .ivaInc = 1,
     .eIliquido = 10,
     .eDesc1 = 1,
     .eDesc2 = 0,
     .eLiquido = 9,
     .eIva = 2.07},
    {.nome = "v2_minus_one_is_not_vat_included",
     .pvp = 12.30,
     .iva = 23,
     .txD1 = 10,
     .descontosIVA = true,
     .ivaInc = -1,
     .eIliquido = 12.30,
     .eDesc1 = 1.23,
     .eDesc2 = 0,
     .eLiquido = 11.07,
     .eIva = 2.55},
    {.nome = "v2_exempt_gross_not_reduced",
     .pvp = 12.30,
     .iva = 23,
     .txD1 = 10,
     .descontosIVA = true,
     .isento = 1,
     .ivaInc = 1,
     .eIliquido = 12.30,
     .eDesc1 = 1.23,
     .eDesc2 = 0,
     .eLiquido = 11.07,
     .eIva = 0},
    {.nome = "v2_given_gross_not_rounded",
     .iliquido = 10.005,
     .descontosIVA = true,
     .eIliquido = 10.005,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 10.01,
     .eIva = 0},
    {.nome = "v2_given_gross_zeroed_by_anula_alone",
     .iliquido = 7.5,
     .descontosIVA = true,
     .anulaIliquido = true,
     .eIliquido = 0,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 0,
     .eIva = 0},
    // Variant 3: extra tax added to the price, not discounted, bears VAT.
    {.nome = "v3_added_tax_in_net_and_vat",
     .pvp = 10,
     .quant = 2,
     .iva = 23,
     .txD1 = 10,
     .qtTaxa = 2,
     .pvpTaxa = 0.5,
     .eIliquido = 21,
     .eDesc1 = 2,
     .eDesc2 = 0,
     .eLiquido = 19,
     .eIva = 4.37,
     .eExtra = 1},
    {.nome = "v3_vat_included_then_tax_added",
     .pvp = 12.30,
     .iva = 23,
     .qtTaxa = 1,
     .pvpTaxa = 1,
     .ivaInc = 1,
     .eIliquido = 11,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 11,
     .eIva = 2.53,
     .eExtra = 1},
    {.nome = "v3_tax_quantity_without_price_zeroes_negative_gross",
     .iliquido = -5,
     .qtTaxa = 1,
     .eIliquido = 0,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 0,
     .eIva = 0,
     .eExtra = 0},
    {.nome = "v3_given_gross_less_tax",
     .iliquido = 10,
     .qtTaxa = 1,
     .pvpTaxa = 3,
     .eIliquido = 10,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 10,
     .eIva = 0,
     .eExtra = 3},
    // Variant 4: added tax, discounts without VAT.
    {.nome = "v4_vat_out_discount_then_tax_added",
     .pvp = 12.30,
     .iva = 23,
     .txD1 = 10,
     .qtTaxa = 1,
     .pvpTaxa = 1,
     .descontosIVA = true,
     .ivaInc = 1,
     .eIliquido = 11,
     .eDesc1 = 1,
     .eDesc2 = 0,
     .eLiquido = 10,
     .eIva = 2.30,
     .eExtra = 1},
    // Variant 5: tax included in the price, only reported.
    {.nome = "v5_included_tax_reported",
     .pvp = 10,
     .iva = 23,
     .qtTaxa = 1,
     .pvpTaxa = 3,
     .taxasIncluidas = true,
     .eIliquido = 10,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 10,
     .eIva = 2.30,
     .eExtra = 3},
    {.nome = "v5_included_tax_capped_at_net",
     .pvp = 2,
     .qtTaxa = 1,
     .pvpTaxa = 3,
     .taxasIncluidas = true,
     .eIliquido = 2,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 2,
     .eIva = 0,
     .eExtra = 2},
    {.nome = "v5_ignores_unit_discount",
     .pvp = 9.95,
     .quant = 3,
     .txD1 = 10,
     .qtTaxa = 1,
     .pvpTaxa = 0.01,
     .taxasIncluidas = true,
     .usoTS = true,
     .eIliquido = 29.85,
     .eDesc1 = 2.99,
     .eDesc2 = 0,
     .eLiquido = 26.86,
     .eIva = 0,
     .eExtra = 0.01},
    {.nome = "v5_given_gross_less_tax_zeroed_when_negative",
     .iliquido = 2,
     .qtTaxa = 1,
     .pvpTaxa = 3,
     .taxasIncluidas = true,
     .eIliquido = 0,
     .eDesc1 = 0,
     .eDesc2 = 0,
     .eLiquido = 0,
     .eIva = 0,
     .eExtra = 0},
    // Variant 6: included tax, discounts without VAT.
    {.nome = "v6_included_tax_capped_after_vat_out",
     .pvp = 12.30,
     .iva = 23,
     .txD1 = 10,
     .qtTaxa = 1,
     .pvpTaxa = 20,
     .taxasIncluidas = true,
     .descontosIVA = true,
     .ivaInc = 1,
     .eIliquido = 10,
     .eDesc1 = 1,
     .eDesc2 = 0,
     .eLiquido = 9,
     .eIva = 2.07,
     .eExtra = 9},
};

// Each generated test is named after its row's nome.
INSTANTIATE_TEST_SUITE_P(Casos, CalculoLinha, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Linha> &p) { return std::string(p.param.nome); });

TEST(CalculoLinhaMoeda, AnUnknownCurrencyKeepsTheDecimals)
{
    DadosEmpresa().setMoedaBase(2);
    ConfigGlobal().setVendasEuros(QStringLiteral("#,##0.00"));
    // A format without grouping still yields three decimals for currency 3.
    ConfigGlobal().setVendasOutras(QStringLiteral("0.000"));
    clsCalculoLinha calc;
    // A fresh calculator takes the base currency 2 and the euro format's two decimals.
    EXPECT_EQ(calc.Moeda(), 2);
    EXPECT_EQ(calc.Decimais(), 2);
    calc.setMoeda(3);
    EXPECT_EQ(calc.Decimais(), 3);
    calc.setMoeda(7);
    EXPECT_EQ(calc.Moeda(), 7);
    // The unknown currency 7 is stored as given and keeps three decimals, the same as currency 3.
    EXPECT_EQ(calc.Decimais(), 3);
}

} // namespace
