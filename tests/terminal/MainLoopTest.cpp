/*
 * Drives CicloPrincipal, the terminal's main loop, through a FakeFactory that hands out scripted
 * screens instead of real ones. It checks which screens the loop opens, in what order, what it
 * tells the operator and whether it leaves ReiniciarPrograma set. Each Step says what one showing
 * does: its exit value, whether it throws, sets the twin flag, announces a restart, asks to quit
 * or gives no answer. The factory pops one Step for each screen it creates, records every showing
 * in shown and counts live screens, so overlaps and leaks show up. The MainLoop fixture builds the
 * terminal tables and a one-station configuration before each loop run.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "QuitRequestReset.h"
#include "ScriptedPrompter.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "platform/db/DbError.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"
#include "platform/system/QuitRequest.h"
#include "terminal/CicloPrincipal.h"
#include "terminal/Principal.h"
#include "terminal/TerminalSchema.h"
#include "terminal/clsCfgVorta.h"

#include <QFile>
#include <QSet>

#include <deque>

namespace {

// Screen names as the factory records them; the list and work names are compared in make against
// what ScreenName returns, so they must match it exactly.
const QString A = QStringLiteral("FrmAcesso");
const QString Sel = QStringLiteral("frmSelPosto");
const QString GrpEnc = QStringLiteral("frmListaGrpEnc");
const QString GrpPos = QStringLiteral("frmListaGrpPos");
const QString Enc = QStringLiteral("frmListaEnc");
const QString EncExp = QStringLiteral("frmListaEncExp");
const QString PecaPeca = QStringLiteral("frmListaPecaPeca");
const QString PecaPos = QStringLiteral("frmListaPecaPos");
const QString PecaExp = QStringLiteral("frmListaPecaExp");
const QString Twin = QStringLiteral("+gemeo"); // suffix: shown while Gemeo was true

// One showing the fake factory expects: the screen, the exit value it leaves, whether it
// marks the chosen order as the twin station's, whether it fails while loading.
struct Step
{
    QString screen;
    int exit = 0;
    bool gemeo = false;
    bool throws = false;
    bool noAnswer = false; // the showing ends without the screen answering
    bool quits = false; // the program is asked to quit while the screen shows
    bool restarts = false; // the screen announces a restart (ReiniciarPrograma)
    bool losesInHandler = false; // a handler of the screen meets a lost connection
};

// Every Create method goes through make, so script order, overlap counting and missing screens
// apply alike to every kind of screen.
class FakeFactory : public ScreenFactory
{
public:
    // Steps still to show, taken from the front; a test fails if any remain after the loop.
    std::deque<Step> script;
    QStringList shown;
    QSet<QString> missing; // screens this "build" lacks
    // Screens alive now: each Screen raises it in its constructor and lowers it in its destructor,
    // so it must be back at 0 once the loop returns.
    int live = 0;
    // Creations made while an earlier screen was still alive, refused missing ones included; the
    // loop is expected to unload each screen before it creates the next.
    int createdWhileAnotherLive = 0;

    class Screen : public LoopScreen
    {
    public:
        Screen(FakeFactory &f, Step s)
            : m_f(f)
            , m_s(std::move(s))
        {
            ++m_f.live;
        }
        ~Screen() override { --m_f.live; }
        void Termina() override { m_terminado = true; }
        ScreenAnswer Show() override
        {
            // Recorded first, so a screen that throws still appears in shown; the suffix reflects
            // the twin flag as it stood when the screen opened, not what this step sets.
            m_f.shown << m_s.screen + (CfgVorta().Gemeo() ? Twin : QString());
            if (m_s.throws)
                throw RuntimeError(3709, QStringLiteral("A ligação não pode ser usada"));
            if (m_s.losesInHandler) {
                // As a key's handler meets it (a listing's VER), behind the screens' one guard.
                GuardaHandler(QStringLiteral("VER"), [] {
                    throw DbError(QStringLiteral("server closed the connection unexpectedly"),
                                  QStringLiteral("08006"));
                });
                // It gives no answer only if the guard ended the screen through Termina; otherwise
                // it goes on to its scripted exit, and the loop would act on that exit.
                if (m_terminado)
                    return std::nullopt;
            }
            // Flag, restart and quit are all set before Show returns, so the loop meets them only
            // once the screen has answered or given up.
            if (m_s.gemeo)
                CfgVorta().setGemeo(true);
            if (m_s.restarts)
                ReiniciarPrograma = true;
            if (m_s.quits)
                QuitRequest::Request(0);
            // A screen that does not answer leaves the value a new configuration starts
            // with: the loop must not take it for one.
            if (m_s.noAnswer)
                return std::nullopt;
            CfgVorta().setStatusSaida(static_cast<qint16>(m_s.exit));
            return static_cast<qint16>(m_s.exit);
        }

    private:
        FakeFactory &m_f;
        Step m_s;
        bool m_terminado = false;
    };

    std::unique_ptr<LoopScreen> CreateAccess() override { return make(A); }
    std::unique_ptr<LoopScreen> CreateStationChoice() override { return make(Sel); }
    std::unique_ptr<LoopScreen> CreateList(ListScreen s) override { return make(ScreenName(s)); }
    std::unique_ptr<LoopScreen> CreateWork(WorkScreen s) override { return make(ScreenName(s)); }

private:
    // An overlap is counted before the missing check, so even a refused creation counts; a missing
    // name yields nullptr without using up a Step.
    std::unique_ptr<LoopScreen> make(const QString &name)
    {
        if (live != 0)
            ++createdWhileAnotherLive;
        if (missing.contains(name))
            return nullptr;
        Step step;
        if (script.empty()) {
            // Out of script: leave through the access screen, whatever the loop does.
            step = name == A ? Step {A, -1} : Step {name, 0, false, true};
            // The marker makes shown differ from every expected list, so running past the script
            // still fails the test even though the loop is steered out.
            shown << QStringLiteral("(unscripted)");
        } else {
            step = script.front();
            script.pop_front();
            // A mismatch fails the test, but the step is still used so the loop keeps running.
            EXPECT_EQ(step.screen, name) << "the loop created another screen than the script expected";
        }
        return std::make_unique<Screen>(*this, step);
    }
};

// These helpers build Steps with one flag set; the other fields keep their defaults, so NoAnswer
// and Fails carry exit 0.
Step NoAnswer(const QString &screen)
{
    Step s {screen};
    s.noAnswer = true;
    return s;
}

Step Restarts(const QString &screen, int exit)
{
    Step s {screen, exit};
    s.restarts = true;
    return s;
}

Step Quits(const QString &screen, int exit)
{
    Step s {screen, exit};
    s.quits = true;
    return s;
}

Step Fails(const QString &screen)
{
    Step s {screen};
    s.throws = true;
    return s;
}

// One routing case: the station's type, shipping and group flags, the Steps to feed, the screens
// expected in order and the operator messages expected.
struct LoopCase
{
    const char *name;
    int tipo;
    bool expedicao;
    bool mostraGrupo;
    std::vector<Step> script;
    QStringList shown;
    QStringList messages; // info boxes and touch messages, in order
};

// Expected as an info box each time a screen fails; three failures in a row end the loop with a
// restart, while an answer in between starts the count again, so four spread-out failures do not
// restart.
const QString LostText = QStringLiteral("FOI PERDIDA A LIGAÇÃO COM O SERVIDOR/REDE\r\nVAMOS REINICAR O PROCESSO.");
const QString NoType = QStringLiteral("ESTE TIPO DE POSTO NÃO TEM IMPLEMENTAÇÃO");

// In these expectations access exit 2 opens the station choice and exit 1 opens a list. Type 0
// gives the order-group list with part-by-part work, or position work once the twin flag is set.
// Types 1 and 2 give the order list. Type 3 gives the position-group list only with mostraGrupo.
// Shipping overrides all types but 0. Types 4 and -1 get the NoType notice. A list's 2 opens work,
// and a negative value opens work from group lists but ends the loop from order lists.
std::vector<LoopCase> Cases()
{
    return {
        {"AccessQuitEndsAtOnce", 1, false, false, {{A, -1}}, {A}, {}},
        {"AccessOtherValueEnds", 1, false, false, {{A, 0}}, {A}, {}},
        {"AccessTwoOpensStationChoiceBackToAccess", 1, false, false, {{A, 2}, {Sel, 0}, {A, -1}}, {A, Sel, A}, {}},
        {"StationChoiceOneOpensTheList", 1, false, false, {{A, 2}, {Sel, 1}, {Enc, 0}, {A, -1}}, {A, Sel, Enc, A}, {}},
        {"Type1OrderListThenWorkThenListAgain",
         1,
         false,
         false,
         {{A, 1}, {Enc, 2}, {PecaPos}, {Enc, 0}, {A, -1}},
         {A, Enc, PecaPos, Enc, A},
         {}},
        {"Type2NegativeOrderListEndsWithoutAccess", 2, false, false, {{A, 1}, {Enc, -100}}, {A, Enc}, {}},
        {"Type3WithoutGroupsShowsOrderList",
         3,
         false,
         false,
         {{A, 1}, {Enc, 1}, {PecaPos}, {Enc, -1}},
         {A, Enc, PecaPos, Enc},
         {}},
        {"Type3WithGroupsShowsGroupList",
         3,
         false,
         true,
         {{A, 1}, {GrpPos, 2}, {PecaPos}, {GrpPos, 0}, {A, -1}},
         {A, GrpPos, PecaPos, GrpPos, A},
         {}},
        {"Type3GroupListNegativeOpensWork",
         3,
         false,
         true,
         {{A, 1}, {GrpPos, -100}, {PecaPos}, {GrpPos, 0}, {A, -1}},
         {A, GrpPos, PecaPos, GrpPos, A},
         {}},
        {"Type1GroupsFlagIgnored", 1, false, true, {{A, 1}, {Enc, 0}, {A, -1}}, {A, Enc, A}, {}},
        {"Type0GroupListOpensPartByPartScreen",
         0,
         false,
         false,
         {{A, 1}, {GrpEnc, 2}, {PecaPeca}, {GrpEnc, 0}, {A, -1}},
         {A, GrpEnc, PecaPeca, GrpEnc, A},
         {}},
        {"Type0NegativeValueOpensWorkToo",
         0,
         false,
         false,
         {{A, 1}, {GrpEnc, -100}, {PecaPeca}, {GrpEnc, 0}, {A, -1}},
         {A, GrpEnc, PecaPeca, GrpEnc, A},
         {}},
        {"Type0TwinOpensPositionScreenAndClearsGemeo",
         0,
         false,
         false,
         {{A, 1}, {GrpEnc, 2, true}, {PecaPos}, {GrpEnc, 0}, {A, -1}},
         {A, GrpEnc, PecaPos + Twin, GrpEnc, A},
         {}},
        {"Type0ComesBeforeShipping", 0, true, false, {{A, 1}, {GrpEnc, 0}, {A, -1}}, {A, GrpEnc, A}, {}},
        {"ShippingListThenShippingWork",
         1,
         true,
         false,
         {{A, 1}, {EncExp, 2}, {PecaExp}, {EncExp, 0}, {A, -1}},
         {A, EncExp, PecaExp, EncExp, A},
         {}},
        {"ShippingBeforeGroups", 3, true, true, {{A, 1}, {EncExp, 0}, {A, -1}}, {A, EncExp, A}, {}},
        {"ShippingNegativeEnds", 2, true, false, {{A, 1}, {EncExp, -100}}, {A, EncExp}, {}},
        {"Type4HasNoScreens", 4, false, false, {{A, 1}, {A, -1}}, {A, A}, {NoType}},
        {"TypeMinus1HasNoScreens", -1, false, false, {{A, 1}, {A, -1}}, {A, A}, {NoType}},
        {"ErrorWhileListLoadsBackToAccess",
         1,
         false,
         false,
         {{A, 1}, {Enc, 0, false, true}, {A, -1}},
         {A, Enc, A},
         {LostText}},
        {"ErrorInAccessScreenDoesNotEndTheLoop", 1, false, false, {{A, 1, false, true}, {A, -1}}, {A, A}, {LostText}},
        {"ErrorInWorkScreenBackToAccess",
         1,
         false,
         false,
         {{A, 1}, {Enc, 2}, {PecaPos, 0, false, true}, {A, -1}},
         {A, Enc, PecaPos, A},
         {LostText}},
        // A screen that gives no answer is never taken for a login or a chosen row.
        {"AccessWithoutAnswerEndsAndOpensNothing", 1, false, false, {NoAnswer(A)}, {A}, {}},
        {"GroupListWithoutAnswerOpensNoWorkScreen",
         0,
         false,
         false,
         {{A, 1}, NoAnswer(GrpEnc), {A, -1}},
         {A, GrpEnc, A},
         {}},
        {"OrderListWithoutAnswerGoesBackToAccess", 1, false, false, {{A, 1}, NoAnswer(Enc), {A, -1}}, {A, Enc, A}, {}},
        {"StationChoiceWithoutAnswerGoesBackToAccess",
         1,
         false,
         false,
         {{A, 2}, NoAnswer(Sel), {A, -1}},
         {A, Sel, A},
         {}},
        {"WorkScreenWithoutAnswerReturnsToItsList",
         1,
         false,
         false,
         {{A, 1}, {Enc, 2}, NoAnswer(PecaPos), {Enc, 0}, {A, -1}},
         {A, Enc, PecaPos, Enc, A},
         {}},
        // A restart a screen announces happens once that screen has closed.
        {"RestartAnnouncedByAListEndsTheLoop", 1, false, false, {{A, 1}, Restarts(Enc, 0)}, {A, Enc}, {}},
        {"RestartAnnouncedByTheStationChoiceEndsTheLoop", 1, false, false, {{A, 2}, Restarts(Sel, 0)}, {A, Sel}, {}},
        // Failures in a row end in the restart, not in screens failing without end.
        {"FailuresInARowEndInARestart",
         1,
         false,
         false,
         {Fails(A), Fails(A), Fails(A)},
         {A, A, A},
         {LostText, LostText, LostText}},
        {"AnAnswerBetweenFailuresStartsTheCountAgain",
         1,
         false,
         false,
         {Fails(A), Fails(A), {A, 1}, Fails(Enc), Fails(A), {A, -1}},
         {A, A, A, Enc, A, A},
         {LostText, LostText, LostText, LostText}},
    };
}

// Each loop runs against a real database of the current engine, since station() loads the
// configuration from WorkPT.
class MainLoop : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped engine has no database, so nothing more is set up.
        if (IsSkipped())
            return;
        // MotorSQL is set for this engine before the catalogue creates tables with it; TearDown
        // puts back a default MotorSQL and a fresh configuration so no test sees another's
        // globals.
        MotorSQL.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue catalogue;
        AddTerminalTables(catalogue);
        catalogue.Create(Db(), MotorSQL);
    }
    void TearDown() override
    {
        NovaCfgVorta();
        MotorSQL = cls2004MotorSQL();
        EngineTest::TearDown();
    }

    // This terminal works at one station of the type, which has a twin of type 1.
    void station(int tipo, bool expedicao, bool mostraGrupo)
    {
        // The twin row is inserted first because its generated IdWPT becomes P1's IdAssWPT.
        const auto twin =
            Db().InsertReturningId(QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, IdAssWPT, FinalWPT, "
                                                  "ActivoWPT) VALUES (?, ?, ?, 0, 0, 1)"),
                                   {QStringLiteral("G1"), QStringLiteral("Gémeo"), 1}, QStringLiteral("IdWPT"));
        Db().Execute(QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, IdAssWPT, FinalWPT, ActivoWPT) "
                                    "VALUES (?, ?, ?, ?, 0, 1)"),
                     {QStringLiteral("P1"), QStringLiteral("Posto"), tipo, twin});
        // P1 is the only code in the fresh configuration, so it loads as posto 1; the ASSERT
        // ensures the type the loop routes on is the one inserted.
        clsCfgVorta &cfg = NovaCfgVorta();
        cfg.PutWPT(QStringLiteral("P1"));
        ASSERT_TRUE(cfg.LoadDadosPontos(Db()));
        cfg.setPosto(1);
        ASSERT_EQ(cfg.Tipo(), tipo);
        cfg.setExpedicao(expedicao);
        cfg.setMostraGrupo(mostraGrupo);
    }

    // Keeps only info boxes and touch messages, in the order asked, which is how LoopCase.messages
    // is written.
    static QStringList messages(const ScriptedPrompter &p)
    {
        QStringList out;
        for (const auto &a : p.asked) {
            if (a.kind == QStringLiteral("InfoBox") || a.kind == QStringLiteral("TouchMessage"))
                out << a.message;
        }
        return out;
    }
};

// All cases run in one test, each with an empty WorkPT, a fresh station, prompter and factory, and
// ReiniciarPrograma cleared, since that flag is global and one case's restart would otherwise leak
// into the next.
TEST_P(MainLoop, RoutesEveryCase)
{
    for (const LoopCase &c : Cases()) {
        SCOPED_TRACE(c.name);
        ReiniciarPrograma = false;
        Db().Execute(QStringLiteral("DELETE FROM WorkPT"));
        station(c.tipo, c.expedicao, c.mostraGrupo);
        ScriptedPrompter prompter;
        FakeFactory factory;
        factory.script.assign(c.script.begin(), c.script.end());
        CicloPrincipal(factory);
        EXPECT_EQ(factory.shown, c.shown);
        // Together these check that every Step was used, every screen was destroyed and no two
        // screens were alive at once.
        EXPECT_TRUE(factory.script.empty()) << factory.script.size() << " scripted screens never shown";
        EXPECT_EQ(factory.live, 0) << "a screen was not unloaded";
        EXPECT_EQ(factory.createdWhileAnotherLive, 0) << "a screen was created before the last one was unloaded";
        EXPECT_EQ(messages(prompter), c.messages);
        // The expected restart is derived: set when any Step announces one, or for the
        // failures-in-a-row case, whose restart comes from the loop itself.
        bool restart = false;
        for (const Step &step : c.script)
            restart = restart || step.restarts;
        if (QString::fromLatin1(c.name).startsWith(QStringLiteral("FailuresInARow")))
            restart = true;
        EXPECT_EQ(ReiniciarPrograma, restart);
    }
    // Cleared again so later tests start with no restart pending.
    ReiniciarPrograma = false;
}

// Each screen asks to quit while returning an answer that would otherwise lead on; the loop must
// stop right after that screen, ask nothing and not set a restart.
TEST_P(MainLoop, QuitRequestEndsTheLoopWhateverTheScreenAnswered)
{
    struct Quit
    {
        const char *name;
        std::deque<Step> script;
        QStringList shown;
    };
    const std::vector<Quit> cases = {
        {"WhileTheAccessScreenShows", {Quits(A, 1)}, {A}},
        {"WhileTheListShows", {{A, 1}, Quits(Enc, 2)}, {A, Enc}},
        {"WhileTheWorkScreenShows", {{A, 1}, {Enc, 2}, Quits(PecaPos, 0)}, {A, Enc, PecaPos}},
        {"WhileTheStationChoiceShows", {{A, 2}, Quits(Sel, 1)}, {A, Sel}},
    };
    for (const Quit &q : cases) {
        SCOPED_TRACE(q.name);
        Db().Execute(QStringLiteral("DELETE FROM WorkPT"));
        station(1, false, false);
        ScriptedPrompter prompter;
        FakeFactory factory;
        factory.script = q.script;
        CicloPrincipal(factory);
        EXPECT_TRUE(QuitRequest::Requested());
        // Cleared before the next case, so its loop does not start with a quit already requested.
        ResetQuitRequest();
        EXPECT_EQ(factory.shown, q.shown);
        EXPECT_TRUE(prompter.asked.isEmpty());
        EXPECT_FALSE(ReiniciarPrograma);
    }
}

// The Enc step fails while loading with code 3709; the loss must reach the operator as exactly one
// info box, never an error box, and reach the error log with its code and text.
TEST_P(MainLoop, LostConnectionIsShownAsInformationAndWrittenToTheErrorLog)
{
    station(1, false, false);
    ScriptedPrompter prompter;
    FakeFactory factory;
    factory.script = {{A, 1}, {Enc, 0, false, true}, {A, -1}};
    CicloPrincipal(factory);
    ASSERT_EQ(prompter.Count(QStringLiteral("InfoBox")), 1);
    EXPECT_EQ(prompter.asked.first().detail, QStringLiteral("Marovell"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);

    // NomeLogErros names the log file inside the program folder.
    QFile log(ProgramFolder::File(QString::fromLatin1(NomeLogErros)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the error log was not written";
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("3709"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("FOI PERDIDA A LIGA"))) << qPrintable(text);
}

// A lost connection that a handler's guard catches is the loop's, as one that leaves the
// screen: the screen ends there without its answer (it would have opened the work screen),
// the loss is told once, in the loop's words, and the loop goes back to the access screen.
TEST_P(MainLoop, ALostConnectionInAHandlerEndsTheScreenAndGoesBackToAccess)
{
    station(1, false, false);
    ScriptedPrompter prompter;
    FakeFactory factory;
    // Exit 2 from the list would open the work screen if the loop took it; shown ending in A
    // proves it did not.
    Step perde {Enc, 2};
    perde.losesInHandler = true;
    factory.script = {{A, 1}, perde, {A, -1}};
    CicloPrincipal(factory);
    EXPECT_EQ(factory.shown, (QStringList {A, Enc, A}));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'|').toStdString();
    ASSERT_EQ(prompter.Count(QStringLiteral("InfoBox")), 1);
    EXPECT_EQ(prompter.asked.first().message, LostText);
    EXPECT_FALSE(ReiniciarPrograma);

    QFile log(ProgramFolder::File(QString::fromLatin1(NomeLogErros)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the error log was not written";
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QStringLiteral("server closed the connection")));

    // Outside the loop the guard shows the box, as for any error.
    GuardaHandler(QStringLiteral("VER"), [] {
        throw DbError(QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("08006"));
    });
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
}

// The factory returns nullptr for the named screen; the loop must raise one touch notice that
// starts with the unavailable-screens text and offers only the OK button, then go back to access.
TEST_P(MainLoop, MissingScreensGiveATouchNoticeAndReturnToAccess)
{
    struct Missing
    {
        const char *name;
        int tipo;
        QString missing;
        std::deque<Step> script;
        QStringList shown;
    };
    const std::vector<Missing> cases = {
        {"ListMissing", 1, Enc, {{A, 1}, {A, -1}}, {A, A}},
        {"WorkMissing", 0, PecaPeca, {{A, 1}, {GrpEnc, 2}, {A, -1}}, {A, GrpEnc, A}},
        {"StationChoiceMissing", 1, Sel, {{A, 2}, {A, -1}}, {A, A}},
    };
    for (const Missing &m : cases) {
        SCOPED_TRACE(m.name);
        Db().Execute(QStringLiteral("DELETE FROM WorkPT"));
        station(m.tipo, false, false);
        ScriptedPrompter prompter;
        FakeFactory factory;
        // One answer queued for the touch notice the loop raises.
        prompter.touchAnswers = {1};
        factory.missing.insert(m.missing);
        factory.script = m.script;
        CicloPrincipal(factory);
        EXPECT_EQ(factory.shown, m.shown);
        ASSERT_EQ(prompter.Count(QStringLiteral("TouchMessage")), 1);
        EXPECT_TRUE(prompter.asked.first().message.startsWith(TextoEcrasIndisponiveis()));
        EXPECT_EQ(prompter.asked.first().code, 0) << "OK button only";
    }
}

// No station is set up and no script is given; with no access screen to create, nothing is shown
// and the loop still returns.
TEST_P(MainLoop, NoAccessScreenEndsTheLoop)
{
    ScriptedPrompter prompter;
    FakeFactory factory;
    factory.missing.insert(A);
    CicloPrincipal(factory);
    EXPECT_TRUE(factory.shown.isEmpty());
}

VORTA_INSTANTIATE_ENGINES(MainLoop);

} // namespace
