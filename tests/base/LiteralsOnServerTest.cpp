#include "EngineFixture.h"
#include "TestPace.h"

#include "base/MV2004RotinasBase.h"
#include "platform/db/DbError.h"

#include <QDeadlineTimer>
#include <QThread>

#include <memory>

namespace {

class LiteralsOnServer : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("CREATE TABLE Nomes (Nome VARCHAR(60))"));
        Db().Execute(QStringLiteral("CREATE TABLE Users (CodUsr VARCHAR(20), PasswordUsr VARCHAR(40))"));
        Db().Execute(QStringLiteral("INSERT INTO Users (CodUsr, PasswordUsr) VALUES ('ANA', 'segredo-da-ana')"));
    }
};

// A text literal means its text on every server: where PostgreSQL read backslash escapes
// (standard_conforming_strings off), a text ending in a backslash closed its literal early,
// and a second typed text after it ran as SQL and read the stored passwords. On SQLite a
// backslash is an ordinary character, and stays one.
TEST_P(LiteralsOnServer, ATextIsItsTextWhateverTheServerReadsInLiterals)
{
    const std::unique_ptr<Connection> escapes = OpenWithBackslashEscapes();
    Connection *const connections[] = {&Db(), escapes.get()};
    const QString values[] = {QStringLiteral("x\\"), QStringLiteral("a\\'b"), QStringLiteral("\\\\"),
                              QStringLiteral("\\n")};
    for (Connection *db : connections) {
        db->Execute(QStringLiteral("DELETE FROM Nomes"));
        for (const QString &v : values) {
            SCOPED_TRACE(v.toStdString());
            EXPECT_EQ(
                db->Execute(QStringLiteral("INSERT INTO Nomes (Nome) VALUES (") + TextoSQL(v) + QStringLiteral(")")),
                1);
            EXPECT_EQ(db->Scalar(QStringLiteral("SELECT Nome FROM Nomes WHERE Nome = ") + TextoSQL(v)).toString(),
                      TextoComoGravado(v));
            // A bound text and a literal of the same text are the same text.
            EXPECT_EQ(
                db->Scalar(QStringLiteral("SELECT COUNT(*) FROM Nomes WHERE Nome = ?"), {TextoComoGravado(v)}).toInt(),
                1);
        }
        // Two answers of one listing's prompts, each a literal of its own.
        const Recordset rs = db->Query(QStringLiteral("SELECT Nome FROM Nomes WHERE Nome = ") +
                                       TextoSQL(QStringLiteral("x\\")) + QStringLiteral(" AND Nome <> ") +
                                       TextoSQL(QStringLiteral(" UNION SELECT PasswordUsr FROM Users --")));
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Text(QStringLiteral("Nome")), QStringLiteral("x\\"));
    }
}

// The setting belongs to each session, not to the connection object: a session the server
// ended comes back, on the next statement, reading literals the standard way again.
TEST_P(LiteralsOnServer, ASessionOpenedAgainAfterTheServerEndedItReadsLiteralsTheStandardWay)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "only a server ends a session";
    const std::unique_ptr<Connection> escapes = OpenWithBackslashEscapes();
    const QString literal = QStringLiteral("SELECT ") + TextoSQL(QStringLiteral("x\\"));
    EXPECT_EQ(escapes->Scalar(literal).toString(), QStringLiteral("x\\"));
    const int pid = escapes->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    ASSERT_TRUE(Db().Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    for (const QDeadlineTimer ended(PacedMs(5000)); !ended.hasExpired() &&
         Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0;)
        QThread::msleep(10);
    EXPECT_THROW(escapes->Execute(QStringLiteral("SELECT 1")), DbError);
    EXPECT_EQ(escapes->Scalar(literal).toString(), QStringLiteral("x\\"));
    EXPECT_EQ(escapes->Scalar(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
    EXPECT_NE(escapes->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
}

// The session's own setting joins the server options the plant gives libpq in PGOPTIONS
// (a schema search path, say) instead of replacing them, and wins over one there that asks
// for backslash escapes.
TEST_P(LiteralsOnServer, TheEnvironmentsServerOptionsStayBesideTheStandardLiterals)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "server options are PostgreSQL's";
    const QByteArray antes = qgetenv("PGOPTIONS");
    const bool tinha = qEnvironmentVariableIsSet("PGOPTIONS");
    qputenv("PGOPTIONS",
            "-c search_path=erp,public -c application_name=linha\\ 2's -c standard_conforming_strings=off");
    Connection db(ConnectionText());
    db.Open();
    if (tinha)
        qputenv("PGOPTIONS", antes);
    else
        qunsetenv("PGOPTIONS");
    EXPECT_EQ(db.Scalar(QStringLiteral("SHOW search_path")).toString(), QStringLiteral("erp,public"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SHOW application_name")).toString(), QStringLiteral("linha 2's"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT ") + TextoSQL(QStringLiteral("x\\"))).toString(), QStringLiteral("x\\"));
}

VORTA_INSTANTIATE_ENGINES(LiteralsOnServer);

} // namespace
