#include "EngineFixture.h"
#include "QtMessageGuard.h"
#include "TestPace.h"

#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include "platform/db/Transaction.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>

namespace {

class ConnectionTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("CREATE TABLE Peca (Id INT NOT NULL PRIMARY KEY, Nome VARCHAR(40), "
                                    "Qtd NUMERIC(19,4), Data VARCHAR(10))"));
    }
};

TEST_P(ConnectionTest, ExecuteReturnsTheRowsAffected)
{
    auto &db = Db();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome, Qtd) VALUES (?, ?, ?)"),
                             {i, QStringLiteral("P%1").arg(i), 1.5 * i}),
                  1);
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE Peca SET Qtd = Qtd + 1 WHERE Id >= ?"), {2}), 2);
    // A no-op update of a missing row changes nothing, and callers judge existence by it.
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE Peca SET Qtd = Qtd WHERE Id = ?"), {99}), 0);
    EXPECT_EQ(db.Execute(QStringLiteral("DELETE FROM Peca")), 3);
}

TEST_P(ConnectionTest, RecordsetFindsFieldsWhateverTheirCaseAndReadsNullAsEmpty)
{
    auto &db = Db();
    db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome, Qtd, Data) VALUES (1, NULL, 2.25, '2024-03-05')"));
    db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome, Qtd) VALUES (2, 'Tampo', 0.1)"));
    Recordset rs = db.Query(QStringLiteral("SELECT Id, Nome, Qtd, Data FROM Peca ORDER BY Id"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text(QStringLiteral("NOME")), QString());
    EXPECT_TRUE(rs.IsNull(QStringLiteral("nome")));
    EXPECT_EQ(rs.Text(QStringLiteral("qtd")), QStringLiteral("2.25"));
    EXPECT_EQ(rs.Text(QStringLiteral("Data")), QStringLiteral("2024-03-05"));
    EXPECT_EQ(rs.Int(QStringLiteral("ID")), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Text(QStringLiteral("Nome")), QStringLiteral("Tampo"));
    EXPECT_EQ(rs.Text(QStringLiteral("Qtd")), QStringLiteral("0.1"));
    EXPECT_EQ(rs.Text(QStringLiteral("Data")), QString());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.Text(QStringLiteral("Nome")), DbError);
    rs.MoveFirst();
    EXPECT_THROW(rs.Text(QStringLiteral("NoSuchField")), DbError);
}

TEST_P(ConnectionTest, BoundValuesNeverChangeTheStatement)
{
    auto &db = Db();
    const QString hostile = QStringLiteral("x'); DROP TABLE Peca; --");
    db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (?, ?)"), {1, hostile});
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Nome FROM Peca WHERE Nome = ?"), {hostile}).toString(), hostile);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 1);
}

TEST_P(ConnectionTest, PreparedStatementsAreReusedWithNewValues)
{
    auto &db = Db();
    const QString insert = QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (?, ?)");
    for (int i = 0; i < 50; ++i)
        db.Execute(insert, {i, QStringLiteral("N%1").arg(i)});
    const QString select = QStringLiteral("SELECT Nome FROM Peca WHERE Id = ?");
    EXPECT_EQ(db.Scalar(select, {7}).toString(), QStringLiteral("N7"));
    EXPECT_EQ(db.Scalar(select, {42}).toString(), QStringLiteral("N42"));
    EXPECT_FALSE(db.Scalar(select, {99}).isValid());
}

