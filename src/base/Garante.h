#pragma once

#include <QLoggingCategory>

// "vorta.assert": conditions the code relies on that no input should break. Its messages
// are critical; the test programs fail the running test on one, the shipped program logs
// it and goes on softly, or, with VORTA_GARANTE_OU, refuses the work.
Q_DECLARE_LOGGING_CATEGORY(lcGarante)

// True when `condicao` holds. Otherwise logs the condition's text and where it sits under
// "vorta.assert" and answers false, for the caller to fall back softly: unlike Q_ASSERT it
// runs in every build.
bool Garante(bool condicao, const char *texto, const char *ficheiro, int linha);

#define VORTA_GARANTE(condicao) Garante(static_cast<bool>(condicao), #condicao, __FILE__, __LINE__)

// The action form, where going on would write what the broken condition makes wrong: logs as
// VORTA_GARANTE does, then runs `accao` (a statement: "return false", "throw ..."), so that
// nothing after it runs on the broken condition. Nothing runs when the condition holds.
#define VORTA_GARANTE_OU(condicao, accao)                                                                              \
    do {                                                                                                               \
        if (!VORTA_GARANTE(condicao)) {                                                                                \
            accao;                                                                                                     \
        }                                                                                                              \
    } while (false)
