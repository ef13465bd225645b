#pragma once

#include "ConnectionString.h"
#include "Recordset.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>

class QSqlQuery;

// One database connection, opened from a connection string. Each object has a Qt
// connection of its own, removed again by the destructor. Not thread-safe: the terminal
// uses its connections on the user-interface thread only.
//
// Every failure throws DbError. Values from outside are passed as `params` and bound to
// the "?" placeholders of the statement, in order (their texts cleaned, see ExternalText.h).
// A statement whose text is not valid UTF-16 (a lone surrogate) is refused, not sent.
class Connection
{
public:
    static constexpr int DefaultTimeout = 120;

    // Told before every connect and every statement, on the calling thread: the screens'
    // busy overlay shows while the user-interface thread waits on the database.
    class Activity
    {
    public:
        virtual ~Activity();
        virtual void StatementStarting() = 0;
    };
    // Installs the observer (not owned); nullptr removes it.
    static void SetActivity(Activity *activity);

    // How long past the command time-out a statement may wait on a server that sends
    // nothing before the client gives the connection up as lost.
    static constexpr int SilenceGraceSeconds = 2;

    enum class Create { No, IfMissing };

    // Does not connect yet; Open() does. `timeoutSeconds` is both the connection and the
    // command time-out, and the client keeps to it on its own, so that a server that stops
    // answering becomes a lost connection (DbError::IsConnectionLost) within it:
    // PostgreSQL connect_timeout, TCP keepalives and tcp_user_timeout, and a statement
    // watchdog a little past the server's statement_timeout; ODBC login, connection and
    // query time-outs.
    explicit Connection(const QString &connectionString, int timeoutSeconds = DefaultTimeout,
                        Create create = Create::No);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Connects and sets up the session. A SQLite string whose file does not exist is refused
    // (and nothing is created) unless the object was made with Create::IfMissing.
    void Open();
    bool IsOpen() const;
    // Rolls back an open transaction and disconnects. Safe to call twice.
    void Close();

    ConnectionString::Engine Engine() const { return m_cs.engine(); }
    const ConnectionString &Settings() const { return m_cs; }
    QString DriverName() const { return m_cs.qtDriver(); }
    // The file of a SQLite connection, absolute; "" for the other engines.
    QString SQLiteFile() const;
    // The same for a connection string, opened or not (a relative file is the program
    // folder's).
    static QString SQLiteFile(const ConnectionString &settings);

    // Runs one statement and returns the number of rows it changed.
    int Execute(const QString &sql, const QVariantList &params = {});
    // Runs one query and fetches all of its rows.
    Recordset Query(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant Scalar(const QString &sql, const QVariantList &params = {});

    // Runs an "INSERT INTO table (columns) VALUES/SELECT ..." and returns the key that the
    // database gave the new row in `keyColumn` (RETURNING on PostgreSQL, OUTPUT INSERTED on
    // SQL Server, the last rowid on SQLite). The statement must carry a column list.
    qint64 InsertReturningId(const QString &insertSql, const QVariantList &params, const QString &keyColumn);

    // Transactions do not nest: BeginTrans inside a transaction throws.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return m_inTransaction; }
    // Changes with every BeginTrans on this connection: what a caller claimed in a
    // transaction stays claimed while InTransaction() and this number stay the same.
    quint64 TransactionSerial() const { return m_transactionSerial; }

    // Facts about the database that a caller learned on this connection (a table that
    // exists, for instance), so that a catalogue probe runs once per connection rather than
    // before every statement. Forgotten when the connection closes. Only facts that no
    // rollback can undo belong here.
    bool Knows(const QString &fact) const { return m_facts.contains(fact); }
    void Learn(const QString &fact) { m_facts.insert(fact); }

    // The Qt connection, for the few callers that need it (benchmarks, models).
    QSqlDatabase Database() const { return m_db; }

    // True when `sql` is kept prepared on this connection (tests look at the cache).
    bool IsPrepared(const QString &sql) const { return m_prepared.contains(sql); }
    // Bound statements kept prepared per connection: more than the different texts of a
    // production registration (every value of the poster and the writers is bound, so a
    // registration cycles through a few hundred texts; a cache smaller than that cycle
    // prepares every statement anew, three round trips for one), small enough that a
    // connection that runs many different texts does not pile them up. The one used
    // longest ago makes room.
    static constexpr int MaxPrepared = 512;

    // True when `name` may stand in SQL as an identifier built from data: [A-Za-z0-9_],
    // not empty.
    static bool IsPlainIdentifier(const QString &name);

    // Logs every statement with its time under "vorta.db.sql" (debug level).
    static void SetTracing(bool on);

    // What every connection of the process has sent since it started: statements run, and
    // statements prepared on the server (benchmarks read them around an operation).
    struct Counters
    {
        quint64 statements = 0;
        quint64 prepares = 0;
    };
    static Counters Count();

private:
    struct Prepared
    {
        QSqlQuery *query = nullptr; // owned
        quint64 used = 0; // m_uses when it last ran
        // PostgreSQL: the names of its columns, once a query has read them. The server
        // refuses to run a prepared statement whose columns would change, so they hold
        // for the statement's life.
        QStringList columns;
        bool columnsKnown = false;
    };

    // Runs a statement; the query is either in `holder` or one of the prepared ones, whose
    // entry then comes back in `kept` (valid until the next statement).
    QSqlQuery &run(const QString &sql, const QVariantList &params, std::unique_ptr<QSqlQuery> &holder,
                   Prepared **kept = nullptr);
    void ensureOpen();
    // Lets go of the Qt connection: the handle first, then Qt's entry for it.
    void releaseDriver();
    // The kept statement for `sql`, prepared now (making room) when it is not kept yet.
    // A text the database refuses to prepare comes back in `refused`, with nullptr.
    Prepared *prepared(const QString &sql, std::unique_ptr<QSqlQuery> &refused);
    // SQL Server: the command time-out on the statement handle of a prepared query.
    void applyQueryTimeout(const QSqlQuery &query) const;
    void setUpSession();
    [[noreturn]] void fail(const QSqlQuery &query, const QString &sql);

    ConnectionString m_cs;
    QString m_name;
    int m_timeout;
    Create m_create;
    bool m_inTransaction = false;
    quint64 m_transactionSerial = 0;
    bool m_lost = false; // the server dropped the connection: Close() lets the driver go first
    // The handle of the Qt connection, kept from Open() to Close(): looking it up in Qt's
    // global table (a lock and a copy) cost as much as a short statement.
    QSqlDatabase m_db;
    // libpq's connection, for the statement watchdog; null on the other engines.
    void *m_pg = nullptr;
    QHash<QString, Prepared> m_prepared;
    quint64 m_uses = 0;
    QSet<QString> m_facts;
};