// A bound query keeps its column names with its prepared form: every later run, whatever
// it returns, reads the same fields and values as the first, and a text of the same shape
// with other names reads its own.
TEST_P(ConnectionTest, ABoundQueryReadAgainGivesItsOwnFieldsAndEveryValue)
{
    auto &db = Db();
    db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome, Qtd, Data) VALUES (?, ?, ?, ?)"),
               {1, QStringLiteral("Tampo"), 2.25, QStringLiteral("2024-03-05")});
    db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome, Qtd, Data) VALUES (?, ?, ?, ?)"),
               {2, QVariant(), 0.1, QVariant()});
    const QString select = QStringLiteral("SELECT Id AS Chave, Nome, Qtd, Data, Qtd * 2 AS Dobro, "
                                          "CAST(NULL AS VARCHAR(5)) AS Nada FROM Peca WHERE Id >= ? ORDER BY Id");
    const QString other = QStringLiteral("SELECT Id AS Outra, Nome AS Texto FROM Peca WHERE Id >= ? ORDER BY Id");
    struct Expected
    {
        int from;
        int rows;
        QString nome, qtd, data, dobro;
    };
    // The first run reads the names; a run with no row and runs after it reuse them.
    const Expected runs[] = {
        {1, 2, QStringLiteral("Tampo"), QStringLiteral("2.25"), QStringLiteral("2024-03-05"), QStringLiteral("4.5")},
        {3, 0, {}, {}, {}, {}},
        {2, 1, {}, QStringLiteral("0.1"), {}, QStringLiteral("0.2")},
        {1, 2, QStringLiteral("Tampo"), QStringLiteral("2.25"), QStringLiteral("2024-03-05"), QStringLiteral("4.5")}};
    for (const Expected &e : runs) {
        SCOPED_TRACE(e.from);
        Recordset rs = db.Query(select, {e.from});
        EXPECT_EQ(rs.FieldCount(), 6);
        EXPECT_EQ(rs.FieldIndex(QStringLiteral("CHAVE")), 0);
        EXPECT_EQ(rs.FieldIndex(QStringLiteral("nada")), 5);
        ASSERT_EQ(rs.RecordCount(), e.rows);
        if (e.rows == 0)
            continue;
        EXPECT_EQ(rs.Int(QStringLiteral("Chave")), e.from);
        EXPECT_EQ(rs.Text(QStringLiteral("Nome")), e.nome);
        EXPECT_EQ(rs.IsNull(QStringLiteral("Nome")), e.nome.isEmpty());
        EXPECT_EQ(rs.Text(QStringLiteral("Qtd")), e.qtd);
        EXPECT_EQ(rs.Text(QStringLiteral("Data")), e.data);
        EXPECT_EQ(rs.Text(QStringLiteral("Dobro")), e.dobro);
        EXPECT_TRUE(rs.IsNull(QStringLiteral("Nada")));

        Recordset os = db.Query(other, {e.from});
        EXPECT_EQ(os.FieldIndex(QStringLiteral("Chave")), -1);
        EXPECT_EQ(os.Int(QStringLiteral("Outra")), e.from);
        EXPECT_EQ(os.Text(QStringLiteral("Texto")), e.nome);
    }
    // A query with no bound value names its columns too, with rows or without.
    for (const QString &where : {QStringLiteral("1 = 0"), QStringLiteral("Id = 1")}) {
        Recordset rs = db.Query(QStringLiteral("SELECT Id AS Chave, Nome FROM Peca WHERE ") + where);
        EXPECT_EQ(rs.FieldCount(), 2);
        EXPECT_EQ(rs.FieldIndex(QStringLiteral("chave")), 0);
        EXPECT_EQ(rs.FieldIndex(QStringLiteral("NOME")), 1);
    }
}

TEST_P(ConnectionTest, InsertReturningIdGivesTheKeyOfTheNewRow)
{
    auto &db = Db();
    const bool sqlite = Engine() == TestEngine::SQLite;
    db.Execute(sqlite ? QStringLiteral("CREATE TABLE Hist (IdHist INTEGER PRIMARY KEY AUTOINCREMENT, Nota VARCHAR(10))")
                      : QStringLiteral("CREATE TABLE Hist (IdHist SERIAL PRIMARY KEY, Nota VARCHAR(10))"));
    const QString insert = QStringLiteral("INSERT INTO Hist (Nota) VALUES (?)");
    const qint64 first = db.InsertReturningId(insert, {QStringLiteral("a")}, QStringLiteral("IdHist"));
    const qint64 second = db.InsertReturningId(insert, {QStringLiteral("b")}, QStringLiteral("IdHist"));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Nota FROM Hist WHERE IdHist = ?"), {second}).toString(),
              QStringLiteral("b"));
    EXPECT_THROW(db.InsertReturningId(insert, {QStringLiteral("c")}, QStringLiteral("Id; DROP")), DbError);
}

