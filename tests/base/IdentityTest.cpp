/*
 * Tests for the company and application identity record, first without a database and then against
 * the company row of a Config table on each engine the fixture provides. The record starts with
 * fixed defaults and derives some values from others: AppIDInterna falls back to AppID, the
 * currency texts come from the symbol and name, and the company tax number is copied one way into
 * the application group. CarregarEmpresa reads row Id 2 and trims it into both groups, and it
 * upgrades an older table first. PreencherArranque reads the global connection text and SQL
 * dialect, so those tests save and restore them.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/IdentitySchema.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/RuntimeError.h"

#include <QRegularExpression>

namespace {

// --- The record without a database ------------------------------------------------------------

TEST(DadosEmpresa, AfterCreationHoldsTheMakersDefaults)
{
    // A record built with no database already holds usable values, so screens can show something
    // before any load. EmpresaID starts at -1 and Motor at null, so no dialect is attached until
    // setMotor is called.
    Cls2004DadosEmpresa d;
    EXPECT_EQ(d.AppID(), 0);
    EXPECT_EQ(d.AppIDInterna(), 0);
    EXPECT_EQ(d.AppNome(), QStringLiteral("Marovell"));
    EXPECT_EQ(d.AppEmpresa(), QStringLiteral("Marovell"));
    EXPECT_EQ(d.EmpresaNome(), QStringLiteral("Marovell"));
    EXPECT_FALSE(d.EmpresaMorada().isEmpty());
    EXPECT_FALSE(d.EmpresaCPostal().isEmpty());
    EXPECT_FALSE(d.AppTitular().isEmpty());
    EXPECT_EQ(d.AppTitulo(), QString());
    EXPECT_EQ(d.EmpresaID(), -1);
    EXPECT_EQ(d.AppConfig(), QStringLiteral("Config"));
    EXPECT_EQ(d.MoedaBase(), 0);
    EXPECT_FALSE(d.Euros());
    EXPECT_EQ(d.MoedaSigla(), QStringLiteral("€"));
    EXPECT_EQ(d.Moeda(), QStringLiteral("EURO"));
    EXPECT_EQ(d.PaisSigla(), QStringLiteral("PT"));
    EXPECT_EQ(d.AppEmpMorada(), QString());
    EXPECT_EQ(d.Motor(), nullptr);
}

TEST(DadosEmpresa, AppVersaoIsTheProgramVersionWithAFourDigitMajor)
{
    // The expected text pads only the major part to four digits. For example, version 3.41.7 reads
    // as "v0003.41.7".
    const ProgramVersion v = ProgramVersion::Current();
    EXPECT_EQ(Cls2004DadosEmpresa().AppVersao(),
              QStringLiteral("v%1.%2.%3").arg(v.major, 4, 10, QLatin1Char('0')).arg(v.minor).arg(v.revision));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^v\\d{4}\\.\\d+\\.\\d+$"))
                    .match(Cls2004DadosEmpresa().AppVersao())
                    .hasMatch());
}

TEST(DadosEmpresa, ProgramVersionReadsEachPart)
{
    // Parse takes the dot-separated parts in order, and any part that is absent reads as 0. So "2"
    // gives 2.0.0.
    const ProgramVersion v = ProgramVersion::Parse(QStringLiteral("3.41.7"));
    EXPECT_EQ(v.major, 3);
    EXPECT_EQ(v.minor, 41);
    EXPECT_EQ(v.revision, 7);
    const ProgramVersion partial = ProgramVersion::Parse(QStringLiteral("2"));
    EXPECT_EQ(partial.major, 2);
    EXPECT_EQ(partial.minor, 0);
    EXPECT_EQ(partial.revision, 0);
}

// The writes go through setAppIDInterna in order, and expected is read once afterwards. The name
// becomes the test's suffix, so each name must be unique and usable as a gtest identifier.
struct InternalIdCase
{
    const char *name;
    std::vector<qint32> writes;
    qint32 expected;
};

class AppIDInternaRule : public ::testing::TestWithParam<InternalIdCase>
{
};

TEST_P(AppIDInternaRule, StoresOnlyValuesAboveOneHundred)
{
    Cls2004DadosEmpresa d;
    // AppID is set to 28 first so that the fallback can be seen. A write is kept only when it is
    // above 100, and otherwise AppIDInterna reads AppID. With {101, 50}, 101 is stored and 50 is
    // dropped, so the result is 101.
    d.setAppID(28);
    for (const qint32 v : GetParam().writes)
        d.setAppIDInterna(v);
    EXPECT_EQ(d.AppIDInterna(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppIDInternaRule,
                         ::testing::Values(InternalIdCase {"nothing_written_reads_AppID", {}, 28},
                                           InternalIdCase {"24_is_ignored", {24}, 28},
                                           InternalIdCase {"100_is_ignored", {100}, 28},
                                           InternalIdCase {"minus_1_is_ignored", {-1}, 28},
                                           InternalIdCase {"101_is_kept", {101}, 101},
                                           InternalIdCase {"a_later_small_value_keeps_101", {101, 50}, 101},
                                           InternalIdCase {"a_later_large_value_replaces", {101, 500}, 500}),
                         [](const auto &p) { return std::string(p.param.name); });

// Nothing is stored above 100, so AppIDInterna reads AppID at the moment of reading instead of
// copying it once. Changing AppID from 2 to 28 therefore changes the result.
TEST(DadosEmpresa, AppIDInternaFollowsAppIDWhileNothingIsStored)
{
    Cls2004DadosEmpresa d;
    d.setAppID(2);
    EXPECT_EQ(d.AppIDInterna(), 2);
    d.setAppID(28);
    EXPECT_EQ(d.AppIDInterna(), 28);
}

TEST(DadosEmpresa, AppIDBeyondSixteenBitsIsAnOverflow)
{
    Cls2004DadosEmpresa d;
    // 32767 is the largest signed 16-bit value. Writing 32768 must throw RuntimeError::Overflow
    // and leave the earlier 32767 in place.
    d.setAppID(32767);
    EXPECT_EQ(d.AppID(), 32767);
    try {
        d.setAppID(32768);
        FAIL() << "no overflow";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.Number(), RuntimeError::Overflow);
    }
    EXPECT_EQ(d.AppID(), 32767);
}

// siglaOpcao is the expected option text, and euros says whether the pair should count as euro.
struct CurrencyCase
{
    const char *name;
    const char *sigla;
    const char *moeda;
    const char *siglaOpcao;
    bool euros;
};

class CurrencyTexts : public ::testing::TestWithParam<CurrencyCase>
{
};

TEST_P(CurrencyTexts, DeriveFromSiglaAndMoeda)
{
    // The cases show that the euro sign gives the option text "Euro", while every other symbol is
    // returned as it stands. Euro is recognised in the name "EURO", "Euro" or "euro", so case does
    // not matter.
    Cls2004DadosEmpresa d;
    d.setMoedaSigla(QString::fromUtf8(GetParam().sigla));
    d.setMoeda(QString::fromUtf8(GetParam().moeda));
    EXPECT_EQ(d.MoedaSiglaOpcao(), QString::fromUtf8(GetParam().siglaOpcao));
    EXPECT_EQ(d.MoedaEuros(), GetParam().euros);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurrencyTexts,
                         ::testing::Values(CurrencyCase {"euro_sign", "€", "EURO", "Euro", true},
                                           CurrencyCase {"dollar", "$", "DOLAR", "$", false},
                                           CurrencyCase {"lower_case_euro", "EUR", "euro", "EUR", true},
                                           CurrencyCase {"mixed_case_euro", "€", "Euro", "Euro", true},
                                           CurrencyCase {"escudo", "Esc", "ESCUDO", "Esc", false}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(DadosEmpresa, EmpresaNCtrAlsoWritesAppEmpNCtrButNotTheOtherWay)
{
    // The copy goes only one way: EmpresaNCtr writes AppEmpNCtr, but a later AppEmpNCtr write
    // leaves EmpresaNCtr unchanged.
    Cls2004DadosEmpresa d;
    d.setEmpresaNCtr(QStringLiteral("501234567"));
    EXPECT_EQ(d.AppEmpNCtr(), QStringLiteral("501234567"));
    d.setAppEmpNCtr(QStringLiteral("999"));
    EXPECT_EQ(d.EmpresaNCtr(), QStringLiteral("501234567"));
    EXPECT_EQ(d.AppEmpNCtr(), QStringLiteral("999"));
}

TEST(DadosEmpresa, LoadWithoutAConnectionAnswersFalse)
{
    Cls2004DadosEmpresa d;
    // The database path cannot exist, so the connection never opens. The load answers false and
    // leaves the defaults untouched.
    Connection closed(QStringLiteral("Driver=SQLite3;Database=/nonexistent/plant.db"));
    EXPECT_FALSE(d.CarregarEmpresa(closed));
    EXPECT_EQ(d.AppEmpresa(), QStringLiteral("Marovell"));
}

// --- The company row --------------------------------------------------------------------------

class IdentityTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base SetUp may skip the test when its engine is unavailable. In that case the
        // dialect must not be initialised against a database that is not there.
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        m_dialect.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        // The record keeps only a pointer to m_dialect. m_dialect is declared before m_record, so
        // it is destroyed after it.
        m_record.setMotor(&m_dialect);
    }

    // Runs each statement that the dialect generates for the table, in order. A table definition
    // may need more than one statement.
    void create(const TableDef &table)
    {
        for (const QString &s : table.CreateStatements(m_dialect))
            Db().Execute(s);
    }

    // A Config table of an older database, without the four columns added later.
    static TableDef oldConfig()
    {
        // The column test appends CAE to this definition, so there only Localidade, Actividade and
        // NSS are missing.
        return TableDef(QStringLiteral("Config"))
            .Int(QStringLiteral("Id"))
            .Text(QStringLiteral("NomeEmpresa"), 100)
            .Text(QStringLiteral("MoradaEmpresa"), 100)
            .Text(QStringLiteral("CodPostalEmpresa"), 100)
            .Text(QStringLiteral("NumCtrEmpresa"), 20)
            .Text(QStringLiteral("CapitalSocial"), 50)
            .Text(QStringLiteral("Conservatoria"), 100)
            .Text(QStringLiteral("Telefones"), 100)
            .Text(QStringLiteral("Observacoes"), 250);
    }

    // The check goes through the dialect's ColumnExists rather than querying the table directly.
    bool hasColumn(const QString &table, const QString &column) { return m_dialect.ColumnExists(Db(), table, column); }

    cls2004MotorSQL m_dialect;
    Cls2004DadosEmpresa m_record;
};

TEST_P(IdentityTest, LoadsRowTwoTrimmedIntoBothGroups)
{
    create(ConfigTable());
    // Row 1 holds another name, so a correct load proves that only Id 2 is read.
    Db().Execute(QStringLiteral("INSERT INTO Config (Id, NomeEmpresa) VALUES (1, 'Outra empresa')"));
    Db().Execute(
        QStringLiteral("INSERT INTO Config (Id, NomeEmpresa, MoradaEmpresa, CodPostalEmpresa, NumCtrEmpresa, "
                       "CapitalSocial, Conservatoria, Telefones, Observacoes, Localidade, Actividade, CAE, NSS) "
                       "VALUES (2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("  Móveis Lusos, S.A.  "), QStringLiteral("Rua Direita, 5 "), QStringLiteral(" 4700-001 Braga"),
         QStringLiteral("500000000"), QStringLiteral("Capital 10.000 €"), QStringLiteral("CRC Braga"),
         QStringLiteral("253 000 000"), QStringLiteral(" Obs "), QStringLiteral("Braga"), QStringLiteral("Mobiliário"),
         QStringLiteral("31091"), QStringLiteral("2000")});

    ASSERT_TRUE(m_record.CarregarEmpresa(Db()));
    EXPECT_EQ(m_record.EmpresaNome(), QStringLiteral("Móveis Lusos, S.A."));
    EXPECT_EQ(m_record.EmpresaMorada(), QStringLiteral("Rua Direita, 5"));
    EXPECT_EQ(m_record.EmpresaCPostal(), QStringLiteral("4700-001 Braga"));
    EXPECT_EQ(m_record.EmpresaNCtr(), QStringLiteral("500000000"));
    EXPECT_EQ(m_record.EmpresaObs(), QStringLiteral("Obs"));
    EXPECT_EQ(m_record.EmpresaCAE(), QStringLiteral("31091"));

    EXPECT_EQ(m_record.AppEmpresa(), QStringLiteral("Móveis Lusos, S.A."));
    EXPECT_EQ(m_record.AppEmpMorada(), QStringLiteral("Rua Direita, 5"));
    EXPECT_EQ(m_record.AppEmpCPostal(), QStringLiteral("4700-001 Braga"));
    EXPECT_EQ(m_record.AppEmpLocal(), QStringLiteral("Braga"));
    EXPECT_EQ(m_record.AppEmpNCtr(), QStringLiteral("500000000"));
    EXPECT_EQ(m_record.AppEmpTelefone(), QStringLiteral("253 000 000"));
    EXPECT_EQ(m_record.AppEmpCapitalSocial(), QStringLiteral("Capital 10.000 €"));
    EXPECT_EQ(m_record.AppEmpConservatoria(), QStringLiteral("CRC Braga"));
    EXPECT_EQ(m_record.AppEmpObs(), QStringLiteral("Obs"));
    EXPECT_EQ(m_record.AppEmpNSS(), QStringLiteral("2000"));
    EXPECT_EQ(m_record.AppEmpActividade(), QStringLiteral("Mobiliário"));
    EXPECT_EQ(m_record.AppEmpCAE(), QStringLiteral("31091"));
}

TEST_P(IdentityTest, NullColumnsReadAsEmpty)
{
    create(ConfigTable());
    Db().Execute(QStringLiteral("INSERT INTO Config (Id, NomeEmpresa) VALUES (2, 'Só o nome')"));
    // A value is written to AppEmpLocal before loading. This proves that a NULL Localidade
    // overwrites it with an empty text and does not keep the old value.
    m_record.setAppEmpLocal(QStringLiteral("antes"));

    ASSERT_TRUE(m_record.CarregarEmpresa(Db()));
    EXPECT_EQ(m_record.EmpresaNome(), QStringLiteral("Só o nome"));
    EXPECT_EQ(m_record.EmpresaMorada(), QString());
    EXPECT_EQ(m_record.EmpresaLocalidade(), QString());
    EXPECT_EQ(m_record.EmpresaCAE(), QString());
    EXPECT_EQ(m_record.AppEmpLocal(), QString());
}

TEST_P(IdentityTest, MissingRowOrTableAnswersFalseAndLeavesTheShownGroup)
{
    // The first load has no table at all, and the second has only row 1. Both fail, and the shown
    // group keeps its defaults.
    EXPECT_FALSE(m_record.CarregarEmpresa(Db())) << "no table";
    create(ConfigTable());
    Db().Execute(QStringLiteral("INSERT INTO Config (Id, NomeEmpresa) VALUES (1, 'Linha errada')"));
    EXPECT_FALSE(m_record.CarregarEmpresa(Db())) << "no row 2";
    EXPECT_EQ(m_record.AppEmpresa(), QStringLiteral("Marovell"));
    EXPECT_EQ(m_record.EmpresaNome(), QStringLiteral("Marovell"));
}

TEST_P(IdentityTest, TableNameThatIsNotAPlainNameIsRefused)
{
    create(ConfigTable());
    Db().Execute(QStringLiteral("INSERT INTO Config (Id, NomeEmpresa) VALUES (2, 'X')"));
    // A table name carrying a second statement must be refused before any SQL runs. The Config
    // table must still exist afterwards.
    m_record.setAppConfig(QStringLiteral("Config; DROP TABLE Config"));
    EXPECT_FALSE(m_record.CarregarEmpresa(Db()));
    EXPECT_TRUE(m_dialect.TableExists(Db(), QStringLiteral("Config")));
}

TEST_P(IdentityTest, LoadAddsTheMissingColumnsOfAnOlderDatabase)
{
    // The older table gets CAE added here, so the load must keep the stored CAE value while adding
    // only the columns that are still missing.
    create(oldConfig().Text(QStringLiteral("CAE"), 150));
    Db().Execute(QStringLiteral("INSERT INTO Config (Id, NomeEmpresa, CAE) VALUES (2, 'Antiga, Lda', '16230')"));

    ASSERT_TRUE(m_record.CarregarEmpresa(Db()));
    EXPECT_EQ(m_record.AppEmpresa(), QStringLiteral("Antiga, Lda"));
    EXPECT_EQ(m_record.EmpresaCAE(), QStringLiteral("16230"));
    EXPECT_EQ(m_record.EmpresaLocalidade(), QString());
    for (const char *column : {"Localidade", "Actividade", "CAE", "NSS"})
        EXPECT_TRUE(hasColumn(QStringLiteral("Config"), QString::fromLatin1(column))) << column;
    // The added columns hold texts of 150 characters.
    Db().Execute(QStringLiteral("UPDATE Config SET NSS = ? WHERE Id = 2"), {QString(150, QLatin1Char('9'))});
    ASSERT_TRUE(m_record.CarregarEmpresa(Db()));
    EXPECT_EQ(m_record.AppEmpNSS().size(), 150);
}

TEST_P(IdentityTest, UpgradeInsideTheCallersTransactionKeepsItUsable)
{
    create(oldConfig());
    Db().BeginTrans();
    // The upgrade runs inside a transaction the caller opened, and it must succeed when called
    // twice.
    EXPECT_TRUE(m_record.ActualizaTabelaConfig(Db()));
    EXPECT_TRUE(m_record.ActualizaTabelaConfig(Db())) << "a second run finds nothing to add";
    // Nothing failed on purpose: the transaction still takes statements and commits.
    Db().Execute(QStringLiteral("INSERT INTO Config (Id, NomeEmpresa, NSS) VALUES (2, 'Nova', '123')"));
    Db().CommitTrans();
    ASSERT_TRUE(m_record.CarregarEmpresa(Db()));
    EXPECT_EQ(m_record.AppEmpNSS(), QStringLiteral("123"));
}

TEST_P(IdentityTest, UpgradeOfAMissingTableAnswersFalse)
{
    EXPECT_FALSE(m_record.ActualizaTabelaConfig(Db()));
}

TEST_P(IdentityTest, ConfigBaseUpgradeAddsItsColumnsOnlyUnderApplicationTwo)
{
    create(TableDef(QStringLiteral("ConfigBase")).Int(QStringLiteral("Id")).Text(QStringLiteral("DirFiles"), 150));
    const QStringList added {QStringLiteral("DirImagens"), QStringLiteral("TpLigCTB"), QStringLiteral("LigacaoCTB"),
                             QStringLiteral("FileLogo"), QStringLiteral("ChaveLogo")};

    // Under AppID 28 the upgrade still answers true but adds none of the five columns. Only AppID
    // 2 adds them.
    m_record.setAppID(28);
    EXPECT_TRUE(m_record.ActualizaTabelaConfigBase(Db()));
    for (const QString &column : added)
        EXPECT_FALSE(hasColumn(QStringLiteral("ConfigBase"), column)) << column.toStdString();

    m_record.setAppID(2);
    EXPECT_TRUE(m_record.ActualizaTabelaConfigBase(Db()));
    for (const QString &column : added)
        EXPECT_TRUE(hasColumn(QStringLiteral("ConfigBase"), column)) << column.toStdString();
    // TpLigCTB defaults to 0 in new rows.
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (Id) VALUES (1)"));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT TpLigCTB FROM ConfigBase")).toInt(), 0);
}

TEST_P(IdentityTest, StartUpFillReadsTheDemoCompanyAndTheInstallation)
{
    SchemaCatalogue catalogue;
    // The catalogue creates the identity and operation log tables, and SeedDemoCompany fills the
    // demo row. The second seed call checks that seeding does not duplicate the row.
    AddIdentityTables(catalogue);
    AddOperationLogTables(catalogue);
    catalogue.Create(Db(), m_dialect);
    SeedDemoCompany(Db());
    SeedDemoCompany(Db());
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Config")).toInt(), 1) << "seeding twice adds nothing";

    // PreencherArranque reads the globals TextoLigacao and MotorSQL. They are pointed at the test
    // database and then restored, so later tests see their earlier values.
    const QString savedText = TextoLigacao;
    const cls2004MotorSQL savedMotor = MotorSQL;
    TextoLigacao = ConnectionText();
    MotorSQL.Iniciar(m_dialect.SQLEngine());

    Cls2004DadosEmpresa d;
    InstallationIdentity installation;
    installation.appTitulo = QStringLiteral("TÍTULO");
    d.PreencherArranque(installation);

    TextoLigacao = savedText;
    MotorSQL = savedMotor;

    // AppIDInterna equals AppID here because no value above 100 was stored. With the
    // installation's default euros setting, MoedaBase is 2, and the certificate texts are set as
    // well.
    EXPECT_EQ(d.AppID(), 28);
    EXPECT_EQ(d.AppIDInterna(), 28);
    EXPECT_EQ(d.AppEmpresa(), QStringLiteral("Carpintaria Demo, Lda"));
    EXPECT_EQ(d.AppEmpLocal(), QStringLiteral("Maia"));
    EXPECT_EQ(d.AppTitulo(), QStringLiteral("TÍTULO"));
    EXPECT_EQ(d.AppNome(), installation.appNome);
    EXPECT_EQ(d.AppTitular(), installation.appTitular);
    EXPECT_EQ(d.MoedaBase(), 2);
    EXPECT_TRUE(d.Euros());
    EXPECT_EQ(d.CertificadoMsg(), QStringLiteral("Programa certificado no.0000/AT"));
    EXPECT_EQ(d.CertificadoMapa(), QStringLiteral("Processado por programa certificado no.0000/AT"));
    // After start-up the record points at the global MotorSQL, not at a copy of the dialect.
    EXPECT_EQ(d.Motor(), &MotorSQL);
}

TEST_P(IdentityTest, StartUpFillWithoutACompanyRowKeepsTheDefaults)
{
    create(ConfigTable());
    const QString savedText = TextoLigacao;
    TextoLigacao = ConnectionText();
    Cls2004DadosEmpresa d;
    InstallationIdentity escudos;
    // The table exists but has no row, so the company texts keep their defaults. With euros turned
    // off, MoedaBase becomes 1 instead of 2.
    escudos.euros = false;
    d.PreencherArranque(escudos);
    TextoLigacao = savedText;

    EXPECT_EQ(d.AppEmpresa(), QStringLiteral("Marovell"));
    EXPECT_EQ(d.EmpresaNome(), QStringLiteral("Marovell"));
    EXPECT_EQ(d.MoedaBase(), 1);
    EXPECT_FALSE(d.Euros());
}

// Supplies the parameter values for IdentityTest's TEST_P cases. Without it, none of them run.
VORTA_INSTANTIATE_ENGINES(IdentityTest);

} // namespace
