/*
 * Drives cls2004ListaFazSQL over listing scripts on the database engines the fixture provides. In
 * a script, "#[ ... ]#" blocks run as commands, "[[F]n]]" markers become temporary table names
 * built from the operator code or a sequence number, and "[[CTB]]" becomes the accounting link.
 * RetiraComandosSQL keeps the text outside the blocks as the final SELECT. The fixture gives the
 * processor its parameter list and a progress recorder, and ScriptedPrompter records each error
 * box and answers it from errorBoxAnswers: true stops the run and false lets it go on. The last
 * tests pass values through parameters, prompt answers, ERP captions and the accounting name, and
 * check that each stays data in the SQL.
 */
#include "EngineFixture.h"
#include "Linhas.h"
#include "ScriptedPrompter.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigSchema.h"
#include "listings/FiltroListagem.h"
#include "listings/cls2004ListaFazSQL.h"
#include "platform/db/Recordset.h"

namespace {

// Records every progress callback as a line of text, so a test can compare the whole sequence at
// once.
class Barra : public ProgressoComandos
{
public:
    QStringList eventos;
    void OnOpenBarra(qint32 &n) override { eventos << QStringLiteral("open %1").arg(n); }
    void OnGoBarra(qint32 &p) override { eventos << QStringLiteral("go %1").arg(p); }
    void OnCloseBarra() override { eventos << QStringLiteral("close"); }
};

class Processador : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // On an engine that is not available the fixture skips, and the members below stay unset.
        if (IsSkipped())
            return;
        // The operator code goes into the table names, so "[[F]1]]" becomes Z_TEMP_OP7_1.
        ctx.CodigoOperador = QStringLiteral("OP7");
        ctx.LigacaoCTB = QStringLiteral("CTB_");
        f = std::make_unique<cls2004ListaFazSQL>(ctx);
        // f is declared after params and barra, so it is destroyed before the objects its pointers
        // refer to.
        f->ListaParametros = &params;
        f->Progresso = &barra;
    }
    bool Existe(const QString &tabela) { return cls2004MotorSQL::For(Db()).TableExists(Db(), tabela); }
    QStringList Linhas(const QString &sql) { return ::Linhas(Db(), sql); }

    ContextoListagem ctx;
    Cls2004ListaParSql params;
    Barra barra;
    ScriptedPrompter prompter;
    std::unique_ptr<cls2004ListaFazSQL> f;
};

TEST_P(Processador, NamesTablesRunsBlocksAndKeepsTheFinalSelect)
{
    // The script holds a comment, two blocks and the final SELECT. The lower-case "[[f]1]]" names
    // the same table as "[[F]1]]", and "[$$]" stands for the parameters' filter, which is " 1 = 0
    // " for this empty list.
    QString script = QStringLiteral("/* demo */\n#[CREATE TABLE [[F]1]] (A INT)\n]#\n"
                                    "#[INSERT INTO [[f]1]] (A) VALUES (5)\n]#\n"
                                    "SELECT A FROM [[F]1]] WHERE [[CTB]] IS NOT NULL OR [$$]");
    // ProcessarComandos rewrites the script in place, so the checks below read it with the markers
    // already replaced.
    f->ProcessarComandos(script, Db());
    EXPECT_FALSE(f->Erros());
    EXPECT_EQ(f->NomeTabela(1), QStringLiteral("Z_TEMP_OP7_1"));
    EXPECT_EQ(f->NumeroTabelas(), 1);
    EXPECT_TRUE(script.contains(QStringLiteral("SELECT A FROM Z_TEMP_OP7_1 WHERE CTB_ IS NOT NULL")));
    EXPECT_TRUE(script.startsWith(QStringLiteral("/* demo */")));
    // The comment and both blocks are gone, and "[$$]" has become " 1 = 0 ", which is why two
    // blanks follow OR.
    EXPECT_EQ(f->RetiraComandosSQL(script),
              QStringLiteral("\nSELECT A FROM Z_TEMP_OP7_1 WHERE CTB_ IS NOT NULL OR  1 = 0 "));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT A FROM Z_TEMP_OP7_1")), QStringList {QStringLiteral("5")});
    // Two blocks give "open 2", then one step per block, then "close".
    EXPECT_EQ(barra.eventos,
              (QStringList {QStringLiteral("open 2"), QStringLiteral("go 1"), QStringLiteral("go 1"),
                            QStringLiteral("close")}));
    EXPECT_TRUE(prompter.asked.isEmpty());

    // A second run reuses the names and drops the first run's tables first.
    QString again = QStringLiteral("#[CREATE TABLE [[F]1]] (A INT)\n]#SELECT 1");
    // This CREATE succeeds only because the first run's Z_TEMP_OP7_1 is dropped before the block
    // runs.
    f->ProcessarComandos(again, Db());
    EXPECT_FALSE(f->Erros());
    // An empty table, and not the earlier row 5, shows that the table was made again.
    EXPECT_TRUE(Linhas(QStringLiteral("SELECT A FROM Z_TEMP_OP7_1")).isEmpty());
    f->DropTables(Db());
    EXPECT_FALSE(Existe(QStringLiteral("Z_TEMP_OP7_1")));
}

