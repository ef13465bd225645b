#pragma once

#include <QDate>
#include <QtGlobal>

#include <optional>

class ClsProdItens;

// What the order-change dialog saves: the new priority and/or delivery date of a customer
// order and the audit row that says so, all in one transaction on the engine's connection,
// so that a refused date change takes the priority change back with it. Nothing is done
// when neither is given. True when everything was written and committed; false with the
// engine's Mensagem set, and nothing written, otherwise. The connection must not be in a
// transaction already. Throws nothing.
bool GravarAlteracaoEncomenda(ClsProdItens &motor, qint32 idDoc, std::optional<qint32> idPrio,
                              std::optional<QDate> dataEntrega);
