#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // Carregar throws when the connection cannot be opened; the main loop catches it and
        // goes back to the access screen.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
