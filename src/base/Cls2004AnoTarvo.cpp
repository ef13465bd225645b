/*
 * Holds one billing year's settings in a single global record. Setting the currency updates its
 * two flags and chooses the default amount format. splitFormat parses each format setting into a
 * display format and its decimal places. AjustaUser adjusts the state's rights for each user, and
 * GuardaValores/ReporValores restore a kept copy through the setters.
 */
#include "Cls2004AnoTarvo.h"

#include "base/LeadingNumber.h"

#include <cmath>
#include <exception>
#include <limits>

namespace {

// The format before the first ":" and the places after it; without ":" the whole text
// and the count of characters after its first ".".
void splitFormat(const QString &setting, QString *format, qint16 *places)
{
    // With a colon, the decimal places come from the number after it. For example, "#,##0.00:2"
    // gives the format "#,##0.00" and 2 places, and "#,##0.0:0" gives 0 places despite its ".0".
    const qsizetype colon = setting.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        *format = setting.left(colon);
        double n = 0;
        try {
            n = LeadingNumber(setting.mid(colon + 1));
        } catch (const std::exception &) {
            // Places beyond a double's range are no setting: none, as for a text without a number.
        }
        // The number is rounded to an integer before the range check, so 40000 or -32768 gives 0
        // places.
        n = std::nearbyint(n);
        // Decimal places beyond 16 bits are no setting: keep none rather than wrap.
        *places = std::fabs(n) <= std::numeric_limits<qint16>::max() ? qint16(n) : qint16(0);
        return;
    }
    *format = setting;
    const qsizetype dot = setting.indexOf(QLatin1Char('.'));
    *places = dot < 0 ? qint16(0) : qint16(std::min<qsizetype>(setting.size() - dot - 1, 32767));
}

} // namespace

QString Cls2004AnoTarvo::UnidadeMoeda() const
{
    return m_moeda == 1 ? QStringLiteral("EUR") : QStringLiteral("PTE");
}

QString Cls2004AnoTarvo::NomeMoeda() const
{
    return m_moeda == 1 ? QStringLiteral("Euros") : QStringLiteral("Escudos");
}

void Cls2004AnoTarvo::setMoeda(qint16 v)
{
    m_moeda = v == 1 ? 1 : 0;
    m_euros = m_moeda == 1;
    m_escudos = !m_euros;
}

void Cls2004AnoTarvo::setEstado(qint16 v)
{
    m_estado = v;
    m_movimenta = v == 0;
}

void Cls2004AnoTarvo::setFormatoMoeda(const QString &v)
{
    QString setting = v;
    if (setting.trimmed().isEmpty())
        setting = m_moeda != 0 ? QStringLiteral("#,##0.00:2") : QStringLiteral("#,##0.0:0");
    splitFormat(setting, &m_formatoMoeda, &m_casasDecimais);
}

void Cls2004AnoTarvo::setFormatoValores(const QString &v)
{
    QString setting = v;
    if (setting.trimmed().isEmpty())
        setting = QStringLiteral("#,##0.000:3");
    splitFormat(setting, &m_formatoValores, &m_valoresDecimais);
}

void Cls2004AnoTarvo::AjustaUser(bool supervisor)
{
    if (m_estado == 1)
        m_movimenta = supervisor;
    // Only state 3 with a non-supervisor denies entry. Movimenta changes only in state 1, so call
    // this after setEstado, which would otherwise overwrite it.
    m_podeEntrar = !(m_estado == 3 && !supervisor);
}

void Cls2004AnoTarvo::GuardaValores()
{
    m_copia.ano = Ano();
    m_copia.estado = Estado();
    m_copia.moeda = Moeda();
    m_copia.movimenta = Movimenta();
    m_copia.podeEntrar = PodeEntrar();
    m_copia.casasDecimais = CasasDecimais();
    m_copia.formatoMoeda = FormatoMoeda();
    m_copia.formatoValores = FormatoValores();
    m_copia.unidadeMoeda = UnidadeMoeda();
    m_copia.valoresDecimais = ValoresDecimais();
}

void Cls2004AnoTarvo::ReporValores()
{
    setAno(m_copia.ano);
    setEstado(m_copia.estado);
    // setMoeda runs before setFormatoMoeda so that a blank kept format takes the default of the
    // kept currency.
    setMoeda(m_copia.moeda);
    setMovimenta(m_copia.movimenta);
    setPodeEntrar(m_copia.podeEntrar);
    setFormatoMoeda(m_copia.formatoMoeda);
    setFormatoValores(m_copia.formatoValores);
    setCasasDecimais(m_copia.casasDecimais);
    setUnidadeMoeda(m_copia.unidadeMoeda);
    setValoresDecimais(m_copia.valoresDecimais);
}

Cls2004AnoTarvo &AnoTarvo()
{
    static Cls2004AnoTarvo ano;
    return ano;
}
