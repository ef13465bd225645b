#include "Connection.h"

#include "DbError.h"
#include "ExternalText.h"

#include "StatementWatchdog.h"

#include "platform/system/ProgramFolder.h"

#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>
#include <sql.h>
#include <sqlext.h>

Q_LOGGING_CATEGORY(lcDb, "vorta.db", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSql, "vorta.db.sql", QtWarningMsg)

namespace {

QAtomicInteger<quint64> g_serial;
bool g_tracing = false;
// Relaxed counts: a test may run a second connection on another thread.
QAtomicInteger<quint64> g_statements;
QAtomicInteger<quint64> g_prepares;
Connection::Activity *g_activity = nullptr;

// libpq's "options" keyword, as a connection option: the server options the plant gives in
// PGOPTIONS (an explicit "options" replaces them, so they are carried over), then the
// session's own, which win over any there.
QString serverOptions(const QString &own)
{
    QString options = qEnvironmentVariable("PGOPTIONS").trimmed();
    options += (options.isEmpty() ? QString() : QStringLiteral(" ")) + own;
    options.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return QStringLiteral("options='") + options + u'\'';
}

void tellActivity()
{
    if (g_activity)
        g_activity->StatementStarting();
}

QString sqliteFilePath(const ConnectionString &cs)
{
    const QString file = cs.value({"Database", "Data Source", "DBQ"});
    if (file == u":memory:")
        return file;
    return QFileInfo(QDir(ProgramFolder::Path()), file).absoluteFilePath();
}

// Inserts OUTPUT INSERTED.<key> after the column list of an INSERT statement.
QString withOutputClause(const QString &sql, const QString &key)
{
    const int open = sql.indexOf(QLatin1Char('('));
    const int close = open < 0 ? -1 : sql.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        throw DbError(QStringLiteral("InsertReturningId needs an INSERT with a column list: %1").arg(sql));
    return sql.left(close + 1) + QStringLiteral(" OUTPUT INSERTED.") + key + sql.mid(close + 1);
}

// PostgreSQL's "prepared statement ... does not exist" (SQLSTATE 26000,
// invalid_sql_statement_name): the server lost the prepared form, not the connection.
bool PreparedFormGone(const QSqlError &error)
{
    return error.nativeErrorCode() == u"26000";
}

// Binds `params` (texts from outside cleaned) to a prepared query and runs it.
bool bindAndExec(QSqlQuery &query, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        // A NULL keeps its own variant: the driver binds it as NULL.
        const QVariant &value = params.at(i);
        if (value.typeId() == QMetaType::QString && !value.isNull()) {
            const QString text = value.toString();
            const QString clean = CleanExternalText(text);
            // A clean text comes back shared; a lone surrogate's replacement keeps the size.
            if (!clean.isSharedWith(text)) {
                query.bindValue(i, clean);
                continue;
            }
        }
        query.bindValue(i, value);
    }
    return query.exec();
}

} // namespace

Connection::Activity::~Activity() = default;

void Connection::SetActivity(Activity *activity)
{
    g_activity = activity;
}

Connection::Connection(const QString &connectionString, int timeoutSeconds, Create create)
    : m_cs(ConnectionString::Parse(connectionString))
    , m_name(QStringLiteral("vorta-%1").arg(++g_serial))
    , m_timeout(timeoutSeconds)
    , m_create(create)
{
}

