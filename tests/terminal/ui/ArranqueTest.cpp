#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"
#include "platform/system/SingleInstance.h"
#include "terminal/CicloPrincipal.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/ArranquePrograma.h"
#include "touch/ui/frmMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The access screen leaves at once; optionally after asking for a restart.
class LeavingFactory : public ScreenFactory
{
public:
    bool restart = false;
    int accessShown = 0;
    class Leave : public LoopScreen
    {
    public:
        explicit Leave(LeavingFactory &f) : m_f(f) {}
        void Show() override
        {
            ++m_f.accessShown;
            if (m_f.restart)
                ReiniciarPrograma = true;
            CfgVorta().setStatusSaida(-1);
        }
        LeavingFactory &m_f;
    };
    std::unique_ptr<LoopScreen> CreateAccess() override { return std::make_unique<Leave>(*this); }
    std::unique_ptr<LoopScreen> CreateStationChoice() override { return nullptr; }
    std::unique_ptr<LoopScreen> CreateList(ListScreen) override { return nullptr; }
    std::unique_ptr<LoopScreen> CreateWork(WorkScreen) override { return nullptr; }
};

class FakeStartup : public ArranquePrograma
{
public:
    using ArranquePrograma::ArranquePrograma;
    QStringList tested;
    std::optional<QString> errorWindow;
    bool connects = true;
    bool throwInConfig = false;
    bool relaunchStarts = true;
    std::optional<RelaunchCommand> relaunched;
    bool mainWindowAtRelaunch = true;

protected:
    bool TestaLigacao(const QString &t) override
    {
        tested << t;
        return connects;
    }
    void MostraErroLigacao(const QString &t) override { errorWindow = t; }
    void PreencheIdentidade() override {}
    void CarregaConfiguracao() override
    {
        if (throwInConfig)
            throw RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    }
    bool IniciaRelancamento(const RelaunchCommand &c) override
    {
        relaunched = c;
        mainWindowAtRelaunch = frmMain::Instance() != nullptr;
        return relaunchStarts;
    }
};

class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramFolder::SetPath(m_home.path());
        frmMain::SetSettingsFile(m_home.filePath(QStringLiteral("settings.ini")));
        m_options.chaveInstancia = QStringLiteral("vorta-startup-test");
        m_options.pastaInstancia = m_locks.path();
        m_options.executavel = QStringLiteral("/opt/Chão de Fábrica/vorta");
        m_options.argumentos = {QStringLiteral("--posto"), QStringLiteral("linha 2")};
    }
    void TearDown() override
    {
        ReiniciarPrograma = false;
        MotorSQL = cls2004MotorSQL();
        ProgramFolder::SetPath({});
    }
    void writeConnection(const QString &line)
    {
        QFile f(m_home.filePath(QStringLiteral("InstMV.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(line.toLatin1() + "\r\n");
    }

    QTemporaryDir m_home;
    QTemporaryDir m_locks;
    ArranquePrograma::Opcoes m_options;
    ScriptedPrompter m_prompter;
    LeavingFactory m_factory;
};

TEST_F(Startup, SecondCopyEndsBeforeTouchingTheDatabase)
{
    SingleInstance running(m_options.chaveInstancia, m_options.pastaInstancia);
    ASSERT_TRUE(running.TryRun());
    writeConnection(QStringLiteral("Driver=SQLite3;Database=plant.db"));
    FakeStartup s(m_factory, m_options);
    EXPECT_EQ(s.Main(), ArranquePrograma::SaidaNormal);
    EXPECT_TRUE(s.tested.isEmpty());
    EXPECT_EQ(m_factory.accessShown, 0);
    EXPECT_TRUE(m_prompter.asked.isEmpty());
}

TEST_F(Startup, MissingInstMVShowsTheConnectionWindowWithAnEmptyString)
{
    FakeStartup s(m_factory, m_options);
    s.connects = false;
    EXPECT_EQ(s.Main(), ArranquePrograma::SaidaSemLigacao);
    EXPECT_EQ(s.tested, QStringList{QString()});
    ASSERT_TRUE(s.errorWindow.has_value());
    EXPECT_EQ(*s.errorWindow, QString());
    EXPECT_EQ(m_factory.accessShown, 0);
    EXPECT_EQ(frmMain::Instance(), nullptr);
}

TEST_F(Startup, RunWithoutRestartDoesNotRelaunch)
{
    writeConnection(QStringLiteral("Driver=SQLite3;Database=plant.db"));
    FakeStartup s(m_factory, m_options);
    EXPECT_EQ(s.Main(), ArranquePrograma::SaidaNormal);
    EXPECT_EQ(s.tested, QStringList{QStringLiteral("Driver=SQLite3;Database=plant.db")});
    EXPECT_EQ(MotorSQL.SQLEngine(), cls2004MotorSQL::MotorSQLite);
    EXPECT_EQ(TempoComando, 120);
    EXPECT_EQ(DataTrabalho, DataTrabalhoVazia());
    EXPECT_TRUE(FicheiroAjuda.endsWith(QStringLiteral("/HelpVortaMV.chm")));
    EXPECT_EQ(m_factory.accessShown, 1);
    EXPECT_FALSE(s.relaunched.has_value());
    EXPECT_EQ(frmMain::Instance(), nullptr);
}

TEST_F(Startup, RestartRequestedInTheLoopRelaunchesAfterTheMainWindowIsGone)
{
    writeConnection(QStringLiteral("Driver=SQLite3;Database=plant.db"));
    m_factory.restart = true;
    FakeStartup s(m_factory, m_options);
    EXPECT_EQ(s.Main(), ArranquePrograma::SaidaNormal);
    ASSERT_TRUE(s.relaunched.has_value());
    EXPECT_FALSE(s.mainWindowAtRelaunch);
    EXPECT_EQ(s.relaunched->program, QStringLiteral("/opt/Chão de Fábrica/CallMV"));
    EXPECT_EQ(s.relaunched->arguments, (QStringList{QStringLiteral("/opt/Chão de Fábrica/vorta"),
                                                    QStringLiteral("--posto"), QStringLiteral("linha 2")}));
    EXPECT_EQ(s.Passo(), 3);
}

TEST_F(Startup, FailuresShowTheStepAndTheDescription)
{
    writeConnection(QStringLiteral("Driver=SQLite3;Database=plant.db"));
    {
        FakeStartup s(m_factory, m_options);
        s.throwInConfig = true;
        EXPECT_EQ(s.Main(), ArranquePrograma::SaidaErro);
        EXPECT_EQ(m_factory.accessShown, 0);
        EXPECT_EQ(frmMain::Instance(), nullptr);
    }
    {
        m_factory.restart = true;
        FakeStartup s(m_factory, m_options);
        s.relaunchStarts = false;
        EXPECT_EQ(s.Main(), ArranquePrograma::SaidaErro);
    }
    ASSERT_EQ(m_prompter.Count(QStringLiteral("TouchMessage")), 2);
    EXPECT_EQ(m_prompter.asked.at(0).message,
              QStringLiteral("(-1)Operation is not allowed when the object is closed."));
    EXPECT_TRUE(m_prompter.asked.at(1).message.startsWith(QStringLiteral("(2)")));
    EXPECT_EQ(m_prompter.asked.at(1).detail, QString()) << "empty title: the box shows the program name";
}

} // namespace
