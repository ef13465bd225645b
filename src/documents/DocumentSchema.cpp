/*
 * Describes the document tables as TableDef values and adds them to a SchemaCatalogue: document
 * headers, their lines, document types with an attachment table, user and processing links between
 * types, warehouses, currencies and numbering counters. Each definition adds columns in the order
 * given, then the audit columns, then the key and indexes, whose calls return the definition so
 * they chain. TipoDocumentoTable and NumeraDocTable are exposed on their own; the other
 * definitions stay local and reach the catalogue only through AddDocumentTables.
 */
#include "DocumentSchema.h"

#include "base/SchemaColumns.h"

#include <initializer_list>

namespace {

// The header row of a document: type, number, entity, currency, addresses, dates and totals, with
// figures in pairs such as TotDoc and TotDocMd.
TableDef documento()
{
    TableDef t(QStringLiteral("Documento"));
    // An identity key, so the database numbers headers; lines carry the number in
    // LinhaDocumento.IdDocumento.
    t.Identity(QStringLiteral("IdDocumento"));
    AddColumns(t, ColumnType::Int,
               {"IdTipoDoc", "NumDocumento", "IdEntidade", "NDiasPagDocumento", "IdMoedaDocumento", "IdArmazemRef",
                "IdVendedor", "NumSeqEntidadeDoc"});
    t.Text(QStringLiteral("TxtNumDocumento"), 50);
    AddColumns(t, ColumnType::SmallInt,
               {"TipoDestDocumento", "Facturado", "TipoPvpDocumento", "TipoDescDocumento", "IsentoIva", "MercCEEDoc",
                "MoedaDocumento", "ImportDoc", "ExportDoc", "IntegradoDoc", "PrintDoc", "CalculoIvaDoc", "ST1Doc",
                "JaProcDoc"});
    AddTextColumns(
        t, 100,
        {"NomeCliente", "MoradaCliente", "LocalidadeCliente", "LocalCarga", "LocalDescarga", "DescPagDocumento"});
    AddTextColumns(t, 20, {"CPostalCliente", "NContribuinteCliente"});
    // The shipping means: the production writer stores the operator's code here.
    t.Text(QStringLiteral("MeioExpDocumento"), 50);
    AddTextColumns(t, 5, {"HoraCarga", "HoraDescarga"});
    AddColumns(t, ColumnType::Date, {"DataEmiDocumento", "DataVencDocumento", "DataCarga", "DataDescarga"});
    // The empty text means not closed: open documents are listed by it.
    t.Column(ColumnDef {QStringLiteral("DataFimDocumento"), ColumnType::Date, 0, true, QStringLiteral("''")});
    AddColumns(t, ColumnType::Money,
               {"TotIli",
                "TotDesc",
                "TotIva",
                "TotDoc",
                "TotDocEuros",
                "TotOutrosDesc",
                "Iva1",
                "Iva2",
                "Iva3",
                "Iva4",
                "IncIva1",
                "IncIva2",
                "IncIva3",
                "IncIva4",
                "ValIva1",
                "ValIva2",
                "ValIva3",
                "ValIva4",
                "TotIliMd",
                "TotDescMd",
                "TotIvaMd",
                "TotDocMd",
                "TotOutrosDescMd",
                "IncIva1Md",
                "IncIva2Md",
                "IncIva3Md",
                "IncIva4Md",
                "ValIva1Md",
                "ValIva2Md",
                "ValIva3Md",
                "ValIva4Md",
                "ValDesc1",
                "ValDesc2",
                "CambioDocumento",
                "PesoTotDoc",
                "AreaTotDoc",
                "VolTotDoc",
                "NVolumeDoc"});
    AddTextColumns(t, 50, {"RefExtDocumento", "RefIntDocumento"});
    t.Text(QStringLiteral("ObsDoc"), 250);
    AddAuditColumns(t);
    // IX_Documento_TipoNumero finds a document by type and number; the entity index puts
    // TipoDestDocumento after IdEntidade so an id is looked up together with its destination kind.
    t.Key({QStringLiteral("IdDocumento")})
        .Index(QStringLiteral("IX_Documento_TipoNumero"), {QStringLiteral("IdTipoDoc"), QStringLiteral("NumDocumento")})
        .Index(QStringLiteral("IX_Documento_Entidade"),
               {QStringLiteral("IdEntidade"), QStringLiteral("TipoDestDocumento")})
        .Index(QStringLiteral("IX_Documento_Vendedor"), {QStringLiteral("IdVendedor")});
    return t;
}

// A document line, placed in its document by NumLinhaDoc and referring to another document and
// line through IdDocOrigem and IdLinOrigem.
TableDef linhaDocumento()
{
    TableDef t(QStringLiteral("LinhaDocumento"));
    // Identity key; NumLinhaDoc, not this id, gives the line's place within its document.
    t.Identity(QStringLiteral("IdLinhaDoc"));
    AddColumns(t, ColumnType::Int,
               {"IdDocumento", "IdProduto", "IdArmazemLinhaDoc", "IdDocOrigem", "IdLinOrigem", "IdAssLinhaDoc",
                "IdLote", "IdCCustoLinhaDoc"});
    AddColumns(t, ColumnType::SmallInt,
               {"NumLinhaDoc", "ProcLinhaDoc", "FoiResLinhaDoc", "IvaIncLinhaDoc", "TipoCalUniLinhadoc",
                "LinProcOrigem", "AEspLinhaDoc"});
    t.Text(QStringLiteral("RefProduto"), 30)
        .Text(QStringLiteral("DesProduto"), 100)
        .Text(QStringLiteral("UnidLinhaDoc"), 10);
    AddColumns(t, ColumnType::Money,
               {"QuantLinhaDoc",      "QuantGastaLinhaDoc", "PVPLinhaDoc",        "PvpLinhaDocMd",
                "Desc1LinhaDoc",      "Desc2LinhaDoc",      "ValDesc1LinhaDoc",   "ValDesc2LinhaDoc",
                "ValDesc1LinhaDocMd", "ValDesc2LinhaDocMd", "TotDescLinhaDoc",    "TotDescLinhaDocMd",
                "IliquidoLinhaDoc",   "LiquidoLinhaDoc",    "IliquidoLinhaDocMd", "LiquidoLinhaDocMd",
                "IvaLinhaDoc",        "TotIvaLinhaDoc",     "TotIvaLinhaDocMd",   "PVPRefLinhaDoc",
                "ComiLinhaDoc",       "ValComiLinhaDoc",    "NumElemLinhaDoc",    "DimXLinhaDoc",
                "DimYLinhaDoc",       "DimZLinhaDoc",       "QtProcOrigem",       "CustosAdicLinhaDoc",
                "QtAssLinhaDoc",      "QtRealLinhaDoc",     "FactorLinhaDoc"});
    AddColumns(t, ColumnType::Date, {"DtFimEncLinhaDoc", "DtLimiteEncLinhaDoc"});
    t.Text(QStringLiteral("DescElemLinhaDoc"), 100).Text(QStringLiteral("DescDocOrigem"), 100);
    t.Memo(QStringLiteral("ObsLinhaDoc"));
    // The shipping volume code: "", "U", "V" and a number, or a code shared by lines.
    t.Text(QStringLiteral("VolumeLinhaDoc"), 20);
    AddAuditColumns(t);
    // (IdDocumento, NumLinhaDoc) reads a document's lines in line order; the origin indexes find,
    // from the other side, the lines that refer to a given document or line.
    t.Key({QStringLiteral("IdLinhaDoc")})
        .Index(QStringLiteral("IX_LinhaDocumento_Documento"),
               {QStringLiteral("IdDocumento"), QStringLiteral("NumLinhaDoc")})
        .Index(QStringLiteral("IX_LinhaDocumento_DocOrigem"), {QStringLiteral("IdDocOrigem")})
        .Index(QStringLiteral("IX_LinhaDocumento_LinOrigem"), {QStringLiteral("IdLinOrigem")})
        .Index(QStringLiteral("IX_LinhaDocumento_Produto"), {QStringLiteral("IdProduto")})
        .Index(QStringLiteral("IX_LinhaDocumento_CCusto"), {QStringLiteral("IdCCustoLinhaDoc")});
    return t;
}

} // namespace

