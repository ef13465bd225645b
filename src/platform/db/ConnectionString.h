#pragma once

#include <QList>
#include <QPair>
#include <QString>

// An ODBC-style connection string ("key=value;key=value") and the database driver it
// chooses. Keys compare case-insensitively; values may be wrapped in braces.
class ConnectionString
{
public:
    enum class Engine { Unknown, SQLite, PostgreSQL, SqlServer };

    // Parses `text`. A string that names no usable engine has engine() Unknown and
    // error() telling why; the password is never part of that reason.
    static ConnectionString Parse(const QString &text);

    Engine engine() const { return m_engine; }
    bool isValid() const { return m_engine != Engine::Unknown; }
    QString error() const { return m_error; }

    // Value of a key ("" when absent); the first of several aliases found wins.
    QString value(const QString &key) const;
    QString value(std::initializer_list<const char *> keys) const;
    bool has(const QString &key) const;

    // The Qt SQL driver name for the engine ("QSQLITE", "QPSQL", "QODBC").
    QString qtDriver() const;

    // For SQL Server: the ODBC connection text handed to unixODBC. OLE DB strings
    // (Provider=SQLOLEDB;Data Source=..;Initial Catalog=..) come out as FreeTDS keywords.
    QString odbcText() const;

    // The text as given, with every password value replaced by "****".
    QString masked() const;
    static QString Mask(const QString &text);

    QString text() const { return m_text; }

private:
    QString m_text;
    QList<QPair<QString, QString>> m_items;
    Engine m_engine = Engine::Unknown;
    QString m_error;
};
