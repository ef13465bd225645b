#include "SaidaImpressora.h"

#include "base/DestinoExportacao.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "platform/system/FileDescriptor.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace {

PoliticaImpressao &politica()
{
    static PoliticaImpressao p;
    return p;
}

bool enviarLp(const QString &fila, const QByteArray &bytes, QString &porque)
{
    // Said when the print needs it, with what to install: the system's own "execvp" text
    // tells an operator nothing.
    if (QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty()) {
        porque = QStringLiteral("Falta lp: sistema de impressão (CUPS) (instale o pacote cups-client)");
        return false;
    }
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), fila, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(10000)) {
        porque = QStringLiteral("lp: ") + ProcessErrorText(lp);
        return false;
    }
    lp.write(bytes);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // lp's own words, when it said any, follow the terminal's lead: they name the queue's
        // or the job's trouble as only the print system knows it.
        const QString dito = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        porque = QStringLiteral("lp -d ") + fila + QStringLiteral(": ");
        if (lp.state() != QProcess::NotRunning || lp.exitStatus() != QProcess::NormalExit)
            porque += ProcessErrorText(lp);
        else
            porque += QStringLiteral("o sistema de impressão recusou o trabalho (código %1)").arg(lp.exitCode());
        if (!dito.isEmpty())
            porque += QStringLiteral(": ") + dito;
        return false;
    }
    return true;
}

SaidaImpressora::EnvioCups &envioCups()
{
    static SaidaImpressora::EnvioCups envio = enviarLp;
    return envio;
}

QString &raizDispositivos()
{
    static QString raiz = QStringLiteral("/dev");
    return raiz;
}

bool dentroDe(const QString &caminho, const QString &pasta)
{
    return caminho == pasta || caminho.startsWith(pasta + QLatin1Char('/'));
}

// A folder as it really is (links followed); as written when it does not exist.
QString pastaReal(const QString &pasta)
{
    const QString absoluta = QDir::cleanPath(QDir(pasta).absolutePath());
    const QString real = QFileInfo(absoluta).canonicalFilePath();
    return real.isEmpty() ? absoluta : real;
}

// The allowed folder a path is written in, as written or as it really is (the administrator's
// own links on the way to it are followed): the innermost one; "" when none holds it.
QString raizPermitida(const QString &absoluto)
{
    QStringList raizes {QDir::cleanPath(QDir(ProgramFolder::Path()).absolutePath()), pastaReal(ProgramFolder::Path())};
    for (const QString &pasta : politica().PastasPermitidas)
        if (!pasta.trimmed().isEmpty())
            raizes << QDir::cleanPath(QDir(pasta).absolutePath()) << pastaReal(pasta);
    QString raiz;
    for (const QString &r : std::as_const(raizes))
        if (absoluto != r && dentroDe(absoluto, r) && r.size() > raiz.size())
            raiz = r;
    return raiz;
}

// The names of the program folder's own files that no print may replace, whoever names them:
// the connection files (InstMV.txt and the other keys'), the terminal's configuration, the
// mail server's settings and the mail text. Any other name there is the administrator's to
// give an output ("ETIQ.TXT", the documented "printer.txt"); the printer control file and
// the listing of the run are added by the run.
QStringList nomesProprios()
{
    return FicheirosDasChaves() +
        QStringList {QStringLiteral("CFGVORTA.txt"), QStringLiteral("MailMV.txt"), QStringLiteral("ac.txt")};
}

// The files of a run that its output may never be, as they really are: the program folder's
// own, the database and the settings file (FicheirosDoProgramaForaDaPasta), and the run's
// printer control file and listing.
QStringList ficheirosProprios(const QStringList &daImpressao)
{
    const QDir programa(pastaReal(ProgramFolder::Path()));
    QStringList ficheiros = FicheirosDoProgramaForaDaPasta();
    for (const QString &nome : nomesProprios())
        ficheiros << programa.filePath(nome);
    for (const QString &f : daImpressao)
        if (!f.isEmpty())
            ficheiros << QFileInfo(f).absoluteFilePath();
    return ficheiros;
}

