/*
 * Writes SQL text for the engine a connection uses, so that callers build one statement for
 * SQLite, PostgreSQL, the SQL Server kinds and MotorAccess. Iniciar fixes the engine and fills the
 * fragment fields. Most other methods branch on the engine at each call and return a statement or
 * an expression; where the engine has no such thing they return an empty string, which the caller
 * must test. The existence helpers run their query through Connection::Scalar. The methods that
 * paste a database or schema name check it with IsPlainName first and throw RuntimeError
 * InvalidProcedureCall on a name that fails.
 */
#include "cls2004MotorSQL.h"

#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <algorithm>

// Both SqlServer and Unknown end up as MotorSqlServer.
int cls2004MotorSQL::KindFor(ConnectionString::Engine engine)
{
    switch (engine) {
    case ConnectionString::Engine::SQLite: return MotorSQLite;
    case ConnectionString::Engine::PostgreSQL: return MotorPostgreSQL;
    case ConnectionString::Engine::SqlServer:
    case ConnectionString::Engine::Unknown: break;
    }
    return MotorSqlServer;
}

// The dialect follows the connection's engine, and no query is sent.
cls2004MotorSQL cls2004MotorSQL::For(const Connection &db)
{
    cls2004MotorSQL dialect;
    dialect.Iniciar(KindFor(db.Engine()));
    return dialect;
}

cls2004MotorSQL::cls2004MotorSQL()
{
    m_monoPosto = false;
}

// Any kind outside the four known ones becomes MotorAccess. Each call also puts the user count
// back to 5, turns the single-station flag off and clears m_disco, whatever they held.
void cls2004MotorSQL::Iniciar(int kind)
{
    m_disco.clear();
    m_numUsers = 5;
    m_monoPosto = false;
    switch (kind) {
    case MotorSqlServer:
    case MotorSqlServerDesktop:
        m_sqlEngine = kind;
        m_juntar = QStringLiteral(" + ");
        m_meio = QStringLiteral("SUBSTRING");
        m_primaryKey = QStringLiteral("Int Identity(1,1)");
        m_typeDouble = QStringLiteral("Money");
        m_typeInteger = QStringLiteral("SmallInt ");
        m_typeLong = QStringLiteral("Int");
        m_typeText = QStringLiteral("nvarchar");
        break;
    case MotorSQLite:
        m_sqlEngine = kind;
        m_juntar = QStringLiteral(" || ");
        m_meio = QStringLiteral("SUBSTR");
        m_primaryKey = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        m_typeDouble = QStringLiteral("NUMERIC");
        m_typeInteger = QStringLiteral("SmallInt ");
        m_typeLong = QStringLiteral("Int");
        m_typeText = QStringLiteral("varchar");
        break;
    case MotorPostgreSQL:
        m_sqlEngine = kind;
        m_juntar = QStringLiteral(" || ");
        m_meio = QStringLiteral("SUBSTRING");
        m_primaryKey = QStringLiteral("SERIAL");
        m_typeDouble = QStringLiteral("NUMERIC(19,4)");
        m_typeInteger = QStringLiteral("SmallInt ");
        m_typeLong = QStringLiteral("Int");
        m_typeText = QStringLiteral("varchar");
        break;
    default:
        m_sqlEngine = MotorAccess;
        m_juntar = QStringLiteral(" & ");
        m_meio = QStringLiteral("MID");
        m_primaryKey = QStringLiteral("AutoIncrement");
        m_typeDouble = QStringLiteral("Currency");
        m_typeInteger = QStringLiteral("Short");
        m_typeLong = QStringLiteral("Integer");
        m_typeText = QStringLiteral("Text");
        break;
    }
}

// `rest` is everything after SELECT. The limit goes after it on SQLite and PostgreSQL and before
// it elsewhere. For example, SelectTop(1, "Id FROM T ORDER BY Id") gives "SELECT Id FROM T ORDER
// BY Id LIMIT 1", or "SELECT TOP 1 Id FROM T ORDER BY Id".
QString cls2004MotorSQL::SelectTop(int n, const QString &rest) const
{
    if (IsSQLite() || IsPostgreSQL())
        return QStringLiteral("SELECT %1 LIMIT %2").arg(rest).arg(n);
    return QStringLiteral("SELECT TOP %1 %2").arg(n).arg(rest);
}

