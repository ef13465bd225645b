#pragma once

#include <QtGlobal>

// The states of work items (WorkPeca.Estado, WorkPecaLinha.Estado) and of route steps
// (WorkOrdem.EstadoWork), shared by every writer of the work tables.
namespace EstadoTrabalho {

// Generated and waiting: an item not yet put in line at its post, or a later step of a
// route waiting for the post before it to finish. The generation of the routes writes
// this value on the steps after the first, and the advance to the next post takes exactly
// these steps, so that a route never stalls.
inline constexpr qint16 Espera = -1;
// A step deactivated by the withdrawal of an order; never put in line by the advance.
inline constexpr qint16 Inactivo = -2;
inline constexpr qint16 NoPosto = 0;
inline constexpr qint16 Parcial = 1;
inline constexpr qint16 Concluido = 2;
inline constexpr qint16 Anulado = 3;

} // namespace EstadoTrabalho

// How many piece lines stand in each state; lines waiting (-1) count in `todas` only.
struct ContagemEstados
{
    qint64 e0 = 0;
    qint64 e1 = 0;
    qint64 e2 = 0;
    qint64 e3 = 0;
    qint64 todas = 0;
};

// A position's state from its piece lines: annulled when all are annulled, done when all
// are done or annulled, in line when all are in line, partial otherwise.
qint16 EstadoPosicaoDasPecas(const ContagemEstados &c);
// A route step's state from the piece lines at its post: done when all are done or
// annulled, in line when all are in line, partial otherwise.
qint16 EstadoPassoDasPecas(const ContagemEstados &c);
