#include "RegistaEcrasExpedicao.h"

#include "frmListaEncExp.h"
#include "frmListaPecaExp.h"

#include "screens/orders/ui/ListagensTerminal.h"
#include "terminal/ui/FabricaEcrasTerminal.h"

void RegistaEcrasExpedicao()
{
    RegistaEcra(ListScreen::frmListaEncExp, [] { return frmListaEncExp::Cria(); });
    RegistaEcra(WorkScreen::frmListaPecaExp, [] {
        auto screen = std::make_unique<frmListaPecaExp>();
        // A connection that does not open, or a preparation that fails, throws into the loop.
        screen->Carregar();
        return DialogScreen::Of(screen.release());
    });
    // Both screens run their listings straight through the run window: neither offers the
    // chooser of detail maps.
    frmListaEncExp::DefineListagem(
        [](const PedidoListagemEcra &p) { CorreListagemTerminal(p.owner, p.adoCn, p.numero, p.parametros, false, 0); });
    frmListaPecaExp::DefineListagem(
        [](const PedidoListagemEcra &p) { CorreListagemTerminal(p.owner, p.adoCn, p.numero, p.parametros, false, 1); });
}
