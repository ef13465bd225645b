#pragma once

#include "base/Propriedade.h"
#include "base/Currency.h"

#include <QtGlobal>

// The money values of one document line: gross, two discounts, net, VAT and the extra tax
// of lines that carry one. The caller sets the inputs, calls Calculo and reads the results;
// one object may serve many lines when every input is set again before each Calculo.
//
// Six variants: no extra tax (1, 2), an extra tax added to the price (3, 4) or included
// in it (5, 6); the even ones take the discounts on the value without VAT
// (DescontosIVA). Money is Currency, rounded to the decimals of the document currency's
// sales format (set with Moeda). Reads no database; nothing is refused and nothing is
// caught: a currency overflow (RuntimeError 6) reaches the caller.
class clsCalculoLinha
{
public:
    // Moeda takes the company's base currency; the switches start off, every value at 0.
    clsCalculoLinha();

    VORTA_PROPRIEDADE(private, bool, UsoTS)
    VORTA_PROPRIEDADE(private, bool, DescontosOLD)
    VORTA_PROPRIEDADE(private, bool, TaxasIncluidas)
    VORTA_PROPRIEDADE(private, Currency, CustosExtra)
    VORTA_PROPRIEDADE(private, double, QtTaxa)
    VORTA_PROPRIEDADE(private, Currency, PvpTaxa)
    VORTA_PROPRIEDADE(private, bool, ColunaPVP)
    VORTA_PROPRIEDADE(private, bool, AnulaIliquido)
    VORTA_PROPRIEDADE(private, bool, DescontosIVA)
    VORTA_PROPRIEDADE(private, Currency, Desc2Total)
    VORTA_PROPRIEDADE(private, Currency, Desc1Total)
    VORTA_PROPRIEDADE(private, Currency, IvaTotal)
    VORTA_PROPRIEDADE(private, Currency, Liquido)
    VORTA_PROPRIEDADE(private, Currency, Iliquido)
    VORTA_PROPRIEDADE(private, double, Quant)
    VORTA_PROPRIEDADE(private, Currency, Pvp)
    VORTA_PROPRIEDADE(private, Currency, Iva)
    VORTA_PROPRIEDADE(private, Currency, TxD2)
    VORTA_PROPRIEDADE(private, Currency, TxD1)
    VORTA_PROPRIEDADE(private, Currency, ValD1)
    VORTA_PROPRIEDADE(private, Currency, ValD2)

public:
    // Currency kind of the document: 1 escudo, 2 euro, 3 other. Setting 1, 2 or 3 also takes
    // the decimals from that currency's sales format (ConfigBase VendasEscudos, VendasEuros,
    // VendasOutras); any other value keeps the decimals.
    qint16 Moeda() const { return m_Moeda; }
    void setMoeda(qint16 v);
    // The decimals the results are rounded to.
    qint16 Decimais() const { return m_decimais; }

    // Works the line out. `IsentoIva` non-zero: a VAT-exempt document, every VAT 0.
    // `iIvaInc`: the price (or given gross) includes VAT; variants 1, 3 and 5 take any
    // non-zero value as inclusive, variants 2, 4 and 6 only 1.
    void Calculo(const qint16 &IsentoIva, qint16 iIvaInc);

private:
    enum class Bruto { Arredondado, Simples };
    Currency round(Currency x) const;
    Currency cut(Currency x) const;
    void extra();
    void bruto(Bruto modo, bool comTaxa);
    void semIvaAntes(bool isento);
    void desconto1(bool usaTS);
    void desconto2();
    void liquido();
    void ivaLiquido(bool isento);
    void ivaIncluidoDepois(bool isento);
    void limitaExtra();

    void Calcula1(bool isento, qint16 iIvaInc);
    void Calcula2(bool isento, qint16 iIvaInc);
    void Calcula3(bool isento, qint16 iIvaInc);
    void Calcula4(bool isento, qint16 iIvaInc);
    void Calcula5(bool isento, qint16 iIvaInc);
    void Calcula6(bool isento, qint16 iIvaInc);

    qint16 m_Moeda = 0;
    qint16 m_decimais = 0;
};
