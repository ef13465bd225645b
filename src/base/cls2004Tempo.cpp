/*
 * Turns a start and an end date with "HH:MM" times into whole hours, minutes and decimal hours
 * rounded to two places, and turns decimal hours back into hours and minutes. Calcula checks both
 * times with ValidaHora, which reads the digits through NumeroDaHora, before it stores anything.
 */
#include "cls2004Tempo.h"

#include "base/clsDatas.h"
#include "platform/system/Clock.h"

#include <cmath>

namespace {

qint32 part(const QString &hora, int from)
{
    return qint32(NumeroDaHora(hora.mid(from, 2)));
}

} // namespace

void cls2004Tempo::ConverteDecimal(const Currency &horas)
{
    // Exact in ten-thousandths: hours x 60 has at most four decimals.
    const qint64 scaled = horas.raw() * 60;
    qint64 m = scaled / Currency::Scale;
    const qint64 rest = scaled % Currency::Scale;
    const qint64 half = Currency::Scale / 2;
    // Integer division truncates toward zero, so rest has the sign of horas and each sign has its
    // own branch. An exact half goes to the even neighbour: 1.5 minutes becomes 2, and 10.5 stays
    // 10. Negative hours give negative fields.
    if (rest > half || (rest == half && m % 2 != 0))
        ++m;
    else if (rest < -half || (rest == -half && m % 2 != 0))
        --m;
    m_minutos = qint32(m % 60);
    m_horas = qint32(m / 60);
}

bool cls2004Tempo::ValidaHora(const QString &hora)
{
    if (hora.size() != 5) {
        m_mensagem = QStringLiteral("com tamanho inválido");
        return false;
    }
    if (hora.at(2) != QLatin1Char(':')) {
        m_mensagem = QStringLiteral("com formato inválido");
        return false;
    }
    if (part(hora, 0) > 23) {
        m_mensagem = QStringLiteral("com valor inválido");
        return false;
    }
    if (part(hora, 3) > 59) {
        m_mensagem = QStringLiteral("com Minutos inválidos");
        return false;
    }
    return true;
}

bool cls2004Tempo::Calcula(const QDateTime &dataIni, const QDateTime &dataFim, const QString &horaIni,
                           const QString &horaFim)
{
    if (!ValidaHora(horaIni)) {
        m_mensagem = QStringLiteral("Hora Inicial ") + m_mensagem;
        return false;
    }
    if (!ValidaHora(horaFim)) {
        m_mensagem = QStringLiteral("Hora Final ") + m_mensagem;
        return false;
    }
    if (dataIni > dataFim) {
        m_mensagem = QStringLiteral("Data Inicial superior à data final.");
        return false;
    }
    m_dataIni = dataIni;
    m_dataFim = dataFim;
    m_horaFim = part(horaFim, 0);
    m_horaIni = part(horaIni, 0);
    m_minutosFim = part(horaFim, 3);
    m_minutosIni = part(horaIni, 3);

    // Counted on the calendar, so a change of summer time does not shift the day count.
    const double span = double(dataIni.date().daysTo(dataFim.date())) +
        (dataFim.time().msecsSinceStartOfDay() - dataIni.time().msecsSinceStartOfDay()) / 86400000.0;
    qint64 dias = qint64(std::nearbyint(span)); // a half to the even neighbour
    qint64 e = qint64(m_horaFim) * 60 + m_minutosFim;
    const qint64 s = qint64(m_horaIni) * 60 + m_minutosIni;
    // An end time before the start time falls on the next day. For 22:00 to 06:00 on consecutive
    // dates, e is 360 and s is 1320, so one day is dropped and e becomes 1800, leaving 480
    // minutes: 8 h 0 min.
    if (e < s) {
        --dias;
        e += 1440;
    }
    const qint64 minutos = e - s;
    m_horas = qint32(dias * 24 + minutos / 60);
    m_minutos = qint32(minutos % 60);
    // Minutes become hundredths of an hour, rounded: 20 min gives 0.33 and 30 min gives 0.5.
    m_tempo = Currency(double(m_horas) + std::round(m_minutos * 100.0 / 60.0) / 100.0);

    // This check comes after every field is filled, so a refused span still leaves its dates,
    // Horas, Minutos and Tempo behind.
    if (dias < 0) {
        m_mensagem = QStringLiteral("Horário indicado é inválido.");
        return false;
    }
    return true;
}

bool cls2004Tempo::CalculaHora(const QString &horaIni, const QString &horaFim)
{
    const QDateTime hoje(Clock::Today(), QTime(0, 0));
    return Calcula(hoje, hoje, horaIni, horaFim);
}
