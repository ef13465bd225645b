#include "FabricaEcrasTerminal.h"

#include "DialogScreen.h"
#include "FrmAcesso.h"
#include "frmSelPosto.h"

#include <map>

namespace {

std::map<ListScreen, CriaEcra> &Listas()
{
    static std::map<ListScreen, CriaEcra> criadores;
    return criadores;
}

std::map<WorkScreen, CriaEcra> &Trabalhos()
{
    static std::map<WorkScreen, CriaEcra> criadores;
    return criadores;
}

template<typename K>
void Regista(std::map<K, CriaEcra> &criadores, K screen, CriaEcra cria)
{
    if (cria)
        criadores[screen] = std::move(cria);
    else
        criadores.erase(screen);
}

template<typename K>
std::unique_ptr<LoopScreen> Cria(const std::map<K, CriaEcra> &criadores, K screen)
{
    const auto it = criadores.find(screen);
    return it == criadores.end() ? nullptr : it->second();
}

} // namespace

void RegistaEcra(ListScreen screen, CriaEcra cria)
{
    Regista(Listas(), screen, std::move(cria));
}

void RegistaEcra(WorkScreen screen, CriaEcra cria)
{
    Regista(Trabalhos(), screen, std::move(cria));
}

bool EcraRegistado(WorkScreen screen)
{
    return Trabalhos().count(screen) > 0;
}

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

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateList(ListScreen screen)
{
    return Cria(Listas(), screen);
}

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateWork(WorkScreen screen)
{
    return Cria(Trabalhos(), screen);
}