TEST_P(ConnectionTest, TransactionGuardRollsBackUnlessCommitted)
{
    auto &db = Db();
    {
        Transaction tx(db);
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (1)"));
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 0);
    {
        Transaction tx(db);
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (2)"));
        tx.Commit();
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 1);
}

TEST_P(ConnectionTest, FailedStatementInsideTransactionRollsBackWhole)
{
    auto &db = Db();
    try {
        Transaction tx(db);
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (1)"));
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (1)")); // duplicate key
        tx.Commit();
        FAIL() << "duplicate key accepted";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.Text().isEmpty());
        EXPECT_FALSE(e.IsConnectionLost());
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 0);
    // The connection is usable again after the rollback.
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (5)")), 1);
}

// A statement refused under a savepoint leaves the transaction usable on every engine: the
// work before and after it commits, the refused and the rolled-back work does not.
TEST_P(ConnectionTest, SavepointKeepsTheTransactionThroughARefusedStatement)
{
    auto &db = Db();
    {
        Transaction tx(db);
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (1)"));
        try {
            Savepoint sp(db, QStringLiteral("vorta_teste"));
            db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (2)"));
            db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (1)")); // duplicate key
            sp.Release();
            FAIL() << "duplicate key accepted";
        } catch (const DbError &) {
        }
        {
            Savepoint sp(db, QStringLiteral("vorta_teste"));
            db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (3)"));
            sp.Release();
        }
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (4)"));
        tx.Commit();
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 3);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca WHERE Id = 2")).toInt(), 0);
    // Outside a transaction there is nothing to guard: each statement stands on its own.
    {
        Savepoint sp(db, QStringLiteral("vorta_teste"));
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (5)"));
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca WHERE Id = 5")).toInt(), 1);
    EXPECT_THROW(Savepoint(db, QStringLiteral("x; DROP TABLE Peca")), DbError);
}

// A guard rolls back the transaction it began, never one begun after its own had ended.
TEST_P(ConnectionTest, TransactionGuardLeavesALaterTransactionAlone)
{
    auto &db = Db();
    {
        Transaction tx(db);
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (1)"));
        db.RollbackTrans();
        db.BeginTrans();
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (7)"));
    }
    ASSERT_TRUE(db.InTransaction());
    db.CommitTrans();
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 1);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca WHERE Id = 7")).toInt(), 1);
}

