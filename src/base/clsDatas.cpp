/*
 * Keeps a document's issue, loading and unloading dates, each of which falls back to a reference
 * date, and its loading and unloading times, which fall back to the current time. Each set...
 * method stores its value and raises the matching flag. The readers pick the stored value or the
 * fallback by that flag. The hour and minute numbers are read from the time text through
 * NumeroDaHora.
 */
#include "clsDatas.h"

#include "platform/system/Clock.h"

namespace {

QString currentTime()
{
    return Clock::Now().time().toString(QStringLiteral("HH:mm"));
}

// The whole number at the start of the part (after blanks); anything that is not a digit
// reads as 0.
float digitsOf(const QString &part)
{
    int value = 0;
    // Only leading digits count, after blanks are trimmed: " 7" gives 7, "7:" gives 7, "" or "ab"
    // gives 0. Callers pass two characters, so value stays small.
    for (const QChar c : part.trimmed()) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return float(value);
}

} // namespace

float NumeroDaHora(const QString &parte)
{
    return digitsOf(parte);
}

const QDate &clsDatas::zeroDate()
{
    static const QDate date(1899, 12, 30);
    return date;
}

void clsDatas::setReferencia(const QDate &v)
{
    // The three dates are overwritten as well, so clearing a flag later falls back to this
    // reference and not to an older value.
    m_referencia = v;
    m_emissao = v;
    m_carga = v;
    m_descarga = v;
}

void clsDatas::setEmissao(const QDate &v)
{
    m_emissao = v;
    m_emissaoFixa = true;
}

void clsDatas::setCarga(const QDate &v)
{
    m_carga = v;
    m_cargaFixa = true;
}

void clsDatas::setDescarga(const QDate &v)
{
    m_descarga = v;
    m_descargaFixa = true;
}

QString clsDatas::HoraCarga() const
{
    // While the time is not flagged, the clock is read again on each call.
    return m_horaCargaFixa ? m_horaCarga : currentTime();
}

void clsDatas::setHoraCarga(const QString &v)
{
    m_horaCarga = v;
    m_horaCargaFixa = true;
}

QString clsDatas::HoraDescarga() const
{
    return m_horaDescargaFixa ? m_horaDescarga : currentTime();
}

void clsDatas::setHoraDescarga(const QString &v)
{
    m_horaDescarga = v;
    m_horaDescargaFixa = true;
}

float clsDatas::CargaHoras() const
{
    return NumeroDaHora(HoraCarga().mid(0, 2));
}

float clsDatas::CargaMinutos() const
{
    return NumeroDaHora(HoraCarga().mid(3, 2));
}

float clsDatas::DescargaHoras() const
{
    return NumeroDaHora(HoraDescarga().mid(0, 2));
}

float clsDatas::DescargaMinutos() const
{
    return NumeroDaHora(HoraDescarga().mid(3, 2));
}
