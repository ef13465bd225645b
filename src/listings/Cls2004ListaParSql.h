#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The numbered values a screen hands to a listing run (the selected document, the work
// station, the period, the list's filter...), read back by the script processor and the
// parameter prompts through references "P:n" or "P:n|default".
//
// A value object: no connection, no events. Numbers start at 1; a number of 0 or below
// names no slot, so storing under it does nothing and reading it gives the default.
class Cls2004ListaParSql
{
public:
    // " 1 = 0 " until the caller sets another condition; replaces the script token "[$$]".
    QString SQLFiltro() const { return m_sqlFiltro; }
    void setSQLFiltro(const QString &v) { m_sqlFiltro = v; }

    // The highest number stored so far; 0 for a new list.
    qint32 NumeroParametros() const { return m_numero; }

    // Stores a copy of the value under the number, growing the list as needed.
    void InserirParametro(qint32 numero, const QVariant &valor);
    // The value stored under the number (an unfilled slot below the highest number is the
    // empty value), or the default as text when the number is above the highest.
    QVariant LerParametro(qint32 numero, const QString &defeito) const;
    // A text that begins with "P:" (any case) is a reference: the parameter's value as text,
    // or the default after "|" (looked for in the fourth position only, so only after a
    // one-digit number). Any other text comes back unchanged.
    QString ParametroInterno(const QString &texto) const;

    // The plain text of a stored value: a whole double without decimals, numbers in the C
    // locale, the empty value as "".
    static QString TextoDeValor(const QVariant &valor);

private:
    QString m_sqlFiltro = QStringLiteral(" 1 = 0 ");
    qint32 m_numero = 0;
    QVector<QVariant> m_valores;
};
