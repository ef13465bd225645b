#pragma once

#include "platform/db/ConnectionString.h"

#include <QString>
#include <QStringList>

class Connection;

// Portable column types; the dialect renders them for its engine.
enum class ColumnType { Identity, Int, SmallInt, Money, Float, Text, Memo, Date, DateTime, Blob };

// The SQL dialect of the installation's database engine.
//
// Kinds 1 (Access), 2 (SQL Server) and 3 (desktop SQL Server) keep the texts the ERP's
// other programs use when they create tables; kinds MotorSQLite and MotorPostgreSQL are the
// engines this system also runs on. The helpers below return SQL fragments for the engine;
// every kind but SQLite and PostgreSQL gets the SQL Server text, which is what the
// system's statements are written in. Before Iniciar, SQLEngine is 0, which readers treat
// like SQL Server.
class cls2004MotorSQL
{
public:
    static constexpr int MotorAccess = 1;
    static constexpr int MotorSqlServer = 2;
    static constexpr int MotorSqlServerDesktop = 3;
    static constexpr int MotorSQLite = 101;
    static constexpr int MotorPostgreSQL = 102;

    // The engine kind that belongs to a connection string's driver.
    static int KindFor(ConnectionString::Engine engine);
    // The dialect of the engine behind an open or closed connection.
    static cls2004MotorSQL For(const Connection &db);

    cls2004MotorSQL();

    // Fills every property from the engine kind; may be called again.
    void Iniciar(int kind);

    QString Disco() const { return m_disco; }
    void setDisco(const QString &v) { m_disco = v; }
    qint16 NumUsers() const { return m_numUsers; }
    void setNumUsers(qint16 v) { m_numUsers = v; }
    QString TypeText() const { return m_typeText; }
    void setTypeText(const QString &v) { m_typeText = v; }
    QString TypeLong() const { return m_typeLong; }
    void setTypeLong(const QString &v) { m_typeLong = v; }
    QString PrimaryKey() const { return m_primaryKey; }
    void setPrimaryKey(const QString &v) { m_primaryKey = v; }
    QString TypeDouble() const { return m_typeDouble; }
    void setTypeDouble(const QString &v) { m_typeDouble = v; }
    QString TypeInteger() const { return m_typeInteger; }
    void setTypeInteger(const QString &v) { m_typeInteger = v; }
    bool MonoPosto() const { return m_monoPosto; }
    void setMonoPosto(bool v) { m_monoPosto = v; }
    qint32 SQLEngine() const { return m_sqlEngine; }
    void setSQLEngine(qint32 v) { m_sqlEngine = v; }
    QString Juntar() const { return m_juntar; }
    void setJuntar(const QString &v) { m_juntar = v; }
    QString Meio() const { return m_meio; }
    void setMeio(const QString &v) { m_meio = v; }

    bool IsSQLite() const { return m_sqlEngine == MotorSQLite; }
    bool IsPostgreSQL() const { return m_sqlEngine == MotorPostgreSQL; }

    // --- Fragments that differ between engines -------------------------------------------