// Only the SQL Server kinds get the index hint; elsewhere the bare table name is returned.
QString cls2004MotorSQL::TableWithIndex(const QString &table, const QString &index) const
{
    if (IsSQLite() || IsPostgreSQL() || m_sqlEngine == MotorAccess)
        return table;
    return table + QStringLiteral(" WITH (INDEX(") + index + QStringLiteral("))");
}

// Empty on every engine but PostgreSQL, where FOR UPDATE makes the select lock the rows it reads.
QString cls2004MotorSQL::SelectLockedInOrder(const QString &select) const
{
    return IsPostgreSQL() ? select + QStringLiteral(" FOR UPDATE") : QString();
}

// Empty for MotorAccess. SQLite and PostgreSQL put RETURNING after the WHERE clause, while SQL
// Server puts OUTPUT INSERTED before it. For example, table T, assignments "N = N + 1", where "Id
// = 3" and column N give "UPDATE T SET N = N + 1 OUTPUT INSERTED.N WHERE Id = 3" on SQL Server.
QString cls2004MotorSQL::UpdateReturning(const QString &table, const QString &assignments, const QString &where,
                                         const QString &column) const
{
    if (m_sqlEngine == MotorAccess)
        return {};
    const QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments;
    if (IsSQLite() || IsPostgreSQL())
        return update + QStringLiteral(" WHERE ") + where + QStringLiteral(" RETURNING ") + column;
    return update + QStringLiteral(" OUTPUT INSERTED.") + column + QStringLiteral(" WHERE ") + where;
}

// The placeholder is wrapped in a cast so that the engine takes the bound value as a number. The
// SQL Server kinds get FLOAT.
QString cls2004MotorSQL::BoundNumber() const
{
    if (IsPostgreSQL())
        return QStringLiteral("CAST(? AS NUMERIC)");
    if (IsSQLite())
        return QStringLiteral("CAST(? AS REAL)");
    if (m_sqlEngine == MotorAccess)
        return QStringLiteral("CDbl(?)");
    return QStringLiteral("CAST(? AS FLOAT)");
}

// Each form gives YYYY-MM-DD in the server's local time. On SQL Server, style 120 is cut to ten
// characters by varchar(10).
QString cls2004MotorSQL::ServerDateText() const
{
    if (IsSQLite())
        return QStringLiteral("strftime('%Y-%m-%d', 'now', 'localtime')");
    if (IsPostgreSQL())
        return QStringLiteral("to_char(LOCALTIMESTAMP, 'YYYY-MM-DD')");
    return QStringLiteral("CONVERT(varchar(10), GETDATE(), 120)");
}

// Hours and minutes only, HH:MM. Style 108 is hh:mi:ss, cut to five characters by varchar(5).
QString cls2004MotorSQL::ServerTimeText() const
{
    if (IsSQLite())
        return QStringLiteral("strftime('%H:%M', 'now', 'localtime')");
    if (IsPostgreSQL())
        return QStringLiteral("to_char(LOCALTIMESTAMP, 'HH24:MI')");
    return QStringLiteral("CONVERT(varchar(5), GETDATE(), 108)");
}

// SQLite and PostgreSQL return text in the 19-character form of their DateTime columns, while SQL
// Server returns a datetime value.
QString cls2004MotorSQL::ServerNow() const
{
    if (IsSQLite())
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
    if (IsPostgreSQL())
        return QStringLiteral("to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')");
    return QStringLiteral("GETDATE()");
}

// Every engine but SQLite and PostgreSQL joins with " + ", MotorAccess included.
QString cls2004MotorSQL::Concat(const QStringList &parts) const
{
    const QString op = (IsSQLite() || IsPostgreSQL()) ? QStringLiteral(" || ") : QStringLiteral(" + ");
    return parts.join(op);
}

// Only SQLite spells the function SUBSTR. Every argument is SQL text, with the start counted from
// 1.
QString cls2004MotorSQL::Substring(const QString &expr, const QString &start, const QString &length) const
{
    if (IsSQLite())
        return QStringLiteral("SUBSTR(%1, %2, %3)").arg(expr, start, length);
    return QStringLiteral("SUBSTRING(%1, %2, %3)").arg(expr, start, length);
}

