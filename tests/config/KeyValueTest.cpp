/*
 * Tests, once for each engine, how ConfigBase saves its settings to and loads them from the
 * key/value tables ConfigParam and ConfigBIG, where each row pairs a FieldCFG key with a ValueCFG
 * text. The fixture creates the tables through SchemaCatalogue, writes raw rows with Put, reads
 * them back with Stored, and loads a fresh ConfigBase through its connection text. Each test
 * therefore goes from database to object, or from object to database and back. The cases cover a
 * full round trip, a bad row that is logged and skipped, conversion by kind of value, tables
 * created over two loads, the 500-character cut, and the cipher key for the e-mail password.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/ConfigSchema.h"
#include "platform/system/ProgramFolder.h"

#include <QFile>

#include <functional>

namespace {

class ConfigKeyValue : public EngineTest
{
protected:
    // With withKeyValue false only ConfigBase is created, so a test can watch LoadConfig create
    // the missing key/value tables.
    void CreateTables(bool withKeyValue = true)
    {
        cls2004MotorSQL m;
        m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue c;
        c.Add(ConfigBaseTable());
        if (withKeyValue) {
            c.Add(ConfigParamTable());
            c.Add(ConfigBIGTable());
        }
        c.Create(Db(), m);
    }
    // Key and value are passed as bound parameters, so texts containing quotes need no escaping.
    void Put(const QString &table, const QString &key, const QVariant &value)
    {
        Db().Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (FieldCFG, ValueCFG) VALUES (?, ?)"),
                     {key, value});
    }
    // LoadConfig reads through the connection text, so the text is set first.
    void Load(ConfigBase &cfg)
    {
        cfg.setAdoConnection(ConnectionText());
        cfg.LoadConfig();
    }
    // Returns the raw ValueCFG text, or an empty string when the key is absent, because a null
    // QVariant converts to an empty QString.
    QString Stored(const QString &table, const QString &key)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT ValueCFG FROM ") + table + QStringLiteral(" WHERE FieldCFG = ?"), {key})
            .toString();
    }

    ScriptedPrompter prompter;
};

// Sets values of every kind, saves them, then loads them into a second ConfigBase and compares.
// Two differences are expected: Marca's apostrophe comes back from ConfigParam as an acute accent
// while the ConfigBIG parameters keep theirs, and the e-mail password loses its surrounding
// blanks.
TEST_P(ConfigKeyValue, SaveThenLoadGivesBackEveryValue)
{
    CreateTables();
    ConfigBase out;
    out.setAdoConnection(ConnectionText());
    out.setInfoNew(true);
    out.setMarca(QStringLiteral("D'Ávila"));
    out.setGama(5, QStringLiteral("Gama 6"));
    out.setTecnicos(1, QStringLiteral("Técnico"));
    out.setImportExport(3);
    out.setExportNum(123456);
    out.setIvaDefault(Currency(23.5));
    out.setDepTrf(4);
    out.setStProd(4, QStringLiteral("Coleção"));
    out.setCodBarraAuto(1);
    out.setProcDoc(3, -1);
    out.setImpExpOperacao(1, true);
    out.setPainelInfo(2, QStringLiteral("Pendentes"));
    out.setDocDt(2, QStringLiteral("Entrega"));
    out.setGerirDoc(false);
    out.setBDArkiv(QStringLiteral("ARKIV"));
    out.setRegra_PMC(-7);
    out.setSAFTCSocial(Currency(5000.25));
    out.setMargens(4, Currency(0.125));
    out.setStEnt(3, QStringLiteral("Setor"));
    out.setControloOP(8, QStringLiteral("Verniz"));
    out.setRefProcDoc(QStringLiteral("REF-01"));
    out.setDtCertificacao(QDate(2010, 6, 30));
    out.setProdProcTrab(10, 99);
    out.setMatriz_IVA_Col(5, QStringLiteral("Isento"));
    out.setGTDiasAntes(15);
    out.setGTDiasDepois(45);
    out.setEmailTipo(2);
    for (int i = 1; i <= 12; ++i)
        out.setParametroBIG(i, QStringLiteral("Parâmetro %1 d'obra").arg(i));
    out.setEmailSMTP(QStringLiteral("smtp.plant.example"));
    out.setEmailNome(QStringLiteral("Produção"));
    out.setEmailLogin(QStringLiteral("producao"));
    out.setEmailSenha(QStringLiteral("  s3gr3d0  "));
    out.setEmailBCC(QStringLiteral("a@b.c;d@e.f"));
    // SaveConfig reports failure by returning false; the prompter's messages, joined with '|', are
    // printed to show why.
    ASSERT_TRUE(out.SaveConfig()) << prompter.Messages().join(QLatin1Char('|')).toStdString();

    ConfigBase in;
    Load(in);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0)
        << prompter.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(in.InfoNew());
    EXPECT_EQ(in.Marca(), QStringLiteral("D´Ávila")) << "ConfigParam keeps the acute accent";
    EXPECT_EQ(in.Gama(5), QStringLiteral("Gama 6"));
    EXPECT_EQ(in.Tecnicos(1), QStringLiteral("Técnico"));
    EXPECT_EQ(in.ImportExport(), 3);
    EXPECT_EQ(in.ExportNum(), 123456);
    EXPECT_EQ(in.IvaDefault(), Currency(23.5));
    EXPECT_EQ(in.DepTrf(), 4);
    EXPECT_EQ(in.StProd(4), QStringLiteral("Coleção"));
    EXPECT_TRUE(in.CodBarraAuto());
    EXPECT_EQ(in.ProcDoc(3), -1);
    EXPECT_TRUE(in.ImpExpOperacao(1));
    EXPECT_FALSE(in.ImpExpOperacao(0));
    EXPECT_EQ(in.PainelInfo(2), QStringLiteral("Pendentes"));
    EXPECT_EQ(in.DocDt(2), QStringLiteral("Entrega"));
    EXPECT_EQ(in.BDArkiv(), QStringLiteral("ARKIV"));
    EXPECT_EQ(in.Regra_PMC(), -7);
    EXPECT_EQ(in.SAFTCSocial(), Currency(5000.25));
    EXPECT_EQ(in.Margens(4), Currency(0.125));
    EXPECT_EQ(in.StEnt(3), QStringLiteral("Setor"));
    EXPECT_EQ(in.ControloOP(8), QStringLiteral("Verniz"));
    EXPECT_EQ(in.RefProcDoc(), QStringLiteral("REF-01"));
    EXPECT_EQ(in.DtCertificacao(), QDate(2010, 6, 30));
    EXPECT_EQ(in.ProdProcTrab(10), 99);
    EXPECT_EQ(in.Matriz_IVA_Col(5), QStringLiteral("Isento"));
    EXPECT_EQ(in.GTDiasAntes(), 15);
    EXPECT_EQ(in.GTDiasDepois(), 45);
    EXPECT_EQ(in.EmailTipo(), 2);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(in.ParametroBIG(i), QStringLiteral("Parâmetro %1 d'obra").arg(i))
            << "ConfigBIG gives the apostrophe back";
    EXPECT_EQ(in.EmailSMTP(), QStringLiteral("smtp.plant.example"));
    EXPECT_EQ(in.EmailNome(), QStringLiteral("Produção"));
    EXPECT_EQ(in.EmailLogin(), QStringLiteral("producao"));
    EXPECT_EQ(in.EmailSenha(), QStringLiteral("s3gr3d0"));
    EXPECT_EQ(in.EmailBCC(), QStringLiteral("a@b.c;d@e.f"));

    // The password is never stored in clear, and the table holds exactly the known keys.
    EXPECT_FALSE(Stored(QStringLiteral("ConfigBIG"), QStringLiteral("A004")).contains(QStringLiteral("s3gr3d0")));
    // ConfigParam ends up with 135 rows, the same number as the keys in ChavesConfigParam,
    // although only some were set, so a save writes every known key. ConfigBIG is expected to hold
    // 17 rows.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM ConfigParam")).toInt(), 135);
    EXPECT_EQ(ConfigBase::ChavesConfigParam().size(), 135);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM ConfigBIG")).toInt(), 17);
}

// BARTAM's 40000 and the ConfigBIG key P99999 are bad rows. They are skipped and written to the
// error log without an ErrorBox, while the rows stored around them still load. ZZZZ is not a known
// key and must not appear in the log.
TEST_P(ConfigKeyValue, ABadRowIsSkippedAndLoggedAndTheOthersLoad)
{
    CreateTables();
    // Rows on both sides of the bad one, whatever order the engine returns them in.
    Put(QStringLiteral("ConfigParam"), QStringLiteral("AS_TIME"), QStringLiteral("5"));
    Put(QStringLiteral("ConfigParam"), QStringLiteral("BARTAM"), QStringLiteral("40000"));
    Put(QStringLiteral("ConfigParam"), QStringLiteral("DIA01"), QStringLiteral("15"));
    Put(QStringLiteral("ConfigParam"), QStringLiteral("ZZZZ"), QStringLiteral("x"));
    Put(QStringLiteral("ConfigBIG"), QStringLiteral("P99999"), QStringLiteral("bad"));
    Put(QStringLiteral("ConfigBIG"), QStringLiteral("P002"), QStringLiteral("bom"));
    Put(QStringLiteral("ConfigBIG"), QStringLiteral("P013"), QStringLiteral("ignored"));
    ConfigBase cfg;
    Load(cfg);
    EXPECT_EQ(cfg.TimerAssValor(), 5);
    EXPECT_EQ(cfg.GTDiasAntes(), 15);
    // CodBarraDig stays 0 because its only row was the bad one.
    EXPECT_EQ(cfg.CodBarraDig(), 0);
    EXPECT_EQ(cfg.ParametroBIG(2), QStringLiteral("bom"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << "logged, not shown";

    // The error log is the file NomeLogErros in the program folder, and it must exist after the
    // load.
    QFile log(ProgramFolder::File(QString::fromLatin1(NomeLogErros)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("BARTAM")));
    EXPECT_TRUE(text.contains(QStringLiteral("P99999")));
    EXPECT_FALSE(text.contains(QStringLiteral("ZZZZ")));
}

// How a stored text becomes the property, one row per case.
struct Conversion
{
    const char *name;
    const char *key;
    const char *stored;
    // Predicate on the loaded ConfigBase that returns true when the property matches what the case
    // expects.
    std::function<bool(const ConfigBase &)> check;
};

const std::vector<Conversion> &conversions()
{
    // Built once on the first call and then shared by every pass of the loop. Booleans are true
    // only for 1 or "1.0"; -1, "True" and 2 all read as false. Whole numbers round a half to even
    // (2.5 gives 2, 3.5 gives 4) and stop at the first letter ("12abc" gives 12) or at a comma
    // ("12,7" gives 12). Currency reads the comma as the decimal mark ("19,5" gives 19.5). Keys
    // match ignoring case and blanks, and values are trimmed.
    static const std::vector<Conversion> cases = {
        {"BooleanOne", "LT", "1", [](const ConfigBase &c) { return c.LotesUsa(); }},
        {"BooleanOnePointZero", "LT", "1.0", [](const ConfigBase &c) { return c.LotesUsa(); }},
        {"BooleanMinusOneIsFalse", "LT", "-1", [](const ConfigBase &c) { return !c.LotesUsa(); }},
        {"BooleanTrueWordIsFalse", "LT", "True", [](const ConfigBase &c) { return !c.LotesUsa(); }},
        {"BooleanTwoIsFalse", "LT", "2", [](const ConfigBase &c) { return !c.LotesUsa(); }},
        {"HalfRoundsToEvenDown", "BARTAM", "2.5", [](const ConfigBase &c) { return c.CodBarraDig() == 2; }},
        {"HalfRoundsToEvenUp", "BARTAM", "3.5", [](const ConfigBase &c) { return c.CodBarraDig() == 4; }},
        {"TrailingLettersEnd", "BARTAM", "12abc", [](const ConfigBase &c) { return c.CodBarraDig() == 12; }},
        {"CommaEndsWholeNumber", "BARTAM", "12,7", [](const ConfigBase &c) { return c.CodBarraDig() == 12; }},
        {"CurrencyTakesComma", "IVA", "19,5", [](const ConfigBase &c) { return c.IvaDefault() == Currency(19.5); }},
        {"KeyCaseAndBlanks", " expnum ", "7", [](const ConfigBase &c) { return c.ExportNum() == 7; }},
        {"ValueLosesBlanks", "OBS1EN", " Obs 1",
         [](const ConfigBase &c) { return c.OBSEnt(1) == QStringLiteral("Obs 1"); }},
    };
    return cases;
}

TEST_P(ConfigKeyValue, ValuesConvertByTheirKind)
{
    CreateTables();
    for (const Conversion &c : conversions()) {
        SCOPED_TRACE(c.name);
        // The table is emptied before each case so that only that case's row is loaded;
        // SCOPED_TRACE adds the case name to any failure.
        Db().Execute(QStringLiteral("DELETE FROM ConfigParam"));
        Put(QStringLiteral("ConfigParam"), QString::fromLatin1(c.key), QString::fromLatin1(c.stored));
        ConfigBase cfg;
        Load(cfg);
        EXPECT_TRUE(c.check(cfg));
    }
}

// With only ConfigBase present, the first load creates ConfigParam but not ConfigBIG. Its DocDt(1)
// stays empty, while StEnt(1) already holds its default. The second load creates ConfigBIG and
// gives DocDt(1) its default, " Data 1", with a leading blank.
TEST_P(ConfigKeyValue, MissingTablesAreCreatedOverTwoLoads)
{
    CreateTables(false);
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    ConfigBase first;
    Load(first);
    EXPECT_TRUE(m.TableExists(Db(), QStringLiteral("ConfigParam")));
    EXPECT_FALSE(m.TableExists(Db(), QStringLiteral("ConfigBIG")));
    EXPECT_EQ(first.DocDt(1), QString()) << "the load defaults wait for the next start";
    EXPECT_EQ(first.StEnt(1), QStringLiteral("Recolha de Tempos"));

    ConfigBase second;
    Load(second);
    EXPECT_TRUE(m.TableExists(Db(), QStringLiteral("ConfigBIG")));
    EXPECT_EQ(second.DocDt(1), QStringLiteral(" Data 1"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
}

TEST_P(ConfigKeyValue, LongParameterTextsAreCutTo500)
{
    CreateTables();
    ConfigBase out;
    out.setAdoConnection(ConnectionText());
    // A 600-character parameter is stored as 500 characters, and an unset password leaves A004
    // empty rather than holding cipher text.
    out.setParametroBIG(1, QString(600, QLatin1Char('x')));
    ASSERT_TRUE(out.SaveConfig());
    EXPECT_EQ(Stored(QStringLiteral("ConfigBIG"), QStringLiteral("P001")).size(), 500);
    EXPECT_EQ(Stored(QStringLiteral("ConfigBIG"), QStringLiteral("A004")), QString())
        << "empty password, no cipher text";
}

TEST(ConfigEmailPassword, TheCipherKeyIsASettingWithTheBuiltInDefault)
{
    // The cipher key has a built-in default. Encoding trims the password, so " segredo " decodes
    // as "segredo". Decoding under another key gives an empty string, resetting the key with an
    // empty value restores the default, and an empty password encodes to an empty string.
    EXPECT_EQ(ChaveSenhaEmail(), QStringLiteral("}{"));
    const QString cipher = ConfigBase::CodificaSenhaEmail(QStringLiteral(" segredo "));
    EXPECT_FALSE(cipher.isEmpty());
    EXPECT_EQ(ConfigBase::DescodificaSenhaEmail(cipher), QStringLiteral("segredo"));

    // This changes a global setting; the reset just below keeps it from reaching other tests.
    SetChaveSenhaEmail(QStringLiteral("outra"));
    EXPECT_EQ(ConfigBase::DescodificaSenhaEmail(cipher), QString()) << "another key refuses it";
    SetChaveSenhaEmail({});
    EXPECT_EQ(ChaveSenhaEmail(), QStringLiteral("}{"));
    EXPECT_EQ(ConfigBase::CodificaSenhaEmail(QString()), QString());
}

// Instantiates the ConfigKeyValue suite so that its TEST_P cases run.
VORTA_INSTANTIATE_ENGINES(ConfigKeyValue);

} // namespace
