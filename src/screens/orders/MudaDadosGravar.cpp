/*
 * Holds the save logic and the priority-list query of the order-change dialog.
 * GravarAlteracoesEncomenda compares the dialog's choices with the values it opened on and passes
 * only what differs to GravarAlteracaoEncomenda. SQLListaPrioridades builds the grid's query and
 * marks the order's current priority.
 */
#include "MudaDadosGravar.h"

#include "base/LeadingNumber.h"
#include "production/AlteracaoEncomenda.h"
#include "production/ClsProdItens.h"

bool GravarAlteracoesEncomenda(ClsProdItens &motor, const AlteracaoDadosEncomenda &a, QString &mensagem)
{
    // Set first, so that the no-change return further down carries this text.
    mensagem = QStringLiteral("Não houve alteração de dados");
    qint64 novaPrio = a.prioID;
    if (a.prioEscolhida) {
        try {
            novaPrio = qint64(LeadingNumber(*a.prioEscolhida));
        } catch (...) {
            // A priority that is no number: none.
            novaPrio = 0;
        }
    }
    const bool mudaData = a.novaData != a.dataCargaEnc;
    std::optional<qint32> prio;
    // A chosen priority is sent only when it differs. For example, with prioID 3 and a chosen row
    // that yields 0, the save is refused.
    if (novaPrio != a.prioID) {
        if (novaPrio <= 0) {
            mensagem = QStringLiteral("Não indicou a prioridade");
            return false;
        }
        prio = qint32(novaPrio);
    }
    if (!prio && !mudaData)
        return false;
    if (!GravarAlteracaoEncomenda(motor, a.docEncID, prio,
                                  mudaData ? std::optional<QDate>(a.novaData) : std::nullopt)) {
        mensagem = motor.Mensagem();
        return false;
    }
    mensagem.clear();
    return true;
}

QString SQLListaPrioridades(qint32 prioID, const QString &filtroVista, QVariantList &valores)
{
    // The single placeholder takes prioID. The view's filter wraps the derived table X, so it can
    // test Estado as well as the WorkPrio columns.
    valores = {prioID};
    const QString filtro = filtroVista.trimmed();
    return QStringLiteral(" SELECT * FROM (SELECT IdWPrio, CodWPrio, DescWPrio, NumWPrio, "
                          " CASE WHEN IdWPrio = ? THEN 1 ELSE 0 END AS Estado FROM WorkPrio ) AS X ") +
        (filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro);
}
