#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // Carregar throws when the connection will not open; the main loop then starts over.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