// A commit that fails has ended the transaction (the server rolled it back): the guard has
// nothing left to roll back, and says nothing.
TEST_P(ConnectionTest, ACommitThatFailsLeavesTheGuardNothingToRollBack)
{
    auto &db = Db();
    db.Execute(QStringLiteral("CREATE TABLE Encaixe (IdPeca INT REFERENCES Peca (Id) DEFERRABLE INITIALLY DEFERRED)"));
    const RecordedQtMessages queixas(QStringLiteral("Rollback failed"));
    {
        Transaction tx(db);
        db.Execute(QStringLiteral("INSERT INTO Encaixe (IdPeca) VALUES (9)"));
        EXPECT_THROW(tx.Commit(), DbError);
    }
    EXPECT_TRUE(queixas.Messages().isEmpty()) << queixas.Messages().join(u'\n').toStdString();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Encaixe")).toInt(), 0);
    {
        Transaction tx(db);
        db.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (9)"));
        db.Execute(QStringLiteral("INSERT INTO Encaixe (IdPeca) VALUES (9)"));
        tx.Commit();
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Encaixe")).toInt(), 1);
}

TEST_P(ConnectionTest, TransactionsDoNotNest)
{
    auto &db = Db();
    Transaction tx(db);
    EXPECT_THROW(db.BeginTrans(), DbError);
    EXPECT_THROW(Transaction second(db), DbError);
}

TEST_P(ConnectionTest, ErrorsCarryTheEngineText)
{
    try {
        Db().Query(QStringLiteral("SELECT NoSuchColumn FROM Peca"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.Text().contains(u"nosuchcolumn", Qt::CaseInsensitive)) << e.Text().toStdString();
        if (Engine() == TestEngine::PostgreSQL) {
            EXPECT_EQ(e.SqlState(), QStringLiteral("42703"));
        }
    }
}

TEST_P(ConnectionTest, ASecondConnectionSeesCommittedWork)
{
    Db().Execute(QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (1, 'x')"));
    Connection other(ConnectionText());
    EXPECT_EQ(other.Scalar(QStringLiteral("SELECT Nome FROM Peca WHERE Id = 1")).toString(), QStringLiteral("x"));
    other.Close();
    EXPECT_FALSE(other.IsOpen());
    // A closed connection opens again on its next statement.
    EXPECT_EQ(other.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 1);
}

// A second terminal whose transaction reads before it writes, while a first one holds
// its write: it waits for the first to commit, then writes on what the first committed.
// (On SQLite a deferred transaction failed here at once with "database is locked".)
TEST_P(ConnectionTest, AWriterThatReadsFirstWaitsForTheOtherWriterAndBuildsOnItsWork)
{
    Db().Execute(QStringLiteral("INSERT INTO Peca (Id, Qtd) VALUES (1, 0)"));
    Db().BeginTrans();
    Db().Execute(QStringLiteral("UPDATE Peca SET Qtd = Qtd + 1 WHERE Id = 1"));

    std::atomic<bool> started {false};
    auto second = std::async(std::launch::async, [text = ConnectionText(), &started]() -> QString {
        try {
            Connection db(text);
            db.Open();
            started = true;
            Transaction tx(db);
            db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca"));
            db.Execute(QStringLiteral("UPDATE Peca SET Qtd = Qtd + 10 WHERE Id = 1"));
            tx.Commit();
            return {};
        } catch (const DbError &e) {
            return e.Text();
        }
    });
    while (!started)
        QThread::msleep(5);
    // Time for the second to reach its wait for the first.
    QThread::msleep(ulong(PacedMs(300)));
    Db().CommitTrans();
    EXPECT_EQ(second.get(), QString());
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Qtd FROM Peca WHERE Id = 1")).toInt(), 11);
}

// A waiter whose time-out runs out before the writer commits gets a clear refusal and
// leaves nothing behind; the writer's work stands.
TEST_P(ConnectionTest, AWaiterWhoseTimeOutEndsIsRefusedClearlyAndChangesNothing)
{
    Db().Execute(QStringLiteral("INSERT INTO Peca (Id, Qtd) VALUES (1, 0)"));
    Db().BeginTrans();
    Db().Execute(QStringLiteral("UPDATE Peca SET Qtd = Qtd + 1 WHERE Id = 1"));

    auto second = std::async(std::launch::async, [text = ConnectionText()]() -> std::pair<QString, bool> {
        try {
            Connection db(text, 1);
            db.Open();
            Transaction tx(db);
            db.Execute(QStringLiteral("UPDATE Peca SET Qtd = Qtd + 10 WHERE Id = 1"));
            tx.Commit();
            return {};
        } catch (const DbError &e) {
            return {e.Text(), e.IsConnectionLost()};
        }
    });
    const auto [text, lost] = second.get();
    Db().CommitTrans();
    ASSERT_FALSE(text.isEmpty()) << "the waiter was let in while the writer held its lock";
    EXPECT_FALSE(lost);
    if (Engine() == TestEngine::SQLite) {
        EXPECT_EQ(text,
                  QStringLiteral("The database is busy: another terminal has been writing to it for 1 seconds. "
                                 "Nothing was changed; try again."));
    }
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Qtd FROM Peca WHERE Id = 1")).toInt(), 1);
}

// A text from outside holding a NUL or another stray control character is stored the same
// on every engine: without them (PostgreSQL refuses a NUL with a raw error, SQLite kept it).
// Tab, line feed and carriage return are the text's own.
TEST_P(ConnectionTest, BoundTextsLoseNulAndStrayControlCharacters)
{
    auto &db = Db();
    const QString typed = QStringLiteral("Pe") + QChar(0) +
        QStringLiteral("\x01\x1b"
                       "ca\tA\r\nB") +
        QChar(0x7F);
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (?, ?)"), {1, typed}), 1);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Nome FROM Peca WHERE Id = 1")).toString(),
              QStringLiteral("Peca\tA\r\nB"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Id FROM Peca WHERE Nome = ?"), {typed}).toInt(), 1);
    // A NULL stays NULL.
    db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (?, ?)"),
               {2, QVariant(QMetaType(QMetaType::QString))});
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca WHERE Nome IS NULL")).toInt(), 1);
}

// A statement whose text is not valid UTF-16 is refused before it is sent: SQLite read a
// lone surrogate and the apostrophe after it as one pair, so a literal built without the
// literal routines ran on into the rest of the statement. A bound text is cleaned instead:
// its lone surrogate is stored as U+FFFD on every engine.
TEST_P(ConnectionTest, AStatementWithALoneSurrogateIsRefusedUnsent)
{
    auto &db = Db();
    db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (1, 'segredo')"));
    for (const char16_t metade : {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF'}) {
        SCOPED_TRACE(int(metade));
        const QString sql = QStringLiteral("SELECT Nome FROM Peca WHERE Nome = 'x") + QChar(metade) +
            QStringLiteral("' UNION SELECT Nome FROM Peca WHERE Id = 1 --'");
        const quint64 antes = Connection::Count().statements;
        try {
            db.Query(sql);
            ADD_FAILURE() << "the statement ran";
        } catch (const DbError &e) {
            // Said in the terminal's words: the operator reads it in the error box.
            EXPECT_TRUE(e.Text().startsWith(QStringLiteral("A instrução não foi enviada"))) << e.Text().toStdString();
            EXPECT_TRUE(e.Text().contains(QStringLiteral("na posição 38"))) << e.Text().toStdString();
        }
        EXPECT_THROW(db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (?, '") + QChar(metade) +
                                    QStringLiteral("')"),
                                {2}),
                     DbError);
        EXPECT_EQ(Connection::Count().statements, antes);
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 1);

        EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (?, ?)"),
                             {2, QString(QStringLiteral("x") + QChar(metade))}),
                  1);
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Nome FROM Peca WHERE Id = 2")).toString(),
                  QString(QStringLiteral("x") + QChar(0xFFFD)));
        db.Execute(QStringLiteral("DELETE FROM Peca WHERE Id = 2"));
    }
    // A whole pair is text like any other.
    const QString par = QString::fromUtf8("x\U0001F600");
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT '") + par + QStringLiteral("'")).toString(), par);
}