QString cls2004MotorSQL::Coalesce(const QString &expr, const QString &fallback) const
{
    return QStringLiteral("COALESCE(%1, %2)").arg(expr, fallback);
}

// SQLite and PostgreSQL trim trailing spaces first, so the result agrees with SQL Server's LEN,
// which does not count them.
QString cls2004MotorSQL::Length(const QString &expr) const
{
    if (IsSQLite() || IsPostgreSQL())
        return QStringLiteral("LENGTH(RTRIM(%1))").arg(expr);
    return QStringLiteral("LEN(%1)").arg(expr);
}

// A condition that a flags text holds "1" at each 1-based position given; positions must be 1 or
// more. With no positions, the condition is always true. PostgreSQL matches one LIKE from position
// 1; elsewhere a single position compares one character, and several positions match the span from
// the first to the last. For positions {2, 4}, PostgreSQL gets LIKE '_1_1%' and SQL Server gets
// SUBSTRING(expr, 2, 3) LIKE '1_1'.
QString cls2004MotorSQL::FlagsSet(const QString &expr, const QList<int> &positions) const
{
    if (positions.isEmpty())
        return QStringLiteral("1 = 1");
    const int first = *std::min_element(positions.cbegin(), positions.cend());
    const int last = *std::max_element(positions.cbegin(), positions.cend());
    // "_" everywhere but a "1" at each position, from `from` to the last position.
    const auto pattern = [&](int from) {
        QString p(last - from + 1, QLatin1Char('_'));
        for (const int position : positions)
            p[position - from] = QLatin1Char('1');
        return p;
    };
    if (IsPostgreSQL())
        return QStringLiteral("%1 LIKE '%2%'").arg(expr, pattern(1));
    // For the single position 3 this gives SUBSTRING(expr, 3, 1) = '1'; the SQLite form is the
    // same with SUBSTR.
    if (first == last)
        return Substring(expr, QString::number(first), QStringLiteral("1")) + QStringLiteral(" = '1'");
    // The span from the first position to the last taken once: each SUBSTRING walks the text
    // from its start.
    return QStringLiteral("%1 LIKE '%2'")
        .arg(Substring(expr, QString::number(first), QString::number(last - first + 1)), pattern(first));
}

// This counts bytes, not characters. SQLite counts a text's encoded bytes only after a cast to
// BLOB.
QString cls2004MotorSQL::ByteLength(const QString &column) const
{
    if (IsSQLite())
        return QStringLiteral("LENGTH(CAST(%1 AS BLOB))").arg(column);
    if (IsPostgreSQL())
        return QStringLiteral("OCTET_LENGTH(%1)").arg(column);
    return QStringLiteral("DATALENGTH(%1)").arg(column);
}

// Whole days from `from` to `to`, positive when `to` is later. SQLite and PostgreSQL drop any time
// part first, through date() and the cast to date.
QString cls2004MotorSQL::DayDiff(const QString &from, const QString &to) const
{
    if (IsSQLite())
        return QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(from, to);
    if (IsPostgreSQL())
        return QStringLiteral("(CAST(%2 AS date) - CAST(%1 AS date))").arg(from, to);
    return QStringLiteral("DATEDIFF(day, %1, %2)").arg(from, to);
}

// For example, take 10 January in a year whose 1 January is a Wednesday (weekday 3): (10 + 3 - 1)
// / 7 + 1 = 2, which is week 2, since the first Sunday is 5 January.
QString cls2004MotorSQL::WeekOfYear(const QString &dateText) const
{
    // Days before the first Sunday belong to week 1, so the week is the day of the year
    // shifted by the weekday of 1 January (Sunday 0), in whole weeks.
    if (IsSQLite())
        return QStringLiteral(
                   "((CAST(strftime('%j', %1) AS INTEGER) + CAST(strftime('%w', %1, 'start of year') AS INTEGER) "
                   "- 1) / 7 + 1)")
            .arg(dateText);
    // NULLIF turns an empty text into NULL, so an empty date gives NULL rather than a cast error.
    if (IsPostgreSQL())
        return QStringLiteral("((CAST(EXTRACT(DOY FROM CAST(NULLIF(%1, '') AS date)) AS INTEGER) "
                              "+ CAST(EXTRACT(DOW FROM date_trunc('year', CAST(NULLIF(%1, '') AS date))) AS INTEGER) - "
                              "1) / 7 + 1)")
            .arg(dateText);
    // The text must be in the style 120 form, yyyy-mm-dd.
    return QStringLiteral("DATEPART(WW, CONVERT(DateTime, %1, 120))").arg(dateText);
}

