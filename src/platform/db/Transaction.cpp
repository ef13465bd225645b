#include "Transaction.h"

#include "Connection.h"
#include "DbError.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_connection.BeginTrans();
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        m_connection.RollbackTrans();
    } catch (const DbError &e) {
        // A destructor must not throw; a lost connection rolls back on the server anyway.
        qCWarning(lcDb) << "Rollback failed:" << e.Text();
    }
}

void Transaction::Commit()
{
    m_connection.CommitTrans();
    m_active = false;
}

void Transaction::Rollback()
{
    m_active = false;
    m_connection.RollbackTrans();
}
