#pragma once

#include <QDate>
#include <QString>

// The number that the two characters of an hour or a minute hold: a leading whole number
// after blanks, 0 when none ("7:" is 7, "ab" is 0).
float NumeroDaHora(const QString &parte);

// The issue, loading and unloading dates of a document, each falling back to one
// reference date until it is set on its own, and the loading and unloading times
// ("HH:MM"), which fall back to the current time (Clock::Now()) until they are set.
// A value type; nothing fails.
class clsDatas
{
public:
    // Stores the reference and also the three dates (a date set on its own before is
    // replaced); the flags stay as they are.
    void setReferencia(const QDate &v);

    // Setting a date sets its flag; reading gives the stored date while the flag is true,
    // else the reference.
    QDate Emissao() const { return m_emissaoFixa ? m_emissao : m_referencia; }
    void setEmissao(const QDate &v);
    QDate Carga() const { return m_cargaFixa ? m_carga : m_referencia; }
    void setCarga(const QDate &v);
    QDate Descarga() const { return m_descargaFixa ? m_descarga : m_referencia; }
    void setDescarga(const QDate &v);

    bool EmissaoFixa() const { return m_emissaoFixa; }
    void setEmissaoFixa(bool v) { m_emissaoFixa = v; }
    bool CargaFixa() const { return m_cargaFixa; }
    void setCargaFixa(bool v) { m_cargaFixa = v; }
    bool DescargaFixa() const { return m_descargaFixa; }
    void setDescargaFixa(bool v) { m_descargaFixa = v; }

    // Stored unchanged (no test of the form) and flagged; read back while flagged, else
    // the current time as "HH:MM".
    QString HoraCarga() const;
    void setHoraCarga(const QString &v);
    QString HoraDescarga() const;
    void setHoraDescarga(const QString &v);
    bool HoraCargaFixa() const { return m_horaCargaFixa; }
    void setHoraCargaFixa(bool v) { m_horaCargaFixa = v; }
    bool HoraDescargaFixa() const { return m_horaDescargaFixa; }
    void setHoraDescargaFixa(bool v) { m_horaDescargaFixa = v; }

    // Characters 1-2 and 4-5 of the time read as numbers (non-digits read as 0).
    float CargaHoras() const;
    float CargaMinutos() const;
    float DescargaHoras() const;
    float DescargaMinutos() const;

private:
    static const QDate &zeroDate();

    QDate m_referencia = zeroDate();
    QDate m_emissao = zeroDate();
    QDate m_carga = zeroDate();
    QDate m_descarga = zeroDate();
    bool m_emissaoFixa = false;
    bool m_cargaFixa = false;
    bool m_descargaFixa = false;
    QString m_horaCarga;
    QString m_horaDescarga;
    bool m_horaCargaFixa = false;
    bool m_horaDescargaFixa = false;
};
