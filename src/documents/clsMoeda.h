#pragma once

#include <QString>
#include <QtGlobal>

class Connection;

// The currency of one document while it is written, and the conversions between the
// document's currency, the company's base currency (1 Escudo or 2 Euro) and a second
// currency quoted against the Euro. Kinds: 1 Escudo, 2 Euro, 3 another currency of table
// Moeda. Besides the current currency it keeps the previous one (the Old... members), taken
// by CarregaInfo, so that amounts can be carried from one to the other.
//
// Every property is a plain value; the conversions use the decimal counts of the object,
// which a call's Tipo replaces for that call only. The class catches nothing: a database
// error in CarregaInfo (DbError) and an arithmetic error in a conversion (RuntimeError:
// an amount beyond the currency range, a division by zero) reach the caller.
// User-interface thread only; mAdoCn is the caller's and must outlive the object.
class clsMoeda
{
public:
    // 1 Euro = 200.482 Escudos.
    static constexpr double TaxaEscudo = 200.482;

    // The amount as the ERP's conversions take it: written as decimal text of up to 15
    // significant digits and read back as a currency amount of four decimals.
    static double Fixo(double valor);
    // The amount rounded to n decimal places, a tie going to the even digit (2.5 is 2, 3.5
    // is 4), on the amount's decimal digits as written with 15 significant digits, so that
    // 2.675 counts as the half it is written as. A negative n rounds to tens, hundreds...
    static double ArredondaPar(double valor, qint16 casas);

    // Decimal counts from the value formats of the ERP configuration, MoedaBase and
    // OldMoeda from the company's base currency; the other members as documented below.
    clsMoeda();

    bool MoedaDupla() const { return m_MoedaDupla; }
    void setMoedaDupla(bool v) { m_MoedaDupla = v; }
    // IdMoeda of the second currency loaded by CarregaInfo; 0 when none.
    qint32 IdMoedaDupla() const { return m_IdMoedaDupla; }
    // Euros per unit of the second currency; 0 until one has been loaded.
    double TaxaConvOutraEuro() const { return m_TaxaConvOutraEuro; }
    void setTaxaConvOutraEuro(double v) { m_TaxaConvOutraEuro = v; }
    QString SiglaMoeda() const { return m_SiglaMoeda; }
    void setSiglaMoeda(const QString &v) { m_SiglaMoeda = v; }
    double OldTaxaConvEuro() const { return m_OldTaxaConvEuro; }
    void setOldTaxaConvEuro(double v) { m_OldTaxaConvEuro = v; }
    double TaxaConvActualEuro() const { return m_TaxaConvActualEuro; }
    void setTaxaConvActualEuro(double v) { m_TaxaConvActualEuro = v; }
    qint16 nDecOutra() const { return m_nDecOutra; }
    void setnDecOutra(qint16 v) { m_nDecOutra = v; }
    qint16 nDecEsc() const { return m_nDecEsc; }
    void setnDecEsc(qint16 v) { m_nDecEsc = v; }
    qint16 nDecEuro() const { return m_nDecEuro; }
    void setnDecEuro(qint16 v) { m_nDecEuro = v; }
    qint16 nDecBase() const { return m_nDecBase; }
    void setnDecBase(qint16 v) { m_nDecBase = v; }
    qint16 MoedaBase() const { return m_MoedaBase; }
    void setMoedaBase(qint16 v) { m_MoedaBase = v; }
    Connection *mAdoCn() const { return m_mAdoCn; }
    void setmAdoCn(Connection *db) { m_mAdoCn = db; }
    double OldTaxaConvEsc() const { return m_OldTaxaConvEsc; }
    void setOldTaxaConvEsc(double v) { m_OldTaxaConvEsc = v; }
    double TaxaConvActualEsc() const { return m_TaxaConvActualEsc; }
    void setTaxaConvActualEsc(double v) { m_TaxaConvActualEsc = v; }
    qint32 IdOldMoeda() const { return m_IdOldMoeda; }
    void setIdOldMoeda(qint32 v) { m_IdOldMoeda = v; }
    qint32 IdMoedaActual() const { return m_IdMoedaActual; }
    void setIdMoedaActual(qint32 v) { m_IdMoedaActual = v; }
    qint16 MoedaActual() const { return m_MoedaActual; }
    void setMoedaActual(qint16 v) { m_MoedaActual = v; }
    qint16 OldMoeda() const { return m_OldMoeda; }
    void setOldMoeda(qint16 v) { m_OldMoeda = v; }

    // Tipo picks the decimal counts of one call: 0 the object's own, 1 the unit-price
    // formats, any other value the value formats (ConversorMoeda) or the cost-price formats
    // (ConversorBase, ConversorDupMoeda). The object's counts are the same after the call.

    // An amount of the previous document currency (OldMoeda) in the current one (MoedaActual).
    double ConversorMoeda(double vValor, qint16 Tipo);
    // Makes kind iTipoMoeda (with currency MoedaActualID of table Moeda for kind 3, or as the
    // second currency) the current document currency, keeping the previous one. Reads
    // table Moeda on mAdoCn for kind 3 and for a second currency.
    void CarregaInfo(qint16 iTipoMoeda, qint32 MoedaActualID);
    // An amount of the current document currency in the base currency.
    double ConversorBase(double vValor, qint16 Tipo);
    // A Euro amount in the second currency, when both the document and the base currency
    // are the Euro; 0 otherwise.
    double ConversorDupMoeda(double vValor, qint16 Tipo);

private:
    bool m_MoedaDupla = false;
    qint32 m_IdMoedaDupla = 0;
    double m_TaxaConvOutraEuro = 0;
    QString m_SiglaMoeda;
    double m_OldTaxaConvEuro = 0;
    double m_TaxaConvActualEuro = 1;
    qint16 m_nDecOutra = 0;
    qint16 m_nDecEsc = 0;
    qint16 m_nDecEuro = 0;
    qint16 m_nDecBase = 0;
    qint16 m_MoedaBase = 0;
    Connection *m_mAdoCn = nullptr;
    double m_OldTaxaConvEsc = 0;
    double m_TaxaConvActualEsc = 1;
    qint32 m_IdOldMoeda = 0;
    qint32 m_IdMoedaActual = 0;
    qint16 m_MoedaActual = 0;
    qint16 m_OldMoeda = 0;
};
