/*
 * Builds a screen's reopen rule from its owning connection pointer and runs a list load under that
 * rule. ReligacaoDe's closures capture the pointer by reference, so they see whatever Connection
 * it holds when called. CarregaComReligacao loops until the load succeeds, the operator gives up,
 * or reopening fails.
 */
#include "CarregaComReligacao.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "terminal/Principal.h"

#include <utility>

Religacao ReligacaoDe(std::unique_ptr<Connection> &cn, std::function<void()> religada, bool antesDeCadaTentativa)
{
    Religacao r;
    r.antesDeCadaTentativa = antesDeCadaTentativa;
    r.aberta = [&cn] { return cn && cn->IsOpen(); };
    r.religar = [&cn, religada = std::move(religada)] {
        if (!LigaServidor(cn))
            return false;
        if (religada)
            religada();
        return true;
    };
    return r;
}

FimCarga CarregaComReligacao(const QString &contexto, const std::function<void()> &carga, const Religacao &religacao)
{
    for (bool religada = false;;) {
        try {
            if (religacao && religacao.aberta && !religacao.aberta() && !religacao.religar())
                return FimCarga::Abandonada;
            carga();
            return FimCarga::Carregada;
        } catch (...) {
            if (religacao && InFlightErrorIsConnectionLost()) {
                if (!religacao.religar())
                    return FimCarga::Abandonada;
                // The flag is set on the first loss and never cleared, so only the first lost
                // connection in this call is retried silently; any later loss goes to the error
                // box like other failures.
                if (!std::exchange(religada, true))
                    continue;
            }
            // MostraErro reads the error in flight: its number and description.
            if (MostraErro(contexto, 1))
                return FimCarga::Terminada;
            if (religacao && religacao.antesDeCadaTentativa && !religacao.religar())
                return FimCarga::Abandonada;
        }
    }
}
