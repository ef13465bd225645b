/*
 * Builds engine-specific SQL text for the list tables. It branches on the flags of
 * cls2004MotorSQL, where SQLite and PostgreSQL have their own forms and any other engine gets SQL
 * Server syntax.
 */
#include "MotorSQLListas.h"

#include "cls2004MotorSQL.h"

QString CreateTempTableAs(const cls2004MotorSQL &m, const QString &table, const QString &select)
{
    if (m.IsSQLite() || m.IsPostgreSQL())
        return QStringLiteral("CREATE TEMPORARY TABLE %1 AS %2").arg(table, select);
    // SQL Server requires an alias for a subquery in FROM, hence "AS TZ"; TempTableName gives the
    // scratch name.
    return QStringLiteral("SELECT * INTO %1 FROM ( %2 ) AS TZ").arg(m.TempTableName(table), select);
}

QString DropTempTableIfExists(const cls2004MotorSQL &m, const QString &table)
{
    if (m.IsSQLite())
        return QStringLiteral("DROP TABLE IF EXISTS temp.") + table;
    if (m.IsPostgreSQL())
        return QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + table;
    // OBJECT_ID in tempdb finds only the scratch table, so a permanent table of the same name is
    // left alone.
    return QStringLiteral("IF OBJECT_ID('tempdb..%1') IS NOT NULL DROP TABLE %1").arg(m.TempTableName(table));
}

QString NumberText(const cls2004MotorSQL &m, const QString &expr)
{
    // '%.15g' keeps up to 15 significant digits with no trailing zeros: 5.0 gives "5" and 2.5
    // gives "2.5".
    if (m.IsSQLite())
        return QStringLiteral("printf('%.15g', %1)").arg(expr);
    if (m.IsPostgreSQL())
        return QStringLiteral("CAST(CAST(%1 AS float8) AS text)").arg(expr);
    return QStringLiteral("CAST(%1 AS NVARCHAR(15))").arg(expr);
}

QString PadLeft(const cls2004MotorSQL &m, const QString &textExpr, int width)
{
    const QString n = QString::number(width);
    // Width 3 gives the literal of three blanks; the blanks go in front and the last 3 characters
    // are kept, so 'x' becomes '  x'. SQLite's substr with a negative start counts from the end.
    const QString blanks = QLatin1Char('\'') + QString(width, u' ') + QLatin1Char('\'');
    if (m.IsSQLite())
        return QStringLiteral("substr(") + blanks + QStringLiteral(" || ") + textExpr + QStringLiteral(", -") + n +
            u')';
    if (m.IsPostgreSQL())
        return QStringLiteral("RIGHT(") + blanks + QStringLiteral(" || ") + textExpr + QStringLiteral(", ") + n + u')';
    return QStringLiteral("RIGHT(SPACE(") + n + QStringLiteral(") + ") + textExpr + QStringLiteral(", ") + n + u')';
}
