/*
 * Registers with a SchemaCatalogue the tables and extra columns that production documents need.
 * Each table is built as a TableDef, either by chained calls or through AddColumns and
 * AddAuditColumns, and is then passed to catalogue.Complete. Produto and Documento receive only
 * columns and no Key. The phase input, output and time tables each get an identity key and an
 * index on their phase. The people and equipment tables, and their type tables, each carry an
 * hourly rate.
 */
#include "ProductionDocumentSchema.h"

#include "base/SchemaCatalogue.h"
#include "base/SchemaColumns.h"

#include <functional>

namespace {

// Wraps a Latin-1 literal in a QString; every name passed here is plain ASCII, so it comes through
// as written.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Built apart from the others and returned by value; its second index pairs the phase with
// TipoTempo, so a phase's time can be looked up by kind.
TableDef tempoPessoa()
{
    // People and equipment time booked on a phase (IdOrdemFase): worked hours are
    // DuracaoDecTempo less ParagemTempo; FactorTempo raises the personnel cost by a percent.
    TableDef t(s("TempoPessoa"));
    t.Identity(s("IdTempo"));
    AddColumns(t, ColumnType::Int, {"IdOrdemFase", "IdPessoa", "IdEquip"});
    AddColumns(t, ColumnType::SmallInt, {"TipoTempo", "SituacaoTempo", "EstadoInTempo", "EstadoOutTempo"});
    AddColumns(t, ColumnType::Float, {"DuracaoDecTempo", "ParagemTempo", "FactorTempo"});
    AddAuditColumns(t);
    t.Key({s("IdTempo")}).Index(s("IX_TempoPessoa_Fase"), {s("IdOrdemFase"), s("TipoTempo")});
    return t;
}

} // namespace

void AddProductionDocumentTables(SchemaCatalogue &catalogue)
{
    // Produto and Documento get no Key here, only the weight, dimension, price and commission
    // columns.
    catalogue.Complete(TableDef(s("Produto"))
                           .Float(s("PesoUnidProduto"))
                           .Float(s("DimYProduto"))
                           .Float(s("DimZProduto"))
                           .Money(s("PUCProduto"))
                           .Money(s("PVPProduto"))
                           .Money(s("PVP1Produto"))
                           .Money(s("PVP2Produto"))
                           .Money(s("PVP3Produto"))
                           .Money(s("PMCProduto")));
    catalogue.Complete(
        TableDef(s("Documento")).Money(s("TotalComiDoc")).SmallInt(s("PagasComiDoc")).SmallInt(s("EstadoComissaoDoc")));
    {
        // The inputs of a phase: Origem 0 its own list; NCatFaseIN and OffStFaseIN 1 or -1
        // keep an input out of the consumption.
        TableDef t(s("OrdemFase_In"));
        t.Identity(s("IdFaseIn")).Int(s("IdFase")).Int(s("IdProduto")).Int(s("IdArmazem"));
        AddColumns(t, ColumnType::Money, {"Qt", "QtReal"});
        AddColumns(t, ColumnType::SmallInt, {"Origem", "NCatFaseIN", "OffStFaseIN"});
        t.Key({s("IdFaseIn")}).Index(s("IX_OrdemFase_In_Fase"), {s("IdFase")});
        catalogue.Complete(t);
    }
    {
        TableDef t(s("OrdemFase_Out"));
        t.Identity(s("IdFaseOut")).Int(s("IdFase")).Int(s("IdProduto")).Int(s("IdArmazem"));
        AddColumns(t, ColumnType::Money, {"Qt", "QtReal"});
        t.Key({s("IdFaseOut")}).Index(s("IX_OrdemFase_Out_Fase"), {s("IdFase")});
        catalogue.Complete(t);
    }
    catalogue.Complete(tempoPessoa());
    // Each person and each piece of equipment has its own hourly rate and the id of its type; the
    // type tables below hold a rate too, and all four rates are declared with the same Money flag.
    catalogue.Complete(TableDef(s("RHumanos"))
                           .Int(s("IdPessoa"))
                           .Int(s("IdTipoPessoa"))
                           .Money(s("ValorHoraPessoa"), true)
                           .Key({s("IdPessoa")}));
    catalogue.Complete(TableDef(s("TipoPessoa"))
                           .Int(s("IdTipoPessoa"))
                           .Money(s("ValorHoraTipoPessoa"), true)
                           .Key({s("IdTipoPessoa")}));
    catalogue.Complete(TableDef(s("Equipamento"))
                           .Int(s("IdEquipamento"))
                           .Int(s("IdTipoEquipamento"))
                           .Money(s("ValorHoraEquipamento"), true)
                           .Key({s("IdEquipamento")}));
    catalogue.Complete(TableDef(s("TipoEquipamento"))
                           .Int(s("IdTipoEquipamento"))
                           .Money(s("ValorHoraTipoEquipamento"), true)
                           .Key({s("IdTipoEquipamento")}));
}
