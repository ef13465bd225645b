#pragma once

#include "QtPrinters.h"

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SchemaCatalogue;

// Database tests are written once and run on every engine: SQLite always, PostgreSQL when
// VORTA_TEST_PG holds a connection string to a server where databases may be created
// (the test command starts a private cluster for it). Each test gets a fresh, empty
// database of its own and a temporary program folder.
enum class TestEngine { SQLite, PostgreSQL };

std::string EngineParamName(const ::testing::TestParamInfo<TestEngine> &info);

class EngineTest : public ::testing::TestWithParam<TestEngine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The connection string of this test's database.
    QString ConnectionText() const { return m_connectionText; }
    // The temporary program folder of this test.
    QString Folder() const { return m_dir.path(); }
    // An open connection on this test's database, owned by the fixture.
    Connection &Db() { return *m_db; }

    TestEngine Engine() const { return GetParam(); }

    // Points the global dialect (MotorSQL) at this test's engine, as the start-up does, and
    // creates the tables that `add` puts in a catalogue (none without it). TearDown resets
    // the global.
    void UseGlobalDialect(const std::function<void(SchemaCatalogue &)> &add = {});

    // A second connection on this test's database. On PostgreSQL the database is configured
    // to read backslash escapes in string literals (standard_conforming_strings off from the
    // start of every session, as on a server configured so); what the connection makes of
    // that is its own business.
    std::unique_ptr<Connection> OpenWithBackslashEscapes();

    // Statements that make every later INSERT into `table` add no row and fail nothing (a
    // trigger that skips the row), for this test's engine: how a write that the server
    // quietly left undone is shown.
    QStringList SkipInsertsInto(const QString &table) const;

private:
    QTemporaryDir m_dir;
    QString m_connectionText;
    QString m_pgDatabase;
    std::unique_ptr<Connection> m_db;
};

#define VORTA_INSTANTIATE_ENGINES(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),            \
                             EngineParamName)
