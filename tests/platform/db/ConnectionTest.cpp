#include "EngineFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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
    qputenv("VORTA_HOME", dir.path().toUtf8());
    {
        Connection db(QStringLiteral("Driver=SQLite3;Database=plant.db"), 120, Connection::Create::IfMissing);
        db.Open();
        EXPECT_EQ(db.SQLiteFile(), QDir(dir.path()).filePath(QStringLiteral("plant.db")));
    }
    qunsetenv("VORTA_HOME");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("plant.db"))));
}

} // namespace
