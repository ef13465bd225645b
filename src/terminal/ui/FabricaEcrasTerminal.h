#pragma once

#include "terminal/CicloPrincipal.h"

// The screens of the running terminal, for the main loop. Each Create makes the real
// screen where this build has it and answers nullptr where it has not: the loop then tells
// the operator that the station's screens are not available and goes back to the access
// screen. The access screen and the station choice load in Create, so that a failure while
// loading (a server that does not answer) reaches the loop, which recovers.
class FabricaEcrasTerminal : public ScreenFactory
{
public:
    std::unique_ptr<LoopScreen> CreateAccess() override;
    std::unique_ptr<LoopScreen> CreateStationChoice() override;
    std::unique_ptr<LoopScreen> CreateList(ListScreen screen) override;
    std::unique_ptr<LoopScreen> CreateWork(WorkScreen screen) override;
};
