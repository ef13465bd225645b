#pragma once

// The one error convention of the production engine, the stock poster and the document
// writers. Business refusals are answers (false and a text); an unexpected error is caught
// by the routine that owns the work and becomes its own text; a lost connection is never
// swallowed: it goes on, unchanged, to the caller's lost-connection path (the screen's
// guard and the main loop's restart), after the routine has recorded its text.

#include <QString>

#include <exception>

// The description of an error as the error box shows it: a run-time or database error's own
// description, otherwise what() (UTF-8).
QString DescricaoErro(const std::exception &e);

// True for a database error that says the connection is lost.
bool LigacaoPerdida(const std::exception &e);

// For a catch handler of `e`: rethrows the error being handled when it is a lost connection;
// any other error returns. Must be called while `e` is being handled.
void PassaLigacaoPerdida(const std::exception &e);

// Runs `corpo` (returning bool). An error it does not handle itself is handed to `regista`
// with its description, and the answer is false; a lost connection is handed to `regista`
// too, and then passed on.
template<typename Corpo, typename Regista>
bool ComErro(Corpo &&corpo, Regista &&regista)
{
    try {
        return corpo();
    } catch (const std::exception &e) {
        regista(DescricaoErro(e));
        PassaLigacaoPerdida(e);
        return false;
    }
}
