// The listing report: the demo order map for an order of 50 positions from the call to the
// first page laid out (definition opened, prompts' final SQL, commands, final SELECT, layout
// build, first page), next to plain Qt SQL reading the same lines; and a 10,000-row listing
// with a group level, subtotals and a grand total run and written as a PDF, next to drawing
// the same rows' texts straight onto a PDF writer. SQLite, and PostgreSQL when
// VORTA_BENCH_PG (else VORTA_TEST_PG) holds a connection string. Medians of repeated runs.
// Goals: the order map under 500 ms to its first page; the 10,000 rows under 2 s.
#include "BasesBench.h"
#include "RatioReporter.h"
#include "listings/ArmazemListagem.h"
#include "listings/DesenhoListagem.h"
#include "listings/FiltroListagem.h"
#include "listings/ListagensGuardadas.h"
#include "listings/ListingsDemo.h"
#include "listings/ListingsSchema.h"
#include "listings/cls2004ListaProp.h"
#include "listings/report/ar2004ListaCfg.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportPainter.h"
#include "production/ProductionSchema.h"
#include "stock/StockSchema.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// For each engine BasesBench lists, prepara builds a database with one 50-line document, the
// stored order map with its layout, and a 10,000-row BenchVendas table. Four benchmarks time it in
// pairs: the order map from stored definition to a report document against a plain Qt read of the
// same lines, and a grouped listing run and written as a PDF against the same rows drawn straight
// onto a QPdfWriter. main also opens one Connection per engine and clones its Qt database under
// db_nome's name, which the plain baselines look up. After the runs it prints the medians and both
// ratios from RatioReporter.
struct Motor
{
    std::string nome;
    QString ligacao;
    // Id of the inserted Documento row, set by prepara.
    int documento = 0;
};

std::vector<Motor> g_motores;
// Points at main's temporary directory and is set before any benchmark runs; both PDF benchmarks
// write their files there.
QTemporaryDir *g_dir = nullptr;
constexpr int Posicoes = 50;
constexpr int Linhas = 10000;

// Declared here because the benchmarks above its definition call it.
QString db_nome(const Motor *m);

void prepara(Motor &m)
{
    Connection db(m.ligacao, Connection::DefaultTimeout, Connection::Create::IfMissing);
    db.Open();
    BasesBench::CriaTabelas(db, {AddStockTables, AddProductionTables, AddListingTables});
    Transaction t(db);
    m.documento =
        int(db.InsertReturningId(QStringLiteral("INSERT INTO Documento (TxtNumDocumento, JaProcDoc) VALUES ('B1', 0)"),
                                 {}, QStringLiteral("IdDocumento")));
    // One line per position here, numbered 1 to 50.
    for (int i = 1; i <= Posicoes; ++i)
        db.Execute(QStringLiteral(
                       "INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, DesProduto, QuantLinhaDoc) "
                       "VALUES (?, ?, 1, ?, 2)"),
                   {m.documento, i, QStringLiteral("Posição %1").arg(i)});
    db.Execute(QStringLiteral("CREATE TABLE BenchVendas (Regiao VARCHAR(20), Nome VARCHAR(40), Valor NUMERIC(19,4))"));
    // Rows fall into regions of 500, so i = 0 to 499 is Região 0 and 9999 is Região 19, 20 groups
    // in all; names are zero-padded to five digits so text order follows i (i = 42 gives Cliente
    // 00042); Valor cycles from 1.25 to 7.25, so i = 9 gives 3.25.
    for (int i = 0; i < Linhas; ++i)
        db.Execute(QStringLiteral("INSERT INTO BenchVendas (Regiao, Nome, Valor) VALUES (?, ?, ?)"),
                   {QStringLiteral("Região %1").arg(i / 500),
                    QStringLiteral("Cliente %1").arg(i, 5, 10, QLatin1Char('0')), 1.25 + i % 7});
    // The definition is stored after the commit, outside the transaction, together with its layout
    // from DesenhoMapaEncomenda.
    t.Commit();
    cls2004ListaProp d;
    d.Numero = DemoListagens::MapaEncomenda;
    d.Titulo = QStringLiteral("Mapa da encomenda");
    d.cmdSQL = ScriptMapaEncomenda();
    ListagensGuardadas::Gravar(db, d, DesenhoMapaEncomenda());
}

