#pragma once

#include <QString>

#include <functional>

// The guard around every event handler of every screen: runs `work`; an exception is shown
// in the error box with the handler's context text and the error's number and description
// (and so written to the error log), and the screen stays as it was, open and usable.
// No exception leaves it, not even one of the error box itself. User-interface thread only.
//
// A lost connection (DbError::IsConnectionLost) goes to the program's lost-connection path
// instead, when one is installed and takes it: the terminal's main loop installs one while it
// runs, which ends the screen showing and reports the loss as the loop does for a screen that
// failed. Without one, or when it does not take it, the error box as for any error.
void GuardaHandler(const QString &contexto, const std::function<void()> &work);

// Installs the lost-connection path of the handler guards: `caminho` runs inside the guard's
// catch (the error in flight is the lost connection) and answers whether it took it. Empty:
// none. Answers the one installed before, for the caller to put it back.
using CaminhoLigacaoPerdida = std::function<bool()>;
CaminhoLigacaoPerdida DefineCaminhoLigacaoPerdida(CaminhoLigacaoPerdida caminho);