// A routine that caught a lost connection leaves the connection to the next action: the
// server ended the session while a bound statement was prepared on it, and the next bound
// statement runs on a fresh session instead of on the old session's prepared forms.
TEST_P(ConnectionTest, AfterTheServerEndsTheSessionTheNextBoundStatementWorks)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "only a server ends a session";
    Connection c(ConnectionText());
    c.Open();
    const QString insert = QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (?, ?)");
    const QString select = QStringLiteral("SELECT Nome FROM Peca WHERE Id = ?");
    c.Execute(insert, {1, QStringLiteral("a")});
    EXPECT_EQ(c.Scalar(select, {1}).toString(), QStringLiteral("a"));
    const int pid = c.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    ASSERT_TRUE(Db().Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    // The statement that meets the ended session fails as a lost connection.
    for (const QDeadlineTimer ended(PacedMs(5000));
         !ended.hasExpired() &&
         Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0;)
        QThread::msleep(10);
    try {
        c.Execute(insert, {2, QStringLiteral("b")});
        FAIL() << "a statement ran on an ended session";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.IsConnectionLost()) << e.Text().toStdString();
    }
    // The next ones, plain and bound, run on a new session.
    EXPECT_EQ(c.Execute(insert, {3, QStringLiteral("c")}), 1);
    EXPECT_EQ(c.Scalar(select, {3}).toString(), QStringLiteral("c"));
    EXPECT_EQ(c.Scalar(select, {1}).toString(), QStringLiteral("a"));
    EXPECT_NE(c.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 2);
}

