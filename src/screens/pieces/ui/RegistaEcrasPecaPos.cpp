#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // A connection that will not open throws out of Carregar, and the main loop starts
        // over at the access screen.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