Connection::~Connection()
{
    try {
        Close();
    } catch (...) {
        // Closing must not throw out of a destructor.
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString Connection::SQLiteFile() const
{
    return SQLiteFile(m_cs);
}

QString Connection::SQLiteFile(const ConnectionString &settings)
{
    return settings.engine() == ConnectionString::Engine::SQLite ? sqliteFilePath(settings) : QString();
}

void Connection::Open()
{
    if (IsOpen())
        return;
    // A session the server ended leaves its prepared statements, facts and lost flag
    // behind; none of them belongs to the new session (a prepared statement of the old
    // one does not exist on the new one).
    if (m_inTransaction) {
        // A transaction cannot go on in a new session: its work is gone with the old one,
        // and the statements that follow would each commit on their own. The caller rolls
        // back (which answers that the connection was lost) before the connection opens again.
        m_lost = true;
        throw DbError(QStringLiteral("The connection to the server was lost; the server has rolled the work back."), {},
                      -1, true);
    }
    Close();
    if (!m_cs.isValid())
        throw DbError(m_cs.error());

    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(m_cs.qtDriver(), m_name);
    QSqlDatabase &db = m_db;
    if (!db.isValid())
        throw DbError(QStringLiteral("The database driver %1 is not installed.").arg(m_cs.qtDriver()));

    switch (m_cs.engine()) {
    case ConnectionString::Engine::SQLite: {
        const QString file = sqliteFilePath(m_cs);
        if (file != u":memory:" && m_create == Create::No && !QFileInfo::exists(file))
            throw DbError(QStringLiteral("The database file \"%1\" does not exist.").arg(file));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_timeout * 1000));
        break;
    }
    case ConnectionString::Engine::PostgreSQL: {
        // A Server that is a folder is the Unix-socket folder; libpq tells them apart itself.
        db.setHostName(m_cs.value({"Server", "Host"}));
        const QString port = m_cs.value({"Port"});
        if (!port.isEmpty())
            db.setPort(port.toInt());
        db.setDatabaseName(m_cs.value({"Database"}));
        db.setUserName(m_cs.value({"UID", "User", "User ID"}));
        db.setPassword(m_cs.value({"PWD", "Password"}));
        // The server's statement_timeout cannot fire on a server that is gone: the client
        // notices a silent peer itself. Keepalives probe an idle socket (a statement
        // waiting for its result) and tcp_user_timeout drops data left unacknowledged,
        // both well within the time-out.
        // Texts reach SQL as literals too (TextoSQL, the listings' composed SQL): a server
        // that reads backslash escapes in them (standard_conforming_strings off) would let a
        // text ending in a backslash close its literal early, and the text after it run as
        // SQL. The session reads literals the standard way whatever the server's setting,
        // as SQLite and SQL Server do; it is asked at the start, so that Qt's driver, which
        // escapes bound texts by what it finds when it connects, sees the same setting.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;"
                                            "keepalives_interval=%3;keepalives_count=3;tcp_user_timeout=%4;")
                                 .arg(qMax(2, m_timeout))
                                 .arg(qMax(1, m_timeout / 3))
                                 .arg(qMax(1, m_timeout / 9))
                                 .arg(m_timeout * 1000) +
                             serverOptions(QStringLiteral("-c standard_conforming_strings=on")));
        break;
    }
    case ConnectionString::Engine::SqlServer:
        db.setDatabaseName(m_cs.odbcText());
        // Login and every request but a query; the query time-out is set per statement.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(m_timeout));
        break;
    case ConnectionString::Engine::Unknown: break;
    }

    tellActivity();
    if (!db.open()) {
        const QSqlError err = db.lastError();
        QString text = err.databaseText().trimmed();
        if (text.isEmpty())
            text = err.driverText().trimmed();
        // The connection string goes into the message with its password masked.
        throw DbError(QStringLiteral("%1 (%2)").arg(text, m_cs.masked()), err.nativeErrorCode(), -1, true);
    }
    m_pg = nullptr;
    if (m_cs.engine() == ConnectionString::Engine::PostgreSQL && db.driver()) {
        const QVariant handle = db.driver()->handle();
        // Qt names the type by the struct behind libpq's typedef.
        if (handle.isValid() &&
            (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
            m_pg = *static_cast<PGconn *const *>(handle.constData());
    }
    try {
        setUpSession();
    } catch (...) {
        db.close();
        throw;
    }
}

void Connection::setUpSession()
{
    switch (m_cs.engine()) {
    case ConnectionString::Engine::SQLite:
        Query(QStringLiteral("PRAGMA journal_mode=WAL"));
        Execute(QStringLiteral("PRAGMA foreign_keys=ON"));
        // 16 MB of pages instead of SQLite's 2 MB: at plant scale a posting's reads alone
        // filled the smaller cache, which then wrote the transaction's changed pages out to
        // the WAL before the commit to make room and read again what it had dropped, so that
        // a 20-line posting cost twice as much at a million ledger rows as at ten thousand.
        // Pages are taken only as they are used.
        Execute(QStringLiteral("PRAGMA cache_size=-16384"));
        break;
    case ConnectionString::Engine::PostgreSQL:
        // The server itself ends a statement that outlasts the connection's time-out.
        Execute(QStringLiteral("SET statement_timeout = %1").arg(m_timeout * 1000));
        break;
    case ConnectionString::Engine::SqlServer:
        Execute(QStringLiteral("SET DATEFORMAT ymd"));
        Execute(QStringLiteral("SET NOCOUNT OFF"));
        break;
    case ConnectionString::Engine::Unknown: break;
    }
}

bool Connection::IsOpen() const
{
    // A session the server ended stays "open" to the driver; it is closed to us.
    return !m_lost && m_db.isOpen();
}

void Connection::releaseDriver()
{
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    m_pg = nullptr;
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::Close()
{
    // A driver that has lost its session (the server ended it) is let go the same way,
    // whether or not a statement has told us yet.
    if (m_lost || (m_db.isValid() && !m_prepared.isEmpty() && !IsOpen())) {
        // The server is gone: the driver goes before the prepared statements, which would
        // otherwise try to free themselves on the dead line.
        releaseDriver();
        m_lost = false;
        m_inTransaction = false;
    }
    for (const Prepared &p : std::as_const(m_prepared))
        delete p.query;
    m_prepared.clear();
    m_facts.clear();
    m_pg = nullptr;
    if (!m_db.isValid())
        return;
    if (m_db.isOpen()) {
        if (m_inTransaction)
            m_db.rollback();
        m_db.close();
    }
    m_inTransaction = false;
}

void Connection::ensureOpen()
{
    if (!IsOpen())
        Open();
}

Connection::Prepared *Connection::prepared(const QString &sql, std::unique_ptr<QSqlQuery> &refused)
{
    const auto kept = m_prepared.find(sql);
    if (kept != m_prepared.end()) {
        kept->used = ++m_uses;
        return &*kept;
    }
    if (m_prepared.size() >= MaxPrepared) {
        // One goes, the one used longest ago: the statements of a loop that is running stay.
        auto oldest = m_prepared.begin();
        for (auto it = m_prepared.begin(); it != m_prepared.end(); ++it)
            if (it->used < oldest->used)
                oldest = it;
        delete oldest->query;
        m_prepared.erase(oldest);
    }
    auto query = std::make_unique<QSqlQuery>(m_db);
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        refused = std::move(query);
        return nullptr;
    }
    applyQueryTimeout(*query);
    g_prepares.fetchAndAddRelaxed(1);
    Prepared entry;
    entry.query = query.release();
    entry.used = ++m_uses;
    return &*m_prepared.insert(sql, entry);
}

void Connection::applyQueryTimeout(const QSqlQuery &query) const
{
    if (m_cs.engine() != ConnectionString::Engine::SqlServer || !query.result())
        return;
    const QVariant handle = query.result()->handle();
    // SQLHANDLE is a void pointer, and Qt may name it so.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return;
    SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());
    if (statement)
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_timeout)),
                       SQL_IS_UINTEGER);
}

