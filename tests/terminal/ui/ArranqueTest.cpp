/*
 * Exercises the terminal start-up in `ArranquePrograma::Main` through `FakeStartup`, a subclass
 * whose hooks record what start-up asked for instead of doing it. Those hooks cover the connection
 * test, the connection error window, configuration loading and the relaunch. `LeavingFactory`
 * supplies an access screen that leaves on its first showing, so a run that gets past start-up
 * goes through the loop exactly once. The `Startup` fixture points the program folder and the
 * settings file at a temporary folder, and gives the single-instance lock a private folder. Each
 * test then checks the exit value, which hooks ran, the messages the scripted prompter recorded,
 * the globals left behind and, for connection failures, the error log.
 */
#include "QtPrinters.h"
#include "QuitRequestReset.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "base/cls07Connection.h"
#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/QuitRequest.h"
#include "platform/system/SystemPower.h"
#include "platform/system/RuntimeError.h"
#include "platform/system/SingleInstance.h"
#include "terminal/CicloPrincipal.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/ArranquePrograma.h"
#include "touch/ui/frmMain.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

// The access screen leaves at once; optionally after asking for a restart.
class LeavingFactory : public ScreenFactory
{
public:
    // When set, `Show` raises the global `ReiniciarPrograma`, which the restart tests expect to
    // lead to one relaunch once the loop ends.
    bool restart = false;
    // When set, `Show` calls `QuitRequest::Request(0)`; the quit test expects that request to win
    // over a restart asked for in the same showing.
    bool quit = false;
    // Counts the showings; 0 proves a run ended during start-up, and 1 proves it reached the loop
    // and left after one screen.
    int accessShown = 0;
    class Leave : public LoopScreen
    {
    public:
        explicit Leave(LeavingFactory &f)
            : m_f(f)
        {
        }
        // Counts the showing, raises the requested flags, and sets the configuration's exit status
        // to -1 before returning -1. After this, each test that reaches the loop sees exactly one
        // showing.
        ScreenAnswer Show() override
        {
            ++m_f.accessShown;
            if (m_f.restart)
                ReiniciarPrograma = true;
            if (m_f.quit)
                QuitRequest::Request(0);
            CfgVorta().setStatusSaida(-1);
            return -1;
        }
        LeavingFactory &m_f;
    };
    std::unique_ptr<LoopScreen> CreateAccess() override { return std::make_unique<Leave>(*this); }
    std::unique_ptr<LoopScreen> CreateStationChoice() override { return nullptr; }
    std::unique_ptr<LoopScreen> CreateList(ListScreen) override { return nullptr; }
    std::unique_ptr<LoopScreen> CreateWork(WorkScreen) override { return nullptr; }
};

