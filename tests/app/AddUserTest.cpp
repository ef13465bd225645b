#include "EngineFixture.h"
#include "QtPrinters.h"
#include "TestPace.h"

#include "admin/AdminTool.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "terminal/AcessoUtilizador.h"
#include "terminal/TerminalDemo.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The tool with standard input made of `input`, one line per read.
struct Tool
{
    QStringList out, err, input;
    AdminTool tool {[this](const QString &s) { out << s; }, [this](const QString &s) { err << s; },
                    [this] { return input.isEmpty() ? QString() : input.takeFirst(); }};
};

// An empty database of the test's engine with the system's tables; the connection string
// reaches the tool the ways an administrator gives it, never with a password in the
// arguments.
class AddUser : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        Tool t;
        t.input << ConnectionText();
        ASSERT_EQ(t.tool.Run({QStringLiteral("create-schema"), QStringLiteral("-")}), 0)
            << t.err.join(u'\n').toStdString();
    }
    void TearDown() override
    {
        ProgramFolder::SetPath({});
        EngineTest::TearDown();
    }

    // add-user with the connection on standard input, then the password.
    int add(Tool &t, const QString &code, const QString &name, const QString &password = QStringLiteral("1234"))
    {
        t.input = QStringList {ConnectionText(), password};
        return t.tool.Run({QStringLiteral("add-user"), QStringLiteral("-"), code, name, QStringLiteral("0"),
                           QStringLiteral("443,452")});
    }
    int users() { return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(); }
};

// The program folder's InstMV.txt, as set-connection writes it with the password
// enciphered, is what --folder reads.
TEST_P(AddUser, ReadsTheConnectionFromTheFoldersKeyFileWithItsEncipheredPassword)
{
    Tool t;
    t.input << ConnectionText() + QStringLiteral(";PWD=segredo");
    ASSERT_EQ(t.tool.Run({QStringLiteral("set-connection"), Folder(), QStringLiteral("-")}), 0)
        << t.err.join(u'\n').toStdString();
    QFile key(Folder() + QStringLiteral("/InstMV.txt"));
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    ASSERT_TRUE(key.readAll().contains(QByteArray("PWD=").append(MarcadorSenha)));

    t.input = QStringList {QStringLiteral("1234")};
    ASSERT_EQ(t.tool.Run({QStringLiteral("add-user"), QStringLiteral("--folder"), Folder(), QStringLiteral("zeca"),
                          QStringLiteral("José"), QStringLiteral("0")}),
              0)
        << t.err.join(u'\n').toStdString();
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT NomeUsr FROM Users WHERE CodUsr = 'ZECA'")).toString(),
              QStringLiteral("José"));
    EXPECT_FALSE((t.out + t.err).join(u' ').contains(QStringLiteral("segredo")));
}

struct Refusal
{
    const char *name;
    QString code;
    QString userName;
};

// Codes the cipher cannot tell apart, characters nobody can type at the terminal and names
// longer than the column are refused with one line; nothing is written.
TEST_P(AddUser, RefusesWhatTheTableOrTheCipherCannotKeep)
{
    const Refusal refusals[] = {
        {"cyrillic code", QStringLiteral("ЖУК"), QStringLiteral("Nome")},
        {"another cyrillic code", QStringLiteral("ЖУЛ"), QStringLiteral("Nome")},
        {"control character in the code", QStringLiteral("AB\u0007C"), QStringLiteral("Nome")},
        {"name beyond 50 characters", QStringLiteral("LONGO"), QString(51, u'x')},
        {"control character in the name", QStringLiteral("CTRL"), QStringLiteral("Nome\u001bX")},
        {"name outside Windows-1252", QStringLiteral("CHN"), QStringLiteral("名字")},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        Tool t;
        EXPECT_EQ(add(t, r.code, r.userName), 1);
        ASSERT_EQ(t.err.size(), 1);
        EXPECT_FALSE(t.err.first().contains(u'\n')) << t.err.first().toStdString();
        EXPECT_FALSE(t.err.first().contains(QStringLiteral("INSERT"), Qt::CaseInsensitive))
            << t.err.first().toStdString();
    }
    EXPECT_EQ(users(), 0);
    // Fifty characters of Western text are kept whole.
    Tool t;
    ASSERT_EQ(add(t, QStringLiteral("ÇÃO"), QString(50, u'é')), 0) << t.err.join(u'\n').toStdString();
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT NomeUsr FROM Users")).toString(), QString(50, u'é'));
}

// Administrators adding the same code at once: one wins, every other one is told the code
// exists, whichever check caught it.
TEST_P(AddUser, ADuplicateIsAlwaysAlreadyExistsEvenWhenRacing)
{
    constexpr int Racers = 6;
    std::vector<std::unique_ptr<Tool>> tools;
    std::vector<int> results(Racers, -1);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < Racers; ++i) {
        tools.push_back(std::make_unique<Tool>());
        Tool *t = tools.back().get();
        t->input = QStringList {ConnectionText(), QStringLiteral("1234")};
        threads.emplace_back(QThread::create([t, &results, i] {
            results[i] = t->tool.Run({QStringLiteral("add-user"), QStringLiteral("-"), QStringLiteral("IGUAL"),
                                      QStringLiteral("Igual"), QStringLiteral("0")});
        }));
    }
    for (auto &th : threads)
        th->start();
    for (auto &th : threads)
        th->wait();
    int winners = 0;
    for (int i = 0; i < Racers; ++i) {
        if (results[i] == 0) {
            ++winners;
            continue;
        }
        ASSERT_EQ(tools[i]->err.size(), 1);
        EXPECT_TRUE(tools[i]->err.first().startsWith(QStringLiteral("Já existe")))
            << tools[i]->err.first().toStdString();
    }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(users(), 1);

    Tool again;
    EXPECT_EQ(add(again, QStringLiteral("igual"), QStringLiteral("Outra")), 1);
    ASSERT_EQ(again.err.size(), 1);
    EXPECT_TRUE(again.err.first().startsWith(QStringLiteral("Já existe")));
}

