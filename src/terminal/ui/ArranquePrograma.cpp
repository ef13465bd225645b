#include "ArranquePrograma.h"

#include "FabricaEcrasTerminal.h"
#include "WidgetPrompter.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/RegionalSettings.h"
#include "base/cls07Connection.h"
#include "base/ui/frm07Conn.h"
#include "base/ui/frm2004Erro.h"
#include "config/ClsArkivTabelas.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004ListaCfg.h"
#include "platform/report/ui/SystemPrinters.h"
#include "platform/db/ConnectionString.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/QuitRequest.h"
#include "platform/system/RuntimeError.h"
#include "platform/system/SystemPower.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/FocusAfterModal.h"
#include "platform/ui/PlainTextLabels.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/TapGuard.h"
#include "platform/ui/Twips.h"
#include "terminal/CicloPrincipal.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/EsperaServidor.h"
#include "touch/ui/frmMain.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>

#include <memory>

ArranquePrograma::Opcoes ArranquePrograma::OpcoesDoProcesso()
{
    Opcoes o;
    o.executavel = QCoreApplication::applicationFilePath();
    o.chaveInstancia = SingleInstance::KeyForExecutable(o.executavel, ProgramFolder::Path());
    o.argumentos = QCoreApplication::arguments().mid(1);
    return o;
}

ArranquePrograma::ArranquePrograma(ScreenFactory &fabrica, Opcoes opcoes)
    : m_fabrica(fabrica)
    , m_opcoes(std::move(opcoes))
{
}

ArranquePrograma::~ArranquePrograma() = default;

bool ArranquePrograma::TestaLigacao(const QString &textoLigacao, ErroEmCurso &falha)
{
    cls07Connection teste;
    if (teste.ShowConnect(textoLigacao))
        return true;
    falha.Numero = teste.ErroNumero();
    falha.Descricao = teste.ErroDescricao();
    return false;
}

void ArranquePrograma::MostraErroLigacao(const QString &textoLigacao, const QString &motivo)
{
    frm2004Erro janela;
    janela.setLigacao(textoLigacao);
    janela.setMotivo(motivo);
    janela.exec();
}

void ArranquePrograma::PreencheIdentidade()
{
    DadosEmpresa().PreencherArranque();
}

void ArranquePrograma::CarregaConfiguracao()
{
    ConfigBase &config = ConfigGlobal();
    config.setAdoConnection(TextoLigacao);
    config.setCfgLista(&ListaCfg());
    config.LoadConfig();
    if (config.GerirDoc())
        ArkivTabelas().setBD(config.BDArkiv());
}

bool ArranquePrograma::IniciaRelancamento(const RelaunchCommand &comando)
{
    return QProcess::startDetached(comando.program, comando.arguments);
}