// Stands in for the hooks of `ArranquePrograma` that touch the database, windows or processes, and
// keeps what each was given in the public fields for the tests to read.
class FakeStartup : public ArranquePrograma
{
public:
    using ArranquePrograma::ArranquePrograma;
    QStringList tested;
    std::optional<QString> errorWindow;
    QString errorReason;
    bool connects = true;
    bool realTest = false; // the real connection test instead of `connects`
    bool throwInConfig = false;
    bool relaunchStarts = true;
    std::optional<RelaunchCommand> relaunched;
    // Written by `IniciaRelancamento` from `frmMain::Instance()`; the restart test expects false,
    // meaning the main window was gone before the relaunch began.
    bool mainWindowAtRelaunch = true;

protected:
    // Records every string before answering, so an empty list proves start-up ended before any
    // connection was tried.
    bool TestaLigacao(const QString &t, ErroEmCurso &falha) override
    {
        tested << t;
        if (realTest)
            return ArranquePrograma::TestaLigacao(t, falha);
        return connects;
    }
    void MostraErroLigacao(const QString &t, const QString &motivo) override
    {
        errorWindow = t;
        errorReason = motivo;
    }
    void PreencheIdentidade() override { }
    void CarregaConfiguracao() override
    {
        // The failure test expects the box to read "(-1)" followed by this description, so the
        // bracketed prefix is not this error's number 3704.
        if (throwInConfig)
            throw RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    }
    // Returning `relaunchStarts` lets a test make the relaunch fail; with false, `Main` returns
    // `SaidaErro` and shows a "(2)" message.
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
    // Points every file start-up reads or writes (InstMV.txt, the error log, settings.ini) at a
    // per-test folder. The instance key and the lock folder are private to `m_locks`.
    void SetUp() override
    {
        ProgramFolder::SetPath(m_home.path());
        frmMain::SetSettingsFile(m_home.filePath(QStringLiteral("settings.ini")));
        m_options.chaveInstancia = QStringLiteral("vorta-startup-test");
        m_options.pastaInstancia = m_locks.path();
        // A path with spaces and accented letters; the restart test expects it back unchanged as
        // one argument, with CallMV taken from the same folder.
        m_options.executavel = QStringLiteral("/opt/Chão de Fábrica/vorta");
        m_options.argumentos = {QStringLiteral("--posto"), QStringLiteral("linha 2")};
    }
    // Undoes the globals a run of `Main` sets, so that one test's restart flag, SQL engine or
    // program folder cannot leak into the next.
    void TearDown() override
    {
        ReiniciarPrograma = false;
        MotorSQL = cls2004MotorSQL();
        ProgramFolder::SetPath({});
    }
    // Writes `line` as the only line of InstMV.txt in Latin-1 with a CRLF ending, replacing any
    // earlier file.
    void writeConnection(const QString &line)
    {
        QFile f(m_home.filePath(QStringLiteral("InstMV.txt")));
        // Inside a void helper, a failed ASSERT returns only from the helper, and the test then
        // goes on without the file.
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
    // Holding the lock first makes `s` the second copy; it must end normally, with no connection
    // tested, no screen shown and no question asked.
    SingleInstance running(m_options.chaveInstancia, m_options.pastaInstancia);
    ASSERT_TRUE(running.TryRun());
    writeConnection(QStringLiteral("Driver=SQLite3;Database=plant.db"));
    FakeStartup s(m_factory, m_options);
    EXPECT_EQ(s.Main(), ArranquePrograma::SaidaNormal);
    EXPECT_TRUE(s.tested.isEmpty());
    EXPECT_EQ(m_factory.accessShown, 0);
    EXPECT_TRUE(m_prompter.asked.isEmpty());
}

// A start that can neither take the lock nor bring a running copy forward must not end
// unseen: it says why and ends with its own exit value, before the database.
TEST_F(Startup, StartThatCannotTakeTheLockSaysWhyAndFails)
{
    writeConnection(QStringLiteral("Driver=SQLite3;Database=plant.db"));
    const QString lead = QStringLiteral("Não foi possível arrancar o terminal: ");
    {
        SCOPED_TRACE("a copy holds the lock but does not answer");
        // The lock file is the instance key plus ".lock" in the instance folder. It is held here
        // by a bare `QLockFile`, so no running copy can answer the request to come forward.
        QLockFile hung(QDir(m_locks.path()).filePath(m_options.chaveInstancia + QStringLiteral(".lock")));
        ASSERT_TRUE(hung.tryLock(0));
        FakeStartup s(m_factory, m_options);
        EXPECT_EQ(s.Main(), ArranquePrograma::SaidaSemArranque);
        EXPECT_TRUE(s.tested.isEmpty());
        // The prompter is shared by both blocks, so the count is 1 here and 2 in the next block.
        ASSERT_EQ(m_prompter.Count(QStringLiteral("TouchMessage")), 1);
        EXPECT_TRUE(m_prompter.asked.last().message.startsWith(
            lead + QStringLiteral("outra cópia do terminal tem o bloqueio mas não responde")))
            << m_prompter.asked.last().message.toStdString();
    }
    {
        SCOPED_TRACE("the lock's folder is open to other users");
        QTemporaryDir shared;
        // Mode 0777 lets any user write in the folder; start-up must refuse to keep its lock
        // there, and must leave the folder empty.
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
        ArranquePrograma::Opcoes options = m_options;
        options.pastaInstancia = shared.path();
        FakeStartup s(m_factory, options);
        EXPECT_EQ(s.Main(), ArranquePrograma::SaidaSemArranque);
        EXPECT_TRUE(s.tested.isEmpty());
        ASSERT_EQ(m_prompter.Count(QStringLiteral("TouchMessage")), 2);
        EXPECT_TRUE(m_prompter.asked.last().message.startsWith(lead + shared.path() +
                                                               QStringLiteral(": a pasta não é só deste utilizador")))
            << m_prompter.asked.last().message.toStdString();
        EXPECT_TRUE(QDir(shared.path()).isEmpty());
    }
    EXPECT_EQ(m_factory.accessShown, 0);
    EXPECT_EQ(frmMain::Instance(), nullptr);
}

// With no InstMV.txt the connection test still runs once, with an empty string, and the error
// window is handed that same empty string.
TEST_F(Startup, MissingInstMVShowsTheConnectionWindowWithAnEmptyString)
{
    FakeStartup s(m_factory, m_options);
    s.connects = false;
    EXPECT_EQ(s.Main(), ArranquePrograma::SaidaSemLigacao);
    EXPECT_EQ(s.tested, QStringList {QString()});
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
    EXPECT_EQ(s.tested, QStringList {QStringLiteral("Driver=SQLite3;Database=plant.db")});
    // After a start that succeeded, the engine comes from the SQLite3 driver in the string, and
    // the other globals hold the values start-up gives them.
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
    // The relaunch runs CallMV from the executable's folder, with the executable first and then
    // the original arguments, each kept whole.
    EXPECT_EQ(s.relaunched->program, QStringLiteral("/opt/Chão de Fábrica/CallMV"));
    EXPECT_EQ(s.relaunched->arguments,
              (QStringList {QStringLiteral("/opt/Chão de Fábrica/vorta"), QStringLiteral("--posto"),
                            QStringLiteral("linha 2")}));
    EXPECT_EQ(s.Passo(), 3);
    EXPECT_FALSE(ReiniciarPrograma) << "the request is cleared once acted on";
}

TEST_F(Startup, QuitRequestEndsWithItsExitValueAndNeverRelaunches)
{
    writeConnection(QStringLiteral("Driver=SQLite3;Database=plant.db"));
    m_factory.restart = true;
    m_factory.quit = true;
    FakeStartup s(m_factory, m_options);
    const int code = s.Main();
    // The quit request is cleared before any expectation can fail, so it never carries over into
    // later tests.
    ResetQuitRequest();
    // The quit request's exit value replaces `SaidaNormal`, and the restart raised in the same
    // showing is dropped.
    EXPECT_EQ(code, QuitRequest::ExitCode);
    EXPECT_EQ(m_factory.accessShown, 1);
    EXPECT_FALSE(s.relaunched.has_value());
    EXPECT_EQ(frmMain::Instance(), nullptr);
}

// The start-up's connection failures reach the error log, with the reason and never the
// password; a file that cannot be read is named as such.
TEST_F(Startup, ConnectionFailuresAreWrittenToTheErrorLog)
{
    struct Case
    {
        const char *name;
        QString line; // first line of InstMV.txt; empty: see `file`
        // `Line` writes `line` as InstMV.txt, `Missing` leaves no file, and `Directory` puts a
        // folder at that path, so the name exists but cannot be read as a file.
        enum { Line, Missing, Directory } file;
        QString reasonInLog; // part of the record
        QString reasonShown; // part of the window's reason line ("" none)
    };
    // Used as the PWD of every connection string; the log must show the failure without it.
    const QString secret = QStringLiteral("s3gr3d0");
    const std::vector<Case> cases = {
        {"UnknownDriver", QStringLiteral("Driver=Nothing;Database=x;UID=u;PWD=") + secret, Case::Line,
         QStringLiteral("Unknown database driver"), QString()},
        {"MissingDatabaseFile", QStringLiteral("Driver=SQLite3;Database=nao-existe.db;PWD=") + secret, Case::Line,
         QStringLiteral("does not exist"), QString()},
        {"UnreachableServer",
         QStringLiteral("Driver=PostgreSQL;Server=/nonexistent/vorta;Database=erp;UID=u;PWD=") + secret, Case::Line,
         QStringLiteral("/nonexistent/vorta"), QString()},
        {"MissingInstMV", QString(), Case::Missing, QStringLiteral("não existe"), QStringLiteral("não existe")},
        {"UnreadableInstMV", QString(), Case::Directory, QStringLiteral("não pode ser lido"),
         QStringLiteral("não pode ser lido")},
        {"BlankInstMV", QStringLiteral("   "), Case::Line, QStringLiteral("está vazia"), QStringLiteral("está vazia")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString instMV = m_home.filePath(QStringLiteral("InstMV.txt"));
        const QString log = m_home.filePath(QStringLiteral("LOG_ERROS_MV.txt"));
        // Clears the log, the file and any folder left by the previous case, so each case reads
        // only its own record.
        QFile::remove(log);
        QFile::remove(instMV);
        QDir(instMV).removeRecursively();
        if (c.file == Case::Line) {
            writeConnection(c.line);
        } else if (c.file == Case::Directory) {
            ASSERT_TRUE(QDir().mkpath(instMV));
        }

        FakeStartup s(m_factory, m_options);
        // Runs the real `ArranquePrograma::TestaLigacao`, so the real failure path writes the log.
        s.realTest = true;
        EXPECT_EQ(s.Main(), ArranquePrograma::SaidaSemLigacao);
        EXPECT_TRUE(s.errorWindow.has_value());
        // Driver and database failures leave the window's reason line empty; only problems with
        // InstMV.txt itself give a reason there.
        if (c.reasonShown.isEmpty()) {
            EXPECT_TRUE(s.errorReason.isEmpty()) << s.errorReason.toStdString();
        } else {
            EXPECT_TRUE(s.errorReason.contains(c.reasonShown)) << s.errorReason.toStdString();
        }

        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "nothing was written to the error log";
        // The log is read as windows-1252 so that the Portuguese phrases it should contain compare
        // as text.
        auto decode = QStringDecoder("windows-1252");
        const QString text = decode(f.readAll());
        EXPECT_TRUE(text.contains(ArranquePrograma::ContextoFalhaLigacao())) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reasonInLog)) << text.toStdString();
        EXPECT_FALSE(text.contains(secret)) << "the password reached the log";
        // A missing or blank file must be reported as such, never as an empty connection string.
        EXPECT_FALSE(text.contains(QStringLiteral("connection string is empty"))) << text.toStdString();
    }
    QDir(m_home.filePath(QStringLiteral("InstMV.txt"))).removeRecursively();
}

TEST(TerminalServices, TheRealProgramHasTheLogindPowerService)
{
    // Installs the real program's services. Each one is then uninstalled, so no later test runs
    // against logind or a real prompter.
    InstalaServicosTerminal();
    EXPECT_NE(dynamic_cast<LogindSystemPower *>(&SystemPower::Current()), nullptr);
    SystemPower::Install(nullptr);
    Prompter::Install(nullptr);
    Connection::SetActivity(nullptr);
    cls07Connection::SetProgressShower({});
}

TEST_F(Startup, FailuresShowTheStepAndTheDescription)
{
    // Two failures in turn, configuration loading throwing and then the relaunch not starting;
    // each ends in `SaidaErro` and adds one message.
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
    // The relaunch failure is shown under "(2)"; its empty detail leaves the box's title to the
    // program name.
    EXPECT_TRUE(m_prompter.asked.at(1).message.startsWith(QStringLiteral("(2)")));
    EXPECT_EQ(m_prompter.asked.at(1).detail, QString()) << "empty title: the box shows the program name";
}

} // namespace
