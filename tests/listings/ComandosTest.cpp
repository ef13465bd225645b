/*
 * Tests the script commands that cls2004ListaFazSQL::ProcessarComandos runs from "#[ ... ]#"
 * blocks: REPEAT, NUMERA, GETENC, PLANO and SEQDT. Each test runs as a parameterised case for
 * every database engine the fixture provides. A test runs a script through Correr, then reads
 * tables back with Linhas, where columns are joined by '|' and a null shows as nothing. Failures
 * of single commands are checked through the messages the ScriptedPrompter records, not through
 * Erros(). The [[F]n]] placeholder is read back as the Z_TEMP_<operator>_n tables, and TearDown
 * drops these.
 */
#include "EngineFixture.h"
#include "Linhas.h"
#include "QtMessageGuard.h"
#include "ScriptedPrompter.h"

#include "base/RegionalSettings.h"
#include "listings/cls2004ListaFazSQL.h"
#include "platform/db/Recordset.h"

#include <QLocale>

namespace {

// Fixture giving each test a fresh lister with operator code "T", which is why the assertions read
// Z_TEMP_T_n.
class Comandos : public EngineTest
{
protected:
    // When the base fixture marks the test skipped, SetUp returns with f still null; TearDown
    // checks for this before dropping tables.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        ctx.CodigoOperador = QStringLiteral("T");
        f = std::make_unique<cls2004ListaFazSQL>(ctx);
        // params is declared before f, so f is destroyed first and never outlives the list it
        // points to.
        f->ListaParametros = &params;
    }
    // Every script here, even one whose commands fail and report a message, must leave Erros()
    // false. A failing command is told through the prompter, not through the error flag.
    void Correr(QString script)
    {
        f->ProcessarComandos(script, Db());
        EXPECT_FALSE(f->Erros());
    }
    // Each row comes back as its columns joined by '|'. A null column reads as empty, as in the
    // "2||" row below.
    QStringList Linhas(const QString &sql) { return ::Linhas(Db(), sql); }
    // The temp tables are dropped before the base teardown runs, and only when SetUp built f.
    void TearDown() override
    {
        if (f && !IsSkipped())
            f->DropTables(Db());
        EngineTest::TearDown();
    }

    ContextoListagem ctx;
    Cls2004ListaParSql params;
    // Collects what the run asked or told. The tests read asked directly or through Messages().
    ScriptedPrompter prompter;
    std::unique_ptr<cls2004ListaFazSQL> f;
};

