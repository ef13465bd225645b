/*
 * Turns table definitions held as data into DDL for one engine and applies them to a database.
 * TableDef collects columns, a primary key and indexes through chained builders; CreateStatements
 * and IndexStatement render them with the cls2004MotorSQL dialect's type names, case-free index
 * keys and partial-index support. SchemaCatalogue keeps one TableDef per name, compared without
 * regard to case, and merges later definitions with Complete. Its Create makes the tables a
 * database lacks, and AddMissing adds missing columns and indexes to tables that exist. Both ask
 * the database about existence first and rethrow any DbError with the table's name, keeping its
 * SQL state, number and connection-lost flag.
 */
#include "SchemaCatalogue.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QSet>

namespace {

// Int, SmallInt, Money and Float all build their column here, so each of them gets no size and the
// default literal 0.
ColumnDef numeric(const QString &name, ColumnType type, bool nullable)
{
    return ColumnDef {name, type, 0, nullable, QStringLiteral("0")};
}

} // namespace

// Appends in call order, which becomes the column order of CREATE TABLE. A name that is already
// present is not checked, so adding it twice gives two entries; Complete avoids that through
// FindColumn.
TableDef &TableDef::Column(const ColumnDef &column)
{
    m_columns.append(column);
    return *this;
}

// An identity column has no default and is not nullable. ColumnSql writes only its name and type
// text for it.
TableDef &TableDef::Identity(const QString &column)
{
    return Column(ColumnDef {column, ColumnType::Identity, 0, false, {}});
}

TableDef &TableDef::Int(const QString &column, bool nullable)
{
    return Column(numeric(column, ColumnType::Int, nullable));
}

TableDef &TableDef::SmallInt(const QString &column, bool nullable)
{
    return Column(numeric(column, ColumnType::SmallInt, nullable));
}

TableDef &TableDef::Money(const QString &column, bool nullable)
{
    return Column(numeric(column, ColumnType::Money, nullable));
}

TableDef &TableDef::Float(const QString &column, bool nullable)
{
    return Column(numeric(column, ColumnType::Float, nullable));
}

TableDef &TableDef::Text(const QString &column, int size, bool nullable, const QString &defaultValue)
{
    return Column(ColumnDef {column, ColumnType::Text, size, nullable, defaultValue});
}

// Memo, Date, DateTime and Blob columns are always nullable and have no default, so AddMissing
// adds them to tables with rows without changing them.
TableDef &TableDef::Memo(const QString &column)
{
    return Column(ColumnDef {column, ColumnType::Memo, 0, true, {}});
}

TableDef &TableDef::Date(const QString &column)
{
    return Column(ColumnDef {column, ColumnType::Date, 0, true, {}});
}

TableDef &TableDef::DateTime(const QString &column)
{
    return Column(ColumnDef {column, ColumnType::DateTime, 0, true, {}});
}

TableDef &TableDef::Blob(const QString &column)
{
    return Column(ColumnDef {column, ColumnType::Blob, 0, true, {}});
}

// Replaces any earlier key instead of extending it. An empty list means that no PRIMARY KEY
// constraint is written.
TableDef &TableDef::Key(const QStringList &columns)
{
    m_key = columns;
    return *this;
}

TableDef &TableDef::Index(const QString &name, const QStringList &columns, bool unique)
{
    m_indexes.append(IndexDef {name, columns, unique, false, {}});
    return *this;
}

TableDef &TableDef::IndexNoCase(const QString &name, const QStringList &columns, bool unique)
{
    m_indexes.append(IndexDef {name, columns, unique, true, {}});
    return *this;
}

// Built as a non-unique, case-sensitive index. The condition is kept as a function so that it is
// written in the syntax of whichever dialect renders the index.
TableDef &TableDef::IndexWhere(const QString &name, const QStringList &columns,
                               std::function<QString(const cls2004MotorSQL &)> where)
{
    IndexDef i {name, columns, false, false, {}};
    i.where = std::move(where);
    return Index(i);
}

TableDef &TableDef::Index(const IndexDef &index)
{
    m_indexes.append(index);
    return *this;
}

