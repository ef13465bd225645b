/*
 * Splits ODBC-style "key=value;key=value" text into an ordered list of key/value pairs, then picks
 * the engine from Driver, else DSN, else Provider, and records a reason with the password masked
 * when none fits. Every lookup scans that list in order and compares keys case-insensitively, so
 * with duplicate keys the earliest wins. For SQL Server, odbcText passes Driver and DSN strings
 * through unchanged and rewrites an OLE DB string into FreeTDS keywords, bracing values with
 * braced() so that splitItems would read them back unchanged. Mask works on the raw text with a
 * regular expression, so it also covers strings that fail to parse.
 */
#include "ConnectionString.h"

#include <QRegularExpression>

namespace {

// Walks one ';'-ended segment at a time. Example: "Driver=SQLite; Database={a;b}}c}" gives
// ("Driver", "SQLite") and ("Database", "a;b}c").
QList<QPair<QString, QString>> splitItems(const QString &text)
{
    QList<QPair<QString, QString>> items;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        int semi = text.indexOf(QLatin1Char(';'), i);
        if (semi < 0)
            semi = n;
        const int eq = text.indexOf(QLatin1Char('='), i);
        // The '=' search starts at i, so an '=' found past semi belongs to a later segment and
        // this one has none.
        if (eq < 0 || eq > semi) {
            // A segment without "=" is no item; skip it.
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        // Only spaces are skipped here, so that a brace after "= " is still seen as opening a
        // braced value.
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < n && text.at(j) == QLatin1Char('{')) {
            // ODBC braces protect ';' inside a value; "}}" stands for one brace.
            ++j;
            while (j < n) {
                if (text.at(j) == QLatin1Char('}')) {
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            // Anything between the closing brace and the next ';' is dropped. An unclosed brace
            // takes the value to the end of the text, and indexOf then returns -1, which ends the
            // loop.
            semi = text.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? n : semi + 1;
        } else {
            // An unbraced value is trimmed. A braced one keeps its inner spaces exactly.
            value = text.mid(j, semi - j).trimmed();
            i = semi + 1;
        }
        // "=x" has an empty key and is dropped.
        if (!key.isEmpty())
            items.append({key, value});
    }
    return items;
}

// Braces a value whenever an unbraced read would cut it at ';', take a brace as special, or trim
// its edges. Example: "a}b" becomes "{a}}b}".
QString braced(const QString &value)
{
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) || value.contains(QLatin1Char('}')) ||
        value != value.trimmed()) {
        QString v = value;
        v.replace(QLatin1String("}"), QLatin1String("}}"));
        return QLatin1Char('{') + v + QLatin1Char('}');
    }
    return value;
}

} // namespace

ConnectionString ConnectionString::Parse(const QString &text)
{
    ConnectionString cs;
    cs.m_text = text.trimmed();
    cs.m_items = splitItems(cs.m_text);

    // The item check comes after the empty check, so that an empty string gets its own reason.
    if (cs.m_text.isEmpty()) {
        cs.m_error = QStringLiteral("The connection string is empty.");
        return cs;
    }
    if (cs.m_items.isEmpty()) {
        cs.m_error = QStringLiteral("The connection string holds no key=value items: %1").arg(cs.masked());
        return cs;
    }

    // An absent Driver and "Driver=" both give "", so "Driver=;DSN=x" is judged by its DSN.
    const QString driver = cs.value({"Driver"}).toLower();
    const QString provider = cs.value({"Provider"}).toLower();
    if (!driver.isEmpty()) {
        if (driver == u"sqlite3" || driver == u"sqlite" || driver == u"qsqlite") {
            cs.m_engine = Engine::SQLite;
            if (cs.value({"Database", "Data Source", "DBQ"}).isEmpty()) {
                cs.m_engine = Engine::Unknown;
                cs.m_error = QStringLiteral("A SQLite connection string needs Database=<file>: %1").arg(cs.masked());
            }
        } else if (driver == u"postgresql" || driver == u"postgres" || driver == u"qpsql" ||
                   driver.startsWith(u"postgresql ")) {
            cs.m_engine = Engine::PostgreSQL;
            if (cs.value({"Database"}).isEmpty()) {
                cs.m_engine = Engine::Unknown;
                cs.m_error =
                    QStringLiteral("A PostgreSQL connection string needs Database=<name>: %1").arg(cs.masked());
            }
        } else if (driver.contains(u"freetds") || driver.contains(u"sql server") || driver.contains(u"tds") ||
                   driver.contains(u"odbc driver")) {
            cs.m_engine = Engine::SqlServer;
        } else {
            cs.m_error = QStringLiteral("Unknown database driver \"%1\" in the connection string: %2")
                             .arg(cs.value({"Driver"}), cs.masked());
        }
    } else if (cs.has(QStringLiteral("DSN"))) {
        // A DSN alone means SQL Server, and no further keys are required.
        cs.m_engine = Engine::SqlServer;
    } else if (!provider.isEmpty()) {
        if (provider.startsWith(u"sqloledb") || provider.startsWith(u"sqlncli") || provider.startsWith(u"msoledbsql")) {
            cs.m_engine = Engine::SqlServer;
            if (cs.value({"Data Source", "Server"}).isEmpty()) {
                cs.m_engine = Engine::Unknown;
                cs.m_error = QStringLiteral("The OLE DB connection string names no Data Source: %1").arg(cs.masked());
            }
        } else {
            cs.m_error = QStringLiteral("The OLE DB provider \"%1\" is not supported on this system: %2")
                             .arg(cs.value({"Provider"}), cs.masked());
        }
    } else {
        cs.m_error = QStringLiteral("The connection string names no Driver, DSN or Provider: %1").arg(cs.masked());
    }
    return cs;
}

