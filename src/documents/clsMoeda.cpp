/*
 * Converts document amounts between the company's base currency, the document's current and
 * previous currencies and a second currency quoted against the Euro, reading rates from table
 * Moeda. CarregaInfo moves the current kind, id and rates into the Old members before loading new
 * ones, and ConversorMoeda then carries an amount from the old currency through the base currency
 * into the new one. Each conversion saves the four decimal counts in a CasasGuardadas, swaps in
 * the counts its Tipo selects, and rounds each step with ArredondaPar on the Fixo form of the
 * amount.
 */
#include "clsMoeda.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/Currency.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <cmath>

namespace {

// The four decimal counts of one conversion, put back when the call ends.
class CasasGuardadas
{
public:
    // The counts are copied here and written back by the destructor, which also runs when a
    // conversion throws, so a Tipo's counts never outlive the call.
    explicit CasasGuardadas(clsMoeda &m)
        : m_m(m)
        , m_base(m.nDecBase())
        , m_esc(m.nDecEsc())
        , m_euro(m.nDecEuro())
        , m_outra(m.nDecOutra())
    {
    }
    ~CasasGuardadas()
    {
        m_m.setnDecBase(m_base);
        m_m.setnDecEsc(m_esc);
        m_m.setnDecEuro(m_euro);
        m_m.setnDecOutra(m_outra);
    }
    // Not copyable, so only one object writes the saved counts back.
    CasasGuardadas(const CasasGuardadas &) = delete;
    CasasGuardadas &operator=(const CasasGuardadas &) = delete;

private:
    clsMoeda &m_m;
    qint16 m_base, m_esc, m_euro, m_outra;
};

void aplicaFormatos(clsMoeda &m, const QString &base, const QString &esc, const QString &euro, const QString &outra)
{
    // Each count is the decimal count of the matching format text: base, Escudo, Euro, then other
    // currency.
    m.setnDecBase(NumeroDecimais(base));
    m.setnDecEsc(NumeroDecimais(esc));
    m.setnDecEuro(NumeroDecimais(euro));
    m.setnDecOutra(NumeroDecimais(outra));
}

// Tipo 1: unit prices; any other non-zero Tipo: values (ConversorMoeda) or cost prices.
void aplicaTipo(clsMoeda &m, qint16 tipo, bool custos)
{
    const ConfigBase &c = ConfigGlobal();
    // Tipo 0 keeps whatever counts the object already has.
    if (tipo == 0)
        return;
    if (tipo == 1)
        aplicaFormatos(m, c.PvpFormato(), c.PVPEscudos(), c.PVPEuros(), c.PVPOutras());
    else if (custos)
        aplicaFormatos(m, c.PrFinFormato(), c.PrFinEscudos(), c.PRFinEuros(), c.PrFinOutras());
    else
        aplicaFormatos(m, c.VendasFormato(), c.VendasEscudos(), c.VendasEuros(), c.VendasOutras());
}

double taxaLida(const Recordset &rs, const QString &campo)
{
    const double taxa = TextoParaValor(rs.Text(campo)).toDouble();
    // A stored rate of 0 reads as 1, so it leaves amounts unchanged instead of zeroing them or
    // dividing by zero.
    return taxa == 0 ? 1.0 : taxa;
}

} // namespace

double clsMoeda::Fixo(double valor)
{
    // The 'g' format with 15 significant digits drops the binary tail of the double before
    // TextoParaValor reads it back.
    return TextoParaValor(QString::number(valor, 'g', 15)).toDouble();
}

double clsMoeda::ArredondaPar(double valor, qint16 casas)
{
    // NaN and infinities are raised as an overflow error before any rounding is attempted.
    if (!std::isfinite(valor))
        throw RuntimeError::overflow();
    // The scaled amount is read from its 15 significant digits, so that the binary noise of
    // 2.675 * 100 (267.49999999999997) does not decide the tie.
    const double escala = std::pow(10.0, casas);
    const double escalado = QString::number(valor * escala, 'g', 15).toDouble();
    // Worked example: 2.675 at 2 decimals scales to 267.5 after the 15-digit pass, the tie goes to
    // the even 268, and the result is 2.68.
    return Currency::RoundHalfEven(escalado) / escala;
}

clsMoeda::clsMoeda()
{
    const ConfigBase &c = ConfigGlobal();
    // The previous currency starts equal to the base, so a ConversorMoeda call before any
    // CarregaInfo converts nothing and only rounds.
    aplicaFormatos(*this, c.VendasFormato(), c.VendasEscudos(), c.VendasEuros(), c.VendasOutras());
    m_MoedaBase = DadosEmpresa().MoedaBase();
    m_OldMoeda = m_MoedaBase;
}