// True when `nome` of the folder told by `pasta` is one of `proprios` by its place (the same
// folder, the same name in any letter case: the files were named on a system that ignores it).
bool nomeProprio(int pasta, const QString &nome, const QStringList &proprios)
{
    const std::optional<FileIdentity> daPasta = IdentityOf(pasta);
    for (const QString &f : proprios) {
        const QFileInfo info(f);
        if (info.fileName().compare(nome, Qt::CaseInsensitive) == 0 && IdentityOf(info.path()) == daPasta)
            return true;
    }
    return false;
}

// True when the opened output `ficheiro` is one of `proprios` through any of its names (a hard
// link in the program folder; elsewhere a file with a second name is refused before).
bool ficheiroProprio(int ficheiro, const QStringList &proprios)
{
    const std::optional<FileIdentity> saida = IdentityOf(ficheiro);
    if (!saida)
        return true;
    for (const QString &f : proprios)
        if (IdentityOf(f, false) == saida)
            return true;
    return false;
}

} // namespace

PoliticaImpressao PoliticaImpressao::Actual()
{
    return politica();
}

void PoliticaImpressao::Define(const PoliticaImpressao &p)
{
    politica() = p;
}

void SaidaImpressora::DefineEnvioCups(EnvioCups envio)
{
    envioCups() = envio ? std::move(envio) : EnvioCups(enviarLp);
}

void SaidaImpressora::DefineRaizDispositivos(const QString &raiz)
{
    raizDispositivos() = raiz.isEmpty() ? QStringLiteral("/dev") : QDir::cleanPath(raiz);
}

bool SaidaImpressora::Resolver(QString &porque)
{
    m_destino.clear();
    m_tipo = Tipo::Ficheiro;
    const QString c = m_caminho.trimmed();
    if (c.startsWith(QLatin1String("cups:"), Qt::CaseInsensitive)) {
        const QString fila = c.mid(5).trimmed();
        static const QRegularExpression nomeFila(QStringLiteral("^[A-Za-z0-9_.@-]+$"));
        if (!nomeFila.match(fila).hasMatch()) {
            porque = QStringLiteral("Fila de impressão inválida: ") + m_caminho;
            return false;
        }
        m_tipo = Tipo::Fila;
        m_destino = fila;
        return true;
    }
    static const QRegularExpression windows(
        QStringLiteral("^(\\\\\\\\|//|[A-Za-z]:|(LPT[0-9]|COM[0-9]|PRN|AUX|NUL)(:|$))"),
        QRegularExpression::CaseInsensitiveOption);
    if (c.isEmpty() || windows.match(c).hasMatch()) {
        porque = QStringLiteral("Caminho de impressora do Windows não suportado neste sistema: \"") + m_caminho +
            QStringLiteral("\" (use um ficheiro, um dispositivo /dev/usb/lp0 ou cups:<fila>)");
        return false;
    }
    QString local = c;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (local.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        porque = QStringLiteral("Caminho de impressora recusado (\"..\"): ") + m_caminho;
        return false;
    }
    const QString fora = QStringLiteral("Caminho de impressora fora das pastas permitidas: ") + m_caminho;
    const QString raiz = raizDispositivos();
    // A device is written, never made: one that is missing is a printer not attached.
    auto dispositivo = [&](const QString &caminho) {
        const bool impressora =
            caminho.startsWith(raiz + QLatin1String("/usb/")) || caminho.startsWith(raiz + QLatin1String("/lp"));
        if (!impressora && raizPermitida(caminho).isEmpty()) {
            porque = fora;
            return false;
        }
        struct stat estado = {};
        if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0) {
            porque = caminho + QStringLiteral(": ") + SystemErrorText(errno) + QStringLiteral(" (impressora não ligada?)");
            return false;
        }
        if (!S_ISCHR(estado.st_mode)) {
            porque = caminho + QStringLiteral(": não é um dispositivo de impressora");
            return false;
        }
        m_tipo = Tipo::Dispositivo;
        m_destino = caminho;
        return true;
    };
    const QString absoluto = QDir::cleanPath(QDir(ProgramFolder::Path()).absoluteFilePath(local));
    if (dentroDe(absoluto, raiz))
        return dispositivo(absoluto);
    m_raiz = raizPermitida(absoluto);
    if (m_raiz.isEmpty()) {
        porque = fora;
        return false;
    }
    m_destino = absoluto;
    return true;
}

