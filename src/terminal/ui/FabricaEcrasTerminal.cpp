#include "FabricaEcrasTerminal.h"

#include "terminal/MsgBoxToque.h"
#include "terminal/clsCfgVorta.h"

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateAccess()
{
    // TEMPORARY: replace with DialogScreen::Of(new FrmAcesso(...)) when the access screen
    // lands; the stand-in only ends the loop.
    return std::make_unique<AcessoProvisorio>();
}

std::unique_ptr<LoopScreen> FabricaEcrasTerminal::CreateStationChoice()
{
    // TEMPORARY: the station choice frmSelPosto plugs in here.
    return nullptr;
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

QString AcessoProvisorio::Texto()
{
    return QStringLiteral("O ECRÃ DE ACESSO AINDA NÃO ESTÁ DISPONÍVEL NESTA VERSÃO DO TERMINAL.")
        + QStringLiteral("\r\n") + QStringLiteral("O PROGRAMA VAI TERMINAR.");
}

void AcessoProvisorio::Show()
{
    MsgBoxToque(Texto(), 0, QString());
    CfgVorta().setStatusSaida(-1);
}
