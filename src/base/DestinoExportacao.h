#pragma once

#include "platform/system/FileDescriptor.h"
#include "platform/system/FileIdentity.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QByteArray;
class QIODevice;
class QTemporaryDir;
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

// The files the program reads that may lie outside the program folder, as they really are
// (links followed): the SQLite database of the connection with the journals SQLite keeps
// beside it, and the settings file. No operator's file and no print output may replace them.
QStringList FicheirosDoProgramaForaDaPasta();

// The way up from an opened folder to an opened allowed folder above it, climbing ".." and
// telling each folder by its identity (device and inode), never by a name read back, so that
// folders renamed around the judgement cannot pass it another terminal's program folder.
struct SubidaAteRaiz
{
    bool abaixoDaRaiz = false; // the allowed folder was met on the way up
    // A folder on the way, the allowed one included, is a terminal's program folder (holds
    // InstMV.txt) other than this terminal's own; caminhoPrograma names it for the messages.
    bool programaAlheio = false;
    QString caminhoPrograma;
};
SubidaAteRaiz SobeAteRaiz(int pasta, int raiz);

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

// The folder of an operator's export as the terminal opened it. A shared export folder may be
// written by others (an allowed folder is not trusted): between any two steps a folder of the
// path can be swapped for a link, a name replaced by a link, a FIFO or a file of theirs. So once
// opened and judged, every later step works on this folder and never on a path again: the
// write, the archive's write, the export's removal. And what the terminal wrote here is kept
// beside, in a folder only this program reaches: the archive and the mail's copy are made of
// that, never of what stands at the shared name afterwards, which nothing reads back.
//
// The judgement is that of DestinoExportacaoPermitido, made on the folder itself: it and the
// folders above it up to an allowed folder are told by their identity (device and inode), not
// by a name read back, so renaming folders after the opening cannot pass it a program folder.
class PastaExportacaoAberta
{
public:
    ~PastaExportacaoAberta();
    PastaExportacaoAberta(const PastaExportacaoAberta &) = delete;
    PastaExportacaoAberta &operator=(const PastaExportacaoAberta &) = delete;

    // Judges `caminho` (DestinoExportacaoPermitido), opens its folder and judges the folder
    // opened. Null with `porque` set, naming `caminho`, when refused or not opened.
    static std::shared_ptr<PastaExportacaoAberta> Abre(const QString &caminho, QString *porque = nullptr);

    // Writes what `conteudo` holds (read to its end) as a new file of this folder, renamed over
    // `nome`: whatever stands at the name (a link, an older export) is replaced, never
    // followed, and only by a complete new file. The folder and the name are judged again
    // first (nor the database nor the settings file by any name, nor a folder that has become
    // a program folder). The bytes written are kept privately as Feito(nome). False with
    // `porque` set when refused or not written.
    bool Grava(const QString &nome, QIODevice &conteudo, QString *porque = nullptr) const;
    // The file `nome` as the terminal last wrote it here (Grava), a path in a folder only this
    // program reaches; "" when the terminal wrote no `nome` here.
    QString Feito(const QString &nome) const;
    // Removes the file the terminal wrote as `nome` from this folder. A file put at the name
    // since (by whoever else writes the folder) is not the terminal's to remove: it stays, and
    // the answer is false with `porque` set.
    bool Remove(const QString &nome, QString *porque = nullptr) const;
    // Copies Feito(nome) into a new folder that only this user can reach, under the same name,
    // and gives its path in `copia`: what is handed to a program that opens the file later by
    // its path (the mail program). False with `porque` set, also when the terminal wrote no
    // `nome` here.
    bool CopiaPrivada(const QString &nome, QString &copia, QString *porque = nullptr) const;
    // The path of `nome` in this folder as it was given, for the messages.
    QString Caminho(const QString &nome) const;

private:
    PastaExportacaoAberta(QString pasta, FileDescriptor descritor);
    friend bool GravaExportacao(const QString &, const EscritorExportacao &, QString *,
                                std::shared_ptr<PastaExportacaoAberta> *);
    static std::shared_ptr<PastaExportacaoAberta> abre(const QString &pasta, const QString &caminho, QString *porque);

    QString m_pasta;
    FileDescriptor m_descritor;
    // What Grava wrote: each name's bytes in a private folder (made at the first write) and the
    // identity of the file it left at the name.
    mutable std::unique_ptr<QTemporaryDir> m_feitos;
    mutable QHash<QString, FileIdentity> m_escritos;
};

// Writes an operator's export at `caminho`, the one way every export road writes. The path is
// judged as DestinoExportacaoPermitido says; `escreve` makes the content in a private folder;
// then the folder of `caminho` is opened and judged as the folder it really is
// (PastaExportacaoAberta), and the content becomes a new file in it that is renamed over the
// name. A link made at the name after the judgement is replaced, never followed, and a folder
// swapped for a link to elsewhere is judged where it leads. An older file is replaced only by
// a complete new one. False with `porque` set (naming `caminho`) when refused or not written;
// the older file stays then. `aberta`, when given, receives the folder written to, with what
// was written there (Feito), for the steps that follow on the same export.
bool GravaExportacao(const QString &caminho, const EscritorExportacao &escreve, QString *porque = nullptr,
                     std::shared_ptr<PastaExportacaoAberta> *aberta = nullptr);

// Tests only: runs between the judgement of GravaExportacao and the opening of the folder, so
// that a test can change the folder as a second user of a shared folder could. Empty: nothing.
void DefineIntervaloGravacaoExportacao(std::function<void(const QString &caminho)> intervalo);

// Readies a save dialog for an operator's export: makes the export folder, keeps the dialog
// to PastasDeExportacao and puts a proposed name without a folder into the export folder.
// False with `porque` set when the export folder cannot be made.
bool PreparaEscolhaExportacao(FileDialogRequest &pedido, QString *porque = nullptr);
