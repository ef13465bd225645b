/*
 * Renders the security code in lettered form for display.
 */
#include "cls0000Criptar.h"

QString cls0000Criptar::Seguranca() const
{
    return CriptarComum::LetteredCode(CodigoSeguranca());
}
