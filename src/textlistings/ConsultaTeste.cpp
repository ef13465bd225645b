/*
 * Runs the SQL editor's test statements. SoLeitura accepts a statement only if it starts with
 * SELECT or WITH and, once trailing semicolons are dropped, holds no other semicolon, including
 * one inside a quoted string. ExecutarSQLTeste runs an accepted statement between the engine's
 * read-only begin and end commands, inside a transaction it always rolls back.
 */
#include "ConsultaTeste.h"

#include "base/cls2004MotorSQL.h"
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
    // For example, "SELECT 1;;" is accepted as "SELECT 1", while "SELECT 1; DELETE ..." is
    // refused.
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
    const cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    auto executa = [&db](const QStringList &comandos) {
        for (const QString &c : comandos)
            db.Execute(c);
    };
    Recordset resultado;
    db.BeginTrans();
    try {
        executa(motor.ReadOnlyTransactionBegin());
        resultado = db.Query(texto);
    } catch (...) {
        executa(motor.ReadOnlyTransactionEnd());
        db.RollbackTrans();
        throw;
    }
    executa(motor.ReadOnlyTransactionEnd());
    // The successful path rolls back as well, so nothing is ever committed.
    db.RollbackTrans();
    return resultado;
}
