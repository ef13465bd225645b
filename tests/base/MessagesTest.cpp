/*
 * Checks the error and information boxes of the base message routines and the help lookup, with
 * every prompt answered by a scripted prompter so no real window appears. The Messages fixture
 * points the program folder at a fresh temporary directory, fixes the clock and sets a known title
 * and holder. That lets each error record appended to LOG_ERROS_MV.txt be compared byte for byte
 * with Latin1Record, and TearDown puts all of it back. MostraErro is followed from the mode and
 * the operator's answer, through whether TERMINAR is offered and returned, to the record in the
 * log, including the error currently being caught. The Help fixture adds an ajuda folder with two
 * empty pages and collects the URLs the viewer would have opened.
 */
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/system/HelpViewer.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A program folder of its own, a fixed clock, a known identity and a scripted prompter.
class Messages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The log is written under the program folder, so each test starts with no log file and
        // never touches a real one.
        ProgramFolder::SetPath(folder.path());
        // With the clock fixed at 5 March 2024 14:30:07, Latin1Record's time line is predictable.
        Clock::SetSource([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7)); });
        // The identity lives in DadosEmpresa and outlasts the test, so the old values are kept
        // here and restored in TearDown.
        savedTitulo = DadosEmpresa().AppTitulo();
        savedTitular = DadosEmpresa().AppTitular();
        DadosEmpresa().setAppTitulo(QStringLiteral("MV Produção"));
        DadosEmpresa().setAppTitular(QStringLiteral("Fábrica Demo, Lda"));
    }
    void TearDown() override
    {
        // Resetting the user source matters because the other tests expect an empty USER: line.
        DefineCodigoUtilizadorLog({});
        DadosEmpresa().setAppTitulo(savedTitulo);
        DadosEmpresa().setAppTitular(savedTitular);
        Clock::SetSource({});
        ProgramFolder::SetPath({});
    }

    QByteArray Log() const
    {
        QFile f(ProgramFolder::File(QStringLiteral("LOG_ERROS_MV.txt")));
        // A missing log reads as an empty array, which is how the information-box test checks that
        // nothing was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    ScriptedPrompter prompter;
    QString savedTitulo, savedTitular;
};

// Builds the expected nine-line record in Windows-1252 with CRLF endings: a row of 80 'x', the
// title, the holder, the date and time, USER:, the message, ERRO:, the description and a blank
// line. The clock's 5 March 2024 14:30:07 shows as 03-05-202414:30:07, with the month first and no
// space before the time.
QByteArray Latin1Record(const char *message, const char *number, const char *description, const char *user)
{
    return QByteArray(80, 'x') + "\r\n" + "MV Produ\xE7\xE3o\r\n" + "F\xE1\x62rica Demo, Lda\r\n" +
        "03-05-202414:30:07\r\n" + "USER:" + user + "\r\n" + message + "\r\n" + "ERRO:" + number + "\r\n" +
        description + "\r\n" + "\r\n";
}

TEST_F(Messages, TheRecordIsNineLinesInWindows1252WithCrLf)
{
    DefineCodigoUtilizadorLog([] { return QStringLiteral("OP07"); });
    // The large negative error number is written as plain decimal text after ERRO:. The accented
    // description must come out as its Windows-1252 bytes.
    MostraErro(QStringLiteral("FALHA AO GRAVAR"), 0, -2147217900, QStringLiteral("Violação da chave"));
    EXPECT_EQ(Log(), Latin1Record("FALHA AO GRAVAR", "-2147217900", "Viola\xE7\xE3o da chave", "OP07"));
}

TEST_F(Messages, LineBreaksInsideMessageAndDescriptionBecomeCrLfLines)
{
    // A lone LF, a lone CR and a CRLF all have to become one CRLF line break in the record.
    MostraErro(QStringLiteral("FALHA AO CARREGAR\nLISTA DE PEÇAS"), 0, 3021,
               QStringLiteral("Linha um\rLinha dois\r\nfim"));
    EXPECT_EQ(Log(),
              Latin1Record("FALHA AO CARREGAR\r\nLISTA DE PE\xC7\x41S", "3021", "Linha um\r\nLinha dois\r\nfim", ""));
}

