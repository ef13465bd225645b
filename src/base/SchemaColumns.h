#pragma once

#include "SchemaCatalogue.h"

#include <initializer_list>

// Adds a run of columns of one portable type to a table, in the order given: the ERP's
// tables carry long lists of quantities, ids and flags that differ only in name.
// Numeric columns default to 0 (see TableDef); `nullable` keeps NULLs where the ERP's own
// rows hold them.
inline void AddColumns(TableDef &table, ColumnType type, std::initializer_list<const char *> names,
                       bool nullable = false)
{
    for (const char *name : names) {
        const QString column = QString::fromLatin1(name);
        switch (type) {
        case ColumnType::Int: table.Int(column, nullable); break;
        case ColumnType::SmallInt: table.SmallInt(column, nullable); break;
        case ColumnType::Money: table.Money(column, nullable); break;
        case ColumnType::Float: table.Float(column, nullable); break;
        case ColumnType::Date: table.Date(column); break;
        case ColumnType::Memo: table.Memo(column); break;
        default: table.Column(ColumnDef {column, type, 0, nullable, {}}); break;
        }
    }
}

// Text columns of one length.
inline void AddTextColumns(TableDef &table, int size, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        table.Text(QString::fromLatin1(name), size);
}

// The audit columns of the ERP's rows: creation date, date of the last change, operator.
inline void AddAuditColumns(TableDef &table)
{
    table.Date(QStringLiteral("Registo")).Date(QStringLiteral("ControloData")).Text(QStringLiteral("ControloUser"), 10);
}
