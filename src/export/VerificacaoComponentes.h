#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The components the export and mail paths need: the desktop's mail program, the printer
// system's command, the PDF writer, the spreadsheet writer and SMTP in the transfer
// library. Each is looked for once per process, when one of those paths first asks; a
// missing one is named with what to install. Nothing is shown here: the screens name a
// missing component only when the operator chooses what needs it.
struct ComponenteVerificado
{
    QString Nome; // "xdg-email", "lp", ...
    QString Funcao; // what it is for, as the warning names it
    bool Presente = false;
};

// The Debian package that brings the program `nome` ("xdg-utils" for xdg-email); "" for
// what the program carries itself.
QString PacoteDe(const QString &nome);

// Looks a program up on PATH; "" when it is not there.
using ProcuraPrograma = std::function<QString(const QString &programa)>;

// Checks every component now, looking programs up with `procura` (default: on PATH).
QList<ComponenteVerificado> VerificaComponentes(const ProcuraPrograma &procura = {});

// The warning for the missing ones, one line each ("Falta xdg-email: programa de correio
// do ambiente de trabalho (instale o pacote xdg-utils)"); "" when none is missing.
QString DescricaoEmFalta(const QList<ComponenteVerificado> &componentes);

// The first call checks (with the default look-up) and keeps the result; later calls
// return it.
const QList<ComponenteVerificado> &ComponentesUmaVez();

// The warning line of the component `nome` when ComponentesUmaVez finds it missing; ""
// when it is there (or unknown).
QString AvisoEmFalta(const QString &nome);

// Replaces the kept result (tests; nullopt checks again at the next call).
void DefineComponentes(std::optional<QList<ComponenteVerificado>> componentes);
