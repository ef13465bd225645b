/*
 * Describes the three configuration tables for the schema catalogue and writes the demo
 * configuration. ConfigBaseTable lists ConfigBase's columns by type and width and keys the table
 * on IdConf. ConfigParamTable and ConfigBIGTable share one key/value layout that differs only in
 * the width of ValueCFG. AddConfigTables registers all three with a SchemaCatalogue.
 * SeedDemoConfig fills one ConfigBase object with the demo values and stores them in a single
 * SaveConfig call.
 */
#include "ConfigSchema.h"

#include "ConfigBase.h"

#include "base/SchemaCatalogue.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

TableDef ConfigBaseTable()
{
    // Builder calls on t can be chained, as the IdConf/NumMapa line and the long chain further
    // down show. Each loop below instead makes one call per name, with the same type and width for
    // every name in its list.
    TableDef t(QStringLiteral("ConfigBase"));
    t.Int(QStringLiteral("IdConf")).Int(QStringLiteral("NumMapa"), true);
    // These twelve format texts are all Text columns of width 20. A new column of the same type
    // and width belongs in the matching list rather than in a call of its own.
    for (const char *c : {"FormatoBaseQuantidade", "FormatoBasePrecoUnitario", "FormatoBasePercentagem",
                          "FormatoPVPEsc", "FormatoPVPEuro", "FormatoPVPOutras", "FormatoPMCEsc", "FormatoPMCEuro",
                          "FormatoPMCOutras", "FormatoVendasEsc", "FormatoVendasEuro", "FormatoVendasOutras"})
        t.Text(QString::fromLatin1(c), 20);
    for (const char *c : {"MargSup", "MargEsq", "MargDir", "MargInf"})
        t.Float(QString::fromLatin1(c), true);
    for (const char *c :
         {"TextObs1", "TextObs2", "TextObs3", "TextObs4", "TextPVP", "TextPVP1", "TextPVP2", "TextPVP3"})
        t.Text(QString::fromLatin1(c), 20);
    for (const char *c : {"AutoEncCliente", "AutoEncFornecedor", "CalcIvaFinal", "TemArmazens", "IncIvaPvp",
                          "IncIvaPvp1", "IncIvaPvp2", "IncIvaPvp3"})
        t.SmallInt(QString::fromLatin1(c), true);
    // Each column in this chain has a type or width of its own, so each is added by its own call.
    t.Float(QStringLiteral("LimiteCredito"), true)
        .SmallInt(QStringLiteral("NDiasCredito"), true)
        .SmallInt(QStringLiteral("ExistNegativa"), true)
        .SmallInt(QStringLiteral("GestaoStock"), true)
        .SmallInt(QStringLiteral("UsaLimiteCredito"), true)
        .Text(QStringLiteral("Obs1"), 50)
        .Text(QStringLiteral("Obs2"), 50)
        .SmallInt(QStringLiteral("FlagConf1"), true)
        .SmallInt(QStringLiteral("CtrPrint"), true)
        .Text(QStringLiteral("DirFiles"), 150)
        .Text(QStringLiteral("DirImagens"), 150)
        .SmallInt(QStringLiteral("TpLigCTB"), true)
        .Text(QStringLiteral("LigacaoCTB"), 150)
        .Text(QStringLiteral("FileLogo"), 150)
        .Text(QStringLiteral("ChaveLogo"), 20)
        .SmallInt(QStringLiteral("ReservasData"), true)
        .Int(QStringLiteral("FlagConf2"), true)
        .Int(QStringLiteral("FlagConf3"), true)
        .SmallInt(QStringLiteral("PeriodoDias"), true)
        .Text(QStringLiteral("Registo"), 10)
        .Text(QStringLiteral("ControloUser"), 10)
        .Text(QStringLiteral("ControloData"), 10)
        .Money(QStringLiteral("MargemMinima"), true)
        .SmallInt(QStringLiteral("CtrPVPMinimo"), true)
        .SmallInt(QStringLiteral("CtrMargemMinima"), true);
    // The descriptive texts in this list are 20 wide; the next list holds the ones 50 wide.
    for (const char *c : {"DescObs1Ent", "DescObs2Ent", "DescObs3Ent", "DescSt1Ent", "DescSt2Ent", "DescSt3Ent",
                          "DescSt4Ent", "DescSt5Ent", "DescObs1For", "DescObs2For", "DescObs3For", "DescSt1For",
                          "DescSt2For", "DescSt3For", "DescSt4For", "DescSt5For", "DescSt1Prod", "DescSt2Prod"})
        t.Text(QString::fromLatin1(c), 20);
    for (const char *c : {"DescSt1Doc", "DescSt2Doc", "DescSt3Doc", "DescSt1CC", "DescSt2CC", "DescSt3CC", "IntMercNac",
                          "IntMercCEE", "IntMercTerc"})
        t.Text(QString::fromLatin1(c), 50);
    t.SmallInt(QStringLiteral("UsaLetraCliente"), true);
    // IdConf, declared first above, is the only key column.
    t.Key({QStringLiteral("IdConf")});
    return t;
}

