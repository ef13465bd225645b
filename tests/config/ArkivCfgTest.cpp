/*
 * Tests clsArkivCfgBase saving and loading the document store's settings, once for each database
 * engine. The fixture starts the SQL motor for the engine, then each test chooses either a
 * separate "Docs" store or the ERP database. Cfg builds a configuration bound to that choice.
 * PutKey, PutBig and Stored reach the same tables directly through StoreDb, so tests can seed and
 * inspect rows behind the class's back. ScriptedPrompter records the prompts shown, so the tests
 * can assert that none, or exactly which ones, appeared.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "config/ArkivSchema.h"
#include "config/ClsArkivTabelas.h"
#include "config/cls2004UserTarvo.h"
#include "config/clsArkivCfgBase.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>

namespace {

// The store's configuration, either in a store of its own ("Docs": an attached file on
// SQLite, a schema on PostgreSQL) or in the ERP database itself.
class ArkivCfgTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped engine has no database, so the motor is left uninitialised.
        if (IsSkipped())
            return;
        // KindFor picks the SQL dialect from the test's engine; Tabelas builds its table names
        // through this motor.
        motor.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    }

    void UseSeparateStore()
    {
        CriaBaseArkiv(ConnectionText(), QStringLiteral("Docs"));
        // bd is what Cfg and Tabelas pass to setBD; the empty bd set by UseErpDatabase means the
        // ERP database's own tables.
        bd = QStringLiteral("Docs");
    }
    void UseErpDatabase()
    {
        SchemaCatalogue catalogue;
        // AddArkivStoreTables adds the store's tables to the catalogue, and Create builds them
        // inside the test database.
        AddArkivStoreTables(catalogue);
        catalogue.Create(Db(), motor);
        bd.clear();
    }

    clsArkivCfgBase Cfg() const
    {
        clsArkivCfgBase cfg;
        cfg.setAdoConnection(ConnectionText());
        cfg.setBD(bd);
        return cfg;
    }

    // A connection that reaches the store's tables by the names of `Tabelas()`.
    std::unique_ptr<Connection> StoreDb()
    {
        auto db = std::make_unique<Connection>(ConnectionText());
        db->Open();
        // Each helper call opens its own connection, so LigaArkiv must run on every new one before
        // the store's names are used.
        ClsArkivTabelas::LigaArkiv(*db, bd);
        return db;
    }
    ClsArkivTabelas Tabelas()
    {
        ClsArkivTabelas t(&motor);
        t.setBD(bd);
        return t;
    }
    void PutKey(const QString &key, const QString &value)
    {
        // Key and value are bound as parameters, so keys with spaces or odd case are stored
        // exactly as given, which the case tests rely on.
        StoreDb()->Execute(QStringLiteral("INSERT INTO ") + Tabelas().ConfigParam() +
                               QStringLiteral(" (FieldCFG, ValueCFG) VALUES (?, ?)"),
                           {key, value});
    }
    void PutBig(const QString &key, const QString &value)
    {
        StoreDb()->Execute(QStringLiteral("INSERT INTO ") + Tabelas().ConfigBIG() +
                               QStringLiteral(" (FieldCFG, ValueCFG) VALUES (?, ?)"),
                           {key, value});
    }
    QString Stored(const QString &key)
    {
        return StoreDb()
            ->Scalar(QStringLiteral("SELECT ValueCFG FROM ") + Tabelas().ConfigParam() +
                         QStringLiteral(" WHERE FieldCFG = ?"),
                     {key})
            .toString();
    }

    cls2004MotorSQL motor;
    QString bd;
};

TEST_P(ArkivCfgTest, SavedSettingsLoadBackFromAStoreOfItsOwn)
{
    UseSeparateStore();
    UserTarvo().setCODIGO(QStringLiteral("SUP"));
    // 11 + 59 = 70 characters, more than one 50-character value holds, so the save must split the
    // folder over DIR_I1 and DIR_I2.
    const QString longFolder = QStringLiteral("/srv/arkiv/") + QString(59, QLatin1Char('d'));
    ASSERT_EQ(longFolder.size(), 70);

    clsArkivCfgBase cfg = Cfg();
    cfg.setDirImagens(longFolder);
    cfg.setDirFiles(QStringLiteral("/srv/o'neil"));
    cfg.setCodigoSeparadores(true);
    cfg.setCompactar(true);
    cfg.setPastaTmp(QStringLiteral(" tmp "));
    cfg.setAutorizacao(-3);
    cfg.setDiasArkiv(45);
    ScriptedPrompter prompter;
    ASSERT_TRUE(cfg.SaveConfig());
    // The second save must neither fail on the existing keys nor add a second ConfigBase row,
    // which the count below checks.
    ASSERT_TRUE(cfg.SaveConfig()) << "a second save replaces the keys";
    EXPECT_EQ(prompter.asked.size(), 0) << prompter.Messages().join(QStringLiteral(" / ")).toStdString();

    // The first 50 characters go to DIR_I1 and the other 20 to DIR_I2; loading joins them back
    // together.
    EXPECT_EQ(Stored(QStringLiteral("DIR_I1")), longFolder.left(50));
    EXPECT_EQ(Stored(QStringLiteral("DIR_I2")), longFolder.mid(50));
    // The days are stored with a leading space, so 45 is stored as " 45".
    EXPECT_EQ(Stored(QStringLiteral("DARKIV")), QStringLiteral(" 45"));
    EXPECT_EQ(StoreDb()->Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Tabelas().ConfigBase()).toInt(), 1);
    // The ZIP row carries the code of the current UserTarvo user, here SUP.
    EXPECT_EQ(StoreDb()
                  ->Scalar(QStringLiteral("SELECT UserCFG FROM ") + Tabelas().ConfigParam() +
                           QStringLiteral(" WHERE FieldCFG = 'ZIP'"))
                  .toString(),
              QStringLiteral("SUP"));

    clsArkivCfgBase loaded = Cfg();
    loaded.LoadConfig();
    EXPECT_EQ(prompter.asked.size(), 0) << prompter.Messages().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(loaded.DirImagens(), longFolder);
    // The apostrophe is stored as an acute accent, and loading keeps that replacement.
    EXPECT_EQ(loaded.DirFiles(), QStringLiteral("/srv/o´neil")) << "stored as the literal routines store it";
    EXPECT_FALSE(loaded.CodigoPastas());
    EXPECT_TRUE(loaded.CodigoSeparadores());
    EXPECT_TRUE(loaded.Compactar());
    // PastaTmp is trimmed on load, and ArquivoTmp is that folder under the program folder.
    EXPECT_EQ(loaded.PastaTmp(), QStringLiteral("tmp"));
    EXPECT_EQ(loaded.ArquivoTmp(), QDir(ProgramFolder::Path()).filePath(QStringLiteral("tmp")));
    EXPECT_EQ(loaded.Autorizacao(), -3);
    EXPECT_EQ(loaded.DiasArkiv(), 45);
    // UserTarvo is shared, so the code is cleared for later tests.
    UserTarvo().setCODIGO({});
}

// When the store is the ERP database, its ConfigParam also holds the ERP's own keys.
TEST_P(ArkivCfgTest, SaveInTheErpDatabaseDeletesOnlyItsOwnKeys)
{
    UseErpDatabase();
    // GERIRDOC and BDARKIV stand for the ERP's own keys, and " dir_i1 " for a store key written in
    // another case with spaces.
    PutKey(QStringLiteral("GERIRDOC"), QStringLiteral("1"));
    PutKey(QStringLiteral("BDARKIV"), QStringLiteral("Docs"));
    PutKey(QStringLiteral(" dir_i1 "), QStringLiteral("/old"));

    clsArkivCfgBase cfg = Cfg();
    cfg.setDirImagens(QStringLiteral("/new"));
    ScriptedPrompter prompter;
    ASSERT_TRUE(cfg.SaveConfig());

    EXPECT_EQ(Stored(QStringLiteral("GERIRDOC")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("BDARKIV")), QStringLiteral("Docs"));
    // The row count fixes how many keys remain, so a kept or duplicated store key would change it.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM ConfigParam")).toInt(), 14);
    clsArkivCfgBase loaded = Cfg();
    loaded.LoadConfig();
    EXPECT_EQ(loaded.DirImagens(), QStringLiteral("/new"));
}

TEST_P(ArkivCfgTest, EmptyStoreKeepsTheDefaultsAndGetsItsLongParameterTable)
{
    UseSeparateStore();
    // With ConfigBIG dropped, the load must neither prompt nor fail, and it must keep every
    // default.
    StoreDb()->Execute(QStringLiteral("DROP TABLE ") + Tabelas().ConfigBIG());
    ScriptedPrompter prompter;
    clsArkivCfgBase cfg = Cfg();
    cfg.LoadConfig();
    EXPECT_EQ(prompter.asked.size(), 0) << prompter.Messages().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(cfg.DiasArkiv(), 120);
    EXPECT_FALSE(cfg.Compactar());
    EXPECT_EQ(cfg.ArquivoTmp(), ProgramFolder::Path());
    EXPECT_EQ(cfg.QuantidadeFormato(), QStringLiteral("#,##0.000"));

    // Created during that load, read from the next one on.
    PutBig(QStringLiteral("P001"), QStringLiteral("it´s long"));
    // Long keys are matched trimmed and ignoring case, and the stored acute accent reads back as
    // an apostrophe; only P001 to P010 are read, so P011, 0 and 11 give empty texts.
    PutBig(QStringLiteral("p010 "), QStringLiteral("ten"));
    PutBig(QStringLiteral("P011"), QStringLiteral("dropped"));
    cfg.LoadConfig();
    EXPECT_EQ(cfg.ParametroBIG(1), QStringLiteral("it's long"));
    EXPECT_EQ(cfg.ParametroBIG(10), QStringLiteral("ten"));
    EXPECT_EQ(cfg.ParametroBIG(0), QString());
    EXPECT_EQ(cfg.ParametroBIG(11), QString());
}

TEST_P(ArkivCfgTest, KeysAreReadWhateverTheirCaseAndSwitchesOnlyByOne)
{
    UseSeparateStore();
    // Keys are matched ignoring case and spaces, and values are trimmed.
    PutKey(QStringLiteral(" dir_f1"), QStringLiteral(" /a "));
    PutKey(QStringLiteral("MCOD_0"), QStringLiteral("1"));
    // A switch is on only when its value reads as the number 1: "1" and "1.0" turn it on, while
    // "2", "sim" and an empty text leave it off.
    PutKey(QStringLiteral("MCOD_1"), QStringLiteral("2"));
    PutKey(QStringLiteral("MCOD_2"), QStringLiteral("sim"));
    PutKey(QStringLiteral("ZIP"), QStringLiteral(""));
    PutKey(QStringLiteral("DELO"), QStringLiteral("1.0"));
    clsArkivCfgBase cfg = Cfg();
    cfg.LoadConfig();
    EXPECT_EQ(cfg.DirFiles(), QStringLiteral("/a"));
    EXPECT_TRUE(cfg.CodigoPastas());
    EXPECT_FALSE(cfg.CodigoSeparadores());
    EXPECT_FALSE(cfg.CodigoClassificacao());
    EXPECT_FALSE(cfg.Compactar());
    EXPECT_TRUE(cfg.Eliminar());
}

TEST_P(ArkivCfgTest, OverflowingNumberStopsTheKeysAfterIt)
{
    UseSeparateStore();
    // 40000 overflows the value Autorizacao is read into, so reading stops there: DARKIV, read
    // earlier, keeps 30, while ZIP and the long parameters after it keep their defaults.
    PutKey(QStringLiteral("PERMI"), QStringLiteral("40000"));
    PutKey(QStringLiteral("DARKIV"), QStringLiteral("30")); // before PERMI in key order
    PutKey(QStringLiteral("ZIP"), QStringLiteral("1")); // after it
    PutBig(QStringLiteral("P001"), QStringLiteral("x"));
    ScriptedPrompter prompter;
    clsArkivCfgBase cfg = Cfg();
    cfg.LoadConfig();
    // A single error box is shown, not one for each key left unread.
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("FALHA AO LER CONFIGURAÇÕES"));
    EXPECT_EQ(cfg.DiasArkiv(), 30);
    EXPECT_EQ(cfg.Autorizacao(), 0);
    EXPECT_FALSE(cfg.Compactar());
    EXPECT_EQ(cfg.ParametroBIG(1), QString());
}

TEST_P(ArkivCfgTest, StoreNameThatIsNotPlainNeverReachesSql)
{
    UseSeparateStore();
    clsArkivCfgBase cfg = Cfg();
    // A store name holding a semicolon and SQL is refused, so loading, saving and the listing
    // number each report their own message, and the defaults stay.
    cfg.setBD(QStringLiteral("Docs; DROP TABLE ConfigBase"));
    ScriptedPrompter prompter;
    cfg.LoadConfig();
    EXPECT_FALSE(cfg.SaveConfig());
    EXPECT_EQ(cfg.NumSeqMapa(), 0);
    EXPECT_EQ(
        prompter.Messages(),
        (QStringList {
            QStringLiteral("ERRO AO LER DADOS DA CONFIGURAÇÃO BASE"),
            QStringLiteral("FALHA AO GRAVAR DADOS DA CONFIGURAÇÃO"),
            QStringLiteral(
                "Número sequêncial da Listagem incorrecto.\rContacte o seu revendedor ou os n/ serviços técnicos.")}));
    EXPECT_EQ(cfg.DiasArkiv(), 120);
}

TEST_P(ArkivCfgTest, MissingStoreFileIsNotMadeEmpty)
{
    // Only SQLite keeps the store as a file of its own, so only there could a missing store be
    // created by accident.
    if (GetParam() != TestEngine::SQLite)
        GTEST_SKIP() << "a store file exists on SQLite only";
    clsArkivCfgBase cfg = Cfg();
    cfg.setBD(QStringLiteral("Nowhere"));
    ScriptedPrompter prompter;
    cfg.LoadConfig();
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    // Loading a store that does not exist reports one error and must not leave an empty Nowhere.db
    // in the folder.
    EXPECT_FALSE(QDir(Folder()).exists(QStringLiteral("Nowhere.db")));
}

TEST_P(ArkivCfgTest, ListingNumbersFollowEachOther)
{
    UseSeparateStore();
    clsArkivCfgBase cfg = Cfg();
    // The save creates the ConfigBase row, from which each NumSeqMapa call takes the next number,
    // starting at 1.
    ASSERT_TRUE(cfg.SaveConfig());
    EXPECT_EQ(cfg.NumSeqMapa(), 1);
    EXPECT_EQ(cfg.NumSeqMapa(), 2);
    EXPECT_EQ(cfg.NumSeqMapa(), 3);
}

// A number past the 32-bit range must not come back wrapped round to a negative one: the
// operator is told, and the stored number stays as it was.
TEST_P(ArkivCfgTest, ListingNumberAtTheMaximumShowsTheMessageAndGivesZero)
{
    UseSeparateStore();
    clsArkivCfgBase cfg = Cfg();
    ASSERT_TRUE(cfg.SaveConfig());
    const QString configBase = Tabelas().ConfigBase();
    // This is written straight into the table as the largest qint32 value, so the next increment
    // cannot fit.
    StoreDb()->Execute(QStringLiteral("UPDATE ") + configBase + QStringLiteral(" SET NumMapa = 2147483647"));
    ScriptedPrompter prompter;
    EXPECT_EQ(cfg.NumSeqMapa(), 0);
    EXPECT_EQ(prompter.Count(QStringLiteral("TouchMessage")), 1);
    EXPECT_EQ(StoreDb()->Scalar(QStringLiteral("SELECT NumMapa FROM ") + configBase).toLongLong(), 2147483647LL);
}

// Runs every test above once for each supported engine.
VORTA_INSTANTIATE_ENGINES(ArkivCfgTest);

} // namespace