// SQLite and PostgreSQL make a permanent table with CREATE TABLE AS. `rest` is whatever follows
// the column list, such as the FROM clause.
QString cls2004MotorSQL::SelectInto(const QString &columns, const QString &table, const QString &rest) const
{
    if (IsSQLite() || IsPostgreSQL())
        return QStringLiteral("CREATE TABLE %1 AS SELECT %2 %3").arg(table, columns, rest);
    return QStringLiteral("SELECT %1 INTO %2 %3").arg(columns, table, rest);
}

// 'U' limits the test to user tables, so a view of the same name is not dropped.
QString cls2004MotorSQL::DropTableIfExists(const QString &table) const
{
    if (IsSQLite() || IsPostgreSQL())
        return QStringLiteral("DROP TABLE IF EXISTS ") + table;
    // DROP ... IF EXISTS arrived with SQL Server 2016; plants still run older servers.
    return QStringLiteral("IF OBJECT_ID('%1', 'U') IS NOT NULL DROP TABLE %1").arg(table);
}

// On SQL Server the leading # makes a temporary table that belongs to the session. Elsewhere the
// name stays as it is, and the TEMPORARY keyword of the statements below does that work.
QString cls2004MotorSQL::TempTableName(const QString &table) const
{
    if (IsSQLite() || IsPostgreSQL())
        return table;
    return QLatin1Char('#') + table;
}

// Two statements to run in order: the first drops any earlier copy in the session, and the second
// creates the table empty with `columns` as its column list. SQL Server looks the # name up in
// tempdb.
QStringList cls2004MotorSQL::RecreateTempTable(const QString &table, const QString &columns) const
{
    const QString name = TempTableName(table);
    if (IsSQLite() || IsPostgreSQL())
        return {QStringLiteral("DROP TABLE IF EXISTS ") + name,
                QStringLiteral("CREATE TEMPORARY TABLE %1 ( %2 )").arg(name, columns)};
    return {QStringLiteral("IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1").arg(name),
            QStringLiteral("CREATE TABLE %1 ( %2 )").arg(name, columns)};
}

// Like SelectInto, but into the session's temporary table named by TempTableName.
QString cls2004MotorSQL::SelectIntoTemp(const QString &columns, const QString &table, const QString &rest) const
{
    const QString name = TempTableName(table);
    if (IsSQLite() || IsPostgreSQL())
        return QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT %2 %3").arg(name, columns, rest);
    return QStringLiteral("SELECT %1 INTO %2 %3").arg(columns, name, rest);
}

