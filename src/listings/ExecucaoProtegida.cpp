#include "ExecucaoProtegida.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Savepoint.h"

void ExecutarProtegido(Connection &db, const QString &sql)
{
    if (!db.InTransaction()) {
        db.Execute(sql);
        return;
    }
    Savepoint sp(db, QStringLiteral("LISTA_CMD"));
    db.Execute(sql);
    sp.Release();
}

void ApagarSeExistir(Connection &db, const QString &tabela)
{
    if (tabela.trimmed().isEmpty())
        return;
    try {
        ExecutarProtegido(db, cls2004MotorSQL::For(db).DropTableIfExists(tabela));
    } catch (...) {
        // Dropping what may not be there: its savepoint took the failure back, nothing to tell.
    }
}
