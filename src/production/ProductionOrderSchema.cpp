#include "ProductionOrderSchema.h"
#include "ProductionPhaseLinesSchema.h"

#include "base/SchemaCatalogue.h"
#include "base/SchemaColumns.h"

#include <functional>
#include <initializer_list>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

TableDef ordemProducao()
{
    // TipoDestOrdem 2: made for a customer order (IdEntidade, IdLinhaDoc). StatusOrdem is
    // the sending state: 0 not sent, 1 sent, -1 marked for a partial send.
    TableDef t(s("OrdemProducao"));
    t.Identity(s("IdOrdem")).Text(s("CodOrdem"), 20).Text(s("DescOrdem"), 100);
    AddColumns(t, ColumnType::SmallInt, {"TipoDestOrdem", "EstadoOrdem", "StatusOrdem", "SetWorkOrdem"});
    AddColumns(t, ColumnType::Int, {"IdEntidade", "IdLinhaDoc", "IdGrupo", "IdWPrio", "IdWFL", "IdGLin", "IdProduto"});
    AddColumns(t, ColumnType::Money, {"QtOrdem"});
    t.Float(s("FactorOrdem"));
    AddColumns(t, ColumnType::Date, {"DataIniOrdem", "DataFimOrdem"});
    // State dates: entry into production, confirmation ('' once the factor is taken off),
    // end (concluded or ended). StatusIN 0: the order's entries are still registered here.
    AddColumns(t, ColumnType::Date, {"DtIniOrdem", "DtConfirmacaoOrdem", "DtFimOrdem"});
    t.Int(s("IdOrdemRef")).SmallInt(s("StatusIN"));
    t.Text(s("Registo"), 10).Text(s("ControloUser"), 10).Text(s("ControloData"), 10);
    t.Key({s("IdOrdem")})
        .Index(s("IX_OrdemProducao_Entidade"), {s("IdEntidade"), s("TipoDestOrdem")})
        .Index(s("IX_OrdemProducao_Grupo"), {s("IdGrupo")})
        // The orders still in work and those ended lately, found without reading the years
        // of ended ones (the shipping list).
        .Index(s("IX_OrdemProducao_Estado"), {s("EstadoOrdem"), s("TipoDestOrdem")})
        .Index(s("IX_OrdemProducao_Fim"), {s("DtFimOrdem"), s("TipoDestOrdem")})
        // Those whose end date is not a date of ten characters, which no range of the index
        // above gathers.
        .IndexWhere(s("IX_OrdemProducao_FimIrregular"), {s("TipoDestOrdem"), s("IdEntidade")}, FimOrdemIrregular);
    return t;
}

TableDef ordemFase()
{
    TableDef t(s("OrdemFase"));
    t.Identity(s("IdFase")).Int(s("IdOrdem")).Int(s("NumFase")).Text(s("DescFase"), 100).SmallInt(s("SituacaoFase"));
    AddColumns(t, ColumnType::Date, {"DataIniFase", "DataFimFase"});
    // Real start (entering production) and end (concluded or cancelled from production).
    AddColumns(t, ColumnType::Date, {"DtRealIniFase", "DtRealFimfase"});
    t.Text(s("ObsFase"), 250);
    t.Text(s("Registo"), 10).Text(s("ControloUser"), 10).Text(s("ControloData"), 10);
    t.Key({s("IdFase")}).Index(s("IX_OrdemFase_Ordem"), {s("IdOrdem"), s("NumFase")});
    return t;
}

// The inputs of a phase; those of phase 1 with TipoFaseIN 2 or less are the cut list.
TableDef ordemFaseIn()
{
    TableDef t(s("OrdemFase_In"));
    t.Identity(s("IdFaseIn"));
    AddColumns(t, ColumnType::Int, {"IdFase", "IdProduto", "IdPeca", "DocIDFaseIN"});
    t.SmallInt(s("TipoFaseIN"));
    AddColumns(t, ColumnType::Money, {"QtuFaseIN", "QtFaseIN", "QtGastaFaseIN"});
    AddColumns(t, ColumnType::Float,
               {"CompFaseIn", "LargFaseIn", "AltuFaseIn", "tCFaseIn", "tLFaseIn", "tAFaseIn", "OrC1FaseIn",
                "OrC2FaseIn", "OrL1FaseIn", "OrL2FaseIn"});
    t.Text(s("ObsIN"), 500).Text(s("NotasFaseIn"), 50).Text(s("InfoFaseIn"), 50).Text(s("OrlaFaseIn"), 100);
    AddTextColumns(t, 100, {"Col1FaseIn", "Col2FaseIn", "Col3FaseIn", "Col4FaseIn", "Col5FaseIn"});
    t.Key({s("IdFaseIn")}).Index(s("IX_OrdemFase_In_Fase"), {s("IdFase")});
    return t;
}

