#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "screens/orders/ui/ListagensTerminal.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // A connection that will not open throws; the loop catches it and restarts the terminal.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
    // VER and LISTA run through a hook so that tests can record the runs instead of opening
    // listing windows; without a map configured for the terminal the order's own map is
    // shown.
    frmListaPecaPos::DefineListagem([](const frmListaPecaPos::PedidoListagem &p) {
        CorreListagemTerminal(p.owner, p.adoCn, p.numero, p.parametros, p.escolher, 1,
                              p.nomeMapa.isEmpty() ? QStringLiteral("VISUALIZAR ENCOMENDA") : p.nomeMapa);
    });
}
