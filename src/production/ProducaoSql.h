#pragma once

// The values the production postings bind beside those of clsMoveStockSql.h (TextoLigado,
// NumLigado, HojeLigado; Frase and Executa to join and run the pieces), each as the literal
// it replaces stored it, so that binding changes what a statement's text is but not what it
// writes: the statement of one shape stays prepared on the connection from one posting to
// the next.

#include "stock/clsMoveStockSql.h"

#include "base/Currency.h"

#include <QDate>
#include <QVariant>

namespace ProducaoSql {

// A date as DataSQL stored it: 'yyyy-MM-dd', the zero date (1899-12-30) for none.
inline QVariant DataGravada(const QDate &d)
{
    return (d.isValid() ? d : QDate(1899, 12, 30)).toString(QStringLiteral("yyyy-MM-dd"));
}

// An amount of four decimals: a double holds each exactly enough for every engine to take
// the number its literal (Currency::ToString) wrote.
inline QVariant Quantia(Currency c)
{
    return c.toDouble();
}

// A key or code.
inline QVariant Chave(qint64 id)
{
    return id;
}

} // namespace ProducaoSql
