/*
 * Reads one stored listing's row for the signed-in operator, then refuses it or runs it through
 * the screen's executor. Activa completes the request from the row before it hands the request to
 * Corre. Database failures become message boxes, while a lost connection is rethrown to the
 * caller's guard.
 */
#include "ListagemEcra.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "config/cls2004UserTarvo.h"
#include "listings/ListagensGuardadas.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "terminal/MsgBoxToque.h"

bool ListagemEcra::Activa(PedidoListagemEcra pedido, const ExecutorListagem &executor)
{
    // The try covers only the read, so a failure inside the executor never shows the version
    // message; Corre handles those on its own.
    try {
        const std::optional<ListagensGuardadas::ListagemPermitida> l =
            ListagensGuardadas::LerPermitida(*pedido.adoCn, pedido.numero, UserTarvo().CODIGO());
        if (!l) {
            Recusa(pedido.numero);
            return false;
        }
        // The request is taken by value, so these writes fill only the copy passed to Corre and
        // leave the caller's request unchanged.
        pedido.tipo = l->tipo;
        pedido.definicao = l->definicao.trimmed();
        pedido.impressora = l->impressora;
    } catch (const DbError &e) {
        // A lost connection is rethrown untouched so the handler's guard can end the screen; any
        // other database error ends here with false.
        if (e.IsConnectionLost())
            throw;
        MostraErro(QStringLiteral("Actualizar a versão para Listagem Configuráveis"), 0, e.Number(), e.Description());
        return false;
    }
    if (pedido.tipo == 0)
        MsgBoxToque(QStringLiteral("TIPO DE LISTAGEM NÃO AUTORIZADA"), 0, QString());
    else
        Corre(pedido, executor);
    return true;
}

void ListagemEcra::Recusa(qint32 numero)
{
    MsgBoxToque(QStringLiteral("LISTAGEM Nº %1 NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO").arg(numero), 0, QString());
}

void ListagemEcra::Corre(const PedidoListagemEcra &pedido, const ExecutorListagem &executor)
{
    if (!executor) {
        MsgBoxToque(QStringLiteral("A EXECUÇÃO DE LISTAGENS AINDA NÃO EXISTE NESTA VERSÃO DO TERMINAL."), 48,
                    QString());
        return;
    }
    try {
        executor(pedido);
    } catch (const DbError &e) {
        if (e.IsConnectionLost())
            throw;
        MostraErro(QStringLiteral("FALHA AO CARREGAR NOVO ECRÃ"), 0, e.Number(), e.Description());
    } catch (...) {
        MostraErro(QStringLiteral("FALHA AO CARREGAR NOVO ECRÃ"), 0);
    }
}