// A linear search, without regard to case. The pointer points into m_columns and holds only until
// the next column is appended.
const ColumnDef *TableDef::FindColumn(const QString &name) const
{
    for (const ColumnDef &c : m_columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// Gives "name TYPE [DEFAULT literal] NULL|NOT NULL". For example, a Money column Total that is not
// nullable gives "Total NUMERIC(19,4) DEFAULT 0 NOT NULL" on PostgreSQL. The default is pasted as
// SQL text, so it must already be a literal the engine accepts.
QString TableDef::ColumnSql(const ColumnDef &column, const cls2004MotorSQL &dialect)
{
    QString sql = column.name + QLatin1Char(' ') + dialect.ColumnTypeName(column.type, column.size);
    if (column.type == ColumnType::Identity)
        return sql;
    if (!column.defaultValue.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + column.defaultValue;
    sql += column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    return sql;
}

// The first statement is CREATE TABLE with every column and the key constraint. One CREATE INDEX
// per index follows, in the order the indexes were added, so each index comes after its table.
QStringList TableDef::CreateStatements(const cls2004MotorSQL &dialect) const
{
    QStringList items;
    QString identity;
    for (const ColumnDef &c : m_columns) {
        items.append(ColumnSql(c, dialect));
        if (c.type == ColumnType::Identity)
            identity = c.name;
    }
    // Where the identity column is the primary key itself, saying so twice is an error.
    const bool keyIsInline = dialect.IdentityIsKey() && !identity.isEmpty();
    // The key becomes a named constraint PK_<table> when the table has no identity column, or when
    // the dialect's identity column is not the key by itself.
    if (!m_key.isEmpty() && !keyIsInline)
        items.append(QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(m_name, m_key.join(QStringLiteral(", "))));

    QStringList statements;
    statements.append(QStringLiteral("CREATE TABLE %1 (%2)").arg(m_name, items.join(QStringLiteral(", "))));
    for (const IndexDef &index : m_indexes)
        statements.append(IndexStatement(index, dialect));
    return statements;
}

// A column of a noCase index takes the dialect's case-free key only when this table declares it
// Text or Memo; other columns, and names not found, stay as written. For example, on PostgreSQL
// IndexNoCase("IX_Nome", {"Nome", "Id"}) on table T with a Text Nome and an Int Id gives "CREATE
// INDEX IX_Nome ON T (LOWER(Nome), Id)".
QString TableDef::IndexStatement(const IndexDef &index, const cls2004MotorSQL &dialect) const
{
    QStringList keys;
    for (const QString &column : index.columns) {
        const ColumnDef *c = FindColumn(column);
        const bool text = c && (c->type == ColumnType::Text || c->type == ColumnType::Memo);
        keys << (index.noCase && text ? dialect.IndexKeyNoCase(column) : column);
    }
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, m_name,
                           keys.join(QStringLiteral(", ")));
    // The WHERE clause is written only when the dialect keeps partial indexes; elsewhere the same
    // name covers every row.
    if (index.where && dialect.PartialIndexes())
        sql += QStringLiteral(" WHERE ") + index.where(dialect);
    return sql;
}

// Replacing in place keeps the table's first position, so Create still makes the tables in the
// order in which they were first added.
void SchemaCatalogue::Add(const TableDef &table)
{
    for (TableDef &t : m_tables) {
        if (t.Name().compare(table.Name(), Qt::CaseInsensitive) == 0) {
            t = table;
            return;
        }
    }
    m_tables.append(table);
}

// Works on a copy and stores it back through Add, because Find returns a pointer into m_tables.
// Columns already present by name and indexes whose name already exists are passed over, so the
// first definition of each wins. The key of `extra` is not taken when the table exists.
void SchemaCatalogue::Complete(const TableDef &extra)
{
    const TableDef *actual = Find(extra.Name());
    if (actual == nullptr) {
        Add(extra);
        return;
    }
    TableDef t = *actual;
    for (const ColumnDef &c : extra.Columns()) {
        if (!t.FindColumn(c.name))
            t.Column(c);
    }
    for (const IndexDef &i : extra.Indexes()) {
        bool existe = false;
        for (const IndexDef &j : t.Indexes())
            existe = existe || j.name.compare(i.name, Qt::CaseInsensitive) == 0;
        if (!existe)
            t.Index(i);
    }
    Add(t);
}

const TableDef *SchemaCatalogue::Find(const QString &name) const
{
    for (const TableDef &t : m_tables) {
        if (t.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Existence is asked of the database for each table, so a run after a partial failure goes on with
// the tables that are still missing. A failing statement ends the run, and this method undoes none
// of the statements before it.
QStringList SchemaCatalogue::Create(Connection &db, const cls2004MotorSQL &dialect) const
{
    QStringList created;
    for (const TableDef &t : m_tables) {
        if (dialect.TableExists(db, t.Name()))
            continue;
        try {
            for (const QString &statement : t.CreateStatements(dialect))
                db.Execute(statement);
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("cannot create table %1: %2").arg(t.Name(), e.Text()), e.SqlState(),
                          e.Number(), e.IsConnectionLost());
        }
        // Only a table whose every statement ran reaches the returned list.
        created.append(t.Name());
    }
    return created;
}

// Tables that do not exist yet are skipped. For each table, every missing column is gathered
// before any index, so an index over a newly added column comes after that column.
QStringList SchemaCatalogue::AddMissing(Connection &db, const cls2004MotorSQL &dialect) const
{
    QStringList added;
    for (const TableDef &t : m_tables) {
        if (!dialect.TableExists(db, t.Name()))
            continue;
        // One statement tells every column the table has (PostgreSQL answers in lower case).
        QSet<QString> existing;
        // A query that can match no row still returns the column names. Both sides are
        // lower-cased, so the test ignores case on every engine.
        for (const QString &name : db.Query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.Name())).FieldNames())
            existing.insert(name.toLower());
        QStringList statements;
        for (const ColumnDef &c : t.Columns()) {
            // An identity cannot be added to rows that exist; such a table is not one of ours.
            if (c.type == ColumnType::Identity || existing.contains(c.name.toLower()))
                continue;
            ColumnDef column = c;
            // The rows already there have no value for a column without a default: it is added
            // as one that may be empty, which every engine accepts on a table with rows.
            if (column.defaultValue.isEmpty())
                column.nullable = true;
            statements.append(
                QStringLiteral("ALTER TABLE %1 ADD %2").arg(t.Name(), TableDef::ColumnSql(column, dialect)));
            // The list is returned only when every statement of every table ran; a throw discards
            // it.
            added.append(t.Name() + QLatin1Char('.') + c.name);
        }
        for (const IndexDef &i : t.Indexes()) {
            // An index is looked up by name alone, not per table, so an index of that name on
            // another table counts as existing.
            if (dialect.IndexExists(db, i.name))
                continue;
            statements.append(t.IndexStatement(i, dialect));
            added.append(i.name);
        }
        // A table's statements run in order. When one fails, the earlier ones stay applied and the
        // later tables are not visited.
        try {
            for (const QString &statement : statements)
                db.Execute(statement);
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("cannot complete table %1: %2").arg(t.Name(), e.Text()), e.SqlState(),
                          e.Number(), e.IsConnectionLost());
        }
    }
    return added;
}
