#include "MV2004RotinasBaseFicheiros.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/cls2004MotorSQL.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QStringList cutLines(const QString &texto, qint16 n)
{
    if (n < 1)
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    QStringList lines;
    for (qsizetype at = 0; at < texto.size(); at += n)
        lines << texto.mid(at, n);
    return lines;
}

// The normal files that match, in name order. Hidden and system entries are left out, as
// the system's file search has always done; a symbolic link counts as what it points to.
QFileInfoList matches(const QString &caminho)
{
    if (caminho.trimmed().isEmpty())
        return {};
    const QFileInfo info(caminho);
    QString pattern = info.fileName();
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");
    const QDir folder = info.dir();
    if (!folder.exists())
        return {};
    return folder.entryInfoList(QStringList {pattern}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

QString ExtraiNome(const QString &texto, qint32 n)
{
    const QChar nul(0);
    qsizetype start = 0;
    while (!texto.isEmpty() && n >= 1) {
        const qsizetype first = texto.indexOf(nul, start);
        if (first < 0)
            return QString();
        const qsizetype second = texto.indexOf(nul, first + 1);
        const QString pair = second < 0 ? texto.mid(start) : texto.mid(start, second - start);
        if (n == 1) {
            // The closing NUL of the list is no pair.
            return pair == QString(nul) ? QString() : pair;
        }
        if (second < 0)
            return QString();
        start = second + 1;
        --n;
    }
    return QString();
}

QString TabelaListagens(const QString &baseDados)
{
    QString tabela;
    switch (DadosEmpresa().AppIDInterna()) {
    case 24: tabela = QStringLiteral("Mapas"); break;
    case 6: tabela = QStringLiteral("ListaMapas"); break;
    case 10: tabela = QStringLiteral("ListaCFG"); break;
    default: tabela = QStringLiteral("Listagens"); break;
    }
    if (baseDados.trimmed().isEmpty())
        return tabela;
    // The database name comes from the configuration and lands in SQL: only plain names.
    const cls2004MotorSQL sqlServer;
    const cls2004MotorSQL &motor = DadosEmpresa().Motor() ? *DadosEmpresa().Motor() : sqlServer;
    return motor.CrossDatabaseNameBracketed(baseDados.trimmed(), tabela);
}

bool ExisteFicheiro(const QString &caminho)
{
    return !matches(caminho).isEmpty();
}

QString ProcuraFicheiro(const QString &caminho)
{
    const QFileInfoList found = matches(caminho);
    return found.isEmpty() ? QString() : found.first().fileName();
}

QString ExtensaoFicheiro(const QString &nome)
{
    const qsizetype dot = nome.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : nome.mid(dot + 1);
}

QString NomeFicheiroValido(const QString &texto)
{
    QString out = texto;
    for (QChar &c : out) {
        if (c == QLatin1Char('&') || c == QLatin1Char('/') || c == QLatin1Char('*') || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            c = QLatin1Char('_');
    }
    return out;
}

QString QuebraLinhas(const QString &texto, qint16 n)
{
    return cutLines(texto, n).join(QStringLiteral("\r\n"));
}

void RegistaTexto(const QString &texto, const QString &nome)
{
    try {
        const QString bar(80, QLatin1Char('x'));
        // The block opens like an error record, without its operator line.
        QStringList lines = CabecalhoLog().mid(0, 4);
        lines << bar;
        const QStringList body = cutLines(texto, 80);
        lines << (body.isEmpty() ? QStringList {QString()} : body);
        lines << bar << QString();
        AcrescentaLog(ProgramFolder::File(nome + QStringLiteral(".txt")), lines);
    } catch (...) {
        // A log that cannot be written loses its block and nothing else.
    }
}
