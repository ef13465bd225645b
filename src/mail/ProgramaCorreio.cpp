#include "ProgramaCorreio.h"

#include "EnvioSMTP.h"

#include "platform/system/SystemErrorText.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString codifica(const QString &texto)
{
    // "@" stays readable; everything else outside the unreserved set is percent-encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(texto, "@"));
}

QString lista(const QStringList &destinatarios)
{
    QStringList escritos;
    for (const QString &d : destinatarios)
        if (!d.trimmed().isEmpty())
            escritos << codifica(EnderecoDoDestinatario(d));
    return escritos.join(u',');
}

// A file name the mail program takes as it is: xdg-email decodes the file's path and puts it
// between quotes in Thunderbird's compose line, where a quote ends it, a comma starts another
// file and a backslash starts an escape.
bool anexoAceite(const QString &ficheiro)
{
    for (const QChar c : ficheiro)
        if (c == u'\'' || c == u'"' || c == u',' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool executaComProcesso(const ComandoCorreio &comando, QString *erro)
{
    auto falha = [erro](const QString &porque) {
        if (erro)
            *erro = porque;
        return false;
    };
    const QString programa =
        QFileInfo(comando.Programa).isAbsolute() ? comando.Programa : QStandardPaths::findExecutable(comando.Programa);
    if (programa.isEmpty())
        return falha(QStringLiteral("o programa %1 não está instalado").arg(comando.Programa));
    QProcess p;
    p.setProgram(programa);
    p.setArguments(comando.Argumentos);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(30000))
        return falha(QStringLiteral("%1: %2").arg(comando.Programa, ProcessErrorText(p)));
    // The mail program usually hands the message to the running client and ends at once.
    if (!p.waitForFinished(120000))
        return falha(QStringLiteral("%1 não terminou").arg(comando.Programa));
    if (p.exitStatus() != QProcess::NormalExit)
        return falha(QStringLiteral("%1: %2").arg(comando.Programa, ProcessErrorText(p)));
    if (p.exitCode() != 0)
        return falha(QStringLiteral("%1 terminou com o código %2").arg(comando.Programa).arg(p.exitCode()));
    return true;
}

ExecutorComando &executorActual()
{
    static ExecutorComando e = &executaComProcesso;
    return e;
}

} // namespace

std::optional<ComandoCorreio> ComandoProgramaCorreio(const QStringList &para, const QStringList &cc,
                                                     const QStringList &bcc, const QString &assunto,
                                                     const QString &corpo, const QStringList &anexos, QString *porque)
{
    for (const QStringList *l : {&para, &cc, &bcc})
        for (const QString &d : *l)
            if (!d.trimmed().isEmpty() && !DestinatarioValido(d, porque))
                return std::nullopt;
    for (const QString &f : anexos)
        if (!anexoAceite(f)) {
            if (porque)
                *porque = f +
                    QStringLiteral(": o programa de correio não recebe um ficheiro com ' \" , ou \\ no "
                                   "nome; exporte-o com outro nome");
            return std::nullopt;
        }
    QStringList campos;
    if (const QString l = lista(cc); !l.isEmpty())
        campos << QStringLiteral("cc=") + l;
    if (const QString l = lista(bcc); !l.isEmpty())
        campos << QStringLiteral("bcc=") + l;
    if (!assunto.isEmpty())
        campos << QStringLiteral("subject=") + codifica(assunto);
    if (!corpo.isEmpty())
        campos << QStringLiteral("body=") +
                codifica(QString(corpo)
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                             .replace(u'\n', QStringLiteral("\r\n")));
    QString mailto = QStringLiteral("mailto:") + lista(para);
    if (!campos.isEmpty())
        mailto += u'?' + campos.join(u'&');

    ComandoCorreio c;
    c.Programa = QLatin1String(ProgramaCorreioDesktop);
    c.Argumentos << QStringLiteral("--utf8");
    for (const QString &f : anexos)
        c.Argumentos << QStringLiteral("--attach") << f;
    c.Argumentos << mailto;
    return c;
}

bool ExecutarComandoCorreio(const ComandoCorreio &comando, QString *erro)
{
    return executorActual()(comando, erro);
}

void DefineExecutorComando(ExecutorComando executor)
{
    executorActual() = executor ? std::move(executor) : ExecutorComando(&executaComProcesso);
}