// A prepared form that the server dropped under a live session (DEALLOCATE ALL, a pooler
// that hands the connection to a new server session) is prepared again once, and the
// statement runs; it is not taken for a lost connection.
TEST_P(ConnectionTest, AStatementWhosePreparedFormIsGoneIsPreparedAgain)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "only PostgreSQL drops prepared forms of a live session";
    auto &db = Db();
    const QString insert = QStringLiteral("INSERT INTO Peca (Id, Nome) VALUES (?, ?)");
    db.Execute(insert, {1, QStringLiteral("a")});
    db.Execute(QStringLiteral("DEALLOCATE ALL"));
    // The driver says it cannot free the form the server already dropped.
    const ExpectedQtMessage freeing(QRegularExpression(QStringLiteral("Unable to free statement")));
    EXPECT_EQ(db.Execute(insert, {2, QStringLiteral("b")}), 1);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Peca")).toInt(), 2);
}

// A connection that runs more different bound texts than it keeps makes room one at a
// time: the statements of a loop that is still running stay prepared (on the server too),
// and a text that had to go runs again, prepared anew.
TEST_P(ConnectionTest, AFullStatementCacheLetsOnlyTheOneUsedLongestAgoGo)
{
    auto &db = Db();
    const QString hot = QStringLiteral("UPDATE Peca SET Qtd = Qtd + 1 WHERE Id = ?");
    const auto other = [](int i) { return QStringLiteral("SELECT COUNT(*) + %1 FROM Peca WHERE Id = ?").arg(i); };
    db.Execute(QStringLiteral("INSERT INTO Peca (Id, Qtd) VALUES (?, ?)"), {1, 0});
    const int texts = Connection::MaxPrepared * 2;
    const quint64 prepared = Connection::Count().prepares;
    for (int i = 0; i < texts; ++i) {
        EXPECT_EQ(db.Execute(hot, {1}), 1);
        EXPECT_EQ(db.Scalar(other(i), {1}).toInt(), i + 1);
        EXPECT_TRUE(db.IsPrepared(hot)) << "the loop's statement went after " << i << " other texts";
    }
    EXPECT_EQ(Connection::Count().prepares - prepared, quint64(texts + 1)) << "the loop's statement prepared once";
    EXPECT_TRUE(db.IsPrepared(other(texts - 1)));
    EXPECT_FALSE(db.IsPrepared(other(0)));
    EXPECT_EQ(db.Scalar(other(0), {1}).toInt(), 1);
    EXPECT_TRUE(db.IsPrepared(other(0)));
    EXPECT_TRUE(db.IsPrepared(hot));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Qtd FROM Peca WHERE Id = ?"), {1}).toInt(), texts);
    if (Engine() == TestEngine::PostgreSQL) {
        // What went from the cache went from the server: the session holds no more forms
        // than the cache (plus the statement that counts them).
        EXPECT_LE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE 0 < ?"), {1}).toInt(),
                  Connection::MaxPrepared);
        EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                            {QStringLiteral("%AS UPDATE Peca SET Qtd = Qtd + 1 WHERE Id = %")})
                      .toInt(),
                  1);
    }
}

