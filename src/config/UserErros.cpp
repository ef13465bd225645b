/*
 * Shows any exception through MostraErro: a RuntimeError gives its number and description, and any
 * other exception gives 0 and what().
 */
#include "UserErros.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/system/RuntimeError.h"

void MostraErroUser(const QString &contexto, const std::exception &erro)
{
    if (const auto *r = dynamic_cast<const RuntimeError *>(&erro))
        MostraErro(contexto, 0, r->Number(), r->Description());
    else
        MostraErro(contexto, 0, 0, QString::fromLocal8Bit(erro.what()));
}
