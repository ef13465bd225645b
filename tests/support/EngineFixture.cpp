/*
 * Prepares and clears a fresh database for each engine-parameterised test. SetUp points the
 * program folder at a temporary folder, then either creates a SQLite file there or creates a
 * uniquely named PostgreSQL database through the admin string in VORTA_TEST_PG, and opens the
 * fixture's connection on it. TearDown resets the global dialect, closes that connection, drops
 * the PostgreSQL database and clears the program folder.
 */
#include "EngineFixture.h"

#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "platform/system/ProgramFolder.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <atomic>

std::string EngineParamName(const ::testing::TestParamInfo<TestEngine> &info)
{
    return info.param == TestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

namespace {

QString withDatabase(const QString &connectionText, const QString &database)
{
    // Group 1 keeps the separator. For example, "Host=h;Database=postgres;User=u" with "vt_7_1"
    // becomes "Host=h;Database=vt_7_1;User=u". A string without a Database key is returned
    // unchanged.
    static const QRegularExpression re(QStringLiteral("(^|;)\\s*Database\\s*=[^;]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = connectionText;
    out.replace(re, QStringLiteral("\\1Database=") + database);
    return out;
}

} // namespace

void EngineTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ProgramFolder::SetPath(m_dir.path());

    if (GetParam() == TestEngine::SQLite) {
        m_connectionText = QStringLiteral("Driver=SQLite3;Database=%1/plant.db").arg(m_dir.path());
        // This connection only creates the file. It goes out of scope before the fixture's own
        // connection opens.
        Connection create(m_connectionText, Connection::DefaultTimeout, Connection::Create::IfMissing);
        create.Open();
    } else {
        const QString admin = qEnvironmentVariable("VORTA_TEST_PG");
        // A skip leaves m_db null and m_pgDatabase empty, so TearDown drops nothing.
        if (admin.isEmpty())
            GTEST_SKIP() << "PostgreSQL not available: VORTA_TEST_PG is not set";
        // The pid keeps names apart across test processes, and the counter keeps them apart within
        // one process, e.g. vt_4321_1, then vt_4321_2.
        static std::atomic<int> serial {0};
        m_pgDatabase = QStringLiteral("vt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        Connection server(admin);
        server.Open();
        server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase);
        server.Execute(QStringLiteral("CREATE DATABASE ") + m_pgDatabase);
        m_connectionText = withDatabase(admin, m_pgDatabase);
    }
    m_db = std::make_unique<Connection>(m_connectionText);
    m_db->Open();
}

void EngineTest::UseGlobalDialect(const std::function<void(SchemaCatalogue &)> &add)
{
    MotorSQL.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    // Without `add`, only the dialect is set and no tables are created.
    if (add) {
        SchemaCatalogue catalogue;
        add(catalogue);
        catalogue.Create(Db(), MotorSQL);
    }
}

std::unique_ptr<Connection> EngineTest::OpenWithBackslashEscapes()
{
    // The setting is stored on the database and reaches only sessions begun after it, so the new
    // connection must open afterwards. The check confirms that the server recorded it.
    if (Engine() == TestEngine::PostgreSQL)
        Db().Execute(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(m_pgDatabase));
    auto db = std::make_unique<Connection>(m_connectionText);
    db->Open();
    if (Engine() == TestEngine::PostgreSQL) {
        EXPECT_EQ(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_db_role_setting s JOIN pg_database d ON d.oid = "
                                            "s.setdatabase WHERE d.datname = current_database() AND "
                                            "'standard_conforming_strings=off' = ANY (s.setconfig)"))
                      .toInt(),
                  1);
    }
    return db;
}

void EngineTest::TearDown()
{
    // The global is reset before the connection is closed.
    MotorSQL = cls2004MotorSQL();
    m_db.reset();
    if (!m_pgDatabase.isEmpty()) {
        Connection server(qEnvironmentVariable("VORTA_TEST_PG"));
        server.Open();
        // Connections that a failed test left open must not keep the database alive.
        server.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
    }
    ProgramFolder::SetPath({});
}

QStringList EngineTest::SkipInsertsInto(const QString &table) const
{
    // For table "Orders" the trigger is named SkipIntoOrders. On PostgreSQL, a function of the
    // same name returns NULL from a BEFORE row trigger, which drops the row. On SQLite,
    // RAISE(IGNORE) drops it in one statement.
    const QString name = QStringLiteral("SkipInto") + table;
    if (Engine() == TestEngine::SQLite)
        return {
            QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN SELECT RAISE(IGNORE); END").arg(name, table)};
    return {
        QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RETURN NULL; END $$ LANGUAGE plpgsql")
            .arg(name),
        QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, table)};
}
