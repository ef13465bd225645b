#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // Without a database the load throws; the main loop shows the error and returns to
        // the access screen.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
