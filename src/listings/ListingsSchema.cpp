/*
 * Declares the listing tables and the production-sheet tables in the schema catalogue, each
 * through a chained TableDef builder. Listagens and Mapas share one column layout, built by
 * listagens(). At the end, Complete adds to tables that other subsystems own the columns that the
 * requirements calculation reads: IdFolhaRef on products, quantity and origin on order inputs, and
 * the sub-order flag on orders.
 */
#include "ListingsSchema.h"

#include "base/SchemaCatalogue.h"

namespace {

// Every name passed here is plain ASCII, so a Latin-1 conversion is enough.
QString s(const char *t)
{
    return QString::fromLatin1(t);
}

// Both tables get the same columns. The key on NumListagem allows one row per listing number,
// which is what lets Gravar write or replace by number.
TableDef listagens(const char *nome)
{
    TableDef t(s(nome));
    t.Int(s("NumListagem")).Text(s("DescListagem"), 100).SmallInt(s("TemListagem")).SmallInt(s("TodosListagem"));
    t.Date(s("DataListagem")).Text(s("ImpressoraListagem"), 255).Memo(s("ConfListagem"));
    t.Text(s("NomeMenuListagem"), 50).SmallInt(s("MenuListagem")).Text(s("VersaoListagem"), 10);
    t.SmallInt(s("FormListagem")).Memo(s("SQLListagem")).Text(s("RefListagem"), 25);
    t.Key({s("NumListagem")});
    return t;
}

} // namespace

void AddListingTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(listagens("Listagens"));
    catalogue.Add(listagens("Mapas"));
    // UserLista has no key. Its index leads with NumListagem and then CodUser, which matches a
    // lookup of one listing for one operator.
    catalogue.Add(TableDef(s("UserLista"))
                      .Text(s("CodUser"), 20, false)
                      .Int(s("NumListagem"))
                      .Index(s("IX_UserLista_Listagem"), {s("NumListagem"), s("CodUser")}));

    // IDFolha is the identity column that folha() in the demo asks InsertReturningId for. The
    // CodFolha index serves the lookup of a sheet by its code.
    catalogue.Add(TableDef(s("FolhaProducao"))
                      .Identity(s("IDFolha"))
                      .Text(s("CodFolha"), 20)
                      .Text(s("DescFolha"), 100)
                      .Key({s("IDFolha")})
                      .Index(s("IX_FolhaProducao_Codigo"), {s("CodFolha")}));
    catalogue.Add(TableDef(s("FolhaFase"))
                      .Identity(s("IdFase"))
                      .Int(s("IdFolha"))
                      .Int(s("NumFase"))
                      .Key({s("IdFase")})
                      .Index(s("IX_FolhaFase_Folha"), {s("IdFolha"), s("NumFase")}));
    // IdFaseIn grows in insertion order; the requirements queries order inputs by it, so the input
    // order follows the order the rows were written.
    catalogue.Add(TableDef(s("FolhaFase_IN"))
                      .Identity(s("IdFaseIn"))
                      .Int(s("IdFase"))
                      .Int(s("IdProduto"))
                      .Money(s("Qt"))
                      .SmallInt(s("Origem"))
                      .Int(s("NumLinha"))
                      .Key({s("IdFaseIn")})
                      .Index(s("IX_FolhaFase_IN_Fase"), {s("IdFase")}));
    // No key here. The index leads with IdProduto, which matches the count of final outputs per
    // product in the requirements explosion.
    catalogue.Add(TableDef(s("FolhaSaidas_FINAIS"))
                      .Int(s("IdFolha"))
                      .Int(s("IdProduto"))
                      .Money(s("QT"))
                      .Index(s("IX_FolhaSaidas_FINAIS_Produto"), {s("IdProduto"), s("IdFolha")}));
    catalogue.Add(TableDef(s("FolhaFase_EQUIP"))
                      .Int(s("IdFase"))
                      .Int(s("IdEquip"))
                      .Money(s("Tempo"))
                      .Money(s("Arranque"))
                      .Int(s("NumLinha"))
                      .Index(s("IX_FolhaFase_EQUIP_Fase"), {s("IdFase")}));
    catalogue.Add(TableDef(s("FolhaFase_PESSOA"))
                      .Int(s("IdFase"))
                      .Int(s("IdPessoa"))
                      .Money(s("Tempo"))
                      .Money(s("Quantidade"))
                      .Int(s("NumLinha"))
                      .Index(s("IX_FolhaFase_PESSOA_Fase"), {s("IdFase")}));

    // What the requirements calculation reads of tables other subsystems own.
    catalogue.Complete(TableDef(s("Produto")).Int(s("IdFolhaRef")));
    catalogue.Complete(TableDef(s("OrdemFase_In")).Money(s("Qt")).SmallInt(s("Origem")));
    catalogue.Complete(TableDef(s("OrdemProducao")).SmallInt(s("TemSubOrdem")));
}
