/*
 * Builds each phase table's extra columns as a partial TableDef through CompletaTabela, which
 * hands it to the catalogue's Complete. The input and output line tables share their posting
 * columns through colunasLinha. OrdemFase_Pessoa and OrdemFase_Equip get their line columns
 * written out here instead.
 */
#include "ProductionPhaseLinesSchema.h"

#include "base/SchemaCatalogue.h"
#include "base/SchemaColumns.h"

#include <functional>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The posting columns that input and output lines share.
void colunasLinha(TableDef &t)
{
    AddColumns(t, ColumnType::Int, {"IdFase", "NumFase", "NumLinha", "IdProduto", "IdArmazem"});
    AddColumns(t, ColumnType::Money, {"Qt", "QtReal", "QtTmp"});
    AddAuditColumns(t);
}

} // namespace

void CompletaTabela(SchemaCatalogue &catalogue, const QString &name, const QString &key,
                    const std::function<void(TableDef &)> &columns)
{
    TableDef extra(name);
    // Only a table the catalogue does not hold yet gets the identity column and key. For a table
    // that is already there, only what the callback declares is offered, so its existing key is
    // left alone.
    if (catalogue.Find(name) == nullptr)
        extra.Identity(key).Key({key});
    columns(extra);
    catalogue.Complete(extra);
}

void AddPhaseLineTables(SchemaCatalogue &catalogue)
{
    CompletaTabela(catalogue, s("OrdemProducao"), s("IdOrdem"), [](TableDef &t) { t.Date(s("DtIniOrdem")); });
    CompletaTabela(catalogue, s("OrdemFase"), s("IdFase"), [](TableDef &t) {
        t.Date(s("DtRealIniFase"));
        AddAuditColumns(t);
    });
    CompletaTabela(catalogue, s("OrdemFase_In"), s("IdFaseIn"), [](TableDef &t) {
        colunasLinha(t);
        // Origem is the NumFase of the earlier phase that supplies the line, and 0 for an input
        // taken from stock. The factor code and the phase code select on both cases.
        t.Int(s("Origem")).Money(s("QtDisp"));
        // Lines outside the stock flow; the postings ignore them.
        AddColumns(t, ColumnType::SmallInt, {"FixaFaseIn", "NCatFaseIn", "OffStFaseIN"});
        t.Index(s("IX_OrdemFase_In_Produto"), {s("IdFase"), s("IdProduto"), s("IdArmazem")});
    });
    CompletaTabela(catalogue, s("OrdemFase_Out"), s("IdFaseOut"), [](TableDef &t) {
        colunasLinha(t);
        // QtConsumida is what later phases of the same order take of this output.
        // RegistaConsumosInternos rewrites it, and GeraSaidasFinais subtracts it from Qt.
        AddColumns(t, ColumnType::Money, {"QtInterna", "QtConsumida"});
        t.Index(s("IX_OrdemFase_Out_Produto"), {s("IdFase"), s("IdProduto"), s("IdArmazem")});
        t.Index(s("IX_OrdemFase_Out_Fase"), {s("IdFase"), s("NumFase")});
    });
    CompletaTabela(catalogue, s("OrdemFase_Pessoa"), s("IdFasePessoa"), [](TableDef &t) {
        AddColumns(t, ColumnType::Int, {"IdFase", "NumFase", "NumLinha", "TipoPessoa", "IdPessoa"});
        AddColumns(t, ColumnType::Money,
                   {"Tempo", "Quantidade", "TempoReal", "QuantidadeReal", "TempoTmp", "QuantidadeTmp"});
        AddAuditColumns(t);
        t.Index(s("IX_OrdemFase_Pessoa_Fase"), {s("IdFase")});
    });
    CompletaTabela(catalogue, s("OrdemFase_Equip"), s("IdFaseEquip"), [](TableDef &t) {
        AddColumns(t, ColumnType::Int, {"IdFase", "NumFase", "NumLinha", "TipoEquip", "IdEquip"});
        AddColumns(t, ColumnType::Money, {"Tempo", "TempoReal", "TempoTmp"});
        AddAuditColumns(t);
        t.Index(s("IX_OrdemFase_Equip_Fase"), {s("IdFase")});
    });
}