void Connection::fail(const QSqlQuery &query, const QString &sql)
{
    DbError error =
        DbError::FromQt(query.lastError(), sql.left(500), m_cs.engine() == ConnectionString::Engine::PostgreSQL);
    m_lost = m_lost || error.IsConnectionLost();
    qCWarning(lcDb).noquote() << "Statement failed:" << error.Text();
    throw error;
}

QSqlQuery &Connection::run(const QString &sql, const QVariantList &params, std::unique_ptr<QSqlQuery> &holder,
                           Prepared **kept)
{
    // The last guard for a literal built without the literal routines: SQLite would read a
    // lone surrogate and the character after it (a literal's closing apostrophe) as one pair.
    qsizetype broken = 0;
    if (!IsValidUtf16(sql, &broken))
        throw DbError(QStringLiteral("A instrução não foi enviada: o seu texto tem meio par de substituição UTF-16 "
                                     "(um carácter incompleto) na posição %1 [%2]")
                          .arg(broken + 1)
                          .arg(CleanExternalText(sql.left(500))));
    ensureOpen();
    tellActivity();
    g_statements.fetchAndAddRelaxed(1);
    QElapsedTimer timer;
    if (g_tracing)
        timer.start();

    // SQL Server keeps its command time-out on the statement handle, which exists only
    // once the statement is prepared.
    const bool prepareAlways = m_cs.engine() == ConnectionString::Engine::SqlServer;
    const StatementWatchdog::Ticket watch = StatementWatchdog::Instance().Watch(
        m_pg ? PQsocket(static_cast<PGconn *>(m_pg)) : -1, std::chrono::seconds(m_timeout + SilenceGraceSeconds));
    const auto failed = [&](const QSqlQuery &q) {
        if (watch.Fired()) {
            m_lost = true;
            throw DbError(
                QStringLiteral("The server did not answer within %1 seconds [%2]").arg(m_timeout).arg(sql.left(500)),
                QStringLiteral("HYT00"), -1, true);
        }
        fail(q, sql);
    };

    QSqlQuery *query = nullptr;
    if (params.isEmpty()) {
        holder = std::make_unique<QSqlQuery>(m_db);
        query = holder.get();
        query->setForwardOnly(true);
        if (prepareAlways) {
            if (!query->prepare(sql))
                failed(*query);
            applyQueryTimeout(*query);
            if (!query->exec())
                failed(*query);
        } else if (!query->exec(sql)) {
            failed(*query);
        }
    } else {
        // Statements with parameters are the ones run in loops; keep them prepared.
        Prepared *entry = prepared(sql, holder);
        if (!entry)
            failed(*holder);
        query = entry->query;
        if (!bindAndExec(*query, params)) {
            if (m_cs.engine() != ConnectionString::Engine::PostgreSQL || !PreparedFormGone(query->lastError()))
                failed(*query);
            // The server no longer knows the prepared form (DEALLOCATE ALL, a pooler that
            // moved the connection to another server session): it is prepared once more.
            // Inside a transaction PostgreSQL has already aborted the work, so the failure
            // goes to the caller, and the next statement prepares anew.
            const DbError gone = DbError::FromQt(query->lastError(), sql.left(500), true);
            delete m_prepared.take(sql).query;
            if (m_inTransaction)
                throw gone;
            entry = prepared(sql, holder);
            if (!entry)
                failed(*holder);
            query = entry->query;
            if (!bindAndExec(*query, params))
                failed(*query);
        }
        if (kept)
            *kept = entry;
    }
    if (g_tracing)
        qCDebug(lcSql).noquote() << timer.elapsed() << "ms" << sql;
    return *query;
}