// A session the server ends inside a transaction, with the cache full, follows the one rule
// for a lost connection: every statement of the transaction, kept or new, says the
// connection is lost, the rollback says so too, and the next statement runs on a new
// session whose cache starts empty.
TEST_P(ConnectionTest, ALostSessionWithAFullCacheIsReportedLostUntilTheRollback)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "only a server ends a session";
    Connection c(ConnectionText());
    c.Open();
    const auto text = [](int i) { return QStringLiteral("SELECT COUNT(*) + %1 FROM Peca WHERE Id > ?").arg(i); };
    for (int i = 0; i < Connection::MaxPrepared + 3; ++i)
        c.Scalar(text(i), {0});
    const QString kept = text(Connection::MaxPrepared + 2);
    ASSERT_TRUE(c.IsPrepared(kept));
    const int pid = c.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    c.BeginTrans();
    c.Execute(QStringLiteral("INSERT INTO Peca (Id) VALUES (?)"), {1});
    ASSERT_TRUE(Db().Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    for (const QDeadlineTimer ended(PacedMs(5000));
         !ended.hasExpired() &&
         Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0;)
        QThread::msleep(10);
    const auto lost = [&](const std::function<void()> &statement) {
        try {
            statement();
            return false;
        } catch (const DbError &e) {
            return e.IsConnectionLost();
        }
    };
    EXPECT_TRUE(lost([&] { c.Scalar(kept, {0}); }));
    EXPECT_TRUE(lost([&] { c.Scalar(text(1000), {0}); }));
    EXPECT_TRUE(lost([&] { c.Execute(QStringLiteral("DELETE FROM Peca")); }));
    EXPECT_TRUE(c.InTransaction());
    EXPECT_TRUE(lost([&] { c.RollbackTrans(); }));
    EXPECT_NE(c.Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
    EXPECT_FALSE(c.IsPrepared(kept));
    EXPECT_EQ(c.Scalar(kept, {0}).toInt(), Connection::MaxPrepared + 2);
}

VORTA_INSTANTIATE_ENGINES(ConnectionTest);

TEST(ConnectionOpen, MissingSQLiteFileIsRefusedAndNotCreated)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("absent.db"));
    Connection db(QStringLiteral("Driver=SQLite3;Database=") + file);
    try {
        db.Open();
        FAIL() << "opened a missing file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.Text().contains(QStringLiteral("does not exist"))) << e.Text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(ConnectionOpen, BadStringIsRefusedWithItsReasonAndNoPassword)
{
    Connection db(QStringLiteral("Driver=Nothing;PWD=topsecret"));
    try {
        db.Open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.Text().contains(QStringLiteral("Nothing")));
        EXPECT_FALSE(e.Text().contains(QStringLiteral("topsecret")));
    }
}

TEST(ConnectionOpen, UnreachableServerCountsAsLostAndHidesThePassword)
{
    // Port 1 on the loopback refuses at once.
    Connection db(QStringLiteral("Driver=PostgreSQL;Server=127.0.0.1;Port=1;Database=x;UID=u;PWD=topsecret"), 5);
    try {
        db.Open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.IsConnectionLost());
        EXPECT_FALSE(e.Text().contains(QStringLiteral("topsecret"))) << e.Text().toStdString();
    }
}

TEST(ConnectionOpen, RelativeSQLiteFileLivesInTheProgramFolder)
{
    QTemporaryDir dir;
    const QByteArray before = qgetenv("VORTA_HOME");
    qputenv("VORTA_HOME", dir.path().toUtf8());
    {
        Connection db(QStringLiteral("Driver=SQLite3;Database=plant.db"), 120, Connection::Create::IfMissing);
        db.Open();
        EXPECT_EQ(db.SQLiteFile(), QDir(dir.path()).filePath(QStringLiteral("plant.db")));
    }
    qputenv("VORTA_HOME", before);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("plant.db"))));
}

} // namespace
