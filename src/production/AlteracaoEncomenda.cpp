/*
 * Saves a customer order's new priority and/or delivery date and its audit row through the engine,
 * committing only when every step answers true.
 */
#include "AlteracaoEncomenda.h"

#include "ClsProdItens.h"

#include "base/ComErro.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

bool GravarAlteracaoEncomenda(ClsProdItens &motor, qint32 idDoc, std::optional<qint32> idPrio,
                              std::optional<QDate> dataEntrega)
{
    if (!idPrio && !dataEntrega)
        return true;
    try {
        Transaction transaccao(*motor.AdoCn());
        // The && chain makes each step run only when its value is given and every earlier step
        // answered true, so the first refusal skips the rest and the Commit.
        bool feito = !idPrio || motor.AlterarPrioEncomenda(idDoc, *idPrio);
        feito = feito && (!dataEntrega || motor.AlterarDataEncomenda(idDoc, *dataEntrega));
        // Kind 0: priority; 2: both; 1: delivery date.
        feito = feito && motor.RegistarLogAlteracao(idDoc, qint16(!dataEntrega ? 0 : idPrio ? 2 : 1));
        if (feito)
            transaccao.Commit();
        return feito;
    } catch (const std::exception &e) {
        motor.setMensagem(QStringLiteral("(ER)ALTERAR PRIO:") + DescricaoErro(e));
        PassaLigacaoPerdida(e);
        return false;
    }
}
