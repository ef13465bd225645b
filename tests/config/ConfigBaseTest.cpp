/*
 * Tests how ConfigBase saves and loads its configuration row (IdConf 1 of the ConfigBase table) on
 * each engine that VORTA_INSTANTIATE_ENGINES instantiates, plus two database-free tests of derived
 * accessors. Each database test creates either the current tables through SchemaCatalogue or a
 * reduced ConfigBase built from ConfigBaseTable. It then points a fresh ConfigBase at the test
 * connection with Configure and calls SaveConfig, SaveDataPMC or LoadConfig. The checks cover the
 * members read back, raw column values fetched with RowText, and the prompts that prompter
 * collected. The identity record's AppID and Euros are captured in SetUp and written back in
 * TearDown, because some tests change them.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/ConfigSchema.h"
#include "config/cls2004ListaCfg.h"
#include "config/cls2004UserTarvo.h"
#include "platform/system/RuntimeError.h"

namespace {

// Builds the SQL dialect helper for the engine behind the connection, so that table creation and
// column checks use the same dialect as the engine under test; each call returns a new helper.
cls2004MotorSQL dialectOf(Connection &db)
{
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(db.Engine()));
    return m;
}

// A configuration database with the three tables, and the application id and currency of
// the identity record restored after each test.
class ConfigBaseDb : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped engine has no usable database, so the identity values are not read.
        if (IsSkipped())
            return;
        // Captured before any test body runs so TearDown can undo setAppID(2) and setEuros(true);
        // otherwise later tests would load with those identity values.
        m_appId = DadosEmpresa().AppID();
        m_euros = DadosEmpresa().Euros();
    }
    void TearDown() override
    {
        DadosEmpresa().setAppID(m_appId);
        DadosEmpresa().setEuros(m_euros);
        EngineTest::TearDown();
    }
    void CreateTables()
    {
        SchemaCatalogue c;
        // Adds the definitions of the configuration tables, which Create then issues in the
        // engine's dialect.
        AddConfigTables(c);
        c.Create(Db(), dialectOf(Db()));
    }
    // ConfigBase as an older ERP version left it: without `missing`, and with `asInt` as
    // 32-bit integers.
    void CreateOldConfigBase(const QStringList &missing, const QStringList &asInt = {})
    {
        // Each column of the current definition is copied by value, so changing its type to Int
        // affects only the reduced table; the primary key is kept so IdConf still identifies the
        // row. Only ConfigBase is created, so tests using this helper exercise LoadConfig and
        // never a save.
        const TableDef full = ConfigBaseTable();
        TableDef old(full.Name());
        for (ColumnDef c : full.Columns()) {
            if (missing.contains(c.name))
                continue;
            if (asInt.contains(c.name))
                c.type = ColumnType::Int;
            old.Column(c);
        }
        old.Key(full.PrimaryKey());
        // A definition can yield several statements, and they run in the order given.
        for (const QString &sql : old.CreateStatements(dialectOf(Db())))
            Db().Execute(sql);
    }
    // Only the connection text is set, so ConfigBase opens the test database through its own
    // connection.
    void Configure(ConfigBase &cfg) { cfg.setAdoConnection(ConnectionText()); }
    QString RowText(const QString &column, int id = 1)
    {
        // The column name is concatenated into the SQL and the id is bound; callers pass plain
        // column names, and id defaults to 1, the configuration row.
        return Db()
            .Scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ConfigBase WHERE IdConf = ?"), {id})
            .toString();
    }

    // Collects every prompt shown during a test; tests either count the "ErrorBox" entries or
    // compare the whole message list.
    ScriptedPrompter prompter;

private:
    qint16 m_appId = 0;
    bool m_euros = false;
};

TEST_P(ConfigBaseDb, SaveThenLoadGivesBackEveryRowValue)
{
    CreateTables();
    DadosEmpresa().setAppID(2); // the long form of the row
    // With Euros set, the euro formats become the current ones, which is what the checks of
    // PvpFormato, VendasFormato and PrFinFormato rely on.
    DadosEmpresa().setEuros(true);
    ConfigBase out;
    Configure(out);
    out.setQuantidadeFormato(QStringLiteral("#,##0.00"));
    out.setPesoFormato(QStringLiteral("#,##0.000"));
    out.setPercentagemFormato(QStringLiteral("#0.0"));
    out.setPVPEscudos(QStringLiteral("#,##0.0"));
    out.setPVPEuros(QStringLiteral("#,##0.000"));
    out.setPVPOutras(QStringLiteral("#,##0.0"));
    out.setPrFinEscudos(QStringLiteral("#,##0"));
    out.setPRFinEuros(QStringLiteral("#,##0.00"));
    out.setPrFinOutras(QStringLiteral("#,##0.0"));
    out.setVendasEscudos(QStringLiteral("#,##0.0"));
    out.setVendasEuros(QStringLiteral("#,##0"));
    out.setVendasOutras(QStringLiteral("#,##0.00"));
    out.setTxtPVP(QStringLiteral("Público"));
    out.settxtPvp1(QStringLiteral("Revenda"));
    out.settxtPvp2(QStringLiteral("Obra"));
    out.settxtPvp3(QStringLiteral("D'Ávila"));
    for (int i = 1; i <= 4; ++i)
        out.setOBSProd(i, QStringLiteral("Nota %1").arg(i));
    out.setAutoEncCliente(true);
    out.setCalculoIvaFinal(true);
    out.setTemArmazens(true);
    out.setIncIvaPvp(1);
    // A negative value is included to show that signed values round-trip.
    out.setIncIvaPvp3(-1);
    out.setLimiteCredito(1234.5);
    out.setMaxDiasCredito(60);
    out.setExistenciaNegativa(true);
    out.setUsaLimiteCredito(true);
    out.setTextoArea(QStringLiteral("m2"));
    out.setTextoVolume(QStringLiteral("m3"));
    out.setRefFornecedor(false);
    out.setCtrPrint(true);
    out.setDirFiles(QStringLiteral("/srv/files"));
    out.setDirImagens(QStringLiteral("/srv/img"));
    out.setTipoLigacao(7);
    out.setLigacaoCTB(QStringLiteral("CTB2024"));
    out.setFileLogo(QStringLiteral("logo.png"));
    out.setChaveLogo(QStringLiteral("K1"));
    out.setReservaData(true);
    out.setComissoes(3);
    out.setDiasComissoes(45);
    out.setPeriodoDias(15);
    out.setPmcData(QStringLiteral("2024-02-29"));
    out.setMargemMinima(Currency(12.5));
    out.setControlaPVPMin(1);
    out.setControlaMargMin(2);
    for (int i = 1; i <= 5; ++i) {
        out.setStCli(i, QStringLiteral("Cli%1").arg(i));
        out.setStFor(i, QStringLiteral("For%1").arg(i));
    }
    for (int i = 1; i <= 3; ++i) {
        out.setOBSCli(i, QStringLiteral("ObsC%1").arg(i));
        out.setOBSFor(i, QStringLiteral("ObsF%1").arg(i));
        out.setDocSt(i, QStringLiteral("Doc%1").arg(i));
        out.setStCC(i, QStringLiteral("CC%1").arg(i));
    }
    out.setStProd(1, QStringLiteral("Prod1"));
    out.setStProd(2, QStringLiteral("Prod2"));
    out.setLetraCliente(true);
    // On failure, every collected prompt is joined with "|" so the reason the save failed shows in
    // the test output.
    ASSERT_TRUE(out.SaveConfig()) << prompter.Messages().join(QLatin1Char('|')).toStdString();
    // The save leaves "´" for "'" in the member, as in the column.
    EXPECT_EQ(out.txtPvp3(), QStringLiteral("D´Ávila"));

    // The listing object receives derived values during LoadConfig, such as decimal counts taken
    // from the formats, price labels and status texts.
    cls2004ListaCfg lista;
    ConfigBase in;
    Configure(in);
    in.setCfgLista(&lista);
    in.LoadConfig();
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0)
        << prompter.Messages().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(in.QuantidadeFormato(), out.QuantidadeFormato());
    EXPECT_EQ(in.PesoFormato(), out.PesoFormato());
    EXPECT_EQ(in.PercentagemFormato(), out.PercentagemFormato());
    EXPECT_EQ(in.PVPEscudos(), out.PVPEscudos());
    EXPECT_EQ(in.PVPEuros(), out.PVPEuros());
    EXPECT_EQ(in.PVPOutras(), out.PVPOutras());
    EXPECT_EQ(in.PrFinEscudos(), out.PrFinEscudos());
    EXPECT_EQ(in.PRFinEuros(), out.PRFinEuros());
    EXPECT_EQ(in.PrFinOutras(), out.PrFinOutras());
    EXPECT_EQ(in.VendasEscudos(), out.VendasEscudos());
    EXPECT_EQ(in.VendasEuros(), out.VendasEuros());
    EXPECT_EQ(in.VendasOutras(), out.VendasOutras());
    EXPECT_EQ(in.TxtPVP(), QStringLiteral("Público"));
    EXPECT_EQ(in.txtPvp1(), QStringLiteral("Revenda"));
    EXPECT_EQ(in.txtPvp2(), QStringLiteral("Obra"));
    EXPECT_EQ(in.txtPvp3(), QStringLiteral("D´Ávila"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(in.OBSProd(i), QStringLiteral("Nota %1").arg(i));
    EXPECT_TRUE(in.AutoEncCliente());
    // These members were never set, so they must come back at their initial values rather than at
    // values taken from a neighbouring column.
    EXPECT_FALSE(in.AutoEncFornecedor());
    EXPECT_TRUE(in.CalculoIvaFinal());
    EXPECT_TRUE(in.TemArmazens());
    EXPECT_EQ(in.IncIvaPvp(), 1);
    EXPECT_EQ(in.IncIvaPvp3(), -1);
    EXPECT_DOUBLE_EQ(in.LimiteCredito(), 1234.5);
    EXPECT_EQ(in.MaxDiasCredito(), 60);
    EXPECT_TRUE(in.ExistenciaNegativa());
    EXPECT_TRUE(in.UsaLimiteCredito());
    EXPECT_FALSE(in.GestaoStock());
    EXPECT_EQ(in.TextoArea(), QStringLiteral("m2"));
    EXPECT_EQ(in.TextoVolume(), QStringLiteral("m3"));
    EXPECT_FALSE(in.RefFornecedor());
    EXPECT_TRUE(in.CtrPrint());
    EXPECT_EQ(in.DirFiles(), QStringLiteral("/srv/files"));
    EXPECT_EQ(in.DirImagens(), QStringLiteral("/srv/img"));
    EXPECT_EQ(in.TipoLigacao(), 7);
    EXPECT_EQ(in.LigacaoCTB(), QStringLiteral("CTB2024"));
    EXPECT_EQ(in.FileLogo(), QStringLiteral("logo.png"));
    EXPECT_EQ(in.ChaveLogo(), QStringLiteral("K1"));
    EXPECT_TRUE(in.ReservaData());
    EXPECT_EQ(in.Comissoes(), 3);
    EXPECT_EQ(in.DiasComissoes(), 45);
    EXPECT_EQ(in.PeriodoDias(), 15);
    EXPECT_EQ(in.PmcData(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(in.MargemMinima(), Currency(12.5));
    EXPECT_EQ(in.ControlaPVPMin(), 1);
    EXPECT_EQ(in.ControlaMargMin(), 2);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(in.StCli(i), QStringLiteral("Cli%1").arg(i));
        EXPECT_EQ(in.StFor(i), QStringLiteral("For%1").arg(i));
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(in.OBSCli(i), QStringLiteral("ObsC%1").arg(i));
        EXPECT_EQ(in.OBSFor(i), QStringLiteral("ObsF%1").arg(i));
        EXPECT_EQ(in.DocSt(i), QStringLiteral("Doc%1").arg(i));
        EXPECT_EQ(in.StCC(i), QStringLiteral("CC%1").arg(i));
    }
    EXPECT_EQ(in.StProd(1), QStringLiteral("Prod1"));
    EXPECT_EQ(in.StProd(2), QStringLiteral("Prod2"));
    EXPECT_TRUE(in.LetraCliente());
    // BaseDados was never set, yet the load is expected to fill it.
    EXPECT_FALSE(in.BaseDados().isEmpty());

    // The euro formats are the current ones, and the listing values follow them.
    EXPECT_EQ(in.PvpFormato(), QStringLiteral("#,##0.000"));
    EXPECT_EQ(in.VendasFormato(), QStringLiteral("#,##0"));
    EXPECT_EQ(in.PrFinFormato(), QStringLiteral("#,##0.00"));
    // Three decimals come from the euro price format "#,##0.000", three digits after the point;
    // "#,##0" at 225 gives 0.
    EXPECT_EQ(lista.DecimaisPvp(), 3);
    EXPECT_EQ(lista.DecimaisVendas(), 0);
    EXPECT_EQ(lista.Pvp1(), QStringLiteral("Público"));
    EXPECT_EQ(lista.Pvp4(), QStringLiteral("D´Ávila"));
    EXPECT_EQ(lista.ClienteSt(5), QStringLiteral("Cli5"));
    EXPECT_EQ(lista.ProdutoSt(2), QStringLiteral("Prod2"));
    // Only product statuses 1 and 2 were set, so status 3 reads "N/D", and client index 0 reads
    // empty.
    EXPECT_EQ(lista.ProdutoSt(3), QStringLiteral("N/D"));
    EXPECT_EQ(lista.ClienteSt(0), QString());
}

TEST_P(ConfigBaseDb, SaveWritesOnlyTheConfigurationRow)
{
    CreateTables();
    // A second row exists before the save, so the test can show that SaveConfig and SaveDataPMC
    // touch IdConf 1 only.
    Db().Execute(QStringLiteral(
        "INSERT INTO ConfigBase (IdConf, FormatoBaseQuantidade, ControloData) VALUES (2, 'outro', '2000-01-01')"));
    ConfigBase cfg;
    Configure(cfg);
    cfg.setPmcData(QStringLiteral("2024-05-01"));
    // No row 1 yet: the save inserts it and fills it.
    ASSERT_TRUE(cfg.SaveConfig());
    // QuantidadeFormato was never set, so the inserted row holds that member's initial value.
    EXPECT_EQ(RowText(QStringLiteral("FormatoBaseQuantidade")), QStringLiteral("#,##0.000"));
    // SaveDataPMC is run after the row exists and writes ControloData from PmcData.
    ASSERT_TRUE(cfg.SaveDataPMC());
    EXPECT_EQ(RowText(QStringLiteral("ControloData")), QStringLiteral("2024-05-01"));

    EXPECT_EQ(RowText(QStringLiteral("FormatoBaseQuantidade"), 2), QStringLiteral("outro"));
    EXPECT_EQ(RowText(QStringLiteral("ControloData"), 2), QStringLiteral("2000-01-01"));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM ConfigBase")).toInt(), 2);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
}

TEST_P(ConfigBaseDb, SaveDataPMCWithoutTheRowReportsTheFailure)
{
    CreateTables();
    ConfigBase cfg;
    Configure(cfg);
    cfg.setPmcData(QStringLiteral("2024-05-01"));
    // Unlike SaveConfig, SaveDataPMC does not insert a missing row: it returns false and shows
    // exactly one message.
    EXPECT_FALSE(cfg.SaveDataPMC());
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("FALHA AO GRAVAR DADOS DA CONFIGURAÇÃO")});
}

TEST_P(ConfigBaseDb, AFailedSaveLeavesRowAndKeysAsTheyWere)
{
    CreateTables();
    ConfigBase cfg;
    Configure(cfg);
    cfg.setMarca(QStringLiteral("Primeira"));
    ASSERT_TRUE(cfg.SaveConfig());

    cfg.setQuantidadeFormato(QStringLiteral("#0"));
    cfg.setMarca(QStringLiteral("123456789012345678901")); // 21 characters: ConfigParam holds 20
    // The oversized ConfigParam value makes the whole save fail, and both checks below expect no
    // partial write: the row keeps its earlier format and the MARCA key keeps "Primeira".
    EXPECT_FALSE(cfg.SaveConfig());
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("FALHA AO GRAVAR DADOS DA CONFIGURAÇÃO")});
    EXPECT_EQ(RowText(QStringLiteral("FormatoBaseQuantidade")), QStringLiteral("#,##0.000"));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT ValueCFG FROM ConfigParam WHERE FieldCFG = 'MARCA'")).toString(),
              QStringLiteral("Primeira"));
}

TEST_P(ConfigBaseDb, WithoutTheRowTheInitialValuesStay)
{
    CreateTables();
    cls2004ListaCfg lista;
    ConfigBase cfg;
    Configure(cfg);
    cfg.setCfgLista(&lista);
    // With no row, the load shows no error and inserts nothing; members keep their initial values,
    // and the listing stays unfilled, with Pvp1 empty and 0 decimals.
    cfg.LoadConfig();
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    EXPECT_EQ(cfg.PesoFormato(), QStringLiteral("#,##0"));
    EXPECT_EQ(cfg.TxtPVP(), QString());
    EXPECT_EQ(lista.Pvp1(), QString());
    EXPECT_EQ(lista.DecimaisPvp(), 0);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM ConfigBase")).toInt(), 0);
}

TEST_P(ConfigBaseDb, BlankAndNullColumnsGiveTheirDefaults)
{
    CreateTables();
    // Spaces, empty strings, zeros and -1 flags test the load's fallbacks; columns left out, such
    // as FormatoBasePeso and FlagConf1, stay null.
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, TextPVP, TextObs1, TextObs4, PeriodoDias, FlagConf3, "
                                "ControloData, AutoEncCliente, TemArmazens, CalcIvaFinal, GestaoStock) "
                                "VALUES (1, '   ', '', '', 0, 0, ' ', -1, -1, -1, -1)"));
    ConfigBase cfg;
    Configure(cfg);
    cfg.LoadConfig();
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    // Blank text gives "PVP", and an empty TextObs1 gives "Obs1:" while an empty TextObs4 stays
    // empty. A null weight format gives "#,##0.0", not the initial "#,##0". PeriodoDias 0 gives
    // 30, FlagConf3 0 gives a DiasComissoes of 90, and ControloData " " gives "1900-01-01".
    EXPECT_EQ(cfg.TxtPVP(), QStringLiteral("PVP"));
    EXPECT_EQ(cfg.OBSProd(1), QStringLiteral("Obs1:"));
    EXPECT_EQ(cfg.OBSProd(4), QString());
    EXPECT_EQ(cfg.PesoFormato(), QStringLiteral("#,##0.0"));
    EXPECT_EQ(cfg.PeriodoDias(), 30);
    EXPECT_EQ(cfg.DiasComissoes(), 90);
    EXPECT_EQ(cfg.PmcData(), QStringLiteral("1900-01-01"));
    EXPECT_EQ(cfg.DirFiles(), Folder());
    EXPECT_TRUE(cfg.AutoEncCliente()) << "-1 counts for the order flags";
    EXPECT_TRUE(cfg.TemArmazens());
    EXPECT_FALSE(cfg.CalculoIvaFinal()) << "only 1 counts for the others";
    EXPECT_FALSE(cfg.GestaoStock());
    EXPECT_FALSE(cfg.RefFornecedor()) << "a null FlagConf1 reads false";
}

// An older ConfigBase: the load adds the five columns it lacks, once.
TEST_P(ConfigBaseDb, MissingColumnsAreAddedOnceAndOnlyWhenMissing)
{
    // The row is inserted only after the reduced table exists, and it sets just TextPVP and
    // FlagConf3; FlagConf3 7 later shows up as a DiasComissoes of 7.
    const QStringList five {QStringLiteral("PeriodoDias"), QStringLiteral("ReservasData"),
                            QStringLiteral("MargemMinima"), QStringLiteral("CtrMargemMinima"),
                            QStringLiteral("CtrPVPMinimo")};
    CreateOldConfigBase(five);
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, TextPVP, FlagConf3) VALUES (1, 'Preço', 7)"));
    ConfigBase cfg;
    Configure(cfg);
    // Adding columns must not throw out of LoadConfig, since the load has to go on to read the
    // columns that exist.
    ASSERT_NO_THROW(cfg.LoadConfig());
    EXPECT_EQ(cfg.TxtPVP(), QStringLiteral("Preço"));
    EXPECT_EQ(cfg.PeriodoDias(), 30);
    EXPECT_FALSE(cfg.ReservaData());
    EXPECT_EQ(cfg.DiasComissoes(), 7);
    // PeriodoDias and ReservasData show the box once each; the margins do not.
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 2);
    const cls2004MotorSQL m = dialectOf(Db());
    for (const QString &c : five)
        EXPECT_TRUE(m.ColumnExists(Db(), QStringLiteral("ConfigBase"), c)) << c.toStdString();
    // After the load the row holds 30 in the added PeriodoDias column and 0 in CtrPVPMinimo.
    EXPECT_EQ(RowText(QStringLiteral("PeriodoDias")).toInt(), 30);
    EXPECT_EQ(RowText(QStringLiteral("CtrPVPMinimo")).toInt(), 0);

    // The recorded prompts are cleared so the second load's count covers only its own boxes; with
    // every column now present, it must show none.
    prompter.asked.clear();
    ConfigBase again;
    Configure(again);
    ASSERT_NO_THROW(again.LoadConfig());
    EXPECT_EQ(again.PeriodoDias(), 30);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
}

TEST_P(ConfigBaseDb, OnlyTheMissingOnesOfTheMarginColumnsAreAdded)
{
    // CreateTables is not used, so only the reduced ConfigBase exists, lacking just CtrPVPMinimo.
    CreateOldConfigBase({QStringLiteral("CtrPVPMinimo")});
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, MargemMinima, CtrMargemMinima) VALUES (1, 5, 1)"));
    ConfigBase cfg;
    Configure(cfg);
    ASSERT_NO_THROW(cfg.LoadConfig());
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    EXPECT_TRUE(dialectOf(Db()).ColumnExists(Db(), QStringLiteral("ConfigBase"), QStringLiteral("CtrPVPMinimo")));
    EXPECT_EQ(RowText(QStringLiteral("CtrPVPMinimo")).toInt(), 0) << "the added column starts at 0";
    EXPECT_EQ(RowText(QStringLiteral("CtrMargemMinima")).toInt(), 1) << "the existing ones keep their values";
    EXPECT_EQ(cfg.ControlaMargMin(), 1) << "read before the missing column";
    EXPECT_EQ(cfg.ControlaPVPMin(), 0);
}

// A column that exists but holds a value its member cannot take is no reason to alter the
// table (the ALTER would fail and end the start-up): the box shows and the load goes on.
TEST_P(ConfigBaseDb, AnUnreadableValueDoesNotTriggerAnUpgrade)
{
    // Storing PeriodoDias and CtrMargemMinima as 32-bit integers lets 99999 be written into them.
    // The members cannot take that value, so the reads fail even though the columns exist.
    CreateOldConfigBase({}, {QStringLiteral("PeriodoDias"), QStringLiteral("CtrMargemMinima")});
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, PeriodoDias, CtrMargemMinima, FlagConf3) "
                                "VALUES (1, 99999, 99999, 7)"));
    ConfigBase cfg;
    Configure(cfg);
    ASSERT_NO_THROW(cfg.LoadConfig());
    // Each failed read leaves its member at the default (30 and 0) and shows one box, two boxes in
    // all.
    EXPECT_EQ(cfg.PeriodoDias(), 30);
    EXPECT_EQ(cfg.ControlaMargMin(), 0);
    EXPECT_EQ(cfg.DiasComissoes(), 7) << "the load goes on after the failed reads";
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 2);
    EXPECT_EQ(RowText(QStringLiteral("PeriodoDias")).toInt(), 99999) << "nothing was updated";
}

// The accessors that do more than keep a value.
TEST(ConfigBaseAccessors, RulesOfTheDerivedAccessors)
{
    ConfigBase c;
    c.setDtCertificacao(QDate(2012, 3, 1));
    // A certification date of 2012-03-01 reads back as 2011-01-01, while 2010-06-30 reads back as
    // set.
    EXPECT_EQ(c.DtCertificacao(), QDate(2011, 1, 1));
    c.setDtCertificacao(QDate(2010, 6, 30));
    EXPECT_EQ(c.DtCertificacao(), QDate(2010, 6, 30));

    // Indexes 0 and 13 lie outside what ParametroBIG keeps: the set has no effect and the read is
    // empty, while index 11 already holds a built-in text.
    c.setParametroBIG(0, QStringLiteral("x"));
    c.setParametroBIG(13, QStringLiteral("x"));
    EXPECT_EQ(c.ParametroBIG(0), QString());
    EXPECT_EQ(c.ParametroBIG(13), QString());
    EXPECT_EQ(c.ParametroBIG(11), QStringLiteral("Reclamações/Assistência"));
    c.setMargens(5, Currency(3.0));
    // Margin index 5 reads back as an empty Currency even after being set to 3.0.
    EXPECT_EQ(c.Margens(5), Currency());

    c.setRefProcDoc(QStringLiteral("1234567890123456789012345"));
    // A 25-character reference keeps only its first 20 characters.
    EXPECT_EQ(c.RefProcDoc(), QStringLiteral("12345678901234567890"));

    c.setFL_ProdSimples(false);
    c.setOP_ProdNormal(false);
    // OP_ProdNormal follows FL_ProdSimples rather than its own setter: it reads true while simple
    // products are off, and false once they are on.
    EXPECT_TRUE(c.OP_ProdNormal());
    c.setFL_ProdSimples(true);
    EXPECT_FALSE(c.OP_ProdNormal());

    c.setProcDoc(2, -1);
    // A process flag of -1 authorises the process and 2 does not; a bar-code value of 7 reads as
    // true.
    EXPECT_TRUE(c.AutorizaProc(2));
    c.setProcDoc(2, 2);
    EXPECT_FALSE(c.AutorizaProc(2));
    c.setCodBarraAuto(7);
    EXPECT_TRUE(c.CodBarraAuto());

    c.setGerirDoc(true);
    // Linking to Arkivo needs document management on and ArkivoOFF off.
    EXPECT_TRUE(c.PodeLigarArkivo());
    c.setArkivoOFF(true);
    EXPECT_FALSE(c.PodeLigarArkivo());

    // Client statuses run 1 to 5, so index 6 throws RuntimeError instead of returning a value.
    EXPECT_THROW(c.StCli(6), RuntimeError);
}

TEST(ConfigBaseAccessors, PageMarginsAreTheLoggedInOperators)
{
    // ConfigGlobal and UserTarvo share the left margin: a value set through either reads back from
    // the other. The original is saved first and put back at the end so later tests see it
    // unchanged.
    const float before = UserTarvo().LeftMargin();
    ConfigGlobal().setLeftMargin(720);
    EXPECT_EQ(UserTarvo().LeftMargin(), 720.0f);
    UserTarvo().setLeftMargin(360);
    EXPECT_EQ(ConfigGlobal().LeftMargin(), 360.0f);
    UserTarvo().setLeftMargin(before);
}

// Instantiates every ConfigBaseDb test once for each engine that the macro provides.
VORTA_INSTANTIATE_ENGINES(ConfigBaseDb);

} // namespace
