#include "DocumentSchema.h"

#include "base/SchemaCatalogue.h"

#include <initializer_list>

namespace {

using Nomes = std::initializer_list<const char *>;

QString n(const char *nome)
{
    return QString::fromLatin1(nome);
}

void textos(TableDef &t, int largura, Nomes nomes)
{
    for (const char *c : nomes)
        t.Text(n(c), largura);
}

// The type record keeps NULLs as the ERP stored them: every column but the key may be NULL.
void inteirosNulos(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.Int(n(c), true);
}

void curtosNulos(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.SmallInt(n(c), true);
}

void inteiros(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.Int(n(c));
}

void curtos(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.SmallInt(n(c));
}

void valores(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.Money(n(c));
}

void auditoria(TableDef &t)
{
    t.Date(QStringLiteral("Registo")).Date(QStringLiteral("ControloData")).Text(QStringLiteral("ControloUser"), 10);
}

TableDef documento()
{
    TableDef t(QStringLiteral("Documento"));
    t.Identity(QStringLiteral("IdDocumento"));
    inteiros(t, {"IdTipoDoc", "NumDocumento", "IdEntidade", "NDiasPagDocumento", "IdMoedaDocumento", "IdArmazemRef",
                 "IdVendedor", "NumSeqEntidadeDoc"});
    t.Text(QStringLiteral("TxtNumDocumento"), 50);
    curtos(t, {"TipoDestDocumento", "Facturado", "TipoPvpDocumento", "TipoDescDocumento", "MeioExpDocumento",
               "IsentoIva", "MercCEEDoc", "MoedaDocumento", "ImportDoc", "ExportDoc", "IntegradoDoc", "PrintDoc",
               "CalculoIvaDoc", "ST1Doc", "JaProcDoc"});
    textos(t, 100, {"NomeCliente", "MoradaCliente", "LocalidadeCliente", "LocalCarga", "LocalDescarga",
                    "DescPagDocumento"});
    textos(t, 20, {"CPostalCliente", "NContribuinteCliente"});
    textos(t, 5, {"HoraCarga", "HoraDescarga"});
    for (const char *c : {"DataEmiDocumento", "DataVencDocumento", "DataCarga", "DataDescarga", "DataFimDocumento"})
        t.Date(n(c));
    valores(t, {"TotIli", "TotDesc", "TotIva", "TotDoc", "TotDocEuros", "TotOutrosDesc", "Iva1", "Iva2", "Iva3",
                "Iva4", "IncIva1", "IncIva2", "IncIva3", "IncIva4", "ValIva1", "ValIva2", "ValIva3", "ValIva4",
                "TotIliMd", "TotDescMd", "TotIvaMd", "TotDocMd", "TotOutrosDescMd", "IncIva1Md", "IncIva2Md",
                "IncIva3Md", "IncIva4Md", "ValIva1Md", "ValIva2Md", "ValIva3Md", "ValIva4Md", "ValDesc1",
                "ValDesc2", "CambioDocumento", "PesoTotDoc", "AreaTotDoc", "VolTotDoc", "NVolumeDoc"});
    textos(t, 50, {"RefExtDocumento", "RefIntDocumento"});
    t.Text(QStringLiteral("ObsDoc"), 250);
    auditoria(t);
    t.Key({QStringLiteral("IdDocumento")})
        .Index(QStringLiteral("IX_Documento_TipoNumero"), {QStringLiteral("IdTipoDoc"), QStringLiteral("NumDocumento")})
        .Index(QStringLiteral("IX_Documento_Entidade"), {QStringLiteral("IdEntidade"), QStringLiteral("TipoDestDocumento")})
        .Index(QStringLiteral("IX_Documento_Vendedor"), {QStringLiteral("IdVendedor")});
    return t;
}

TableDef linhaDocumento()
{
    TableDef t(QStringLiteral("LinhaDocumento"));
    t.Identity(QStringLiteral("IdLinhaDoc"));
    inteiros(t, {"IdDocumento", "IdProduto", "IdArmazemLinhaDoc", "IdDocOrigem", "IdLinOrigem", "IdAssLinhaDoc",
                 "IdLote", "IdCCustoLinhaDoc"});
    curtos(t, {"NumLinhaDoc", "ProcLinhaDoc", "FoiResLinhaDoc", "IvaIncLinhaDoc", "TipoCalUniLinhadoc",
               "LinProcOrigem", "AEspLinhaDoc"});
    t.Text(QStringLiteral("RefProduto"), 30).Text(QStringLiteral("DesProduto"), 100).Text(QStringLiteral("UnidLinhaDoc"), 10);
    valores(t, {"QuantLinhaDoc", "QuantGastaLinhaDoc", "PVPLinhaDoc", "PvpLinhaDocMd", "Desc1LinhaDoc",
                "Desc2LinhaDoc", "ValDesc1LinhaDoc", "ValDesc2LinhaDoc", "ValDesc1LinhaDocMd", "ValDesc2LinhaDocMd",
                "TotDescLinhaDoc", "TotDescLinhaDocMd", "IliquidoLinhaDoc", "LiquidoLinhaDoc", "IliquidoLinhaDocMd",
                "LiquidoLinhaDocMd", "IvaLinhaDoc", "TotIvaLinhaDoc", "TotIvaLinhaDocMd", "PVPRefLinhaDoc",
                "ComiLinhaDoc", "ValComiLinhaDoc", "NumElemLinhaDoc", "DimXLinhaDoc", "DimYLinhaDoc",
                "DimZLinhaDoc", "QtProcOrigem", "CustosAdicLinhaDoc", "QtAssLinhaDoc", "VolumeLinhaDoc",
                "QtRealLinhaDoc", "FactorLinhaDoc"});
    for (const char *c : {"DtFimEncLinhaDoc", "DtLimiteEncLinhaDoc"})
        t.Date(n(c));
    t.Text(QStringLiteral("DescElemLinhaDoc"), 100).Text(QStringLiteral("DescDocOrigem"), 100);
    t.Memo(QStringLiteral("ObsLinhaDoc"));
    auditoria(t);
    t.Key({QStringLiteral("IdLinhaDoc")})
        .Index(QStringLiteral("IX_LinhaDocumento_Documento"), {QStringLiteral("IdDocumento"), QStringLiteral("NumLinhaDoc")})
        .Index(QStringLiteral("IX_LinhaDocumento_DocOrigem"), {QStringLiteral("IdDocOrigem")})
        .Index(QStringLiteral("IX_LinhaDocumento_LinOrigem"), {QStringLiteral("IdLinOrigem")})
        .Index(QStringLiteral("IX_LinhaDocumento_Produto"), {QStringLiteral("IdProduto")})
        .Index(QStringLiteral("IX_LinhaDocumento_CCusto"), {QStringLiteral("IdCCustoLinhaDoc")});
    return t;
}

} // namespace

