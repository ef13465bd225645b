// The VAT summary: groups by rate, VAT per line or on the totals, VAT-inclusive lines,
// edits, settlement discounts, the per-ton deduction and the recalculations.

#include "base/RegionalSettings.h"
#include "documents/clsGrupoIvas.h"
#include "platform/system/RuntimeError.h"

#include <QList>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Wraps a double as Currency, so every expectation compares Currency values.
Currency C(double v)
{
    return Currency(v);
}

const Currency SemPeso;

// Counts each callback, so tests can check how often a refusal, edit, discount or undo was
// reported; FalhaIncidencia keeps the rates it gets, in call order.
struct Eventos : clsGrupoIvasEventos
{
    int limite = 0;
    int editado = 0;
    int desconto = 0;
    int anulada = 0;
    QList<Currency> falhas;
    void LimiteTaxas() override { ++limite; }
    void Editado() override { ++editado; }
    void DescontoCalculado() override { ++desconto; }
    void EdicaoAnulada() override { ++anulada; }
    void FalhaIncidencia(Currency &taxa) override { falhas.append(taxa); }
};

// Adds a line of VAT per line (no recalculation), no discount, no weight.
bool linha(clsGrupoIvas &g, double taxa, double incidencia, double iva)
{
    return g.Acumular(taxa, incidencia, iva, 0, false, false, SemPeso);
}

// The fifth rate is refused once and none of it counts: merchandise stays 4 x 100 = 400 and VAT 23
// + 13 + 6 + 0 = 42.
TEST(GrupoIvas, AFifthRateIsRefusedAndTheFourGroupsStay)
{
    clsGrupoIvas g;
    Eventos ev;
    g.setEventos(&ev);
    for (double taxa : {23.0, 13.0, 6.0, 0.0})
        ASSERT_TRUE(linha(g, taxa, 100, taxa));
    EXPECT_FALSE(linha(g, 5, 50, 2.5));
    EXPECT_FALSE(g.Status());
    EXPECT_EQ(ev.limite, 1);
    EXPECT_EQ(g.NumeroLinhasIva(), 4);
    EXPECT_EQ(g.Mercadoria(), C(400));
    EXPECT_EQ(g.TotalIVA(), C(42));
    // A later line of a known rate is still taken.
    EXPECT_TRUE(linha(g, 13, 10, 1.3));
    // Without Processar the groups keep insertion order, so group 2 is the 13 % one: 100 + 10 =
    // 110 and 13 + 1.3 = 14.3.
    EXPECT_EQ(g.Incidencia(2), C(110));
    EXPECT_EQ(g.valor(2), C(14.3));
}

TEST(GrupoIvas, GroupsAreSortedByRateWithTheirValues)
{
    clsGrupoIvas g;
    linha(g, 23, 100, 23);
    linha(g, 6, 50, 3);
    linha(g, 13, 10, 1.3);
    EXPECT_EQ(g.taxa(1), C(23));
    // Processar sorts the groups by ascending rate and moves each group's incidence and VAT along
    // with it; the fourth group, unused, reports rate -1.
    ASSERT_TRUE(g.Processar());
    EXPECT_EQ(g.taxa(1), C(6));
    EXPECT_EQ(g.taxa(2), C(13));
    EXPECT_EQ(g.taxa(3), C(23));
    EXPECT_EQ(g.Incidencia(1), C(50));
    EXPECT_EQ(g.valor(3), C(23));
    EXPECT_EQ(g.taxa(4), C(-1));
}

TEST(GrupoIvas, RatesAreComparedAtFourDecimals)
{
    clsGrupoIvas g;
    linha(g, 23, 10, 2.3);
    // 23.00001 is 23.0000 at four decimals, so it joins the 23 % group: 10 + 10 = 20.
    linha(g, 23.00001, 10, 2.3);
    EXPECT_EQ(g.NumeroLinhasIva(), 1);
    EXPECT_EQ(g.Incidencia(1), C(20));
}

