#pragma once

#include <QtGlobal>

class Connection;

// Begins a transaction and rolls it back when it goes out of scope uncommitted, so that an
// exception between BeginTrans and CommitTrans never leaves a half-done change behind.
// Only the transaction it began is rolled back: one that has already ended (a commit that
// failed, which ends it on every engine, or a connection that closed) is left alone.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit();
    void Rollback();
    bool IsActive() const { return m_active; }

private:
    Connection &m_connection;
    bool m_active = false;
    quint64 m_serial = 0;
};
