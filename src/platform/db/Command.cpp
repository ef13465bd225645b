#include "Command.h"

#include "Connection.h"
#include "DbError.h"

Connection &Command::connection() const
{
    if (m_db == nullptr)
        throw DbError(QStringLiteral("The command has no connection: ") + m_sql);
    return *m_db;
}

Recordset Command::Open(const QVariantList &params) const
{
    return connection().Query(m_sql, params);
}

int Command::Execute(const QVariantList &params) const
{
    return connection().Execute(m_sql, params);
}
