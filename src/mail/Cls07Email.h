#pragma once

#include "ServidorMail.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One e-mail message in preparation: the To (kind 0), Cc (1) and Bcc (2) recipient lists,
// files to attach, and the outcome of the last send.
//
// TipoMail 0 hands the message to the desktop's mail program (xdg-email), where the user
// sends or discards it; any other value sends it at once over SMTP with the server of
// MailMV.txt (or the one given in Servidor). Addresses are stored exactly as passed.
// Nothing here shows a window: EnviarDocumentoMail answers false, leaves UserCancel() and
// Mensagem for the caller to show. User-interface thread only.
class Cls07Email
{
public:
    Cls07Email();

    QString Mensagem; // error text of the last failed send; a later success keeps it
    QString MapiSenha;
    QString MapiProfile;
    qint16 TipoMail = 0;
    bool Ok = false; // the address picker's answer
    // The server of direct sending; unset: read from the program folder at each send.
    std::optional<ServidorMail> Servidor;

    bool UserCancel() const { return m_userCancel; }

    // Empties the recipients and attachments, Mensagem, MapiSenha, MapiProfile and the
    // cancel flag. TipoMail, Ok and Servidor stay.
    void Iniciar();

    // Counts and entries of a kind; 0 / "" for a kind other than 0, 1, 2 or a position
    // outside 1..count.
    qint16 AdressCount(qint16 index) const;
    // Appends to the kind's list; always true (another kind stores nothing).
    bool AddAdress(qint16 index, const QString &Adress);
    QString GetAdress(qint16 index, qint16 Item) const;

    qint16 FilesCount() const { return qint16(m_anexos.size()); }
    bool AddFileAttach(const QString &SFile);
    QString GetFileAttach(qint16 Item) const;

    // Sends a message whose subject is Assunto and whose body is Notas, with AttachFile,
    // then AttachFile1 (each when not blank), then the attachment list. True when the
    // sender finished its steps. A recipient that is not a valid address (see
    // DestinatarioValido) sends nothing: false, with the reason in Mensagem.
    bool EnviarDocumentoMail(const QString &Assunto, const QString &Notas, const QString &AttachFile,
                             const QString &AttachFile1);

    // The files a send attaches: the two named ones when not blank, then the list.
    QStringList FicheirosAnexar(const QString &AttachFile, const QString &AttachFile1) const;
    const QStringList &Lista(qint16 index) const;

    // "ac.txt" of the program folder, each line followed by CR LF; no sender uses it.
    QString LerTextoMail() const;

private:
    bool EnviarMAPI(const QString &assunto, const QString &corpo, const QString &AttachFile,
                    const QString &AttachFile1);
    bool EnviarOutlook(const QString &assunto, const QString &corpo, const QString &AttachFile,
                       const QString &AttachFile1);

    QStringList m_listas[3];
    QStringList m_anexos;
    bool m_userCancel = false;
};
