/*
 * Computes one document line: gross, two discounts, net, VAT and an extra tax, rounded to the
 * decimals of its currency. Calculo picks one of six sequences. The choice depends on whether the
 * line carries an extra tax (positive m_QtTaxa or m_PvpTaxa), whether that tax is included
 * (m_TaxasIncluidas), and on m_DescontosIVA. Each sequence chains private steps that read and
 * overwrite the same member fields, so their order decides the result. The constructor takes the
 * decimals of the company's base currency through setMoeda.
 */
#include "clsCalculoLinha.h"

#include "Tarvo2004RotinasDoc.h"
#include "base/Cls2004DadosEmpresa.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"

clsCalculoLinha::clsCalculoLinha()
{
    setMoeda(DadosEmpresa().MoedaBase());
}

void clsCalculoLinha::setMoeda(qint16 v)
{
    m_Moeda = v;
    // Currencies 1, 2 and 3 take their decimals from the sales configuration; any other value
    // keeps the previous m_decimais.
    switch (v) {
    case 1: m_decimais = NumeroDecimais(ConfigGlobal().VendasEscudos()); break;
    case 2: m_decimais = NumeroDecimais(ConfigGlobal().VendasEuros()); break;
    case 3: m_decimais = NumeroDecimais(ConfigGlobal().VendasOutras()); break;
    default: break;
    }
}

void clsCalculoLinha::Calculo(const qint16 &IsentoIva, qint16 iIvaInc)
{
    const bool isento = IsentoIva != 0;
    // With no extra tax, m_CustosExtra is reset and Calcula1 or Calcula2 runs. An included tax
    // leads to Calcula5 or Calcula6, and any other tax to Calcula3 or Calcula4. In each pair,
    // m_DescontosIVA selects the even-numbered one.
    if (m_QtTaxa <= 0 && m_PvpTaxa <= Currency()) {
        m_CustosExtra = Currency();
        if (m_DescontosIVA)
            Calcula2(isento, iIvaInc);
        else
            Calcula1(isento, iIvaInc);
    } else if (m_TaxasIncluidas) {
        if (m_DescontosIVA)
            Calcula6(isento, iIvaInc);
        else
            Calcula5(isento, iIvaInc);
    } else if (m_DescontosIVA) {
        Calcula4(isento, iIvaInc);
    } else {
        Calcula3(isento, iIvaInc);
    }
}

Currency clsCalculoLinha::round(Currency x) const
{
    return ArredondaValor(x, m_decimais);
}

Currency clsCalculoLinha::cut(Currency x) const
{
    return TruncaValor(x, m_decimais);
}

void clsCalculoLinha::extra()
{
    // The extra tax is its unit price times its quantity, rounded once.
    m_CustosExtra = round(Currency(m_PvpTaxa.toDouble() * m_QtTaxa));
}

// The gross from the price, or from the caller's gross when the line has no price.
void clsCalculoLinha::bruto(Bruto modo, bool comTaxa)
{
    // A non-zero price always wins: gross = price x quantity rounded, so 2.50 x 3 gives 7.50.
    if (m_Pvp != Currency()) {
        m_Iliquido = round(Currency(m_Pvp.toDouble() * m_Quant));
        return;
    }
    if (modo == Bruto::Simples) {
        if (m_AnulaIliquido)
            m_Iliquido = Currency();
        return;
    }
    // In Arredondado mode the caller's gross is rounded and the extra tax is taken out of it; when
    // the tax applies, the result is floored at zero.
    m_Iliquido = round(m_Iliquido);
    if (comTaxa)
        m_Iliquido -= m_CustosExtra;
    if (m_ColunaPVP && m_AnulaIliquido)
        m_Iliquido = Currency();
    if (comTaxa && m_Iliquido < Currency())
        m_Iliquido = Currency();
}

void clsCalculoLinha::semIvaAntes(bool isento)
{
    // Strips the VAT contained in the gross before any discount. Only the m_DescontosIVA sequences
    // call this, and only when iIvaInc is 1.
    m_Iliquido = round(m_Iliquido - IvaIncluido(isento, m_Iliquido, m_Iva.toDouble() * 0.01, m_decimais));
}

void clsCalculoLinha::desconto1(bool usaTS)
{
    // A fixed value wins over the rate. Otherwise, with usaTS and m_UsoTS, the discount is the
    // rounded per-unit discount times the quantity; the remaining case is a rate on the gross.
    if (m_ValD1 > Currency()) {
        m_Desc1Total = m_ValD1;
    } else if (usaTS && m_UsoTS) {
        m_Desc1Total = round(Currency(m_Pvp.toDouble() * 0.01 * m_TxD1.toDouble()));
        m_Desc1Total = Currency(m_Desc1Total.toDouble() * m_Quant);
    } else {
        const Currency d(m_Iliquido.toDouble() * 0.01 * m_TxD1.toDouble());
        // m_DescontosOLD selects rounding; without it the discount goes through TruncaValor
        // instead.
        m_Desc1Total = m_DescontosOLD ? round(d) : cut(d);
    }
}