TEST(GrupoIvas, GroupNumbersOutsideOneToFourGiveMinusOne)
{
    clsGrupoIvas g;
    linha(g, 23, 100, 23);
    for (qint16 n : {qint16(0), qint16(5), qint16(-1)}) {
        EXPECT_EQ(g.taxa(n), C(-1)) << n;
        EXPECT_EQ(g.Incidencia(n), C(-1)) << n;
        EXPECT_EQ(g.valor(n), C(-1)) << n;
    }
}

TEST(GrupoIvas, VatOnTotalsIsWorkedOutFromTheWholeIncidence)
{
    clsGrupoIvas g;
    // A first argument of true takes the VAT from each group's whole incidence rather than summing
    // the lines' VAT, and IvaFinalDoc then reports 1.
    g.Inicializar(true, false);
    for (int i = 0; i < 3; ++i)
        g.Acumular(23, 0.10, 0.02, 0, false, true, SemPeso);
    // Round(0.30 x 0.23) = 0.07, where the lines' own VAT adds up to 0.06.
    EXPECT_EQ(g.valor(1), C(0.07));
    EXPECT_EQ(g.IvaFinalDoc(), 1);

    clsGrupoIvas porLinha;
    for (int i = 0; i < 3; ++i)
        porLinha.Acumular(23, 0.10, 0.02, 0, false, true, SemPeso);
    EXPECT_EQ(porLinha.valor(1), C(0.06));
    EXPECT_EQ(porLinha.IvaFinalDoc(), 0);
}

TEST(GrupoIvas, VatIncludedLinesHaveTheirVatTakenOutOfTheGroupTotal)
{
    clsGrupoIvas g;
    g.Inicializar(true, false);
    // A fifth argument of true marks the line as VAT-inclusive: its 23 is taken out and only 100
    // reaches the incidence, so the group ends at 110 with 110 x 23 % = 25.30.
    g.Acumular(23, 100, 23, 0, true, true, SemPeso);
    g.Acumular(23, 10, 2.30, 0, false, true, SemPeso);
    EXPECT_EQ(g.Incidencia(1), C(110));
    EXPECT_EQ(g.valor(1), C(25.30));
    EXPECT_EQ(g.Mercadoria(), C(110));
}

TEST(GrupoIvas, EditsOverrideAndAreCleared)
{
    clsGrupoIvas g;
    Eventos ev;
    g.setEventos(&ev);
    linha(g, 23, 100, 23);
    // The edited VAT replaces group 1's value while its incidence stays, and IvaFinalDoc turns to
    // 2; only this edit fires Editado, because the one on unused group 2 is ignored.
    g.setValor_Editado(1, C(22.5));
    EXPECT_EQ(g.Incidencia(1), C(100));
    EXPECT_EQ(g.valor(1), C(22.5));
    EXPECT_EQ(g.IvaFinalDoc(), 2);
    EXPECT_TRUE(g.IvaEditado());
    // A group not in use is not edited.
    g.setIncidencia_Editada(2, C(5));
    EXPECT_EQ(g.Incidencia(2), C(0));
    EXPECT_EQ(ev.editado, 1);
    g.AnularEdicao();
    EXPECT_EQ(g.valor(1), C(23));
    EXPECT_FALSE(g.IvaEditado());
    EXPECT_EQ(ev.anulada, 1);
}

TEST(GrupoIvas, SettlementDiscountEmptiesTheHighestRateFirst)
{
    clsGrupoIvas g;
    Eventos ev;
    g.setEventos(&ev);
    linha(g, 6, 100, 6);
    linha(g, 23, 100, 23);
    // Mode 0 discounts the value without VAT, highest rate first: the 23 % group gives all of its
    // 100 and 23, and the last 50 comes off the 6 % group, leaving 50 and 3. The VAT discounted is
    // 23 + 3 = 26.
    ASSERT_TRUE(g.CalcularDescFinanceiro(C(150), 0));
    EXPECT_EQ(g.Incidencia(2), C(0));
    EXPECT_EQ(g.valor(2), C(0));
    EXPECT_EQ(g.Incidencia(1), C(50));
    EXPECT_EQ(g.valor(1), C(3));
    EXPECT_EQ(g.DescontoFinanceiro(), C(150));
    EXPECT_EQ(g.DescontoFinanceiroIVA(), C(26));
    EXPECT_TRUE(g.IvaAlterado());
    EXPECT_EQ(ev.desconto, 1);
}

