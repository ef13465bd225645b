#pragma once

#include "terminal/CicloPrincipal.h"

// The screens of the running terminal, for the main loop. Each Create makes the real
// screen where this build has it (wrapped with DialogScreen) and answers nullptr where it
// has not: the loop then tells the operator that the station's screens are not available
// and goes back to the access screen.
class FabricaEcrasTerminal : public ScreenFactory
{
public:
    std::unique_ptr<LoopScreen> CreateAccess() override;
    std::unique_ptr<LoopScreen> CreateStationChoice() override;
    std::unique_ptr<LoopScreen> CreateList(ListScreen screen) override;
    std::unique_ptr<LoopScreen> CreateWork(WorkScreen screen) override;
};

// TEMPORARY, until the access screen FrmAcesso exists: tells the operator that the login
// is not available in this build and leaves with -1, which ends the main loop (and so the
// program). Remove it, and its use in FabricaEcrasTerminal::CreateAccess, when FrmAcesso
// plugs in.
class AcessoProvisorio : public LoopScreen
{
public:
    static QString Texto();
    void Show() override;
};
