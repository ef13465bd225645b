#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;

// Where the administrator lets text listings write. The program reads it from its settings
// at start-up; tests set their own.
struct PoliticaImpressao
{
    // Folders an output file may lie in (the program folder always may). Device paths under
    // /dev/usb/ and /dev/lp* are always allowed; CUPS queues too.
    QStringList PastasPermitidas;

    static PoliticaImpressao Actual();
    static void Define(const PoliticaImpressao &politica);
};

// The output of one print run on the path of a printer control file's "PRINTER" key:
//   a file      (relative to the program folder; "\" read as "/"), emptied at the start of a
//               run and appended to after every break line, so a break never loses output;
//   a device    (/dev/usb/lp0, /dev/lp0), written as it is; it must exist and be a character
//               device, so a printer that is not attached fails the print instead of leaving
//               a file in its place;
//   "cups:<q>"  the bytes of the run sent raw to the CUPS queue q ("lp -d q -o raw") when the
//               output is closed, in one job however many break lines the run had.
// Windows paths ("\\server\share", "C:\...", "LPT1", "PRN", "COM1") and paths outside the
// allowed folders (".." included) are refused with a clear text, never written. A file must
// be named inside the program folder or an allowed folder, which others may write (a shared
// folder): below that folder no link is followed, neither at the file's name nor at a folder
// of its path, and no FIFO or device taken, so nobody can lead the output onto another file.
// No folder from the file's up to that folder may be another terminal's program folder (one
// holding InstMV.txt), judged on the folders opened, by their identity. Nor is the output ever
// one of the program's own files: the program folder's connection files, configuration
// (CFGVORTA.txt), mail files (MailMV.txt, ac.txt), the run's printer control file and listing,
// the database and the settings file, by name or through another name (a hard link); nor,
// outside the program folder, an existing file with more than one name, which may be any
// program's. Any other output the administrator names in the program folder itself
// ("etiquetas.prn", "ETIQ.TXT", the documented "printer.txt") is written there.
//
// Failures answer false with Falha() set ("<path>: <the system's reason>"); nothing throws.
class SaidaImpressora
{
public:
    // `daImpressao`: the files the run reads (its printer control file and its listing), which
    // its output may never replace.
    SaidaImpressora(QString caminho, QStringList daImpressao);
    ~SaidaImpressora();
    SaidaImpressora(const SaidaImpressora &) = delete;
    SaidaImpressora &operator=(const SaidaImpressora &) = delete;

    // Opens the output; `inicio` true empties a file, false (after a break) appends to it.
    bool Abrir(bool inicio);
    bool Escrever(const QByteArray &bytes);
    // Closes the output for a break; a CUPS job stays open.
    bool Fechar();
    // Closes the output at the end of the run and hands a CUPS job to the print system, once;
    // it never throws, so an error handler may call it again.
    bool Concluir();
    QString Falha() const { return m_falha; }

    // How a CUPS job is sent: the queue and the bytes; false with the reason. Tests replace it.
    using EnvioCups = std::function<bool(const QString &fila, const QByteArray &bytes, QString &porque)>;
    static void DefineEnvioCups(EnvioCups envio);
    // The folder of the system's devices, "/dev"; tests name a folder of their own. Empty
    // restores "/dev".
    static void DefineRaizDispositivos(const QString &raiz);

private:
    enum class Tipo { Ficheiro, Dispositivo, Fila };
    // What the path names, or the reason it is refused.
    bool Resolver(QString &porque);
    bool Descarregar();

    // Opens the file m_destino below m_raiz without following a link; -1 with m_falha set.
    int abreFicheiro(bool inicio);

    QString m_caminho;
    Tipo m_tipo = Tipo::Ficheiro;
    QString m_destino; // the file or device; the queue's name for CUPS
    QStringList m_daImpressao;
    QString m_raiz; // the allowed folder a file lies in, as the administrator wrote it
    QByteArray m_pendente; // written, not yet handed to the system (the whole job for CUPS)
    std::unique_ptr<QFile> m_ficheiro;
    QString m_falha;
};

// The words of a command line as a POSIX shell reads them, without any of its expansions:
// blanks separate words; '...' keeps what it holds as it is; "..." too, but for a backslash
// before ", \, $ or `, which keeps that character alone; outside quotes a backslash keeps
// the next character. False with the reason for a quote that is not closed.
bool DivideComando(const QString &linha, QStringList &palavras, QString &porque);

// Starts the command line of a printer control file's "CMD" key without a shell and without
// waiting: the first word is the program (by name on the PATH, or a path, relative to the
// program folder), the rest its arguments. Only the program folder's own printer control
// files (not those of its subfolders) may start a program: `origem` is the file the command
// was read from. False with the
// reason when it is not started.
bool IniciarComando(const QString &linhaComando, const QString &origem, QString &porque);