TEST_P(Processador, ASequenceNumberNamesTheTablesWhenAsked)
{
    // The configuration tables are created with the engine's own SQL motor, so ConfigBase exists
    // for InicializaSequencia to read.
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    SchemaCatalogue c;
    AddConfigTables(c);
    c.Create(Db(), m);
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, NumMapa) VALUES (1, 56)"));
    // With setUso(true) the names carry the sequence number in place of the operator code.
    f->setUso(true);
    f->InicializaSequencia(Db());
    // Two calls, starting from NumMapa 56, still give 57, so a repeated call does not advance the
    // sequence again.
    f->InicializaSequencia(Db());
    EXPECT_EQ(f->NumeroSequencia(), 57);
    QString s = QStringLiteral("SELECT * FROM [[f]3]]");
    f->ProcessarComandos(s, Db());
    EXPECT_EQ(s, QStringLiteral("SELECT * FROM Z_TEMP_57_3"));
    EXPECT_EQ(f->NomeTabela(1), QString());
    // Only "[[F]3]]" appears, yet NumeroTabelas is 3 and NomeTabela(1) is empty: the count follows
    // the highest table number named.
    EXPECT_EQ(f->NumeroTabelas(), 3);
    EXPECT_FALSE(f->Erros());
}

TEST_P(Processador, AFailingCommandSetsErrosAndTheNextBlockStillRuns)
{
    // The answer false lets the run go on after the first reported error.
    prompter.errorBoxAnswers = {false};
    QString s = QStringLiteral("#[DROP TABLE NaoExiste]#"
                               "#[CREATE TABLE [[F]1]] (A INT)]#"
                               "#[INSERT INTO Nenhuma VALUES (1)]#"
                               "#[INSERT INTO [[F]1]] VALUES (2)]#"
                               "#[REPEAT [[F]1]] SELECT 1]#"
                               "SELECT * FROM [[F]1]]");
    // The failing DROP raises no box. The INSERT into a missing table and the malformed REPEAT
    // each raise one, and the blocks after them still run, so the table ends up holding 2.
    f->ProcessarComandos(s, Db());
    EXPECT_TRUE(f->Erros());
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("INSERT INTO Nenhuma VALUES (1)"));
    EXPECT_EQ(prompter.asked.at(1).message, QStringLiteral("Comando de Repetição Inválido"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT A FROM Z_TEMP_OP7_1")), QStringList {QStringLiteral("2")});
    f->DropTables(Db());
}

TEST_P(Processador, TerminarStopsAndDropsWhatTheRunMade)
{
    // Answering true at the first error stops the run.
    prompter.errorBoxAnswers = {true};
    QString s = QStringLiteral("#[CREATE TABLE [[F]1]] (A INT)]#"
                               "#[INSERT INTO Nenhuma VALUES (1)]#"
                               "#[CREATE TABLE [[F]2]] (A INT)]#"
                               "SELECT * FROM [[F]1]]");
    // The expected script has both markers replaced, including "[[F]2]]" whose block never runs.
    // So the names are given for the whole script before any block runs.
    const QString depois = QStringLiteral("#[CREATE TABLE Z_TEMP_OP7_1 (A INT)]#"
                                          "#[INSERT INTO Nenhuma VALUES (1)]#"
                                          "#[CREATE TABLE [[F]2]] (A INT)]#"
                                          "SELECT * FROM Z_TEMP_OP7_1")
                               .replace(QStringLiteral("[[F]2]]"), QStringLiteral("Z_TEMP_OP7_2"));
    f->ProcessarComandos(s, Db());
    EXPECT_TRUE(f->Erros());
    EXPECT_EQ(s, depois);
    // Z_TEMP_OP7_1, made before the stop, is dropped, and Z_TEMP_OP7_2 was never made.
    EXPECT_FALSE(Existe(QStringLiteral("Z_TEMP_OP7_1")));
    EXPECT_FALSE(Existe(QStringLiteral("Z_TEMP_OP7_2")));
    // The progress bar is closed even when the run is stopped.
    EXPECT_EQ(barra.eventos.last(), QStringLiteral("close"));
}

TEST_P(Processador, InsideACallersTransactionAFailingDropBreaksNothing)
{
    // The run happens inside a transaction that the caller opened and still holds.
    Db().BeginTrans();
    QString s = QStringLiteral("#[DROP TABLE NaoExiste]#"
                               "#[CREATE TABLE [[F]1]] (A INT)]#"
                               "#[INSERT INTO [[F]1]] VALUES (3)]#"
                               "SELECT 1");
    f->ProcessarComandos(s, Db());
    // The failing DROP leaves the transaction usable: the INSERT after it is seen, and Erros stays
    // false.
    EXPECT_FALSE(f->Erros());
    EXPECT_EQ(Linhas(QStringLiteral("SELECT A FROM Z_TEMP_OP7_1")), QStringList {QStringLiteral("3")});
    f->DropTables(Db());
    Db().CommitTrans();
    EXPECT_FALSE(Existe(QStringLiteral("Z_TEMP_OP7_1")));
}

TEST_P(Processador, MalformedMarkersNeitherLoopNorSilentlyPass)
{
    prompter.errorBoxAnswers = {false};
    // The leading zero in "[[F]01]]" and the unclosed "[[CTB x" are not read as markers, so the
    // text stays as it was and no error is set.
    QString s = QStringLiteral("SELECT * FROM [[F]01]] JOIN [[CTB x");
    f->ProcessarComandos(s, Db());
    EXPECT_FALSE(f->Erros());
    EXPECT_EQ(s, QStringLiteral("SELECT * FROM [[F]01]] JOIN [[CTB x"));
    // "[[F]1" with no closing "]]" is an error. Answering true stops the run and leaves the script
    // empty.
    QString sem = QStringLiteral("SELECT [[F]1 x");
    prompter.errorBoxAnswers = {true};
    f->ProcessarComandos(sem, Db());
    EXPECT_TRUE(f->Erros());
    EXPECT_TRUE(sem.isEmpty());
    // Table number 0 is an error too, and with the answer false the run carries on.
    QString zero = QStringLiteral("SELECT [[F]0]]");
    prompter.errorBoxAnswers = {false};
    f->ProcessarComandos(zero, Db());
    EXPECT_TRUE(f->Erros());
}

// Where a value reaches the script: a parameter of the run, an operator's answer to a prompt,
// a configuration caption of the ERP, the name of the accounting database in the ERP's
// configuration.
enum class Via { Parametro, Resposta, Legenda, Contabilidade };

// A value that holds a command block, a comment or the end of one once ran as the listing's
// own command (the rows of Pecas deleted, nothing failed) or moved where the final SELECT
// starts; a value is data, whatever it holds, and the listing's own blocks still run.
TEST_P(Processador, AValueNeverRunsAsACommandWhateverItHolds)
{
    // Three blocks insert one value each into Visto: the prompt "[!T!::Cliente{P:1}]", whose
    // default is parameter 1, the caption "#ProdutoST1#", and "[[CTB]]". The final SELECT reads
    // them back, together with the label token '{Cliente}', which repeats the prompt's value.
    const QString script = QStringLiteral("#[INSERT INTO Visto (Nome) VALUES ([!T!::Cliente{P:1}])\n]#\n"
                                          "#[INSERT INTO Visto (Nome) VALUES ('#ProdutoST1#')\n]#\n"
                                          "#[INSERT INTO Visto (Nome) VALUES ('[[CTB]]')\n]#\n"
                                          "/* o que se lista */\n"
                                          "SELECT Nome FROM Visto WHERE Nome IN ([!T!::Cliente{P:1}], '{Cliente}', "
                                          "'#ProdutoST1#', '[[CTB]]') ORDER BY Nome");
    // Each value holds text that would end a block, open a block or a comment, or name a marker if
    // the script read it as its own.
    const QString hostis[] = {QStringLiteral("x#[DELETE FROM Pecas]#"),
                              QStringLiteral("]#SELECT CodUsr AS Nome FROM Pecas --"),
                              QStringLiteral("/*#[DELETE FROM Pecas]#*/ [[F]1]] [[CTB]] [$$] \uE000\uE001")};
    // There are twelve runs, one per route and value. The tables are made afresh each time, so a
    // deletion in one run cannot be hidden by another.
    for (const Via via : {Via::Parametro, Via::Resposta, Via::Legenda, Via::Contabilidade}) {
        for (const QString &hostil : hostis) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(int(via)).arg(hostil).toStdString());
            Db().Execute(QStringLiteral("DROP TABLE IF EXISTS Visto"));
            Db().Execute(QStringLiteral("DROP TABLE IF EXISTS Pecas"));
            Db().Execute(QStringLiteral("CREATE TABLE Visto (Nome VARCHAR(120))"));
            Db().Execute(QStringLiteral("CREATE TABLE Pecas (CodUsr VARCHAR(20))"));
            Db().Execute(QStringLiteral("INSERT INTO Pecas (CodUsr) VALUES ('segredo')"));

            // por gives the value only on the routes listed and "ok" on the others, so each run
            // carries the value through one route alone.
            const auto por = [&](std::initializer_list<Via> vias) {
                return std::find(vias.begin(), vias.end(), via) != vias.end() ? hostil : QStringLiteral("ok");
            };
            const QString valor = por({Via::Parametro, Via::Resposta});
            ContextoListagem c = ctx;
            c.Cfg.setProdutoSt(1, por({Via::Legenda}));
            c.LigacaoCTB = por({Via::Contabilidade});
            Cls2004ListaParSql p;
            // On the Resposta route the parameter holds "ok", and the operator's answer carries
            // the value.
            p.InserirParametro(1, via == Via::Parametro ? valor : QStringLiteral("ok"));
            cls2004ListaFazSQL proc(c);
            proc.ListaParametros = &p;
            QString composto;
            // An answer reaches the SQL through FiltroListagem's prompts. The other routes go
            // through the configuration replacement and the parameters' filter.
            if (via == Via::Resposta) {
                FiltroListagem filtro(c, &p);
                filtro.CriarCamposFiltro(script);
                ASSERT_EQ(filtro.NumeroPrompts(), 1);
                filtro.Prompt(1).texto = valor;
                QString texto = filtro.Script(), resumo;
                composto = filtro.ConstruirSQLFinal(texto, resumo);
            } else {
                composto = script;
                proc.SubstituirConfiguracoes(composto);
                composto = proc.ProcessarSQLFiltro(composto);
            }
            proc.ProcessarComandos(composto, Db());
            EXPECT_FALSE(proc.Erros());
            EXPECT_TRUE(prompter.asked.isEmpty());
            // Pecas still holds its one row.
            EXPECT_EQ(Linhas(QStringLiteral("SELECT CodUsr FROM Pecas")), QStringList {QStringLiteral("segredo")});
            // The listing's own blocks ran, each with the values whole.
            QStringList esperado {valor, por({Via::Legenda}), por({Via::Contabilidade})};
            // The three blocks wrote the prompt's value, the caption and the accounting name, each
            // as one whole row.
            esperado.sort();
            QStringList vistos = Linhas(QStringLiteral("SELECT Nome FROM Visto"));
            vistos.sort();
            EXPECT_EQ(vistos, esperado);
            // The final SELECT is the listing's own, and its values are whole too.
            const QString final = proc.RetiraComandosSQL(composto);
            // The final SELECT starts as the script's own does, so no value moved to where it
            // begins.
            EXPECT_TRUE(final.startsWith(QStringLiteral("\n\nSELECT Nome FROM Visto WHERE Nome IN (")))
                << final.toStdString();
            // Run as it stands, the IN list returns the same three values, so each value was
            // compared whole.
            EXPECT_EQ(Linhas(final), esperado);
        }
    }
}

