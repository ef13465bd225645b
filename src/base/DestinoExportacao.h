#pragma once

#include <QString>
#include <QStringList>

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

// True when an operator's export may be written at `caminho` (an absolute path). It is
// judged by where the file really lands, links followed: it must lie inside the export folder
// or an allowed folder, and never inside the program folder outside its export folder, nor
// be the database file of the connection (or its journal) or the settings file. A path with a
// ".." part, a link to nothing and anything that is not a plain file are refused too. False
// with `porque` set to a Portuguese text that names the path.
bool DestinoExportacaoPermitido(const QString &caminho, QString *porque = nullptr);

// Readies a save dialog for an operator's export: makes the export folder, keeps the dialog
// to PastasDeExportacao and puts a proposed name without a folder into the export folder.
// False with `porque` set when the export folder cannot be made.
bool PreparaEscolhaExportacao(FileDialogRequest &pedido, QString *porque = nullptr);
