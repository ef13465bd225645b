#include "SaidaImpressora.h"

#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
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
        porque = QStringLiteral("lp: ") + lp.errorString();
        return false;
    }
    lp.write(bytes);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        porque = QStringLiteral("lp -d ") + fila + QStringLiteral(": ") +
            QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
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

bool emPastaPermitida(const QString &caminho)
{
    if (dentroDe(caminho, pastaReal(ProgramFolder::Path())))
        return true;
    const QStringList pastas = politica().PastasPermitidas;
    for (const QString &pasta : pastas)
        if (!pasta.trimmed().isEmpty() && dentroDe(caminho, pastaReal(pasta)))
            return true;
    return false;
}

// Where a file path really leads: the file, links followed, when it exists; else its
// folder's real path and its name. Empty with the reason for a link to nothing, which
// opening would silently turn into a new file wherever the link points.
QString caminhoReal(const QString &absoluto, QString &porque)
{
    const QFileInfo info(absoluto);
    if (info.exists())
        return info.canonicalFilePath();
    if (info.isSymLink()) {
        porque = absoluto + QStringLiteral(": a ligação aponta para um ficheiro que não existe (") +
            info.symLinkTarget() + QLatin1Char(')');
        return {};
    }
    const QString pasta = QFileInfo(info.absolutePath()).canonicalFilePath();
    return pasta.isEmpty() ? absoluto : QDir(pasta).filePath(info.fileName());
}

QString erroSistema(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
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
        if (!impressora && !emPastaPermitida(caminho)) {
            porque = fora;
            return false;
        }
        struct stat estado = {};
        if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0) {
            porque = caminho + QStringLiteral(": ") + erroSistema(errno) + QStringLiteral(" (impressora não ligada?)");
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
    const QString real = caminhoReal(absoluto, porque);
    if (real.isEmpty())
        return false;
    if (dentroDe(real, raiz))
        return dispositivo(real);
    if (!emPastaPermitida(real)) {
        porque = fora;
        return false;
    }
    m_destino = real;
    return true;
}

SaidaImpressora::SaidaImpressora(QString caminho)
    : m_caminho(std::move(caminho))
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
    if (m_tipo == Tipo::Dispositivo)
        modo |= QIODevice::ExistingOnly;
    else
        modo |= inicio ? QIODevice::Truncate : QIODevice::Append;
    if (!ficheiro->open(modo)) {
        m_falha = m_destino + QStringLiteral(": ") + ficheiro->errorString();
        return false;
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
            m_falha = m_destino + QStringLiteral(": ") + (numero ? erroSistema(numero) : m_ficheiro->errorString());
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