// The ERP's captions and period texts stand in a script as its other texts do, with their
// apostrophes as acute accents: one that held an apostrophe ended the listing's quoted text
// and the rest of it ran as SQL (here it read every row instead of none).
TEST_P(Processador, AnApostropheInTheErpsCaptionsNeverEndsTheScriptsQuotedText)
{
    Db().Execute(QStringLiteral("CREATE TABLE Visto (Nome VARCHAR(120))"));
    Db().Execute(QStringLiteral("INSERT INTO Visto (Nome) VALUES ('linha')"));
    ContextoListagem c = ctx;
    // Three ERP texts with apostrophes, reached through "#ProdutoST1#", "#Pvp1#" and "#MES#".
    c.Cfg.setProdutoSt(1, QStringLiteral("Cor d'Ouro"));
    c.Cfg.setPvp1(QStringLiteral("x' OR 'a'='a"));
    c.Cfg.setMesActual(QStringLiteral("Mar'co"));
    cls2004ListaFazSQL proc(c);
    QString script = QStringLiteral("#[INSERT INTO Visto (Nome) VALUES ('#ProdutoST1#')\n]#\n"
                                    "#[INSERT INTO Visto (Nome) VALUES ('#MES#')\n]#\n"
                                    "SELECT Nome FROM Visto WHERE Nome = '#Pvp1#' OR Nome = '#ProdutoST1#'");
    proc.SubstituirConfiguracoes(script);
    proc.ProcessarComandos(script, Db());
    EXPECT_FALSE(proc.Erros());
    EXPECT_TRUE(prompter.asked.isEmpty());
    QStringList vistos = Linhas(QStringLiteral("SELECT Nome FROM Visto"));
    vistos.sort();
    // Each apostrophe arrives as an acute accent, including "Mar'co" through "#MES#".
    EXPECT_EQ(vistos, (QStringList {QStringLiteral("Cor d´Ouro"), QStringLiteral("Mar´co"), QStringLiteral("linha")}));
    // Only the caption's row matches: the Pvp1 text is compared whole, and no row holds it.
    EXPECT_EQ(Linhas(proc.RetiraComandosSQL(script)), QStringList {QStringLiteral("Cor d´Ouro")});
}