int Connection::Execute(const QString &sql, const QVariantList &params)
{
    std::unique_ptr<QSqlQuery> holder;
    QSqlQuery &q = run(sql, params, holder);
    const int n = q.numRowsAffected();
    q.finish();
    return n < 0 ? 0 : n;
}

Recordset Connection::Query(const QString &sql, const QVariantList &params)
{
    std::unique_ptr<QSqlQuery> holder;
    Prepared *kept = nullptr;
    QSqlQuery &q = run(sql, params, holder, &kept);
    Recordset rs;
    if (kept && m_cs.engine() == ConnectionString::Engine::PostgreSQL) {
        if (!kept->columnsKnown) {
            kept->columns = Recordset::ColumnNames(q);
            kept->columnsKnown = true;
        }
        rs = Recordset::FromQuery(q, kept->columns);
    } else {
        rs = Recordset::FromQuery(q);
    }
    q.finish();
    return rs;
}

QVariant Connection::Scalar(const QString &sql, const QVariantList &params)
{
    std::unique_ptr<QSqlQuery> holder;
    QSqlQuery &q = run(sql, params, holder);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

qint64 Connection::InsertReturningId(const QString &insertSql, const QVariantList &params, const QString &keyColumn)
{
    if (!IsPlainIdentifier(keyColumn))
        throw DbError(QStringLiteral("Invalid key column name \"%1\".").arg(keyColumn));
    switch (m_cs.engine()) {
    case ConnectionString::Engine::PostgreSQL:
        return Scalar(insertSql + QStringLiteral(" RETURNING ") + keyColumn, params).toLongLong();
    case ConnectionString::Engine::SqlServer:
        return Scalar(withOutputClause(insertSql, keyColumn), params).toLongLong();
    case ConnectionString::Engine::SQLite: {
        std::unique_ptr<QSqlQuery> holder;
        QSqlQuery &q = run(insertSql, params, holder);
        // An insert that added no row (a trigger skipped it) leaves the connection's last
        // rowid at an earlier row: that key is not this insert's.
        const qint64 id = q.numRowsAffected() == 1 ? q.lastInsertId().toLongLong() : 0;
        q.finish();
        return id;
    }
    case ConnectionString::Engine::Unknown: break;
    }
    throw DbError(m_cs.error());
}

void Connection::BeginTrans()
{
    ensureOpen();
    if (m_inTransaction)
        throw DbError(QStringLiteral("A transaction is already open on this connection."));
    QSqlDatabase &db = m_db;
    if (m_cs.engine() == ConnectionString::Engine::SQLite) {
        // A deferred transaction takes the write lock at its first write; one that read
        // before that cannot wait for a writer that commits in between (its snapshot is
        // stale) and fails at once. Taking the lock at the start lets a second terminal
        // wait its busy time-out for the first, then read what the first committed.
        tellActivity();
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            const QSqlError err = begin.lastError();
            if (err.nativeErrorCode() == u"5" || err.nativeErrorCode() == u"6")
                throw DbError(
                    QStringLiteral("The database is busy: another terminal has been writing to it for %1 seconds. "
                                   "Nothing was changed; try again.")
                        .arg(m_timeout),
                    {}, err.nativeErrorCode().toInt());
            throw DbError::FromQt(err, QStringLiteral("BEGIN IMMEDIATE"));
        }
    } else if (!db.transaction()) {
        throw DbError::FromQt(db.lastError(), QStringLiteral("BEGIN TRANSACTION"));
    }
    m_inTransaction = true;
    ++m_transactionSerial;
}

