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
    // The screen knows nothing of the listing windows: VER and LISTA come here, and the
    // order map is the default title when the terminal names no map of its own.
    frmListaPecaPos::DefineListagem([](const frmListaPecaPos::PedidoListagem &p) {
        CorreListagemTerminal(p.owner, p.adoCn, p.numero, p.parametros, p.escolher, 1,
                              p.nomeMapa.isEmpty() ? QStringLiteral("VISUALIZAR ENCOMENDA") : p.nomeMapa);
    });
}
