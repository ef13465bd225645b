#include "ListasEnderecos.h"

#include "base/MV2004RotinasBase.h"
#include "base/SchemaCatalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

void AddMailTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(TableDef(QStringLiteral("ListaMail"))
                      .Text(QStringLiteral("IdLista"), 20, false)
                      .Text(QStringLiteral("DescLista"), 60)
                      .Memo(QStringLiteral("SQLLISTA"))
                      .Key({QStringLiteral("IdLista")}));
}

Recordset LerListasEnderecos(Connection &db)
{
    return db.Query(QStringLiteral("SELECT IdLista, DescLista, SQLLISTA FROM ListaMail ORDER BY DescLista"));
}

QString ConsultaListaEnderecos(const QString &sqlLista, bool activa)
{
    if (!activa || sqlLista.trimmed().isEmpty())
        return QLatin1String(ConsultaEnderecosVazia);
    return RepoeApostrofos(sqlLista);
}
