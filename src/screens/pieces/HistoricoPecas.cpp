/*
 * Builds the WorkHist query for one item and runs it, and reverses one history entry by calling
 * the production engine with the entry's opposite quantity inside a transaction. The request
 * decides the engine call: a piece line goes to RegistarPecaPeca, a position to
 * RegistoSimplesProduto at a shipping station or to RegistarPoduto otherwise. Each call receives
 * the entry's IdWHT.
 */
#include "HistoricoPecas.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"

QString HistoricoPecas::SQLHistorico(const PedidoHistorico &pedido)
{
    // The ids are formatted into the text as numbers, and the highest IdWHT comes first.
    return QStringLiteral("SELECT IdWHT, OpWHT, QtWHT, Controlodata, ControloUser, ControloHora  FROM WorkHist "
                          " WHERE IdTipo = ") +
        QString::number(pedido.TabID) + QStringLiteral(" AND TipoWHT = ") + QString::number(pedido.TipoTab) +
        QStringLiteral(" ORDER BY IdWHT DESC ");
}

Recordset HistoricoPecas::Ler(Connection &db, const PedidoHistorico &pedido)
{
    return db.Query(SQLHistorico(pedido));
}

HistoricoPecas::Resultado HistoricoPecas::Reverter(Connection &db, const ContextoTrabalho &contexto,
                                                   const PedidoHistorico &pedido, const EntradaHistorico &entrada,
                                                   QString &mensagem)
{
    if (entrada.IdWHT <= 0)
        return Resultado::Nada;
    // An annulment is reversed by reopening; a quantity by taking it off again.
    const qint16 operacao = entrada.OpWHT == 0 ? 2 : entrada.OpWHT;
    // The quantity is negated, so an entry of 5 is reversed with -5.
    const Currency quantidade = -entrada.QtWHT;
    ClsProdItens motor(db, contexto, {.TabelaProduto = pedido.TabelaProduto, .TabelaPecas = pedido.TabelaPecas});
    // The transaction is opened on the same connection the engine was built on, so all of the
    // engine's writes commit or roll back together.
    Transaction t(db);
    bool ok;
    if (pedido.TipoTab == 0)
        ok = motor.RegistarPecaPeca(pedido.TopPecaID, pedido.GrpID, pedido.DocID, pedido.WptID, pedido.TabID, operacao,
                                    quantidade, entrada.IdWHT);
    else if (pedido.Especial)
        ok = motor.RegistoSimplesProduto(pedido.DocID, pedido.LinID, pedido.WptID, pedido.TabID, operacao, quantidade,
                                         entrada.IdWHT);
    else
        ok = motor.RegistarPoduto(pedido.DocID, pedido.LinID, pedido.WptID, pedido.TabID, operacao, quantidade,
                                  entrada.IdWHT);
    if (!ok) {
        // The engine's text is taken before the rollback, so the caller can show why the reversal
        // was refused.
        mensagem = motor.Mensagem();
        t.Rollback();
        return Resultado::Recusado;
    }
    t.Commit();
    return Resultado::Revertido;
}
