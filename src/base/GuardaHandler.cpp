#include "GuardaHandler.h"

#include "MV2004RotinasBaseMensagens.h"

#include "platform/db/DbError.h"

#include <utility>

namespace {

CaminhoLigacaoPerdida &caminhoInstalado()
{
    static CaminhoLigacaoPerdida caminho;
    return caminho;
}


} // namespace

CaminhoLigacaoPerdida DefineCaminhoLigacaoPerdida(CaminhoLigacaoPerdida caminho)
{
    return std::exchange(caminhoInstalado(), std::move(caminho));
}

void GuardaHandler(const QString &contexto, const std::function<void()> &work)
{
    try {
        work();
    } catch (...) {
        try {
            // A copy: the path may install another while it runs.
            if (const CaminhoLigacaoPerdida caminho = caminhoInstalado(); caminho && InFlightErrorIsConnectionLost() && caminho())
                return;
            // MostraErro reads the error in flight: its number and description.
            MostraErro(contexto, 0);
        } catch (...) {
            // The box itself failed: nothing more can be shown; the screen stays.
        }
    }
}
