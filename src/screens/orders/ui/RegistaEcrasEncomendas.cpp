#include "RegistaEcrasEncomendas.h"

#include "frmListaEnc.h"
#include "frmListaGrpEnc.h"
#include "frmListaGrpPos.h"
#include "frmMudaDados.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

namespace {

// A list screen loaded for one showing: a failure while loading throws into the loop.
template<typename Ecra>
std::unique_ptr<LoopScreen> CriaLista()
{
    auto ecra = std::make_unique<Ecra>();
    ecra->Carrega();
    return DialogScreen::Of(ecra.release());
}

} // namespace

void RegistaEcrasEncomendas()
{
    RegistaEcra(ListScreen::frmListaGrpEnc, [] { return CriaLista<frmListaGrpEnc>(); });
    RegistaEcra(ListScreen::frmListaGrpPos, [] { return CriaLista<frmListaGrpPos>(); });
    // One RegistaEcra line for each screen of the library.
    RegistaEcra(ListScreen::frmListaEnc, [] { return frmListaEnc::Cria(); });
    // The order list's change of an order's data is this library's dialog.
    frmListaEnc::DefineMudaDados([](const frmListaEnc::PedidoMudaDados &p) {
        frmMudaDados d(p.owner);
        d.AdoCn = p.adoCn;
        d.DocEncID = p.docEncID;
        d.InfoEncomenda = p.infoEncomenda;
        d.DataCargaEnc = p.dataCargaEnc;
        d.PrioID = p.prioID;
        d.Carrega();
        d.exec();
    });
}
