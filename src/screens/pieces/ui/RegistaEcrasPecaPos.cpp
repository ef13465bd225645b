#include "RegistaEcrasPecaPos.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasPecaPos()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // A load that fails (no database) throws: the loop shows the error box and the
        // operator is back at the access screen.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
