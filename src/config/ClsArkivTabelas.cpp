/*
 * Builds the names under which the document store's tables are reached, and makes a separate store
 * reachable on a connection. nome qualifies each base name with the store through the dialect,
 * taken from m_motor or the run's MotorSQL. LigaArkiv attaches a SQLite store file or creates a
 * PostgreSQL schema, and ExisteTabela asks the catalogue. Every store name is checked as a plain
 * name before it reaches SQL.
 */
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
    // A blank BD leaves the base name as it is, for a store that lives in the connection's own
    // database.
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
    // The store file sits in the ERP file's folder: an ERP at /data/erp.db with bd Arkiv gives
    // /data/Arkiv.db.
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

    const cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    if (motor.OtherDatabasesAreFiles()) {
        // An alias that is already attached is not attached again.
        if (db.Scalar(motor.AttachedDatabaseQuery(), {name}).toInt() > 0)
            return;
        const QString file = StoreFile(db, name);
        // ATTACH makes an empty file where none is; a store that is not there must show as
        // missing, not as empty.
        if (!create && !QFileInfo::exists(file))
            throw RuntimeError(53, QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(file)));
        // The alias is a checked plain name, and the file path is bound as a parameter.
        db.Execute(motor.AttachDatabase(name), {file});
        return;
    }
    // On other engines the dialect may give a CREATE SCHEMA statement. It runs only with create
    // set, and an empty statement means there is nothing to run.
    if (const QString schema = motor.CreateSchema(name); create && !schema.isEmpty())
        db.Execute(schema);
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
    // The table name is bound as a parameter; the store name goes into the query text only after
    // the plain-name check.
    return db.Scalar(motor.TableExistsInDatabaseQuery(name), {tabela}).toInt() > 0;
}

ClsArkivTabelas &ArkivTabelas()
{
    // A function-local static, built on the first call and shared by every caller.
    static ClsArkivTabelas instance;
    return instance;
}
