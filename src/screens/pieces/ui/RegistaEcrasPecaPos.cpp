#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // Carregar throws when the order cannot be read; whoever opens the screen shows why.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