// Unlike the header and line tables, IdTipoDoc here is a plain Int with no identity, so the
// inserting code supplies it, as the demo seed does with the ids of its Tipos table.
TableDef TipoDocumentoTable()
{
    // The type record keeps NULLs as the ERP stored them: every column but the key may be NULL.
    TableDef t(QStringLiteral("TipoDocumento"));
    t.Int(QStringLiteral("IdTipoDoc"));
    AddTextColumns(t, 50, {"TATipoDoc", "TBTipoDoc", "TCTipoDoc"});
    t.Text(QStringLiteral("CodTipoDoc"), 20).Text(QStringLiteral("DesTipoDoc"), 100);
    AddColumns(t, ColumnType::SmallInt, {"MovStockDoc", "DestTipoDoc", "TipoMovDoc"}, true);
    t.Text(QStringLiteral("DescEmiDoc"), 100).Text(QStringLiteral("Extra3Doc"), 50);
    AddColumns(t, ColumnType::SmallInt, {"NValor1Doc"}, true);
    AddTextColumns(t, 20,
                   {"IntCCVDoc", "IntCCVCPDoc", "IntEntDoc", "IntIVADoc", "IntMercDoc", "IntPagDoc", "IntIVACEEDoc",
                    "IntIVACEECPDoc", "IntFinCTBDoc"});
    AddColumns(t, ColumnType::SmallInt, {"NDigNumDoc"}, true);
    t.Text(QStringLiteral("ModEmiDoc"), 50);
    AddColumns(t, ColumnType::SmallInt, {"NViasTipoDoc", "NLinhasTipoDoc", "TipoDoc"}, true);
    t.Text(QStringLiteral("ModEmiCCDoc"), 50);
    AddColumns(t, ColumnType::SmallInt, {"NViasCCDoc", "NLinhasCCDoc"}, true);
    t.Text(QStringLiteral("ModEmiMailDoc"), 50);
    AddColumns(t, ColumnType::SmallInt,
               {"NViasMailDoc", "NLinhasMailDoc", "TipoCCDoc", "TipoStockDoc", "CtrLimiteCre", "CtrLimitePend",
                "FazMovTesDoc"},
               true);
    AddColumns(t, ColumnType::Int, {"IdContaDoc"}, true);
    AddColumns(t, ColumnType::SmallInt, {"RespMovDoc", "PagRespDoc"}, true);
    AddColumns(t, ColumnType::Int, {"IdDocAssDoc"}, true);
    // ActQuantDoc and ActValorDoc are the two flags the demo seed sets per type from its
    // quantidades and valores fields.
    AddColumns(t, ColumnType::SmallInt,
               {"ActQuantDoc", "ActValorDoc", "ActExiDoc", "ServicoTipoDoc", "EncTipoDoc", "ProcDoc", "PodeSerProc",
                "IntDescDoc"},
               true);
    AddTextColumns(t, 100, {"DefRefExtDoc", "DefRefIntDoc", "DefRefDescDoc"});
    AddColumns(t, ColumnType::SmallInt, {"ActivoDoc", "TodosUsamDoc", "TodasEntUsamDoc"}, true);
    t.Memo(QStringLiteral("FiltroSQLDoc"));
    AddColumns(t, ColumnType::SmallInt, {"ForcaCCustoDoc", "ForcaVendedorDoc"}, true);
    AddColumns(t, ColumnType::Int, {"IdCCustoDoc"}, true);
    AddTextColumns(t, 20, {"Extra1Doc", "Extra2Doc"});
    AddColumns(t, ColumnType::Int, {"NValor2Doc"}, true);
    AddColumns(t, ColumnType::SmallInt,
               {"CtrNumeracaoDoc", "CtrDataDoc", "ControloPVPDoc", "ControloMargDoc", "IgnoraDescDoc", "UsaResTipoDoc"},
               true);
    AddColumns(t, ColumnType::Int, {"IdDocCTB"}, true);
    AddColumns(t, ColumnType::SmallInt, {"TemAgravDoc"}, true);
    AddColumns(t, ColumnType::Int, {"DocAgravDoc"}, true);
    t.Money(QStringLiteral("TaxaAgravDoc"), true);
    AddColumns(t, ColumnType::SmallInt, {"TipoAgravDoc"}, true);
    t.Text(QStringLiteral("OpcoesTipoDoc"), 50);
    AddColumns(t, ColumnType::Int, {"IdEntDoc"}, true);
    t.Memo(QStringLiteral("CmdSQLMovDoc"));
    AddColumns(t, ColumnType::SmallInt, {"IntMovCVDoc", "IntCVPorDoc"}, true);
    AddColumns(t, ColumnType::Int, {"NumUltDoc", "NumSeqProcDoc"}, true);
    t.Money(QStringLiteral("VMaxTipoDoc"), true).Money(QStringLiteral("VMinTipoDoc"), true);
    // Later groups: an older database may lack any of them.
    AddColumns(t, ColumnType::SmallInt, {"UsoLetraTipoDoc"}, true);
    AddColumns(t, ColumnType::Int, {"ListagemTipoDoc"}, true);
    AddTextColumns(t, 30, {"TextImp1TipoDoc", "TextImp2TipoDoc"});
    AddColumns(t, ColumnType::SmallInt, {"TpPvpTipoDoc"}, true);
    AddTextColumns(t, 100, {"DefCargaTipoDoc", "DefDescargaTipoDoc", "DefExpTipoDoc"});
    AddColumns(t, ColumnType::Memo, {"SQL1TipoDoc", "SQL2TipoDoc", "SQL3TipoDoc"});
    AddColumns(t, ColumnType::Int,
               {"Ecra1TipoDoc", "RegraTipoDoc", "Ecra3TipoDoc", "IdAtalho1", "IdAtalho2", "IdPasta", "IdSp"}, true);
    t.Text(QStringLiteral("RefArkiv"), 50);
    AddColumns(t, ColumnType::Int, {"IdD1", "IdD2"}, true);
    AddColumns(t, ColumnType::SmallInt, {"PesoTipoDoc", "DImpTipoDoc", "CEPvpTipoDoc"}, true);
    t.Text(QStringLiteral("EXPvpTipoDoc"), 250);
    AddColumns(t, ColumnType::Int, {"Pesq1TipoDoc", "Pesq2TipoDoc"}, true);
    AddColumns(t, ColumnType::SmallInt, {"LoteTipoDoc", "SAFTTipoDoc"}, true);
    t.Text(QStringLiteral("SerieTipoDoc"), 20);
    AddAuditColumns(t);
    // CodTipoDoc is indexed for finding a type by its code; the key stays the numeric id.
    t.Key({QStringLiteral("IdTipoDoc")})
        .Index(QStringLiteral("IX_TipoDocumento_Codigo"), {QStringLiteral("CodTipoDoc")});
    return t;
}

