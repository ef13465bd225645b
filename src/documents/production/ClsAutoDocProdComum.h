#pragma once

// What the sources of the production document writer share: the line-break characters of
// its texts, numbers and texts as its statements carry them, and its error conventions.

#include "ClsAutoDocProd.h"

#include <QChar>
#include <QString>
#include <QVariant>

#include <exception>

namespace AutoDocProd {

inline const QChar CR(13);
inline const QString CRLF = QStringLiteral("\r\n");

// A quantity or measure as SQL text: up to 15 significant digits, "." as decimal mark.
QString Num(double v);
// A currency amount as SQL text, with its four decimals.
inline QString Num(Currency v) { return v.ToString(); }
// A text bound as a parameter, as TextoSQLTamanho would have written it (apostrophes as
// acute accents, cut to `tamanho` characters; no cut when tamanho is 0). Never NULL.
QVariant Texto(const QString &t, qint16 tamanho = 0);
// The description of an error, as the error box shows it.
QString Descricao(const std::exception &e);
// The failure texts: the context, a line break and the error's description in parentheses;
// or the context and a carriage return in parentheses, without the description.
QString ComDescricao(const QString &contexto, const QString &quebra, const std::exception &e);
QString SemDescricao(const QString &contexto);
// A lost connection goes on to the terminal, which restarts; other errors stay here.
void PassaLigacaoPerdida(const std::exception &e);
// At least one line names a product: a document without one is not written.
bool TemLinhasDeProduto(const QList<LinhaProducao> &linhas);

} // namespace AutoDocProd
