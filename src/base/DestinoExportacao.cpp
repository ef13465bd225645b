#include "DestinoExportacao.h"

#include "MVGlobais.h"
#include "Prompter.h"

#include "platform/db/Connection.h"
#include "platform/system/FileDescriptor.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/PrivateFolder.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SystemErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

std::function<void(const QString &)> &intervaloGravacao()
{
    static std::function<void(const QString &)> f;
    return f;
}

// Where an open folder really is, as the system names it; "" when it cannot say. For the
// messages only: a name read back can change under the reader, identities cannot.
QString caminhoDoDescritor(int fd)
{
    char alvo[PATH_MAX + 1];
    const QByteArray ligacao = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    const ssize_t n = ::readlink(ligacao.constData(), alvo, PATH_MAX);
    if (n <= 0 || alvo[0] != '/')
        return {};
    return QFile::decodeName(QByteArray(alvo, n));
}

// One folder of the way up from an opened folder.
struct Degrau
{
    FileIdentity identidade;
    bool dePrograma = false; // holds InstMV.txt
    FileDescriptor descritor;
};

// The opened folder and every folder above it up to the root, each as it stands now and told
// by its identity. Each step up is taken from the one below ("..", relative to its
// descriptor), so no name is resolved again on the way.
std::vector<Degrau> subidaDesde(int pasta)
{
    std::vector<Degrau> degraus;
    FileDescriptor actual(::fcntl(pasta, F_DUPFD_CLOEXEC, 0));
    // A bound on the climb: no real folder is this deep.
    for (int passo = 0; actual.Get() >= 0 && passo < 4096; ++passo) {
        struct stat estado
        {
        };
        if (::fstat(actual.Get(), &estado) != 0)
            break;
        const FileIdentity identidade = FileIdentity::Of(estado);
        if (!degraus.empty() && degraus.back().identidade == identidade)
            break; // the root is its own parent
        struct stat marca
        {
        };
        const bool dePrograma = ::fstatat(actual.Get(), FicheiroPastaPrograma, &marca, AT_SYMLINK_NOFOLLOW) == 0;
        FileDescriptor acima(::openat(actual.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        degraus.push_back({identidade, dePrograma, std::move(actual)});
        actual = std::move(acima);
    }
    return degraus;
}

// Why the name `nome` of the opened folder `pasta` may not take an operator's file: it is the
// database of the connection (or a journal of it) or the settings file, by its place or by
// its identity (a hard link to one). "" when it may.
QString recusaNome(int pasta, const QString &nome, const QString &caminho)
{
    const std::optional<FileIdentity> daPasta = IdentityOf(pasta);
    if (!daPasta)
        return caminho + QStringLiteral(": ") + SystemErrorText(errno);
    struct stat doNome
    {
    };
    const bool existe =
        ::fstatat(pasta, QFile::encodeName(nome).constData(), &doNome, AT_SYMLINK_NOFOLLOW) == 0;
    for (const QString &ficheiro : FicheirosDoProgramaForaDaPasta()) {
        const QFileInfo info(ficheiro);
        const bool noLugar = info.fileName() == nome && IdentityOf(info.path()) == daPasta;
        const bool mesmo = existe && IdentityOf(ficheiro) == FileIdentity::Of(doNome);
        if (noLugar || mesmo)
            return caminho + QStringLiteral(": é um ficheiro do programa; uma exportação não o pode substituir");
    }
    return {};
}

// Why an operator's file `nome` may not be written in the opened folder `pasta` ("" for the
// folder alone), "" when it may. The reason names `caminho`, the path as the operator gave it.
//
// Never inside the program folder but in its own export folder (while that really is a folder
// of its own below it, not a link to the program folder or above it), never one of the
// program's files elsewhere. An allowed folder may hold other terminals' program folders (a
// share of them all): their files are no more an operator's to replace than this terminal's,
// so a folder is taken when, from it up to an allowed folder, none is a program folder. All
// of it judged on the folder and the folders above it by their identities.
QString recusaPasta(int pasta, const QString &caminho, const QString &nome = {})
{
    const std::vector<Degrau> subida = subidaDesde(pasta);
    if (subida.empty())
        return caminho + QStringLiteral(": não foi possível saber onde fica a pasta");
    const auto degrau = [&](const std::optional<FileIdentity> &procurada) -> qsizetype {
        if (procurada)
            for (size_t i = 0; i < subida.size(); ++i)
                if (subida[i].identidade == *procurada)
                    return qsizetype(i);
        return -1;
    };
    const QString caminhoPrograma = pastaReal(ProgramFolder::Path());
    const QString caminhoExportacao = pastaReal(PastaExportacao());
    const std::optional<FileIdentity> programa = IdentityOf(caminhoPrograma);
    const std::optional<FileIdentity> exportacao = IdentityOf(caminhoExportacao);
    const bool exportacaoPropria =
        caminhoExportacao != caminhoPrograma && dentroDe(caminhoExportacao, caminhoPrograma);
    if (degrau(programa) >= 0 && !(exportacaoPropria && degrau(exportacao) >= 0))
        return caminho + QStringLiteral(": a pasta do programa não recebe exportações; use a pasta ") +
            PastaExportacao();
    if (!nome.isEmpty())
        if (QString razao = recusaNome(pasta, nome, caminho); !razao.isEmpty())
            return razao;

    QList<std::optional<FileIdentity>> raizes {exportacao};
    for (const QString &p : politica().PastasPermitidas)
        raizes << IdentityOf(pastaReal(p));
    qsizetype alheia = -1;
    for (const std::optional<FileIdentity> &raiz : std::as_const(raizes)) {
        const qsizetype ate = degrau(raiz);
        if (ate < 0)
            continue;
        qsizetype dePrograma = -1;
        for (qsizetype i = 0; i <= ate && dePrograma < 0; ++i)
            if (subida[size_t(i)].dePrograma)
                dePrograma = i;
        if (dePrograma < 0)
            return {};
        alheia = dePrograma;
    }
    if (alheia >= 0)
        return caminho + QStringLiteral(": a pasta ") + caminhoDoDescritor(subida[size_t(alheia)].descritor.Get()) +
            QStringLiteral(" é a pasta de um programa (tem o ficheiro %1) e não recebe exportações")
                .arg(QString::fromLatin1(FicheiroPastaPrograma));
    return caminho + QStringLiteral(": fora da pasta de exportação (") + PastaExportacao() + QLatin1Char(')');
}

// A new folder that only this user can reach, for a copy handed to another program: in the
// user's runtime folder when the session has one that is this user's alone (whoever owns the
// folder above could swap the copy's folder), else in the temporary folder, whose sticky bit
// keeps others from renaming it. Copies older than a day are removed then: the program they
// were handed to has long read them.
QString pastaPrivadaNova(QString *porque)
{
    QString base = PrivateRuntimeFolder();
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString prefixo = QStringLiteral("vorta-anexo-");
    const QDateTime limite = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const QFileInfo &antiga : QDir(base).entryInfoList({prefixo + u'*'}, QDir::Dirs | QDir::NoSymLinks)) {
        struct stat estado
        {
        };
        if (::lstat(QFile::encodeName(antiga.filePath()).constData(), &estado) == 0 && S_ISDIR(estado.st_mode) &&
            estado.st_uid == ::getuid() && antiga.lastModified().toUTC() < limite)
            QDir(antiga.filePath()).removeRecursively();
    }
    // mkdtemp: a new folder of mode 0700 under a name nobody could guess.
    errno = 0;
    QTemporaryDir pasta(QDir(base).filePath(prefixo + QStringLiteral("XXXXXX")));
    if (!pasta.isValid()) {
        const int erro = errno;
        if (porque)
            *porque = base + QStringLiteral(": ") +
                SystemErrorText(erro, QStringLiteral("não foi possível criar a pasta privada"));
        return {};
    }
    pasta.setAutoRemove(false);
    return pasta.path();
}

} // namespace

