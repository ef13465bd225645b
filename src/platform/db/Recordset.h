#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// The rows of a query, fetched into memory so that the connection is free again at once.
// Fields are found by name case-insensitively (PostgreSQL hands back lower-case names).
// Reading follows the recordset the system's code was written against: a current row
// moved with MoveNext, EOF after the last row.
class Recordset
{
public:
    Recordset() = default;

    // Reads every row of an executed query.
    static Recordset FromQuery(QSqlQuery &query);
    // The same, with the names of the query's columns known already (the connection keeps
    // them with a prepared statement): Qt's PostgreSQL driver builds the whole record anew
    // each time it is asked, which cost more than reading a short row.
    static Recordset FromQuery(QSqlQuery &query, const QStringList &names);
    // The names of the columns of an executed query, in order.
    static QStringList ColumnNames(const QSqlQuery &query);

    int RecordCount() const { return static_cast<int>(m_rowCount); }
    bool IsEmpty() const { return m_rowCount == 0; }
    bool IsEOF() const { return m_current >= m_rowCount; }
    void MoveFirst() { m_current = 0; }
    void MoveNext();
    int CurrentRow() const { return static_cast<int>(m_current); }
    void Move(int row) { m_current = row; }

    QStringList FieldNames() const { return m_names; }
    int FieldCount() const { return static_cast<int>(m_names.size()); }
    // -1 when the recordset has no such field.
    int FieldIndex(const QString &name) const;

    // Values of the current row. An unknown field name throws DbError: the statement and the
    // code disagree, which must not pass as an empty value.
    QVariant Value(const QString &field) const;
    QVariant Value(int column) const;
    bool IsNull(const QString &field) const;
    // NULL reads as ""; numbers in the C locale; dates as yyyy-MM-dd; date-times with a
    // time of day as "yyyy-MM-dd HH:mm:ss".
    QString Text(const QString &field) const;
    QString Text(int column) const;
    // NULL and text that is not a number read as 0.
    qint64 Int(const QString &field) const;
    double Double(const QString &field) const;
    bool Bool(const QString &field) const;
    // NULL and text that is not a date read as an invalid QDate.
    QDate Date(const QString &field) const;

    // Direct access by row, for models that show every row.
    QVariant At(int row, int column) const { return m_values.at(row * m_names.size() + column); }

    static QString ToText(const QVariant &value);

private:
    int column(const QString &field) const;
    const QVariant &cell(int column) const;

    QStringList m_names;
    // Row after row in one block: one allocation for the whole result, not one per row.
    QList<QVariant> m_values;
    qsizetype m_rowCount = 0;
    qsizetype m_current = 0;
};
