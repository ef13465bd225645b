#include "ClsArkivTabelas.h"

#include "base/MVGlobais.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <QDir>
#include <QFileInfo>

ClsArkivTabelas::ClsArkivTabelas(const cls2004MotorSQL *motor)
    : m_motor(motor)
{
}

QString ClsArkivTabelas::nome(const QString &base) const
{
    const QString bd = m_bd.trimmed();
    if (bd.isEmpty())
        return base;
    return (m_motor ? *m_motor : MotorSQL).CrossDatabaseName(bd, base);
}

QString ClsArkivTabelas::StoreFile(const Connection &db, const QString &bd)
{
    const QString name = bd.trimmed();
    if (!cls2004MotorSQL::IsPlainName(name))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Invalid database name \"%1\".").arg(name));
    return QFileInfo(db.SQLiteFile()).absoluteDir().filePath(name + QStringLiteral(".db"));
}

void ClsArkivTabelas::LigaArkiv(Connection &db, const QString &bd, bool create)
{
    const QString name = bd.trimmed();
    if (name.isEmpty())
        return;
    if (!cls2004MotorSQL::IsPlainName(name))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Invalid database name \"%1\".").arg(name));

    switch (db.Engine()) {
    case ConnectionString::Engine::SQLite: {
        const QVariant attached = db.Scalar(
            QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ? COLLATE NOCASE"), {name});
        if (attached.toInt() > 0)
            return;
        const QString file = StoreFile(db, name);
        // ATTACH makes an empty file where none is; a store that is not there must show as
        // missing, not as empty.
        if (!create && !QFileInfo::exists(file))
            throw RuntimeError(53, QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(file)));
        db.Execute(QStringLiteral("ATTACH DATABASE ? AS ") + name, {file});
        break;
    }
    case ConnectionString::Engine::PostgreSQL:
        if (create)
            db.Execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + name);
        break;
    default: break;
    }
}

bool ClsArkivTabelas::ExisteTabela(Connection &db, const cls2004MotorSQL &motor, const QString &bd,
                                   const QString &tabela)
{
    const QString name = bd.trimmed();
    if (name.isEmpty())
        return motor.TableExists(db, tabela);
    if (!cls2004MotorSQL::IsPlainName(name) || !cls2004MotorSQL::IsPlainName(tabela))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Invalid table name \"%1.%2\".").arg(name, tabela));
    // The store's name is a prefix on SQLite and SQL Server; PostgreSQL keeps it as a schema,
    // which the catalogue is asked for as a value.
    if (motor.IsPostgreSQL())
        return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = LOWER(?) "
                                        "AND LOWER(table_name) = LOWER(?)"),
                         {name, tabela})
                   .toInt() > 0;
    const QString sql = motor.IsSQLite()
        ? QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type IN ('table', 'view') "
                         "AND name = ? COLLATE NOCASE")
              .arg(name)
        : QStringLiteral("SELECT COUNT(*) FROM %1.INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?").arg(name);
    return db.Scalar(sql, {tabela}).toInt() > 0;
}

ClsArkivTabelas &ArkivTabelas()
{
    static ClsArkivTabelas instance;
    return instance;
}