int ArranquePrograma::Main()
{
    std::unique_ptr<frmMain> janela;
    try {
        m_passo = -1;
        IniciaGlobaisPrincipal();
        CfgVorta().LoadCfgRecolha();

        // Before anything touches the database: a second copy only brings the first forward.
        // A start that finds no copy to bring forward must not end unseen: the operator
        // would be left before an empty screen with nothing to tell the plant's IT.
        SingleInstance instancia(m_opcoes.chaveInstancia, m_opcoes.pastaInstancia);
        if (!instancia.TryRun()) {
            QString motivo = instancia.FailureReason();
            if (motivo.isEmpty()) {
                if (instancia.ActivateRunning())
                    return SaidaNormal;
                motivo = QStringLiteral("outra cópia do terminal tem o bloqueio mas não responde (") +
                    instancia.LockPath() + QLatin1Char(')');
            }
            MsgBoxToque(QStringLiteral("Não foi possível arrancar o terminal: ") + motivo, 0, QString());
            return SaidaSemArranque;
        }
        QObject::connect(&instancia, &SingleInstance::activationRequested, [] {
            QWidget *frente = QApplication::activeModalWidget();
            if (!frente)
                frente = frmMain::Instance();
            if (frente) {
                frente->showNormal();
                frente->raise();
                frente->activateWindow();
            }
        });

        TextoLigacao = LeTextoLigacao();
        ErroEmCurso falha;
        const bool ligou = TestaLigacao(TextoLigacao, falha);
        if (QuitRequest::Requested())
            return QuitRequest::RequestedExitCode();
        if (!ligou) {
            // An empty string says nothing of its own: the file is what is wrong.
            const QString motivo = TextoLigacao.isEmpty() ? ProblemaFicheiroLigacao() : QString();
            EscreveLogErros(ContextoFalhaLigacao(), motivo.isEmpty() ? falha.Numero : 53,
                            motivo.isEmpty() ? falha.Descricao : motivo);
            MostraErroLigacao(TextoLigacao, motivo);
            return SaidaSemLigacao;
        }

        MotorSQL.Iniciar(cls2004MotorSQL::KindFor(ConnectionString::Parse(TextoLigacao).engine()));

        janela = std::make_unique<frmMain>();
        DataTrabalho = DataTrabalhoVazia();
        janela->MostraDataTrabalho(DataTrabalho);
        janela->show();

        PreencheIdentidade();
        CarregaConfiguracao();
        janela->Activa();

        CicloPrincipal(m_fabrica);

        janela->close();
        janela.reset();

        // Asked to quit (the session ends, the system stops the program): never come back.
        if (QuitRequest::Requested())
            return QuitRequest::RequestedExitCode();
        if (ReiniciarPrograma) {
            m_passo = 2;
            const RelaunchCommand comando = RelaunchCommandFor(m_opcoes.executavel, m_opcoes.argumentos);
            if (!IniciaRelancamento(comando))
                throw RuntimeError(53, QStringLiteral("Não foi possível iniciar ") + comando.program);
            ReiniciarPrograma = false;
            m_passo = 3;
        }
        return SaidaNormal;
    } catch (...) {
        const ErroEmCurso erro = ErroCorrente();
        janela.reset();
        if (QuitRequest::Requested())
            return QuitRequest::RequestedExitCode();
        MsgBoxToque(QStringLiteral("(") + QString::number(m_passo) + QStringLiteral(")") + erro.Descricao, 0,
                    QString());
        return SaidaErro;
    }
}

void InstalaServicosTerminal()
{
    // Alive until the process ends, past the application object: never destroyed, so that
    // nothing of theirs runs after the widgets are gone.
    static auto *prompter = new WidgetPrompter;
    Prompter::Install(prompter);
    frm07Conn::Instala();
    static auto *power = new LogindSystemPower;
    SystemPower::Install(power);
    static auto *impressoras = new SystemPrinters;
    // VORTA_PRINT_FILE adds a printer that writes a PDF file, for a machine without one.
    if (const QString ficheiro = qEnvironmentVariable("VORTA_PRINT_FILE"); !ficheiro.isEmpty()) {
        static auto *comFicheiro = new FilePrinter(*impressoras, ficheiro);
        Printers::Install(comFicheiro);
    } else {
        Printers::Install(impressoras);
    }
    static auto *espera = new EsperaServidor;
    Connection::SetActivity(espera);
    QuitRequest::InstallSignalHandlers();
}

int ExecutaTerminal()
{
    InstalaServicosTerminal();
    Twips::LoadScale(*frmMain::OpenSettings());
    RegionalSettings::LoadConfigured(*frmMain::OpenSettings());
    // Alive until the process ends, like the services above.
    static auto *toques = new TapGuard(TapGuard::BounceFrom(*frmMain::OpenSettings()));
    qApp->installEventFilter(toques);
    // No window manager gives the screen beneath a closed dialog the keyboard back.
    ReturnFocusAfterModalWindows();
    // Names from the ERP and typed texts are shown as they are, never drawn as HTML.
    InstallPlainTextLabels();
    // Qt's own texts (a text field's context menu, standard buttons) in the terminal's language.
    InstallQtTranslations(RegionalSettings::Current().localeName);

    FabricaEcrasTerminal fabrica;
    ArranquePrograma arranque(fabrica, ArranquePrograma::OpcoesDoProcesso());
    return arranque.Main();
}
