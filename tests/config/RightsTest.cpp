/*
 * Tests, without a database, the rights of the operator class cls2004UserTarvo and of the store
 * user clsArkivUsr, and the table names built by ClsArkivTabelas. StatusProp answers a numbered
 * right from a text of '0' and '1' characters, and a supervisor holds every right except a fixed
 * set that the text decides. Permissao reads a level whose digits set the flags.
 * DireitosCompletos, TextoControlo and SeloControlo build the padded rights text, the check text
 * and the seal over it. Store table names gain the database prefix in the form each engine uses,
 * and a database name that is not plain makes the name getter throw.
 */
#include "QtPrinters.h"

#include "config/ClsArkivTabelas.h"
#include "config/CriaUtilizador.h"
#include "config/cls2004UserTarvo.h"
#include "config/clsArkivUsr.h"

#include "base/cls2004MotorSQL.h"
#include "platform/system/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

// --- StatusProp ----------------------------------------------------------------------------

struct RightCase
{
    std::string name;
    bool supervisor;
    QString direitos;
    // The right number asked, checked against expected.
    int n;
    bool expected;
};

class StatusPropCases : public ::testing::TestWithParam<RightCase>
{
};

TEST_P(StatusPropCases, Answers)
{
    const RightCase &c = GetParam();
    // Each case builds a fresh user, so no case inherits flags or text from another.
    cls2004UserTarvo u;
    u.setSupervisor(c.supervisor);
    u.setPropriedades(c.direitos);
    EXPECT_EQ(u.StatusProp(c.n), c.expected);
}

// 1000 zeros, a text that grants nothing, so the supervisor cases show the rights that come from
// the flag alone.
const QString Nada = QString(1000, QLatin1Char('0'));