double clsMoeda::ConversorMoeda(double vValor, qint16 Tipo)
{
    const CasasGuardadas guarda(*this);
    aplicaTipo(*this, Tipo, false);

    // This is the result when MoedaActual is none of 1, 2 or 3: the amount rounded to the base
    // decimals, with no conversion.
    double resultado = ArredondaPar(Fixo(vValor), m_nDecBase);
    double base = 0;
    // Step one brings the amount from OldMoeda into the base currency; an old kind with no branch
    // below leaves base at 0.
    if (m_OldMoeda == m_MoedaBase) {
        base = vValor;
    } else if (m_MoedaBase == 1) {
        if (m_OldMoeda == 2)
            base = ArredondaPar(Fixo(vValor) * TaxaEscudo, m_nDecBase);
        else if (m_OldMoeda == 3)
            base = ArredondaPar(Fixo(vValor) * m_OldTaxaConvEsc, m_nDecBase);
    } else if (m_MoedaBase == 2) {
        // Worked example with a Euro base: 1000 Escudos divided by 200.482 give 4.98798..., which
        // two base decimals round to 4.99.
        if (m_OldMoeda == 1)
            base = ArredondaPar(Fixo(vValor) / TaxaEscudo, m_nDecBase);
        else if (m_OldMoeda == 3)
            base = ArredondaPar(Fixo(vValor) * m_OldTaxaConvEuro, m_nDecBase);
    }

    // Step two takes the base amount into the current currency, rounded to that currency's own
    // decimal count.
    switch (m_MoedaActual) {
    case 1:
        resultado =
            m_MoedaBase == 1 ? ArredondaPar(Fixo(base), m_nDecEsc) : ArredondaPar(Fixo(base) * TaxaEscudo, m_nDecEsc);
        break;
    case 2:
        resultado =
            m_MoedaBase == 2 ? ArredondaPar(Fixo(base), m_nDecEuro) : ArredondaPar(Fixo(base) / TaxaEscudo, m_nDecEuro);
        break;
    case 3:
        if (m_MoedaBase == 1 || m_MoedaBase == 2) {
            // Kind 3 rates hold base units per unit of the other currency, so the base amount is
            // divided by the rate that matches the base; a rate of 0 counts as 1.
            double taxa = m_MoedaBase == 1 ? m_TaxaConvActualEsc : m_TaxaConvActualEuro;
            if (taxa == 0)
                taxa = 1;
            resultado = ArredondaPar(Fixo(base) / taxa, m_nDecOutra);
        }
        break;
    default: break;
    }
    return resultado;
}

void clsMoeda::CarregaInfo(qint16 iTipoMoeda, qint32 MoedaActualID)
{
    // Dupla loads a second currency for a Euro document and needs a positive id and MoedaDupla
    // set; it leaves the current rates at 1 and fills only the second-currency members.
    const bool dupla = iTipoMoeda == 2 && MoedaActualID > 0 && m_MoedaDupla;

    // The previous kind, id and rates are saved before anything is overwritten, because
    // ConversorMoeda converts from them.
    m_OldMoeda = m_MoedaActual;
    m_OldTaxaConvEsc = m_TaxaConvActualEsc;
    m_OldTaxaConvEuro = m_TaxaConvActualEuro;
    m_IdOldMoeda = m_IdMoedaActual;
    m_MoedaActual = iTipoMoeda;

    if (iTipoMoeda == 3) {
        m_IdMoedaActual = MoedaActualID;
    } else {
        m_IdMoedaActual = 0;
        m_TaxaConvActualEsc = 1;
        m_TaxaConvActualEuro = 1;
        if (!dupla)
            return;
    }

    // Only kind 3 and a second currency reach this point; without a connection the call raises
    // runtime error 91.
    if (m_mAdoCn == nullptr)
        throw RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    const Recordset rs = m_mAdoCn->Query(QStringLiteral("SELECT TxConvEsc,TxConvEuro, CodMoeda FROM ") + TbMoeda +
                                             QStringLiteral(" WHERE IdMoeda = ?"),
                                         {MoedaActualID});
    // An unknown id clears the second currency or, for kind 3, resets rates, code and id while
    // MoedaActual stays 3.
    if (rs.IsEOF()) {
        if (dupla) {
            m_IdMoedaDupla = 0;
            m_TaxaConvOutraEuro = 1;
        } else {
            m_TaxaConvActualEsc = 1;
            m_TaxaConvActualEuro = 1;
            m_SiglaMoeda.clear();
            m_IdMoedaActual = 0;
        }
        return;
    }
    if (dupla) {
        m_IdMoedaDupla = MoedaActualID;
        m_TaxaConvOutraEuro = taxaLida(rs, QStringLiteral("TxConvEuro"));
    } else {
        m_TaxaConvActualEsc = taxaLida(rs, QStringLiteral("TxConvEsc"));
        m_TaxaConvActualEuro = taxaLida(rs, QStringLiteral("TxConvEuro"));
        m_SiglaMoeda = rs.Text(QStringLiteral("CodMoeda")).trimmed();
    }
}

double clsMoeda::ConversorBase(double vValor, qint16 Tipo)
{
    const CasasGuardadas guarda(*this);
    aplicaTipo(*this, Tipo, true);

    // The same currency returns the amount as given, neither passed through Fixo nor rounded.
    if (m_MoedaActual == m_MoedaBase)
        return vValor;
    // Rates multiply here, the inverse of ConversorMoeda's division into kind 3; any pairing not
    // listed gives 0.
    if (m_MoedaBase == 1) {
        if (m_MoedaActual == 2)
            return ArredondaPar(Fixo(vValor) * TaxaEscudo, m_nDecBase);
        if (m_MoedaActual == 3)
            return ArredondaPar(Fixo(vValor) * m_TaxaConvActualEsc, m_nDecBase);
        return 0;
    }
    if (m_MoedaBase == 2) {
        if (m_MoedaActual == 1)
            return ArredondaPar(Fixo(vValor) / TaxaEscudo, m_nDecBase);
        if (m_MoedaActual == 3)
            return ArredondaPar(Fixo(vValor) * m_TaxaConvActualEuro, m_nDecBase);
        return 0;
    }
    return 0;
}

double clsMoeda::ConversorDupMoeda(double vValor, qint16 Tipo)
{
    const CasasGuardadas guarda(*this);
    aplicaTipo(*this, Tipo, true);

    if (m_MoedaActual != 2 || m_MoedaBase != 2)
        return 0;
    // The rate is 0 until CarregaInfo loads a second currency, so calling before that raises
    // runtime error 11 instead of dividing.
    if (m_TaxaConvOutraEuro == 0)
        throw RuntimeError(11, QStringLiteral("Division by zero"));
    return ArredondaPar(Fixo(vValor) / m_TaxaConvOutraEuro, m_nDecBase);
}