QStringList FicheirosDoProgramaForaDaPasta()
{
    QStringList ficheiros;
    if (const QString base = Connection::SQLiteFile(ConnectionString::Parse(TextoLigacao)); !base.isEmpty()) {
        QString nada;
        if (const QString bd = destinoReal(base, nada); !bd.isEmpty())
            for (const char *sufixo : {"", "-wal", "-shm", "-journal"})
                ficheiros << bd + QLatin1String(sufixo);
    }
    if (const QString definicoes = QFileInfo(QSettings().fileName()).canonicalFilePath(); !definicoes.isEmpty())
        ficheiros << definicoes;
    return ficheiros;
}

SubidaAteRaiz SobeAteRaiz(int pasta, int raiz)
{
    SubidaAteRaiz subida;
    const std::optional<FileIdentity> ate = IdentityOf(raiz);
    const std::optional<FileIdentity> proprio = IdentityOf(pastaReal(ProgramFolder::Path()));
    if (!ate)
        return subida;
    for (const Degrau &degrau : subidaDesde(pasta)) {
        if (degrau.dePrograma && !subida.programaAlheio && degrau.identidade != proprio) {
            subida.programaAlheio = true;
            subida.caminhoPrograma = caminhoDoDescritor(degrau.descritor.Get());
        }
        if (degrau.identidade == *ate) {
            subida.abaixoDaRaiz = true;
            break;
        }
    }
    return subida;
}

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
    const QFileInfo onde(real);
    const FileDescriptor pasta(::open(QFile::encodeName(onde.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (pasta.Get() < 0)
        return recusa(caminho + QStringLiteral(": ") + SystemErrorText(errno));
    if (razao = recusaPasta(pasta.Get(), caminho, onde.fileName()); !razao.isEmpty())
        return recusa(razao);
    return true;
}

bool GravaExportacao(const QString &caminho, const EscritorExportacao &escreve, QString *porque,
                     std::shared_ptr<PastaExportacaoAberta> *aberta)
{
    QString razao;
    const auto falha = [&](const QString &texto) {
        if (porque)
            *porque = texto;
        return false;
    };
    if (!DestinoExportacaoPermitido(caminho, &razao))
        return falha(razao);
    const QFileInfo info(QFileInfo(caminho).absoluteFilePath());
    const QString nome = info.fileName();

    // The writers make their file in a folder only this program reaches, so whatever they do
    // with the name (a save file beside it, a link followed) happens there.
    errno = 0;
    QTemporaryDir privada(QDir::tempPath() + QStringLiteral("/vorta-exportacao-XXXXXX"));
    if (!privada.isValid()) {
        const int erro = errno;
        return falha(caminho + QStringLiteral(": ") +
                     SystemErrorText(erro, QStringLiteral("não foi possível criar a pasta privada")));
    }
    const QString conteudo = privada.filePath(nome);
    if (!escreve(conteudo, &razao))
        return falha(razao.replace(conteudo, caminho));
    QFile origem(conteudo);
    errno = 0;
    if (!origem.open(QIODevice::ReadOnly)) {
        const int erro = errno;
        return falha(caminho + QStringLiteral(": ") + SystemErrorText(erro, origem));
    }

    if (intervaloGravacao())
        intervaloGravacao()(caminho);

    const std::shared_ptr<PastaExportacaoAberta> pasta =
        PastaExportacaoAberta::abre(info.absolutePath(), caminho, &razao);
    if (!pasta || !pasta->Grava(nome, origem, &razao))
        return falha(razao);
    if (aberta)
        *aberta = pasta;
    return true;
}

PastaExportacaoAberta::PastaExportacaoAberta(QString pasta, FileDescriptor descritor)
    : m_pasta(std::move(pasta))
    , m_descritor(std::move(descritor))
{
}

PastaExportacaoAberta::~PastaExportacaoAberta() = default;

std::shared_ptr<PastaExportacaoAberta> PastaExportacaoAberta::Abre(const QString &caminho, QString *porque)
{
    if (!DestinoExportacaoPermitido(caminho, porque))
        return nullptr;
    return abre(QFileInfo(QFileInfo(caminho).absoluteFilePath()).absolutePath(), caminho, porque);
}

std::shared_ptr<PastaExportacaoAberta> PastaExportacaoAberta::abre(const QString &pasta, const QString &caminho,
                                                                   QString *porque)
{
    // The path is followed once, here: whatever folder this opens is the one judged and the
    // one every later step works in.
    FileDescriptor descritor(::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString razao = descritor.Get() < 0 ? caminho + QStringLiteral(": ") + SystemErrorText(errno)
                                        : recusaPasta(descritor.Get(), caminho);
    if (!razao.isEmpty()) {
        if (porque)
            *porque = razao;
        return nullptr;
    }
    return std::shared_ptr<PastaExportacaoAberta>(new PastaExportacaoAberta(pasta, std::move(descritor)));
}

QString PastaExportacaoAberta::Caminho(const QString &nome) const
{
    return QDir(m_pasta).filePath(nome);
}

namespace {

// Writes all of `tamanho` bytes to `fd`; the errno of the refusal otherwise (ENOSPC for a disk
// that takes nothing more without saying why).
int escreveTudo(int fd, const char *dados, qsizetype tamanho)
{
    for (qsizetype feito = 0; feito < tamanho;) {
        const ssize_t n = ::write(fd, dados + feito, size_t(tamanho - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        feito += n;
    }
    return 0;
}

} // namespace

bool PastaExportacaoAberta::Grava(const QString &nome, QIODevice &conteudo, QString *porque) const
{
    const int pasta = m_descritor.Get();
    const QString caminho = Caminho(nome);
    const auto falha = [&](const QString &texto) {
        if (porque)
            *porque = texto;
        return false;
    };
    const auto erroSistema = [&](int erro) { return falha(caminho + QStringLiteral(": ") + SystemErrorText(erro)); };
    // Judged again: the folder may have been moved, or made a program folder, since it was
    // opened; and the name must not be one of the program's files.
    if (QString razao = recusaPasta(pasta, caminho, nome); !razao.isEmpty())
        return falha(razao);

    // The bytes go to the private folder too: the archive and the mail's copy are made of what
    // the terminal wrote, since whoever else writes this folder can replace the name as soon
    // as it lands.
    if (!m_feitos) {
        errno = 0;
        auto feitos = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vorta-exportacao-XXXXXX"));
        if (!feitos->isValid()) {
            const int erro = errno;
            return falha(caminho + QStringLiteral(": ") +
                         SystemErrorText(erro, QStringLiteral("não foi possível criar a pasta privada")));
        }
        m_feitos = std::move(feitos);
    }
    m_escritos.remove(nome);
    const QByteArray privado = QFile::encodeName(m_feitos->filePath(nome));
    FileDescriptor copia(::open(privado.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (copia.Get() < 0)
        return falha(m_feitos->filePath(nome) + QStringLiteral(": ") + SystemErrorText(errno));

    // A new file of a name nobody else knows, never a link (O_EXCL), renamed over the name:
    // whatever stands at the name now is replaced, not followed.
    QByteArray temporario;
    FileDescriptor novo;
    for (int tentativa = 0; novo.Get() < 0 && tentativa < 20; ++tentativa) {
        temporario = QByteArrayLiteral(".vorta-") + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
            QByteArrayLiteral(".tmp");
        novo.Reset(::openat(pasta, temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (novo.Get() < 0 && errno != EEXIST) {
            ::unlink(privado.constData());
            return erroSistema(errno);
        }
    }
    if (novo.Get() < 0) {
        ::unlink(privado.constData());
        return erroSistema(EEXIST);
    }
    const auto desiste = [&](const QString &razao) {
        ::unlinkat(pasta, temporario.constData(), 0);
        ::unlink(privado.constData());
        return falha(caminho + QStringLiteral(": ") + razao);
    };
    char bloco[1 << 16];
    for (;;) {
        errno = 0;
        const qint64 lido = conteudo.read(bloco, sizeof bloco);
        if (lido < 0) {
            const int erro = errno;
            const auto *ficheiro = qobject_cast<const QFileDevice *>(&conteudo);
            return desiste(ficheiro ? SystemErrorText(erro, *ficheiro)
                                    : SystemErrorText(erro, QStringLiteral("não foi possível ler o conteúdo")));
        }
        if (lido == 0)
            break;
        if (const int erro = escreveTudo(novo.Get(), bloco, lido))
            return desiste(SystemErrorText(erro));
        if (const int erro = escreveTudo(copia.Get(), bloco, lido))
            return desiste(SystemErrorText(erro));
    }
    const std::optional<FileIdentity> escrito = IdentityOf(novo.Get());
    if (!escrito)
        return desiste(SystemErrorText(errno));
    if (::fsync(novo.Get()) != 0 || ::close(novo.Release()) != 0 || ::close(copia.Release()) != 0)
        return desiste(SystemErrorText(errno));
    if (::renameat(pasta, temporario.constData(), pasta, QFile::encodeName(nome).constData()) != 0)
        return desiste(SystemErrorText(errno));
    m_escritos.insert(nome, *escrito);
    return true;
}

QString PastaExportacaoAberta::Feito(const QString &nome) const
{
    return m_feitos && m_escritos.contains(nome) ? m_feitos->filePath(nome) : QString();
}

bool PastaExportacaoAberta::Remove(const QString &nome, QString *porque) const
{
    const QByteArray nomeLocal = QFile::encodeName(nome);
    struct stat estado
    {
    };
    QString razao;
    if (!m_escritos.contains(nome))
        razao = QStringLiteral("não foi gravado pelo terminal nesta exportação");
    else if (::fstatat(m_descritor.Get(), nomeLocal.constData(), &estado, AT_SYMLINK_NOFOLLOW) != 0)
        razao = SystemErrorText(errno);
    else if (FileIdentity::Of(estado) != m_escritos.value(nome))
        razao = QStringLiteral("foi substituído depois de gravado e fica como está");
    else if (::unlinkat(m_descritor.Get(), nomeLocal.constData(), 0) != 0)
        razao = SystemErrorText(errno);
    if (razao.isEmpty())
        return true;
    if (porque)
        *porque = Caminho(nome) + QStringLiteral(": ") + razao;
    return false;
}

bool PastaExportacaoAberta::CopiaPrivada(const QString &nome, QString &copia, QString *porque) const
{
    const QString feito = Feito(nome);
    if (feito.isEmpty()) {
        if (porque)
            *porque = Caminho(nome) + QStringLiteral(": não foi gravado pelo terminal nesta exportação");
        return false;
    }
    const QString pasta = pastaPrivadaNova(porque);
    if (pasta.isEmpty())
        return false;
    copia = QDir(pasta).filePath(nome);
    errno = 0;
    if (QFile::copy(feito, copia))
        return true;
    const int erro = errno;
    if (porque)
        *porque =
            copia + QStringLiteral(": ") + SystemErrorText(erro, QStringLiteral("não foi possível copiar o ficheiro"));
    return false;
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
