#include "HistoricoPecas.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"

QString HistoricoPecas::SQLHistorico(const PedidoHistorico &pedido)
{
    return QStringLiteral("SELECT IdWHT, OpWHT, QtWHT, Controlodata, ControloUser, ControloHora  FROM WorkHist "
                          " WHERE IdTipo = ") +
        QString::number(pedido.TabID) + QStringLiteral(" AND TipoWHT = ") + QString::number(pedido.TipoTab) +
        QStringLiteral(" ORDER BY IdWHT DESC ");
}

Recordset HistoricoPecas::Ler(Connection &db, const PedidoHistorico &pedido)
{
    return db.Query(SQLHistorico(pedido));
}

namespace {

// Has a shipping station's copy of the position's line (Origem 2) shipped more than the
// position now has done here (nothing, when annulled)? Read inside the reversal's
// transaction, after the engine's reversal.
bool ExpedidoAcimaDoFeito(Connection &db, qint32 idWPeca)
{
    if (idWPeca <= 0)
        return false;
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPeca AS S INNER JOIN WorkPeca AS P ON S.IdDoc = P.IdDoc "
                                    "AND S.IdLinha = P.IdLinha WHERE P.IdWPeca = ? AND S.Origem = 2 "
                                    "AND S.IdWPT <> P.IdWPT AND ROUND(S.QtFeito, 4) > "
                                    "ROUND(CASE WHEN P.Estado = 3 THEN 0 ELSE P.QtFeito END, 4)"),
                     {idWPeca})
               .toLongLong() > 0;
}

// What the position has done here as a later station counts it: nothing when annulled.
Currency FeitoDaPosicao(Connection &db, qint32 idWPeca)
{
    return Currency(db.Scalar(QStringLiteral("SELECT CASE WHEN Estado = 3 THEN 0 ELSE QtFeito END FROM WorkPeca "
                                             "WHERE IdWPeca = ?"),
                              {idWPeca})
                        .toDouble());
}

} // namespace

QString HistoricoPecas::TextoJaExpedido()
{
    return QStringLiteral("Não pode remover este registo: já foi expedida mais quantidade desta posição do que a "
                          "que ficaria registada. Corrija primeiro a expedição.");
}

HistoricoPecas::Resultado HistoricoPecas::Reverter(Connection &db, const ContextoTrabalho &contexto,
                                                   const PedidoHistorico &pedido, const EntradaHistorico &entrada,
                                                   QString &mensagem)
{
    if (entrada.IdWHT <= 0)
        return Resultado::Nada;
    // An annulment is reversed by reopening; a quantity by taking it off again.
    const qint16 operacao = entrada.OpWHT == 0 ? 2 : entrada.OpWHT;
    const Currency quantidade = -entrada.QtWHT;
    ClsProdItens motor(contexto);
    motor.setAdoCn(&db);
    motor.setTabelaPecas(pedido.TabelaPecas);
    motor.setTabelaProduto(pedido.TabelaProduto);
    Transaction t(db);
    // The position whose done quantity a shipping station may have shipped already; never
    // at the shipping station itself, whose reversals take shipping back.
    const qint32 posicao = pedido.Especial ? 0 : pedido.TipoTab == 0 ? pedido.TopPecaID : pedido.TabID;
    const Currency feitoAntes = posicao > 0 ? FeitoDaPosicao(db, posicao) : Currency();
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
        mensagem = motor.Mensagem();
        t.Rollback();
        return Resultado::Recusado;
    }
    // Any reversal that lowers what the position has done (a quantity taken off; at a
    // station of pieces also an annulled piece reopened, which counts again) below what was
    // shipped of it is refused.
    if (posicao > 0 && FeitoDaPosicao(db, posicao) < feitoAntes && ExpedidoAcimaDoFeito(db, posicao)) {
        mensagem = TextoJaExpedido();
        t.Rollback();
        return Resultado::Recusado;
    }
    t.Commit();
    return Resultado::Revertido;
}
