/*
 * Declares the work engine's own tables and a few columns of the order tables it reads, each as a
 * chain of TableDef calls returned by one builder. AddProductionTables adds them in a fixed order
 * and ends by handing the catalogue to AddProductionOrderTables. That puts the fuller order, phase
 * and group definitions after these short ones. Documento is the only table added conditionally.
 */
#include "ProductionSchema.h"

#include "ProductionOrderSchema.h"
#include "base/SchemaCatalogue.h"

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

TableDef workOrdem()
{
    // No key of its own: a route step is (production order, route position). Every
    // statement of the engine reaches the steps through their production order.
    return TableDef(s("WorkOrdem"))
        .Int(s("IdOrdem"))
        .Int(s("IdWPT"))
        .Int(s("OrdWork"))
        .Text(s("NotasWork"), 255)
        .SmallInt(s("ActivoWork"))
        .SmallInt(s("EstadoWork"))
        .SmallInt(s("TipoWork"))
        .Text(s("Registo"), 10)
        .Text(s("ControloUser"), 10)
        .Text(s("ControloData"), 10)
        .Index(s("IX_WorkOrdem_Ordem"), {s("IdOrdem"), s("OrdWork")})
        .Index(s("IX_WorkOrdem_Posto"), {s("IdOrdem"), s("IdWPT")});
}

// One work item per document line and post. Origem, like DataExp, is declared with the extra flag
// that DataExp's comment describes as nullable.
TableDef workPeca()
{
    return TableDef(s("WorkPeca"))
        .Identity(s("IdWPeca"))
        .Int(s("IdDoc"))
        .Int(s("IdLinha"))
        .Int(s("IdWPT"))
        .Int(s("IdProd"))
        .SmallInt(s("Tipo"))
        .SmallInt(s("Estado"))
        .Money(s("Qt"))
        .Money(s("QtFeito"))
        .Text(s("Notas"), 1000)
        .Int(s("IdGlin"))
        .SmallInt(s("Origem"), true)
        .SmallInt(s("Directa"))
        .Int(s("IdPrio"))
        .Int(s("Ctr"))
        // Written by the shipping registration; null until then.
        .Text(s("DataExp"), 10, true)
        .Key({s("IdWPeca")})
        .Index(s("IX_WorkPeca_Doc"), {s("IdDoc"), s("IdWPT")})
        .Index(s("IX_WorkPeca_Linha"), {s("IdLinha"), s("IdWPT")})
        // A station's direct-send lines (the shipping list checks them for a production order).
        .Index(s("IX_WorkPeca_Origem"), {s("IdWPT"), s("Origem")});
}

// One work item per piece and post. CompFaseIn, LargFaseIn and AltuFaseIn carry the same names as
// the cut-list dimensions in OrdemFase_In. IdWPeca ties each piece back to its WorkPeca position,
// indexed for that lookup.
TableDef workPecaLinha()
{
    return TableDef(s("WorkPecaLinha"))
        .Identity(s("IdWPecaLin"))
        .Int(s("IdGrp"))
        .Int(s("IdOrd"))
        .Int(s("IdDoc"))
        .Int(s("IdWPT"))
        .Int(s("IdProd"))
        .Int(s("IdPeca"))
        .SmallInt(s("Accao"))
        .SmallInt(s("Tipo"))
        .SmallInt(s("Estado"))
        .Money(s("Qt"))
        .Money(s("QtFeito"))
        .Text(s("Notas"), 1000)
        .Float(s("CompFaseIn"))
        .Float(s("LargFaseIn"))
        .Float(s("AltuFaseIn"))
        .Float(s("CompCorte"))
        .Float(s("LargCorte"))
        .Float(s("AltuCorte"))
        .Float(s("tC"))
        .Float(s("tL"))
        .Float(s("tA"))
        .Float(s("OrC1"))
        .Float(s("OrC2"))
        .Float(s("OrL1"))
        .Float(s("OrL2"))
        .Text(s("Info"), 255)
        .Int(s("IdGlin"))
        .Text(s("Programa"), 50)
        .Text(s("Pintura"), 50)
        .Int(s("Ctr"))
        .Int(s("IdWPeca"))
        .Key({s("IdWPecaLin")})
        .Index(s("IX_WorkPecaLinha_Doc"), {s("IdDoc"), s("IdWPT")})
        // Most pieces are in no group: the order narrows the group's statements down.
        .Index(s("IX_WorkPecaLinha_Grp"), {s("IdGrp"), s("IdWPT"), s("IdDoc")})
        .Index(s("IX_WorkPecaLinha_WPeca"), {s("IdWPeca")});
}

