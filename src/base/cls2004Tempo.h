#pragma once

#include "base/Currency.h"

#include <QDateTime>
#include <QString>

// Elapsed time between a start and an end date and "HH:MM" time, as whole hours plus
// minutes and as decimal hours. Refusals answer false and leave their text in Mensagem;
// nothing throws.
class cls2004Tempo
{
public:
    QString Mensagem() const { return m_mensagem; }
    void setMensagem(const QString &v) { m_mensagem = v; }
    qint32 Minutos() const { return m_minutos; }
    void setMinutos(qint32 v) { m_minutos = v; }
    qint32 Horas() const { return m_horas; }
    void setHoras(qint32 v) { m_horas = v; }
    Currency Tempo() const { return m_tempo; }
    void setTempo(Currency v) { m_tempo = v; }
    qint32 MinutosIni() const { return m_minutosIni; }
    void setMinutosIni(qint32 v) { m_minutosIni = v; }
    qint32 MinutosFim() const { return m_minutosFim; }
    void setMinutosFim(qint32 v) { m_minutosFim = v; }
    qint32 HoraFim() const { return m_horaFim; }
    void setHoraFim(qint32 v) { m_horaFim = v; }
    qint32 HoraIni() const { return m_horaIni; }
    void setHoraIni(qint32 v) { m_horaIni = v; }
    QDateTime DataFim() const { return m_dataFim; }
    void setDataFim(const QDateTime &v) { m_dataFim = v; }
    QDateTime DataIni() const { return m_dataIni; }
    void setDataIni(const QDateTime &v) { m_dataIni = v; }

    // Decimal hours to Horas and Minutos (the minutes rounded, a half to the even
    // neighbour: 0.175 is 0 h 10 min). Tempo is not touched.
    void ConverteDecimal(const Currency &horas);

    // Checks both times, then fills DataIni/DataFim, the hour and minute fields, Horas,
    // Minutos and Tempo (decimal hours, two places). An end time earlier than the start
    // time falls on the next day. False, with Mensagem, for a bad time ("Hora Inicial ...",
    // "Hora Final ..."), a start date after the end date, or an end before the start.
    bool Calcula(const QDateTime &dataIni, const QDateTime &dataFim, const QString &horaIni, const QString &horaFim);
    // Calcula on today (Clock::Today()): an end time earlier than the start is refused.
    bool CalculaHora(const QString &horaIni, const QString &horaFim);
    // "HH:MM" with hours up to 23 and minutes up to 59; false with Mensagem otherwise.
    bool ValidaHora(const QString &hora);

private:
    QString m_mensagem;
    qint32 m_minutos = 0;
    qint32 m_horas = 0;
    Currency m_tempo;
    qint32 m_minutosIni = 0;
    qint32 m_minutosFim = 0;
    qint32 m_horaFim = 0;
    qint32 m_horaIni = 0;
    QDateTime m_dataFim;
    QDateTime m_dataIni;
};
