#pragma once

#include "ServidorMail.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// One message handed to a mail server over SMTP (libcurl's SMTP and MIME support): a
// text body and the files attached. Recipients are texts as the address lists hold them,
// either a bare address or "Name <address>"; the name may hold commas, quotes and any
// character, and travels encoded in the headers.
struct MensagemSMTP
{
    QStringList Para;
    QStringList Cc;
    QStringList Bcc; // never written into a header
    QString Assunto;
    QString Corpo;
    QStringList Anexos; // file paths
    QDateTime Data; // the Date header; invalid: now
};

// Sends the message. False with a readable reason in `erro` when the server settings are
// incomplete, a file to attach is missing, there is no recipient, or the server refused
// or could not be reached. Blocks until the server answered (time-outs of 30 s to connect
// and 120 s in all). User-interface thread or any other; no widget.
bool EnviarSMTP(const ServidorMail &servidor, const MensagemSMTP &mensagem, QString *erro);

// The address part of a recipient text: what stands between the last "<" and ">" when
// there is such a pair, else the text without surrounding blanks.
QString EnderecoDoDestinatario(const QString &destinatario);

// A header value made safe: plain ASCII stays as it is; anything else becomes RFC 2047
// encoded words (UTF-8, base 64), folded so that no line runs over 76 characters.
QString CabecalhoCodificado(const QString &texto);

// A recipient as a header writes it: "address", or "display-name <address>" with the
// name quoted or encoded as needed.
QString DestinatarioCabecalho(const QString &destinatario);

// True when the libcurl in use can speak SMTP.
bool SMTPDisponivel();
