#pragma once

// ---------------------------------------------------------------------------------------
// Files and the text-block log (MV2004RotinasBaseFicheiros.cpp)
//
// File-name routines, the report-definitions table name and the text-block logs of the
// program folder. The file dialogs and pictures are the screens' (Prompter).
// ---------------------------------------------------------------------------------------

#include <QString>

// The n-th (from 1) description and pattern of a NUL-separated dialog filter list, the
// two joined by their NUL: for "A\0*.a\0B\0*.b\0\0", 2 gives "B\0*.b". The empty text
// when the text is empty or holds no such pair (n of 0 or less, or past the last pair).
QString ExtraiNome(const QString &texto, qint32 n);

// The report-definitions table of the application (by DadosEmpresa().AppIDInterna(): 24
// "Mapas", 6 "ListaMapas", 10 "ListaCFG", any other "Listagens"), named in the database
// `baseDados` when that is not blank ("[Empresa]..Listagens", in the installation's
// dialect). Throws RuntimeError 5 when the database name is not a plain name.
QString TabelaListagens(const QString &baseDados);

// True when a normal file (not hidden, not a system file, not a folder) matches the path,
// whose last part may hold the wildcards "*" and "?" (matched without regard to case).
// False for an empty or invalid path; opens and closes nothing.
bool ExisteFicheiro(const QString &caminho);

// The name (without folder) of the first normal file that matches, in name order; the
// empty text when none does.
QString ProcuraFicheiro(const QString &caminho);

// The characters after the last "." of the whole text ("C:\a.b\file" gives "b\file");
// the empty text when there is no ".".
QString ExtensaoFicheiro(const QString &nome);

// The text with every "&", "/", "*", "<" and ">" replaced by "_".
QString NomeFicheiroValido(const QString &texto);

// The text cut into lines of n characters joined by CR LF (line breaks in the text
// count as characters). Throws RuntimeError 5 when n is less than 1.
QString QuebraLinhas(const QString &texto, qint16 n);

// Appends one block to the log `nome` + ".txt" of the program folder (created when
// missing): 80 "x", the application title, the second identification line, the date and
// time, 80 "x", the text in lines of 80, 80 "x" and an empty line. A block that cannot be
// written is lost silently; never throws.
void RegistaTexto(const QString &texto, const QString &nome);