TableDef TipoDocumentoTable()
{
    TableDef t(QStringLiteral("TipoDocumento"));
    t.Int(QStringLiteral("IdTipoDoc"));
    textos(t, 50, {"TATipoDoc", "TBTipoDoc", "TCTipoDoc"});
    t.Text(QStringLiteral("CodTipoDoc"), 20).Text(QStringLiteral("DesTipoDoc"), 100);
    curtosNulos(t, {"MovStockDoc", "DestTipoDoc", "TipoMovDoc"});
    t.Text(QStringLiteral("DescEmiDoc"), 100).Text(QStringLiteral("Extra3Doc"), 50);
    curtosNulos(t, {"NValor1Doc"});
    textos(t, 20, {"IntCCVDoc", "IntCCVCPDoc", "IntEntDoc", "IntIVADoc", "IntMercDoc", "IntPagDoc", "IntIVACEEDoc",
                   "IntIVACEECPDoc", "IntFinCTBDoc"});
    curtosNulos(t, {"NDigNumDoc"});
    t.Text(QStringLiteral("ModEmiDoc"), 50);
    curtosNulos(t, {"NViasTipoDoc", "NLinhasTipoDoc", "TipoDoc"});
    t.Text(QStringLiteral("ModEmiCCDoc"), 50);
    curtosNulos(t, {"NViasCCDoc", "NLinhasCCDoc"});
    t.Text(QStringLiteral("ModEmiMailDoc"), 50);
    curtosNulos(t, {"NViasMailDoc", "NLinhasMailDoc", "TipoCCDoc", "TipoStockDoc", "CtrLimiteCre", "CtrLimitePend",
                    "FazMovTesDoc"});
    inteirosNulos(t, {"IdContaDoc"});
    curtosNulos(t, {"RespMovDoc", "PagRespDoc"});
    inteirosNulos(t, {"IdDocAssDoc"});
    curtosNulos(t, {"ActQuantDoc", "ActValorDoc", "ActExiDoc", "ServicoTipoDoc", "EncTipoDoc", "ProcDoc",
                    "PodeSerProc", "IntDescDoc"});
    textos(t, 100, {"DefRefExtDoc", "DefRefIntDoc", "DefRefDescDoc"});
    curtosNulos(t, {"ActivoDoc", "TodosUsamDoc", "TodasEntUsamDoc"});
    t.Memo(QStringLiteral("FiltroSQLDoc"));
    curtosNulos(t, {"ForcaCCustoDoc", "ForcaVendedorDoc"});
    inteirosNulos(t, {"IdCCustoDoc"});
    textos(t, 20, {"Extra1Doc", "Extra2Doc"});
    inteirosNulos(t, {"NValor2Doc"});
    curtosNulos(t, {"CtrNumeracaoDoc", "CtrDataDoc", "ControloPVPDoc", "ControloMargDoc", "IgnoraDescDoc",
                    "UsaResTipoDoc"});
    inteirosNulos(t, {"IdDocCTB"});
    curtosNulos(t, {"TemAgravDoc"});
    inteirosNulos(t, {"DocAgravDoc"});
    t.Money(QStringLiteral("TaxaAgravDoc"), true);
    curtosNulos(t, {"TipoAgravDoc"});
    t.Text(QStringLiteral("OpcoesTipoDoc"), 50);
    inteirosNulos(t, {"IdEntDoc"});
    t.Memo(QStringLiteral("CmdSQLMovDoc"));
    curtosNulos(t, {"IntMovCVDoc", "IntCVPorDoc"});
    inteirosNulos(t, {"NumUltDoc", "NumSeqProcDoc"});
    t.Money(QStringLiteral("VMaxTipoDoc"), true).Money(QStringLiteral("VMinTipoDoc"), true);
    // Later groups: an older database may lack any of them.
    curtosNulos(t, {"UsoLetraTipoDoc"});
    inteirosNulos(t, {"ListagemTipoDoc"});
    textos(t, 30, {"TextImp1TipoDoc", "TextImp2TipoDoc"});
    curtosNulos(t, {"TpPvpTipoDoc"});
    textos(t, 100, {"DefCargaTipoDoc", "DefDescargaTipoDoc", "DefExpTipoDoc"});
    for (const char *c : {"SQL1TipoDoc", "SQL2TipoDoc", "SQL3TipoDoc"})
        t.Memo(n(c));
    inteirosNulos(t, {"Ecra1TipoDoc", "RegraTipoDoc", "Ecra3TipoDoc", "IdAtalho1", "IdAtalho2", "IdPasta", "IdSp"});
    t.Text(QStringLiteral("RefArkiv"), 50);
    inteirosNulos(t, {"IdD1", "IdD2"});
    curtosNulos(t, {"PesoTipoDoc", "DImpTipoDoc", "CEPvpTipoDoc"});
    t.Text(QStringLiteral("EXPvpTipoDoc"), 250);
    inteirosNulos(t, {"Pesq1TipoDoc", "Pesq2TipoDoc"});
    curtosNulos(t, {"LoteTipoDoc", "SAFTTipoDoc"});
    t.Text(QStringLiteral("SerieTipoDoc"), 20);
    auditoria(t);
    t.Key({QStringLiteral("IdTipoDoc")})
        .Index(QStringLiteral("IX_TipoDocumento_Codigo"), {QStringLiteral("CodTipoDoc")});
    return t;
}