// Builds the sales listing's layout in memory: five sections, of which only section 3 is given a
// field, Regiao, the column Vendas's query sorts by first.
ArmazemListagem DesenhoVendas()
{
    using DesenhoListagem::Objeto;
    ArmazemListagem a;
    DesenhoListagem::Iniciar(a);
    DesenhoListagem::Seccao(a, 2, 400);
    DesenhoListagem::Seccao(a, 3, 300, QStringLiteral("Regiao"));
    DesenhoListagem::Seccao(a, 6, 250);
    DesenhoListagem::Seccao(a, 9, 300);
    DesenhoListagem::Seccao(a, 11, 300);
    Objeto o;
    o.seccao = 1, o.largura = 6000, o.cmdSQL = QStringLiteral("$NL"), o.especial = true;
    DesenhoListagem::Acrescentar(a, o);
    // Each object starts from a reset Objeto, so no setting leaks from the one before; objects not
    // given a seccao keep Objeto's default.
    o = {};
    o.seccao = 1, o.esquerda = 8000, o.largura = 500, o.totaisTipo = 4, o.totaisResumo = 2;
    DesenhoListagem::Acrescentar(a, o);
    o = {};
    o.seccao = 2, o.largura = 4000, o.campo = QStringLiteral("Regiao");
    DesenhoListagem::Acrescentar(a, o);
    o = {};
    o.largura = 4000, o.campo = QStringLiteral("Nome");
    DesenhoListagem::Acrescentar(a, o);
    o = {};
    o.esquerda = 4000, o.largura = 2000, o.campo = QStringLiteral("Valor"), o.formato = QStringLiteral("0.00"),
    o.alinhamento = 1;
    DesenhoListagem::Acrescentar(a, o);
    // The Valor object is reused without a reset, so the copies added for sections 8 and 10 keep
    // its position, width, field, format and alignment, and change only the section and totals
    // settings: group 1 for section 8, group 0 for section 10.
    o.seccao = 8, o.totaisTipo = 3, o.totaisGrupo = 1;
    DesenhoListagem::Acrescentar(a, o);
    o.seccao = 10, o.totaisTipo = 1, o.totaisGrupo = 0;
    DesenhoListagem::Acrescentar(a, o);
    return a;
}

// Each iteration runs the full path to a report: the definition is read under operator code SUP,
// parsed from its text and loaded, its filter fields are built from the script, the final SQL is
// built, and ar2004ListaCfg runs on it; the tables the commands made are dropped after every run.
void MapaEncomenda(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    for (auto _ : state) {
        const auto l = ListagensGuardadas::LerPermitida(db, DemoListagens::MapaEncomenda, QStringLiteral("SUP"));
        std::optional<ArmazemListagem> a = ArmazemListagem::DeTexto(l->definicao);
        cls2004ListaProp d;
        d.LoadDadosListagem(*a);
        Cls2004ListaParSql p;
        // Parameter 1 is the document id, bound as an int.
        p.InserirParametro(1, m->documento);
        FiltroListagem f({}, &p);
        f.CriarCamposFiltro(d.cmdSQL);
        QString s = f.Script(), resumo;
        cls2004ListaFazSQL proc;
        proc.ListaParametros = &p;
        // The report holds raw pointers to the layout, properties, connection and command
        // processor, all locals of this iteration that remain in scope through Run.
        ar2004ListaCfg r;
        r.GridCFG = &*a;
        r.Propriedades = &d;
        r.ConnAdo = &db;
        r.FazCmdSQL = &proc;
        r.SQLSource = f.ConstruirSQLFinal(s, resumo);
        r.TituloMapa = d.Titulo;
        const report::ReportDocument doc = r.Run();
        // Using the page count keeps the report from being optimised away.
        benchmark::DoNotOptimize(doc.PageCount());
        proc.DropTables(db);
    }
}

// Baseline for the order map: it reads through the cloned Qt connection with the id bound, and
// sums the description lengths so every value is fetched; the 50 rows give 9 × 9 + 41 × 10 = 491
// characters.
void LeituraSimples(benchmark::State &state, const Motor *m)
{
    QSqlDatabase q = QSqlDatabase::database(db_nome(m));
    for (auto _ : state) {
        QSqlQuery query(q);
        query.prepare(
            QStringLiteral("SELECT NumLinhaDoc, DesProduto, QuantLinhaDoc FROM LinhaDocumento WHERE IdDocumento = ? "
                           "ORDER BY NumLinhaDoc"));
        query.addBindValue(m->documento);
        query.exec();
        int n = 0;
        while (query.next())
            n += query.value(1).toString().size();
        benchmark::DoNotOptimize(n);
    }
}

