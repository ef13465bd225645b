// Preparing the demo order map for an order of 50 positions (definition read and opened,
// script and commands run, final SELECT read, temporary tables dropped), next to plain Qt
// SQL reading the same lines; and the requirements explosion of a five-level bill of 1,000
// components. Both on SQLite and on PostgreSQL (VORTA_BENCH_PG, else VORTA_TEST_PG). Each
// figure is the median of repeated single runs.
#include "BasesBench.h"
#include "RatioReporter.h"
#include "listings/ListagensGuardadas.h"
#include "listings/ListingsDemo.h"
#include "listings/ListingsSchema.h"
#include "listings/cls2004ListaCalNec.h"
#include "listings/cls2004ListaFazSQL.h"
#include "listings/cls2004ListaProp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ProductionSchema.h"
#include "stock/StockSchema.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// For each engine BasesBench lists, prepara builds a database holding one order document, the
// stored order-map listing and a bill of materials. Three benchmarks then time it: the order map
// from stored definition to final rows, a plain Qt read of the document's lines, and the
// requirements explosion. main fills g_motores, prepares every engine before registering anything,
// and after the runs prints a table of the medians RatioReporter keeps under "name/engine". Each
// Motor carries an engine's name, its connection text and the document id that prepara writes and
// the benchmarks read.
struct Motor
{
    std::string nome;
    QString ligacao;
    // Id of the Documento row prepara inserts; it stays 0 until prepara has run.
    int documento = 0;
};

// The benchmarks receive pointers to these elements, so the vector is filled before registration
// and must not grow afterwards, which could move them.
std::vector<Motor> g_motores;
// Each position adds two lines, so the document holds 100; the order map's final SELECT must
// return exactly 50 rows, while the plain read returns all 100.
constexpr int Posicoes = 50;
// Child products made in the bill, and the row count Explosao expects in Z_NEC_BENCH.
constexpr int Componentes = 1000;

qint64 inserir(Connection &db, const QString &sql, const QVariantList &v, const QString &chave)
{
    return db.InsertReturningId(sql, v, chave);
}

// Creates the database if missing and the stock, production and listing tables, then writes
// everything else in one transaction that is committed only at the end.
void prepara(Motor &m)
{
    Connection db(m.ligacao, Connection::DefaultTimeout, Connection::Create::IfMissing);
    db.Open();
    BasesBench::CriaTabelas(db, {AddStockTables, AddProductionTables, AddListingTables});
    Transaction t(db);
    m.documento = int(inserir(db, QStringLiteral("INSERT INTO Documento (TxtNumDocumento, JaProcDoc) VALUES ('B1', 0)"),
                              {}, QStringLiteral("IdDocumento")));
    for (int i = 1; i <= Posicoes; ++i) {
        db.Execute(QStringLiteral(
                       "INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, DesProduto, QuantLinhaDoc) "
                       "VALUES (?, ?, 1, ?, 2)"),
                   {m.documento, 2 * i - 1, QStringLiteral("Posição %1").arg(i)});
        db.Execute(QStringLiteral(
                       "INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, DesProduto, QuantLinhaDoc) "
                       "VALUES (?, ?, 0, 'Acabamento lacado', 0)"),
                   {m.documento, 2 * i});
    }
    // Stores the order-map definition under DemoListagens::MapaEncomenda; MapaEncomenda reads it
    // back in every iteration.
    cls2004ListaProp d;
    d.Numero = DemoListagens::MapaEncomenda;
    d.Titulo = QStringLiteral("Mapa da encomenda");
    d.cmdSQL = ScriptMapaEncomenda();
    ListagensGuardadas::Gravar(db, d);

    // The bill: a tree four wide, five levels deep, cut at 1,000 components; each inner
    // node is made by a sheet of its own, the leaves are bought.
    QList<qint32> nivel {static_cast<qint32>(inserir(
        db, QStringLiteral("INSERT INTO Produto (RefProduto, DescProduto, TipoProdProduto) VALUES ('R', 'raiz', 1)"),
        {}, QStringLiteral("IdProduto")))};
    int feitos = 0;
    // Counting children, the first four levels make 4, 16, 64 and 256, which is 340 in all, so the
    // fifth stops after 660 more, at the 165th of its 256 parents, with feitos at 1000.
    for (int profundidade = 1; profundidade <= 5 && feitos < Componentes; ++profundidade) {
        QList<qint32> seguinte;
        // Every parent of a level gets a sheet coded with its product id (product 1 gives S1, the
        // code Explosao explodes), a first phase, itself as final output, and IdFolhaRef pointing
        // at the sheet; on the fifth level the parents after the cut still get a sheet, with no
        // inputs.
        for (qint32 pai : nivel) {
            const qint64 folha =
                inserir(db, QStringLiteral("INSERT INTO FolhaProducao (CodFolha, DescFolha) VALUES (?, 'b')"),
                        {QStringLiteral("S%1").arg(pai)}, QStringLiteral("IDFolha"));
            const qint64 fase = inserir(db, QStringLiteral("INSERT INTO FolhaFase (IdFolha, NumFase) VALUES (?, 1)"),
                                        {folha}, QStringLiteral("IdFase"));
            db.Execute(QStringLiteral("INSERT INTO FolhaSaidas_FINAIS (IdFolha, IdProduto, QT) VALUES (?, ?, 1)"),
                       {folha, pai});
            db.Execute(QStringLiteral("UPDATE Produto SET IdFolhaRef = ? WHERE IdProduto = ?"), {folha, pai});
            // feitos rises in the loop's step, so the test sees the children already made; each
            // child enters the phase at quantity 2, with k as its line number.
            for (int k = 0; k < 4 && feitos < Componentes; ++k, ++feitos) {
                const qint64 filho = inserir(
                    db,
                    QStringLiteral("INSERT INTO Produto (RefProduto, DescProduto, TipoProdProduto) VALUES (?, 'c', 1)"),
                    {QStringLiteral("C%1").arg(feitos)}, QStringLiteral("IdProduto"));
                db.Execute(
                    QStringLiteral(
                        "INSERT INTO FolhaFase_IN (IdFase, IdProduto, Qt, Origem, NumLinha) VALUES (?, ?, 2, 0, ?)"),
                    {fase, filho, k});
                seguinte << static_cast<qint32>(filho);
            }
        }
        // This level's children become the next level's parents.
        nivel = seguinte;
    }
    t.Commit();
}

