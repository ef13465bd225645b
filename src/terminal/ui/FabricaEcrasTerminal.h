#pragma once

#include "terminal/CicloPrincipal.h"

#include <functional>
#include <memory>

// The screens of the running terminal, for the main loop. Each Create makes the real
// screen where this build has it and answers nullptr where it has not: the loop then tells
// the operator that the station's screens are not available and goes back to the access
// screen. The access screen and the station choice load in Create, so that a failure while
// loading (a server that does not answer) reaches the loop, which recovers.
//
// List and work screens live in libraries above the terminal (src/screens/...), which the
// terminal does not link. Each such library registers its screens once at start-up, before
// the loop runs, with one call from the program's main() (src/app/vorta.cpp):
//
//     RegistaEcrasEncomendas();   // calls RegistaEcra(ListScreen::frmListaEnc, ...)
//
// A creator makes a new screen for one showing (loading it, so that a load failure throws
// into the loop) and hands it over; it may also answer nullptr ("not available"). A later
// registration of the same screen replaces the earlier one; an empty creator removes it.
// Registrations are process-wide and read by every FabricaEcrasTerminal. User-interface
// thread only.
using CriaEcra = std::function<std::unique_ptr<LoopScreen>()>;
void RegistaEcra(ListScreen screen, CriaEcra cria);
void RegistaEcra(WorkScreen screen, CriaEcra cria);
// True when a screen is registered for `screen`: a list asks before it hands a choice over,
// so that a choice whose work screen this build lacks is refused on the list itself.
bool EcraRegistado(WorkScreen screen);

class FabricaEcrasTerminal : public ScreenFactory
{
public:
    std::unique_ptr<LoopScreen> CreateAccess() override;
    std::unique_ptr<LoopScreen> CreateStationChoice() override;
    // The registered screen, or nullptr when none is registered.
    std::unique_ptr<LoopScreen> CreateList(ListScreen screen) override;
    std::unique_ptr<LoopScreen> CreateWork(WorkScreen screen) override;
};
