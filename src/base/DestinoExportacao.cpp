#include "DestinoExportacao.h"

#include "MVGlobais.h"
#include "Prompter.h"

#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

PoliticaExportacao &politica()
{
    static PoliticaExportacao p;
    return p;
}

// A folder as it really is, links followed; "" when it does not exist.
QString pastaReal(const QString &pasta)
{
    return pasta.trimmed().isEmpty() ? QString() : QFileInfo(QDir::cleanPath(pasta)).canonicalFilePath();
}

bool dentroDe(const QString &caminho, const QString &pasta)
{
    return !pasta.isEmpty() && (caminho == pasta || caminho.startsWith(pasta + QLatin1Char('/')));
}

// Where a file named `absoluto` really is or would be: the file itself, links followed, or
// its folder's real path and its name. Empty with the reason when that cannot be told.
QString destinoReal(const QString &absoluto, QString &porque)
{
    const QFileInfo info(absoluto);
    if (info.isSymLink() && !info.exists()) {
        porque = absoluto + QStringLiteral(": a ligação aponta para um ficheiro que não existe");
        return {};
    }
    if (info.exists()) {
        if (!info.isFile()) {
            porque = absoluto + QStringLiteral(": não é um ficheiro");
            return {};
        }
        return info.canonicalFilePath();
    }
    const QString pasta = pastaReal(info.absolutePath());
    if (pasta.isEmpty()) {
        porque = absoluto + QStringLiteral(": a pasta não existe");
        return {};
    }
    return QDir(pasta).filePath(info.fileName());
}

// A file the program reads that may lie outside the program folder: the SQLite database of
// the connection (with the journals SQLite keeps beside it) and the settings file.
bool ficheiroDoPrograma(const QString &real)
{
    if (const QString base = Connection::SQLiteFile(ConnectionString::Parse(TextoLigacao)); !base.isEmpty()) {
        QString nada;
        const QString bd = destinoReal(base, nada);
        for (const char *sufixo : {"", "-wal", "-shm", "-journal"})
            if (!bd.isEmpty() && real == bd + QLatin1String(sufixo))
                return true;
    }
    const QString definicoes = QFileInfo(QSettings().fileName()).canonicalFilePath();
    return !definicoes.isEmpty() && real == definicoes;
}

} // namespace

PoliticaExportacao PoliticaExportacao::Actual()
{
    return politica();
}

void PoliticaExportacao::Define(const PoliticaExportacao &p)
{
    politica() = p;
}

QString PastaExportacao()
{
    return ProgramFolder::File(QString::fromLatin1(PastaExportacoes));
}

bool CriaPastaExportacao(QString *porque)
{
    if (QDir().mkpath(PastaExportacao()) && QFileInfo(PastaExportacao()).isDir())
        return true;
    if (porque)
        *porque = PastaExportacao() + QStringLiteral(": não foi possível criar a pasta de exportação");
    return false;
}

QStringList PastasDeExportacao()
{
    QStringList pastas {PastaExportacao()};
    for (const QString &p : politica().PastasPermitidas)
        if (!pastaReal(p).isEmpty())
            pastas << QDir::cleanPath(p);
    return pastas;
}

bool DestinoExportacaoPermitido(const QString &caminho, QString *porque)
{
    QString razao;
    const auto recusa = [&](const QString &texto) {
        if (porque)
            *porque = texto;
        return false;
    };
    if (caminho.trimmed().isEmpty())
        return recusa(QStringLiteral("ficheiro não indicado"));
    if (caminho.split(QRegularExpression(QStringLiteral("[/\\\\]"))).contains(QStringLiteral("..")))
        return recusa(caminho + QStringLiteral(": o caminho não pode subir de pasta (\"..\")"));
    const QString real = destinoReal(QFileInfo(caminho).absoluteFilePath(), razao);
    if (real.isEmpty())
        return recusa(razao);

    const QString programa = pastaReal(ProgramFolder::Path());
    const QString exportacao = pastaReal(PastaExportacao());
    // The export folder lends its place to the operator only while it really is a folder of
    // its own below the program folder (not a link to the program folder or above it).
    const bool exportacaoPropria = exportacao != programa && dentroDe(exportacao, programa);
    const bool daPastaPrograma = dentroDe(real, programa) && !(exportacaoPropria && dentroDe(real, exportacao));
    if (daPastaPrograma)
        return recusa(caminho + QStringLiteral(": a pasta do programa não recebe exportações; use a pasta ") +
                      PastaExportacao());
    if (ficheiroDoPrograma(real))
        return recusa(caminho + QStringLiteral(": é um ficheiro do programa; uma exportação não o pode substituir"));

    bool permitido = dentroDe(real, exportacao);
    for (const QString &p : politica().PastasPermitidas)
        permitido = permitido || dentroDe(real, pastaReal(p));
    if (!permitido)
        return recusa(caminho + QStringLiteral(": fora da pasta de exportação (") + PastaExportacao() +
                      QLatin1Char(')'));
    return true;
}

bool PreparaEscolhaExportacao(FileDialogRequest &pedido, QString *porque)
{
    if (!CriaPastaExportacao(porque))
        return false;
    pedido.Roots = PastasDeExportacao();
    if (!pedido.FileName.contains(QLatin1Char('/')))
        pedido.FileName =
            pedido.FileName.isEmpty() ? PastaExportacao() : QDir(PastaExportacao()).filePath(pedido.FileName);
    return true;
}
