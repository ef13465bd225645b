/*
 * Takes a named savepoint on the connection when a transaction is open, then releases it or rolls
 * back to it; the destructor rolls back any savepoint still active. SQL Server gets its own
 * statements and has no release.
 */
#include "Savepoint.h"

#include "Connection.h"
#include "DbError.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace {

bool sqlServer(const Connection &db)
{
    return db.Engine() == ConnectionString::Engine::SqlServer;
}

} // namespace

Savepoint::Savepoint(Connection &connection, const QString &name)
    : m_connection(connection)
    , m_name(name)
{
    // The name is pasted into the SQL text, so it is checked before any statement runs.
    if (!Connection::IsPlainIdentifier(name))
        throw DbError(QStringLiteral("Nome de savepoint inválido: ") + name);
    if (!m_connection.InTransaction())
        return;
    m_connection.Execute(
        (sqlServer(m_connection) ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) + m_name);
    m_active = true;
}

Savepoint::~Savepoint()
{
    if (!m_active)
        return;
    try {
        Rollback();
    } catch (const DbError &e) {
        qCWarning(lcDb) << "rollback to savepoint" << m_name << "failed:" << e.Description();
    }
}

void Savepoint::Release()
{
    if (!m_active)
        return;
    // Cleared before the statement, so a release that throws leaves nothing for the destructor to
    // roll back.
    m_active = false;
    // SQL Server keeps a saved point until the transaction ends; there is nothing to release.
    if (!sqlServer(m_connection))
        m_connection.Execute(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

void Savepoint::Rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (sqlServer(m_connection)) {
        m_connection.Execute(QStringLiteral("ROLLBACK TRANSACTION ") + m_name);
        return;
    }
    m_connection.Execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    // Rolling back to a savepoint keeps it; the release removes it.
    m_connection.Execute(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}
