/*
 * Builds the table definitions of the stock module and registers them in a schema catalogue.
 * Produto and ArmProd both receive the block of stock columns from colunasStock, so each total has
 * the same column name in a product's row and in its warehouse rows. Produto adds its own
 * identity, texts, switches and product-only prices and accumulators. ProdutoTable and
 * MovimentoTable can be built on their own, and AddStockTables adds them with the warehouse,
 * composition, reservation, supplier, batch and processing tables. Each table is a TableDef with
 * its audit columns and, where one is declared, a key, plus its indexes.
 */
#include "StockSchema.h"

#include "base/SchemaColumns.h"

#include <initializer_list>

namespace {

// The per-warehouse stock columns that Produto and ArmProd share.
void colunasStock(TableDef &t)
{
    // Quantities are declared Money just like values and unit prices. Every name keeps its Produto
    // suffix even when the block goes into ArmProd, which keeps the two tables' column names
    // identical.
    AddColumns(
        t, ColumnType::Money,
        {"QtStockProduto",     "QtResProduto",     "QtExtProduto",       "AcQtEncCliProduto",   "AcQtEncForProduto",
         "AcQtEncIntProduto",  "AcQtCompProduto",  "ValAcCompProduto",   "PUCProduto",          "QtPorValProduto",
         "AcQtDevForProduto",  "AcQtVendProduto",  "ValAcVendProduto",   "PUVProduto",          "QtPorFactProduto",
         "AcQtDevCliProduto",  "AcQtExiProduto",   "ValAcExiProduto",    "PUExiProduto",        "AcQtInProduto",
         "ValAcInProduto",     "PUInProduto",      "AcQtOutProduto",     "ValAcOutProduto",     "PUOutProduto",
         "PontoEncProduto",    "StockMinProduto",  "QtAcOutProdProduto", "ValAcOutProdProduto", "QtAcInProdProduto",
         "ValAcInProdProduto", "QtResProdProduto", "QtEmProdProduto"});
    // Nine date columns sit beside the accumulators above. The production accumulators, such as
    // QtAcOutProdProduto and QtAcInProdProduto, have no date of their own.
    AddColumns(t, ColumnType::Date,
               {"DtUltEncCliProduto", "DtUltEncForProduto", "DtUltCompProduto", "DtUltDevForProduto",
                "DtUltVendProduto", "DtUltDevCliProduto", "DtUltExiProduto", "DtUltInProduto", "DtUltOutProduto"});
    AddColumns(t, ColumnType::SmallInt, {"CtrStockProduto"});
}

} // namespace

TableDef ProdutoTable()
{
    TableDef t(QStringLiteral("Produto"));
    // IdProduto is an identity, and the demo seed reads it back from its insert. The reference,
    // description and unit are texts of 30, 100 and 10 characters.
    t.Identity(QStringLiteral("IdProduto"))
        .Text(QStringLiteral("RefProduto"), 30)
        .Text(QStringLiteral("DescProduto"), 100)
        .Text(QStringLiteral("UnidProduto"), 10);
    // Switches stored as SmallInt. The demo seed sets ControlaStock to 1 and StockNegativo to 0.
    AddColumns(t, ColumnType::SmallInt,
               {"ControlaStock", "StockNegativo", "CompostoProduto", "PapelariaProduto", "CtrPVPMinProduto",
                "CtrMargMinProduto", "ExportProduto"});
    // These columns live on the product row only, not per warehouse. They include the selling
    // prices, the minimum price and margin, the average cost PMCProduto and the purchase and
    // initial accumulators behind it.
    AddColumns(t, ColumnType::Money,
               {"QtBaseCompostoProduto", "PVPProduto", "PVP1Produto", "PVP2Produto", "PVP3Produto", "PVPMinimoProduto",
                "MargMinProduto", "ValAcCVProduto", "PMCProduto", "QtAcCompPMC", "ValAcCompPMC", "QtAcIniPMC",
                "ValAcIniPMC"});
    // The shared block comes after Produto's own columns. It brings PUCProduto, so a last purchase
    // price exists per warehouse too, while PMCProduto stays on Produto alone.
    colunasStock(t);
    AddAuditColumns(t);
    // Keyed on the identity, with a separate index on RefProduto for lookups by reference.
    t.Key({QStringLiteral("IdProduto")}).Index(QStringLiteral("IX_Produto_RefProduto"), {QStringLiteral("RefProduto")});
    return t;
}

