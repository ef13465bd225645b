/*
 * Extends a schema catalogue with the tables and columns that production documents need. Each
 * table is built as a TableDef and handed to completa. When the catalogue lacks the table,
 * completa adds it whole. Otherwise it copies the catalogue's table, appends each column of the
 * new definition not found there by name, and adds the copy back. The phase-input, phase-output
 * and time tables get identity keys and indexes led by their phase column.
 */
#include "ProductionDocumentSchema.h"

#include "base/SchemaCatalogue.h"
#include "base/SchemaColumns.h"

#include <functional>

namespace {

QString s(const char *text)
{
    // Every name passed here is plain ASCII, so Latin-1 decoding keeps it as written.
    return QString::fromLatin1(text);
}

// Adds the columns, indexes and key of `extra` that the catalogue's table lacks (the whole
// table when it has none).
void completa(SchemaCatalogue &catalogue, const TableDef &extra)
{
    const TableDef *actual = catalogue.Find(extra.Name());
    if (actual == nullptr) {
        catalogue.Add(extra);
        return;
    }
    // Works on a copy because Find returns a pointer into the catalogue; the copy is what goes
    // back through Add.
    TableDef t = *actual;
    for (const ColumnDef &c : extra.Columns()) {
        // Matching is by name only: a column already present keeps its existing definition, so a
        // PesoUnidProduto already in Produto is not redefined as Float.
        if (!t.FindColumn(c.name))
            t.Column(c);
    }
    catalogue.Add(t);
}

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
    // The index leads with IdOrdemFase and then TipoTempo, so it serves lookups by phase alone as
    // well as by phase and type.
    t.Key({s("IdTempo")}).Index(s("IX_TempoPessoa_Fase"), {s("IdOrdemFase"), s("TipoTempo")});
    return t;
}

} // namespace

void AddProductionDocumentTables(SchemaCatalogue &catalogue)
{
    // Produto and Documento only gain columns; these chains declare no key, so a Produto created
    // here has none.
    completa(catalogue, TableDef(s("Produto"))
                            .Float(s("PesoUnidProduto"))
                            .Float(s("DimYProduto"))
                            .Float(s("DimZProduto"))
                            .Money(s("PUCProduto"))
                            .Money(s("PVPProduto"))
                            .Money(s("PVP1Produto"))
                            .Money(s("PVP2Produto"))
                            .Money(s("PVP3Produto"))
                            .Money(s("PMCProduto")));
    completa(catalogue, TableDef(s("Documento"))
                            .Money(s("TotalComiDoc"))
                            .SmallInt(s("PagasComiDoc"))
                            .SmallInt(s("EstadoComissaoDoc")));
    {
        // The inputs of a phase: Origem 0 its own list; NCatFaseIN and OffStFaseIN 1 or -1
        // keep an input out of the consumption.
        TableDef t(s("OrdemFase_In"));
        t.Identity(s("IdFaseIn")).Int(s("IdFase")).Int(s("IdProduto")).Int(s("IdArmazem"));
        AddColumns(t, ColumnType::Money, {"Qt", "QtReal"});
        AddColumns(t, ColumnType::SmallInt, {"Origem", "NCatFaseIN", "OffStFaseIN"});
        t.Key({s("IdFaseIn")}).Index(s("IX_OrdemFase_In_Fase"), {s("IdFase")});
        completa(catalogue, t);
    }
    {
        // Outputs carry the same product, store and quantity columns as inputs, but none of the
        // Origem or consumption flags.
        TableDef t(s("OrdemFase_Out"));
        t.Identity(s("IdFaseOut")).Int(s("IdFase")).Int(s("IdProduto")).Int(s("IdArmazem"));
        AddColumns(t, ColumnType::Money, {"Qt", "QtReal"});
        t.Key({s("IdFaseOut")}).Index(s("IX_OrdemFase_Out_Fase"), {s("IdFase")});
        completa(catalogue, t);
    }
    completa(catalogue, tempoPessoa());
    // Each rate table is keyed on its own Id column.
    completa(catalogue, TableDef(s("RHumanos"))
                            .Int(s("IdPessoa"))
                            .Int(s("IdTipoPessoa"))
                            .Money(s("ValorHoraPessoa"), true)
                            .Key({s("IdPessoa")}));
    completa(catalogue, TableDef(s("TipoPessoa"))
                            .Int(s("IdTipoPessoa"))
                            .Money(s("ValorHoraTipoPessoa"), true)
                            .Key({s("IdTipoPessoa")}));
    completa(catalogue, TableDef(s("Equipamento"))
                            .Int(s("IdEquipamento"))
                            .Int(s("IdTipoEquipamento"))
                            .Money(s("ValorHoraEquipamento"), true)
                            .Key({s("IdEquipamento")}));
    completa(catalogue, TableDef(s("TipoEquipamento"))
                            .Int(s("IdTipoEquipamento"))
                            .Money(s("ValorHoraTipoEquipamento"), true)
                            .Key({s("IdTipoEquipamento")}));
}
