#pragma once

// Section of the shared module MV2004RotinasBase that needs the printing system.

#include <QString>
#include <QStringList>

// The name itself when an installed printer has exactly that name (case included),
// otherwise the name of the default printer. Throws RuntimeError (482) when the machine
// has no printer to fall back on.
QString ImpressoraValida(const QString &nome);

// The same choice over a given list of installed printers and default printer ("" when
// there is none); the form above passes the printing system's.
QString ImpressoraValida(const QString &nome, const QStringList &instaladas, const QString &predefinida);