// REPEAT inserts the select's row QT times and numbers QT from 1. Here QT 3 gives the rows 0|-1|1,
// 0|-1|2 and 0|-1|3, with CTR -1 kept as given. The second REPEAT has QT 0 and adds nothing.
TEST_P(Comandos, RepeatInsertsNumberedCopies)
{
    Correr(QStringLiteral("#[CREATE TABLE [[F]1]] (IDP VARCHAR(10), CTR INT, QT INT)\n]#"
                          "#[REPEAT [[F]1]] END SELECT '0' AS IDP, -1 AS CTR, 3 AS QT\n]#"
                          "#[REPEAT [[F]1]] END SELECT 'x' AS IDP, 5 AS CTR, 0 AS QT\n]#"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDP, CTR, QT FROM Z_TEMP_T_1 ORDER BY QT")),
              (QStringList {QStringLiteral("0|-1|1"), QStringLiteral("0|-1|2"), QStringLiteral("0|-1|3")}));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// A count of 40000 is refused with one message, and the table is left with no rows at all.
TEST_P(Comandos, RepeatOfTooManyCopiesFailsWithItsMessage)
{
    Correr(QStringLiteral("#[CREATE TABLE [[F]1]] (IDP VARCHAR(10), CTR INT, QT INT)]#"
                          "#[REPEAT [[F]1]] END SELECT '0' AS IDP, 1 AS CTR, 40000 AS QT]#"));
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("Falha ao processar repetição."));
    EXPECT_TRUE(Linhas(QStringLiteral("SELECT * FROM Z_TEMP_T_1")).isEmpty());
}

// Both Z_TEMP_VENDAS_n and LENDAS contain the letters END. The command must find END as a separate
// word after its target, not inside either name.
TEST_P(Comandos, EndIsFoundAsAWordAfterTheTargetNotInsideAName)
{
    // The tables of user VENDAS are Z_TEMP_VENDAS_n, and LENDAS is a table of the plant.
    ctx.CodigoOperador = QStringLiteral("VENDAS");
    // Rebuilt so that [[F]n]] uses the operator VENDAS. TearDown then drops that lister's tables.
    f = std::make_unique<cls2004ListaFazSQL>(ctx);
    f->ListaParametros = &params;
    Db().Execute(QStringLiteral("CREATE TABLE LENDAS (IDP VARCHAR(10), CTR INT, QT INT)"));
    Db().Execute(QStringLiteral("CREATE TABLE LinhasEnd (IdLinha INT, IdProduto INT, Descritivo VARCHAR(50))"));
    Db().Execute(QStringLiteral("INSERT INTO LinhasEnd VALUES (1, 10, 'Porta'), (2, 0, 'branco')"));
    Correr(QStringLiteral(
        "#[CREATE TABLE [[F]1]] (IDP VARCHAR(10), CTR INT, QT INT)\n]#"
        "#[REPEAT [[F]1]] END SELECT 'a' AS IDP, 1 AS CTR, 2 AS QT\n]#"
        "#[REPEAT LENDAS END\nSELECT 'b' AS IDP, 2 AS CTR, 1 AS QT\n]#"
        "#[CREATE TABLE [[F]2]] (G INT, ID INT, PAG INT, LIN INT)\n]#"
        "#[INSERT INTO [[F]2]] (G, ID) VALUES (7, 1)\n]#"
        "#[NUMERA [[F]2]] 2 END SELECT G, ID, PAG, LIN FROM [[F]2]] ORDER BY ID\n]#"
        "#[CREATE TABLE [[F]3]] (IDLINHA INT, DESCRITIVO VARCHAR(1000))\n]#"
        "#[GETENC [[F]3]] END SELECT IdLinha, IdProduto, Descritivo AS Descritivo FROM LinhasEnd ORDER BY IdLinha\n]#"));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'\n').toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDP, CTR, QT FROM Z_TEMP_VENDAS_1 ORDER BY QT")),
              (QStringList {QStringLiteral("a|1|1"), QStringLiteral("a|1|2")}));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDP, CTR, QT FROM LENDAS")), QStringList {QStringLiteral("b|2|1")});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT G, PAG, LIN FROM Z_TEMP_VENDAS_2 ORDER BY LIN")),
              (QStringList {QStringLiteral("7|1|1"), QStringLiteral("7|1|2")}));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDLINHA, DESCRITIVO FROM Z_TEMP_VENDAS_3")),
              QStringList {QStringLiteral("1|branco")});
    // END glued to a name is no keyword: the command is invalid, and says so.
    Correr(QStringLiteral("#[REPEAT LENDAS SELECT 'c' AS IDP, 3 AS CTR, 1 AS QT FROM LENDAS WHERE IDP = 'ENDx'\n]#"));
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Comando de Repetição Inválido")});
    // These tables were made directly and not through the script, so the test drops them itself.
    Db().Execute(QStringLiteral("DROP TABLE LENDAS"));
    Db().Execute(QStringLiteral("DROP TABLE LinhasEnd"));
}

// The first REPEAT and the NUMERA read a missing table, and each reports its own message once. The
// last REPEAT still runs and writes two rows for QT 2.
TEST_P(Comandos, AShapingSelectThatFailsIsToldOnceAndTheNextBlockRuns)
{
    // The command's own transaction ends with its failed commit: nothing is left to roll back.
    const RecordedQtMessages queixas(QStringLiteral("Rollback failed"));
    Correr(QStringLiteral("#[CREATE TABLE [[F]1]] (IDP VARCHAR(10), CTR INT, QT INT)\n]#"
                          "#[REPEAT [[F]1]] END SELECT IDP, CTR, QT FROM TabelaQueNaoExiste\n]#"
                          "#[NUMERA [[F]1]] 2 END SELECT Nada FROM TabelaQueNaoExiste\n]#"
                          "#[REPEAT [[F]1]] END SELECT 'x' AS IDP, 5 AS CTR, 2 AS QT\n]#"));
    EXPECT_EQ(prompter.Messages(),
              (QStringList {QStringLiteral("Falha ao processar repetição."), QStringLiteral("Falha ao processar numeração.")}));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDP, CTR, QT FROM Z_TEMP_T_1 ORDER BY QT")),
              (QStringList {QStringLiteral("x|5|1"), QStringLiteral("x|5|2")}));
    // No transaction may be left open after a failed command.
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_TRUE(queixas.Messages().isEmpty()) << queixas.Messages().join(u'\n').toStdString();
}