// Reads a text as a number, and gives 0 for NULL, for empty text and for anything not shaped like
// a plain decimal number of at most 15 characters. A comma is taken as the decimal mark. For
// example, " 12,5 " gives 12.5, while "1.234,5" has two separators and gives 0, and so does "abc".
QString cls2004MotorSQL::NumberOrZero(const QString &textExpr) const
{
    const QString t = QStringLiteral("TRIM(COALESCE(%1, ''))").arg(textExpr);
    const QString decimal = QStringLiteral("REPLACE(%1, ',', '.')").arg(t);
    // The pattern admits an optional sign, then digits with at most one separator and optional
    // decimals, or a separator followed by digits.
    if (IsPostgreSQL())
        return QStringLiteral("(CASE WHEN %1 ~ '^[-+]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$' AND LENGTH(%1) <= 15 "
                              "THEN CAST(%2 AS NUMERIC(19,4)) ELSE 0 END)")
            .arg(t, decimal);
    // The other engines have no regular expressions: a digit somewhere, a sign or digit or
    // separator first, nothing but digits and separators after it, and one separator at most.
    const QString separadores = QStringLiteral("(LENGTH(%1) - LENGTH(REPLACE(REPLACE(%1, ',', ''), '.', '')))").arg(t);
    // GLOB is case-sensitive and matches the whole text. '*[0-9]*' asks for a digit anywhere, and
    // '*[^0-9.,]*' finds any other character after the first.
    if (IsSQLite())
        return QStringLiteral("(CASE WHEN %1 GLOB '*[0-9]*' AND SUBSTR(%1, 1, 1) GLOB '[-+0-9.,]' "
                              "AND NOT SUBSTR(%1, 2) GLOB '*[^0-9.,]*' AND %3 <= 1 AND LENGTH(%1) <= 15 "
                              "THEN CAST(%2 AS NUMERIC) ELSE 0 END)")
            .arg(t, decimal, separadores);
    // LTRIM and RTRIM stand in for TRIM here. SUBSTRING from 2 for 15 characters covers the rest
    // of any text that passes the 15-character test, and the value is cast to money.
    const QString t2 = QStringLiteral("LTRIM(RTRIM(COALESCE(%1, '')))").arg(textExpr);
    return QStringLiteral("(CASE WHEN %1 LIKE '%[0-9]%' AND LEFT(%1, 1) LIKE '[-+0-9.,]' "
                          "AND SUBSTRING(%1, 2, 15) NOT LIKE '%[^0-9.,]%' "
                          "AND LEN(%1) - LEN(REPLACE(REPLACE(%1, ',', ''), '.', '')) <= 1 AND LEN(%1) <= 15 "
                          "THEN CAST(REPLACE(%1, ',', '.') AS money) ELSE 0 END)")
        .arg(t2);
}

// 'V' limits the test to views.
QString cls2004MotorSQL::DropViewIfExists(const QString &view) const
{
    if (IsSQLite() || IsPostgreSQL())
        return QStringLiteral("DROP VIEW IF EXISTS ") + view;
    return QStringLiteral("IF OBJECT_ID('%1', 'V') IS NOT NULL DROP VIEW %1").arg(view);
}

// Maps a portable column type to the engine's type text. `size` sets only the length of Text, and
// 0 or less gives 255. On SQLite and PostgreSQL, Date and DateTime are text of 10 and 19
// characters; on MotorAccess and the SQL Server kinds they are DATETIME. Each engine's switch
// returns for every ColumnType, so the final empty return is reached only for a value outside the
// enumeration.
QString cls2004MotorSQL::ColumnTypeName(ColumnType type, int size) const
{
    const QString n = QString::number(size > 0 ? size : 255);
    if (IsSQLite()) {
        switch (type) {
        case ColumnType::Identity: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::Int: return QStringLiteral("INTEGER");
        case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
        case ColumnType::Money: return QStringLiteral("NUMERIC");
        case ColumnType::Float: return QStringLiteral("REAL");
        // SQL Server compares texts without regard to case; so must SQLite.
        case ColumnType::Text: return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(n);
        case ColumnType::Memo: return QStringLiteral("TEXT COLLATE NOCASE");
        case ColumnType::Date: return QStringLiteral("VARCHAR(10)");
        case ColumnType::DateTime: return QStringLiteral("VARCHAR(19)");
        case ColumnType::Blob: return QStringLiteral("BLOB");
        }
    } else if (IsPostgreSQL()) {
        switch (type) {
        case ColumnType::Identity: return QStringLiteral("SERIAL");
        case ColumnType::Int: return QStringLiteral("INTEGER");
        case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
        case ColumnType::Money: return QStringLiteral("NUMERIC(19,4)");
        case ColumnType::Float: return QStringLiteral("DOUBLE PRECISION");
        case ColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(n);
        case ColumnType::Memo: return QStringLiteral("TEXT");
        case ColumnType::Date: return QStringLiteral("VARCHAR(10)");
        case ColumnType::DateTime: return QStringLiteral("VARCHAR(19)");
        case ColumnType::Blob: return QStringLiteral("BYTEA");
        }
    } else if (m_sqlEngine == MotorAccess) {
        switch (type) {
        case ColumnType::Identity: return QStringLiteral("COUNTER");
        case ColumnType::Int: return QStringLiteral("LONG");
        case ColumnType::SmallInt: return QStringLiteral("SHORT");
        case ColumnType::Money: return QStringLiteral("CURRENCY");
        case ColumnType::Float: return QStringLiteral("DOUBLE");
        case ColumnType::Text: return QStringLiteral("TEXT(%1)").arg(n);
        case ColumnType::Memo: return QStringLiteral("MEMO");
        case ColumnType::Date:
        case ColumnType::DateTime: return QStringLiteral("DATETIME");
        case ColumnType::Blob: return QStringLiteral("LONGBINARY");
        }
    }
    switch (type) {
    case ColumnType::Identity: return QStringLiteral("INT IDENTITY(1,1)");
    case ColumnType::Int: return QStringLiteral("INT");
    case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
    case ColumnType::Money: return QStringLiteral("MONEY");
    case ColumnType::Float: return QStringLiteral("FLOAT");
    case ColumnType::Text: return QStringLiteral("NVARCHAR(%1)").arg(n);
    case ColumnType::Memo: return QStringLiteral("NVARCHAR(MAX)");
    case ColumnType::Date:
    case ColumnType::DateTime: return QStringLiteral("DATETIME");
    case ColumnType::Blob: return QStringLiteral("VARBINARY(MAX)");
    }
    return {};
}

