#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "screens/orders/ui/ListagensTerminal.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // Throws when the connection will not open: the main loop recovers by starting over.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
    // VER and LISTA go through this hook so that a test can see what they would run without
    // a listing window opening. Without a map named for the terminal, the order's map shows.
    frmListaPecaPos::DefineListagem([](const frmListaPecaPos::PedidoListagem &p) {
        CorreListagemTerminal(p.owner, p.adoCn, p.numero, p.parametros, p.escolher, 1,
                              p.nomeMapa.isEmpty() ? QStringLiteral("VISUALIZAR ENCOMENDA") : p.nomeMapa);
    });
}