// Times the whole order-map path in each iteration: read and load the stored definition,
// substitute configurations, process the filter SQL, run the script's commands, query what remains
// once the commands are removed, and drop the tables the commands made.
void MapaEncomenda(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    Cls2004ListaParSql p;
    // Parameter 1 is the document id, passed as a double.
    p.InserirParametro(1, double(m->documento));
    ContextoListagem ctx;
    ctx.CodigoOperador = QStringLiteral("BENCH");
    for (auto _ : state) {
        auto armazem = ListagensGuardadas::Ler(db, DemoListagens::MapaEncomenda);
        cls2004ListaProp d;
        d.LoadDadosListagem(*armazem);
        cls2004ListaFazSQL f(ctx);
        f.ListaParametros = &p;
        QString script = d.cmdSQL;
        f.SubstituirConfiguracoes(script);
        script = f.ProcessarSQLFiltro(script);
        f.ProcessarComandos(script, db);
        const Recordset rs = db.Query(f.RetiraComandosSQL(script));
        // Any count other than 50 marks the run as failed, rather than reporting a time for a
        // wrong result.
        if (rs.RecordCount() != Posicoes)
            state.SkipWithError("wrong number of positions");
        // Dropping inside the loop makes each iteration start from the same tables, and the drop
        // is counted in the time.
        f.DropTables(db);
    }
}

// Baseline: the same document's lines read through plain Qt SQL, all 100 of them, with the id
// formatted into the text rather than bound, and only counted.
void LeituraSimples(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    for (auto _ : state) {
        QSqlQuery q(db.Database());
        q.setForwardOnly(true);
        q.exec(
            QStringLiteral("SELECT NumLinhaDoc, DesProduto, QuantLinhaDoc FROM LinhaDocumento WHERE IdDocumento = %1 "
                           "ORDER BY NumLinhaDoc")
                .arg(m->documento));
        int n = 0;
        while (q.next())
            ++n;
        // Keeps the count, and so the fetching loop, from being optimised away.
        benchmark::DoNotOptimize(n);
    }
}

// Each iteration builds a new calculator and explodes sheet S1 into Z_NEC_BENCH, then checks that
// the table holds one row per component, 1000.
void Explosao(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    for (auto _ : state) {
        cls2004ListaCalNec calc(db);
        QString tabela = QStringLiteral("Z_NEC_BENCH");
        qint16 tipo = 1;
        bool cria = true;
        if (!calc.CalculoNecessidades(0, 0, QStringLiteral("S1"), tipo, tabela, cria))
            state.SkipWithError("explosion failed");
        const int linhas = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Z_NEC_BENCH")).toInt();
        if (linhas != Componentes)
            state.SkipWithError("wrong number of rows");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const BasesBench bases(dir);
    for (const auto &[nome, ligacao] : bases.Ligacoes())
        g_motores.push_back({nome, ligacao});
    // Every engine is prepared before anything is registered or run.
    for (Motor &m : g_motores)
        prepara(m);
    for (const Motor &m : g_motores) {
        for (const auto &[nome, f, vezes] :
             {std::tuple {"OrderMap", &MapaEncomenda, 20}, std::tuple {"PlainRead", &LeituraSimples, 20},
              std::tuple {"Explosion", &Explosao, 5}}) {
            // Names read as OrderMap/<engine> and so on, the keys the medians are looked up by
            // below; the order map and the plain read repeat 20 times, the explosion 5.
            RegistaRepetido(std::string(nome) + "/" + m.nome, vezes, benchmark::kMillisecond, f, &m);
        }
    }
    // Initialize comes after registration and before the run, so command-line filters apply to the
    // registered names.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nmedians, milliseconds\n%-12s %12s %12s %8s %14s\n", "engine", "order map", "plain read", "ratio",
                "explosion 1000");
    for (const Motor &m : g_motores) {
        const auto t = [&](const char *nome) { return reporter.medians[std::string(nome) + "/" + m.nome]; };
        // The ratio divides order-map time by plain-read time; for example, 30 ms against 2 ms
        // prints 15.0.
        std::printf("%-12s %12.2f %12.2f %8.1f %14.2f\n", m.nome.c_str(), t("OrderMap"), t("PlainRead"),
                    t("OrderMap") / t("PlainRead"), t("Explosion"));
    }
    g_motores.clear();
    return 0;
}