TableDef NumeraDocTable()
{
    // One counter per type, entity kind and entity: the key keeps a second terminal from
    // starting the same series twice.
    TableDef t(QStringLiteral("NumeraDoc"));
    curtos(t, {"TipoEntidade"});
    inteiros(t, {"IdEntidade", "IdTipoDoc", "UltNumeroDoc"});
    auditoria(t);
    t.Key({QStringLiteral("IdTipoDoc"), QStringLiteral("IdEntidade"), QStringLiteral("TipoEntidade")});
    return t;
}

void AddDocumentTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(documento());
    catalogue.Add(linhaDocumento());
    catalogue.Add(TipoDocumentoTable());
    catalogue.Add(TableDef(QStringLiteral("TipoDocAnexo"))
                      .Int(QStringLiteral("IdTipoDoc"))
                      .Memo(QStringLiteral("TextoA"))
                      .Memo(QStringLiteral("TextoB"))
                      .Memo(QStringLiteral("TextoC"))
                      .Key({QStringLiteral("IdTipoDoc")}));
    {
        TableDef t(QStringLiteral("UserDoc"));
        t.Int(QStringLiteral("IdTipoDoc")).Text(QStringLiteral("CodUser"), 10);
        t.Index(QStringLiteral("IX_UserDoc_TipoUser"), {QStringLiteral("IdTipoDoc"), QStringLiteral("CodUser")});
        catalogue.Add(t);
    }
    catalogue.Add(TableDef(QStringLiteral("AutoProcessa"))
                      .Int(QStringLiteral("IdTipoDocOrig"))
                      .Int(QStringLiteral("IdTipoDocDest"))
                      .Index(QStringLiteral("IX_AutoProcessa_Orig"), {QStringLiteral("IdTipoDocOrig")})
                      .Index(QStringLiteral("IX_AutoProcessa_Dest"), {QStringLiteral("IdTipoDocDest")}));
    {
        TableDef t(QStringLiteral("Armazem"));
        t.Int(QStringLiteral("IdArmazem")).Text(QStringLiteral("CodArmazem"), 20).Text(QStringLiteral("DesArmazem"), 100);
        auditoria(t);
        t.Key({QStringLiteral("IdArmazem")}).Index(QStringLiteral("IX_Armazem_Codigo"), {QStringLiteral("CodArmazem")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("Moeda"));
        t.Int(QStringLiteral("IdMoeda")).Text(QStringLiteral("CodMoeda"), 10).Text(QStringLiteral("DesMoeda"), 50);
        t.Float(QStringLiteral("TxConvEsc")).Float(QStringLiteral("TxConvEuro"));
        auditoria(t);
        t.Key({QStringLiteral("IdMoeda")});
        catalogue.Add(t);
    }
    catalogue.Add(NumeraDocTable());
}