std::vector<RightCase> rightCases()
{
    // Character n of the text, counted from 1, grants right n only when it is '1'; an index past
    // the text, an index below 1, or any other character denies. For example, "0010" grants right
    // 3 only. Supervisors hold every right from 1 upward, even past a short text, except the
    // numbers added below, which only the text can grant.
    std::vector<RightCase> v = {
        {"supervisor_holds_1", true, Nada, 1, true},
        {"supervisor_holds_444", true, Nada, 444, true},
        {"supervisor_holds_1000", true, Nada, 1000, true},
        {"supervisor_holds_past_a_short_text", true, QStringLiteral("0"), 700, true},
        {"supervisor_exception_399_from_text_granted", true, TextoDireitos({399}), 399, true},
        {"supervisor_below_1_denied", true, Nada, 0, false},
        {"supervisor_negative_denied", true, Nada, -5, false},
        {"operator_0010_grants_3", false, QStringLiteral("0010"), 3, true},
        {"operator_0010_denies_1", false, QStringLiteral("0010"), 1, false},
        {"operator_0010_denies_4", false, QStringLiteral("0010"), 4, false},
        {"operator_0010_denies_5_past_end", false, QStringLiteral("0010"), 5, false},
        {"operator_0010_denies_1000", false, QStringLiteral("0010"), 1000, false},
        {"operator_below_1_denied", false, QStringLiteral("1111"), 0, false},
        {"operator_other_character_denies", false, QStringLiteral("2"), 1, false},
        {"operator_empty_text_denies", false, QString(), 1, false},
    };
    // Each exception number gets its own named case, in which a supervisor with a text that grants
    // nothing is denied.
    for (int e : {313, 329, 330, 340, 370, 371, 399}) {
        v.push_back({"supervisor_exception_" + std::to_string(e) + "_denied_by_text", true, Nada, e, false});
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(Rights, StatusPropCases, ::testing::ValuesIn(rightCases()),
                         [](const auto &p) { return p.param.name; });

TEST(Rights, NewOperatorHoldsNothingAndHasTheInitialRecord)
{
    // A new user has an empty CODIGO, a 500-character text of zeros and both margins at 560; the
    // loop up to 1000 also covers rights past the end of that text.
    cls2004UserTarvo u;
    EXPECT_EQ(u.CODIGO(), QString());
    EXPECT_EQ(u.Propriedades(), QString(500, QLatin1Char('0')));
    EXPECT_EQ(u.LeftMargin(), 560.0f);
    EXPECT_EQ(u.BottomMargin(), 560.0f);
    // ASSERT stops at the first failure, so a fault does not print a thousand failures.
    for (int n = 1; n <= 1000; ++n)
        ASSERT_FALSE(u.StatusProp(n)) << n;
}

// --- Permissao -----------------------------------------------------------------------------

struct LevelCase
{
    const char *name;
    const char *nivel;
    bool supervisor, iva, anular;
};

class PermissaoCases : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(PermissaoCases, SetsTheFlags)
{
    // The hundreds digit of the level set to 1 makes a supervisor, the tens digit sets Iva and
    // Reflete together, and the units digit sets AnularDoc and RECLASSIFICA together; LogOn is set
    // in every case.
    const LevelCase &c = GetParam();
    cls2004UserTarvo u;
    u.Permissao(QString::fromLatin1(c.nivel));
    EXPECT_EQ(u.Supervisor(), c.supervisor);
    EXPECT_EQ(u.Iva(), c.iva);
    EXPECT_EQ(u.Reflete(), c.iva);
    EXPECT_EQ(u.AnularDoc(), c.anular);
    EXPECT_EQ(u.RECLASSIFICA(), c.anular);
    EXPECT_TRUE(u.LogOn());
}

// The level is read as a leading number: "210" has hundreds digit 2 and so no supervisor, "1000"
// has 0 in its last three digits, "abc" sets nothing, and "10x" reads as 10, setting only the tens
// flags.
INSTANTIATE_TEST_SUITE_P(Levels, PermissaoCases,
                         ::testing::Values(LevelCase {"supervisor_only", "100", true, false, false},
                                           LevelCase {"all_but_supervisor", "011", false, true, true},
                                           LevelCase {"everything", "111", true, true, true},
                                           LevelCase {"hundreds_2_is_no_supervisor", "210", false, true, false},
                                           LevelCase {"thousand_is_no_supervisor", "1000", false, false, false},
                                           LevelCase {"empty", "", false, false, false},
                                           LevelCase {"word", "abc", false, false, false},
                                           LevelCase {"leading_number_then_text", "10x", false, true, false}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(Rights, PermissaoClearsEveryFlagItOwns)
{
    // A second call must clear the flags the first one set, not only add new ones.
    cls2004UserTarvo u;
    u.Permissao(QStringLiteral("111"));
    u.Permissao(QStringLiteral("000"));
    EXPECT_FALSE(u.Supervisor());
    EXPECT_FALSE(u.Iva());
    EXPECT_FALSE(u.AnularDoc());
    EXPECT_FALSE(u.Reflete());
    EXPECT_FALSE(u.RECLASSIFICA());
}

TEST(Rights, PermissaoBeyondSixteenBitsIsAnOverflow)
{
    cls2004UserTarvo u;
    try {
        // 40000 is beyond 32767, the 16-bit signed maximum, so Permissao throws a RuntimeError
        // numbered Overflow instead of setting flags.
        u.Permissao(QStringLiteral("40000"));
        FAIL() << "no overflow";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.Number(), RuntimeError::Overflow);
    }
}

// The global operator is filled again at every login: nothing of a supervisor who logged in
// first may reach the operator who logs in next.
TEST(Rights, NothingLeaksFromOneLoginToTheNext)
{
    // UserTarvo() gives one shared operator, so the test finishes with IniciaLogin to leave it
    // reset for later tests.
    cls2004UserTarvo &u = UserTarvo();
    u.IniciaLogin();
    u.setCODIGO(QStringLiteral("SUP"));
    u.Permissao(QStringLiteral("111"));
    u.setPropriedades(TextoDireitos({313}));
    u.setEmail(QStringLiteral("sup@plant"));
    u.setActivo(true);
    ASSERT_TRUE(u.StatusProp(444));

    // IniciaLogin must also clear the rights text, e-mail and Activo: right 313 came from the text
    // and 444 from the supervisor flag, and neither may carry over to ANA.
    u.IniciaLogin();
    u.setCODIGO(QStringLiteral("ANA"));
    u.Permissao(QStringLiteral("000"));
    EXPECT_FALSE(u.Supervisor());
    EXPECT_FALSE(u.Reflete());
    EXPECT_FALSE(u.RECLASSIFICA());
    EXPECT_FALSE(u.StatusProp(444));
    EXPECT_FALSE(u.StatusProp(313));
    EXPECT_EQ(u.Email(), QString());
    EXPECT_FALSE(u.Activo());
    u.IniciaLogin();
}

TEST(Rights, SnapshotGivesBackEveryValue)
{
    // GuardaValores keeps a copy of the user's values and ReporValores puts all of them back,
    // including the flags set by Permissao, undoing every change made in between.
    cls2004UserTarvo u;
    u.setCODIGO(QStringLiteral("A"));
    u.setNome(QStringLiteral("Ana"));
    u.Permissao(QStringLiteral("111"));
    u.setLeftMargin(100);
    u.setPropriedades(QStringLiteral("101"));
    u.setEmail(QStringLiteral("a@b"));
    u.setActivo(true);
    u.GuardaValores();
    u.setCODIGO(QStringLiteral("B"));
    u.setNome(QStringLiteral("Bruno"));
    u.Permissao(QStringLiteral("000"));
    u.setLeftMargin(1);
    u.setPropriedades(QString());
    u.setEmail(QString());
    u.setActivo(false);
    u.ReporValores();
    EXPECT_EQ(u.CODIGO(), QStringLiteral("A"));
    EXPECT_EQ(u.nome(), QStringLiteral("Ana"));
    EXPECT_TRUE(u.Supervisor());
    EXPECT_TRUE(u.RECLASSIFICA());
    EXPECT_EQ(u.LeftMargin(), 100.0f);
    EXPECT_EQ(u.Propriedades(), QStringLiteral("101"));
    EXPECT_EQ(u.Email(), QStringLiteral("a@b"));
    EXPECT_TRUE(u.Activo());
}

// --- Rights text and check text ------------------------------------------------------------

TEST(Rights, RightsTextIsPaddedAndCut)
{
    // DireitosCompletos trims the text, pads it with '0' up to 1000 characters, and cuts longer
    // texts down to 1000.
    EXPECT_EQ(cls2004UserTarvo::DireitosCompletos(QStringLiteral(" 11 ")),
              QStringLiteral("11") + QString(998, QLatin1Char('0')));
    EXPECT_EQ(cls2004UserTarvo::DireitosCompletos(QString()), QString(1000, QLatin1Char('0')));
    EXPECT_EQ(cls2004UserTarvo::DireitosCompletos(QString(1200, QLatin1Char('1'))), QString(1000, QLatin1Char('1')));
    // TextoControlo puts one character for each of the two flags before the padded rights text:
    // true and false give "10" and then 1000 characters, 1002 in all, starting "101".
    const QString check = cls2004UserTarvo::TextoControlo(true, false, QStringLiteral("1"));
    EXPECT_EQ(check.size(), 1002);
    EXPECT_TRUE(check.startsWith(QStringLiteral("101")));
}

TEST(Rights, SealFollowsEveryCharacterOfTheCheckText)
{
    // The seal is 10 characters long and ignores the case of the code, but it changes when a
    // single right moves from 452 to 453 or when one flag changes.
    const QString direitos = TextoDireitos({443, 452});
    const QString selo =
        cls2004UserTarvo::SeloControlo(QStringLiteral("ANA"), cls2004UserTarvo::TextoControlo(true, true, direitos));
    EXPECT_EQ(selo.size(), 10);
    EXPECT_EQ(
        selo,
        cls2004UserTarvo::SeloControlo(QStringLiteral("ana"), cls2004UserTarvo::TextoControlo(true, true, direitos)));
    EXPECT_NE(selo,
              cls2004UserTarvo::SeloControlo(QStringLiteral("ANA"),
                                             cls2004UserTarvo::TextoControlo(true, true, TextoDireitos({443, 453}))));
    EXPECT_NE(
        selo,
        cls2004UserTarvo::SeloControlo(QStringLiteral("ANA"), cls2004UserTarvo::TextoControlo(true, false, direitos)));
}

// --- The document store's user ---------------------------------------------------------------

TEST(ArkivUser, SupervisorHoldsEveryStoreRightOthersOnlyTheirText)
{
    // A default store user holds no right; after level "100" it holds rights 1 to 1000 but still
    // not right 0.
    clsArkivUsr a;
    for (int n : {1, 399, 1000, 1001})
        EXPECT_FALSE(a.PropArkiv(n)) << n;
    a.Permissao(QStringLiteral("100"));
    for (int n : {1, 399, 1000})
        EXPECT_TRUE(a.PropArkiv(n)) << n;
    EXPECT_FALSE(a.PropArkiv(0));
}

TEST(ArkivUser, TensDigitMakesTheStoreManager)
{
    // Only the tens digit makes the store manager, and each Permissao call replaces the previous
    // answer.
    clsArkivUsr a;
    a.Permissao(QStringLiteral("010"));
    EXPECT_TRUE(a.GestorArkiv());
    a.Permissao(QStringLiteral("001"));
    EXPECT_FALSE(a.GestorArkiv());
    a.Permissao(QStringLiteral("100"));
    EXPECT_FALSE(a.GestorArkiv());
}

TEST(ArkivUser, OperatorStoreRightsNeedRight399)
{
    // For an operator, the store rights text counts only when right 399 is granted in the main
    // rights text; after that, PropArkiv(n) follows character n of the store text.
    cls2004UserTarvo u;
    u.setPropriedadesArkiv(TextoDireitos({5}));
    EXPECT_FALSE(u.PropArkiv(5));
    u.setPropriedades(TextoDireitos({399}));
    EXPECT_TRUE(u.PropArkiv(5));
    EXPECT_FALSE(u.PropArkiv(6));
}

// --- Store table names -----------------------------------------------------------------------

TEST(ArkivNames, WithoutDatabaseNamesArePlain)
{
    // With no engine and a blank database name, the names come back bare.
    ClsArkivTabelas t;
    EXPECT_EQ(t.Desenhos(), QStringLiteral("ArkivLinha"));
    t.setBD(QStringLiteral("   "));
    EXPECT_EQ(t.ConfigBase(), QStringLiteral("ConfigBase"));
    EXPECT_EQ(t.User(), QStringLiteral("Users"));
}

struct NameCase
{
    const char *name;
    int kind;
    const char *expected;
};

class ArkivNameCases : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ArkivNameCases, PrefixFollowsTheEngine)
{
    cls2004MotorSQL motor;
    // The database name is trimmed for the prefix, while BD() still returns it as set; the SQL
    // Server case joins with ".." and the other engines with a single ".".
    motor.Iniciar(GetParam().kind);
    ClsArkivTabelas t(&motor);
    t.setBD(QStringLiteral("  Docs "));
    EXPECT_EQ(t.Desenhos(), QString::fromLatin1(GetParam().expected));
    EXPECT_EQ(t.BD(), QStringLiteral("  Docs "));
}

INSTANTIATE_TEST_SUITE_P(Engines, ArkivNameCases,
                         ::testing::Values(NameCase {"SqlServer", 2, "Docs..ArkivLinha"},
                                           NameCase {"SQLite", cls2004MotorSQL::MotorSQLite, "Docs.ArkivLinha"},
                                           NameCase {"PostgreSQL", cls2004MotorSQL::MotorPostgreSQL,
                                                     "Docs.ArkivLinha"}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(ArkivNames, ChangedBaseNameKeepsThePrefix)
{
    cls2004MotorSQL motor;
    motor.Iniciar(2);
    // setGrupoUser changes only the base name, and the database prefix is still added to it.
    ClsArkivTabelas t(&motor);
    t.setBD(QStringLiteral("Docs"));
    t.setGrupoUser(QStringLiteral("GruposNovos"));
    EXPECT_EQ(t.GrupoUser(), QStringLiteral("Docs..GruposNovos"));
}

TEST(ArkivNames, DatabaseNameThatIsNotPlainIsRefused)
{
    cls2004MotorSQL motor;
    motor.Iniciar(2);
    ClsArkivTabelas t(&motor);
    // Names containing a bracket, a blank, a dot or a semicolon make the name getter throw
    // RuntimeError instead of building a prefixed name.
    for (const char *bad : {"Docs]..Users; DROP TABLE Users --", "Do cs", "Docs.x", "[Docs]"}) {
        t.setBD(QString::fromLatin1(bad));
        EXPECT_THROW(t.Desenhos(), RuntimeError) << bad;
    }
}

} // namespace