    // "SELECT TOP n rest" or "SELECT rest LIMIT n"; `rest` is everything after SELECT,
    // ORDER BY included.
    QString SelectTop(int n, const QString &rest) const;
    // Today on the server as 'yyyy-MM-dd' text, and the time as 'HH:mm'.
    QString ServerDateText() const;
    QString ServerTimeText() const;
    // The server's date and time as a value of the engine's date-time type.
    QString ServerNow() const;
    // Text concatenation of the expressions.
    QString Concat(const QStringList &parts) const;
    // Substring from a 1-based start.
    QString Substring(const QString &expr, const QString &start, const QString &length) const;
    QString Coalesce(const QString &expr, const QString &fallback) const;
    // Length without trailing blanks, as SQL Server's LEN counts.
    QString Length(const QString &expr) const;
    // True where the text `expr` holds "1" at every 1-based position of `positions` (a rights
    // text), false where it is shorter. PostgreSQL counts a UTF-8 text's characters from its
    // start for every SUBSTRING and guesses how many rows pass one, so it gets one LIKE of
    // "_" and "1" instead, which walks the text once and is estimated from the column's
    // figures; SQLite's LIKE over a long text costs more than its SUBSTRING, so the others
    // take the span of the positions once and match it.
    QString FlagsSet(const QString &expr, const QList<int> &positions) const;
    // Whole days from `from` to `to` (positive when `to` is later).
    QString DayDiff(const QString &from, const QString &to) const;
    // The week of the year of a 'yyyy-MM-dd' date text, as SQL Server's DATEPART(WW) counts it:
    // week 1 holds 1 January and every week starts on a Sunday. NULL for a blank text where
    // dates are kept as text.
    QString WeekOfYear(const QString &dateText) const;
    // Makes `table` from a query: SELECT ... INTO, or CREATE TABLE ... AS.
    // `columns` is the select list, `rest` everything from FROM on.
    QString SelectInto(const QString &columns, const QString &table, const QString &rest) const;
    QString DropTableIfExists(const QString &table) const;
    // The table named in a FROM with a hint to read it through `index`: SQL Server's
    // "table WITH (INDEX(index))"; the other engines choose their index themselves and get
    // the plain name.
    QString TableWithIndex(const QString &table, const QString &index) const;
    // `select` (ending in its ORDER BY) made to lock the rows it returns in that order, in one
    // statement: PostgreSQL takes "FOR UPDATE" locks after the sort. Empty on the other
    // engines, whose scans lock in whatever order they read; their callers lock one row at a
    // time in the order they need.
    QString SelectLockedInOrder(const QString &select) const;
    // The session statement that has every later run of a kept prepared statement planned for
    // its own values (PostgreSQL turns a statement run five times to a plan for any values,
    // which reads a whole table where the values would have picked a few rows by index); empty
    // on the engines that plan per run or keep no plans. Run outside a transaction, so that no
    // rollback takes it back.
    QString PlanForEachRun() const;
    // True where a writing transaction holds the whole database (SQLite begins IMMEDIATE):
    // what it reads cannot change under it until it ends.
    bool TransactionLocksDatabase() const { return IsSQLite(); }
    // "UPDATE table SET assignments WHERE where" that also returns `column` of each row it
    // changed, as it stands after the change: RETURNING on SQLite and PostgreSQL, OUTPUT
    // INSERTED on SQL Server. Empty on Access, which has neither.
    QString UpdateReturning(const QString &table, const QString &assignments, const QString &where,
                            const QString &column) const;
    // A bound number in a select list, typed as the engine reads a number bound where a
    // money column is compared with it: exact NUMERIC on PostgreSQL (an untyped parameter
    // there would be text), REAL on SQLite, FLOAT on SQL Server, CDbl on Access.
    QString BoundNumber() const;
    QString DropViewIfExists(const QString &view) const;
    // The length in bytes of a byte column's value (NULL for NULL), so that a caller can
    // refuse a value too large before fetching it.
    QString ByteLength(const QString &column) const;
    // True when tables and indexes are created inside a transaction and go with its
    // rollback (SQLite, PostgreSQL).
    bool TransactionalDdl() const { return IsSQLite() || IsPostgreSQL(); }
    // A scratch table that only this connection sees and that goes with it: its name in
    // statements ("#name" on SQL Server) and the statements that make it anew, empty, with
    // the column list given ("a INTEGER, b ...").
    QString TempTableName(const QString &table) const;
    QStringList RecreateTempTable(const QString &table, const QString &columns) const;
    // Makes such a table from a query, with the query's columns: `columns` is the select
    // list, `rest` everything from FROM on. The caller drops an older one first.
    QString SelectIntoTemp(const QString &columns, const QString &table, const QString &rest) const;
    // The number a text holds, or 0 when it holds none: blanks around it, an optional sign,
    // digits with at most one decimal point or comma, at most 15 characters (so that the
    // money type never overflows). Anything else ("1e5", "12a", "1.2.3", "") is 0, never an
    // error, unlike SQL Server's ISNUMERIC followed by a cast. `textExpr` appears several
    // times: a column or expression, not a bound parameter.
    QString NumberOrZero(const QString &textExpr) const;
    // The column type text; `size` is the length of Text columns.
    QString ColumnTypeName(ColumnType type, int size = 0) const;
    // True where an identity column's type makes it the table's primary key by itself
    // (SQLite's INTEGER PRIMARY KEY): a key constraint beside it would say so twice.
    bool IdentityIsKey() const { return IsSQLite(); }
    // The column definition of an identity column that is the table's key.
    QString IdentityKeyColumn() const;
    // "ALTER TABLE table ALTER COLUMN column <type>" giving an existing column a new type;
    // empty on SQLite, which keeps no declared width and has nothing to change.
    QString AlterColumnType(const QString &table, const QString &column, ColumnType type, int size = 0) const;
    // The words between "ALTER TABLE table" and a new column's definition.
    QString AddColumnClause() const;
    // An index key column compared without regard to case: LOWER(column) on PostgreSQL, whose
    // comparisons are case-sensitive; the column itself where the column's collation is.
    QString IndexKeyNoCase(const QString &column) const;
    // True where an index may carry a WHERE (a partial index).
    bool PartialIndexes() const { return IsSQLite() || IsPostgreSQL(); }
    // The statements that make the running transaction read-only, and those that end it again
    // before its rollback; either may be empty.
    QStringList ReadOnlyTransactionBegin() const;
    QStringList ReadOnlyTransactionEnd() const;
    // Case-insensitive equality and LIKE, as SQL Server's default collation compares.
    QString EqualsNoCase(const QString &left, const QString &right) const;
    QString LikeNoCase(const QString &expr, const QString &pattern) const;
    // The expression's value as text, for a LIKE on a column of any type: PostgreSQL has no
    // LIKE on numbers or dates; the other engines convert by themselves.
    QString TextOf(const QString &expr) const;
    // "`column` is one of `count` bound values", case-insensitive, written so that the
    // column's case-insensitive index serves it (LOWER(column) on PostgreSQL, the column's
    // own NOCASE collation on SQLite). `count` 0 matches nothing. Callers keep `count` at
    // most MaxBoundList: SQL Server takes 2,100 parameters a statement.
    QString InNoCase(const QString &column, int count) const;
    static constexpr int MaxBoundList = 500;
    // A table of another database on the same server ("BD..table"). Throws
    // RuntimeError when `database` is not a plain name.
    QString CrossDatabaseName(const QString &database, const QString &table) const;
    // The same, in the form the ERP's listing and view tables are named on SQL Server
    // ("[BD]..table"); the other engines' own form elsewhere.
    QString CrossDatabaseNameBracketed(const QString &database, const QString &table) const;
    // How another database of the installation (the document store) is reached. SQLite: a
    // file beside the main one, attached to the connection under its name (`AttachDatabase`,
    // the file bound; `AttachedDatabaseQuery` counts, with the name bound, whether it is
    // already). PostgreSQL: a schema of the same database (`CreateSchema` makes it,
    // `UseSchema` makes it the session's first). SQL Server: a database of the same server,
    // reached by name. Statements an engine does not need are empty.
    bool OtherDatabasesAreFiles() const { return IsSQLite(); }
    QString AttachDatabase(const QString &name) const;
    QString AttachedDatabaseQuery() const;
    QString CreateSchema(const QString &name) const;
    QString UseSchema(const QString &name) const;
    // A catalogue query with one bound parameter (table) counting the tables and views of that
    // name in the other database `database` (a plain name, else RuntimeError).
    QString TableExistsInDatabaseQuery(const QString &database) const;

