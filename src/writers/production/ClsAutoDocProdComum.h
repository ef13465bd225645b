#pragma once

// What the sources of the production document writer share: what both writers share
// (documents/AutoDocComum.h), the failure texts of this writer and its product-line check.

#include "ClsAutoDocProd.h"

#include "base/ComErro.h"
#include "documents/AutoDocComum.h"

#include <QString>

#include <exception>

namespace AutoDocProd {

// The failure texts: the context, a line break and the error's description in parentheses;
// or the context and a carriage return in parentheses, without the description.
QString ComDescricao(const QString &contexto, const QString &quebra, const std::exception &e);
QString SemDescricao(const QString &contexto);
// At least one line names a product: a document without one is not written.
bool TemLinhasDeProduto(const QList<LinhaProducao> &linhas);

} // namespace AutoDocProd
