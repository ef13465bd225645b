/*
 * Turns a caught exception into the error box's text and detects lost database connections.
 * PassaLigacaoPerdida rethrows these unchanged with a bare throw, so their original type survives.
 */
#include "ComErro.h"

#include "platform/db/DbError.h"
#include "platform/system/RuntimeError.h"

QString DescricaoErro(const std::exception &e)
{
    if (const auto *r = dynamic_cast<const RuntimeError *>(&e))
        return r->Description();
    return QString::fromUtf8(e.what());
}

bool LigacaoPerdida(const std::exception &e)
{
    const auto *d = dynamic_cast<const DbError *>(&e);
    return d != nullptr && d->IsConnectionLost();
}

void PassaLigacaoPerdida(const std::exception &e)
{
    if (LigacaoPerdida(e))
        throw;
}