// What a data-shaping command wrote before the statement that failed stays in the database,
// on PostgreSQL as on SQLite, and the failure is told once.
TEST_P(Comandos, ACommandThatFailsPartWayKeepsWhatItWroteBefore)
{
    struct Caso
    {
        const char *nome;
        const char *script;
        const char *leitura;
        QStringList linhas;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"REPEAT",
         "#[CREATE TABLE [[F]1]] (IDP VARCHAR(10), CTR INT, QT INT CHECK (QT < 3))\n]#"
         "#[REPEAT [[F]1]] END SELECT 'a' AS IDP, 1 AS CTR, 4 AS QT\n]#",
         "SELECT IDP, CTR, QT FROM Z_TEMP_T_1 ORDER BY QT",
         {"a|1|1", "a|1|2"},
         "Falha ao processar repetição."},
        {"NUMERA",
         "#[CREATE TABLE [[F]1]] (G INT, ID INT, PAG INT CHECK (PAG < 2), LIN INT)\n]#"
         "#[INSERT INTO [[F]1]] (G, ID) VALUES (7, 1)\n]##[INSERT INTO [[F]1]] (G, ID) VALUES (7, 2)\n]#"
         "#[NUMERA [[F]1]] 1 END SELECT G, ID, PAG, LIN FROM [[F]1]] ORDER BY ID\n]#",
         "SELECT ID, PAG, LIN FROM Z_TEMP_T_1 ORDER BY ID",
         {"1|1|1", "2||"},
         "Falha ao processar numeração."},
        {"GETENC",
         "#[CREATE TABLE [[F]1]] (IDLINHA INT CHECK (IDLINHA < 2), DESCRITIVO VARCHAR(1000))\n]#"
         "#[CREATE TABLE [[F]2]] (IdLinha INT, IdProduto INT, Descritivo VARCHAR(50))\n]#"
         "#[INSERT INTO [[F]2]] VALUES (1, 10, 'Porta')\n]##[INSERT INTO [[F]2]] VALUES (2, 0, 'branco')\n]#"
         "#[INSERT INTO [[F]2]] VALUES (3, 11, 'Janela')\n]##[INSERT INTO [[F]2]] VALUES (4, 0, 'azul')\n]#"
         "#[GETENC [[F]1]] END SELECT IdLinha, IdProduto, Descritivo FROM [[F]2]] ORDER BY IdLinha\n]#",
         "SELECT IDLINHA, DESCRITIVO FROM Z_TEMP_T_1",
         {"1|branco"},
         "Descritivo Encomenda/Comando SQL:INSERT INTO Z_TEMP_T_1 (IDLINHA, DESCRITIVO ) VALUES ( ?, ? )"},
        {"PLANO",
         "#[CREATE TABLE [[F]1]] (G INT, TXT VARCHAR(100), CHECK (TXT IS NULL OR G < 2))\n]#"
         "#[INSERT INTO [[F]1]] (G) VALUES (1)\n]#"
         "#[INSERT INTO [[F]1]] (G) VALUES (2)\n]#"
         "#[CREATE TABLE [[F]2]] (GRP INT, DIA VARCHAR(10))\n]#"
         "#[INSERT INTO [[F]2]] VALUES (1, '2026-03-03')\n]##[INSERT INTO [[F]2]] VALUES (2, '2026-03-04')\n]#"
         "#[PLANO [[F]1]] G TXT [[F]2]] GRP DIA\n]#",
         "SELECT G, CASE WHEN TXT IS NULL THEN 'nada' ELSE 'escrito' END FROM Z_TEMP_T_1 ORDER BY G",
         {"1|escrito", "2|nada"},
         "Falha ao processar PLANO."},
    };
    // Each case begins with an empty prompt list and a new warning recorder. Each ends by dropping
    // its tables so the next case can create [[F]1]] again.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        prompter.asked.clear();
        const RecordedQtMessages queixas(QStringLiteral("Rollback failed"));
        Correr(QString::fromUtf8(c.script));
        EXPECT_EQ(Linhas(QString::fromUtf8(c.leitura)), c.linhas);
        EXPECT_EQ(prompter.Messages(), QStringList {QString::fromUtf8(c.mensagem)});
        EXPECT_FALSE(Db().InTransaction());
        EXPECT_TRUE(queixas.Messages().isEmpty()) << queixas.Messages().join(u'\n').toStdString();
        f->DropTables(Db());
    }
}

