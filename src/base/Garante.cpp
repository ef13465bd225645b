/*
 * Logs a broken condition's text, file and line as critical under "vorta.assert", then returns the
 * condition unchanged for the caller to act on.
 */
#include "Garante.h"

// Enabled from warnings upward by default, so these critical messages show unless logging rules
// turn the category off.
Q_LOGGING_CATEGORY(lcGarante, "vorta.assert", QtWarningMsg)

bool Garante(bool condicao, const char *texto, const char *ficheiro, int linha)
{
    if (!condicao)
        qCCritical(lcGarante, "Condition broken: %s (%s:%d)", texto, ficheiro, linha);
    return condicao;
}
