#include "StockSchema.h"

#include "base/SchemaCatalogue.h"

#include <initializer_list>

namespace {

using Nomes = std::initializer_list<const char *>;

QString n(const char *nome)
{
    return QString::fromLatin1(nome);
}

void quantidades(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.Money(n(c));
}

void inteiros(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.Int(n(c));
}

void flags(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.SmallInt(n(c));
}

void datas(TableDef &t, Nomes nomes)
{
    for (const char *c : nomes)
        t.Date(n(c));
}

void auditoria(TableDef &t)
{
    t.Date(QStringLiteral("Registo")).Date(QStringLiteral("ControloData")).Text(QStringLiteral("ControloUser"), 10);
}

// The per-warehouse stock columns that Produto and ArmProd share.
void colunasStock(TableDef &t)
{
    quantidades(t, {"QtStockProduto", "QtResProduto", "QtExtProduto", "AcQtEncCliProduto", "AcQtEncForProduto",
                    "AcQtEncIntProduto", "AcQtCompProduto", "ValAcCompProduto", "PUCProduto", "QtPorValProduto",
                    "AcQtDevForProduto", "AcQtVendProduto",
                    "ValAcVendProduto", "PUVProduto", "QtPorFactProduto", "AcQtDevCliProduto",
                    "AcQtExiProduto", "ValAcExiProduto", "PUExiProduto", "AcQtInProduto",
                    "ValAcInProduto", "PUInProduto", "AcQtOutProduto", "ValAcOutProduto", "PUOutProduto",
                    "PontoEncProduto", "StockMinProduto", "QtAcOutProdProduto", "ValAcOutProdProduto",
                    "QtAcInProdProduto", "ValAcInProdProduto", "QtResProdProduto", "QtEmProdProduto"});
    datas(t, {"DtUltEncCliProduto", "DtUltEncForProduto", "DtUltCompProduto", "DtUltDevForProduto",
              "DtUltVendProduto", "DtUltDevCliProduto", "DtUltExiProduto", "DtUltInProduto", "DtUltOutProduto"});
    flags(t, {"CtrStockProduto"});
}

} // namespace

TableDef ProdutoTable()
{
    TableDef t(QStringLiteral("Produto"));
    t.Identity(QStringLiteral("IdProduto"))
        .Text(QStringLiteral("RefProduto"), 30)
        .Text(QStringLiteral("DescProduto"), 100)
        .Text(QStringLiteral("UnidProduto"), 10);
    flags(t, {"ControlaStock", "StockNegativo", "CompostoProduto", "PapelariaProduto", "CtrPVPMinProduto",
              "CtrMargMinProduto", "ExportProduto"});
    quantidades(t, {"QtBaseCompostoProduto", "PVPProduto", "PVP1Produto", "PVP2Produto", "PVP3Produto",
                    "PVPMinimoProduto", "MargMinProduto", "ValAcCVProduto", "PMCProduto", "QtAcCompPMC",
                    "ValAcCompPMC", "QtAcIniPMC", "ValAcIniPMC"});
    colunasStock(t);
    auditoria(t);
    t.Key({QStringLiteral("IdProduto")}).Index(QStringLiteral("IX_Produto_RefProduto"), {QStringLiteral("RefProduto")});
    return t;
}

TableDef MovimentoTable()
{
    TableDef t(QStringLiteral("Movimento"));
    t.Identity(QStringLiteral("IdMov"));
    inteiros(t, {"IdProduto", "IdEntidade", "IdDocQtMov", "IdLinDocQtMov", "IdDocValMov", "IdLinDocValMov",
                 "IdArmazemMov", "IdProdPaiMov", "IdLote"});
    flags(t, {"TipoEntMov", "TipoOpMov", "IntCTBMov", "ActCVMov", "ProcMov", "PCOpMov"});
    t.Date(QStringLiteral("DataMov"));
    quantidades(t, {"QtInMov", "QtOutMov", "PvPMov", "ValInMov", "ValOutMov", "CustoVendaMov"});
    auditoria(t);
    // The undo of a line names the two line indexes as table hints: they keep these names.
    t.Key({QStringLiteral("IdMov")})
        .Index(QStringLiteral("ChaveMovimentoLinhaQt"), {QStringLiteral("IdLinDocQtMov")})
        .Index(QStringLiteral("ChaveMovimentoLinhaVal"), {QStringLiteral("IdLinDocValMov")})
        .Index(QStringLiteral("IX_Movimento_Produto"), {QStringLiteral("IdProduto"), QStringLiteral("TipoOpMov")})
        .Index(QStringLiteral("IX_Movimento_Entidade"), {QStringLiteral("IdEntidade"), QStringLiteral("TipoEntMov")})
        .Index(QStringLiteral("IX_Movimento_DocQt"), {QStringLiteral("IdDocQtMov")})
        .Index(QStringLiteral("IX_Movimento_DocVal"), {QStringLiteral("IdDocValMov")});
    return t;
}

void AddStockTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(ProdutoTable());

    {
        TableDef t(QStringLiteral("ArmProd"));
        inteiros(t, {"IdProduto", "IdArmazem"});
        colunasStock(t);
        auditoria(t);
        t.Key({QStringLiteral("IdProduto"), QStringLiteral("IdArmazem")})
            .Index(QStringLiteral("IX_ArmProd_Armazem"), {QStringLiteral("IdArmazem")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProdutoComposto"));
        inteiros(t, {"IdProduto", "IdProdutoCompoe"});
        quantidades(t, {"QtProdutoComposto", "PrProdutoComposto"});
        flags(t, {"OpStProdutoComposto", "TPProdutoComposto", "Linha"});
        t.Index(QStringLiteral("IX_ProdutoComposto_Produto"), {QStringLiteral("IdProduto"), QStringLiteral("Linha")});
        catalogue.Add(t);
    }
    catalogue.Add(MovimentoTable());
    {
        TableDef t(QStringLiteral("MovimentoEnc"));
        inteiros(t, {"IdLinhaDoc", "IdProduto", "IdEntidade"});
        quantidades(t, {"QtMovEnc", "QtProcMovEnc"});
        flags(t, {"TipoMovEnc"});
        t.Index(QStringLiteral("IX_MovimentoEnc_Linha"), {QStringLiteral("IdLinhaDoc")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("Reservas"));
        flags(t, {"TipoRes"});
        inteiros(t, {"IdprodutoRes", "IdEntidadeRes", "IdArmazemRes"});
        t.Text(QStringLiteral("DataEntregaRes"), 10, false, QStringLiteral("'9999-99-99'"));
        quantidades(t, {"QuantidadeRes"});
        auditoria(t);
        t.Key({QStringLiteral("TipoRes"), QStringLiteral("IdprodutoRes"), QStringLiteral("IdEntidadeRes"),
               QStringLiteral("IdArmazemRes"), QStringLiteral("DataEntregaRes")})
            .Index(QStringLiteral("IX_Reservas_Produto"),
                   {QStringLiteral("IdprodutoRes"), QStringLiteral("IdArmazemRes"), QStringLiteral("DataEntregaRes")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("EncomendaProduto"));
        inteiros(t, {"IdProduto", "IdArmazem", "IdLinha", "IdDocumento"});
        auditoria(t);
        t.Index(QStringLiteral("IX_EncomendaProduto_Produto"), {QStringLiteral("IdProduto"), QStringLiteral("IdArmazem")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("FornecedorProduto"));
        inteiros(t, {"IdProduto", "IdFornecedor", "UltIdMoeda"});
        quantidades(t, {"AcQtCompForn", "PUCArtForn", "PUCArtFornMd", "PUCArtFornSemDesc", "PUCArtFornSemDescMd",
                        "DescUltArtForn", "Desc2UltArtForn", "CambioMd", "QtEncForn", "TotDiasEncForn",
                        "PrazoMedioForn"});
        flags(t, {"PUCIvaIncArtForn"});
        t.Text(QStringLiteral("EtiqMd"), 10);
        datas(t, {"DtUltCompraForn", "DtUltEncForn"});
        auditoria(t);
        t.Key({QStringLiteral("IdProduto"), QStringLiteral("IdFornecedor")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("FornecedorCompra"));
        inteiros(t, {"IdEntidade", "Idproduto"});
        flags(t, {"ForcaFornCmp"});
        quantidades(t, {"QtFornCmp"});
        t.Key({QStringLiteral("IdEntidade"), QStringLiteral("Idproduto")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProdutoLinear"));
        inteiros(t, {"IdProduto", "IdArmazem"});
        quantidades(t, {"DimXProduto", "NumElemProduto"});
        t.Text(QStringLiteral("DescElemProduto"), 100);
        auditoria(t);
        t.Key({QStringLiteral("IdProduto"), QStringLiteral("IdArmazem"), QStringLiteral("DimXProduto")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProdutoLote"));
        t.Identity(QStringLiteral("IdLote"));
        inteiros(t, {"IdProduto", "IdEntidade"});
        quantidades(t, {"QtInLote", "QtOutLote", "QtDevLote"});
        flags(t, {"CloseLote", "TipoEntLote"});
        auditoria(t);
        t.Key({QStringLiteral("IdLote")}).Index(QStringLiteral("IX_ProdutoLote_Produto"), {QStringLiteral("IdProduto")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ArmazemLote"));
        inteiros(t, {"IdLote", "IdProduto", "IdArmazem"});
        quantidades(t, {"QtInLote", "QtOutLote", "QtDevLote"});
        auditoria(t);
        t.Key({QStringLiteral("IdLote"), QStringLiteral("IdProduto"), QStringLiteral("IdArmazem")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("MovimentoLote"));
        inteiros(t, {"IdLinhaDoc", "IdLote", "IdProduto", "IdArmazem"});
        quantidades(t, {"QtMovLT"});
        flags(t, {"OpMovLT"});
        auditoria(t);
        t.Index(QStringLiteral("IX_MovimentoLote_Linha"), {QStringLiteral("IdLinhaDoc")})
            .Index(QStringLiteral("IX_MovimentoLote_Lote"), {QStringLiteral("IdLote")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("Processa"));
        inteiros(t, {"IdDocOrigem", "IdLinOrigem", "IdDocDestino", "IdLinDestino"});
        quantidades(t, {"QtProc"});
        flags(t, {"StatusProc", "TipoDocProc"});
        auditoria(t);
        t.Index(QStringLiteral("IX_Processa_LinDestino"), {QStringLiteral("IdLinDestino")})
            .Index(QStringLiteral("IX_Processa_LinOrigem"), {QStringLiteral("IdLinOrigem")})
            .Index(QStringLiteral("IX_Processa_DocOrigem"), {QStringLiteral("IdDocOrigem")})
            .Index(QStringLiteral("IX_Processa_DocDestino"), {QStringLiteral("IdDocDestino")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProcessoREQ"));
        inteiros(t, {"IdLinhaDoc", "Idproduto"});
        quantidades(t, {"QtReq", "QtProcReq"});
        flags(t, {"EstadoReq"});
        auditoria(t);
        t.Index(QStringLiteral("IX_ProcessoREQ_Linha"), {QStringLiteral("IdLinhaDoc")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProcessoOUT"));
        inteiros(t, {"IdLinhaDoc", "IdLinhaProc", "Idproduto"});
        quantidades(t, {"QtOut", "QtProcOut"});
        flags(t, {"EstadoOut"});
        auditoria(t);
        t.Index(QStringLiteral("IX_ProcessoOUT_Linha"), {QStringLiteral("IdLinhaDoc")})
            .Index(QStringLiteral("IX_ProcessoOUT_LinhaProc"), {QStringLiteral("IdLinhaProc")});
        catalogue.Add(t);
    }
    {
        TableDef t(QStringLiteral("ProcessoIN"));
        inteiros(t, {"IdLinhaDoc", "IdLinhaProc", "IdProduto"});
        quantidades(t, {"QtIN"});
        auditoria(t);
        t.Index(QStringLiteral("IX_ProcessoIN_Linha"), {QStringLiteral("IdLinhaDoc")})
            .Index(QStringLiteral("IX_ProcessoIN_LinhaProc"), {QStringLiteral("IdLinhaProc")});
        catalogue.Add(t);
    }
}
