/*
 * Checks that ConnectionString::Parse picks the engine and Qt driver for each connection text in a
 * table, and gives an error whenever it cannot. Separate cases check that refusals and Mask hide
 * the password, that braced values keep semicolons, that OLE DB texts are rewritten into FreeTDS
 * keywords, and that ODBC texts pass through unchanged.
 */
#include "QtPrinters.h"

#include "platform/db/ConnectionString.h"

#include <gtest/gtest.h>

namespace {

// One table row. Its name becomes the test-name suffix through the lambda that closes
// INSTANTIATE_TEST_SUITE_P, so it must be unique and use only letters, digits and underscores.
struct EngineCase
{
    const char *name;
    const char *text;
    ConnectionString::Engine engine;
    // Every Unknown row expects an empty driver name.
    const char *qtDriver;
};

class ConnectionStringEngine : public ::testing::TestWithParam<EngineCase>
{
};

TEST_P(ConnectionStringEngine, ChoosesTheDriver)
{
    const auto cs = ConnectionString::Parse(QString::fromUtf8(GetParam().text));
    // Streaming the parse error into the failure message shows why a different engine was chosen.
    EXPECT_EQ(cs.engine(), GetParam().engine) << cs.error().toStdString();
    EXPECT_EQ(cs.qtDriver().toStdString(), GetParam().qtDriver);
    // An Unknown engine must always come with a reason.
    if (cs.engine() == ConnectionString::Engine::Unknown) {
        EXPECT_FALSE(cs.error().isEmpty());
    }
}

using E = ConnectionString::Engine;
// Keys are expected to match in any case. A text without its database or data source is Unknown,
// and so is a Jet provider. DSN, FreeTDS, a braced SQL Server driver and SQLOLEDB all map to
// QODBC.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringEngine,
    ::testing::Values(
        EngineCase {"sqlite", "Driver=SQLite3;Database=plant.db", E::SQLite, "QSQLITE"},
        EngineCase {"sqlite_lower_keys", "driver=sqlite3;database=plant.db", E::SQLite, "QSQLITE"},
        EngineCase {"sqlite_without_file", "Driver=SQLite3", E::Unknown, ""},
        EngineCase {"postgres", "Driver=PostgreSQL;Server=db;Port=5432;Database=plant;UID=u;PWD=p", E::PostgreSQL,
                    "QPSQL"},
        EngineCase {"postgres_without_database", "Driver=PostgreSQL;Server=db", E::Unknown, ""},
        EngineCase {"freetds", "Driver=FreeTDS;Server=erp;Port=1433;Database=erp;UID=sa;PWD=x;TDS_Version=7.4",
                    E::SqlServer, "QODBC"},
        EngineCase {"braced_sql_server_driver", "Driver={SQL Server};Server=erp;Database=erp", E::SqlServer, "QODBC"},
        EngineCase {"dsn", "DSN=ERP;UID=sa;PWD=x", E::SqlServer, "QODBC"},
        EngineCase {"oledb", "Provider=SQLOLEDB.1;Data Source=erp;Initial Catalog=emp;User ID=sa;Password=x",
                    E::SqlServer, "QODBC"},
        EngineCase {"oledb_without_source", "Provider=SQLOLEDB;Initial Catalog=emp", E::Unknown, ""},
        EngineCase {"access_provider", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\erp.mdb", E::Unknown, ""},
        EngineCase {"unknown_driver", "Driver=Oracle;Server=x;PWD=secret", E::Unknown, ""},
        EngineCase {"no_items", "just some text", E::Unknown, ""}, EngineCase {"empty", "", E::Unknown, ""}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(ConnectionString, RefusalNeverShowsThePassword)
{
    // The braced password holds a semicolon. Checking for "cret" catches the tail that would leak
    // if the value were split at that semicolon.
    for (const char *text :
         {"Driver=Oracle;Server=x;PWD=secret", "Server=x;Password=secret;UID=u", "Provider=Other;PWD={se;cret}"}) {
        const auto cs = ConnectionString::Parse(QString::fromUtf8(text));
        ASSERT_FALSE(cs.isValid());
        EXPECT_FALSE(cs.error().contains(u"secret")) << cs.error().toStdString();
        EXPECT_FALSE(cs.error().contains(u"cret")) << cs.error().toStdString();
    }
}

TEST(ConnectionString, MaskKeepsEverythingButThePassword)
{
    // Any password value, whatever its key's case, length or content, becomes exactly four stars,
    // and a text without a password is returned unchanged.
    EXPECT_EQ(ConnectionString::Mask(QStringLiteral("Driver=FreeTDS;Server=a;UID=sa;PWD=abc;Database=d")),
              QStringLiteral("Driver=FreeTDS;Server=a;UID=sa;PWD=****;Database=d"));
    EXPECT_EQ(ConnectionString::Mask(QStringLiteral("DSN=x;pwd=[MV]abc")), QStringLiteral("DSN=x;pwd=****"));
    EXPECT_EQ(ConnectionString::Mask(QStringLiteral("Password=x y;User ID=u")),
              QStringLiteral("Password=****;User ID=u"));
    EXPECT_EQ(ConnectionString::Mask(QStringLiteral("Server=a")), QStringLiteral("Server=a"));
}

TEST(ConnectionString, BracedValuesMayHoldSemicolons)
{
    // Inside braces "}}" stands for one "}", so {a;b}}c} reads as a;b}c. value() finds keys in any
    // case.
    const auto cs = ConnectionString::Parse(QStringLiteral("Driver=FreeTDS;PWD={a;b}}c};Server=s"));
    EXPECT_EQ(cs.value(QStringLiteral("pwd")), QStringLiteral("a;b}c"));
    EXPECT_EQ(cs.value(QStringLiteral("SERVER")), QStringLiteral("s"));
}

TEST(ConnectionString, OleDbBecomesFreeTdsKeywords)
{
    // The unbraced "Password=p;w;" ends at the first semicolon, so only "p" is kept as the
    // password.
    const auto cs = ConnectionString::Parse(
        QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=p;w;"
                       "Initial Catalog=EMP01;Data Source=srv\\SQL2008,1433"));
    ASSERT_TRUE(cs.isValid());
    // "srv\SQL2008,1433" is split at the comma into Server and Port, Persist Security Info is
    // dropped, and TDS_Version=7.4 is appended.
    EXPECT_EQ(cs.odbcText(),
              QStringLiteral("Driver=FreeTDS;Server=srv\\SQL2008;Port=1433;Database=EMP01;"
                             "UID=sa;PWD=p;TDS_Version=7.4"));
}

TEST(ConnectionString, OdbcTextPassesDriverAndDsnStringsThrough)
{
    // Texts already in ODBC form, by DSN or by Driver, are expected back character for character.
    const QString dsn = QStringLiteral("DSN=ERP;UID=sa;PWD=x");
    EXPECT_EQ(ConnectionString::Parse(dsn).odbcText(), dsn);
    const QString tds = QStringLiteral("Driver=FreeTDS;Server=a;Database=b");
    EXPECT_EQ(ConnectionString::Parse(tds).odbcText(), tds);
}

} // namespace
