#include "RegistaEcrasEncomendas.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasEncomendas()
{
    // One RegistaEcra line for each screen of the library, for example:
    //   RegistaEcra(ListScreen::frmListaEnc, [] { return frmListaEnc::Cria(); });
}