TEST(GrupoIvas, SettlementDiscountOfTheWholeMerchandiseLeavesNothing)
{
    clsGrupoIvas g;
    linha(g, 6, 100, 6);
    linha(g, 23, 100, 23);
    ASSERT_TRUE(g.CalcularDescFinanceiro(C(200), 0));
    EXPECT_EQ(g.Mercadoria(), C(0));
    EXPECT_EQ(g.TotalIVA(), C(0));
}

TEST(GrupoIvas, SettlementDiscountLargerThanTheValueIsRefused)
{
    clsGrupoIvas g;
    linha(g, 23, 100, 23);
    // Mode 0 checks the discount against the 100 of incidence, mode 1 against the 123 with VAT; a
    // refusal changes nothing.
    EXPECT_FALSE(g.CalcularDescFinanceiro(C(100.01), 0));
    EXPECT_FALSE(g.CalcularDescFinanceiro(C(123.01), 1));
    EXPECT_EQ(g.Incidencia(1), C(100));
    EXPECT_FALSE(g.IvaAlterado());
}

TEST(GrupoIvas, SettlementDiscountOnTheValueWithVat)
{
    clsGrupoIvas g;
    linha(g, 23, 100, 23);
    ASSERT_TRUE(g.CalcularDescFinanceiro(C(61.5), 1));
    // 61.50 with VAT left: 50.00 + 11.50.
    EXPECT_EQ(g.Incidencia(1), C(50));
    EXPECT_EQ(g.valor(1), C(11.5));
}

// Inicializar's second argument turns on the per-ton deduction: PvpTon plus PvpFrete for each ton
// of a line's weight.
struct Tonelada : ::testing::Test
{
    clsGrupoIvas g;
    Eventos ev;
    void SetUp() override
    {
        g.setEventos(&ev);
        g.Inicializar(false, true);
        g.setPvpTon(C(10));
        g.setPvpFrete(C(5));
    }
};

TEST_F(Tonelada, TheDeductionComesOffTheIncidence)
{
    // The weight is in kilograms, so 2000 is 2 t, and VAT is taken on what is left: 70 x 23 % =
    // 16.1.
    ASSERT_TRUE(g.Acumular(23, 100, 23, 0, false, false, C(2000)));
    // 2 t x (10 + 5): 30, of which 20 price and 10 freight.
    EXPECT_EQ(g.Incidencia(1), C(70));
    EXPECT_EQ(g.valor(1), C(16.1));
    EXPECT_EQ(g.TotalD1(), C(20));
    EXPECT_EQ(g.TotalD2(), C(10));
    EXPECT_EQ(g.TotalKilos(), C(2000));
}

TEST_F(Tonelada, ADeductionThatUsesUpTheIncidenceFails)
{
    // The deduction, 2 x 15 = 30, uses up the whole incidence: the line fails, FalhaIncidencia
    // gets its rate, and the group keeps its undeducted values.
    EXPECT_FALSE(g.Acumular(23, 30, 6.9, 0, false, false, C(2000)));
    EXPECT_FALSE(g.Status());
    ASSERT_EQ(ev.falhas.size(), 1);
    EXPECT_EQ(ev.falhas.first(), C(23));
    EXPECT_EQ(g.Incidencia(1), C(30));
    EXPECT_EQ(g.valor(1), C(6.9));
    EXPECT_EQ(g.TotalD1(), C(0));
}

TEST_F(Tonelada, RecalculationReportsTheGroupThatFails)
{
    // The C locale fixes the decimal point of the message; the settings go back to the system's
    // right after the call.
    RegionalSettings::SetCurrent(RegionalSettings::FromLocale(QLocale::c()));
    g.Acumular(23, 30, 6.9, 0, false, false, C(2000));
    const Currency total = g.RecalcularIVA(QStringLiteral("#,##0.00"));
    RegionalSettings::ResetToSystem();
    EXPECT_EQ(total, C(6.9));
    EXPECT_FALSE(g.Status());
    EXPECT_EQ(g.Mensagem(), QStringLiteral("Falha ao processar Incidência na Taxa de IVA 23.0%"));
}

