/*
 * Copies every row of an executed QSqlQuery into memory as one row-major list of QVariant values,
 * together with the column names. On PostgreSQL the names come from libpq's result; elsewhere they
 * come from the query's record. A current-row index walks the rows. Each typed reader goes through
 * column, which turns a name into an index, and cell, which checks the row and column before
 * reading. A name that is not there, or a read at EOF, throws DbError rather than giving an empty
 * value.
 */
#include "Recordset.h"

#include "DbError.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>

QStringList Recordset::ColumnNames(const QSqlQuery &query)
{
    // Qt's PostgreSQL driver builds a whole record (a typed field per column) to give the
    // names, which for a wide row cost more than its values; libpq's result has them.
    if (query.isActive() && query.isSelect() && query.driver() &&
        query.driver()->dbmsType() == QSqlDriver::PostgreSQL && query.result()) {
        const QVariant handle = query.result()->handle();
        // Qt names the type by the struct behind libpq's typedef.
        if (handle.isValid() &&
            (qstrcmp(handle.typeName(), "PGresult*") == 0 || qstrcmp(handle.typeName(), "pg_result*") == 0)) {
            // The variant holds the PGresult pointer itself; a null pointer falls through to the
            // record path.
            if (const PGresult *result = *static_cast<PGresult *const *>(handle.constData())) {
                const int n = PQnfields(result);
                QStringList names;
                names.reserve(n);
                for (int i = 0; i < n; ++i)
                    names.append(QString::fromUtf8(PQfname(result, i)));
                return names;
            }
        }
    }
    // Other drivers, or a handle of another type, give the names from the record.
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names.append(rec.fieldName(i));
    return names;
}

Recordset Recordset::FromQuery(QSqlQuery &query)
{
    return FromQuery(query, ColumnNames(query));
}

Recordset Recordset::FromQuery(QSqlQuery &query, const QStringList &names)
{
    Recordset rs;
    rs.m_names = names;
    const int n = static_cast<int>(names.size());
    // Consumes the query, appending each row in column order, so row r, column c lands at r * n +
    // c; with no rows the names stay and the recordset is empty.
    while (query.next()) {
        if (rs.m_rowCount == 0)
            rs.m_values.reserve(n);
        for (int i = 0; i < n; ++i)
            rs.m_values.append(query.value(i));
        ++rs.m_rowCount;
    }
    return rs;
}

void Recordset::MoveNext()
{
    // Stops at the row count, so EOF, once reached, stays true however often MoveNext is called.
    if (m_current < m_rowCount)
        ++m_current;
}

int Recordset::FieldIndex(const QString &name) const
{
    // Texts of different lengths never match even case-insensitively (Qt folds one code
    // unit at a time); wide rows are read field by field, so most names are passed over
    // without comparing.
    for (int i = 0; i < m_names.size(); ++i) {
        const QString &candidate = m_names.at(i);
        // The first match is returned, so of two columns with the same name only the earlier one
        // is reachable by name.
        if (candidate.size() == name.size() && candidate.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Recordset::column(const QString &field) const
{
    const int i = FieldIndex(field);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection: field \"%1\"").arg(field));
    return i;
}

const QVariant &Recordset::cell(int c) const
{
    // For Value(int) EOF is reported before a bad column; Value(name) has already resolved the
    // name in column, so an unknown name throws first.
    if (IsEOF())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (c < 0 || c >= m_names.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection: column %1").arg(c));
    // Row-major: with 3 columns, row 2 column 1 is element 2 * 3 + 1 = 7.
    return m_values.at(m_current * m_names.size() + c);
}

QVariant Recordset::Value(const QString &field) const
{
    return cell(column(field));
}

QVariant Recordset::Value(int c) const
{
    return cell(c);
}

bool Recordset::IsNull(const QString &field) const
{
    return Value(field).isNull();
}

QString Recordset::Text(const QString &field) const
{
    return ToText(Value(field));
}

QString Recordset::Text(int c) const
{
    return ToText(Value(c));
}

QString Recordset::ToText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    // Shortest form that reads back as the same double: 2.5 gives "2.5", 3.0 gives "3";
    // QString::number ignores the user's locale.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight shows as its date only, so date columns handed back as
        // date-times read like dates.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return value.toString();
    }
}

qint64 Recordset::Int(const QString &field) const
{
    const QVariant v = Value(field);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok)
        return i;
    // A value that is not an integer is tried as decimal text and truncated toward zero: " 12.7 "
    // gives 12, "-0.5" gives 0; anything else gives 0.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? static_cast<qint64>(d) : 0;
}

double Recordset::Double(const QString &field) const
{
    const QVariant v = Value(field);
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

bool Recordset::Bool(const QString &field) const
{
    // Goes through Int, so "0.5" reads false, and a text such as "true" reads 0, also false.
    return Int(field) != 0;
}

QDate Recordset::Date(const QString &field) const
{
    const QVariant v = Value(field);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Only the first 10 characters are parsed, so a timestamp text still gives its date; any other
    // form gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}
