#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "screens/orders/ui/ListagensTerminal.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // A connection that does not open throws into the loop, which recovers.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
    // Its listings run through the listing engine's window and chooser.
    frmListaPecaPos::DefineListagem([](const frmListaPecaPos::PedidoListagem &p) {
        CorreListagemTerminal(p.owner, p.adoCn, p.numero, p.parametros, p.escolher, 1,
                              p.nomeMapa.isEmpty() ? QStringLiteral("VISUALIZAR ENCOMENDA") : p.nomeMapa);
    });
}
