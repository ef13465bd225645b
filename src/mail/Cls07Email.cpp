/*
 * Keeps the recipients and attachments of one message and sends it either through the desktop mail
 * program or directly over SMTP, as TipoMail chooses. Recipients are held in three lists indexed
 * by kind: 0 To, 1 Cc, 2 Bcc. Positions given by callers count from 1. EnviarDocumentoMail checks
 * every recipient with DestinatarioValido before either path runs, and each path writes its
 * failure reason into Mensagem with its own prefix.
 */
#include "Cls07Email.h"

#include "EnvioSMTP.h"
#include "ProgramaCorreio.h"

#include "base/CriptarComum.h"
#include "platform/system/ProgramFolder.h"

#include "platform/system/RegularFile.h"

namespace {

// An empty list that Lista returns by reference for an invalid kind, so the returned reference is
// never left dangling.
const QStringList nenhuma;

bool tipoValido(qint16 index)
{
    return index >= 0 && index <= 2;
}

} // namespace

Cls07Email::Cls07Email()
{
    Iniciar();
}

void Cls07Email::Iniciar()
{
    for (QStringList &l : m_listas)
        l.clear();
    m_anexos.clear();
    Mensagem.clear();
    MapiSenha.clear();
    MapiProfile.clear();
    m_userCancel = false;
}

qint16 Cls07Email::AdressCount(qint16 index) const
{
    return tipoValido(index) ? qint16(m_listas[index].size()) : qint16(0);
}

bool Cls07Email::AddAdress(qint16 index, const QString &Adress)
{
    if (tipoValido(index))
        m_listas[index].append(Adress);
    return true;
}

QString Cls07Email::GetAdress(qint16 index, qint16 Item) const
{
    if (!tipoValido(index) || Item < 1 || Item > m_listas[index].size())
        return {};
    // Positions count from 1, so Item 1 reads entry 0.
    return m_listas[index].at(Item - 1);
}

const QStringList &Cls07Email::Lista(qint16 index) const
{
    return tipoValido(index) ? m_listas[index] : nenhuma;
}

bool Cls07Email::AddFileAttach(const QString &SFile)
{
    m_anexos.append(SFile);
    return true;
}

QString Cls07Email::GetFileAttach(qint16 Item) const
{
    return Item >= 1 && Item <= m_anexos.size() ? m_anexos.at(Item - 1) : QString();
}

QStringList Cls07Email::FicheirosAnexar(const QString &AttachFile, const QString &AttachFile1) const
{
    QStringList f;
    // A name is judged blank by its trimmed form but is added untrimmed. For example, "a.pdf" and
    // "  " with the list ["b.txt"] give ["a.pdf", "b.txt"].
    for (const QString &a : {AttachFile, AttachFile1})
        if (!a.trimmed().isEmpty())
            f << a;
    return f + m_anexos;
}

bool Cls07Email::EnviarDocumentoMail(const QString &Assunto, const QString &Notas, const QString &AttachFile,
                                     const QString &AttachFile1)
{
    m_userCancel = false;
    // Whatever list an address came from, none that could add a recipient or a header
    // leaves here: the whole message is refused before anything is handed on.
    for (const QStringList &lista : m_listas)
        for (const QString &destinatario : lista) {
            QString porque;
            if (!DestinatarioValido(destinatario, &porque)) {
                // The prefix matches the path TipoMail would have taken: M-002 for the mail
                // program and M-001 for SMTP.
                Mensagem =
                    (TipoMail == 0 ? QStringLiteral("(M-002)ENVIO MAIL:") : QStringLiteral("(M-001)ENVIO MAIL:")) +
                    porque;
                return false;
            }
        }
    // Subject is the subject and the notes are the body (the senders once received them the
    // other way round, and messages went out titled "Documento em anexo").
    if (TipoMail == 0)
        return EnviarOutlook(Assunto, Notas, AttachFile, AttachFile1);
    return EnviarMAPI(Assunto, Notas, AttachFile, AttachFile1);
}

bool Cls07Email::EnviarOutlook(const QString &assunto, const QString &corpo, const QString &AttachFile,
                               const QString &AttachFile1)
{
    QString porque;
    const std::optional<ComandoCorreio> comando = ComandoProgramaCorreio(
        m_listas[0], m_listas[1], m_listas[2], assunto, corpo, FicheirosAnexar(AttachFile, AttachFile1), &porque);
    // A command that cannot be built and a command that fails to run both leave their reason in
    // porque, under the same prefix.
    if (!comando || !ExecutarComandoCorreio(*comando, &porque)) {
        Mensagem = QStringLiteral("(M-002)ENVIO MAIL:") + porque;
        return false;
    }
    return true;
}

bool Cls07Email::EnviarMAPI(const QString &assunto, const QString &corpo, const QString &AttachFile,
                            const QString &AttachFile1)
{
    MensagemSMTP m;
    m.Para = m_listas[0];
    m.Cc = m_listas[1];
    m.Bcc = m_listas[2];
    m.Assunto = assunto;
    m.Corpo = corpo;
    m.Anexos = FicheirosAnexar(AttachFile, AttachFile1);
    QString porque;
    // Without a Servidor, the server settings are read from the program folder on every send.
    if (!EnviarSMTP(Servidor ? *Servidor : LerServidorMailPrograma(), m, &porque)) {
        Mensagem = QStringLiteral("(M-001)ENVIO MAIL:") + porque;
        return false;
    }
    return true;
}

QString Cls07Email::LerTextoMail() const
{
    QByteArray bytes;
    // An empty file has no line, so no line end either.
    if (!ReadRegularFile(ProgramFolder::File(QStringLiteral("ac.txt")), MaxTextFileBytes, bytes) || bytes.isEmpty())
        return {};
    QList<QByteArray> linhas = bytes.split('\n');
    // Splitting a text that ends in a newline leaves an empty last piece, which is dropped here.
    // For example, "a\r\nb\n" gives "a" and "b" once their CRs are chopped, and the result is
    // "a\r\nb\r\n".
    if (bytes.endsWith('\n'))
        linhas.removeLast();
    QString texto;
    for (QByteArray &linha : linhas) {
        while (linha.endsWith('\r'))
            linha.chop(1);
        texto += CriptarComum::FromAnsi(linha) + QStringLiteral("\r\n");
    }
    return texto;
}
