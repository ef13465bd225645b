/*
 * Runs the demo company's stored listings against each database engine and checks their rows
 * against the seeded data. SetUp builds the full catalogue in the global dialect and seeds
 * company, configuration, documents, products, users, stations, production and finally the
 * listings. Correr loads a stored listing and substitutes configuration values into its script. It
 * then processes the filter and the commands, in that order, collects the final SELECT's rows
 * through Linhas and drops the temporary tables. Expected counts are queried from the same seeded
 * tables, so the tests follow the demo data.
 */
#include "EngineFixture.h"
#include "Linhas.h"
#include "ScriptedPrompter.h"

#include "admin/Catalogue.h"
#include "base/ContextoTrabalho.h"
#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigSchema.h"
#include "config/CriaUtilizador.h"
#include "documents/DocumentDemo.h"
#include "listings/FiltroListagem.h"
#include "listings/ListagensGuardadas.h"
#include "listings/ListingsDemo.h"
#include "listings/cls2004ListaFazSQL.h"
#include "listings/cls2004ListaProp.h"
#include "platform/db/Recordset.h"
#include "production/ProductionDemo.h"
#include "stock/StockDemo.h"
#include "terminal/TerminalDemo.h"
#include "terminal/clsCfgVorta.h"

#include <QTemporaryDir>

namespace {

class DemoListings : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // Every table of the full catalogue is created, because the listings read documents,
        // products and production together.
        UseGlobalDialect([](SchemaCatalogue &c) { c = FullCatalogue(); });
        SeedDemoCompany(Db());
        SeedDemoConfig(Db());
        SeedDemoDocuments(Db());
        SeedDemoProducts(Db());
        SeedDemoUsers(Db());
        SeedDemoStations(Db());
        SeedDemoStationUsers(Db());
        SeedDemoProduction(Db(), ContextoTrabalho {QDate(2026, 1, 15), QStringLiteral("SUP"), 0});
        SeedDemoListings(Db());
    }

    // Runs the stored listing unattended, as a character-printer listing does, and reads
    // its final SELECT.
    QStringList Correr(qint32 numero, const Cls2004ListaParSql &params)
    {
        QString erro;
        auto armazem = ListagensGuardadas::Ler(Db(), numero, &erro);
        EXPECT_TRUE(armazem) << erro.toStdString();
        if (!armazem)
            return {};
        // The listing is loaded with a default context; only the command processor gets the
        // operator and working date.
        cls2004ListaProp d;
        EXPECT_TRUE(d.LoadDadosListagem(*armazem)) << d.MSG().toStdString();
        ContextoListagem ctx;
        ctx.CodigoOperador = QStringLiteral("DEMO");
        ctx.DataTrabalho = QDate(2026, 12, 1);
        cls2004ListaFazSQL f(ctx);
        // Only the address of params is stored, so params must outlive f; that holds because f
        // lives only within this call.
        f.ListaParametros = &params;
        QString script = d.cmdSQL;
        // Configuration values must be substituted before the filter is processed, and the filter
        // before the commands run. RetiraComandosSQL then leaves only the final SELECT.
        f.SubstituirConfiguracoes(script);
        script = f.ProcessarSQLFiltro(script);
        f.ProcessarComandos(script, Db());
        EXPECT_FALSE(f.Erros());
        const QStringList linhas = Linhas(Db(), f.RetiraComandosSQL(script));
        // The temporary tables are dropped only after the rows have been read from them.
        f.DropTables(Db());
        // An unattended run must never ask the prompter anything.
        EXPECT_TRUE(prompter.asked.isEmpty());
        return linhas;
    }

    // Records every question asked, so a run that prompts shows up as a non-empty list.
    ScriptedPrompter prompter;
};

TEST_P(DemoListings, TheOrderMapShowsTheProductLinesWithTheirText)
{
    const int enc =
        Db().Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE TxtNumDocumento = 'ENC 2026/2'")).toInt();
    Cls2004ListaParSql p;
    // Parameter 1 carries the order id as a double and parameter 2 the value 1.
    p.InserirParametro(1, double(enc));
    p.InserirParametro(2, 1);
    // All four map types, at consecutive numbers from MapaEncomenda, must give the same three
    // product lines.
    for (int tipo = 0; tipo <= 3; ++tipo) {
        const QStringList linhas = Correr(DemoListagens::MapaEncomenda + tipo, p);
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("1|Roupeiro 2 portas|2")));
        EXPECT_TRUE(linhas.at(0).endsWith(QStringLiteral("|Lacado branco mate")));
        EXPECT_TRUE(linhas.at(2).startsWith(QStringLiteral("4|Puxador 128 mm|8")));
    }
}

