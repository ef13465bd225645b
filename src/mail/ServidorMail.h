#pragma once

#include <QString>

// The mail server of direct sending, kept in the program folder beside the connection
// settings: "MailMV.txt", whose first line (Windows-1252) reads
//   SERVER=smtp://host:587;FROM=terminal@plant.pt;UID=user;TLS=1;PWD=[MV]cipher
// Items are found without regard to case. PWD stands last and is enciphered as InstMV.txt
// keeps the connection password (LinhaServidorMail writes it so); a plain password is read
// too. TLS=0 allows a server that offers no encryption; any other value (the default)
// insists on it, so that the password never crosses the network in clear.
struct ServidorMail
{
    QString Servidor; // smtp://host:port or smtps://host:port
    QString Remetente; // the From address
    QString Utilizador;
    QString Senha;
    bool ExigeTLS = true;

    bool Definido() const { return !Servidor.trimmed().isEmpty(); }
};

inline constexpr auto FicheiroServidorMail = "MailMV.txt";

// The settings of a line of that file. Never throws.
ServidorMail LerServidorMail(const QString &linha);

// The settings of the program folder's MailMV.txt; an empty ServidorMail (Definido() false)
// when the file is missing, unreadable or empty.
ServidorMail LerServidorMailPrograma();

// The line that LerServidorMail reads back, with the password enciphered; "" and `erro` set
// when the password cannot be enciphered (see MarkConnectionPassword).
QString LinhaServidorMail(const ServidorMail &servidor, QString *erro = nullptr);
