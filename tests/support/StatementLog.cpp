/*
 * Collects the data layer's SQL trace. The constructor installs a handler that keeps messages of
 * "vorta.db.sql" and forwards every other message to the previous handler, then turns tracing on.
 * The destructor undoes both steps in reverse order. The state is global, so only one log may
 * exist at a time.
 */
#include "StatementLog.h"

#include "platform/db/Connection.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace {

QStringList g_statements;
QtMessageHandler g_previous = nullptr;

void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // qstrcmp accepts a null category. Trace messages are kept and not forwarded, so the handler
    // installed before never sees them.
    if (qstrcmp(context.category, "vorta.db.sql") == 0)
        g_statements << text;
    else if (g_previous)
        g_previous(type, context, text);
}

} // namespace

StatementLog::StatementLog()
{
    g_statements.clear();
    g_previous = qInstallMessageHandler(record);
    Connection::SetTracing(true);
}

StatementLog::~StatementLog()
{
    // Tracing stops before the previous handler returns, so no trace message reaches that handler.
    Connection::SetTracing(false);
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

const QStringList &StatementLog::Statements() const
{
    return g_statements;
}

int StatementLog::Count(const QString &part) const
{
    int n = 0;
    for (const QString &s : std::as_const(g_statements))
        n += s.contains(part) ? 1 : 0;
    return n;
}

QSet<QString> StatementLog::Texts(const QRegularExpression &which) const
{
    QSet<QString> texts;
    for (const QString &s : std::as_const(g_statements)) {
        // Everything up to and including the first "ms " is dropped, and the rest is trimmed, so
        // "3 ms SELECT 1" gives "SELECT 1". The set merges repeated statements.
        const QString sql = s.mid(s.indexOf(QStringLiteral("ms ")) + 3).trimmed();
        if (which.match(sql).hasMatch())
            texts.insert(sql);
    }
    return texts;
}

void StatementLog::Clear()
{
    g_statements.clear();
}
