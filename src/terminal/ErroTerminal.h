#pragma once

#include <QString>

class RuntimeError;

// The error box (MostraErro) in mode 0, no TERMINAR, with a context text and the error's
// number and description; the error is logged too.
void MostraErroTerminal(const QString &contexto, const RuntimeError &erro);
void MostraErroTerminal(const QString &contexto, int numero, const QString &descricao);
