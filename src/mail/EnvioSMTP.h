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
// incomplete, a recipient or the sender is not a valid address (DestinatarioValido;
// nothing is sent then), a file to attach is missing, there is no recipient, or the server
// refused or could not be reached. Blocks until the server answered (time-outs of 30 s to connect
// and 120 s in all). User-interface thread or any other; no widget.
bool EnviarSMTP(const ServidorMail &servidor, const MensagemSMTP &mensagem, QString *erro);

// The address part of a recipient text: what stands between the last "<" and ">" when
// there is such a pair, else the text without surrounding blanks.
QString EnderecoDoDestinatario(const QString &destinatario);

// True when a recipient text can go into a message: it holds no control character (a line
// break would add a recipient or a header on the wire), and its address, bare or between a
// last "<" and the ">" that ends the text, holds no angle bracket, no blank and no "," or
// ";" (which part a list of addresses: one text is one recipient), and is a plain
// name@domain: letters (of any script), digits and . _ - + before the "@", letters, digits,
// "-" and single dots after it (a quote, a percent sign or a backslash of an address would
// be read by a mail program's compose line as its own). False with the reason otherwise.
// Every path that takes an address (the picker, stored lists, a listing's address, the
// message itself before it is sent) asks this.
bool DestinatarioValido(const QString &destinatario, QString *porque = nullptr);

// A header value made safe: plain ASCII stays as it is; anything else becomes RFC 2047
// encoded words (UTF-8, base 64), folded so that no line runs over 76 characters.
QString CabecalhoCodificado(const QString &texto);

// A recipient as a header writes it: "address", or "display-name <address>" with the
// name quoted or encoded as needed.
QString DestinatarioCabecalho(const QString &destinatario);

// A MIME header parameter: name="value" for printable ASCII; anything else RFC 2231's
// name*=UTF-8''value, percent-encoded, cut into numbered pieces (name*0*=, name*1*=, ...)
// on folded lines when it is long.
QString ParametroCabecalho(const QString &nome, const QString &valor);

// True when the libcurl in use can speak SMTP.
bool SMTPDisponivel();
