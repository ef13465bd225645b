#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // A connection that will not open throws out of Carregar: the main loop starts over.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
