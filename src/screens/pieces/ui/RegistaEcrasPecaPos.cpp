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
    // Through a hook, so that tests record what VER and LISTA would run instead of opening
    // listing windows. A terminal with no map of its own shows the order's map.
    frmListaPecaPos::DefineListagem([](const frmListaPecaPos::PedidoListagem &p) {
        CorreListagemTerminal(p.owner, p.adoCn, p.numero, p.parametros, p.escolher, 1,
                              p.nomeMapa.isEmpty() ? QStringLiteral("VISUALIZAR ENCOMENDA") : p.nomeMapa);
    });
}
