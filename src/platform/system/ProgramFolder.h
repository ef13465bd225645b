#pragma once

#include <QString>

// The program folder holds the files the terminal reads and writes (InstMV.txt,
// CFGVORTA.txt, LOG_ERROS_MV.txt, listing files, temporary drawings).
// It is $VORTA_HOME when set, else the folder of the executable.
namespace ProgramFolder {

// Absolute path, without a trailing separator.
QString Path();

// Path() joined with a file name.
QString File(const QString &name);

// Overrides the folder for the rest of the process (tests, vorta-db); empty restores the default.
void SetPath(const QString &path);

} // namespace ProgramFolder