// VER on a group list (CORTE's, type 0, and EMBAL's, type 3) runs listings of its own
// numbers: an order row's shows the order's lines, a group row's the lines of every order of
// the production group.
TEST_P(DemoListings, TheGroupListsMapsShowAnOrdersLinesAndAGroupsOrders)
{
    const int enc =
        Db().Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE TxtNumDocumento = 'ENC 2026/2'")).toInt();
    const int grupo = Db().Scalar(QStringLiteral("SELECT IdGrupo FROM PrdGrupo WHERE CodGrupo = 'GRP 2026/1'")).toInt();
    // The expected size of the group map: the product lines of the two orders in the group.
    const int linhasDoGrupo =
        Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM LinhaDocumento L INNER JOIN Documento D ON D.IdDocumento = "
                                   "L.IdDocumento WHERE L.IdProduto > 0 AND D.TxtNumDocumento IN ('ENC 2026/4', "
                                   "'ENC 2026/5')"))
            .toInt();
    ASSERT_GT(linhasDoGrupo, 0);
    for (int tipo : {0, 3}) {
        SCOPED_TRACE(tipo);
        Cls2004ListaParSql p;
        p.InserirParametro(1, double(enc));
        p.InserirParametro(2, 1);
        const QStringList encomenda = Correr(DemoListagens::MapaEncomendaLista + tipo, p);
        ASSERT_EQ(encomenda.size(), 3);
        EXPECT_TRUE(encomenda.at(0).startsWith(QStringLiteral("1|Roupeiro 2 portas|2")));

        Cls2004ListaParSql g;
        g.InserirParametro(1, double(grupo));
        g.InserirParametro(2, 1);
        const QStringList doGrupo = Correr(DemoListagens::MapaGrupoLista + tipo, g);
        EXPECT_EQ(doGrupo.size(), linhasDoGrupo);
        ASSERT_FALSE(doGrupo.isEmpty());
        // The group's rows come ordered by order, the first order's lines first and the other's
        // last.
        EXPECT_TRUE(doGrupo.first().endsWith(QStringLiteral("|ENC 2026/4")));
        EXPECT_TRUE(doGrupo.last().endsWith(QStringLiteral("|ENC 2026/5")));
    }
}

TEST_P(DemoListings, ThePromptsTheLabelsAndTheRequirementsRun)
{
    Cls2004ListaParSql p;
    const QStringList produtos = Correr(DemoListagens::ListaProdutos, p);
    // The product list has one row per product.
    EXPECT_EQ(produtos.size(), Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Produto")).toInt());

    const QStringList etiquetas = Correr(DemoListagens::Etiquetas, p);
    const int fabricados =
        Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Produto WHERE TipoProdProduto = 1")).toInt();
    // The labels listing gives two rows for each product of type 1.
    EXPECT_EQ(etiquetas.size(), 2 * fabricados);

    const QStringList nec = Correr(DemoListagens::Necessidades, p);
    ASSERT_EQ(nec.size(), 4);
    EXPECT_TRUE(nec.at(0).startsWith(QStringLiteral("0|PORTA-RP|")));
    EXPECT_TRUE(nec.at(1).startsWith(QStringLiteral("1|MDF19|")));
    EXPECT_TRUE(nec.at(1).endsWith(QStringLiteral("|1")));
    EXPECT_TRUE(nec.at(3).startsWith(QStringLiteral("0|MDF19|")));
}

// The product list asks its prompts however a screen opens it (each asks for a run at once):
// a text, a number and a date, each of which narrows the list; and the demo terminal's order
// lists offer it beside the order map.
TEST_P(DemoListings, TheProductListAsksATextANumberAndADateAndTheOrderListsOfferIt)
{
    QString erro;
    auto armazem = ListagensGuardadas::Ler(Db(), DemoListagens::ListaProdutos, &erro);
    ASSERT_TRUE(armazem) << erro.toStdString();
    cls2004ListaProp d;
    ASSERT_TRUE(d.LoadDadosListagem(*armazem)) << d.MSG().toStdString();
    // An AutoVer of 0 and a non-zero AutoVerDisable are the pair the test expects for a listing
    // that runs at once however a screen opens it.
    EXPECT_EQ(d.AutoVer, 0) << "the listing itself asks to run at once";
    EXPECT_NE(d.AutoVerDisable, 0) << "a screen's request to run at once is taken";

    ContextoListagem ctx;
    ctx.DataTrabalho = QDate(2026, 12, 1);
    FiltroListagem filtro(ctx);
    // Parses the script's placeholders. Each prompt is then listed as its type letter, a space and
    // its label.
    filtro.CriarCamposFiltro(d.cmdSQL);
    QStringList prompts;
    for (qint16 n = 1; n <= filtro.NumeroPrompts(); ++n)
        prompts << filtro.Prompt(n).Tipo() + u' ' + filtro.Prompt(n).etiqueta;
    EXPECT_EQ(prompts,
              (QStringList {QStringLiteral("D Carga até"), QStringLiteral("T Referência desde"),
                            QStringLiteral("N Tipo mínimo")}));
    // From "P", of type 1 (made here), with the orders loading up to 22 December 2026: the
    // first two orders, of one and of two wardrobes.
    filtro.Prompt(1).data = QDate(2026, 12, 22);
    filtro.Prompt(2).texto = QStringLiteral("P");
    filtro.Prompt(3).numero = 1;
    // Script returns the parsed script; ConstruirSQLFinal fills in the answers and writes the
    // summary into resumo.
    QString script = filtro.Script(), resumo;
    QString final = filtro.ConstruirSQLFinal(script, resumo);
    cls2004ListaFazSQL f(ctx);
    f.ProcessarComandos(final, Db());
    EXPECT_FALSE(f.Erros());
    const QStringList linhas = Linhas(Db(), f.RetiraComandosSQL(final));
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("PORTA-RP|"))) << linhas.at(0).toStdString();
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("ROUP2P|Roupeiro 2 portas|3"))) << linhas.at(1).toStdString();

    QTemporaryDir pasta;
    // Writes the demo terminal configuration into a temporary folder and reads it back. Its single
    // order-list entry must be the product list.
    ASSERT_TRUE(WriteDemoCfgVorta(pasta.path()));
    clsCfgVorta cfg;
    ASSERT_TRUE(cfg.LoadCfgRecolha(pasta.path()));
    ASSERT_EQ(cfg.TamanhoEC(), 1);
    EXPECT_EQ(cfg.ListagemEC(1), DemoListagens::ListaProdutos);
}

VORTA_INSTANTIATE_ENGINES(DemoListings);

} // namespace
