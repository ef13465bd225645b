#include "DestinoExportacao.h"

#include "MVGlobais.h"
#include "Prompter.h"

#include "platform/db/Connection.h"
#include "platform/system/FileDescriptor.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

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

// The nearest folder from `pasta` up to `raiz` (both real paths, `pasta` inside `raiz`),
// `raiz` included, that is a terminal's program folder; "" when there is none.
QString pastaDeProgramaAte(QString pasta, const QString &raiz)
{
    for (;;) {
        if (QFileInfo::exists(QDir(pasta).filePath(QString::fromLatin1(FicheiroPastaPrograma))))
            return pasta;
        if (pasta == raiz || !dentroDe(pasta, raiz))
            return {};
        const QString acima = QFileInfo(pasta).path();
        if (acima == pasta)
            return {};
        pasta = acima;
    }
}

// Why an operator's file may not be at `real` (where it really lands), "" when it may. The
// reason names `caminho`, the path as the operator gave it.
QString recusaReal(const QString &real, const QString &caminho)
{
    const QString programa = pastaReal(ProgramFolder::Path());
    const QString exportacao = pastaReal(PastaExportacao());
    // The export folder lends its place to the operator only while it really is a folder of
    // its own below the program folder (not a link to the program folder or above it).
    const bool exportacaoPropria = exportacao != programa && dentroDe(exportacao, programa);
    const bool daPastaPrograma = dentroDe(real, programa) && !(exportacaoPropria && dentroDe(real, exportacao));
    if (daPastaPrograma)
        return caminho + QStringLiteral(": a pasta do programa não recebe exportações; use a pasta ") +
            PastaExportacao();
    if (ficheiroDoPrograma(real))
        return caminho + QStringLiteral(": é um ficheiro do programa; uma exportação não o pode substituir");

    // An allowed folder may hold other terminals' program folders (a share of them all):
    // their files are no more an operator's to replace than this terminal's. A folder is
    // taken when, from the file's folder up to it, none is a program folder.
    QStringList raizes {exportacao};
    for (const QString &p : politica().PastasPermitidas)
        raizes << pastaReal(p);
    const QString pastaFicheiro = QFileInfo(real).path();
    QString alheia;
    for (const QString &raiz : std::as_const(raizes)) {
        if (!dentroDe(real, raiz))
            continue;
        const QString dePrograma = pastaDeProgramaAte(pastaFicheiro, raiz);
        if (dePrograma.isEmpty())
            return {};
        alheia = dePrograma;
    }
    if (!alheia.isEmpty())
        return caminho + QStringLiteral(": a pasta ") + alheia +
            QStringLiteral(" é a pasta de um programa (tem o ficheiro %1) e não recebe exportações")
                .arg(QString::fromLatin1(FicheiroPastaPrograma));
    return caminho + QStringLiteral(": fora da pasta de exportação (") + PastaExportacao() + QLatin1Char(')');
}

std::function<void(const QString &)> &intervaloGravacao()
{
    static std::function<void(const QString &)> f;
    return f;
}

// Where an open folder really is, as the system names it; "" when it cannot say.
QString caminhoDoDescritor(int fd)
{
    char alvo[PATH_MAX + 1];
    const QByteArray ligacao = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    const ssize_t n = ::readlink(ligacao.constData(), alvo, PATH_MAX);
    if (n <= 0 || alvo[0] != '/')
        return {};
    return QFile::decodeName(QByteArray(alvo, n));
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
    if (razao = recusaReal(real, caminho); !razao.isEmpty())
        return recusa(razao);
    return true;
}

bool GravaExportacao(const QString &caminho, const EscritorExportacao &escreve, QString *porque)
{
    QString razao;
    const auto falha = [&](const QString &texto) {
        if (porque)
            *porque = texto;
        return false;
    };
    const auto erroSistema = [&](int erro) {
        return falha(caminho + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(erro)));
    };
    if (!DestinoExportacaoPermitido(caminho, &razao))
        return falha(razao);
    const QFileInfo info(QFileInfo(caminho).absoluteFilePath());
    const QString nome = info.fileName();

    // The writers make their file in a folder only this program reaches, so whatever they do
    // with the name (a save file beside it, a link followed) happens there.
    QTemporaryDir privada(QDir::tempPath() + QStringLiteral("/vorta-exportacao-XXXXXX"));
    if (!privada.isValid())
        return falha(caminho + QStringLiteral(": ") + privada.errorString());
    const QString conteudo = privada.filePath(nome);
    if (!escreve(conteudo, &razao))
        return falha(razao.replace(conteudo, caminho));
    QFile origem(conteudo);
    if (!origem.open(QIODevice::ReadOnly))
        return falha(caminho + QStringLiteral(": ") + origem.errorString());

    if (intervaloGravacao())
        intervaloGravacao()(caminho);

    // The folder is judged by the one opened: a folder of the path swapped for a link after
    // the judgement above is judged where it really leads.
    const FileDescriptor pasta(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (pasta.Get() < 0)
        return erroSistema(errno);
    const QString pastaAberta = caminhoDoDescritor(pasta.Get());
    if (pastaAberta.isEmpty())
        return falha(caminho + QStringLiteral(": não foi possível saber onde fica a pasta"));
    if (razao = recusaReal(QDir(pastaAberta).filePath(nome), caminho); !razao.isEmpty())
        return falha(razao);

    // A new file of a name nobody else knows, never a link (O_EXCL), renamed over the name:
    // whatever stands at the name now is replaced, not followed.
    QByteArray temporario;
    FileDescriptor novo;
    for (int tentativa = 0; novo.Get() < 0 && tentativa < 20; ++tentativa) {
        temporario = QByteArrayLiteral(".vorta-") + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
            QByteArrayLiteral(".tmp");
        novo.Reset(
            ::openat(pasta.Get(), temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (novo.Get() < 0 && errno != EEXIST)
            return erroSistema(errno);
    }
    if (novo.Get() < 0)
        return erroSistema(EEXIST);
    const auto desiste = [&](int erro) {
        ::unlinkat(pasta.Get(), temporario.constData(), 0);
        return erroSistema(erro);
    };
    QByteArray bloco;
    while (!(bloco = origem.read(1 << 16)).isEmpty())
        for (qsizetype feito = 0; feito < bloco.size();) {
            const ssize_t n = ::write(novo.Get(), bloco.constData() + feito, size_t(bloco.size() - feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return desiste(n < 0 ? errno : ENOSPC);
            feito += n;
        }
    if (origem.error() != QFileDevice::NoError) {
        ::unlinkat(pasta.Get(), temporario.constData(), 0);
        return falha(caminho + QStringLiteral(": ") + origem.errorString());
    }
    if (::fsync(novo.Get()) != 0)
        return desiste(errno);
    if (::close(novo.Release()) != 0)
        return desiste(errno);
    if (::renameat(pasta.Get(), temporario.constData(), pasta.Get(), QFile::encodeName(nome).constData()) != 0)
        return desiste(errno);
    return true;
}

void DefineIntervaloGravacaoExportacao(std::function<void(const QString &caminho)> intervalo)
{
    intervaloGravacao() = std::move(intervalo);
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
