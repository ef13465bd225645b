#include "DbError.h"

#include <QSqlError>

namespace {

bool looksLost(const QString &sqlState, const QString &text)
{
    // SQLSTATE class 08 is "connection exception" on every engine; 57P01..57P03 are
    // PostgreSQL's administrator shutdown and crash states; HYT01 is an ODBC
    // connection time-out and HYT00 its query time-out: a statement the server has not
    // answered within the command time-out is handled as a server that is gone.
    if (sqlState.startsWith(u"08") || sqlState == u"57P01" || sqlState == u"57P02" || sqlState == u"57P03" ||
        sqlState == u"HYT01" || sqlState == u"HYT00")
        return true;
    const QString t = text.toLower();
    return t.contains(u"server closed the connection") || t.contains(u"no connection to the server") ||
        t.contains(u"connection to server") || t.contains(u"communication link failure") ||
        t.contains(u"connection is busy") || t.contains(u"broken pipe") || t.contains(u"terminating connection");
}

} // namespace

DbError::DbError(const QString &text, const QString &sqlState, int nativeNumber, bool connectionLost)
    : RuntimeError(nativeNumber, text)
    , m_sqlState(sqlState)
    , m_connectionLost(connectionLost || looksLost(sqlState, text))
{
}

DbError DbError::FromQt(const QSqlError &error, const QString &context, bool nativeIsSqlState)
{
    const QString native = error.nativeErrorCode();
    bool numeric = false;
    int number = native.toInt(&numeric);
    QString sqlState;
    // PostgreSQL's driver gives the SQLSTATE as its native code, and "42703" reads as a number.
    if (nativeIsSqlState || (!numeric && native.size() == 5)) {
        sqlState = native;
        numeric = false;
        number = -1;
    }
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (!context.isEmpty())
        text = text + QStringLiteral(" [") + context + QLatin1Char(']');
    return DbError(text, sqlState, numeric ? number : -1);
}

bool InFlightErrorIsConnectionLost()
{
    try {
        throw;
    } catch (const DbError &e) {
        return e.IsConnectionLost();
    } catch (...) {
        return false;
    }
}
