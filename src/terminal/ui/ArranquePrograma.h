#pragma once

#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/system/Relaunch.h"

#include <QString>
#include <QStringList>

class ScreenFactory;

// The terminal's start-up (Main of the module Principal): help paths and globals, the
// terminal configuration file, one running copy, the connection test, the dialect and the
// table names, the main window, the company identity and the ERP configuration, the main
// loop, and the relaunch after a lost server.
//
// The windows and the outside world it touches are virtual, so tests replace them; the
// defaults show the real windows. User-interface thread only; needs a QApplication.
class ArranquePrograma
{
public:
    struct Opcoes
    {
        QString chaveInstancia; // the single-instance key
        QString pastaInstancia; // where its lock and socket live ("" the default folder)
        QString executavel; // this program's executable
        QStringList argumentos; // this process's arguments, passed on unchanged
    };
    // The options of the running process.
    static Opcoes OpcoesDoProcesso();

    // Process exit codes of Main. A quit request (QuitRequest) ends the program with the
    // exit value it carries (0, or the screenshot's 0 or 1) and never relaunches it.
    static constexpr int SaidaNormal = 0; // the loop ended, or another copy was running
    static constexpr int SaidaSemLigacao = 1; // the connection test failed
    static constexpr int SaidaErro = 2; // a run-time error ended the start-up
    // The single-instance lock could not be taken and no running copy answered, or its
    // folder is not this user's alone; the touch message box said why.
    static constexpr int SaidaSemArranque = 3;

    // The context of the error-log record of a failed connection test.
    static QString ContextoFalhaLigacao() { return QStringLiteral("FALHA NA LIGAÇÃO À BASE DE DADOS"); }

    // `fabrica` creates the main loop's screens; not owned.
    ArranquePrograma(ScreenFactory &fabrica, Opcoes opcoes);
    virtual ~ArranquePrograma();

    // Runs the whole start-up and the main loop; answers the process exit code. Every
    // error is shown ("(" step ")" description on the touch message box) and answered with
    // SaidaErro; nothing throws. A start that can neither take the single-instance lock nor
    // bring a running copy forward says why on the touch message box and answers
    // SaidaSemArranque, before the database is touched. A failed connection test is
    // written to the error log (the engine's reason, or what is wrong with InstMV.txt; the
    // password masked) before its window shows. A restart request seen after the loop starts the relaunch program once
    // the main window is gone, and is then cleared.
    int Main();

    // The step number the error report shows: -1 until the relaunch, 2 while starting it,
    // 3 after.
    int Passo() const { return m_passo; }

protected:
    // The connection test behind its progress window (cls07Connection::ShowConnect); on
    // failure fills `falha` with the error's number and description (password masked).
    virtual bool TestaLigacao(const QString &textoLigacao, ErroEmCurso &falha);
    // The connection error window frm2004Erro, modal, with "DSN(ODBC)=" and the string, and
    // under it `motivo` (what is wrong with InstMV.txt) when there is one.
    virtual void MostraErroLigacao(const QString &textoLigacao, const QString &motivo);
    // The company identity (DadosEmpresa().PreencherArranque). Throws on failure.
    virtual void PreencheIdentidade();
    // The ERP configuration (ConfigGlobal().LoadConfig) and the document store's prefix.
    // Throws on failure.
    virtual void CarregaConfiguracao();
    // Starts the relaunch program without waiting; false when it could not be started.
    virtual bool IniciaRelancamento(const RelaunchCommand &comando);

private:
    ScreenFactory &m_fabrica;
    Opcoes m_opcoes;
    int m_passo = -1;
};

// The services of the running terminal, installed for the rest of the process: the touch
// prompter, the connection test's progress window, the system power service (logind) of
// the exit choice, the busy overlay while the database is waited on, and SIGTERM, SIGINT
// and SIGHUP as quit requests.
void InstalaServicosTerminal();

// The terminal's main() after the QApplication exists: installs the terminal's services
// and runs the start-up with the real screens.
int ExecutaTerminal();
