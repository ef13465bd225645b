#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// The command for a message. Recipients, subject and body travel in one mailto: address;
// a recipient is its address alone (RFC 6068: a mailto: address carries addr-specs), never a
// display name, which the mail program would read as part of its compose line. Addresses
// are percent-encoded, the To list joined by ",", Cc and Bcc in their own fields; each file
// to attach follows "--attach". "--utf8" comes first. Nothing when a recipient is not a valid
// address (DestinatarioValido) or a file to attach has a name the mail program would read
// as its own marks (a quote, a comma, a backslash or a control character: xdg-email hands
// the files to Thunderbird inside attachment='...'); `porque` says which then.
std::optional<ComandoCorreio> ComandoProgramaCorreio(const QStringList &para, const QStringList &cc,
                                                     const QStringList &bcc, const QString &assunto,
                                                     const QString &corpo, const QStringList &anexos,
                                                     QString *porque = nullptr);

// Runs a command and waits for it: 0 when it ran and ended with 0. The default starts the
// program with QProcess (no shell); tests install their own. `erro` gets a readable reason
// otherwise.
using ExecutorComando = std::function<bool(const ComandoCorreio &comando, QString *erro)>;
bool ExecutarComandoCorreio(const ComandoCorreio &comando, QString *erro);
void DefineExecutorComando(ExecutorComando executor);