// The net final outputs of a production order, one row per product, rebuilt with the factor.
TableDef ordemSaidasFinais()
{
    TableDef t(s("OrdemSaidas_Finais"));
    t.Int(s("IdOrdem")).Int(s("IdProduto")).Money(s("Qt"));
    AddAuditColumns(t);
    t.Index(s("IX_OrdemSaidas_Finais_Ordem"), {s("IdOrdem")});
    return t;
}

// Route templates: the posts of a route in step order.
TableDef workFLPT()
{
    return TableDef(s("WorkFLPT"))
        .Int(s("IdWFL"))
        .Int(s("IdWPT"))
        .Int(s("OrdWFLPT"))
        .Text(s("NotasWFLPT"), 255)
        .Index(s("IX_WorkFLPT_Rota"), {s("IdWFL"), s("OrdWFLPT")});
}

TableDef workFL()
{
    return TableDef(s("WorkFL")).Identity(s("IdWFL")).Text(s("DescWFL"), 100).Key({s("IdWFL")});
}

TableDef workPrio()
{
    return TableDef(s("WorkPrio"))
        .Identity(s("IdWPrio"))
        .Text(s("CodWPrio"), 20, true, s("''"))
        .Text(s("DescWPrio"), 50)
        .Int(s("OrdWPrio"))
        .Int(s("NumWPrio"))
        .Key({s("IdWPrio")});
}

TableDef prdGrupo()
{
    return TableDef(s("PrdGrupo"))
        .Identity(s("IdGrupo"))
        .Text(s("CodGrupo"), 20, true, s("''"))
        .Text(s("DescGrupo"), 100)
        .SmallInt(s("ActivoGrupo"))
        // The group's control date, shown as its delivery date.
        .Date(s("ControloData"))
        .Key({s("IdGrupo")});
}

// The pieces that cut lists name.
TableDef tabPrdPeca()
{
    return TableDef(s("TabPrdPeca"))
        .Identity(s("IdPeca"))
        .Text(s("CodPeca"), 30)
        .Text(s("DescPeca"), 100)
        .Key({s("IdPeca")});
}

TableDef prdGrupoDetail()
{
    return TableDef(s("PrdGrupoDetail"))
        .Int(s("IdGrupo"))
        .Int(s("IdOrdem"))
        .Key({s("IdGrupo"), s("IdOrdem")})
        .Index(s("IX_PrdGrupoDetail_Ordem"), {s("IdOrdem")});
}
} // namespace

QString FimOrdemIrregular(const cls2004MotorSQL &motor)
{
    return motor.Length(QStringLiteral("DtFimOrdem")) + QStringLiteral(" <> 10");
}

void AddProductionOrderTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(ordemProducao());
    catalogue.Add(ordemFase());
    catalogue.Add(ordemFaseIn());
    catalogue.Add(ordemSaidasFinais());
    catalogue.Add(workFL());
    catalogue.Add(workFLPT());
    catalogue.Add(workPrio());
    catalogue.Add(prdGrupo());
    catalogue.Add(prdGrupoDetail());
    catalogue.Add(tabPrdPeca());
    // How a post sees the pieces: the information column shown and the filter applied.
    CompletaTabela(catalogue, s("WorkPT"), s("IdWPT"), [](TableDef &t) {
        t.Text(s("CodWPT"), 20, false, s("''")).Text(s("DescWPT"), 50).SmallInt(s("TipoWPT"));
        AddColumns(t, ColumnType::SmallInt, {"CtrColWPT", "TipoFiltroWPT", "IncAssWPT"});
        t.Text(s("FiltroWPT"), 255, true, s("''"));
    });
    // Above 0: a product made by production orders.
    CompletaTabela(catalogue, s("Produto"), s("IdProduto"), [](TableDef &t) {
        t.Text(s("RefProduto"), 30).Text(s("DescProduto"), 100).SmallInt(s("TipoProdProduto"));
        // An alternative code that listings show instead of the reference; blank when none.
        t.Text(s("Obs4Produto"), 50, true, s("''"));
    });
    // The customer orders and their lines, as far as sending reads them.
    CompletaTabela(catalogue, s("Documento"), s("IdDocumento"),
                   [](TableDef &t) { t.Text(s("TxtNumDocumento"), 50).SmallInt(s("JaProcDoc")).Date(s("Registo")); });
    CompletaTabela(catalogue, s("LinhaDocumento"), s("IdLinhaDoc"), [](TableDef &t) {
        AddColumns(t, ColumnType::Int, {"IdDocumento", "IdProduto", "IdCCustoLinhaDoc"});
        t.SmallInt(s("NumLinhaDoc")).Text(s("DesProduto"), 100).Money(s("QuantLinhaDoc")).Memo(s("ObsLinhaDoc"));
        t.Date(s("Registo"));
    });
    AddPhaseLineTables(catalogue);
}
