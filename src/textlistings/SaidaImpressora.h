#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;

// Where the administrator lets text listings write and which programs the printer control
// files may start. The program reads it from its settings at start-up; tests set their own.
struct PoliticaImpressao
{
    // Folders an output file may lie in (the program folder always may). Device paths under
    // /dev/usb/ and /dev/lp* are always allowed; CUPS queues too.
    QStringList PastasPermitidas;
    // Programs a "CMD" line may start, by full path or by name on the PATH; empty: none.
    QStringList ProgramasPermitidos;

    static PoliticaImpressao Actual();
    static void Define(const PoliticaImpressao &politica);
};

// The output of one print run on the path of a printer control file's "PRINTER" key:
//   a file      (relative to the program folder; "\" read as "/"), emptied at the start of a
//               run and appended to after every break line, so a break never loses output;
//   a device    (/dev/usb/lp0, /dev/lp0), written as it is;
//   "cups:<q>"  the bytes of the run sent raw to the CUPS queue q ("lp -d q -o raw") when the
//               output is closed, in one job however many break lines the run had.
// Windows paths ("\\server\share", "C:\...", "LPT1", "PRN", "COM1") and paths outside the
// allowed folders (".." included) are refused with a clear text, never written.
//
// Failures answer false with Falha() set; nothing throws.
class SaidaImpressora
{
public:
    explicit SaidaImpressora(QString caminho);
    ~SaidaImpressora();
    SaidaImpressora(const SaidaImpressora &) = delete;
    SaidaImpressora &operator=(const SaidaImpressora &) = delete;

    // Opens the output; `inicio` true empties a file, false (after a break) appends to it.
    bool Abrir(bool inicio);
    bool Escrever(const QByteArray &bytes);
    // Closes the output for a break; a CUPS job stays open.
    bool Fechar();
    // Closes the output at the end of the run and hands a CUPS job to the print system.
    bool Concluir();
    QString Falha() const { return m_falha; }

    // The file or device path the text names, or the reason it is refused. A CUPS queue
    // gives its name in `fila`.
    static bool Resolver(const QString &caminho, QString &destino, QString &fila, QString &porque);

    // How a CUPS job is sent: the queue and the bytes; false with the reason. Tests replace it.
    using EnvioCups = std::function<bool(const QString &fila, const QByteArray &bytes, QString &porque)>;
    static void DefineEnvioCups(EnvioCups envio);

private:
    QString m_caminho;
    QString m_destino;
    QString m_fila;
    QByteArray m_trabalho;
    std::unique_ptr<QIODevice> m_dispositivo;
    QString m_falha;
};

// Starts the command line of a printer control file's "CMD" key without a shell and without
// waiting: the first word is the program, the rest its arguments (quotes group words). Only a
// program the policy allows is started. False with the reason when it is not started.
bool IniciarComando(const QString &linhaComando, QString &porque);
