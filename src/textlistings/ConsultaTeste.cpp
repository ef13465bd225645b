#include "ConsultaTeste.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace {

// A statement that only reads: it starts with SELECT or WITH and holds no second statement
// (a ";" followed by more than blanks).
bool SoLeitura(const QString &sql)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!inicio.match(sql).hasMatch())
        return false;
    QString t = sql.trimmed();
    while (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    return !t.contains(QLatin1Char(';'));
}

} // namespace

Recordset ExecutarSQLTeste(Connection &db, const QString &sql)
{
    const QString texto = sql.trimmed();
    if (!SoLeitura(texto))
        throw DbError(QStringLiteral("Só são permitidas consultas (SELECT) no teste de comandos."));
    const bool sqlite = db.Engine() == ConnectionString::Engine::SQLite;
    Recordset resultado;
    db.BeginTrans();
    try {
        if (sqlite)
            db.Execute(QStringLiteral("PRAGMA query_only = ON"));
        else if (db.Engine() == ConnectionString::Engine::PostgreSQL)
            db.Execute(QStringLiteral("SET TRANSACTION READ ONLY"));
        resultado = db.Query(texto);
    } catch (...) {
        if (sqlite)
            db.Execute(QStringLiteral("PRAGMA query_only = OFF"));
        db.RollbackTrans();
        throw;
    }
    if (sqlite)
        db.Execute(QStringLiteral("PRAGMA query_only = OFF"));
    db.RollbackTrans();
    return resultado;
}