// An absent key and an empty value both give "".
QString ConnectionString::value(const QString &key) const
{
    for (const auto &item : m_items) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    return {};
}

QString ConnectionString::value(std::initializer_list<const char *> keys) const
{
    // Aliases are tried in the order given, each one against every item, so for {"Database", "Data
    // Source"} a Database item wins even when Data Source comes first in the text.
    for (const char *key : keys) {
        for (const auto &item : m_items) {
            if (item.first.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return item.second;
        }
    }
    return {};
}

// Unlike value(), this is true for a key given with an empty value.
bool ConnectionString::has(const QString &key) const
{
    for (const auto &item : m_items) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConnectionString::qtDriver() const
{
    switch (m_engine) {
    case Engine::SQLite: return QStringLiteral("QSQLITE");
    case Engine::PostgreSQL: return QStringLiteral("QPSQL");
    case Engine::SqlServer: return QStringLiteral("QODBC");
    case Engine::Unknown: break;
    }
    return {};
}

QString ConnectionString::odbcText() const
{
    if (m_engine != Engine::SqlServer)
        return {};
    // Strings without a Provider are the trimmed text as given.
    if (value({"Provider"}).isEmpty())
        return m_text;

    // OLE DB keywords become the FreeTDS ones. "host\instance" and "host,port" both
    // survive: FreeTDS reads the instance from Server and the port from Port.
    QString server = value({"Data Source", "Server", "Address", "Addr"});
    QString port;
    // Only the first comma splits: "srv\inst,1433" gives the server "srv\inst" and the port
    // "1433".
    const int comma = server.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    QStringList parts;
    parts << QStringLiteral("Driver=FreeTDS") << QStringLiteral("Server=") + braced(server);
    if (!port.isEmpty())
        parts << QStringLiteral("Port=") + braced(port);
    const QString database = value({"Initial Catalog", "Database"});
    if (!database.isEmpty())
        parts << QStringLiteral("Database=") + braced(database);
    const QString uid = value({"User ID", "UID", "User"});
    if (!uid.isEmpty())
        parts << QStringLiteral("UID=") + braced(uid);
    const QString pwd = value({"Password", "PWD"});
    if (!pwd.isEmpty())
        parts << QStringLiteral("PWD=") + braced(pwd);
    const QString integrated = value({"Integrated Security", "Trusted_Connection"}).toLower();
    // Integrated security is compared in lower case, and any other value, "false" for instance,
    // adds nothing.
    if (integrated == u"sspi" || integrated == u"true" || integrated == u"yes")
        parts << QStringLiteral("Trusted_Connection=Yes");
    // The TDS version always comes last and is not read from the input.
    parts << QStringLiteral("TDS_Version=7.4");
    return parts.join(QLatin1Char(';'));
}

QString ConnectionString::masked() const
{
    return Mask(m_text);
}

QString ConnectionString::Mask(const QString &text)
{
    // Masks "PWD=..." and "Password=..." up to the next ';' (or the closing brace),
    // whatever else the string holds, so that even a string that does not parse can be shown.
    static const QRegularExpression re(
        QStringLiteral(R"((^|;)(\s*(?:pwd|password)\s*=\s*)(\{(?:[^}]|\}\})*\}?|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1\\2****"));
    return out;
}
