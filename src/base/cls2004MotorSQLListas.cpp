// The dialect's fragments for the work screens' list tables: a connection's scratch table made
// from a query, and numbers written as SQL Server writes them into text.

#include "cls2004MotorSQL.h"

// SQLite and PostgreSQL build the scratch table straight from the query; otherwise the query's
// rows are copied into the name TempTableName gives, and the query is wrapped as a derived table
// that needs an alias (TZ).
QString cls2004MotorSQL::CreateTempTableAs(const QString &table, const QString &select) const
{
    if (IsSQLite() || IsPostgreSQL())
        return QStringLiteral("CREATE TEMPORARY TABLE %1 AS %2").arg(table, select);
    return QStringLiteral("SELECT * INTO %1 FROM ( %2 ) AS TZ").arg(TempTableName(table), select);
}

QString cls2004MotorSQL::DropTempTableIfExists(const QString &table) const
{
    if (IsSQLite())
        return QStringLiteral("DROP TABLE IF EXISTS temp.") + table;
    if (IsPostgreSQL())
        return QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + table;
    // OBJECT_ID looks the name up in tempdb, so the drop runs only when the table exists; it uses
    // the same TempTableName mapping as CreateTempTableAs, so both statements name the same table.
    return QStringLiteral("IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1").arg(TempTableName(table));
}

QString cls2004MotorSQL::NumberText(const QString &expr) const
{
    if (IsSQLite())
        return QStringLiteral("printf('%.15g', %1)").arg(expr);
    if (IsPostgreSQL())
        return QStringLiteral("CAST(CAST(%1 AS float8) AS text)").arg(expr);
    return QStringLiteral("CAST(%1 AS NVARCHAR(15))").arg(expr);
}

QString cls2004MotorSQL::PadLeft(const QString &textExpr, int width) const
{
    const QString n = QString::number(width);
    // A literal of width blanks goes in front of the text and the last width characters are kept:
    // width 3 and '7' give '  7', and text longer than width loses characters on the left.
    const QString blanks = QLatin1Char('\'') + QString(width, u' ') + QLatin1Char('\'');
    if (IsSQLite())
        return QStringLiteral("substr(") + blanks + QStringLiteral(" || ") + textExpr + QStringLiteral(", -") + n +
            u')';
    if (IsPostgreSQL())
        return QStringLiteral("RIGHT(") + blanks + QStringLiteral(" || ") + textExpr + QStringLiteral(", ") + n + u')';
    return QStringLiteral("RIGHT(SPACE(") + n + QStringLiteral(") + ") + textExpr + QStringLiteral(", ") + n + u')';
}
