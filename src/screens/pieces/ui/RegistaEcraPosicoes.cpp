#include "RegistaEcraPosicoes.h"

#include "frmListaPecaPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcraPosicoes()
{
    RegistaEcra(WorkScreen::frmListaPecaPos, [] {
        auto screen = std::make_unique<frmListaPecaPos>();
        // A connection that does not open, or a list that cannot be read, throws into the main
        // loop, which says the connection was lost and starts again at the access screen.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
