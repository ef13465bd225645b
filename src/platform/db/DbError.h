#pragma once

#include "platform/system/RuntimeError.h"

class QSqlError;

// A failed database operation. Number() is the engine's native error number where it is
// numeric (SQL Server, SQLite), else -1; SqlState() the SQLSTATE where the driver gives one.
class DbError : public RuntimeError
{
public:
    DbError(const QString &text, const QString &sqlState = {}, int nativeNumber = -1, bool connectionLost = false);

    // Builds the error from a Qt SQL error; `statement` (never with values) gives context.
    // `nativeIsSqlState` for drivers whose native code is the SQLSTATE (PostgreSQL).
    static DbError FromQt(const QSqlError &error, const QString &context = {}, bool nativeIsSqlState = false);

    QString Text() const { return Description(); }
    QString SqlState() const { return m_sqlState; }

    // True when the connection to the server is gone (network, server shut down): the
    // terminal then restarts instead of retrying the operation.
    bool IsConnectionLost() const { return m_connectionLost; }

private:
    QString m_sqlState;
    bool m_connectionLost;
};

// Inside a catch block: whether the error in flight is a DbError of a lost connection.
bool InFlightErrorIsConnectionLost();
