#include "GroupListsSchema.h"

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
    CompletaTabela(catalogue, s("PrdGrupo"), s("IdGrupo"), [](TableDef &t) {
        t.Text(s("CodGrupo"), 20, true, s("''")).Date(s("ControloData"));
    });
    CompletaTabela(catalogue, s("WorkPrio"), s("IdWPrio"), [](TableDef &t) {
        t.Text(s("CodWPrio"), 20, true, s("''")).Int(s("NumWPrio"));
    });
    CompletaTabela(catalogue, s("Documento"), s("IdDocumento"), [](TableDef &t) {
        t.Int(s("NumDocumento")).Text(s("RefIntDocumento"), 50).Text(s("NomeCliente"), 100).Date(s("DataCarga"));
    });
    // One row per order that has a final client.
    catalogue.Complete(TableDef(s("U_Documento")).Int(s("IdDocumento")).Text(s("NomeSubCli"), 100).Key({s("IdDocumento")}));
    // A station's list aggregates that station's work only.
    catalogue.Complete(TableDef(s("WorkPecaLinha")).Index(s("IX_WorkPecaLinha_Posto"), {s("IdWPT"), s("Tipo"), s("IdGrp"), s("IdDoc")}));
    catalogue.Complete(TableDef(s("WorkPeca")).Index(s("IX_WorkPeca_Posto"), {s("IdWPT"), s("Tipo"), s("IdDoc")}));
}
