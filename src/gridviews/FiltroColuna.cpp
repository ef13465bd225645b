/*
 * Encodes and parses the filter text of a single condition. Codifica joins the five fields inside
 * parentheses with CR separators. Le finds the four separators and the closing parenthesis in
 * order and splits the text back into a Condicao.
 */
#include "FiltroColuna.h"

#include "base/LeadingNumber.h"

#include <QStringList>

namespace FiltroColuna {

QString TextoOperador(int op)
{
    static const QStringList textos = {
        QStringLiteral("No Intervalo "),     QStringLiteral("Contem "),           QStringLiteral("Iqual a "),
        QStringLiteral("Maior ou Iqual a "), QStringLiteral("Menor ou Iqual a "), QStringLiteral("Maior do que "),
        QStringLiteral("Menor do que "),     QStringLiteral("Diferente de "),     QStringLiteral("Fora do Intervalo "),
        QStringLiteral("Não Contem "),
    };
    // Codes outside 0 to 9 give an empty text.
    return op >= 0 && op < textos.size() ? textos.at(op) : QString();
}

QString Codifica(int n, int op, const QString &valor, const QString &limite, int conn)
{
    if (n < 1 || n > 4)
        return {};
    const QChar cr(13);
    auto clean = [&](QString s) { return s.replace(cr, QLatin1Char(' ')); };
    // Example: n 2, op 1, value " abc ", limit "" and conn 1 give "(2", CR, "1", CR, "abc", CR,
    // CR, "1)".
    return QLatin1Char('(') + QString::number(n) + cr + QString::number(op) + cr + clean(valor.trimmed()) + cr +
        clean(limite) + cr + QString::number(conn) + QLatin1Char(')');
}

namespace {

int Numero16(const QString &s)
{
    try {
        const double d = LeadingNumber(s);
        // The field's value is rounded to a qint16; if either call throws, the sentinel below is
        // returned.
        return int(RoundedInteger<qint16>(d));
    } catch (...) {
        return -32768; // out of range: no operator, no condition number
    }
}

} // namespace

bool Le(const QString &texto, Condicao &c, bool *malformado)
{
    if (malformado)
        *malformado = false;
    if (texto.trimmed().isEmpty() || !texto.startsWith(QLatin1Char('(')))
        return false;
    const QChar cr(13);
    const qsizetype p1 = texto.indexOf(cr, 1);
    const qsizetype p2 = p1 < 0 ? -1 : texto.indexOf(cr, p1 + 1);
    const qsizetype p3 = p2 < 0 ? -1 : texto.indexOf(cr, p2 + 1);
    const qsizetype p4 = p3 < 0 ? -1 : texto.indexOf(cr, p3 + 1);
    // The closing parenthesis is searched for only after the fourth separator, so a ')' inside the
    // value or the limit does not end the text early.
    const qsizetype pc = p4 < 0 ? -1 : texto.indexOf(QLatin1Char(')'), p4 + 1);
    if (pc < 0) {
        if (malformado)
            *malformado = true;
        return false;
    }
    // Each field lies between its delimiters; anything after the closing parenthesis is ignored.
    c.n = Numero16(texto.mid(1, p1 - 1));
    c.op = Numero16(texto.mid(p1 + 1, p2 - p1 - 1));
    c.valor = texto.mid(p2 + 1, p3 - p2 - 1);
    c.limite = texto.mid(p3 + 1, p4 - p3 - 1);
    c.conn = Numero16(texto.mid(p4 + 1, pc - p4 - 1));
    return true;
}

} // namespace FiltroColuna
