#include "ListagemEcra.h"

#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "terminal/MsgBoxToque.h"

bool ListagemEcra::Activa(PedidoListagemEcra pedido, const ExecutorListagem &executor)
{
    try {
        const Recordset r = pedido.adoCn->Query(
            QStringLiteral("SELECT * FROM Listagens WHERE ( TodosListagem = 1 OR NumListagem IN ( SELECT NumListagem "
                           "FROM UserLista WHERE CodUser = ? ) ) AND NumListagem = ?"),
            {TextoComoGravado(UserTarvo().CODIGO()), pedido.numero});
        if (r.IsEmpty()) {
            MsgBoxToque(QStringLiteral("LISTAGEM Nº %1 NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO").arg(pedido.numero), 0,
                        QString());
            return false;
        }
        pedido.tipo = qint16(r.Int(QStringLiteral("TemListagem")));
        pedido.definicao = r.Text(QStringLiteral("ConfListagem")).trimmed();
        pedido.impressora = r.Text(QStringLiteral("ImpressoraListagem")).trimmed();
    } catch (const DbError &e) {
        if (e.IsConnectionLost())
            throw;
        MostraErro(QStringLiteral("Actualizar a versão para Listagem Configuráveis"), 0, e.Number(), e.Description());
        return false;
    }
    Call(pedido, executor);
    return true;
}

void ListagemEcra::Call(const PedidoListagemEcra &pedido, const ExecutorListagem &executor)
{
    if (pedido.tipo == 0) {
        MsgBoxToque(QStringLiteral("TIPO DE LISTAGEM NÃO AUTORIZADA"), 0, QString());
        return;
    }
    Corre(pedido, executor);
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