// A NUL in a value that a label token repeats ('{A}') cut the statement short on both engines,
// where the placeholder's own literal left it out; half of a surrogate pair there ended the
// quoted text on SQLite. The label's value carries what the literal carries, whether it is a
// parameter of an unattended run or an operator's answer.
TEST_P(Processador, ALabelsValueCarriesWhatThePlaceholdersLiteralCarries)
{
    Db().Execute(QStringLiteral("CREATE TABLE Visto (Nome VARCHAR(120))"));
    Db().Execute(QStringLiteral("INSERT INTO Visto (Nome) VALUES ('AB')"));
    // The value reaches the SQL three times: once in the prompt's own literal, and twice through
    // the label token '{A}', the second time followed by "x".
    const QString script =
        QStringLiteral("SELECT Nome FROM Visto WHERE Nome = '{A}' AND [!T!Nome:=:A{P:1}] AND Nome <> '{A}x'");
    struct Caso
    {
        QString valor;
        QStringList linhas;
    };
    // The NUL in the first case is expected to be gone, so the value matches the row AB. "AB"
    // followed by half of a surrogate pair is expected to match no row.
    const Caso casos[] = {{QStringLiteral("A") + QChar(0) + QStringLiteral("B"), {QStringLiteral("AB")}},
                          {QStringLiteral("AB") + QChar(0xD800), {}},
                          {QStringLiteral("AB") + QChar(0xDC00), {}}};
    for (const Caso &c : casos) {
        for (const bool resposta : {false, true}) {
            SCOPED_TRACE(resposta ? "answer" : "parameter");
            Cls2004ListaParSql p;
            // In answer mode the parameter gives the prompt's default "AB", and the operator's
            // answer carries the case's value.
            p.InserirParametro(1, resposta ? QStringLiteral("AB") : c.valor);
            QString composto;
            if (resposta) {
                FiltroListagem filtro(ctx, &p);
                filtro.CriarCamposFiltro(script);
                ASSERT_EQ(filtro.NumeroPrompts(), 1);
                filtro.Prompt(1).texto = c.valor;
                QString texto = filtro.Script(), resumo;
                composto = filtro.ConstruirSQLFinal(texto, resumo);
            } else {
                cls2004ListaFazSQL proc(ctx);
                proc.ListaParametros = &p;
                composto = proc.ProcessarSQLFiltro(script);
            }
            // The fixture's own processor strips the blocks, even though another object composed
            // the SQL.
            const QString final = f->RetiraComandosSQL(composto);
            EXPECT_FALSE(final.contains(QChar(0)));
            EXPECT_EQ(Linhas(final), c.linhas) << final.toStdString();
        }
    }
}

// Instantiates the Processador suite through VORTA_INSTANTIATE_ENGINES, which the TEST_P tests
// above need before they can run.
VORTA_INSTANTIATE_ENGINES(Processador);

} // namespace