TEST_F(Messages, RecordsAreAppendedToAnExistingLog)
{
    // Seeding the file first shows that records are added after what is already there and that the
    // file is not truncated.
    QFile f(ProgramFolder::File(QStringLiteral("LOG_ERROS_MV.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("older record\r\n");
    f.close();
    MostraErro(QStringLiteral("A"), 0, 1, QStringLiteral("um"));
    MostraErro(QStringLiteral("B"), 1, 2, QStringLiteral("dois"));
    EXPECT_EQ(Log(), "older record\r\n" + Latin1Record("A", "1", "um", "") + Latin1Record("B", "2", "dois", ""));
}

TEST_F(Messages, AnUnwritableLogIsIgnored)
{
    // A folder that does not exist makes the log impossible to open.
    ProgramFolder::SetPath(folder.filePath(QStringLiteral("no/such/folder")));
    prompter.errorBoxAnswers = {true};
    // The box is still shown and its TERMINAR answer still returned in mode 1, even though writing
    // the log fails.
    EXPECT_TRUE(MostraErro(QStringLiteral("FALHA"), 1, 5, QStringLiteral("x")));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    // EscreveLogErros reports the failed write with false rather than throwing.
    EXPECT_FALSE(EscreveLogErros(QStringLiteral("FALHA"), 5, QStringLiteral("x")));
}

TEST_F(Messages, CharactersOutsideWindows1252DoNotLoseTheRecord)
{
    // The first non-ASCII character has a single Windows-1252 byte and the second has none. The
    // test only requires that the text around them survives and the record still ends with CRLF.
    EXPECT_TRUE(AcrescentaLog(ProgramFolder::File(QStringLiteral("t.txt")), {QStringLiteral("a\u20ACb\u4E2Dc")}));
    QFile f(ProgramFolder::File(QStringLiteral("t.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.left(3), QByteArray("a\x80\x62"));
    // On failure, the hex dump shows which bytes were written for the unmappable character.
    EXPECT_TRUE(bytes.endsWith("c\r\n")) << bytes.toHex().constData();
}

// --- Modes and answers: the log is written however the box was closed --------------------

struct ModeCase
{
    // The name becomes the test-name suffix through the lambda in INSTANTIATE_TEST_SUITE_P.
    const char *name;
    qint16 mode;
    bool answer; // what the operator did: true "TERMINAR", false "OK" or the close button
    // Expected return of MostraErro: true only when mode is 1 and the operator chose TERMINAR.
    bool result;
};

class MostraErroModes : public Messages, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(MostraErroModes, ReturnsTerminarOnlyInMode1AndAlwaysLogs)
{
    const ModeCase &c = GetParam();
    prompter.errorBoxAnswers = {c.answer};
    EXPECT_EQ(MostraErro(QStringLiteral("FALHA"), c.mode, 91, QStringLiteral("desc")), c.result);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].message, QStringLiteral("FALHA"));
    EXPECT_EQ(prompter.asked[0].code, 91);
    EXPECT_EQ(prompter.asked[0].detail, QStringLiteral("desc"));
    // The record is the same for every mode and answer, so logging does not depend on how the box
    // was closed.
    EXPECT_EQ(Log(), Latin1Record("FALHA", "91", "desc", ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, MostraErroModes,
                         ::testing::Values(ModeCase {"mode0_ok", 0, false, false},
                                           ModeCase {"mode1_ok_or_closed", 1, false, false},
                                           ModeCase {"mode1_terminar", 1, true, true},
                                           ModeCase {"mode2_is_not_mode1", 2, true, false}),
                         [](const auto &p) { return std::string(p.param.name); });

// A prompter that records whether TERMINAR was offered and answers "TERMINAR" regardless.
class QuitAlways : public ScriptedPrompter
{
public:
    bool ErrorBox(const QString &m, int n, const QString &d, bool canQuit) override
    {
        // canQuit is recorded before delegating, so the base class still keeps its own list of
        // prompts.
        offered.append(canQuit);
        ScriptedPrompter::ErrorBox(m, n, d, canQuit);
        // Answering true ignores any scripted answers, so a non-mode-1 call must ignore TERMINAR
        // on its own.
        return true;
    }
    QList<bool> offered;
};

TEST_F(Messages, TerminarIsOfferedOnlyInMode1AndMode0IgnoresIt)
{
    // No call receives quit. The test relies on this constructed prompter being the one MostraErro
    // asks.
    QuitAlways quit;
    EXPECT_FALSE(MostraErro(QStringLiteral("A"), 0, 0, {}));
    EXPECT_TRUE(MostraErro(QStringLiteral("B"), 1, 0, {}));
    EXPECT_EQ(quit.offered, (QList<bool> {false, true}));
}

// --- The error being handled -------------------------------------------------------------

TEST_F(Messages, ShowsTheErrorTheCallerIsHandling)
{
    try {
        throw DbError(QStringLiteral("deadlock"), QStringLiteral("40001"), 1205);
    } catch (...) {
        // Called inside the catch with no number or description, MostraErro takes them from the
        // exception in flight; for DbError that is its numeric code and message.
        MostraErro(QStringLiteral("FALHA AO GRAVAR"), 0);
    }
    try {
        throw std::invalid_argument("bad value");
    } catch (...) {
        // A standard exception supplies its what() text as the description and 0 as the number.
        MostraErro(QStringLiteral("FALHA"), 0);
    }
    // Outside any catch, the number is 0 and the description is empty.
    MostraErro(QStringLiteral("SEM ERRO"), 0);
    ASSERT_EQ(prompter.asked.size(), 3);
    EXPECT_EQ(prompter.asked[0].code, 1205);
    EXPECT_EQ(prompter.asked[0].detail, QStringLiteral("deadlock"));
    EXPECT_EQ(prompter.asked[1].code, 0);
    EXPECT_EQ(prompter.asked[1].detail, QStringLiteral("bad value"));
    EXPECT_EQ(prompter.asked[2].code, 0);
    EXPECT_EQ(prompter.asked[2].detail, QString());
    // An empty description gives an empty line, followed by the record's closing blank line.
    EXPECT_TRUE(Log().endsWith("SEM ERRO\r\nERRO:0\r\n\r\n\r\n"));
}

// Every screen handler runs in the one guard: the failure is shown with the handler's
// context and its number and description, logged, and never leaves the handler.
TEST_F(Messages, TheHandlerGuardShowsTheFailureWithItsContextAndGoesOn)
{
    bool ranAfter = false;
    // Neither throw may escape GuardaHandler, otherwise the test would abort before ranAfter is
    // checked.
    GuardaHandler(QStringLiteral("ACESSO AO POSTO"), [] {
        throw DbError(QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("08006"));
    });
    // A thrown int, which is not an exception class, is still caught and shown with the handler's
    // context.
    GuardaHandler(QStringLiteral("TECLADO"), [] { throw 42; });
    GuardaHandler(QStringLiteral("NADA"), [&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(prompter.asked[0].kind, QStringLiteral("ErrorBox"));
    EXPECT_EQ(prompter.asked[0].message, QStringLiteral("ACESSO AO POSTO"));
    EXPECT_EQ(prompter.asked[0].detail, QStringLiteral("server closed the connection unexpectedly"));
    EXPECT_EQ(prompter.asked[1].message, QStringLiteral("TECLADO"));
    EXPECT_TRUE(Log().contains("ACESSO AO POSTO"));

    // Not even a failing error box gets out.
    struct FailingBox : ScriptedPrompter
    {
        bool ErrorBox(const QString &, int, const QString &, bool) override { throw std::runtime_error("no box"); }
    } failing;
    // The guard must swallow this throw even while the box that would show it throws as well.
    GuardaHandler(QStringLiteral("OUTRO"), [] { throw std::runtime_error("x"); });
}

TEST_F(Messages, MostraErroMakesTheProgramHelpCurrent)
{
    const QString saved = FicheiroAjuda;
    // The global help file and the application's current help file are set to different paths, so
    // the assertion can tell which one MostraErro made current.
    FicheiroAjuda = QStringLiteral("/opt/vorta/ajuda/index.html");
    DefineFicheiroAjudaAplicacao(QStringLiteral("/elsewhere/index.html"));
    MostraErro(QStringLiteral("X"), 0, 0, {});
    EXPECT_EQ(FicheiroAjudaAplicacao(), FicheiroAjuda);
    // Both help settings are reset by hand, since the Messages fixture does not restore them.
    DefineFicheiroAjudaAplicacao({});
    FicheiroAjuda = saved;
}

// --- The information box -----------------------------------------------------------------

TEST_F(Messages, MostraMensagemAsksTheKindAndReturnsTheAnswer)
{
    prompter.infoBoxAnswers = {true, false};
    // The kind is passed through as the prompt's code and the second argument as its detail. The
    // scripted answers are returned in order.
    EXPECT_TRUE(MostraMensagem(QStringLiteral("Apagar?"), QStringLiteral("Marovell"), 3, 0));
    EXPECT_FALSE(MostraMensagem(QStringLiteral("Apagar?"), QStringLiteral("Marovell"), 5, 0));
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(prompter.asked[0].code, 3);
    EXPECT_EQ(prompter.asked[0].detail, QStringLiteral("Marovell"));
    EXPECT_EQ(prompter.asked[1].code, 5);
    EXPECT_EQ(Log(), QByteArray()) << "the information box writes no log";
}

TEST_F(Messages, KindsOutside1To5ShowAsInformation)
{
    // Every kind outside 1 to 5, whether 0, 6, negative or large, reaches the prompter as kind 1.
    for (const qint32 kind : {0, 6, -1, 100})
        MostraMensagem(QStringLiteral("m"), QStringLiteral("Marovell"), kind, 0);
    for (const auto &a : prompter.asked)
        EXPECT_EQ(a.code, 1);
}

// --- Help ----------------------------------------------------------------------------------

class Help : public Messages
{
protected:
    void SetUp() override
    {
        Messages::SetUp();
        // The two pages are created empty; opening them for writing is enough to make them exist
        // for TopicPage.
        QDir(folder.path()).mkdir(QStringLiteral("ajuda"));
        for (const char *page : {"index.html", "12.html"}) {
            QFile f(folder.filePath(QStringLiteral("ajuda/") + QLatin1String(page)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        index = folder.filePath(QStringLiteral("ajuda/index.html"));
        // The opener records the URL instead of launching a viewer and reports success.
        HelpViewer::SetOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The opener and the current help file are cleared before Messages::TearDown resets the
        // program folder.
        HelpViewer::SetOpener({});
        DefineFicheiroAjudaAplicacao({});
        Messages::TearDown();
    }
    QString index;
    QList<QUrl> opened;
};

TEST_F(Help, TopicPagesAreFoundBesideTheHelpFile)
{
    const QString folderPath = folder.filePath(QStringLiteral("ajuda"));
    // Topic 12 resolves to 12.html in the same folder, whether the help file itself or its folder
    // is given.
    EXPECT_EQ(HelpViewer::TopicPage(index, 12), folder.filePath(QStringLiteral("ajuda/12.html")));
    EXPECT_EQ(HelpViewer::TopicPage(folderPath, 12), folder.filePath(QStringLiteral("ajuda/12.html")));
    // A topic with no page of its own falls back to index.html, and topic 0 does too.
    EXPECT_EQ(HelpViewer::TopicPage(index, 13), index) << "a missing topic shows the index";
    EXPECT_EQ(HelpViewer::TopicPage(folderPath, 0), index);
    // An empty help path gives an empty page, with no fallback.
    EXPECT_EQ(HelpViewer::TopicPage(QString(), 12), QString());
}

TEST_F(Help, AnEmptyHelpFileNameTakesTheCurrentOneAndGivesItBack)
{
    DefineFicheiroAjudaAplicacao(index);
    QString ficheiro;
    // The empty name is filled with the current help file and handed back to the caller, and topic
    // 12 is opened as a file URL.
    MostraAjuda(nullptr, 12, ficheiro);
    EXPECT_EQ(ficheiro, index);
    EXPECT_EQ(opened, (QList<QUrl> {QUrl::fromLocalFile(folder.filePath(QStringLiteral("ajuda/12.html")))}));
}

TEST_F(Help, AGivenHelpFileIsKeptAndAMissingOneOpensNothing)
{
    QString ficheiro = folder.filePath(QStringLiteral("missing/index.html"));
    const QString given = ficheiro;
    // A help file in a folder that does not exist is left as given and nothing is opened.
    MostraAjuda(nullptr, 12, ficheiro);
    EXPECT_EQ(ficheiro, given);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
