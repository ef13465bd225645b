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
    m_serial = m_connection.TransactionSerial();
}

Transaction::~Transaction()
{
    if (!m_active || !m_connection.InTransaction() || m_connection.TransactionSerial() != m_serial)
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
    // A commit that fails has ended the transaction all the same (the server rolled it back).
    m_active = false;
    m_connection.CommitTrans();
}

void Transaction::Rollback()
{
    m_active = false;
    m_connection.RollbackTrans();
}