void clsCalculoLinha::desconto2()
{
    if (m_ValD2 > Currency()) {
        m_Desc2Total = m_ValD2;
        return;
    }
    // The second rate applies to the gross less the first discount: with a gross of 100, 10 % then
    // 5 % gives 10.00 and 4.50.
    const Currency d(m_TxD2.toDouble() * 0.01 * (m_Iliquido - m_Desc1Total).toDouble());
    m_Desc2Total = m_DescontosOLD ? round(d) : cut(d);
}

void clsCalculoLinha::liquido()
{
    m_Liquido = round(m_Iliquido - m_Desc1Total - m_Desc2Total);
}

void clsCalculoLinha::ivaLiquido(bool isento)
{
    m_IvaTotal = ArredondaProduto(isento, m_Liquido, Currency(m_Iva.toDouble() * 0.01), m_decimais);
}

// A VAT-inclusive line after its discounts: the whole discount, without VAT, is reported as
// the second one.
void clsCalculoLinha::ivaIncluidoDepois(bool isento)
{
    const double taxa = m_Iva.toDouble() * 0.01;
    const Currency semIva = m_Iliquido - IvaIncluido(isento, m_Iliquido, taxa, m_decimais);
    // Example at 23 %: a gross of 123.00 with a first discount of 12.30 leaves 110.70, which
    // contains 20.70 VAT, so the net is 90.00. The gross without VAT is 100.00, so the second
    // discount is reported as 10.00 and the first as 0.
    const Currency descontado = m_Iliquido - m_Desc1Total - m_Desc2Total;
    m_IvaTotal = IvaIncluido(isento, descontado, taxa, m_decimais);
    m_Liquido = descontado - m_IvaTotal;
    m_Desc1Total = Currency();
    m_Desc2Total = semIva - m_Liquido;
    m_Iliquido = semIva;
}

void clsCalculoLinha::limitaExtra()
{
    // The included tax is capped at the net, so 3.00 of tax on a net of 2.00 is reported as 2.00.
    if (m_CustosExtra > m_Liquido)
        m_CustosExtra = m_Liquido;
}

void clsCalculoLinha::Calcula1(bool isento, qint16 iIvaInc)
{
    bruto(Bruto::Arredondado, false);
    desconto1(true);
    desconto2();
    liquido();
    if (iIvaInc != 0)
        ivaIncluidoDepois(isento);
    else
        ivaLiquido(isento);
}

void clsCalculoLinha::Calcula2(bool isento, qint16 iIvaInc)
{
    bruto(Bruto::Simples, false);
    if (iIvaInc == 1)
        semIvaAntes(isento);
    desconto1(true);
    desconto2();
    liquido();
    ivaLiquido(isento);
}

// The added tax is not discounted; it is part of the net value and bears VAT.
void clsCalculoLinha::Calcula3(bool isento, qint16 iIvaInc)
{
    extra();
    bruto(Bruto::Arredondado, true);
    desconto1(true);
    desconto2();
    liquido();
    if (iIvaInc != 0)
        ivaIncluidoDepois(isento);
    // The extra tax is added after the discounts. ivaLiquido then recomputes the VAT on the net
    // including it, which replaces any VAT just found by ivaIncluidoDepois.
    m_Iliquido += m_CustosExtra;
    m_Liquido += m_CustosExtra;
    ivaLiquido(isento);
}

void clsCalculoLinha::Calcula4(bool isento, qint16 iIvaInc)
{
    extra();
    bruto(Bruto::Simples, true);
    if (iIvaInc == 1)
        semIvaAntes(isento);
    desconto1(true);
    desconto2();
    // Here the extra tax joins the gross before liquido, after both discounts were computed
    // without it.
    m_Iliquido += m_CustosExtra;
    liquido();
    ivaLiquido(isento);
}

// The included tax is only reported, never above the net value.
void clsCalculoLinha::Calcula5(bool isento, qint16 iIvaInc)
{
    extra();
    bruto(Bruto::Arredondado, true);
    // Lines with an included tax pass usaTS false, so their first discount never takes the
    // per-unit path.
    desconto1(false);
    desconto2();
    liquido();
    if (iIvaInc != 0)
        ivaIncluidoDepois(isento);
    else
        ivaLiquido(isento);
    limitaExtra();
}

void clsCalculoLinha::Calcula6(bool isento, qint16 iIvaInc)
{
    extra();
    bruto(Bruto::Simples, true);
    if (iIvaInc == 1)
        semIvaAntes(isento);
    desconto1(false);
    desconto2();
    liquido();
    ivaLiquido(isento);
    limitaExtra();
}