// Registration history rows found by the registered item (IdTipo) together with its kind
// (TipoWHT). The control date and time are kept as text of 10 and 5 characters.
TableDef workHist()
{
    return TableDef(s("WorkHist"))
        .Identity(s("IdWHT"))
        .SmallInt(s("TipoWHT"))
        .Int(s("IdTipo"))
        .SmallInt(s("OpWHT"))
        .Money(s("QtWHT"))
        .Text(s("ControloUser"), 10)
        .Text(s("ControloData"), 10)
        .Text(s("ControloHora"), 5)
        .Key({s("IdWHT")})
        .Index(s("IX_WorkHist_Tipo"), {s("IdTipo"), s("TipoWHT")});
}

// The columns of the production orders that the engine reads and writes.
TableDef ordemProducao()
{
    // Only the order columns the engine touches, keyed on the IdOrdem identity. The full
    // definition in ProductionOrderSchema repeats these and adds the dates, state and factor
    // columns.
    return TableDef(s("OrdemProducao"))
        .Identity(s("IdOrdem"))
        .Text(s("CodOrdem"), 20)
        .Text(s("DescOrdem"), 100)
        .SmallInt(s("TipoDestOrdem"))
        .Int(s("IdEntidade"))
        .Int(s("IdLinhaDoc"))
        .Int(s("IdGrupo"))
        .SmallInt(s("EstadoOrdem"))
        .Int(s("IdWPrio"))
        .Float(s("FactorOrdem"))
        .Text(s("Registo"), 10)
        .Key({s("IdOrdem")})
        .Index(s("IX_OrdemProducao_Entidade"), {s("IdEntidade"), s("TipoDestOrdem")})
        .Index(s("IX_OrdemProducao_Grupo"), {s("IdGrupo")});
}

// Indexed on IdOrdem alone here. The full definition indexes the phases by (IdOrdem, NumFase).
TableDef ordemFase()
{
    return TableDef(s("OrdemFase"))
        .Identity(s("IdFase"))
        .Int(s("IdOrdem"))
        .Int(s("NumFase"))
        .Text(s("DescFase"), 100)
        .SmallInt(s("SituacaoFase"))
        .Key({s("IdFase")})
        .Index(s("IX_OrdemFase_Ordem"), {s("IdOrdem")});
}

TableDef prdGrupo()
{
    // A bare key, enough for the engine to join groups by IdGrupo.
    return TableDef(s("PrdGrupo")).Identity(s("IdGrupo")).Key({s("IdGrupo")});
}

TableDef documentoDataCarga()
{
    // Only the load date the engine writes on an order header.
    return TableDef(s("Documento")).Identity(s("IDDocumento")).Date(s("DataCarga")).Key({s("IDDocumento")});
}

} // namespace

void AddProductionTables(SchemaCatalogue &catalogue)
{
    // The engine's own tables come first, then the short order, phase and group tables, then the
    // document stub.
    catalogue.Add(workOrdem());
    catalogue.Add(workPeca());
    catalogue.Add(workPecaLinha());
    catalogue.Add(workHist());
    catalogue.Add(ordemProducao());
    catalogue.Add(ordemFase());
    catalogue.Add(prdGrupo());
    // The documents subsystem owns the order headers; the engine only dates them.
    if (!catalogue.Find(s("Documento")))
        catalogue.Add(documentoDataCarga());
    // Must stay last: the full order definitions are added after the short ones above.
    AddProductionOrderTables(catalogue);
}
