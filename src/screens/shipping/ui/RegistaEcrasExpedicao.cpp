#include "RegistaEcrasExpedicao.h"

#include "frmListaEncExp.h"
#include "frmListaPecaExp.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasExpedicao()
{
    RegistaEcra(ListScreen::frmListaEncExp, [] { return frmListaEncExp::Cria(); });
    RegistaEcra(WorkScreen::frmListaPecaExp, [] {
        auto screen = std::make_unique<frmListaPecaExp>();
        // A connection that does not open, or a preparation that fails, throws into the loop.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
}