int SaidaImpressora::abreFicheiro(bool inicio)
{
    const auto falha = [this](const QString &porque) {
        m_falha = m_destino + QStringLiteral(": ") + porque;
        return -1;
    };
    const QString proprio = QStringLiteral("é um ficheiro do programa; a impressão não o pode substituir");
    const QString normal = QStringLiteral("não é um ficheiro normal (dispositivo, FIFO ou socket)");
    // The allowed folder is the administrator's and its path is followed; below it, the
    // folders of a shared folder are anybody's, so each is opened from the one above without
    // following a link.
    const FileDescriptor raiz(::open(QFile::encodeName(m_raiz).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (raiz.Get() < 0)
        return falha(SystemErrorText(errno));
    const QStringList partes = m_destino.mid(m_raiz.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return falha(SystemErrorText(EISDIR));
    FileDescriptor pasta(::fcntl(raiz.Get(), F_DUPFD_CLOEXEC, 0));
    for (qsizetype i = 0; pasta.Get() >= 0 && i + 1 < partes.size(); ++i) {
        pasta.Reset(::openat(pasta.Get(), QFile::encodeName(partes.at(i)).constData(),
                             O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (pasta.Get() < 0)
            return falha(SystemErrorText(errno == ELOOP ? ENOTDIR : errno));
    }
    if (pasta.Get() < 0)
        return falha(SystemErrorText(errno));
    // A shared print folder may hold other terminals' program folders, and a folder of it may
    // be renamed to the one the path names: their files are no more a print's to write than
    // this terminal's. Judged on the folder opened, by the identities on its way up, before
    // anything is made in it.
    const SubidaAteRaiz subida = SobeAteRaiz(pasta.Get(), raiz.Get());
    if (!subida.abaixoDaRaiz)
        return falha(QStringLiteral("a pasta já não fica dentro da pasta permitida ") + m_raiz);
    if (subida.programaAlheio)
        return falha(QStringLiteral("a pasta ") + subida.caminhoPrograma +
                     QStringLiteral(" é a pasta de um programa (tem o ficheiro %1) e não recebe impressões")
                         .arg(QLatin1String(FicheiroPastaPrograma)));
    const bool naPastaPrograma = IdentityOf(pasta.Get()) == IdentityOf(pastaReal(ProgramFolder::Path()));
    const QStringList proprios = ficheirosProprios(m_daImpressao);
    const QByteArray nome = QFile::encodeName(partes.last());
    // By its name before anything is made: a program file missing from the program folder
    // (no mail file, say) is not made there empty by a print that is then refused.
    if (nomeProprio(pasta.Get(), partes.last(), proprios))
        return falha(proprio);
    // A file with another name elsewhere (a hard link) may be anybody's: another terminal's
    // printer file, a file of this program folder's subfolders. Only a file the administrator
    // names in the program folder itself is taken as it is.
    const QString ligado = QStringLiteral("tem outros nomes (ligações fixas) e pode ser o ficheiro de outro programa");
    struct stat estado = {};
    if (::fstatat(pasta.Get(), nome.constData(), &estado, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(estado.st_mode))
            return falha(S_ISLNK(estado.st_mode) ? SystemErrorText(ELOOP) : normal);
        if (estado.st_nlink > 1 && !naPastaPrograma)
            return falha(ligado);
    }
    // Emptied only once judged: a FIFO, a link or one of the program's files put at the name
    // in the meantime is refused before anything of it is touched. Non-blocking: opening a
    // FIFO for writing waits for a reader.
    FileDescriptor ficheiro(::openat(pasta.Get(), nome.constData(),
                                     O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (inicio ? 0 : O_APPEND),
                                     0666));
    if (ficheiro.Get() < 0)
        return falha(SystemErrorText(errno));
    if (::fstat(ficheiro.Get(), &estado) != 0 || !S_ISREG(estado.st_mode))
        return falha(normal);
    if (estado.st_nlink > 1 && !naPastaPrograma)
        return falha(ligado);
    if (ficheiroProprio(ficheiro.Get(), proprios))
        return falha(proprio);
    if (::fcntl(ficheiro.Get(), F_SETFL, O_WRONLY | (inicio ? 0 : O_APPEND)) != 0 ||
        (inicio && ::ftruncate(ficheiro.Get(), 0) != 0))
        return falha(SystemErrorText(errno));
    return ficheiro.Release();
}

SaidaImpressora::SaidaImpressora(QString caminho, QStringList daImpressao)
    : m_caminho(std::move(caminho))
    , m_daImpressao(std::move(daImpressao))
{
}
SaidaImpressora::~SaidaImpressora()
{
    Fechar();
}

bool SaidaImpressora::Abrir(bool inicio)
{
    Fechar();
    m_falha.clear();
    if (!Resolver(m_falha))
        return false;
    if (m_tipo == Tipo::Fila)
        return true;
    auto ficheiro = std::make_unique<QFile>(m_destino);
    // Unbuffered: the writes below see each refusal with the system's own reason.
    QIODevice::OpenMode modo = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (m_tipo == Tipo::Dispositivo) {
        errno = 0;
        if (!ficheiro->open(modo | QIODevice::ExistingOnly)) {
            const int numero = errno;
            m_falha = m_destino + QStringLiteral(": ") + SystemErrorText(numero, *ficheiro);
            return false;
        }
    } else {
        const int fd = abreFicheiro(inicio);
        if (fd < 0)
            return false;
        errno = 0;
        if (!ficheiro->open(fd, modo | (inicio ? QIODevice::OpenMode() : QIODevice::Append),
                            QFileDevice::AutoCloseHandle)) {
            const int numero = errno;
            ::close(fd);
            m_falha = m_destino + QStringLiteral(": ") + SystemErrorText(numero, *ficheiro);
            return false;
        }
    }
    m_ficheiro = std::move(ficheiro);
    return true;
}

bool SaidaImpressora::Escrever(const QByteArray &bytes)
{
    if (m_tipo != Tipo::Fila && !m_ficheiro) {
        if (m_falha.isEmpty())
            m_falha = m_caminho + QStringLiteral(": saída fechada");
        return false;
    }
    m_pendente.append(bytes);
    constexpr qsizetype Bloco = 64 * 1024;
    return m_tipo == Tipo::Fila || m_pendente.size() < Bloco || Descarregar();
}

bool SaidaImpressora::Descarregar()
{
    const QByteArray bytes = std::exchange(m_pendente, {});
    qint64 feito = 0;
    while (feito < bytes.size()) {
        // A short write is the disk taking what it had room for; the next one says why it
        // takes no more.
        errno = 0;
        const qint64 n = m_ficheiro->write(bytes.constData() + feito, bytes.size() - feito);
        if (n <= 0) {
            const int numero = errno;
            m_falha = m_destino + QStringLiteral(": ") + SystemErrorText(numero, *m_ficheiro);
            return false;
        }
        feito += n;
    }
    return true;
}

bool SaidaImpressora::Fechar()
{
    if (!m_ficheiro)
        return true;
    const bool ok = Descarregar();
    m_ficheiro->close();
    m_ficheiro.reset();
    return ok;
}

bool SaidaImpressora::Concluir()
{
    bool ok = Fechar();
    if (m_tipo == Tipo::Fila && !m_pendente.isEmpty()) {
        // A CUPS job holds the whole run: break lines only pause the operator. It is handed
        // over once: a run that fails closes its output again from its error handler, which
        // must neither send the job twice nor throw.
        const QByteArray trabalho = std::exchange(m_pendente, {});
        QString porque;
        bool enviado = false;
        try {
            enviado = envioCups()(m_destino, trabalho, porque);
        } catch (const std::bad_alloc &) {
            porque = QStringLiteral("Out of memory");
        } catch (const std::exception &e) {
            porque = QString::fromLocal8Bit(e.what());
        }
        if (!enviado) {
            m_falha = porque.startsWith(QLatin1String("lp"))
                ? porque
                : QStringLiteral("lp -d ") + m_destino + QStringLiteral(": ") + porque;
            ok = false;
        }
    }
    return ok;
}

bool DivideComando(const QString &linha, QStringList &palavras, QString &porque)
{
    palavras.clear();
    enum class Em { Espaco, Palavra, Plicas, Aspas } em = Em::Espaco;
    QString palavra;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        const bool haProximo = i + 1 < linha.size();
        switch (em) {
        case Em::Espaco:
        case Em::Palavra:
            if (c == u' ' || c == u'\t') {
                if (em == Em::Palavra)
                    palavras << std::exchange(palavra, {});
                em = Em::Espaco;
            } else if (c == u'\'') {
                em = Em::Plicas;
            } else if (c == u'"') {
                em = Em::Aspas;
            } else {
                palavra += c == u'\\' && haProximo ? linha.at(++i) : c;
                em = Em::Palavra;
            }
            break;
        case Em::Plicas:
            if (c == u'\'')
                em = Em::Palavra;
            else
                palavra += c;
            break;
        case Em::Aspas:
            if (c == u'"')
                em = Em::Palavra;
            else if (c == u'\\' && haProximo && QStringView(u"\"\\$`").contains(linha.at(i + 1)))
                palavra += linha.at(++i);
            else
                palavra += c;
            break;
        }
    }
    if (em == Em::Plicas || em == Em::Aspas) {
        porque = QStringLiteral("Comando com aspas por fechar: ") + linha;
        return false;
    }
    if (em == Em::Palavra)
        palavras << palavra;
    return true;
}

bool IniciarComando(const QString &linhaComando, const QString &origem, QString &porque)
{
    QStringList partes;
    if (!DivideComando(linhaComando, partes, porque))
        return false;
    if (partes.isEmpty()) {
        porque = QStringLiteral("Comando vazio");
        return false;
    }
    // The program folder is the administrator's: a printer control file from anywhere else
    // could be anybody's, and names no program to run. Its subfolders are not it: operators
    // write exports there.
    const QString real = QFileInfo(origem).canonicalFilePath();
    if (real.isEmpty() || QFileInfo(real).absolutePath() != pastaReal(ProgramFolder::Path())) {
        porque = QStringLiteral("Comando de um ficheiro de impressora fora da pasta do programa: ") + origem;
        return false;
    }
    const QString programa = partes.takeFirst();
    const QString executavel = programa.contains(QLatin1Char('/'))
        ? QDir(ProgramFolder::Path()).absoluteFilePath(programa)
        : QStandardPaths::findExecutable(programa);
    const QFileInfo info(executavel);
    if (executavel.isEmpty() || !info.isFile() || !info.isExecutable()) {
        porque = QStringLiteral("Programa não encontrado: ") + programa;
        return false;
    }
    QProcess processo;
    processo.setProgram(executavel);
    processo.setArguments(partes);
    processo.setWorkingDirectory(ProgramFolder::Path());
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(QProcess::nullDevice());
    if (!processo.startDetached()) {
        porque = QStringLiteral("Falha ao iniciar ") + programa;
        return false;
    }
    return true;
}