// PostgreSQL lowers both sides, which the LOWER(column) key of a noCase index serves. SQL Server
// relies on its collation.
QString cls2004MotorSQL::EqualsNoCase(const QString &left, const QString &right) const
{
    if (IsSQLite())
        return QStringLiteral("%1 = %2 COLLATE NOCASE").arg(left, right);
    if (IsPostgreSQL())
        return QStringLiteral("LOWER(%1) = LOWER(%2)").arg(left, right);
    return QStringLiteral("%1 = %2").arg(left, right);
}

// Builds an IN list of `count` placeholders, bound in order. A count of 0 or less gives a
// condition that no row meets. For example, on PostgreSQL two values give "LOWER(c) IN (SELECT
// LOWER(v) FROM (VALUES (?), (?)) AS vorta_lista(v))".
QString cls2004MotorSQL::InNoCase(const QString &column, int count) const
{
    if (count <= 0)
        return QStringLiteral("1 = 0");
    QStringList marks;
    marks.reserve(count);
    if (IsPostgreSQL()) {
        // The values lowered once, in a subquery: a prepared statement's generic plan would
        // otherwise lower every one of them again for each row it filters.
        for (int i = 0; i < count; ++i)
            marks << QStringLiteral("(?)");
        return QStringLiteral("LOWER(%1) IN (SELECT LOWER(v) FROM (VALUES %2) AS vorta_lista(v))")
            .arg(column, marks.join(QStringLiteral(", ")));
    }
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    // SQLite compares in the column's NOCASE collation (and its index serves it); SQL
    // Server's collation ignores case.
    return column + (IsSQLite() ? QStringLiteral(" COLLATE NOCASE IN (") : QStringLiteral(" IN (")) +
        marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// `pattern` is pasted as SQL text, so a literal must come quoted or as a placeholder.
QString cls2004MotorSQL::LikeNoCase(const QString &expr, const QString &pattern) const
{
    if (IsPostgreSQL())
        return QStringLiteral("%1 ILIKE %2").arg(expr, pattern);
    // SQLite's LIKE ignores case already; SQL Server's collation does.
    return QStringLiteral("%1 LIKE %2").arg(expr, pattern);
}

// Only PostgreSQL casts; the other engines return the expression as it is.
QString cls2004MotorSQL::TextOf(const QString &expr) const
{
    if (IsPostgreSQL())
        return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    return expr;
}

// Both names are checked before either is pasted. For database Arq and table Doc, SQLite and
// PostgreSQL get "Arq.Doc" and the others get "Arq..Doc", where ".." leaves the schema to the
// other database's default.
QString cls2004MotorSQL::CrossDatabaseName(const QString &database, const QString &table) const
{
    if (!IsPlainName(database))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Invalid database name \"%1\".").arg(database));
    if (!IsPlainName(table))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid table name \"%1\".").arg(table));
    // SQLite reaches a second database by ATTACH, PostgreSQL by a schema of that name.
    if (IsSQLite() || IsPostgreSQL())
        return database + QLatin1Char('.') + table;
    return database + QStringLiteral("..") + table;
}

