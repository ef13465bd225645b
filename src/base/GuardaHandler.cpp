#include "GuardaHandler.h"

#include "MV2004RotinasBaseMensagens.h"

void GuardaHandler(const QString &contexto, const std::function<void()> &work)
{
    try {
        work();
    } catch (...) {
        try {
            // MostraErro reads the error in flight: its number and description.
            MostraErro(contexto, 0);
        } catch (...) {
            // The box itself failed: nothing more can be shown; the screen stays.
        }
    }
}
