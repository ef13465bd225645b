/*
 * Implements the error and information boxes through Prompter::Current(), the help-file lookup and
 * the error log. Two function-local statics hold the operator-code callback and the current help
 * file. MostraErro resets the help file, asks the prompter, then has EscreveLogErros append a
 * record built by RegistoErro from CabecalhoLog. AcrescentaLog encodes the whole record first and
 * writes it to the program folder's log.
 */
#include "MV2004RotinasBaseMensagens.h"

#include "Cls2004DadosEmpresa.h"
#include "MVGlobais.h"
#include "Prompter.h"
#include "platform/system/Clock.h"
#include "platform/system/HelpViewer.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

#include <exception>
#include <new>

namespace {

// A function-local static is built on its first call, so use from other statics does not depend on
// initialisation order.
std::function<QString()> &codigoUtilizador()
{
    static std::function<QString()> s;
    return s;
}

// Empty until DefineFicheiroAjudaAplicacao runs; FicheiroAjudaAplicacao then falls back to the
// global FicheiroAjuda.
QString &ajudaAplicacao()
{
    static QString s;
    return s;
}

QString comCrLf(const QString &linha)
{
    // "\r\n" is tried first so a CR LF pair counts as one break: "a\r\nb" stays as it is, while
    // "a\nb" and "a\rb" both become "a\r\nb".
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QString out = linha;
    return out.replace(quebra, QStringLiteral("\r\n"));
}

} // namespace

ErroEmCurso ErroCorrente()
{
    const std::exception_ptr corrente = std::current_exception();
    if (!corrente)
        return {};
    try {
        // The handlers are tried in order: RuntimeError first, then bad_alloc before
        // std::exception, from which bad_alloc derives.
        std::rethrow_exception(corrente);
    } catch (const RuntimeError &e) {
        return {e.Number(), e.Description()};
    } catch (const std::bad_alloc &) {
        return {7, QStringLiteral("Out of memory")};
    } catch (const std::exception &e) {
        // what() is read as UTF-8.
        return {0, QString::fromUtf8(e.what())};
    } catch (...) {
        // Not one of ours: the box names it unknown.
        return {0, QStringLiteral("Erro desconhecido")};
    }
}

bool MostraErro(const QString &mensagem, qint16 modo)
{
    const ErroEmCurso erro = ErroCorrente();
    return MostraErro(mensagem, modo, erro.Numero, erro.Descricao);
}

bool MostraErro(const QString &mensagem, qint16 modo, int numero, const QString &descricao)
{
    // The reset outlasts the box, so later help calls also use FicheiroAjuda until someone sets
    // another file.
    DefineFicheiroAjudaAplicacao(FicheiroAjuda);
    const bool terminar = Prompter::Current().ErrorBox(mensagem, numero, descricao, modo == 1);
    // Written after the box whichever way it was closed, the window's close button too:
    // an error the operator dismissed must still reach the log.
    EscreveLogErros(mensagem, numero, descricao);
    // In any mode other than 1, a true answer from the prompter still gives false.
    return modo == 1 && terminar;
}

bool MostraMensagem(const QString &mensagem, const QString &titulo, qint32 tipo, qint32 helpId, QWidget *owner)
{
    // A kind without a picture used to fail inside the box and lose the message.
    const qint32 kind = tipo >= 1 && tipo <= 5 ? tipo : 1;
    return Prompter::Current().InfoBox(mensagem, titulo, kind, helpId, owner);
}

void MostraAjuda(QWidget *, qint32 contextId, QString &ficheiroAjuda)
{
    if (ficheiroAjuda.isEmpty())
        ficheiroAjuda = FicheiroAjudaAplicacao();
    HelpViewer::ShowTopic(ficheiroAjuda, contextId);
}

QString FicheiroAjudaAplicacao()
{
    return ajudaAplicacao().isEmpty() ? FicheiroAjuda : ajudaAplicacao();
}

void DefineFicheiroAjudaAplicacao(const QString &ficheiro)
{
    ajudaAplicacao() = ficheiro;
}

void DefineCodigoUtilizadorLog(std::function<QString()> codigo)
{
    codigoUtilizador() = std::move(codigo);
}

QString CodigoUtilizadorLog()
{
    // An empty std::function is not called; the result is then "".
    return codigoUtilizador() ? codigoUtilizador()() : QString();
}

QStringList CabecalhoLog()
{
    const QString codigo = CodigoUtilizadorLog();
    // The stamp has 24-hour HH and no gap between the year and the hour.
    return {QString(80, QLatin1Char('x')), DadosEmpresa().AppTitulo(), DadosEmpresa().AppTitular(),
            Clock::Now().toString(QStringLiteral("MM-dd-yyyyHH:mm:ss")), QStringLiteral("USER:") + codigo};
}

QStringList RegistoErro(const QString &mensagem, int numero, const QString &descricao)
{
    // Five header lines, then the message, "ERRO:" with the number (7 gives "ERRO:7"), the
    // description and a blank line.
    return CabecalhoLog() << mensagem << QStringLiteral("ERRO:") + QString::number(numero) << descricao << QString();
}

bool AcrescentaLog(const QString &caminho, const QStringList &linhas)
{
    QStringEncoder encode("windows-1252");
    QByteArray bytes;
    for (const QString &linha : linhas)
        bytes += encode(comCrLf(linha) + QStringLiteral("\r\n"));
    // The record goes out in one write, so two terminals sharing a program folder do not
    // interleave their lines.
    QFile file(caminho);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A short write counts as failure; close() flushes, so error() checked after it also catches a
    // failed flush.
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

bool EscreveLogErros(const QString &mensagem, int numero, const QString &descricao)
{
    return AcrescentaLog(ProgramFolder::File(QString::fromLatin1(NomeLogErros)),
                         RegistoErro(mensagem, numero, descricao));
}
