/*
 * Keeps the parameter values in a vector indexed directly by number, leaving slot 0 unused. It
 * resolves "P:n" references by parsing the number and default, then picking the stored value or
 * the default, then rendering it as text.
 */
#include "Cls2004ListaParSql.h"

#include "base/LeadingNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

void Cls2004ListaParSql::InserirParametro(qint32 numero, const QVariant &valor)
{
    if (numero <= 0)
        return;
    if (numero > m_numero) {
        // Storing 3 in a new list grows it to four slots; slots 1 and 2 stay empty values and read
        // back as "".
        m_valores.resize(numero + 1);
        m_numero = numero;
    }
    m_valores[numero] = valor;
}

QVariant Cls2004ListaParSql::LerParametro(qint32 numero, const QString &defeito) const
{
    if (numero <= 0 || numero > m_numero)
        return QVariant(defeito);
    return m_valores.at(numero);
}

QString Cls2004ListaParSql::ParametroInterno(const QString &texto) const
{
    if (texto.left(2).toUpper() != QLatin1String("P:"))
        return texto;
    // Read wide and clamp, so that an absurd number is simply one above every slot.
    double lido = 0;
    try {
        lido = LeadingNumber(texto.mid(2));
    } catch (...) {
        // Beyond any number: above every slot, as the comment above says.
        lido = std::numeric_limits<double>::infinity();
    }
    qint32 numero = std::numeric_limits<qint32>::max();
    if (std::isfinite(lido))
        numero =
            static_cast<qint32>(std::clamp(std::nearbyint(lido), -1.0, double(std::numeric_limits<qint32>::max())));
    QString defeito;
    if (texto.size() > 3 && texto.at(3) == QLatin1Char('|'))
        defeito = texto.mid(4);
    return TextoDeValor(LerParametro(numero, defeito));
}

QString Cls2004ListaParSql::TextoDeValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // Below 1e15 the whole value converts exactly, so 3.0 gives "3"; 2.5 gives "2.5" and 1e20
        // gives "1e+20".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    default: return valor.toString();
    }
}
