#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // A connection that does not open throws into the loop, which recovers.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
