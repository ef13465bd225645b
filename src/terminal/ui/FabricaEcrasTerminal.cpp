#include "FabricaEcrasTerminal.h"

#include "DialogScreen.h"
#include "FrmAcesso.h"
#include "frmSelPosto.h"

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateAccess()
{
    auto screen = std::make_unique<FrmAcesso>();
    screen->Carregar();
    return DialogScreen::Of(screen.release());
}

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateStationChoice()
{
    auto screen = std::make_unique<frmSelPosto>();
    screen->Carregar();
    return DialogScreen::Of(screen.release());
}

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateList(ListScreen)
{
    // The order lists (frmListaGrpEnc, frmListaGrpPos, frmListaEnc, frmListaEncExp) plug in
    // here as their subsystems land.
    return nullptr;
}

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateWork(WorkScreen)
{
    // The work screens (frmListaPecaPeca, frmListaPecaPos, frmListaPecaExp) plug in here.
    return nullptr;
}
