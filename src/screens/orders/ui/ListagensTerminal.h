#pragma once

#include "screens/orders/ui/ListagemEcra.h"

// How the terminal's screens run their stored listings, once ListagemEcra has read the row,
// found the operator allowed and the kind one that runs: through the listing engine's run
// window with the terminal's context (operator, work date, company, configuration texts);
// or, when the request asks for the chooser (`escolher`), through the listing chooser with
// `nomeMapa` (by default "VISUALIZAR ENCOMENDA") for the request's listing first and the
// listings the terminal configuration gives the kind of screen (`localUso` 0 the order lists,
// else the work screens), each read and checked by the chooser when it is run. Callers ask
// for the chooser only when that configuration lists some.
void CorreListagemTerminal(const PedidoListagemEcra &pedido, qint16 localUso);
// CorreListagemTerminal for the screens of kind `localUso`: each screen's executor unless a
// test puts another in its place.
ExecutorListagem ExecutorListagemTerminal(qint16 localUso);