// The stock ledger, with one row per movement under its own identity IdMov. Quantities and values
// in and out are kept in separate columns rather than as one signed figure.
TableDef MovimentoTable()
{
    TableDef t(QStringLiteral("Movimento"));
    t.Identity(QStringLiteral("IdMov"));
    // The document and line that gave a movement its quantity (IdDocQtMov, IdLinDocQtMov) are kept
    // apart from those that gave its value (IdDocValMov, IdLinDocValMov). Each of the four columns
    // has its own index below.
    AddColumns(t, ColumnType::Int,
               {"IdProduto", "IdEntidade", "IdDocQtMov", "IdLinDocQtMov", "IdDocValMov", "IdLinDocValMov",
                "IdArmazemMov", "IdProdPaiMov", "IdLote"});
    AddColumns(t, ColumnType::SmallInt, {"TipoEntMov", "TipoOpMov", "IntCTBMov", "ActCVMov", "ProcMov", "PCOpMov"});
    t.Date(QStringLiteral("DataMov"));
    // CustoVendaMov keeps the cost of sales the movement carried. LinhaStock carries a field of
    // the same name for the undo of an issue.
    AddColumns(t, ColumnType::Money, {"QtInMov", "QtOutMov", "PvPMov", "ValInMov", "ValOutMov", "CustoVendaMov"});
    AddAuditColumns(t);
    // The undo of a line names the two line indexes as table hints: they keep these names.
    t.Key({QStringLiteral("IdMov")})
        .Index(QStringLiteral("ChaveMovimentoLinhaQt"), {QStringLiteral("IdLinDocQtMov")})
        .Index(QStringLiteral("ChaveMovimentoLinhaVal"), {QStringLiteral("IdLinDocValMov")})
        // A product's movements by kind and date, with what the last valued purchase is
        // judged by: the price reads find them here without the ledger's rows (it takes the
        // place of IX_Movimento_Produto, on product and kind alone, which older databases
        // keep beside it).
        .Index(QStringLiteral("IX_Movimento_ProdutoData"),
               {QStringLiteral("IdProduto"), QStringLiteral("TipoOpMov"), QStringLiteral("DataMov"),
                QStringLiteral("IdDocValMov")})
        .Index(QStringLiteral("IX_Movimento_Entidade"), {QStringLiteral("IdEntidade"), QStringLiteral("TipoEntMov")})
        .Index(QStringLiteral("IX_Movimento_DocQt"), {QStringLiteral("IdDocQtMov")})
        .Index(QStringLiteral("IX_Movimento_DocVal"), {QStringLiteral("IdDocValMov")});
    return t;
}

