#pragma once

#include "cls2004MotorSQL.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Connection;

// A column of a table the system writes. Numeric columns default to 0 so that rows inserted
// with a few columns can later be updated with "col = col + q".
struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Int;
    int size = 0; // length of Text columns
    bool nullable = true;
    QString defaultValue; // an SQL literal, "" for none
};

struct IndexDef
{
    QString name;
    QStringList columns;
    bool unique = false;
    // The columns are compared without regard to case (cls2004MotorSQL::EqualsNoCase,
    // InNoCase): on PostgreSQL the index is on LOWER(column) of each text column, which is
    // what those comparisons read; SQLite's text columns are NOCASE and SQL Server's
    // collation ignores case, so there the index is the plain one.
    bool noCase = false;
    // A partial index: only the rows that meet this condition, written for the dialect. A
    // query reaches it by repeating the condition word for word. SQLite and PostgreSQL keep
    // it; SQL Server's filtered indexes take no functions, so there the index holds every row.
    std::function<QString(const cls2004MotorSQL &)> where;
};

// A table as data: rendered into DDL for the connected engine.
class TableDef
{
public:
    explicit TableDef(const QString &name = {})
        : m_name(name)
    {
    }

    // Builders; each returns the table so that definitions read as one expression.
    TableDef &Identity(const QString &column);
    TableDef &Int(const QString &column, bool nullable = false);
    TableDef &SmallInt(const QString &column, bool nullable = false);
    TableDef &Money(const QString &column, bool nullable = false);
    TableDef &Float(const QString &column, bool nullable = false);
    TableDef &Text(const QString &column, int size, bool nullable = true, const QString &defaultValue = {});
    TableDef &Memo(const QString &column);
    TableDef &Date(const QString &column);
    TableDef &DateTime(const QString &column);
    TableDef &Blob(const QString &column);
    TableDef &Column(const ColumnDef &column);
    TableDef &Key(const QStringList &columns);
    TableDef &Index(const QString &name, const QStringList &columns, bool unique = false);
    // An index for columns compared without regard to case (see IndexDef::noCase); a unique
    // one refuses two values that differ only in case.
    TableDef &IndexNoCase(const QString &name, const QStringList &columns, bool unique = false);
    // A partial index (see IndexDef::where).
    TableDef &IndexWhere(const QString &name, const QStringList &columns,
                         std::function<QString(const cls2004MotorSQL &)> where);
    TableDef &Index(const IndexDef &index);

    QString Name() const { return m_name; }
    const QList<ColumnDef> &Columns() const { return m_columns; }
    QStringList PrimaryKey() const { return m_key; }
    const QList<IndexDef> &Indexes() const { return m_indexes; }
    const ColumnDef *FindColumn(const QString &name) const;

    // CREATE TABLE and CREATE INDEX statements for the dialect's engine, one per entry.
    QStringList CreateStatements(const cls2004MotorSQL &dialect) const;
    QString IndexStatement(const IndexDef &index, const cls2004MotorSQL &dialect) const;
    // The type text of one column (for ALTER TABLE ... ADD in self-upgrades).
    static QString ColumnSql(const ColumnDef &column, const cls2004MotorSQL &dialect);

private:
    QString m_name;
    QList<ColumnDef> m_columns;
    QStringList m_key;
    QList<IndexDef> m_indexes;
};

// The tables of every subsystem. Each subsystem adds its own definitions; the
// administrator's tool creates them on an empty database of any engine.
class SchemaCatalogue
{
public:
    // Adds a table; a second table of the same name (case-insensitively) replaces the first.
    void Add(const TableDef &table);
    const QList<TableDef> &Tables() const { return m_tables; }
    const TableDef *Find(const QString &name) const;
    // Adds the columns and indexes of `extra` that the table of that name lacks (the whole
    // of `extra` when there is no such table yet), so that subsystems completing one table
    // may be gathered in any order.
    void Complete(const TableDef &extra);

    // Creates every table that does not exist yet; returns the names it created.
    // Throws DbError on failure (the tables made so far stay).
    QStringList Create(Connection &db, const cls2004MotorSQL &dialect) const;
    // Gives the tables that exist already the columns and indexes of the catalogue that they
    // lack, so that a database made by an earlier version gains what this one reads and the
    // indexes its queries rely on. Nothing that exists is changed or dropped. Returns what it
    // added ("Table.Column", index names). Throws DbError naming the table on failure.
    QStringList AddMissing(Connection &db, const cls2004MotorSQL &dialect) const;

private:
    QList<TableDef> m_tables;
};
