/*
 * Checks operator creation, login and the store's user table against database tables, with each
 * test run per engine through VORTA_INSTANTIATE_ENGINES. UserTest's SetUp starts the SQL dialect
 * for the fixture's engine and creates the user tables. Login then replays the access screen's
 * check on a Users row: it fills the shared `user` object only once the password matches, and
 * compares the stored control seal afterwards. StoreUserTest also creates a store named Docs and
 * inserts rows built by Valid, so ConnectarUser can be tried on sealed and damaged rows.
 * Assertions on `user` read whatever the latest Login or ConnectarUser call left there.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "config/ArkivSchema.h"
#include "config/ClsArkivTabelas.h"
#include "config/CriaUtilizador.h"
#include "config/UserSchema.h"
#include "config/cls2004UserTarvo.h"

#include "base/Cls2001Criptar.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"

namespace {

// Each test starts with the user tables created in SetUp; BadInputWritesNothing relies on them
// holding no rows at the start.
class UserTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the base fixture marks the test skipped, nothing below runs: no dialect, no tables
        // and no connection text.
        if (IsSkipped())
            return;
        // The dialect must match Db()'s engine before Create receives it to build the tables;
        // tests later use it for engine-specific SQL such as Substring.
        motor.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue catalogue;
        AddUserTables(catalogue);
        catalogue.Create(Db(), motor);
        // Kept until TearDown clears it, so one test's connection text does not carry into the
        // next.
        TextoLigacao = ConnectionText();
    }
    void TearDown() override
    {
        TextoLigacao.clear();
        EngineTest::TearDown();
    }

    // The login check of the access screen, step by step as it reads a Users row: "" when
    // the operator is let in, else the refusal text.
    QString Login(const QString &codigoTecleado, const QString &senhaTecleada)
    {
        // Trimmed and upper-cased before the lookup, so " ana " and "Ana" both find the row ANA;
        // this same text is also part of the password key below.
        const QString codigo = codigoTecleado.trimmed().toUpper();
        // Only active rows count, so an inactive operator gets the same refusal as an unknown
        // code.
        Recordset rs = Db().Query(QStringLiteral("SELECT * FROM Users WHERE ActivoUsr = 1 AND CodUsr = ?"), {codigo});
        if (rs.IsEOF())
            return QStringLiteral("Utilizador não existe ou sem permissão.");
        // The stored seal, trimmed. When it is empty, the seal check at the end is skipped, which
        // is how converted rows with a cleared CtrlUsr still log in.
        const QString ctrl = rs.Text(QStringLiteral("CtrlUsr")).trimmed();
        Cls2001Criptar cripta;
        // The password is decrypted with the code followed by the seal as key, so a wrong seal
        // also spoils the password; an undecryptable field gives the same text as an unknown code.
        cripta.DoDescrypta(rs.Text(QStringLiteral("PasswordUsr")), codigo + ctrl);
        if (!cripta.Valido())
            return QStringLiteral("Utilizador não existe ou sem permissão.");
        // Both sides are upper-cased and the typed one trimmed, so " aBC9 " matches a stored Abc9;
        // a mismatch gets its own message, distinct from the unknown-code one.
        if (cripta.Texto().toUpper() != senhaTecleada.trimmed().toUpper())
            return QStringLiteral("Senha ou Utilizador inválido.");
        // From here on the shared `user` is filled; every refusal above returns before touching
        // it.
        user.IniciaLogin();
        user.setCODIGO(rs.Text(QStringLiteral("CodUsr")).trimmed());
        user.setNome(rs.Text(QStringLiteral("NomeUsr")).trimmed());
        // The level uses only the code as key, unlike the password, whose key also holds the seal.
        cripta.DoDescrypta(rs.Text(QStringLiteral("NivelUsr")).trimmed(), user.CODIGO());
        user.Permissao(cripta.Texto());
        QString check;
        // CarregadadosUser returns the rights text padded to 1000 characters and writes into check
        // the text the seal is recomputed from; since a LivrePwdUsr change also breaks the seal,
        // check covers more than the rights.
        user.setPropriedades(user.CarregadadosUser(rs, check));
        // A non-empty seal must equal SeloControlo of the code and check; a row edited without
        // recomputing it is refused here, after `user` was already filled.
        if (!ctrl.isEmpty() && ctrl != cls2004UserTarvo::SeloControlo(user.CODIGO(), check))
            return QStringLiteral("PERMISÕES DO UTILIZADOR FORAM MANIPULADAS!");
        return {};
    }

    // Counts every row, active or not.
    int Rows() { return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(); }

    cls2004MotorSQL motor;
    cls2004UserTarvo user;
};

TEST_P(UserTest, CreatedOperatorLogsInWithHisLevelAndRights)
{
    // The code is given with blanks and in lower case; the later CODIGO assertion expects the
    // stored form ANA.
    NovoUtilizador n;
    n.codigo = QStringLiteral(" ana ");
    n.nome = QStringLiteral("Ana Silva");
    n.senha = QStringLiteral("Abc9");
    n.nivel = 11;
    // Rights 443 and 445 only; with level 11 the assertions expect Iva() and AnularDoc() on,
    // StatusProp(446) off and Supervisor() off.
    n.direitos = TextoDireitos({443, 445});
    n.alteraSenha = false;
    n.email = QStringLiteral("ana@plant");
    QString erro;
    ASSERT_TRUE(CriaUtilizador(Db(), n, &erro)) << erro.toStdString();

    EXPECT_EQ(Login(QStringLiteral("Ana"), QStringLiteral(" aBC9 ")), QString());
    EXPECT_EQ(user.CODIGO(), QStringLiteral("ANA"));
    EXPECT_EQ(user.nome(), QStringLiteral("Ana Silva"));
    EXPECT_FALSE(user.Supervisor());
    EXPECT_TRUE(user.Iva());
    EXPECT_TRUE(user.AnularDoc());
    EXPECT_TRUE(user.StatusProp(445));
    EXPECT_FALSE(user.StatusProp(446));
    EXPECT_TRUE(user.Activo());
    EXPECT_FALSE(user.AlteraPWD());
    EXPECT_EQ(user.Email(), QStringLiteral("ana@plant"));
    // The rights text comes back 1000 characters long, whichever positions were set.
    EXPECT_EQ(user.Propriedades().size(), 1000);

    // A known code with a wrong password gets the password message, not the unknown-code one.
    EXPECT_EQ(Login(QStringLiteral("ANA"), QStringLiteral("abc8")), QStringLiteral("Senha ou Utilizador inválido."));
}

// Changing the stored row by hand without recomputing its seal locks the operator out.
TEST_P(UserTest, RowWhoseRightsWereChangedByHandIsRefused)
{
    // Level 0, rights 443, 452 and 445, last flag true; the first login proves the fresh row's
    // seal matches.
    ASSERT_TRUE(CriaUtilizador(Db(), QStringLiteral("RUI"), QStringLiteral("Rui"), QStringLiteral("1234"), 0,
                               TextoDireitos({443, 452, 445}), true));
    ASSERT_EQ(Login(QStringLiteral("RUI"), QStringLiteral("1234")), QString());

    // Adds right 454 directly in SQL and leaves CtrlUsr as it was, so the recomputed seal no
    // longer matches.
    const QString granted = TextoDireitos({443, 452, 445, 454});
    Db().Execute(QStringLiteral("UPDATE Users SET Permissoes = ? WHERE CodUsr = 'RUI'"), {granted});
    EXPECT_EQ(Login(QStringLiteral("RUI"), QStringLiteral("1234")),
              QStringLiteral("PERMISÕES DO UTILIZADOR FORAM MANIPULADAS!"));

    // The same rights with trailing zeros cut off still read as the sealed text.
    Db().Execute(QStringLiteral("UPDATE Users SET Permissoes = ? WHERE CodUsr = 'RUI'"),
                 {TextoDireitos({443, 452, 445}).left(452)});
    // left(452) drops only the zeros after position 452, the highest right set; the reader pads
    // them back, so the recomputed seal matches again.
    EXPECT_EQ(Login(QStringLiteral("RUI"), QStringLiteral("1234")), QString());

    // LivrePwdUsr is not part of the rights text, yet changing it is also refused, so the seal
    // covers that column too.
    Db().Execute(QStringLiteral("UPDATE Users SET LivrePwdUsr = 0 WHERE CodUsr = 'RUI'"));
    EXPECT_EQ(Login(QStringLiteral("RUI"), QStringLiteral("1234")),
              QStringLiteral("PERMISÕES DO UTILIZADOR FORAM MANIPULADAS!"));
}

// One invalid creation per entry; name labels the failing case in the test output.
struct BadInput
{
    const char *name;
    const char *codigo;
    const char *senha;
    int nivel;
    QString direitos;
};

TEST_P(UserTest, BadInputWritesNothing)
{
    // Each case breaks one rule: a blank or spaced code, an 11-character code, a blank or
    // 10-character password, level 1000 or -1, rights with a character other than 0 and 1, or
    // rights 1001 long.
    const BadInput cases[] = {
        {"empty code", "  ", "1234", 0, QString()},
        {"code with a blank", "AN A", "1234", 0, QString()},
        {"code too long", "ABCDEFGHIJK", "1234", 0, QString()},
        {"empty password", "ANA", "   ", 0, QString()},
        {"password too long", "ANA", "1234567890", 0, QString()},
        {"level out of range", "ANA", "1234", 1000, QString()},
        {"negative level", "ANA", "1234", -1, QString()},
        {"rights not 0 and 1", "ANA", "1234", 0, QStringLiteral("0102")},
        {"rights too long", "ANA", "1234", 0, QString(1001, QLatin1Char('1'))},
    };
    for (const BadInput &c : cases) {
        QString erro;
        EXPECT_FALSE(CriaUtilizador(Db(), QString::fromLatin1(c.codigo), QStringLiteral("X"),
                                    QString::fromLatin1(c.senha), c.nivel, c.direitos, true, &erro))
            << c.name;
        // Every refusal must also say why through erro.
        EXPECT_FALSE(erro.isEmpty()) << c.name;
    }
    // No case may leave a row behind.
    EXPECT_EQ(Rows(), 0);
}

TEST_P(UserTest, TakenCodeIsRefusedWhateverItsCase)
{
    // Empty rights ({}) are still accepted.
    ASSERT_TRUE(CriaUtilizador(Db(), QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("1"), 0, {}, true));
    QString erro;
    EXPECT_FALSE(
        CriaUtilizador(Db(), QStringLiteral("ana"), QStringLiteral("Outra"), QStringLiteral("2"), 0, {}, true, &erro));
    // The lower-case ana is upper-cased before the duplicate check, and the message names the
    // stored form ANA.
    EXPECT_EQ(erro, QStringLiteral("Já existe um utilizador com o código ANA."));
    EXPECT_EQ(Rows(), 1);
}

TEST_P(UserTest, DemoOperatorsLogInAndAreListedAtTheTerminal)
{
    SeedDemoUsers(Db());
    SeedDemoUsers(Db());
    // Seeding twice must not duplicate: there are still three demo operators.
    EXPECT_EQ(Rows(), 3);

    // SUP is the supervisor, with right 444 but not 399; every demo operator uses password 1234.
    ASSERT_EQ(Login(QStringLiteral("SUP"), QStringLiteral("1234")), QString());
    EXPECT_TRUE(user.Supervisor());
    EXPECT_TRUE(user.StatusProp(444));
    EXPECT_FALSE(user.StatusProp(399));

    // The two non-supervisor operators share the same rights: 445, 446 and 454 on, 444 and 447
    // off.
    for (const char *codigo : {"ANA", "RUI"}) {
        ASSERT_EQ(Login(QString::fromLatin1(codigo), QStringLiteral("1234")), QString()) << codigo;
        EXPECT_FALSE(user.Supervisor());
        for (int n : {445, 446, 454})
            EXPECT_TRUE(user.StatusProp(n)) << codigo << " " << n;
        EXPECT_FALSE(user.StatusProp(444)) << codigo;
        EXPECT_FALSE(user.StatusProp(447)) << codigo;
    }

    // The access screen's user list tests the stored characters 443 and 452 in SQL.
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM Users WHERE ActivoUsr = 1 AND %1 = '1' AND %2 = '1'")
            .arg(motor.Substring(QStringLiteral("Permissoes"), QStringLiteral("443"), QStringLiteral("1")),
                 motor.Substring(QStringLiteral("Permissoes"), QStringLiteral("452"), QStringLiteral("1")));
    // All three seeded operators have both characters set; motor.Substring builds the engine's own
    // substring expression, so this SQL runs on each engine.
    EXPECT_EQ(Db().Scalar(sql).toInt(), 3);
}

TEST_P(UserTest, RowOfAnOlderDatabaseIsReadAsActiveAndTheOperatorIsTold)
{
    // Rights given as just "11", with the last flag false.
    ASSERT_TRUE(CriaUtilizador(Db(), QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("1"), 0,
                               QStringLiteral("11"), false));
    ScriptedPrompter prompter;
    // Only two columns are read, as an older Users table would offer, so CarregadadosUser has to
    // handle the columns it does not find.
    Recordset rs = Db().Query(QStringLiteral("SELECT CodUsr, Permissoes FROM Users"));
    // Starts non-empty to show that the call overwrites check.
    QString check = QStringLiteral("before");
    const QString direitos = user.CarregadadosUser(rs, check);
    // "11" is padded with 998 zeros to the 1000-character rights length, and check receives the
    // same text.
    EXPECT_EQ(direitos, QStringLiteral("11") + QString(998, QLatin1Char('0')));
    EXPECT_EQ(check, direitos);
    // Activo() true and AlteraPWD() false are the values taken when those columns are not read.
    EXPECT_TRUE(user.Activo());
    EXPECT_FALSE(user.AlteraPWD());
    // Exactly one InfoBox, recorded by the ScriptedPrompter, carries the update-the-database
    // message.
    ASSERT_EQ(prompter.Count(QStringLiteral("InfoBox")), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("Tem de Actualizar a Base de Dados"));
}

TEST_P(UserTest, MarginsAreWrittenToTheOperatorsRow)
{
    SeedDemoUsers(Db());
    // SaveConfigUsr writes to the row of the code held in `user`, here the seeded RUI.
    user.setCODIGO(QStringLiteral("RUI"));
    user.setLeftMargin(720.5f);
    user.setBottomMargin(100);
    ScriptedPrompter prompter;
    user.SaveConfigUsr();
    // No prompt was raised, so the save showed no error box.
    EXPECT_EQ(prompter.asked.size(), 0);
    Recordset rs =
        Db().Query(QStringLiteral("SELECT MarginLeft, MarginTop, MarginBottom FROM Users WHERE CodUsr = 'RUI'"));
    EXPECT_DOUBLE_EQ(rs.Double(QStringLiteral("MarginLeft")), 720.5);
    // MarginTop was not set here and reads 560, while the two margins that were set are written as
    // given, including the fraction of 720.5.
    EXPECT_DOUBLE_EQ(rs.Double(QStringLiteral("MarginTop")), 560.0);
    EXPECT_DOUBLE_EQ(rs.Double(QStringLiteral("MarginBottom")), 100.0);
}

TEST_P(UserTest, ConversionPadsEveryRightsTextAndClearsTheSeals)
{
    // Replaces the table with an older narrow layout: Permissoes limited to 500 characters and no
    // CtrlUsr.
    Db().Execute(QStringLiteral("DROP TABLE Users"));
    Db().Execute(QStringLiteral("CREATE TABLE Users (IdUsr INT, CodUsr VARCHAR(10), Permissoes VARCHAR(500))"));
    Db().Execute(QStringLiteral("INSERT INTO Users VALUES (1, 'A', '11')"));
    Db().Execute(QStringLiteral("INSERT INTO Users VALUES (2, 'B', ?)"), {QString(500, QLatin1Char('1'))});

    // Rows are checked only after both runs, so the second run must leave the already padded rows
    // unchanged.
    ASSERT_TRUE(cls2004UserTarvo::ReconverterTabelaUsers(Db()));
    ASSERT_TRUE(cls2004UserTarvo::ReconverterTabelaUsers(Db())) << "a second run finds CtrlUsr there";

    Recordset rs = Db().Query(QStringLiteral("SELECT CodUsr, Permissoes, CtrlUsr FROM Users ORDER BY IdUsr"));
    // A short text is padded with zeros to 1000 and its seal cleared, so Login skips the seal
    // check for it.
    EXPECT_EQ(rs.Text(QStringLiteral("Permissoes")), QStringLiteral("11") + QString(998, QLatin1Char('0')));
    EXPECT_EQ(rs.Text(QStringLiteral("CtrlUsr")), QString());
    rs.MoveNext();
    // A full 500-character text is padded too, which needs the column widened past its old 500.
    EXPECT_EQ(rs.Text(QStringLiteral("Permissoes")), QString(500, QLatin1Char('1')) + QString(500, QLatin1Char('0')));
}

// --- The document store's user table -----------------------------------------------------------

struct StoreRow
{
    // A store user row as inserted: the code and level in encrypted form, the seal, and the rights
    // text in clear.
    QString numUsr, ctrl, permissoes, nivel;
};

// Adds a store named Docs to each test's database, on top of UserTest's user tables.
class StoreUserTest : public UserTest
{
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        if (IsSkipped())
            return;
        CriaBaseArkiv(ConnectionText(), QStringLiteral("Docs"));
    }

    // Builds a row ConnectarUser accepts: NumUsr is the code encrypted with a fixed key, CtrlUsr
    // the security code from encrypting the rights with the code, and NivelUsr the level encrypted
    // with the code.
    static StoreRow Valid(const QString &codigo, const QString &permissoes, const QString &nivel)
    {
        Cls2001Criptar c;
        StoreRow r;
        c.DoEncrypta(codigo, QStringLiteral("zxqv"));
        r.numUsr = c.Cripta();
        c.DoEncrypta(permissoes, codigo);
        r.ctrl = c.CodigoSeguranca();
        r.permissoes = permissoes;
        c.DoEncrypta(nivel, codigo);
        r.nivel = c.Cripta();
        return r;
    }

    void Insert(const QString &codUsr, const StoreRow &r)
    {
        // Uses a connection of its own, attached to Docs with LigaArkiv before inserting; t.User()
        // gives the store's user table name through the dialect in motor.
        Connection db(ConnectionText());
        db.Open();
        ClsArkivTabelas::LigaArkiv(db, QStringLiteral("Docs"));
        ClsArkivTabelas t(&motor);
        t.setBD(QStringLiteral("Docs"));
        db.Execute(QStringLiteral("INSERT INTO ") + t.User() +
                       QStringLiteral(" (CodUsr, NumUsr, CtrlUsr, Permissoes, NivelUsr) VALUES (?, ?, ?, ?, ?)"),
                   {codUsr, r.numUsr, r.ctrl, r.permissoes, r.nivel});
    }
};

TEST_P(StoreUserTest, SealedStoreUserFillsThePrivateStoreUser)
{
    // Stored under CodUsr ANA but sealed with lower-case ana; rights 399 and 7, level 010.
    Insert(QStringLiteral("ANA"), Valid(QStringLiteral("ana"), TextoDireitos({399, 7}), QStringLiteral("010")));
    user.setCODIGO(QStringLiteral("ANA"));
    // The operator's own rights carry 399, and the test expects GestorArkiv() on alongside it.
    user.setPropriedades(TextoDireitos({399}));
    ScriptedPrompter prompter;
    // Success leaves CodeErro empty, keeps the code, grants store right 7 but not 8, and raises no
    // prompt.
    ASSERT_TRUE(user.ConnectarUser(ConnectionText(), QStringLiteral("Docs")));
    EXPECT_EQ(user.CodeErro(), QString());
    EXPECT_EQ(user.CODIGO(), QStringLiteral("ANA"));
    EXPECT_TRUE(user.GestorArkiv());
    EXPECT_TRUE(user.PropArkiv(7));
    EXPECT_FALSE(user.PropArkiv(8));
    EXPECT_EQ(prompter.asked.size(), 0);
}

TEST_P(StoreUserTest, RefusalsGiveTheirCodeAndKeepTheOperatorsCode)
{
    const QString direitos = TextoDireitos({399});
    // Four rows, each valid but for one part: no seal, an unreadable level, an unreadable number,
    // empty rights.
    StoreRow semSelo = Valid(QStringLiteral("B"), direitos, QStringLiteral("0"));
    semSelo.ctrl.clear();
    StoreRow nivelMau = Valid(QStringLiteral("C"), direitos, QStringLiteral("0"));
    nivelMau.nivel = QStringLiteral("zzzzzzzzzzzz");
    StoreRow numeroMau = Valid(QStringLiteral("D"), direitos, QStringLiteral("0"));
    numeroMau.numUsr = QStringLiteral("zzzzzzzzzzzz");
    StoreRow semDireitos = Valid(QStringLiteral("E"), direitos, QStringLiteral("0"));
    semDireitos.permissoes.clear();
    Insert(QStringLiteral("B"), semSelo);
    Insert(QStringLiteral("C"), nivelMau);
    Insert(QStringLiteral("D"), numeroMau);
    Insert(QStringLiteral("E"), semDireitos);

    // Expected code per operator; X has no row at all, and C and D both give #NI#.
    const std::pair<const char *, const char *> cases[] = {
        {"X", "#??#"}, {"B", "#CS#"}, {"C", "#NI#"}, {"D", "#NI#"}, {"E", "#CV#"}};
    for (const auto &[codigo, esperado] : cases) {
        user.setCODIGO(QString::fromLatin1(codigo));
        EXPECT_FALSE(user.ConnectarUser(ConnectionText(), QStringLiteral("Docs"))) << codigo;
        EXPECT_EQ(user.CodeErro(), QString::fromLatin1(esperado)) << codigo;
        // Each refusal leaves the operator's code as it was set.
        EXPECT_EQ(user.CODIGO(), QString::fromLatin1(codigo));
    }
}

TEST_P(StoreUserTest, StoreThatCannotBeReachedIsAnError)
{
    user.setCODIGO(QStringLiteral("ANA"));
    ScriptedPrompter prompter;
    // The store name carries a second SQL statement; connecting fails with #ER# and one ErrorBox,
    // and the Users table still answers a query afterwards.
    EXPECT_FALSE(user.ConnectarUser(ConnectionText(), QStringLiteral("Docs; DROP TABLE Users")));
    EXPECT_EQ(user.CodeErro(), QStringLiteral("#ER#"));
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("FALHA AO VERIFICAR AUTORIZAÇÃO PARA ARKIVO"));
    EXPECT_TRUE(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).isValid());
}

VORTA_INSTANTIATE_ENGINES(UserTest);
VORTA_INSTANTIATE_ENGINES(StoreUserTest);

} // namespace