// Registers the stock tables. Produto and Movimento come from ProdutoTable and MovimentoTable, so
// their definitions exist in one place only.
void AddStockTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(ProdutoTable());

    {
        TableDef t(QStringLiteral("ArmProd"));
        AddColumns(t, ColumnType::Int, {"IdProduto", "IdArmazem"});
        colunasStock(t);
        AddAuditColumns(t);
        // One ArmProd row per product and warehouse. The key leads with IdProduto, so
        // IX_ArmProd_Armazem serves reads by warehouse alone.
        t.Key({QStringLiteral("IdProduto"), QStringLiteral("IdArmazem")})
            .Index(QStringLiteral("IX_ArmProd_Armazem"), {QStringLiteral("IdArmazem")});
        catalogue.Add(t);
    }
    {
        // No key is declared for composition rows; they are reached through the index on IdProduto
        // and Linha.
        TableDef t(QStringLiteral("ProdutoComposto"));
        AddColumns(t, ColumnType::Int, {"IdProduto", "IdProdutoCompoe"});
        AddColumns(t, ColumnType::Money, {"QtProdutoComposto", "PrProdutoComposto"});
        AddColumns(t, ColumnType::SmallInt, {"OpStProdutoComposto", "TPProdutoComposto", "Linha"});
        t.Index(QStringLiteral("IX_ProdutoComposto_Produto"), {QStringLiteral("IdProduto"), QStringLiteral("Linha")});
        catalogue.Add(t);
    }
    catalogue.Add(MovimentoTable());
    {
        // MovimentoEnc has no key and is read by IdLinhaDoc.
        TableDef t(QStringLiteral("MovimentoEnc"));
        AddColumns(t, ColumnType::Int, {"IdLinhaDoc", "IdProduto", "IdEntidade"});
        AddColumns(t, ColumnType::Money, {"QtMovEnc", "QtProcMovEnc"});
        AddColumns(t, ColumnType::SmallInt, {"TipoMovEnc"});
        t.Index(QStringLiteral("IX_MovimentoEnc_Linha"), {QStringLiteral("IdLinhaDoc")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("Reservas"));
        AddColumns(t, ColumnType::SmallInt, {"TipoRes"});
        AddColumns(t, ColumnType::Int, {"IdprodutoRes", "IdEntidadeRes", "IdArmazemRes"});
        // DataEntregaRes is a 10-character text with a default, and it is part of the key below. A
        // reservation given no date takes the default, so a type, product, entity and warehouse
        // hold at most one such row.
        t.Text(QStringLiteral("DataEntregaRes"), 10, false, QStringLiteral("'9999-99-99'"));
        AddColumns(t, ColumnType::Money, {"QuantidadeRes"});
        AddAuditColumns(t);
        // The key leads with TipoRes, so IX_Reservas_Produto serves reads by product, warehouse
        // and date whatever the type.
        t.Key({QStringLiteral("TipoRes"), QStringLiteral("IdprodutoRes"), QStringLiteral("IdEntidadeRes"),
               QStringLiteral("IdArmazemRes"), QStringLiteral("DataEntregaRes")})
            .Index(QStringLiteral("IX_Reservas_Produto"),
                   {QStringLiteral("IdprodutoRes"), QStringLiteral("IdArmazemRes"), QStringLiteral("DataEntregaRes")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("EncomendaProduto"));
        AddColumns(t, ColumnType::Int, {"IdProduto", "IdArmazem", "IdLinha", "IdDocumento"});
        AddAuditColumns(t);
        t.Index(QStringLiteral("IX_EncomendaProduto_Produto"),
                {QStringLiteral("IdProduto"), QStringLiteral("IdArmazem")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("FornecedorProduto"));
        AddColumns(t, ColumnType::Int, {"IdProduto", "IdFornecedor", "UltIdMoeda"});
        AddColumns(t, ColumnType::Money,
                   {"AcQtCompForn", "PUCArtForn", "PUCArtFornMd", "PUCArtFornSemDesc", "PUCArtFornSemDescMd",
                    "DescUltArtForn", "Desc2UltArtForn", "CambioMd", "QtEncForn", "TotDiasEncForn", "PrazoMedioForn"});
        AddColumns(t, ColumnType::SmallInt, {"PUCIvaIncArtForn"});
        t.Text(QStringLiteral("EtiqMd"), 10);
        AddColumns(t, ColumnType::Date, {"DtUltCompraForn", "DtUltEncForn"});
        AddAuditColumns(t);
        // At most one row per product and supplier.
        t.Key({QStringLiteral("IdProduto"), QStringLiteral("IdFornecedor")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("FornecedorCompra"));
        AddColumns(t, ColumnType::Int, {"IdEntidade", "Idproduto"});
        AddColumns(t, ColumnType::SmallInt, {"ForcaFornCmp"});
        AddColumns(t, ColumnType::Money, {"QtFornCmp"});
        // One row per entity and product. The product column is spelt Idproduto here, as it is in
        // ProcessoREQ and ProcessoOUT.
        t.Key({QStringLiteral("IdEntidade"), QStringLiteral("Idproduto")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProdutoLinear"));
        AddColumns(t, ColumnType::Int, {"IdProduto", "IdArmazem"});
        AddColumns(t, ColumnType::Money, {"DimXProduto", "NumElemProduto"});
        t.Text(QStringLiteral("DescElemProduto"), 100);
        AddAuditColumns(t);
        // DimXProduto is in the key, so a product in a warehouse has one row for each distinct
        // DimXProduto value.
        t.Key({QStringLiteral("IdProduto"), QStringLiteral("IdArmazem"), QStringLiteral("DimXProduto")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProdutoLote"));
        // IdLote is an identity here, and ArmazemLote and MovimentoLote refer to it. ArmazemLote
        // repeats the same three quantity columns, keyed by batch, product and warehouse.
        t.Identity(QStringLiteral("IdLote"));
        AddColumns(t, ColumnType::Int, {"IdProduto", "IdEntidade"});
        AddColumns(t, ColumnType::Money, {"QtInLote", "QtOutLote", "QtDevLote"});
        AddColumns(t, ColumnType::SmallInt, {"CloseLote", "TipoEntLote"});
        AddAuditColumns(t);
        t.Key({QStringLiteral("IdLote")})
            .Index(QStringLiteral("IX_ProdutoLote_Produto"), {QStringLiteral("IdProduto")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ArmazemLote"));
        AddColumns(t, ColumnType::Int, {"IdLote", "IdProduto", "IdArmazem"});
        AddColumns(t, ColumnType::Money, {"QtInLote", "QtOutLote", "QtDevLote"});
        AddAuditColumns(t);
        t.Key({QStringLiteral("IdLote"), QStringLiteral("IdProduto"), QStringLiteral("IdArmazem")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("MovimentoLote"));
        AddColumns(t, ColumnType::Int, {"IdLinhaDoc", "IdLote", "IdProduto", "IdArmazem"});
        AddColumns(t, ColumnType::Money, {"QtMovLT"});
        AddColumns(t, ColumnType::SmallInt, {"OpMovLT"});
        AddAuditColumns(t);
        // Batch movements carry no key; the two indexes find them by document line and by batch.
        t.Index(QStringLiteral("IX_MovimentoLote_Linha"), {QStringLiteral("IdLinhaDoc")})
            .Index(QStringLiteral("IX_MovimentoLote_Lote"), {QStringLiteral("IdLote")});
        catalogue.Add(t);
    }
    {
        // Lines of goods sent out or back whose posting was undone.
        TableDef t(QStringLiteral("ExteriorAnulado"));
        AddColumns(t, ColumnType::Int, {"IdLinhaDoc", "IdProduto"});
        AddColumns(t, ColumnType::Money, {"QtAnulada"});
        AddAuditColumns(t);
        // Keyed on IdLinhaDoc, so a line has at most one row and one QtAnulada.
        t.Key({QStringLiteral("IdLinhaDoc")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("Processa"));
        AddColumns(t, ColumnType::Int, {"IdDocOrigem", "IdLinOrigem", "IdDocDestino", "IdLinDestino"});
        AddColumns(t, ColumnType::Money, {"QtProc"});
        AddColumns(t, ColumnType::SmallInt, {"StatusProc", "TipoDocProc"});
        AddAuditColumns(t);
        // Processa links an origin line and document to a destination line and document with a
        // quantity. It has no key, and all four ids are indexed, so a link can be followed from
        // either end by line or by document.
        t.Index(QStringLiteral("IX_Processa_LinDestino"), {QStringLiteral("IdLinDestino")})
            .Index(QStringLiteral("IX_Processa_LinOrigem"), {QStringLiteral("IdLinOrigem")})
            .Index(QStringLiteral("IX_Processa_DocOrigem"), {QStringLiteral("IdDocOrigem")})
            .Index(QStringLiteral("IX_Processa_DocDestino"), {QStringLiteral("IdDocDestino")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProcessoREQ"));
        AddColumns(t, ColumnType::Int, {"IdLinhaDoc", "Idproduto"});
        AddColumns(t, ColumnType::Money, {"QtReq", "QtProcReq"});
        AddColumns(t, ColumnType::SmallInt, {"EstadoReq"});
        AddAuditColumns(t);
        t.Index(QStringLiteral("IX_ProcessoREQ_Linha"), {QStringLiteral("IdLinhaDoc")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProcessoOUT"));
        AddColumns(t, ColumnType::Int, {"IdLinhaDoc", "IdLinhaProc", "Idproduto"});
        AddColumns(t, ColumnType::Money, {"QtOut", "QtProcOut"});
        AddColumns(t, ColumnType::SmallInt, {"EstadoOut"});
        AddAuditColumns(t);
        // Like ProcessoREQ, ProcessoOUT and ProcessoIN have no key. Both index IdLinhaProc besides
        // their own IdLinhaDoc.
        t.Index(QStringLiteral("IX_ProcessoOUT_Linha"), {QStringLiteral("IdLinhaDoc")})
            .Index(QStringLiteral("IX_ProcessoOUT_LinhaProc"), {QStringLiteral("IdLinhaProc")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProcessoIN"));
        AddColumns(t, ColumnType::Int, {"IdLinhaDoc", "IdLinhaProc", "IdProduto"});
        AddColumns(t, ColumnType::Money, {"QtIN"});
        AddAuditColumns(t);
        t.Index(QStringLiteral("IX_ProcessoIN_Linha"), {QStringLiteral("IdLinhaDoc")})
            .Index(QStringLiteral("IX_ProcessoIN_LinhaProc"), {QStringLiteral("IdLinhaProc")});
        catalogue.Add(t);
    }
}
