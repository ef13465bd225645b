#pragma once

// What the two document writers (documents/general and documents/production) share to write
// their statements: the line-break characters of their texts, numbers and texts as their
// statements carry them, and the sums of a document's lines that both write into its
// totals. Their error convention is base/ComErro.h.

#include "base/Currency.h"
#include "base/LiteralNumero.h"

#include <QChar>
#include <QString>
#include <QVariant>

class Connection;

namespace AutoDoc {

inline const QChar CR(13);
inline const QString CRLF = QStringLiteral("\r\n");

// Lines are sent as multi-row INSERTs: one statement a batch, a batch sent once its rows'
// statements pass this many characters.
inline constexpr int TamanhoLote = 10000;

// A quantity or measure as SQL text: up to 15 significant digits, "." as decimal mark.
using Literal::Num;
// A currency amount as SQL text, with its four decimals.
inline QString Num(Currency v)
{
    return v.ToString();
}
// A text bound as a parameter, as TextoSQLTamanho would have written it (apostrophes as
// acute accents, cut to `tamanho` characters; no cut when tamanho is 0). Never NULL.
QVariant Texto(const QString &t, qint16 tamanho = 0);

// The sums over the lines of one document that go into its header's totals.
struct SomasDocumento
{
    Currency Peso;
    Currency Area;
    Currency Volume;
    Currency Comissao;
};
// Reads them (weight, area and volume of the products times the quantities, and the
// commissions) for document IdDocumento; all zero for a document without product lines.
// Throws the database's error.
SomasDocumento LeSomasDocumento(Connection &db, qint32 IdDocumento);

} // namespace AutoDoc
