/*
 * Derives work states from piece-line counts; a position adds only the all-annulled case before
 * the step rules.
 */
#include "EstadosTrabalho.h"

qint16 EstadoPosicaoDasPecas(const ContagemEstados &c)
{
    // With no lines (todas 0) this also holds, so an empty position reads annulled.
    if (c.e3 == c.todas)
        return EstadoTrabalho::Anulado;
    return EstadoPassoDasPecas(c);
}

qint16 EstadoPassoDasPecas(const ContagemEstados &c)
{
    if (c.e2 + c.e3 == c.todas)
        return EstadoTrabalho::Concluido;
    if (c.e0 == c.todas)
        return EstadoTrabalho::NoPosto;
    return EstadoTrabalho::Parcial;
}