TEST(GrupoIvasRecalculo, OlderRecalculationMovesTheDifferenceIntoTheIncidence)
{
    clsGrupoIvas g;
    g.Inicializar(true, false);
    // Line VAT summed without recalculation: 22.99 where 100 x 23 % is 23.00.
    g.Acumular(23, 100, 22.99, 0, false, false, SemPeso);
    // The VAT becomes 100 x 23 % = 23.00, and the 0.01 it gained comes off the incidence, so the
    // sum stays at 122.99.
    EXPECT_EQ(g.RecalcularOLD(QStringLiteral("0.00")), C(23));
    EXPECT_EQ(g.Incidencia(1), C(99.99));
    EXPECT_EQ(g.valor(1), C(23));
}

TEST(GrupoIvasRecalculo, OlderRecalculationKeepsTheVatReadWhenItIsHigher)
{
    clsGrupoIvas g;
    g.Inicializar(true, false);
    for (int i = 0; i < 3; ++i)
        g.Acumular(23, 0.335, 0.08, 0, false, false, SemPeso);
    // Incidence 1.005 read as 1.00 (a tie to the even digit); 1.00 x 23 % = 0.23 < 0.24.
    EXPECT_EQ(g.RecalcularOLD(QStringLiteral("0.00")), C(0.24));
    EXPECT_EQ(g.Incidencia(1), C(1));
    EXPECT_EQ(g.valor(1), C(0.24));
}

TEST(GrupoIvasRecalculo, AdjustingPutsTheDifferencesOnTheLastGroup)
{
    clsGrupoIvas g;
    linha(g, 6, 50, 3);
    linha(g, 23, 100, 23);
    // Returns true when the given totals, 26 and 150, match the groups. Otherwise it returns false
    // and adds the 0.05 and 0.10 differences to the last group, the 23 % one, leaving the 6 %
    // group untouched.
    EXPECT_TRUE(g.RecalcularAcertar(QStringLiteral("0.00"), C(26), C(150)));
    EXPECT_FALSE(g.RecalcularAcertar(QStringLiteral("0.00"), C(26.05), C(150.10)));
    EXPECT_EQ(g.valor(2), C(23.05));
    EXPECT_EQ(g.Incidencia(2), C(100.10));
    EXPECT_EQ(g.valor(1), C(3));
}

TEST(GrupoIvasRecalculo, AdjustingAnEmptySummaryIsASubscriptError)
{
    clsGrupoIvas g;
    try {
        g.RecalcularAcertar(QStringLiteral("0.00"), C(1), C(0));
        FAIL() << "no error";
    } catch (const RuntimeError &e) {
        // When there is no last group to adjust, the error raised carries number 9.
        EXPECT_EQ(e.Number(), 9);
    }
}

TEST(GrupoIvasRecalculo, SummaryFromValuesWithVat)
{
    clsGrupoIvas g;
    linha(g, 23, 100, 22);
    // 122.00 with VAT holds 22.81 of VAT.
    EXPECT_EQ(g.RecalcularResumoIVA(QStringLiteral("0.00")), C(22.81));
    EXPECT_EQ(g.Incidencia(1), C(99.19));
    EXPECT_EQ(g.valor(1), C(22.81));
}

TEST(GrupoIvasRecalculo, RecalculationClearsEditsAndDiscounts)
{
    clsGrupoIvas g;
    linha(g, 23, 100, 23);
    g.Acumular(6, 50, 3, 1.5, false, false, SemPeso);
    g.CalcularDescFinanceiro(C(10), 0);
    g.setValor_Editado(1, C(1));
    // The result is 23 + 3 = 26 from the rates alone: the edited 1 and the settlement discount are
    // dropped, and the groups come out sorted with 6 % first. The 1.5 line discount still shows in
    // HouveDescontos.
    EXPECT_EQ(g.RecalcularIVA(QStringLiteral("0.00")), C(26));
    EXPECT_FALSE(g.IvaEditado());
    EXPECT_FALSE(g.IvaAlterado());
    EXPECT_EQ(g.taxa(1), C(6));
    EXPECT_TRUE(g.HouveDescontos());
}

} // namespace
