#include "KeyboardTaps.h"
#include "QtPrinters.h"
#include "QuitRequestReset.h"
#include "ScriptedPrompter.h"

#include "admin/AdminTool.h"
#include "base/MVGlobais.h"
#include "config/cls2004UserTarvo.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/QuitRequest.h"
#include "platform/ui/TouchButton.h"
#include "terminal/CicloPrincipal.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/ArranquePrograma.h"
#include "terminal/ui/FabricaEcrasTerminal.h"
#include "terminal/ui/FrmAcesso.h"
#include "terminal/ui/frmSelPosto.h"
#include "terminal/ui/frmStop.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/cls2004Keyboard.h"
#include "touch/ui/frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// The real program's start-up and main loop on a demo plant made by the administrator's
// tool, in a program folder of its own; the program's globals are put back afterwards.
class DemoTerminal
{
public:
    // False, with the tool's output in `why`, when the demo plant could not be made.
    bool Prepare(std::string &why)
    {
        QStringList out;
        AdminTool tool([&](const QString &s) { out << s; }, [&](const QString &s) { out << s; });
        if (tool.Run({QStringLiteral("init-demo"), m_home.path()}) != 0) {
            why = out.join(u'\n').toStdString();
            return false;
        }
        ProgramFolder::SetPath(m_home.path());
        frmMain::SetSettingsFile(m_home.filePath(QStringLiteral("settings.ini")));
        DataTrabalho = DataTrabalhoVazia();
        ReiniciarPrograma = false;
        return true;
    }

    // Runs the start-up to its end and answers its exit value. Whatever happens, the run
    // ends: one still going after a minute gets a quit request (guardFired).
    int Run(ScreenFactory &fabrica, const QString &instanceKey)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QuitRequest::Request(0); });
        guard.start(60000);
        ArranquePrograma::Opcoes opcoes;
        opcoes.chaveInstancia = instanceKey;
        opcoes.pastaInstancia = m_locks.path();
        opcoes.executavel = QStringLiteral("vorta");
        ArranquePrograma arranque(fabrica, opcoes);
        const int code = arranque.Main();
        guardFired = !guard.isActive();
        return code;
    }

    ~DemoTerminal()
    {
        UserTarvo().LogOff();
        NovaCfgVorta();
        TextoLigacao.clear();
        DataTrabalho = DataTrabalhoVazia();
        MotorSQL = cls2004MotorSQL();
        frmMain::SetSettingsFile(QString());
        ProgramFolder::SetPath({});
    }

    bool guardFired = false;

private:
    QTemporaryDir m_home;
    QTemporaryDir m_locks;
};

// The real program on a demo plant made by the administrator's tool: start-up, the main loop
// with the real screens; an operator logs in through the touch keys, chooses a station,
// meets the placeholder of the station's list and leaves with F12.
TEST(EndToEnd, DemoOperatorLogsInThroughTheTouchKeysAndReachesTheStationChoice)
{
    DemoTerminal terminal;
    std::string why;
    ASSERT_TRUE(terminal.Prepare(why)) << why;
    cls2004Keyboard::ResetState();
    ScriptedPrompter prompter;

    QStringList seen;
    // The main window's state text while a screen shows.
    const auto state = []() -> QString { return QStringLiteral(" [") + frmMain::Instance()->TextoEstado() + u']'; };
    int stage = 0;
    std::function<void()> step;
    step = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *access = qobject_cast<FrmAcesso *>(modal); access && access->isVisible()) {
            if (stage == 0 && access->CampoActivo() == access->EcrCodigo()) {
                seen << QStringLiteral("access") + state();
                TapKeys(*access->Teclado(), QStringLiteral("RUI"));
                TapEnter(*access->Teclado());
                TapKeys(*access->Teclado(), QStringLiteral("1234"));
                stage = 1;
                QTimer::singleShot(20, step);
                TapEnter(*access->Teclado());
                return;
            }
            if (stage == 2) {
                seen << QStringLiteral("access again") + state();
                stage = 3;
                QTimer::singleShot(20, step);
                access->TeclaFuncao(Qt::Key_F12);
                return;
            }
        }
        if (auto *choice = qobject_cast<frmSelPosto *>(modal); choice && choice->isVisible() && stage == 1) {
            seen << QStringLiteral("station choice: ") + choice->ListaPosto()->currentItem()->text() + state();
            stage = 2;
            QTimer::singleShot(20, step);
            // RUI works at TEMP (and CORTE): BOTTOM selects TEMP.
            QTest::mouseClick(choice->Botao(3), Qt::LeftButton);
            QTest::mouseClick(choice->Botao(5), Qt::LeftButton);
            return;
        }
        if (auto *stop = qobject_cast<frmStop *>(modal); stop && stop->isVisible() && stage == 3) {
            seen << QStringLiteral("exit choice");
            stage = 4;
            QTest::mouseClick(stop->Botao(2), Qt::LeftButton);
            return;
        }
        if (stage < 4)
            QTimer::singleShot(20, step);
    };
    QTimer::singleShot(0, step);

    FabricaEcrasTerminal fabrica;
    EXPECT_EQ(terminal.Run(fabrica, QStringLiteral("vorta-end-to-end-test")), ArranquePrograma::SaidaNormal);
    EXPECT_FALSE(terminal.guardFired) << "the run was ended by the guard";
    if (QuitRequest::Requested())
        ResetQuitRequest();

    EXPECT_EQ(
        seen,
        (QStringList {QStringLiteral("access [Validação de Utilizador...]"),
                      QStringLiteral("station choice: CORTE - Corte por Peças []"),
                      QStringLiteral("access again [Validação de Utilizador...]"), QStringLiteral("exit choice")}));
    EXPECT_EQ(UserTarvo().CODIGO(), QStringLiteral("RUI"));
    EXPECT_EQ(CfgVorta().StatusSaida(), -1);
    // The station's list is not in this build yet: the loop said so and went back.
    bool placeholder = false;
    for (const QString &m : prompter.Messages())
        placeholder = placeholder || m.startsWith(TextoEcrasIndisponiveis());
    EXPECT_TRUE(placeholder) << prompter.Messages().join(u'|').toStdString();
    EXPECT_TRUE(prompter.Messages().join(u'|').contains(QStringLiteral("TEMP")))
        << prompter.Messages().join(u'|').toStdString();
}