// The checks of CrossDatabaseName run even where its result is replaced. The brackets let SQL
// Server take a database name that is also a reserved word.
QString cls2004MotorSQL::CrossDatabaseNameBracketed(const QString &database, const QString &table) const
{
    const QString name = CrossDatabaseName(database, table);
    if (IsSQLite() || IsPostgreSQL())
        return name;
    return QLatin1Char('[') + database + QStringLiteral("]..") + table;
}

// Empty unless OtherDatabasesAreFiles. The file path is bound to the placeholder, and `name`
// becomes the prefix that CrossDatabaseName writes.
QString cls2004MotorSQL::AttachDatabase(const QString &name) const
{
    if (!OtherDatabasesAreFiles())
        return {};
    if (!IsPlainName(name))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid database name \"%1\".").arg(name));
    return QStringLiteral("ATTACH DATABASE ? AS ") + name;
}

// Counts the attached databases of that name, without regard to case; a count above 0 means that
// the name is already attached.
QString cls2004MotorSQL::AttachedDatabaseQuery() const
{
    if (!OtherDatabasesAreFiles())
        return {};
    return QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ? COLLATE NOCASE");
}

// Empty on every engine but PostgreSQL, where IF NOT EXISTS makes a repeated call harmless.
QString cls2004MotorSQL::CreateSchema(const QString &name) const
{
    if (!IsPostgreSQL())
        return {};
    if (!IsPlainName(name))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid database name \"%1\".").arg(name));
    return QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + name;
}

// Without LOCAL, the search path holds for the rest of the session, so unqualified names resolve
// in that schema.
QString cls2004MotorSQL::UseSchema(const QString &name) const
{
    if (!IsPostgreSQL())
        return {};
    if (!IsPlainName(name))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid database name \"%1\".").arg(name));
    return QStringLiteral("SET search_path TO ") + name;
}

// On PostgreSQL the schema name is pasted lower-cased inside quotes, so that it matches the folded
// name the catalogue holds. The table name is bound to the placeholder on every engine.
QString cls2004MotorSQL::TableExistsInDatabaseQuery(const QString &database) const
{
    if (!IsPlainName(database))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Invalid database name \"%1\".").arg(database));
    // The store's name is a prefix on SQLite and SQL Server; PostgreSQL keeps it as a schema,
    // whose unquoted name the catalogue holds in lower case.
    if (IsSQLite())
        return QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type IN ('table', 'view') "
                              "AND name = ? COLLATE NOCASE")
            .arg(database);
    if (IsPostgreSQL())
        return QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '%1' "
                              "AND LOWER(table_name) = LOWER(?)")
            .arg(database.toLower());
    return QStringLiteral("SELECT COUNT(*) FROM %1.INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?").arg(database);
}

// PRIMARY KEY is appended only where IdentityIsKey is false.
QString cls2004MotorSQL::IdentityKeyColumn() const
{
    const QString identity = ColumnTypeName(ColumnType::Identity);
    return IdentityIsKey() ? identity : identity + QStringLiteral(" PRIMARY KEY");
}

// Empty on SQLite, where the caller has nothing to run. For example, a Text of 40 gives "ALTER
// TABLE T ALTER COLUMN C TYPE VARCHAR(40)" on PostgreSQL, and the same without TYPE and with
// NVARCHAR(40) on SQL Server.
QString cls2004MotorSQL::AlterColumnType(const QString &table, const QString &column, ColumnType type, int size) const
{
    // SQLite keeps no declared width; PostgreSQL alone wants TYPE before the new type.
    if (IsSQLite())
        return {};
    return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + column + u' ' +
        (IsPostgreSQL() ? QStringLiteral("TYPE ") : QString()) + ColumnTypeName(type, size);
}

// Only MotorAccess writes the COLUMN keyword.
QString cls2004MotorSQL::AddColumnClause() const
{
    return m_sqlEngine == MotorAccess ? QStringLiteral(" ADD COLUMN ") : QStringLiteral(" ADD ");
}

QString cls2004MotorSQL::IndexKeyNoCase(const QString &column) const
{
    return IsPostgreSQL() ? QStringLiteral("LOWER(%1)").arg(column) : column;
}