// One NUMERA case: the comma-separated groups of the source rows, the lines per page, and the
// expected rows joined by commas.
struct Numeracao
{
    const char *nome;
    const char *grupos; // group of each source row, in ID order
    int linhas;
    const char *esperado; // G|Pag|Lin rows ordered by group, page, line
};

TEST_P(Comandos, NumeraPagesTheLinesAndFillsTheLastPage)
{
    const Numeracao casos[] = {
        {"FiveOfOneGroup", "7,7,7,7,7", 3, "7|1|1,7|1|2,7|1|3,7|2|1,7|2|2,7|2|3"},
        {"TwoGroups", "7,7,8", 2, "7|1|1,7|1|2,8|1|1,8|1|2"},
        {"Empty", "", 3, ""},
    };
    for (const Numeracao &c : casos) {
        SCOPED_TRACE(c.nome);
        // One run: a second one would drop the table first.
        QString script = QStringLiteral("#[CREATE TABLE [[F]1]] (G INT, ID INT, PAG INT, LIN INT)]#");
        // SkipEmptyParts makes the empty case insert no source rows. IDs 1..n then keep the order
        // of the list.
        const QStringList gs = QString::fromLatin1(c.grupos).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < gs.size(); ++i)
            script += QStringLiteral("#[INSERT INTO [[F]1]] (G, ID) VALUES (%1, %2)]#").arg(gs.at(i)).arg(i + 1);
        Correr(
            script +
            QStringLiteral("#[NUMERA [[F]1]] %1 END SELECT G, ID, PAG, LIN FROM [[F]1]] ORDER BY ID]#").arg(c.linhas));
        const QString esperado = QString::fromLatin1(c.esperado);
        EXPECT_EQ(
            Linhas(QStringLiteral("SELECT G, PAG, LIN FROM Z_TEMP_T_1 ORDER BY G, PAG, LIN")).join(QLatin1Char(',')),
            esperado);
    }
}

TEST_P(Comandos, GetencGathersTheTextLinesUnderTheirProductLine)
{
    Db().Execute(
        QStringLiteral("CREATE TABLE LinhasEnc (IdLinha INT, IdProduto INT, Descritivo VARCHAR(50), Ordem INT)"));
    const QList<QVariantList> linhas = {{1, 10, QStringLiteral("Porta"), 1}, {2, 0, QStringLiteral("cor: branco"), 2},
                                        {3, 0, QStringLiteral("O'Neil"), 3}, {4, 11, QStringLiteral("Janela"), 4},
                                        {5, 12, QStringLiteral("Aro"), 5},   {6, 0, QStringLiteral("medida 2"), 6},
                                        {7, 0, QStringLiteral("   "), 7},    {8, 0, QStringLiteral("perdido"), 8}};
    for (const QVariantList &l : linhas)
        Db().Execute(QStringLiteral("INSERT INTO LinhasEnc VALUES (?, ?, ?, ?)"), l);
    Correr(
        QStringLiteral("#[CREATE TABLE [[F]1]] (IDLINHA INT, DESCRITIVO VARCHAR(1000))]#"
                       "#[GETENC [[F]1]] END SELECT IdLinha, IdProduto, Descritivo FROM LinhasEnc ORDER BY Ordem]#"));
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT IDLINHA, DESCRITIVO FROM Z_TEMP_T_1 ORDER BY IDLINHA")),
        (QStringList {QStringLiteral("1|cor: branco\r\nO´Neil"), QStringLiteral("4|"), QStringLiteral("5|medida 2")}));
    Db().Execute(QStringLiteral("DROP TABLE LinhasEnc"));
}

