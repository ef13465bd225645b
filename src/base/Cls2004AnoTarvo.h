#pragma once

#include <QString>
#include <QtGlobal>

// One billing year of the ERP: year, currency with its formats and decimal places, state,
// and whether the current user may enter the year and post in it. One global instance,
// AnoTarvo(); nothing in this system fills it, so the report macros read an empty year
// and "Escudos". A value type; nothing fails. User-interface thread only.
class Cls2004AnoTarvo
{
public:
    bool Valido() const { return m_valido; }
    void setValido(bool v) { m_valido = v; }
    qint16 ValoresDecimais() const { return m_valoresDecimais; }
    void setValoresDecimais(qint16 v) { m_valoresDecimais = v; }
    // "EUR" for the euro, else "PTE"; writing it changes nothing the record answers.
    QString UnidadeMoeda() const;
    void setUnidadeMoeda(const QString &v) { m_unidadeMoeda = v; }
    qint16 CasasDecimais() const { return m_casasDecimais; }
    void setCasasDecimais(qint16 v) { m_casasDecimais = v; }
    // A format setting is a display format, optionally ":" and its decimal places
    // ("#,##0.00:2"). Blank takes the default ("#,##0.000:3"); without ":" the decimal
    // places are the characters after the first ".". Sets ValoresDecimais.
    QString FormatoValores() const { return m_formatoValores; }
    void setFormatoValores(const QString &v);
    // The same for amounts, default "#,##0.00:2" for the euro and "#,##0.0:0" for the
    // escudo; sets CasasDecimais.
    QString FormatoMoeda() const { return m_formatoMoeda; }
    void setFormatoMoeda(const QString &v);
    bool PodeEntrar() const { return m_podeEntrar; }
    void setPodeEntrar(bool v) { m_podeEntrar = v; }
    bool Movimenta() const { return m_movimenta; }
    void setMovimenta(bool v) { m_movimenta = v; }
    // 1 euro; any other value stores 0, the escudo.
    qint16 Moeda() const { return m_moeda; }
    void setMoeda(qint16 v);
    QString NomeMoeda() const;
    bool Euros() const { return m_euros; }
    bool ESCUDOS() const { return m_escudos; }
    // 0 open, 1 posting for supervisors, 3 entering for supervisors, other closed for
    // posting. Writing it sets Movimenta (true only for 0).
    qint16 Estado() const { return m_estado; }
    void setEstado(qint16 v);
    QString Ano() const { return m_ano; }
    void setAno(const QString &v) { m_ano = v; }

    // The user's rights in the year: state 1 posts only for supervisors; state 3 lets
    // only supervisors enter. Any object with Supervisor() will do (cls2004UserTarvo).
    template<typename User>
    void AjustaUser(const User &user)
    {
        AjustaUser(bool(user.Supervisor()));
    }
    void AjustaUser(bool supervisor);

    // Keeps the ten values of the year, and writes them back (state before Movimenta,
    // formats before their decimal places, so the kept values win).
    void GuardaValores();
    void ReporValores();

private:
    bool m_valido = false;
    qint16 m_valoresDecimais = 0;
    QString m_unidadeMoeda;
    qint16 m_casasDecimais = 0;
    QString m_formatoValores;
    QString m_formatoMoeda;
    bool m_podeEntrar = false;
    bool m_movimenta = false;
    qint16 m_moeda = 0;
    bool m_euros = false;
    bool m_escudos = false;
    qint16 m_estado = 0;
    QString m_ano;

    struct Copia
    {
        QString ano;
        qint16 estado = 0;
        qint16 moeda = 0;
        bool movimenta = false;
        bool podeEntrar = false;
        qint16 casasDecimais = 0;
        QString formatoMoeda;
        QString formatoValores;
        QString unidadeMoeda;
        qint16 valoresDecimais = 0;
    } m_copia;
};

// The one billing-year record of the run, created on first use.
Cls2004AnoTarvo &AnoTarvo();
