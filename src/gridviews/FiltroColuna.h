#pragma once

#include <QString>

// The filter text a grid column carries for a view: "(" n CR op CR value CR limit CR conn ")"
// with CR the character 13; n the condition number 1 to 4, op the operator 0 to 9, conn 0
// AND, 1 OR, -1 for the first condition. The filter dialog writes and reads it; the views
// controller turns it into SQL.
namespace FiltroColuna {

// The operator texts of the filter dialog, by operator code.
inline constexpr int NumOperadores = 10;
QString TextoOperador(int op);

struct Condicao
{
    int n = 0;
    int op = 0;
    QString valor;
    QString limite;
    int conn = -1;
};

// The filter text of a condition: "" unless n is 1 to 4. The value is trimmed; the limit is
// kept as typed. A CR inside either would break the text, so it becomes a blank.
QString Codifica(int n, int op, const QString &valor, const QString &limite, int conn);

// Reads a filter text. False for a blank text, one that does not begin with "(", or one
// that lacks a separator (`malformado` then true: it began with "(").
bool Le(const QString &texto, Condicao &c, bool *malformado = nullptr);

} // namespace FiltroColuna