// After both commands, row 1 holds the periods "3 a 5" and "09" of its dates. The first day of a
// range is not padded, while a lone day is. Row 2 holds "04", and row 3, which has no source
// group, keeps 'nada'.
TEST_P(Comandos, PlanoCollapsesDatesIntoPeriods)
{
    Db().Execute(QStringLiteral("CREATE TABLE PlanoSrc (Grupo INT, Dia VARCHAR(10))"));
    Db().Execute(QStringLiteral("CREATE TABLE PlanoDst (Id INT, Texto VARCHAR(200))"));
    for (const char *d : {"2026-03-03", "2026-03-04", "2026-03-05", "2026-03-09"})
        Db().Execute(QStringLiteral("INSERT INTO PlanoSrc VALUES (1, ?)"), {QString::fromLatin1(d)});
    for (const char *d : {"2026-03-03", "2026-03-04"})
        Db().Execute(QStringLiteral("INSERT INTO PlanoSrc VALUES (2, ?)"), {QString::fromLatin1(d)});
    Db().Execute(QStringLiteral("INSERT INTO PlanoDst VALUES (1, ''), (2, ''), (3, 'nada')"));
    Correr(QStringLiteral("#[PLANO PlanoDst Id Texto PlanoSrc Grupo Dia]#"
                          "#[PLANO PlanoDst Id Texto PlanoSrc Grupo]#"));
    // The month abbreviation is taken from the current regional locale, so the expected text
    // follows the same locale as the command.
    const QString mar = RegionalSettings::Current().Locale().toString(QDate(2026, 3, 1), QStringLiteral("MMM"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT Texto FROM PlanoDst ORDER BY Id")),
              (QStringList {QStringLiteral("3 a 5 ") + mar + QStringLiteral(", 09 ") + mar, QStringLiteral("04 ") + mar,
                            QStringLiteral("nada")}));
    Db().Execute(QStringLiteral("DROP TABLE PlanoSrc"));
    Db().Execute(QStringLiteral("DROP TABLE PlanoDst"));
}

// With D and 1, consecutive days of the same Tipo join into one DtBegin..DtEnd range. 01 to 03
// make one range, 05 stands alone, and Tipo 2 gets its own row. Only the date part is written.
TEST_P(Comandos, SeqdtCollapsesConsecutiveMomentsIntoRanges)
{
    Db().Execute(QStringLiteral("CREATE TABLE SeqSrc (ID INT, Tipo INT, Ref INT, DtHrDia VARCHAR(19))"));
    Db().Execute(
        QStringLiteral("CREATE TABLE SeqDst (DtBegin VARCHAR(20), DtEnd VARCHAR(20), Ref INT, Tipo INT, Id INT)"));
    const QList<QVariantList> linhas = {{1, 1, 0, QStringLiteral("2026-03-01 00:00:00")},
                                        {1, 1, 0, QStringLiteral("2026-03-02 00:00:00")},
                                        {1, 1, 0, QStringLiteral("2026-03-03 00:00:00")},
                                        {1, 1, 0, QStringLiteral("2026-03-05 00:00:00")},
                                        {1, 2, 0, QStringLiteral("2026-03-05 00:00:00")}};
    for (const QVariantList &l : linhas)
        Db().Execute(QStringLiteral("INSERT INTO SeqSrc VALUES (?, ?, ?, ?)"), l);
    Correr(QStringLiteral("#[SEQDT SeqSrc D 1 SeqDst]#"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT DtBegin, DtEnd, Tipo FROM SeqDst ORDER BY Tipo, DtBegin")),
              (QStringList {QStringLiteral("2026-03-01|2026-03-03|1"), QStringLiteral("2026-03-05|2026-03-05|1"),
                            QStringLiteral("2026-03-05|2026-03-05|2")}));
    // Cleared so the second run's rows can be counted alone. It gives five rows, each with an
    // empty DtBegin.
    Db().Execute(QStringLiteral("DELETE FROM SeqDst"));
    Correr(QStringLiteral("#[SEQDT SeqSrc n 15 SeqDst]#"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT DtBegin, DtEnd FROM SeqDst")).size(), 5);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT DtBegin FROM SeqDst WHERE DtBegin <> ''")).size(), 0);
    Db().Execute(QStringLiteral("DROP TABLE SeqSrc"));
    Db().Execute(QStringLiteral("DROP TABLE SeqDst"));
}

// Instantiates every TEST_P of this fixture once for each engine the macro lists.
VORTA_INSTANTIATE_ENGINES(Comandos);

} // namespace
