/*
 * Shows a terminal error in MostraErro's mode 0, taking the number and description from a
 * RuntimeError or given directly.
 */
#include "ErroTerminal.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/system/RuntimeError.h"

void MostraErroTerminal(const QString &contexto, const RuntimeError &erro)
{
    MostraErroTerminal(contexto, erro.Number(), erro.Description());
}

void MostraErroTerminal(const QString &contexto, int numero, const QString &descricao)
{
    MostraErro(contexto, 0, numero, descricao);
}
