/*
 * Tests the terminal's operator checks against a real database on each engine: ValidaLogin for the
 * login and the tool check, CarregaUtilizadores for the operator list, AcessoPosto for a station
 * choice, ValidaAutorizacao for a right the operator lacks, and GravaNovaSenha for a password
 * change. The Login fixture builds the user and terminal tables, creates users through
 * CriaUtilizador so their rows carry a seal, and then alters some rows directly so the seal no
 * longer matches. The cases show a terminal login accepted only for an active user holding right
 * 443, whose non-empty seal matches, linked to a station the terminal lists. Codes are matched
 * without regard to case or surrounding blanks, with "'" in the stored "´" form.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "StatementLog.h"

#include "base/Cls2001Criptar.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "config/CriaUtilizador.h"
#include "config/UserSchema.h"
#include "config/cls2004UserTarvo.h"
#include "terminal/AcessoUtilizador.h"
#include "terminal/TerminalDemo.h"
#include "terminal/TerminalSchema.h"

#include <QVariant>

#include <functional>

namespace {

// A plant with stations A and B on this terminal, C elsewhere, and operators, all with
// password "1234": ANA (443, 452; at A and B), SUP (supervisor; at A), LEO (443, 452; no
// link), NOLIST (443 only; at A), NO443 (452 only; at A), OFF (inactive; at A), "low" (code
// stored in lower case), TAMP (rights changed without a new seal), TAMPF (flag changed
// without a new seal), OLD (no seal at all).
class Login : public EngineTest
{
protected:
    // The schema comes first, then stations A, B and C, then the users; the direct UPDATEs run
    // last so CriaUtilizador has already sealed the rows they change.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        UseGlobalDialect([](SchemaCatalogue &catalogue) {
            AddUserTables(catalogue);
            AddTerminalTables(catalogue);
        });
        // Every station is active and of type 1; only A and B are in postos, so C stands for a
        // station of another terminal.
        for (const char *code : {"A", "B", "C"})
            Db().Execute(QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, IdAssWPT, FinalWPT, ActivoWPT)"
                                        " VALUES (?, 'Posto', 1, 0, 0, 1)"),
                         {QString::fromLatin1(code)});
        user("ANA", 0, {443, 452}, true, {"A", "B"});
        user("SUP", 100, {443, 452}, true, {"A"});
        user("LEO", 0, {443, 452}, true, {});
        user("NOLIST", 0, {443}, true, {"A"});
        user("NO443", 0, {452}, true, {"A"});
        user("OFF", 0, {443, 452}, false, {"A"});
        user("LOW", 0, {443, 452}, true, {"A"});
        user("TAMP", 0, {443, 452}, true, {"A"});
        user("TAMPF", 0, {443, 452}, true, {"A"});
        userWithoutSeal(QStringLiteral("OLD"));
        // Rows changed around the ERP's user management.
        Db().Execute(QStringLiteral("UPDATE Users SET CodUsr = 'low' WHERE CodUsr = 'LOW'"));
        // TAMP gains right 444 and TAMPF loses its LivrePwdUsr flag outside CriaUtilizador, so
        // their seals no longer match their rows.
        Db().Execute(QStringLiteral("UPDATE Users SET Permissoes = ? WHERE CodUsr = 'TAMP'"),
                     {TextoDireitos({443, 444, 452})});
        Db().Execute(QStringLiteral("UPDATE Users SET LivrePwdUsr = 0 WHERE CodUsr = 'TAMPF'"));
    }

    // Creates a sealed user with password "1234" and name "Nome " plus the code, then links it to
    // each given station; a failed creation stops the test with CriaUtilizador's message.
    void user(const char *code, int level, std::initializer_list<int> rights, bool active,
              std::initializer_list<const char *> stations)
    {
        QString error;
        ASSERT_TRUE(CriaUtilizador(Db(), QString::fromLatin1(code), QStringLiteral("Nome ") + QString::fromLatin1(code),
                                   QStringLiteral("1234"), level, TextoDireitos(rights), active, &error))
            << error.toStdString();
        for (const char *s : stations)
            link(QString::fromLatin1(code), QString::fromLatin1(s));
    }
    // Looks both ids up by code, so an unknown code or station inserts nothing; Registo starts
    // NULL.
    void link(const QString &code, const QString &station)
    {
        Db().Execute(QStringLiteral("INSERT INTO WorkUserPT (IdWUser, IdWPT, Registo) SELECT U.IdUsr, P.IdWPT, NULL"
                                    " FROM Users U, WorkPT P WHERE U.CodUsr = ? AND P.CodWPT = ?"),
                     {code, station});
    }
    // A user row whose seal is empty: the password under the code alone, as old rows are.
    void userWithoutSeal(const QString &code)
    {
        Cls2001Criptar c;
        c.DoEncrypta(QStringLiteral("1234"), code);
        const QString password = c.Cripta();
        // The same encrypter then seals "0" under the code for NivelUsr, while CtrlUsr is bound as
        // the empty seal.
        c.DoEncrypta(QStringLiteral("0"), code);
        Db().Execute(QStringLiteral("INSERT INTO Users (CodUsr, NomeUsr, PasswordUsr, NivelUsr, CtrlUsr, Permissoes,"
                                    " ActivoUsr, LivrePwdUsr) VALUES (?, 'Velho', ?, ?, '', ?, 1, 1)"),
                     {code, password, c.Cripta(), TextoDireitos({443, 452})});
        link(code, QStringLiteral("A"));
    }

    // The stations this terminal lists; C is absent, so a link to C never counts.
    const QStringList postos {QStringLiteral("A"), QStringLiteral("B")};
    // Records any prompt; the checks are expected to ask nothing, which several tests assert.
    ScriptedPrompter prompter;
};

// One login attempt with its expected result and message; an accepted login expects an empty
// message.
struct LoginCase
{
    const char *name;
    const char *code;
    const char *password;
    ResultadoLogin result;
    const char *message;
};

// Code and password are trimmed and the code compared without case, as " ana " and "LOW" show; a
// code holding a quote is refused like any unknown code rather than changing the query.
const LoginCase Cases[] = {
    {"unknown code", "XPTO", "1234", ResultadoLogin::Recusado, "Utilizador não existe ou sem permissão."},
    {"empty code", "  ", "1234", ResultadoLogin::SemCodigo, "Tem de Indicar o código de utilizador!"},
    {"wrong password", "ANA", "9999", ResultadoLogin::Recusado, "Senha ou Utilizador inválido."},
    {"right password", "ANA", "1234", ResultadoLogin::Aceite, ""},
    {"other case and blanks", " ana ", " 1234 ", ResultadoLogin::Aceite, ""},
    {"code stored in lower case", "LOW", "1234", ResultadoLogin::Aceite, ""},
    {"tampered rights", "TAMP", "1234", ResultadoLogin::Recusado, "PERMISÕES DO UTILIZADOR FORAM MANIPULADAS!"},
    {"tampered flag", "TAMPF", "1234", ResultadoLogin::Recusado, "PERMISÕES DO UTILIZADOR FORAM MANIPULADAS!"},
    {"empty seal is not checked", "OLD", "1234", ResultadoLogin::Aceite, ""},
    {"no station link", "LEO", "1234", ResultadoLogin::Recusado, "Utilizador sem permissão de acesso."},
    {"linked but not listed", "NOLIST", "1234", ResultadoLogin::Aceite, ""},
    {"without right 443", "NO443", "1234", ResultadoLogin::Recusado, "Utilizador sem permissão de acesso."},
    {"inactive", "OFF", "1234", ResultadoLogin::Recusado, "Utilizador não existe ou sem permissão."},
    {"quote in code", "A' OR '1'='1", "1234", ResultadoLogin::Recusado, "Utilizador não existe ou sem permissão."},
};

// For an accepted login the filled operator's code matches the typed one up to case and blanks and
// holds right 443; no case prompts.
TEST_P(Login, TableOfCodesAndPasswords)
{
    for (const LoginCase &c : Cases) {
        SCOPED_TRACE(c.name);
        cls2004UserTarvo u;
        QString message;
        EXPECT_EQ(ValidaLogin(Db(), QString::fromUtf8(c.code), QString::fromUtf8(c.password), true, postos, u, message),
                  c.result);
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        if (c.result == ResultadoLogin::Aceite) {
            EXPECT_EQ(u.CODIGO().toUpper(), QString::fromUtf8(c.code).trimmed().toUpper());
            EXPECT_TRUE(u.StatusProp(443));
        }
    }
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// The operator object is refilled, not merged: the e-mail set beforehand is cleared, and the
// supervisor's rights come back as a table of 1000 entries.
TEST_P(Login, FillsTheOperatorWithLevelAndRights)
{
    cls2004UserTarvo u;
    u.setEmail(QStringLiteral("previous@operator"));
    QString message;
    ASSERT_EQ(ValidaLogin(Db(), QStringLiteral("sup"), QStringLiteral("1234"), true, postos, u, message),
              ResultadoLogin::Aceite);
    EXPECT_EQ(u.CODIGO(), QStringLiteral("SUP"));
    EXPECT_EQ(u.nome(), QStringLiteral("Nome SUP"));
    EXPECT_TRUE(u.Supervisor());
    EXPECT_EQ(u.Propriedades().size(), 1000);
    EXPECT_TRUE(u.Email().isEmpty());
}

// With the terminal flag false the call is the tool check: ANA, holding 443 and 452 only, is
// refused with its own message, while the supervisor passes even with no stations listed.
TEST_P(Login, ToolsNeedRight444)
{
    cls2004UserTarvo u;
    QString message;
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("ANA"), QStringLiteral("1234"), false, postos, u, message),
              ResultadoLogin::Recusado);
    EXPECT_EQ(message, QStringLiteral("Não tem permissões para esta operação"));
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("SUP"), QStringLiteral("1234"), false, postos, u, message),
              ResultadoLogin::Aceite);
    // The tool check needs no station link.
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("SUP"), QStringLiteral("1234"), false, {}, u, message),
              ResultadoLogin::Aceite);
}

// An empty station list refuses even the supervisor and yields an empty operator list.
TEST_P(Login, TerminalWithoutStationsRefusesEveryone)
{
    cls2004UserTarvo u;
    QString message;
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("SUP"), QStringLiteral("1234"), true, {}, u, message),
              ResultadoLogin::Recusado);
    EXPECT_EQ(message, QStringLiteral("Utilizador sem permissão de acesso."));
    EXPECT_TRUE(CarregaUtilizadores(Db(), {}).isEmpty());
}

// Registo is cleared first so a write by the login or the station choice would show; neither adds
// a row nor stamps one.
TEST_P(Login, ChecksChangeNoRow)
{
    Db().Execute(QStringLiteral("UPDATE WorkUserPT SET Registo = NULL"));
    const qint64 rows = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkUserPT")).toLongLong();
    cls2004UserTarvo u;
    QString message;
    ValidaLogin(Db(), QStringLiteral("ANA"), QStringLiteral("1234"), true, postos, u, message);
    AcessoPosto(Db(), QStringLiteral("A"), QStringLiteral("ANA"));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkUserPT")).toLongLong(), rows);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkUserPT WHERE Registo IS NOT NULL")).toLongLong(), 0);
}

// The expected order is by code without regard to case, as "low" falls between ANA and OLD.
TEST_P(Login, ListHoldsListedUsersOnceByCode)
{
    const QList<UtilizadorLista> list = CarregaUtilizadores(Db(), postos);
    QStringList codes;
    for (const UtilizadorLista &l : list)
        codes << l.codigo;
    // ANA is linked to A and B and listed once; NOLIST (no 452), NO443, LEO (no link) and OFF
    // are not listed; the tampered rows are, as the list does not check seals.
    EXPECT_EQ(codes, (QStringList {"ANA", "low", "OLD", "SUP", "TAMP", "TAMPF"}));
    EXPECT_EQ(list.first().nome, QStringLiteral("Nome ANA"));
}

// The station choice compares station and code without case; SUP is linked to A only, ANA not to
// C, OFF is inactive, and a station code holding a quote matches nothing.
TEST_P(Login, StationChoiceAllowedAndRefused)
{
    EXPECT_TRUE(AcessoPosto(Db(), QStringLiteral("B"), QStringLiteral("ANA")));
    EXPECT_TRUE(AcessoPosto(Db(), QStringLiteral("b"), QStringLiteral("ana")));
    EXPECT_FALSE(AcessoPosto(Db(), QStringLiteral("B"), QStringLiteral("SUP")));
    EXPECT_FALSE(AcessoPosto(Db(), QStringLiteral("C"), QStringLiteral("ANA")));
    EXPECT_FALSE(AcessoPosto(Db(), QStringLiteral("A"), QStringLiteral("OFF")));
    EXPECT_FALSE(AcessoPosto(Db(), QStringLiteral("A' OR '1'='1"), QStringLiteral("ANA")));
}

// On success the authoriser's row is loaded into who; a lower-case code also authorises, while a
// wrong password or an empty code refuses.
TEST_P(Login, AuthorisationForARightTheOperatorLacks)
{
    cls2004UserTarvo who;
    // ANA lacks 447; the supervisor holds it, but not the reserved 313.
    EXPECT_FALSE(ValidaAutorizacao(Db(), QStringLiteral("ANA"), QStringLiteral("1234"), 447, who));
    EXPECT_TRUE(ValidaAutorizacao(Db(), QStringLiteral("SUP"), QStringLiteral("1234"), 447, who));
    EXPECT_EQ(who.CODIGO(), QStringLiteral("SUP"));
    EXPECT_TRUE(ValidaAutorizacao(Db(), QStringLiteral("sup"), QStringLiteral("1234"), 449, who));
    EXPECT_FALSE(ValidaAutorizacao(Db(), QStringLiteral("SUP"), QStringLiteral("1234"), 313, who));
    EXPECT_FALSE(ValidaAutorizacao(Db(), QStringLiteral("SUP"), QStringLiteral("4321"), 447, who));
    EXPECT_FALSE(ValidaAutorizacao(Db(), QString(), QStringLiteral("1234"), 447, who));
    // ANA holds 452 of her own; a rights text shorter than the right is not held.
    EXPECT_TRUE(ValidaAutorizacao(Db(), QStringLiteral("ANA"), QStringLiteral("1234"), 452, who));
    // Inactive users and rows whose seal does not match do not authorise.
    EXPECT_FALSE(ValidaAutorizacao(Db(), QStringLiteral("OFF"), QStringLiteral("1234"), 452, who));
    EXPECT_FALSE(ValidaAutorizacao(Db(), QStringLiteral("TAMP"), QStringLiteral("1234"), 444, who));
    EXPECT_FALSE(ValidaAutorizacao(Db(), QStringLiteral("TAMPF"), QStringLiteral("1234"), 452, who));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// The two new entries "abc9" and "ABC9" are accepted as equal and the login then takes "ABC9", not
// the old "1234"; CtrlUsr is unchanged, so the change does not reseal the row.
TEST_P(Login, PasswordChangeThenLoginWithTheNewPassword)
{
    QString message;
    ASSERT_TRUE(GravaNovaSenha(Db(), QStringLiteral("ANA"), QStringLiteral("1234"), QStringLiteral("abc9"),
                               QStringLiteral("ABC9"), message))
        << message.toStdString();
    const QString sealBefore = Db().Scalar(QStringLiteral("SELECT CtrlUsr FROM Users WHERE CodUsr = 'ANA'")).toString();
    cls2004UserTarvo u;
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("ANA"), QStringLiteral("1234"), true, postos, u, message),
              ResultadoLogin::Recusado);
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("ANA"), QStringLiteral("ABC9"), true, postos, u, message),
              ResultadoLogin::Aceite);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT CtrlUsr FROM Users WHERE CodUsr = 'ANA'")).toString(), sealBefore);
    // Nobody else's password changed.
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("SUP"), QStringLiteral("1234"), true, postos, u, message),
              ResultadoLogin::Aceite);
}

// One refused password change: the expected message, with PasswordUsr left as it was.
struct ChangeCase
{
    const char *name;
    const char *code;
    const char *current;
    const char *fresh;
    const char *confirmation;
    const char *message;
};

// A ten-character password is refused as too long; the current password is not trimmed, as "1234 "
// fails; OLD's empty seal and TAMP's broken seal each refuse the change with their own message.
const ChangeCase ChangeCases[] = {
    {"blank new password", "ANA", "1234", "  ", "  ", "Senha inválida ou não permitida"},
    {"longer than the keypad types back", "ANA", "1234", "1234567890", "1234567890", "Senha inválida ou não permitida"},
    {"unknown user", "XPTO", "1234", "55", "55", "Utilizador não existe ou é inválido!?"},
    {"current password wrong", "ANA", "9999", "55", "55", "Alteração inválida"},
    {"current password with a blank", "ANA", "1234 ", "55", "55", "Alteração inválida"},
    {"entries differ", "ANA", "1234", "55", "56", "Nova senha não está correcta!"},
    {"empty seal", "OLD", "1234", "55", "55",
     "Utilizador sem código de controlo: altere a senha na gestão de utilizadores."},
    {"seal no longer matches", "TAMP", "1234", "55", "55", "Os Dados da senha foram adulterados!"},
};

// Each refusal leaves the stored password equal to the value read before the call.
TEST_P(Login, PasswordChangeRefusals)
{
    for (const ChangeCase &c : ChangeCases) {
        SCOPED_TRACE(c.name);
        const QVariant before =
            Db().Scalar(QStringLiteral("SELECT PasswordUsr FROM Users WHERE CodUsr = ?"), {QString::fromUtf8(c.code)});
        QString message;
        EXPECT_FALSE(GravaNovaSenha(Db(), QString::fromUtf8(c.code), QString::fromUtf8(c.current),
                                    QString::fromUtf8(c.fresh), QString::fromUtf8(c.confirmation), message));
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(
            Db().Scalar(QStringLiteral("SELECT PasswordUsr FROM Users WHERE CodUsr = ?"), {QString::fromUtf8(c.code)}),
            before);
    }
}

// The ERP stores "'" of a code as "´"; the operator types "'". The login, the station
// choice, the authorisation and the password change all look the code up in that form.
TEST_P(Login, CodeWithAnApostropheLogsInAuthorisesAndChangesItsPassword)
{
    // CriaUtilizador stores D'AVI as D´AVI, as the count below asserts, so the link is made by
    // hand with that stored form, since link() matches codes exactly.
    user("D'AVI", 100, {443, 452}, true, {});
    link(QStringLiteral("D´AVI"), QStringLiteral("A"));
    ASSERT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE CodUsr = ?"), {QStringLiteral("D´AVI")}), 1);
    cls2004UserTarvo u;
    QString message;
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("d'avi"), QStringLiteral("1234"), true, postos, u, message),
              ResultadoLogin::Aceite)
        << message.toStdString();
    EXPECT_EQ(u.CODIGO(), QStringLiteral("D´AVI"));
    EXPECT_TRUE(AcessoPosto(Db(), QStringLiteral("A"), QStringLiteral("D'AVI")));
    cls2004UserTarvo who;
    EXPECT_TRUE(ValidaAutorizacao(Db(), QStringLiteral("D'AVI"), QStringLiteral("1234"), 447, who));
    // The password change gets the logged-in operator's code, as stored.
    ASSERT_TRUE(
        GravaNovaSenha(Db(), u.CODIGO(), QStringLiteral("1234"), QStringLiteral("77"), QStringLiteral("77"), message))
        << message.toStdString();
    // The new password works with the code typed in its "'" form.
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("D'AVI"), QStringLiteral("77"), true, postos, u, message),
              ResultadoLogin::Aceite)
        << message.toStdString();
}

// Thousands of stations in CFGVORTA.txt: the list and the login still answer, and a code
// that would close a pasted literal (a trailing backslash where PostgreSQL reads backslash
// escapes) is only a code.
TEST_P(Login, ManyStationsAndCodesThatWouldBreakALiteral)
{
    const std::unique_ptr<Connection> db = OpenWithBackslashEscapes();
    // 5000 codes no user is linked to, plus B: only ANA is linked to B, so the list holds her
    // alone and SUP, linked to A only, is refused.
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QStringLiteral("X%1").arg(i);
    many << QStringLiteral("B");
    const QList<UtilizadorLista> lista = CarregaUtilizadores(*db, many);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.first().codigo, QStringLiteral("ANA"));
    cls2004UserTarvo u;
    QString message;
    EXPECT_EQ(ValidaLogin(*db, QStringLiteral("ANA"), QStringLiteral("1234"), true, many, u, message),
              ResultadoLogin::Aceite);
    EXPECT_EQ(ValidaLogin(*db, QStringLiteral("SUP"), QStringLiteral("1234"), true, many, u, message),
              ResultadoLogin::Recusado);

    // A trailing backslash and a text shaped like the end of an IN list are matched as plain
    // codes, so they find no station and everyone is refused.
    const QStringList hostile {QStringLiteral("B\\"), QStringLiteral(") OR 1=1 OR CodWPT IN (")};
    EXPECT_TRUE(CarregaUtilizadores(*db, hostile).isEmpty());
    EXPECT_EQ(ValidaLogin(*db, QStringLiteral("ANA"), QStringLiteral("1234"), true, hostile, u, message),
              ResultadoLogin::Recusado);
}

// The login's station check sends the same statements whatever the number of stations the
// terminal lists: none of the terminal's codes travels with it. Its match keeps the rules of
// the list: without regard to case, "'" as the ERP stores it.
TEST_P(Login, TheStationCheckSendsNoneOfTheTerminalsStations)
{
    cls2004UserTarvo u;
    QString message;
    // Runs an accepted login under a StatementLog and keeps each statement from after its "ms "
    // prefix, so timings do not make equal runs differ.
    const auto sent = [&](const QStringList &estacoes) {
        const StatementLog log;
        EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("ANA"), QStringLiteral("1234"), true, estacoes, u, message),
                  ResultadoLogin::Aceite)
            << message.toStdString();
        QStringList texts;
        for (const QString &s : log.Statements())
            texts << s.mid(s.indexOf(QStringLiteral("ms ")) + 3);
        return texts;
    };
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QStringLiteral("X%1").arg(i);
    // " B " among 2000 other codes must send the same statements as "b" alone, and none of the X
    // codes may appear in them; the same codes without B then refuse ANA.
    const QStringList few = sent({QStringLiteral("b")});
    EXPECT_EQ(sent(many + QStringList {QStringLiteral(" B ")}), few);
    for (const QString &text : few)
        EXPECT_FALSE(text.contains(QStringLiteral("X1"))) << text.toStdString();
    EXPECT_EQ(ValidaLogin(Db(), QStringLiteral("ANA"), QStringLiteral("1234"), true, many, u, message),
              ResultadoLogin::Recusado);
    EXPECT_EQ(message, QStringLiteral("Utilizador sem permissão de acesso."));
}

TEST_P(Login, DemoOperatorsReachTheDemoStations)
{
    // Seeding the station links twice must still leave 9 links to the four demo stations.
    SeedDemoUsers(Db());
    SeedDemoStations(Db());
    SeedDemoStationUsers(Db());
    SeedDemoStationUsers(Db()); // twice changes nothing
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkUserPT W INNER JOIN Users U ON U.IdUsr = W.IdWUser"
                                         " INNER JOIN WorkPT P ON P.IdWPT = W.IdWPT"
                                         " WHERE P.CodWPT IN ('CORTE', 'MONT', 'TEMP', 'EXPED')"))
                  .toLongLong(),
              9);
    const QStringList demo {QStringLiteral("CORTE"), QStringLiteral("MONT"), QStringLiteral("TEMP"),
                            QStringLiteral("EXPED")};
    // Each demo operator logs in with password "1234" on the demo stations.
    for (const char *code : {"SUP", "ANA", "RUI"}) {
        SCOPED_TRACE(code);
        cls2004UserTarvo u;
        QString message;
        EXPECT_EQ(ValidaLogin(Db(), QString::fromLatin1(code), QStringLiteral("1234"), true, demo, u, message),
                  ResultadoLogin::Aceite)
            << message.toStdString();
    }
    // ANA reaches CORTE but not TEMP, so the demo links differ per operator.
    EXPECT_TRUE(AcessoPosto(Db(), QStringLiteral("CORTE"), QStringLiteral("ANA")));
    EXPECT_FALSE(AcessoPosto(Db(), QStringLiteral("TEMP"), QStringLiteral("ANA")));
}

VORTA_INSTANTIATE_ENGINES(Login);

} // namespace