// Statements to run at the start of a read-only transaction. On PostgreSQL the statement must come
// before the transaction's first query. The SQL Server kinds and MotorAccess get none.
QStringList cls2004MotorSQL::ReadOnlyTransactionBegin() const
{
    // SQLite has no read-only transaction; the connection's query_only setting stands in for
    // one, and must be set back before the connection goes on.
    if (IsSQLite())
        return {QStringLiteral("PRAGMA query_only = ON")};
    if (IsPostgreSQL())
        return {QStringLiteral("SET TRANSACTION READ ONLY")};
    return {};
}

// Only SQLite has a setting to turn back.
QStringList cls2004MotorSQL::ReadOnlyTransactionEnd() const
{
    if (IsSQLite())
        return {QStringLiteral("PRAGMA query_only = OFF")};
    return {};
}

// Two placeholders, table then column. PostgreSQL looks only in the current schema and compares
// both names in lower case.
QString cls2004MotorSQL::ColumnExistsQuery() const
{
    if (IsSQLite())
        return QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE");
    if (IsPostgreSQL())
        return QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                              "AND LOWER(table_name) = LOWER(?) AND LOWER(column_name) = LOWER(?)");
    return QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? AND COLUMN_NAME = ?");
}

// On SQLite a view of that name also counts as an existing table.
QString cls2004MotorSQL::TableExistsQuery() const
{
    if (IsSQLite())
        return QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE");
    if (IsPostgreSQL())
        return QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                              "AND LOWER(table_name) = LOWER(?)");
    return QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?");
}

// Lists base tables as the column NOME, in name order. It leaves out names that begin with
// `semPrefixo`, in any case; a prefix that is not a plain name is dropped, which leaves no filter.
// The filter is built with %2 left open and given each engine's column name. For example, prefix
// tmp on SQLite gives " AND UPPER(name) NOT LIKE 'TMP%'".
QString cls2004MotorSQL::BaseTablesQuery(const QString &semPrefixo) const
{
    // The prefix is ours, never the operator's; it is still kept to a plain name.
    const QString prefixo = IsPlainName(semPrefixo) ? semPrefixo : QString();
    // PostgreSQL keeps unquoted names in lower case and compares LIKE with case.
    const QString fora =
        prefixo.isEmpty() ? QString() : QStringLiteral(" AND UPPER(%2) NOT LIKE '%1%'").arg(prefixo.toUpper());
    if (IsSQLite())
        return QStringLiteral(
                   "SELECT name AS NOME FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'") +
            fora.arg(QStringLiteral("name")) + QStringLiteral(" ORDER BY name");
    const QString esquema = IsPostgreSQL() ? QStringLiteral(" AND table_schema = current_schema()") : QString();
    return QStringLiteral("SELECT TABLE_NAME AS NOME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE'") +
        esquema + fora.arg(QStringLiteral("TABLE_NAME")) + QStringLiteral(" ORDER BY TABLE_NAME");
}

// Looks an index up by name only, in any table. PostgreSQL compares with the lowered name, because
// IndexStatement writes the name unquoted.
QString cls2004MotorSQL::IndexExistsQuery() const
{
    if (IsSQLite())
        return QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE");
    // Unquoted names are folded to lower case by PostgreSQL.
    if (IsPostgreSQL())
        return QStringLiteral(
            "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = LOWER(?)");
    return QStringLiteral("SELECT COUNT(*) FROM sys.indexes WHERE name = ?");
}

// Each existence helper binds its values in order and is true when the returned count is above 0.
bool cls2004MotorSQL::IndexExists(Connection &db, const QString &index) const
{
    return db.Scalar(IndexExistsQuery(), {index}).toInt() > 0;
}

bool cls2004MotorSQL::ColumnExists(Connection &db, const QString &table, const QString &column) const
{
    return db.Scalar(ColumnExistsQuery(), {table, column}).toInt() > 0;
}

bool cls2004MotorSQL::TableExists(Connection &db, const QString &table) const
{
    return db.Scalar(TableExistsQuery(), {table}).toInt() > 0;
}

bool cls2004MotorSQL::IsPlainName(const QString &name)
{
    return Connection::IsPlainIdentifier(name);
}

// With this setting, PostgreSQL plans each run of a prepared statement with its bound values
// instead of a generic plan. The other engines get an empty string.
QString cls2004MotorSQL::PlanForEachRun() const
{
    return IsPostgreSQL() ? QStringLiteral("SET plan_cache_mode = force_custom_plan") : QString();
}
