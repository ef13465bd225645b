#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The components the export and mail paths need: the desktop's mail program, the printer
// system's command, the PDF writer, the spreadsheet writer and SMTP in the transfer
// library. Each is looked for once per process, when one of those paths first starts; a
// missing one is named. Nothing is shown here.
struct ComponenteVerificado
{
    QString Nome; // "xdg-email", "lp", ...
    QString Funcao; // what it is for, as the warning names it
    bool Presente = false;
};

// Looks a program up on PATH; "" when it is not there.
using ProcuraPrograma = std::function<QString(const QString &programa)>;

// Checks every component now, looking programs up with `procura` (default: on PATH).
QList<ComponenteVerificado> VerificaComponentes(const ProcuraPrograma &procura = {});

// The warning for the missing ones, one line each ("Falta xdg-email: programa de correio
// do ambiente de trabalho"); "" when none is missing.
QString DescricaoEmFalta(const QList<ComponenteVerificado> &componentes);

// The first call checks (with the default look-up) and keeps the result; later calls
// return it.
const QList<ComponenteVerificado> &ComponentesUmaVez();

// The warning for the export and mail paths: the first call in a process answers
// DescricaoEmFalta of ComponentesUmaVez, every later call "".
QString AvisoComponentesUmaVez();

// Replaces the kept result (tests; nullopt checks again at the next call) and lets the
// warning be given again.
void DefineComponentes(std::optional<QList<ComponenteVerificado>> componentes);