// Counts what the real factory creates.
class CountingFactory : public ScreenFactory
{
public:
    QStringList created;
    std::unique_ptr<LoopScreen> CreateAccess() override
    {
        created << QStringLiteral("access");
        return m_real.CreateAccess();
    }
    std::unique_ptr<LoopScreen> CreateStationChoice() override
    {
        created << QStringLiteral("station choice");
        return m_real.CreateStationChoice();
    }
    std::unique_ptr<LoopScreen> CreateList(ListScreen s) override
    {
        created << ScreenName(s);
        return m_real.CreateList(s);
    }
    std::unique_ptr<LoopScreen> CreateWork(WorkScreen s) override
    {
        created << ScreenName(s);
        return m_real.CreateWork(s);
    }

private:
    FabricaEcrasTerminal m_real;
};

// The quit requests the terminal meets, with the real screens: the system's SIGTERM and the
// run command's screenshot. Each ends the loop and the program at
// once with the request's exit value; no screen opens after it and nobody is logged in.
TEST(EndToEnd, AQuitRequestWhileTheAccessScreenShowsEndsTheProgram)
{
    struct Case
    {
        const char *name;
        std::function<void()> quit;
    };
    const std::vector<Case> cases = {
        {"Sigterm", [] { std::raise(SIGTERM); }},
        {"Screenshot", [] { QuitRequest::Request(0); }},
    };
    QuitRequest::InstallSignalHandlers();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DemoTerminal terminal;
        std::string why;
        ASSERT_TRUE(terminal.Prepare(why)) << why;
        ScriptedPrompter prompter;

        bool asked = false;
        std::function<void()> step;
        step = [&] {
            auto *access = qobject_cast<FrmAcesso *>(QApplication::activeModalWidget());
            if (access && access->isVisible()) {
                asked = true;
                c.quit();
                return;
            }
            QTimer::singleShot(20, step);
        };
        QTimer::singleShot(0, step);

        CountingFactory fabrica;
        const int code = terminal.Run(fabrica, QStringLiteral("vorta-end-to-end-quit-test"));
        const bool requested = QuitRequest::Requested();
        ResetQuitRequest();

        EXPECT_FALSE(terminal.guardFired) << "the run was ended by the guard";
        EXPECT_TRUE(asked);
        EXPECT_TRUE(requested);
        EXPECT_EQ(code, QuitRequest::ExitCode);
        EXPECT_EQ(fabrica.created, QStringList {QStringLiteral("access")});
        EXPECT_TRUE(UserTarvo().CODIGO().isEmpty());
        EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
        EXPECT_FALSE(ReiniciarPrograma);
        EXPECT_EQ(frmMain::Instance(), nullptr);
    }
}

} // namespace