    // A catalogue query with two bound parameters (table, column) whose first column counts
    // the matching columns.
    QString ColumnExistsQuery() const;
    // A catalogue query with one bound parameter (table) counting tables and views of that name.
    QString TableExistsQuery() const;
    // A catalogue query of the database's own tables (no views, no engine tables), one
    // column NOME, ordered by name; `semPrefixo` leaves out the tables whose names begin so.
    QString BaseTablesQuery(const QString &semPrefixo) const;
    // A catalogue query with one bound parameter (index name) counting indexes of that name.
    QString IndexExistsQuery() const;
    // Catalogue probes: never provoke a failure, so they are safe inside a transaction.
    bool ColumnExists(Connection &db, const QString &table, const QString &column) const;
    bool TableExists(Connection &db, const QString &table) const;
    bool IndexExists(Connection &db, const QString &index) const;

    // Fragments of the work screens' list tables.
    // Makes this connection's scratch table `table` (the plain name) from a query, whose columns
    // it takes: "SELECT * INTO #table FROM (select) AS TZ" on SQL Server, a temporary
    // "CREATE ... AS" elsewhere.
    QString CreateTempTableAs(const QString &table, const QString &select) const;
    // Drops this connection's scratch table when it has one; never a permanent table of the
    // same name.
    QString DropTempTableIfExists(const QString &table) const;
    // A number as text, as SQL Server's CAST(x AS NVARCHAR) writes it (no ".0" on whole numbers).
    QString NumberText(const QString &expr) const;
    // The text right-aligned in `width` characters (blanks in front; a longer text keeps its last
    // `width` characters, as RIGHT(SPACE(n) + x, n) does).
    QString PadLeft(const QString &textExpr, int width) const;

    // True when `name` is a plain identifier ([A-Za-z0-9_], not empty).
    static bool IsPlainName(const QString &name);

private:
    QString m_disco;
    qint16 m_numUsers = 0;
    QString m_typeText;
    QString m_typeLong;
    QString m_primaryKey;
    QString m_typeDouble;
    QString m_typeInteger;
    bool m_monoPosto = false;
    qint32 m_sqlEngine = 0;
    QString m_juntar;
    QString m_meio;
};