// Times the 10,000-row listing: the layout and properties are built once outside the loop, while
// each iteration makes a fresh command processor and report, runs the query sorted by region then
// name, and writes the document to vendas.pdf, overwriting the previous one.
void Vendas(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    ArmazemListagem a = DesenhoVendas();
    cls2004ListaProp d;
    d.Titulo = QStringLiteral("Vendas");
    const QString pdf = g_dir->filePath(QStringLiteral("vendas.pdf"));
    for (auto _ : state) {
        cls2004ListaFazSQL proc;
        ar2004ListaCfg r;
        r.GridCFG = &a;
        r.Propriedades = &d;
        r.ConnAdo = &db;
        r.FazCmdSQL = &proc;
        r.SQLSource = QStringLiteral("SELECT Regiao, Nome, Valor FROM BenchVendas ORDER BY Regiao, Nome");
        r.TituloMapa = d.Titulo;
        const report::ReportDocument doc = r.Run();
        report::WritePdf(doc, pdf);
        // Reports the page count of the latest document next to the time.
        state.counters["pages"] = doc.PageCount();
    }
}

// Baseline for the listing: the same query drawn line by line, name and value only, straight onto
// a PDF at 1440 dots an inch.
void VendasDirectas(benchmark::State &state, const Motor *m)
{
    QSqlDatabase q = QSqlDatabase::database(db_nome(m));
    const QString pdf = g_dir->filePath(QStringLiteral("directo.pdf"));
    for (auto _ : state) {
        QSqlQuery query(q);
        query.exec(QStringLiteral("SELECT Regiao, Nome, Valor FROM BenchVendas ORDER BY Regiao, Nome"));
        QPdfWriter w(pdf);
        w.setResolution(1440);
        // The painter is declared after the writer, so it is destroyed first, ending the painting
        // before the writer is destroyed.
        QPainter painter(&w);
        int y = 1000;
        while (query.next()) {
            // Lines sit 250 apart, from y = 1000 to 15000, which is 57 to a page, so 10,000 rows
            // fill 176 pages.
            if (y > 15000) {
                w.newPage();
                y = 1000;
            }
            painter.drawText(1000, y, query.value(1).toString() + QLatin1Char(' ') + query.value(2).toString());
            y += 250;
        }
    }
}

// Qt connection name of the engine's clone; main opens it and later removes it under this name.
QString db_nome(const Motor *m)
{
    return QString::fromStdString("bench_" + m->nome);
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication rather than a core one, since QPainter draws text onto the PDF writer.
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    const BasesBench bases(dir);
    for (const auto &[nome, ligacao] : bases.Ligacoes())
        g_motores.push_back({nome, ligacao});
    // These Connections stay open for the whole run; each clone copies its Qt database under
    // db_nome's name and is opened at once for the plain baselines.
    std::vector<std::unique_ptr<Connection>> abertas;
    for (Motor &m : g_motores) {
        prepara(m);
        // The plain Qt baselines read through a Qt connection of the same database.
        abertas.push_back(std::make_unique<Connection>(m.ligacao));
        abertas.back()->Open();
        QSqlDatabase::cloneDatabase(abertas.back()->Database(), db_nome(&m)).open();
    }
    for (const Motor &m : g_motores) {
        for (const auto &[nome, f, vezes] :
             {std::tuple {"OrderMap", &MapaEncomenda, 20}, std::tuple {"PlainRead", &LeituraSimples, 20},
              std::tuple {"Listing10000Pdf", &Vendas, 5}, std::tuple {"PlainPdf10000", &VendasDirectas, 5}}) {
            // Names read as OrderMap/<engine> and so on, the keys the medians are read by below;
            // the two 10,000-row benchmarks repeat 5 times, the others 20.
            RegistaRepetido(std::string(nome) + "/" + m.nome, vezes, benchmark::kMillisecond, f, &m);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nmedians, milliseconds\n%-12s %12s %12s %8s %16s %14s %8s\n", "engine", "order map", "plain read",
                "ratio", "listing to PDF", "plain PDF", "ratio");
    for (const Motor &m : g_motores) {
        const auto t = [&](const char *nome) { return reporter.medians[std::string(nome) + "/" + m.nome]; };
        // There are two ratios, order map over plain read and listing PDF over plain PDF; for
        // example, 1,200 ms against 300 ms prints 4.0.
        std::printf("%-12s %12.2f %12.2f %8.1f %16.2f %14.2f %8.1f\n", m.nome.c_str(), t("OrderMap"), t("PlainRead"),
                    t("OrderMap") / t("PlainRead"), t("Listing10000Pdf"), t("PlainPdf10000"),
                    t("Listing10000Pdf") / t("PlainPdf10000"));
    }
    // The clones are removed by name before abertas.clear() releases the Connections they were
    // copied from.
    for (const Motor &m : g_motores)
        QSqlDatabase::removeDatabase(db_nome(&m));
    abertas.clear();
    g_motores.clear();
    return 0;
}
