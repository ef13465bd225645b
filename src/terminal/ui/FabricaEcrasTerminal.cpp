/*
 * Builds the main loop's screens: the access and station-choice dialogs directly, list and work
 * screens through creators registered per screen value in two maps. Each request first sets the
 * main window's state text, then creates a new screen.
 */
#include "FabricaEcrasTerminal.h"

#include "DialogScreen.h"
#include "FrmAcesso.h"
#include "frmSelPosto.h"

#include "touch/ui/frmMain.h"

#include <map>

namespace {

std::map<ListScreen, CriaEcra> &Listas()
{
    // Built on first use, so the map exists whenever RegistaEcra is first called.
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
    // An empty creator erases the entry, so a stored creator is always callable; registering again
    // replaces the earlier one.
    if (cria)
        criadores[screen] = std::move(cria);
    else
        criadores.erase(screen);
}

template<typename K>
std::unique_ptr<LoopScreen> Cria(const std::map<K, CriaEcra> &criadores, K screen)
{
    const auto it = criadores.find(screen);
    // An unregistered screen answers nullptr.
    return it == criadores.end() ? nullptr : it->second();
}

// The main window's state text belongs to the access screen: it reads "Validação de
// Utilizador..." while an operator logs in and nothing once one has, so that no work screen
// claims a validation that is over.
void MostraEstadoPrincipal(const QString &texto)
{
    if (frmMain *principal = frmMain::Instance())
        principal->MostraEstado(texto);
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
    MostraEstadoPrincipal(QStringLiteral("Validação de Utilizador..."));
    auto screen = std::make_unique<FrmAcesso>();
    // Carregar runs while the unique_ptr still owns the dialog, so a throw deletes it; release
    // then hands ownership to DialogScreen.
    screen->Carregar();
    return DialogScreen::Of(screen.release());
}

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateStationChoice()
{
    MostraEstadoPrincipal(QString());
    auto screen = std::make_unique<frmSelPosto>();
    screen->Carregar();
    return DialogScreen::Of(screen.release());
}

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateList(ListScreen screen)
{
    MostraEstadoPrincipal(QString());
    return Cria(Listas(), screen);
}

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateWork(WorkScreen screen)
{
    MostraEstadoPrincipal(QString());
    return Cria(Trabalhos(), screen);
}
