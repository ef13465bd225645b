#pragma once

#include <QDate>
#include <QVariantList>
#include <QString>
#include <QtGlobal>

#include <optional>

class ClsProdItens;

// What frmMudaDados was opened on and what the operator chose in it.
struct AlteracaoDadosEncomenda
{
    qint32 docEncID = 0; // the order
    qint32 prioID = 0; // its priority when the dialog opened (0: none)
    QDate dataCargaEnc; // its delivery date when the dialog opened
    // The IdWPrio of the row the operator made current, as its text ("" for an empty row);
    // no value when the operator did not choose a row (the grid stands where the dialog put
    // it), so that an order without a priority does not get the first listed one.
    std::optional<QString> prioEscolhida;
    QDate novaData; // EcrData
};

// The save of frmMudaDados (GravarAlteracoes): decides what changed and writes it through
// the engine's priority and delivery-date changes with the audit entry, all in one
// transaction on the engine's connection (GravarAlteracaoEncomenda). True when something
// was written; false with the text to show in `mensagem` ("Não houve alteração de dados",
// "Não indicou a prioridade", or the engine's Mensagem), with nothing written.
bool GravarAlteracoesEncomenda(ClsProdItens &motor, const AlteracaoDadosEncomenda &a, QString &mensagem);

// The priority list of frmMudaDados: every WorkPrio row with Estado 1 on the order's
// priority `prioID` and 0 on the others, filtered by the view's condition (blank: none).
// Values (the priority) go to `valores` (replaced).
QString SQLListaPrioridades(qint32 prioID, const QString &filtroVista, QVariantList &valores);
