/*
 * Tests LigaServidor, which opens the connection named by the global TextoLigacao into a
 * caller-held unique_ptr and probes it with a query on CONFIG, and FechaLigacao, which closes it.
 * Failures reach the operator through the prompter: a failed probe or an unusable string gives one
 * ErrorBox, while an unreachable server gives an InfoBox and sets ReiniciarPrograma. GlobalsGuard
 * saves and restores those globals, the program folder and MotorSQL around each test. The
 * parameterised fixture points TextoLigacao and MotorSQL at the engine under test before any call.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"

#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The opener works on the start-up globals; each test sets them and puts them back.
class GlobalsGuard
{
public:
    // Each test starts with no restart pending and the program folder in a fresh temporary folder.
    GlobalsGuard()
    {
        ReiniciarPrograma = false;
        ProgramFolder::SetPath(m_dir.path()); // the error box logs there
    }
    // Restores the connection text captured at construction and replaces MotorSQL with a new
    // object, so one test's engine choice does not reach the next.
    ~GlobalsGuard()
    {
        ProgramFolder::SetPath({});
        TextoLigacao = m_texto;
        ReiniciarPrograma = false;
        MotorSQL = cls2004MotorSQL();
    }

private:
    // Member initialisers run before the constructor body, so this holds TextoLigacao as it was
    // before the test changed it.
    QString m_texto = TextoLigacao;
    QTemporaryDir m_dir;
};

class LigaServidorTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // MotorSQL is set for this run's engine and TextoLigacao pointed at the fixture's database
        // before any test calls LigaServidor.
        MotorSQL.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        TextoLigacao = ConnectionText();
    }

    // Constructed with the fixture, before SetUp changes the globals, so the text it saves is the
    // value from before the test.
    GlobalsGuard guard;
};

// A second call on an open connection keeps the same Connection object, reopening it, and asks
// nothing.
TEST_P(LigaServidorTest, ReachableDatabaseOpensAndAnswersTheProbe)
{
    Db().Execute(QStringLiteral("CREATE TABLE CONFIG (Id INTEGER)"));
    ScriptedPrompter prompter;
    std::unique_ptr<Connection> cn;
    ASSERT_TRUE(LigaServidor(cn));
    ASSERT_TRUE(cn);
    EXPECT_TRUE(cn->IsOpen());
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt(), 0);

    // Called again on an open connection: closed, opened again, the same object.
    Connection *before = cn.get();
    EXPECT_TRUE(LigaServidor(cn));
    EXPECT_EQ(cn.get(), before);
    EXPECT_TRUE(cn->IsOpen());
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_FALSE(ReiniciarPrograma);

    FechaLigacao(cn);
    EXPECT_FALSE(cn->IsOpen());
}

// The closed object stays in cn after a failed probe, and one ErrorBox is shown without asking for
// a restart.
TEST_P(LigaServidorTest, FailingProbeClosesTheConnectionItOpened)
{
    // No CONFIG table: the open succeeds, the probe does not.
    ScriptedPrompter prompter;
    std::unique_ptr<Connection> cn;
    EXPECT_FALSE(LigaServidor(cn));
    ASSERT_TRUE(cn); // the variable holds the closed object
    EXPECT_FALSE(cn->IsOpen());
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_EQ(prompter.asked.first().message, QStringLiteral("ERRO AO ESTABELECER LIGAÇÃO"));
    EXPECT_FALSE(ReiniciarPrograma);
}

// A connection built from another string is replaced: afterwards its settings text equals
// TextoLigacao.
TEST_P(LigaServidorTest, ConnectionOfAnotherStringIsReplaced)
{
    Db().Execute(QStringLiteral("CREATE TABLE CONFIG (Id INTEGER)"));
    const QString wrong =
        QStringLiteral("Driver=SQLite3;Database=%1").arg(QDir(Folder()).filePath(QStringLiteral("other.db")));
    std::unique_ptr<Connection> cn = std::make_unique<Connection>(wrong);
    EXPECT_TRUE(LigaServidor(cn));
    EXPECT_EQ(cn->Settings().text(), TextoLigacao);
}

VORTA_INSTANTIATE_ENGINES(LigaServidorTest);

// An unreachable server is told apart from a bad string: one InfoBox with code 1,
// ReiniciarPrograma set, and a closed Connection left in cn.
TEST(LigaServidor, UnreachableServerAsksForARestart)
{
    GlobalsGuard guard;
    // A PostgreSQL socket folder where no server listens: the server cannot be reached.
    TextoLigacao = QStringLiteral("Driver=PostgreSQL;Server=/nonexistent/vorta-socket;Port=5432;Database=erp;UID=u");
    ScriptedPrompter prompter;
    std::unique_ptr<Connection> cn;
    EXPECT_FALSE(LigaServidor(cn));
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.first().kind, QStringLiteral("InfoBox"));
    EXPECT_EQ(prompter.asked.first().message,
              QStringLiteral(
                  "Falha ao comunicar com o servidor.Aplicação vai ser reiniciada, aguarde um momento por favor!"));
    EXPECT_EQ(prompter.asked.first().code, 1);
    EXPECT_EQ(prompter.asked.first().detail, QStringLiteral("Marovell"));
    EXPECT_TRUE(ReiniciarPrograma);
    ASSERT_TRUE(cn);
    EXPECT_FALSE(cn->IsOpen());
}

// A new guard for each text, so each case starts with ReiniciarPrograma false; an empty,
// unparsable or unknown-driver string each give the ErrorBox and no restart.
TEST(LigaServidor, EmptyOrMalformedStringIsAnErrorNotARestart)
{
    for (const QString &text : {QString(), QStringLiteral("garbage"), QStringLiteral("Driver=Nothing;Database=x")}) {
        SCOPED_TRACE(text.toStdString());
        GlobalsGuard guard;
        TextoLigacao = text;
        ScriptedPrompter prompter;
        std::unique_ptr<Connection> cn;
        EXPECT_FALSE(LigaServidor(cn));
        ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
        EXPECT_EQ(prompter.asked.first().message, QStringLiteral("ERRO AO ESTABELECER LIGAÇÃO"));
        EXPECT_FALSE(ReiniciarPrograma);
    }
}

// FechaLigacao takes an empty pointer, a null literal, a connection never opened and a second
// close of the same one, and prompts for none.
TEST(LigaServidor, FechaLigacaoNeverComplains)
{
    ScriptedPrompter prompter;
    std::unique_ptr<Connection> empty;
    FechaLigacao(empty);
    FechaLigacao(nullptr);
    auto closed = std::make_unique<Connection>(QStringLiteral("Driver=SQLite3;Database=/nonexistent/x.db"));
    FechaLigacao(closed);
    FechaLigacao(closed);
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// MsgBoxToque returns the prompter's scripted touch answer, 6 here, and passes its second and
// third arguments as the prompt's code and detail.
TEST(MsgBoxToque, GoesThroughThePrompter)
{
    ScriptedPrompter prompter;
    prompter.touchAnswers.push_back(6);
    EXPECT_EQ(MsgBoxToque(QStringLiteral("Sair?"), 4, QStringLiteral("T")), 6);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.first().kind, QStringLiteral("TouchMessage"));
    EXPECT_EQ(prompter.asked.first().code, 4);
    EXPECT_EQ(prompter.asked.first().detail, QStringLiteral("T"));
}

} // namespace
