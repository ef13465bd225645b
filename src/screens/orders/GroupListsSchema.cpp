#include "GroupListsSchema.h"

#include "OrderListSchema.h"

#include "base/SchemaCatalogue.h"
#include "production/ProductionPhaseLinesSchema.h"

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

void AddGroupListTables(SchemaCatalogue &catalogue)
{
    // The final client, priority and group columns the order list reads as well.
    AddOrderListTables(catalogue);
    CompletaTabela(catalogue, s("Documento"), s("IdDocumento"), [](TableDef &t) {
        t.Int(s("NumDocumento")).Text(s("RefIntDocumento"), 50).Text(s("NomeCliente"), 100).Date(s("DataCarga"));
    });
    // A station's list aggregates that station's work only.
    catalogue.Complete(TableDef(s("WorkPecaLinha"))
                           .Index(s("IX_WorkPecaLinha_Posto"), {s("IdWPT"), s("Tipo"), s("IdGrp"), s("IdDoc")}));
    catalogue.Complete(TableDef(s("WorkPeca")).Index(s("IX_WorkPeca_Posto"), {s("IdWPT"), s("Tipo"), s("IdDoc")}));
}