// No identity column: a counter row is found by its three key columns, and UltNumeroDoc holds the
// counter's value.
TableDef NumeraDocTable()
{
    // One counter per type, entity kind and entity: the key keeps a second terminal from
    // starting the same series twice.
    TableDef t(QStringLiteral("NumeraDoc"));
    // TipoEntidade is part of the key, so entity 5 under kind 1 and under kind 4 keeps two
    // separate counters.
    AddColumns(t, ColumnType::SmallInt, {"TipoEntidade"});
    AddColumns(t, ColumnType::Int, {"IdEntidade", "IdTipoDoc", "UltNumeroDoc"});
    AddAuditColumns(t);
    t.Key({QStringLiteral("IdTipoDoc"), QStringLiteral("IdEntidade"), QStringLiteral("TipoEntidade")});
    return t;
}

// TipoDocumentoTable and NumeraDocTable enter the catalogue as the same definitions their public
// functions return.
void AddDocumentTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(documento());
    catalogue.Add(linhaDocumento());
    catalogue.Add(TipoDocumentoTable());
    // Keyed by IdTipoDoc alone, so a type has at most one row of the three texts.
    catalogue.Add(TableDef(QStringLiteral("TipoDocAnexo"))
                      .Int(QStringLiteral("IdTipoDoc"))
                      .Memo(QStringLiteral("TextoA"))
                      .Memo(QStringLiteral("TextoB"))
                      .Memo(QStringLiteral("TextoC"))
                      .Key({QStringLiteral("IdTipoDoc")}));
    {
        // UserDoc has an index but no key, so nothing here keeps the same type and user from being
        // stored twice; the index serves lookups by type, or by type and user.
        TableDef t(QStringLiteral("UserDoc"));
        t.Int(QStringLiteral("IdTipoDoc")).Text(QStringLiteral("CodUser"), 10);
        t.Index(QStringLiteral("IX_UserDoc_TipoUser"), {QStringLiteral("IdTipoDoc"), QStringLiteral("CodUser")});
        catalogue.Add(t);
    }
    // Pairs of an origin and a destination type, indexed on each side so either can be looked up;
    // with no key a pair may repeat.
    catalogue.Add(TableDef(QStringLiteral("AutoProcessa"))
                      .Int(QStringLiteral("IdTipoDocOrig"))
                      .Int(QStringLiteral("IdTipoDocDest"))
                      .Index(QStringLiteral("IX_AutoProcessa_Orig"), {QStringLiteral("IdTipoDocOrig")})
                      .Index(QStringLiteral("IX_AutoProcessa_Dest"), {QStringLiteral("IdTipoDocDest")}));
    {
        // IdArmazem is a plain key the inserter supplies, the demo seed using 1 and 2; CodArmazem
        // is indexed for lookup by code.
        TableDef t(QStringLiteral("Armazem"));
        t.Int(QStringLiteral("IdArmazem"))
            .Text(QStringLiteral("CodArmazem"), 20)
            .Text(QStringLiteral("DesArmazem"), 100);
        AddAuditColumns(t);
        t.Key({QStringLiteral("IdArmazem")}).Index(QStringLiteral("IX_Armazem_Codigo"), {QStringLiteral("CodArmazem")});
        catalogue.Add(t);
    }
    {
        // The two conversion rates are Float columns, unlike the Money columns of the documents;
        // Moeda has only its key on IdMoeda, with no index by code.
        TableDef t(QStringLiteral("Moeda"));
        t.Int(QStringLiteral("IdMoeda")).Text(QStringLiteral("CodMoeda"), 10).Text(QStringLiteral("DesMoeda"), 50);
        t.Float(QStringLiteral("TxConvEsc")).Float(QStringLiteral("TxConvEuro"));
        AddAuditColumns(t);
        t.Key({QStringLiteral("IdMoeda")});
        catalogue.Add(t);
    }
    catalogue.Add(NumeraDocTable());
}
