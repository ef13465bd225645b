#include "ServidorMail.h"

#include "base/CriptarComum.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "platform/system/ProgramFolder.h"

#include "platform/system/RegularFile.h"

namespace {

QString item(const QString &texto, QLatin1StringView chave)
{
    // Only at the start of an item, so that "UID=" does not match inside another value.
    qsizetype at = -1;
    for (qsizetype from = 0;;) {
        at = texto.indexOf(chave, from, Qt::CaseInsensitive);
        if (at <= 0 || texto.at(at - 1) == u';')
            break;
        from = at + 1;
    }
    if (at < 0)
        return {};
    const qsizetype inicio = at + chave.size();
    const qsizetype fim = texto.indexOf(u';', inicio);
    return (fim < 0 ? texto.mid(inicio) : texto.mid(inicio, fim - inicio)).trimmed();
}

} // namespace

ServidorMail LerServidorMail(const QString &linha)
{
    ServidorMail s;
    QString resto = linha.trimmed();
    // The password runs to the end of the line and may hold ";".
    const qsizetype pwd = resto.indexOf(QLatin1StringView("PWD="), 0, Qt::CaseInsensitive);
    if (pwd >= 0 && (pwd == 0 || resto.at(pwd - 1) == u';')) {
        s.Senha = DescodificaSenhaLigacao(resto.mid(pwd)).mid(4);
        resto.truncate(pwd);
    }
    s.Servidor = item(resto, QLatin1StringView("SERVER="));
    s.Remetente = item(resto, QLatin1StringView("FROM="));
    s.Utilizador = item(resto, QLatin1StringView("UID="));
    s.ExigeTLS = item(resto, QLatin1StringView("TLS=")) != QLatin1String("0");
    return s;
}

ServidorMail LerServidorMailPrograma()
{
    QByteArray bytes;
    if (!ReadRegularFile(ProgramFolder::File(QLatin1String(FicheiroServidorMail)), MaxTextFileBytes, bytes))
        return {};
    const qsizetype fim = bytes.indexOf('\n');
    QByteArray linha = fim < 0 ? bytes : bytes.left(fim);
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return LerServidorMail(CriptarComum::FromAnsi(linha));
}

QString LinhaServidorMail(const ServidorMail &servidor, QString *erro)
{
    QString linha = QStringLiteral("SERVER=%1;FROM=%2;UID=%3;TLS=%4")
                        .arg(servidor.Servidor, servidor.Remetente, servidor.Utilizador,
                             servidor.ExigeTLS ? QStringLiteral("1") : QStringLiteral("0"));
    if (!servidor.Senha.isEmpty()) {
        const QString marcada = MarkConnectionPassword(servidor.Senha, erro);
        if (marcada.isEmpty())
            return {};
        linha += QStringLiteral(";PWD=") + marcada;
    }
    return linha;
}