void Connection::CommitTrans()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("No transaction is open on this connection."));
    QSqlDatabase &db = m_db;
    // Finished statements still hold SQLite read cursors open otherwise.
    for (const Prepared &p : std::as_const(m_prepared))
        p.query->finish();
    if (!db.commit()) {
        const DbError error = DbError::FromQt(db.lastError(), QStringLiteral("COMMIT"));
        // A server that is gone has rolled back itself; the statements are let go with it.
        m_lost = m_lost || error.IsConnectionLost();
        if (!m_lost)
            db.rollback();
        m_inTransaction = false;
        throw error;
    }
    m_inTransaction = false;
}

void Connection::RollbackTrans()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("No transaction is open on this connection."));
    m_inTransaction = false;
    QSqlDatabase &db = m_db;
    for (const Prepared &p : std::as_const(m_prepared))
        p.query->finish();
    if (m_lost)
        throw DbError(QStringLiteral("The connection to the server was lost; the server has rolled the work back."), {},
                      -1, true);
    if (!db.rollback()) {
        const DbError error = DbError::FromQt(db.lastError(), QStringLiteral("ROLLBACK"));
        m_lost = error.IsConnectionLost();
        throw error;
    }
}

bool Connection::IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

Connection::Counters Connection::Count()
{
    return {g_statements.loadRelaxed(), g_prepares.loadRelaxed()};
}

void Connection::SetTracing(bool on)
{
    g_tracing = on;
    if (on)
        QLoggingCategory::setFilterRules(QStringLiteral("vorta.db.sql.debug=true"));
}
