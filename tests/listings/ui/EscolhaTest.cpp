/*
 * Runs the listing chooser dialog against each database engine. The fixture builds the listing
 * tables, saves listings 101 to 104, and narrows who may run them with flags and per-user grants.
 * It also replaces the modal run of each preview window with a hook that only records the listing
 * number. The tests then check which rows each operator sees, which listings the buttons open or
 * refuse, and whether the layout suits gloved use.
 */
#include "EngineFixture.h"
#include "GloveAudit.h"
#include "ScriptedPrompter.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "listings/ListagensGuardadas.h"
#include "listings/ListingsSchema.h"
#include "listings/cls2004ListaProp.h"
#include "listings/ui/frm2004ListaPreview.h"
#include "listings/ui/frmSelMapa.h"

#include <QDir>
#include <QListWidget>
#include <QTest>

namespace {

class Escolha : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base fixture may skip an engine that is unavailable, so return before touching Db().
        if (IsSkipped())
            return;
        cls2004MotorSQL m;
        // The SQL motor takes its kind from the connection's engine, so the catalogue creates
        // tables in that engine's dialect.
        m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue c;
        AddListingTables(c);
        c.Create(Db(), m);
        for (int n : {101, 102, 103, 104}) {
            cls2004ListaProp d;
            d.Numero = n;
            d.Titulo = QStringLiteral("Listagem %1").arg(n);
            d.cmdSQL = QStringLiteral("SELECT 1 AS Um");
            ASSERT_TRUE(ListagensGuardadas::Gravar(Db(), d));
        }
        // 102 only for ANA (and for a code with an apostrophe), 103 for nobody, 104 of kind 0.
        Db().Execute(QStringLiteral("UPDATE Listagens SET TodosListagem = 0 WHERE NumListagem IN (102, 103)"));
        // Listing 104 stays open to everyone but has its kind switched off; ActivaListagem later
        // refuses it with a kind message.
        Db().Execute(QStringLiteral("UPDATE Listagens SET TemListagem = 0 WHERE NumListagem = 104"));
        Db().Execute(QStringLiteral("INSERT INTO UserLista (CodUser, NumListagem) VALUES ('ANA', 102)"));
        Db().Execute(QStringLiteral("INSERT INTO UserLista (CodUser, NumListagem) VALUES ('O´X', 102)"));
        // Every executed dialog is treated as a preview: its listing number is recorded instead of
        // the window being shown.
        DefineExecucaoJanela([this](QDialog &d) {
            auto &j = static_cast<frm2004ListaPreview &>(d);
            abertas << j.NumeroListagem;
        });
    }
    void TearDown() override
    {
        // Clear the hook so later tests do not call a lambda that captures this destroyed fixture.
        DefineExecucaoJanela({});
        EngineTest::TearDown();
    }

    // Returns the chooser's row captions. The first row is NomeMapa, then each permitted listing
    // by number: from {103, 102, 101, 999}, ANA gets 101 then 102, and the nonexistent 999 never
    // appears.
    QStringList Entradas(const QString &operador)
    {
        frmSelMapa s;
        s.AdoCn = &Db();
        s.Contexto.CodigoOperador = operador;
        s.NomeMapa = QStringLiteral("VISUALIZAR ENCOMENDA");
        s.NumMapa = 240010;
        s.Numeros = {103, 102, 101, 999};
        s.CarregarLista();
        QStringList r;
        for (int i = 0; i < s.ListaMapas()->count(); ++i)
            r << s.ListaMapas()->item(i)->text();
        return r;
    }

    QList<qint32> abertas;
    ScriptedPrompter prompter;
};

TEST_P(Escolha, TheChooserListsOnlyTheListingsTheOperatorMayRun)
{
    EXPECT_EQ(Entradas(QStringLiteral("ANA")),
              (QStringList {QStringLiteral("VISUALIZAR ENCOMENDA"), QStringLiteral("Listagem 101"),
                            QStringLiteral("Listagem 102")}));
    EXPECT_EQ(Entradas(QStringLiteral("RUI")),
              (QStringList {QStringLiteral("VISUALIZAR ENCOMENDA"), QStringLiteral("Listagem 101")}));
    // An operator code with an apostrophe is a value, never SQL.
    EXPECT_EQ(Entradas(QStringLiteral("O'X")),
              (QStringList {QStringLiteral("VISUALIZAR ENCOMENDA"), QStringLiteral("Listagem 101"),
                            QStringLiteral("Listagem 102")}));
    // Injection-shaped text only reaches the listings open to everyone.
    EXPECT_EQ(Entradas(QStringLiteral("' OR 1=1 --")),
              (QStringList {QStringLiteral("VISUALIZAR ENCOMENDA"), QStringLiteral("Listagem 101")}));
}

TEST_P(Escolha, VerRunsTheChosenListingAndRefusesWhatTheOperatorMayNot)
{
    frmSelMapa s;
    s.AdoCn = &Db();
    s.Contexto.CodigoOperador = QStringLiteral("RUI");
    s.Numeros = {101, 102};
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    // With no NomeMapa set, the one row is listing 101.
    ASSERT_EQ(s.ListaMapas()->count(), 1);
    s.Botao_Click(5);
    EXPECT_EQ(abertas, QList<qint32> {101});
    EXPECT_TRUE(s.isVisible()); // stays open for another run

    prompter.touchAnswers = {1, 1, 1};
    // Listing 102 belongs to ANA only, so RUI gets a refusal and false.
    EXPECT_FALSE(s.ActivaListagem(102));
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("LISTAGEM Nº 102 NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO"));
    // This returns true, yet nothing opens; the unchanged abertas check below proves it.
    EXPECT_TRUE(s.ActivaListagem(104));
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("TIPO DE LISTAGEM NÃO AUTORIZADA"));
    EXPECT_EQ(abertas, QList<qint32> {101});

    // Clearing both the current row and the selection leaves button 5 nothing to run.
    s.ListaMapas()->setCurrentRow(-1);
    s.ListaMapas()->clearSelection();
    s.Botao_Click(5);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("TEM DE SELECIONAR UM MAPA/LISTAGEM"));
    // Button 4 closes the chooser.
    s.Botao_Click(4);
    EXPECT_FALSE(s.isVisible());
}

// The chooser's targets fit a gloved finger and its captions show whole; its picture for a
// person to look at goes to $VORTA_SCREENSHOTS when that is set.
TEST_P(Escolha, TheChooserFitsGloves)
{
    frmSelMapa s;
    s.AdoCn = &Db();
    s.Contexto.CodigoOperador = QStringLiteral("ANA");
    s.NomeMapa = QStringLiteral("VISUALIZAR ENCOMENDA");
    s.NumMapa = 240010;
    s.Numeros = {101, 102};
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    EXPECT_LE(s.width(), 800);
    EXPECT_LE(s.height(), 600);
    EXPECT_EQ(GloveAudit(&s), QStringList());
    EXPECT_EQ(ClippedCaptions(&s), QStringList());
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    // The screenshot is saved only on the SQLite run, so the other engines do not overwrite the
    // same file.
    if (!folder.isEmpty() && Engine() == TestEngine::SQLite)
        s.grab().save(QDir(folder).filePath(QStringLiteral("frmSelMapa.png")));
}

// Instantiates every test above once per supported engine.
VORTA_INSTANTIATE_ENGINES(Escolha);

} // namespace
