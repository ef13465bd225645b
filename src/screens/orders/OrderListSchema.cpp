#include "OrderListSchema.h"

#include "base/SchemaCatalogue.h"

void AddOrderListTables(SchemaCatalogue &catalogue)
{
    // One row per document; the lists join it to every order they show.
    catalogue.Complete(TableDef(QStringLiteral("U_Documento"))
                           .Int(QStringLiteral("IdDocumento"))
                           .Text(QStringLiteral("NomeSubCli"), 100)
                           .Key({QStringLiteral("IdDocumento")}));
    catalogue.Complete(TableDef(QStringLiteral("WorkPrio"))
                           .Text(QStringLiteral("CodWPrio"), 10, true, QStringLiteral("''"))
                           .Int(QStringLiteral("NumWPrio")));
    catalogue.Complete(TableDef(QStringLiteral("PrdGrupo"))
                           .Text(QStringLiteral("CodGrupo"), 20, true, QStringLiteral("''"))
                           .Text(QStringLiteral("ControloData"), 10));
    // The lists find a station's open items.
    catalogue.Complete(
        TableDef(QStringLiteral("WorkPeca"))
            .Index(QStringLiteral("IX_WorkPeca_PostoEstado"), {QStringLiteral("IdWPT"), QStringLiteral("Estado")}));
    // The lists' day counts read the change entries of an order by its id.
    catalogue.Complete(
        TableDef(QStringLiteral("InfoBase"))
            .Index(QStringLiteral("IX_InfoBase_Ref"), {QStringLiteral("IdRefST"), QStringLiteral("LocalST")}));
}
