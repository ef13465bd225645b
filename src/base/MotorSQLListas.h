#pragma once

#include <QString>

class cls2004MotorSQL;

// Fragments of the dialect that the work screens' list tables need, kept beside
// cls2004MotorSQL and chosen by it like its own: a connection's scratch table made from a
// query, and numbers written as SQL Server writes them into text.

// Makes this connection's scratch table `table` (the plain name) from a query, whose columns
// it takes: "SELECT * INTO #table FROM (select) AS TZ" on SQL Server, a temporary
// "CREATE ... AS" elsewhere.
QString CreateTempTableAs(const cls2004MotorSQL &motor, const QString &table, const QString &select);
// Drops this connection's scratch table when it has one; never a permanent table of the
// same name.
QString DropTempTableIfExists(const cls2004MotorSQL &motor, const QString &table);
// A number as text, as SQL Server's CAST(x AS NVARCHAR) writes it (no ".0" on whole numbers).
QString NumberText(const cls2004MotorSQL &motor, const QString &expr);
// The text right-aligned in `width` characters (blanks in front; a longer text keeps its last
// `width` characters, as RIGHT(SPACE(n) + x, n) does).
QString PadLeft(const cls2004MotorSQL &motor, const QString &textExpr, int width);
