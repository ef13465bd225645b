#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QStringList>

// The rows of a query, each as its fields' texts joined by "|".
inline QStringList Linhas(Connection &db, const QString &sql)
{
    QStringList r;
    for (Recordset rs = db.Query(sql); !rs.IsEOF(); rs.MoveNext()) {
        QStringList c;
        for (int i = 0; i < rs.FieldCount(); ++i)
            c << rs.Text(i);
        r << c.join(QLatin1Char('|'));
    }
    return r;
}
