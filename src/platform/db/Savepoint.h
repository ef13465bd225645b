#pragma once

#include <QString>

class Connection;

// Wraps statements that may fail on purpose inside a caller's transaction. PostgreSQL
// aborts the whole transaction on any failed statement; a savepoint taken before the
// statement and rolled back to after its failure keeps the caller's work usable, on every
// engine (SQL Server: SAVE TRANSACTION).
//
// Outside a transaction the guard does nothing: each statement commits on its own there.
// Release() keeps what ran since the savepoint; a guard that goes out of scope unreleased
// (an exception, an early return) rolls back to it. The rollback in the destructor never
// throws: when even that fails, the connection's transaction is left for the caller's
// rollback, which it must do anyway after the failure.
class Savepoint
{
public:
    // `name` must be a plain identifier ([A-Za-z0-9_]).
    Savepoint(Connection &connection, const QString &name);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    void Release();
    void Rollback();

private:
    Connection &m_connection;
    QString m_name;
    bool m_active = false;
};
