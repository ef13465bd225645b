#include "RegistaEcrasEncomendas.h"

#include "frmListaEnc.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasEncomendas()
{
    // One RegistaEcra line for each screen of the library.
    RegistaEcra(ListScreen::frmListaEnc, [] { return frmListaEnc::Cria(); });
}
