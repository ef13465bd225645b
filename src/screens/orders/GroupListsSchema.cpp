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
    // A station's list aggregates that station's work only, and in its modes of unfinished work
    // only the orders and groups with an unfinished item there.
    catalogue.Complete(
        TableDef(s("WorkPecaLinha"))
            .Index(s("IX_WorkPecaLinha_Posto"), {s("IdWPT"), s("Tipo"), s("IdGrp"), s("IdDoc")})
            .Index(s("IX_WorkPecaLinha_PostoEstado"), {s("IdWPT"), s("Tipo"), s("Estado"), s("IdDoc"), s("IdGrp")}));
    // The orders of the production groups with unfinished work, read by group.
    catalogue.Complete(
        TableDef(s("OrdemProducao"))
            .Index(s("IX_OrdemProducao_GrupoEntidade"), {s("IdGrupo"), s("TipoDestOrdem"), s("IdEntidade")}));
    catalogue.Complete(TableDef(s("WorkPeca"))
                           .Index(s("IX_WorkPeca_Posto"), {s("IdWPT"), s("Tipo"), s("IdDoc")})
                           .Index(s("IX_WorkPeca_PostoTipoEstado"), {s("IdWPT"), s("Tipo"), s("Estado"), s("IdDoc")}));
}
