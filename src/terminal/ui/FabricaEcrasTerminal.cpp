#include "FabricaEcrasTerminal.h"

#include "DialogScreen.h"
#include "FrmAcesso.h"
#include "frmSelPosto.h"

#include <QPointer>

namespace {

// The station choice keeps a database failure of its VISTO until it has closed; the loop
// gets it here, outside exec(), and handles it as a lost connection.
class EscolhaPostoScreen : public LoopScreen
{
public:
    explicit EscolhaPostoScreen(frmSelPosto *dialog) : m_dialog(dialog) {}
    ~EscolhaPostoScreen() override { delete m_dialog.data(); }
    void Show() override
    {
        if (!m_dialog)
            return;
        m_dialog->exec();
        if (m_dialog && m_dialog->Falha())
            std::rethrow_exception(m_dialog->Falha());
    }

private:
    QPointer<frmSelPosto> m_dialog;
};

} // namespace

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
    return std::make_unique<EscolhaPostoScreen>(screen.release());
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
