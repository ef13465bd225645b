#pragma once

#include "Recordset.h"

#include <QString>
#include <QVariantList>

class Connection;

// A statement with positional "?" parameters bound to a connection, kept to be run many
// times: the place of the platform's prepared command objects. The connection keeps the
// statement prepared once it has run, so each run only binds its values.
//
// The connection is the caller's and must outlive every run. Running a command that has
// no connection throws DbError; a failing statement throws DbError as Connection does.
class Command
{
public:
    Command() = default;

    void setCommandText(const QString &sql) { m_sql = sql; }
    QString CommandText() const { return m_sql; }
    void setActiveConnection(Connection *db) { m_db = db; }
    Connection *ActiveConnection() const { return m_db; }
    void setPrepared(bool on) { m_prepared = on; }
    bool Prepared() const { return m_prepared; }

    // Runs a query with the values for its "?" in order.
    Recordset Open(const QVariantList &params) const;
    // Runs a statement and returns the number of rows it changed.
    int Execute(const QVariantList &params) const;

private:
    Connection &connection() const;

    QString m_sql;
    Connection *m_db = nullptr;
    bool m_prepared = false;
};