// The program as an administrator runs it: the connection as an argument, or on the first
// line of standard input ("-"); either way the password is the line that follows, and the
// operator logs in with it.
TEST_P(AddUser, TheProgramTakesThePasswordOnTheLineAfterTheConnection)
{
    struct Road
    {
        const char *name;
        QString code;
        QString connection;
        QByteArray input;
    };
    const Road roads[] = {
        {"connection as an argument", QStringLiteral("ARG"), ConnectionText(), "4321\n"},
        {"connection on standard input", QStringLiteral("STDIN"), QStringLiteral("-"),
         ConnectionText().toUtf8() + "\n4321\n"},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        QProcess tool;
        tool.start(QStringLiteral(VORTA_DB_PROGRAM),
                   {QStringLiteral("add-user"), road.connection, road.code, QStringLiteral("Operador"),
                    QStringLiteral("0"), QStringLiteral("443")});
        ASSERT_TRUE(tool.waitForStarted(PacedMs(30000))) << tool.errorString().toStdString();
        tool.write(road.input);
        tool.closeWriteChannel();
        ASSERT_TRUE(tool.waitForFinished(PacedMs(60000)));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        cls2004UserTarvo user;
        EXPECT_TRUE(ValidaAutorizacao(Db(), road.code, QStringLiteral("4321"), DireitoTrabalhaPostos, user));
    }
    EXPECT_EQ(users(), 2);
}

// --stations links the new operator to the work stations, so that the access screen lists
// the operator there and lets the operator in; a station the plant lacks refuses the whole.
TEST_P(AddUser, LinksTheOperatorToTheStationsGivenOrWritesNothing)
{
    SeedDemoStations(Db());
    Tool t;
    t.input = QStringList {ConnectionText(), QStringLiteral("1234")};
    EXPECT_EQ(t.tool.Run({QStringLiteral("add-user"), QStringLiteral("--stations"), QStringLiteral("CORTE,NADA"),
                          QStringLiteral("-"), QStringLiteral("ZE"), QStringLiteral("Zé"), QStringLiteral("0"),
                          QStringLiteral("443,452")}),
              1);
    EXPECT_EQ(t.err, QStringList {QStringLiteral("no work station NADA; nothing written")});
    EXPECT_EQ(users(), 0);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkUserPT")).toInt(), 0);

    t.input = QStringList {ConnectionText(), QStringLiteral("1234")};
    ASSERT_EQ(t.tool.Run({QStringLiteral("add-user"), QStringLiteral("--stations"), QStringLiteral("CORTE,MONT,CORTE"),
                          QStringLiteral("-"), QStringLiteral("ZE"), QStringLiteral("Zé"), QStringLiteral("0"),
                          QStringLiteral("443,452")}),
              0)
        << t.err.join(u'\n').toStdString();
    const QList<UtilizadorLista> listed = CarregaUtilizadores(Db(), {QStringLiteral("MONT")});
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().codigo, QStringLiteral("ZE"));
    QString message;
    EXPECT_TRUE(ValidaAcessoPostos(Db(), QStringLiteral("ZE"), {QStringLiteral("CORTE")}, message));
    EXPECT_FALSE(ValidaAcessoPostos(Db(), QStringLiteral("ZE"), {QStringLiteral("EMBAL")}, message));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkUserPT")).toInt(), 2)
        << "a station named twice is linked once";
}

// The README's statement for linking by hand: the README's own text, run as an administrator
// runs it in the engine's query tool. It links an operator added without --stations, and run
// again, or for an operator --stations linked already, it leaves the links there as they are
// instead of failing on the link's key.
TEST_P(AddUser, TheReadmesLinkStatementLinksOnceAndRunsAgain)
{
    QFile readme(QStringLiteral(VORTA_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    static const QRegularExpression block(QStringLiteral("```sql\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = block.match(text);
    ASSERT_TRUE(m.hasMatch()) << "the README shows no SQL";
    QString statement = m.captured(1).trimmed();
    if (statement.endsWith(u';'))
        statement.chop(1);
    const QRegularExpression code(QStringLiteral("CodUsr = '([A-Z]+)'"));
    const QString user = code.match(statement).captured(1);
    ASSERT_FALSE(user.isEmpty()) << statement.toStdString();

    SeedDemoStations(Db());
    Tool t;
    ASSERT_EQ(add(t, user, QStringLiteral("Joana Silva")), 0) << t.err.join(u'\n').toStdString();
    const auto links = [&] {
        return Db()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkUserPT W INNER JOIN Users U ON U.IdUsr = W.IdWUser "
                                   "WHERE U.CodUsr = ?"),
                    {user})
            .toInt();
    };
    ASSERT_EQ(links(), 0);
    EXPECT_EQ(Db().Execute(statement), 2);
    EXPECT_EQ(links(), 2);
    QString message;
    EXPECT_TRUE(ValidaAcessoPostos(Db(), user, {QStringLiteral("MONT")}, message));
    EXPECT_EQ(Db().Execute(statement), 0) << "the links there are kept, none doubled";
    EXPECT_EQ(links(), 2);
}

VORTA_INSTANTIATE_ENGINES(AddUser);

} // namespace