namespace {

// Both key/value tables are built here so their layouts stay alike: FieldCFG is always the key,
// and only ValueCFG's width follows largura.
TableDef chaveValor(const QString &nome, int largura)
{
    return TableDef(nome)
        .Text(QStringLiteral("FieldCFG"), 20, false)
        .Text(QStringLiteral("ValueCFG"), largura)
        .Text(QStringLiteral("RegistoCFG"), 10)
        .Text(QStringLiteral("UserCFG"), 10)
        .Key({QStringLiteral("FieldCFG")});
}

} // namespace

TableDef ConfigParamTable()
{
    return chaveValor(QStringLiteral("ConfigParam"), 20);
}

TableDef ConfigBIGTable()
{
    return chaveValor(QStringLiteral("ConfigBIG"), 500);
}

// A new configuration table needs its builder called here as well, or the catalogue never learns
// of it.
void AddConfigTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(ConfigBaseTable());
    catalogue.Add(ConfigParamTable());
    catalogue.Add(ConfigBIGTable());
}

void SeedDemoConfig(Connection &db)
{
    // The object is local, so the values set below reach the database only through the SaveConfig
    // call at the end.
    ConfigBase cfg;
    // SaveConfig works through this connection text, so it is given before anything is saved.
    cfg.setAdoConnection(db.Settings().text());
    // Display formats per currency: two decimals for euro prices and sales, none for escudos,
    // three for other currencies. Each PrFin format carries one decimal more than the same
    // currency's prices: euro 3, escudo 1, other 4.
    cfg.setPVPEuros(QStringLiteral("#,##0.00"));
    cfg.setVendasEuros(QStringLiteral("#,##0.00"));
    cfg.setPRFinEuros(QStringLiteral("#,##0.000"));
    cfg.setPVPEscudos(QStringLiteral("#,##0"));
    cfg.setVendasEscudos(QStringLiteral("#,##0"));
    cfg.setPrFinEscudos(QStringLiteral("#,##0.0"));
    cfg.setPVPOutras(QStringLiteral("#,##0.000"));
    cfg.setVendasOutras(QStringLiteral("#,##0.000"));
    cfg.setPrFinOutras(QStringLiteral("#,##0.0000"));
    cfg.setPercentagemFormato(QStringLiteral("#0.00"));
    cfg.setTxtPVP(QStringLiteral("PVP"));
    cfg.settxtPvp1(QStringLiteral("Revenda"));
    cfg.settxtPvp2(QStringLiteral("Obra"));
    cfg.settxtPvp3(QStringLiteral("Exportação"));
    // The indexed setters take a slot number: OBSProd is given 1 to 3 here, StProd 3 and 4.
    cfg.setOBSProd(1, QStringLiteral("Acabamento"));
    cfg.setOBSProd(2, QStringLiteral("Embalagem"));
    cfg.setOBSProd(3, QStringLiteral("Notas"));
    cfg.setTemArmazens(true);
    cfg.setPmcData(QStringLiteral("1900-01-01"));
    cfg.setDocOutQt(QStringLiteral("CPR"));
    cfg.setDocInQt(QStringLiteral("EPR"));
    cfg.setDocOutVal(QStringLiteral("VSP"));
    cfg.setDocInVal(QStringLiteral("VEP"));
    cfg.setLotesUsa(true);
    cfg.setStProd(3, QStringLiteral("Linha"));
    cfg.setStProd(4, QStringLiteral("Coleção"));
    cfg.setUltimaVersao(QStringLiteral("1.0.0"));
    cfg.setParametroBIG(1, QStringLiteral("Marovell - Mobiliário"));
    // SaveConfig reports failure only by returning false. The throw turns that into an error the
    // caller cannot overlook, with the message the ERP shows.
    if (!cfg.SaveConfig())
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("FALHA AO GRAVAR DADOS DA CONFIGURAÇÃO"));
}
