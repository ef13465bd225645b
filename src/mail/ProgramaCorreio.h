#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The desktop's mail program, reached through xdg-email: the message is composed there and
// the user sends or discards it.
//
// The command line is an argument list handed to the program directly, never through a
// shell: recipient texts, subject, body and file names reach it as they are, whatever
// quotes, commas or shell characters they hold.
struct ComandoCorreio
{
    QString Programa; // "xdg-email"
    QStringList Argumentos;
};

inline constexpr auto ProgramaCorreioDesktop = "xdg-email";

// The command for a message. Recipients, subject and body travel in one mailto: address,
// every recipient one mailbox (DestinatarioTexto: a name with a comma quoted, so that it
// stays inside that recipient) percent-encoded whole (non-ASCII names are UTF-8), the To
// list joined by ",", Cc and Bcc in
// their own fields; each file to attach follows "--attach". "--utf8" comes first.
ComandoCorreio ComandoProgramaCorreio(const QStringList &para, const QStringList &cc, const QStringList &bcc,
                                      const QString &assunto, const QString &corpo, const QStringList &anexos);

// Runs a command and waits for it: 0 when it ran and ended with 0. The default starts the
// program with QProcess (no shell); tests install their own. `erro` gets a readable reason
// otherwise.
using ExecutorComando = std::function<bool(const ComandoCorreio &comando, QString *erro)>;
bool ExecutarComandoCorreio(const ComandoCorreio &comando, QString *erro);
void DefineExecutorComando(ExecutorComando executor);
