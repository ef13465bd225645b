/*
 * Keeps the terminal's start-up globals and its server link: IniciaGlobaisPrincipal resets the
 * restart flag, help file paths and timeouts and clears TextoLigacao; LeTextoLigacao and
 * ProblemaFicheiroLigacao read the connection key file; LigaServidor opens and probes a connection
 * with TextoLigacao and TempoLigacao; FechaLigacao closes it without throwing.
 */
#include "Principal.h"

#include "ErroTerminal.h"
#include "clsCfgVorta.h"

#include "base/MV2004RotinasBaseLigacao.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegularFile.h"

#include <QFileInfo>

// Starts at 1 January 1900, the value DataTrabalhoVazia answers.
QDate DataTrabalho = QDate(1900, 1, 1);
bool ReiniciarPrograma = false;
QString FicheiroAjudaGeral;
QString FicheiroAjudaEditor;

QDate DataTrabalhoVazia()
{
    return QDate(1900, 1, 1);
}

ContextoTrabalho ContextoTrabalhoTerminal()
{
    return ContextoTrabalho {DataTrabalho, UserTarvo().CODIGO(), CfgVorta().NumeroPosto()};
}

void IniciaGlobaisPrincipal()
{
    ReiniciarPrograma = false;
    FicheiroAjuda = ProgramFolder::File(QString::fromLatin1(NomeAjuda));
    DefineFicheiroAjudaAplicacao(FicheiroAjuda);
    FicheiroAjudaGeral = ProgramFolder::File(QString::fromLatin1(NomeAjudaGeral));
    FicheiroAjudaEditor = ProgramFolder::File(QString::fromLatin1(NomeAjudaEditor));
    TempoComando = 120;
    TempoLigacao = 120;
    TextoLigacao.clear();
}

QString LeTextoLigacao()
{
    const QString linha = LerFicheiroChave(QStringLiteral("OBDC"), QString());
    // A blank line answers empty instead of going to DescodificaSenhaLigacao.
    if (linha.trimmed().isEmpty())
        return {};
    return DescodificaSenhaLigacao(linha);
}

QString TextoReinicio()
{
    return QStringLiteral("Falha ao comunicar com o servidor.") +
        QStringLiteral("Aplicação vai ser reiniciada, aguarde um momento por favor!");
}

QString ProblemaFicheiroLigacao()
{
    const QString caminho = ProgramFolder::File(FicheiroDaChave(QStringLiteral("OBDC")));
    if (!QFileInfo::exists(caminho))
        return QStringLiteral("O ficheiro %1 não existe.").arg(caminho);
    QByteArray bytes;
    QString porque;
    if (!ReadRegularFile(caminho, MaxTextFileBytes, bytes, &porque))
        return QStringLiteral("O ficheiro não pode ser lido: %1").arg(porque);
    // indexOf answers -1 when there is no newline, and left(-1) keeps every byte, so a one-line
    // file is checked whole; trimming also drops a trailing carriage return.
    if (QString::fromLatin1(bytes.left(bytes.indexOf('\n'))).trimmed().isEmpty())
        return QStringLiteral("A primeira linha do ficheiro %1 está vazia.").arg(caminho);
    return {};
}

bool LigaServidor(std::unique_ptr<Connection> &adoCn)
{
    try {
        // A connection made for another text is dropped so a changed TextoLigacao takes effect;
        // the same text reuses the object.
        if (adoCn && adoCn->Settings().text() != TextoLigacao) {
            adoCn->Close();
            adoCn.reset();
        }
        if (!adoCn)
            adoCn = std::make_unique<Connection>(TextoLigacao, TempoLigacao);
        // Every call yields a freshly opened connection.
        adoCn->Close();
        adoCn->Open();
        // One row of CONFIG must come back before the connection counts as working.
        adoCn->Query(MotorSQL.SelectTop(1, QStringLiteral("* FROM CONFIG")));
        return true;
    } catch (const RuntimeError &e) {
        // A connection that did not answer the probe is not accepted, whatever the open did.
        if (adoCn)
            adoCn->Close();
        const auto *db = dynamic_cast<const DbError *>(&e);
        // Only a DbError reporting a lost connection sets the restart request, which ends the
        // screen loop once its screen closes; other runtime errors show the error box.
        if (db && db->IsConnectionLost()) {
            MostraMensagem(TextoReinicio(), QStringLiteral("Marovell"), 1, 0);
            ReiniciarPrograma = true;
        } else {
            MostraErroTerminal(QStringLiteral("ERRO AO ESTABELECER LIGAÇÃO"), e);
        }
        return false;
    }
}

void FechaLigacao(Connection *adoCn)
{
    if (!adoCn)
        return;
    try {
        adoCn->Close();
    } catch (...) {
        // Closing never fails for the caller: the connection is being given up anyway.
    }
}

void FechaLigacao(std::unique_ptr<Connection> &adoCn)
{
    // The owner keeps the closed object, so a later LigaServidor with the same text reopens it.
    FechaLigacao(adoCn.get());
}
