#include "RegistaEcrasEncomendas.h"

#include "frmListaGrpEnc.h"
#include "frmListaGrpPos.h"

#include "terminal/ui/FabricaEcrasTerminal.h"

namespace {

// A list screen loaded for one showing: a failure while loading throws into the loop.
template <typename Ecra>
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
}
