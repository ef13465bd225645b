#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct FileDialogRequest;

// Where an operator's files may be written. An export is the operator's choice of name and
// content, so it must never land where the program reads its own files (a text export named
// as a printer control file would otherwise choose the program the next label print runs).
// User-interface thread.

// The folder of the program folder where exports are written.
inline constexpr auto PastaExportacoes = "Exportacao";

// The folders the administrator lets exports go to besides the export folder (a USB stick's
// mount point, a shared folder). main() reads them from the settings ("Export/AllowedFolders");
// tests set their own.
struct PoliticaExportacao
{
    QStringList PastasPermitidas;

    static PoliticaExportacao Actual();
    static void Define(const PoliticaExportacao &politica);
};

// <program folder>/Exportacao.
QString PastaExportacao();

// Makes the export folder when it is missing. False with `porque` set when it cannot be made.
bool CriaPastaExportacao(QString *porque = nullptr);

// The folders an operator's file choice keeps to: the export folder, then the allowed ones
// that exist.
QStringList PastasDeExportacao();

// The file that makes a folder a terminal's program folder.
inline constexpr auto FicheiroPastaPrograma = "InstMV.txt";

// True when an operator's export may be written at `caminho` (an absolute path). It is
// judged by where the file really lands, links followed: it must lie inside the export folder
// or an allowed folder, and never inside the program folder outside its export folder, nor
// inside any other terminal's program folder (a folder holding InstMV.txt, from the file's
// folder up to the allowed folder, that one included), nor be the database file of the
// connection (or its journal) or the settings file. A path with a ".." part, a link to
// nothing and anything that is not a plain file are refused too. False with `porque` set to
// a Portuguese text that names the path.
bool DestinoExportacaoPermitido(const QString &caminho, QString *porque = nullptr);

// Makes the content of an export in `ficheiro` (a path of a private folder of this program);
// false with `porque` set when it cannot.
using EscritorExportacao = std::function<bool(const QString &ficheiro, QString *porque)>;

// Writes an operator's export at `caminho`, the one way every export road writes. The path is
// judged as DestinoExportacaoPermitido says; `escreve` makes the content in a private folder;
// then the folder of `caminho` is opened, judged again by where the folder actually opened
// really is, and the content becomes a new file in it that is renamed over the name. A link
// made at the name after the judgement is replaced, never followed, and a folder swapped for
// a link to elsewhere is judged where it leads. An older file is replaced only by a complete
// new one. False with `porque` set (naming `caminho`) when refused or not written; the older
// file stays then.
bool GravaExportacao(const QString &caminho, const EscritorExportacao &escreve, QString *porque = nullptr);

// Tests only: runs between the judgement of GravaExportacao and the opening of the folder, so
// that a test can change the folder as a second user of a shared folder could. Empty: nothing.
void DefineIntervaloGravacaoExportacao(std::function<void(const QString &caminho)> intervalo);

// Readies a save dialog for an operator's export: makes the export folder, keeps the dialog
// to PastasDeExportacao and puts a proposed name without a folder into the export folder.
// False with `porque` set when the export folder cannot be made.
bool PreparaEscolhaExportacao(FileDialogRequest &pedido, QString *porque = nullptr);
