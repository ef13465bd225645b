#include "SaidaImpressora.h"

#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

PoliticaImpressao &politica()
{
    static PoliticaImpressao p;
    return p;
}

bool enviarLp(const QString &fila, const QByteArray &bytes, QString &porque)
{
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

bool dentroDe(const QString &caminho, const QString &pasta)
{
    const QString p = QDir::cleanPath(QDir(pasta).absolutePath());
    return caminho == p || caminho.startsWith(p + QLatin1Char('/'));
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

bool SaidaImpressora::Resolver(const QString &caminho, QString &destino, QString &fila, QString &porque)
{
    destino.clear();
    fila.clear();
    const QString c = caminho.trimmed();
    if (c.startsWith(QLatin1String("cups:"), Qt::CaseInsensitive)) {
        fila = c.mid(5).trimmed();
        static const QRegularExpression nomeFila(QStringLiteral("^[A-Za-z0-9_.@-]+$"));
        if (!nomeFila.match(fila).hasMatch()) {
            porque = QStringLiteral("Fila de impressão inválida: ") + caminho;
            return false;
        }
        return true;
    }
    static const QRegularExpression windows(
        QStringLiteral("^(\\\\\\\\|//|[A-Za-z]:|(LPT[0-9]|COM[0-9]|PRN|AUX|NUL)(:|$))"),
        QRegularExpression::CaseInsensitiveOption);
    if (c.isEmpty() || windows.match(c).hasMatch()) {
        porque = QStringLiteral("Caminho de impressora do Windows não suportado neste sistema: \"") + caminho +
            QStringLiteral("\" (use um ficheiro, um dispositivo /dev/usb/lp0 ou cups:<fila>)");
        return false;
    }
    QString local = c;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (local.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        porque = QStringLiteral("Caminho de impressora recusado (\"..\"): ") + caminho;
        return false;
    }
    const QString absoluto = QDir::cleanPath(QDir(ProgramFolder::Path()).absoluteFilePath(local));
    if (absoluto.startsWith(QLatin1String("/dev/usb/")) || absoluto.startsWith(QLatin1String("/dev/lp"))) {
        destino = absoluto;
        return true;
    }
    bool permitido = dentroDe(absoluto, ProgramFolder::Path());
    const QStringList pastas = politica().PastasPermitidas;
    for (const QString &pasta : pastas)
        permitido = permitido || (!pasta.trimmed().isEmpty() && dentroDe(absoluto, pasta));
    if (!permitido) {
        porque = QStringLiteral("Caminho de impressora fora das pastas permitidas: ") + caminho;
        return false;
    }
    destino = absoluto;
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
    if (!Resolver(m_caminho, m_destino, m_fila, m_falha))
        return false;
    if (!m_fila.isEmpty())
        return true;
    auto ficheiro = std::make_unique<QFile>(m_destino);
    const bool dispositivo = m_destino.startsWith(QLatin1String("/dev/"));
    QIODevice::OpenMode modo = QIODevice::WriteOnly;
    if (!dispositivo)
        modo |= inicio ? QIODevice::Truncate : QIODevice::Append;
    if (!ficheiro->open(modo)) {
        m_falha = m_destino + QStringLiteral(": ") + ficheiro->errorString();
        return false;
    }
    m_dispositivo = std::move(ficheiro);
    return true;
}

bool SaidaImpressora::Escrever(const QByteArray &bytes)
{
    if (!m_fila.isEmpty()) {
        m_trabalho.append(bytes);
        return true;
    }
    if (!m_dispositivo) {
        if (m_falha.isEmpty())
            m_falha = m_caminho + QStringLiteral(": saída fechada");
        return false;
    }
    if (m_dispositivo->write(bytes) != bytes.size()) {
        m_falha = m_destino + QStringLiteral(": ") + m_dispositivo->errorString();
        return false;
    }
    return true;
}

bool SaidaImpressora::Fechar()
{
    bool ok = true;
    if (m_dispositivo) {
        if (auto *f = qobject_cast<QFile *>(m_dispositivo.get()); f && !f->flush()) {
            m_falha = m_destino + QStringLiteral(": ") + f->errorString();
            ok = false;
        }
        m_dispositivo->close();
        m_dispositivo.reset();
    }
    return ok;
}

bool SaidaImpressora::Concluir()
{
    bool ok = Fechar();
    if (!m_fila.isEmpty() && !m_trabalho.isEmpty()) {
        // A CUPS job holds the whole run: break lines only pause the operator.
        QString porque;
        if (!envioCups()(m_fila, m_trabalho, porque)) {
            m_falha = porque;
            ok = false;
        }
        m_trabalho.clear();
    }
    return ok;
}

bool IniciarComando(const QString &linhaComando, QString &porque)
{
    QStringList partes = QProcess::splitCommand(linhaComando);
    if (partes.isEmpty()) {
        porque = QStringLiteral("Comando vazio");
        return false;
    }
    const QString programa = partes.takeFirst();
    const QStringList permitidos = politica().ProgramasPermitidos;
    if (!permitidos.contains(programa)) {
        porque = QStringLiteral("Programa não autorizado nas definições de impressão: ") + programa;
        return false;
    }
    QString executavel = programa;
    if (!programa.contains(QLatin1Char('/')))
        executavel = QStandardPaths::findExecutable(programa);
    if (executavel.isEmpty() || !QFileInfo(executavel).isExecutable()) {
        porque = QStringLiteral("Programa não encontrado: ") + programa;
        return false;
    }
    QProcess processo;
    processo.setProgram(executavel);
    processo.setArguments(partes);
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(QProcess::nullDevice());
    if (!processo.startDetached()) {
        porque = QStringLiteral("Falha ao iniciar ") + programa;
        return false;
    }
    return true;
}
