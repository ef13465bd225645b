// A text listing of 10,000 records with two group levels, totals and formats printed to a
// file by the engine, next to plain Qt SQL reading the same rows and writing one line each;
// and the demo piece label printed at once. Both on SQLite and on PostgreSQL (VORTA_BENCH_PG,
// else VORTA_TEST_PG). Each figure is the median of repeated single runs.
#include "BasesBench.h"
#include "RatioReporter.h"
#include "config/ConfigSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/ProgramFolder.h"
#include "production/ProductionSchema.h"
#include "textlistings/TextListingsDemo.h"
#include "textlistings/cls2004ListaDOS.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// One database the benchmarks run on: its name as shown in the table, its connection string, and
// the id of the piece line that prepara inserts for the label to print.
struct Motor
{
    std::string nome;
    QString ligacao;
    qint64 peca = 0;
};

// Filled in main before any benchmark is registered; each registration keeps a pointer to its
// Motor, so the vector must not grow after that.
std::vector<Motor> g_motores;
// The listing, the plain read and the table header all count on this many rows in TL_BENCH.
constexpr int Registos = 10000;

// Creates the database when it is missing, adds the config and production tables plus TL_BENCH,
// and fills them: zones of 1,000 rows and customers of 50, so row 1234 gets zone Z01, customer
// C0024 and value 1.25 + 1234 % 97 = 1.25 + 70 = 71.25.
void prepara(Motor &m)
{
    Connection db(m.ligacao, Connection::DefaultTimeout, Connection::Create::IfMissing);
    db.Open();
    BasesBench::CriaTabelas(db, {AddConfigTables, AddProductionTables});
    db.Execute(QStringLiteral("CREATE TABLE TL_BENCH (Id INT, Zona VARCHAR(10), Cliente VARCHAR(10), "
                              "Valor NUMERIC(19,4), Nome VARCHAR(30))"));
    // One transaction around the 10,000 inserts and the two that return ids; the commit comes only
    // at the end.
    Transaction t(db);
    for (int i = 0; i < Registos; ++i)
        db.Execute(QStringLiteral("INSERT INTO TL_BENCH VALUES (?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("Z%1").arg(i / 1000, 2, 10, QLatin1Char('0')),
                    QStringLiteral("C%1").arg(i / 50, 4, 10, QLatin1Char('0')), 1.25 + (i % 97),
                    QStringLiteral("Artigo %1").arg(i)});
    // A work station and a piece line at it; the piece line's id is kept in m.peca as the label's
    // parameter 1.
    const qint64 posto = db.InsertReturningId(QStringLiteral("INSERT INTO WorkPT (CodWPT) "
                                                             "VALUES ('CORTE')"),
                                              {}, QStringLiteral("IdWPT"));
    m.peca = db.InsertReturningId(QStringLiteral("INSERT INTO WorkPecaLinha (IdDoc, IdWPT, Qt, QtFeito, CompCorte, "
                                                 "LargCorte) VALUES (7, ?, 4, 2, 1200, 800)"),
                                  {posto}, QStringLiteral("IdWPecaLin"));
    t.Commit();
}

// Writes the bytes unchanged, with no encoding, into a file of the program folder set in main;
// WriteOnly replaces any earlier file of that name.
void escreve(const QString &nome, const QByteArray &texto)
{
    QFile f(ProgramFolder::File(nome));
    f.open(QIODevice::WriteOnly);
    f.write(texto);
}

// A new cls2004ListaDOS is made and bench10k loaded from the program folder in every iteration, so
// reading and parsing the file is timed along with the query and the printing.
void Listagem(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    Cls2004ListaParSql p;
    for (auto _ : state) {
        cls2004ListaDOS lista;
        if (!lista.LoadFicheiro(QStringLiteral("bench10k")))
            state.SkipWithError("listing not loaded");
        lista.setSQLFinal(lista.cmdSQL());
        lista.setParametros(&p);
        lista.ImprimirListagem(db);
        if (!lista.Impresso())
            state.SkipWithError("not printed");
    }
}

// The baseline: the same SELECT in the same order, read forward only and written as the name
// padded to 20 and the value right-aligned to 12, one CR LF line a row, with no groups, totals or
// formats.
void LeituraSimples(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    for (auto _ : state) {
        QFile f(ProgramFolder::File(QStringLiteral("simples.prn")));
        // Truncate makes each iteration write the file anew instead of appending to it.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QSqlQuery q(db.Database());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT Zona, Cliente, Valor, Nome FROM TL_BENCH ORDER BY Zona, Cliente, Id"));
        while (q.next())
            f.write((q.value(3).toString().leftJustified(20) + q.value(2).toString().rightJustified(12) +
                     QStringLiteral("\r\n"))
                        .toLatin1());
    }
}

// Prints the demo label once per iteration for the piece line made in prepara, handed over as
// parameter 1 in a double.
void Etiqueta(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    Cls2004ListaParSql p;
    p.InserirParametro(1, double(m->peca));
    for (auto _ : state) {
        cls2004ListaDOS lista;
        if (!lista.LoadFicheiro(DemoModeloEtiqueta()))
            state.SkipWithError("label not loaded");
        lista.setParametros(&p);
        lista.ImpressaoDirectaListagem(db);
        if (!lista.Impresso())
            state.SkipWithError("label not printed");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    WriteDemoEtiquetas(dir.path());
    // The listing and printer files are written before any database exists; the listing's SQL is
    // the very SELECT that LeituraSimples runs, so both fetch the same rows.
    escreve(QStringLiteral("bench10k.txt"),
            "#PI:impbench\r\n#SL:SELECT Zona, Cliente, Valor, Nome FROM TL_BENCH ORDER BY Zona, Cliente, Id\r\n"
            "#C0:\xAB[RESET]\xBB\xAB[COND]\xBBLISTAGEM \xAB"
            "0:E01:E:20\xBB\r\n#H1:Zona\r\n#H2:Cliente\r\n"
            "#G1:Zona \xABS:Zona:E:4\xBB\r\n#G2:  Cliente \xABS:Cliente:E:6\xBB\r\n"
            "#L0:    \xABS:Nome:E:20\xBB\xABN:Valor:D:12:#,##0.00\xBB\xAB"
            "2:T01:D:12\xBB\r\n"
            "#F2:  Total cliente \xAB"
            "2:T01:D:12:#,##0.00\xBB\r\n#F1:Total zona \xAB"
            "1:T01:D:12:#,##0.00\xBB\r\n"
            "#TT:Valor\r\n#T1:Valor\r\n#T2:Valor\r\n#R0:Geral \xAB"
            "0:T01:D:14:#,##0.00\xBB \xAB"
            "0:T01:E:60:E\xBB\r\n");
    escreve(QStringLiteral("impbench.txt"), "PRINTER=bench.prn\r\nCANCELMSG=1\r\nTOPO=2\r\nFINAL=2\r\n");
    // Each engine BasesBench offers becomes a Motor, and every database is filled before any
    // benchmark is registered.
    const BasesBench bases(dir);
    for (const auto &[nome, ligacao] : bases.Ligacoes())
        g_motores.push_back({nome, ligacao});
    for (Motor &m : g_motores)
        prepara(m);
    for (const Motor &m : g_motores) {
        for (const auto &[nome, f, vezes] :
             {std::tuple {"TextListing10k", &Listagem, 7}, std::tuple {"PlainRead10k", &LeituraSimples, 7},
              std::tuple {"Label", &Etiqueta, 30}}) {
            // Seven runs each for the listing and the plain read, thirty for the label; this name
            // is the key RatioReporter files each median under.
            RegistaRepetido(std::string(nome) + "/" + m.nome, vezes, benchmark::kMillisecond, f, &m);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nmedians, milliseconds (goals: listing under 1000, label under 50)\n%-12s %14s %12s %8s %8s\n",
                "engine", "listing 10k", "plain read", "ratio", "label");
    for (const Motor &m : g_motores) {
        // Looks a median up under the same benchmark/engine name given to RegistaRepetido.
        const auto t = [&](const char *nome) { return reporter.medians[std::string(nome) + "/" + m.nome]; };
        std::printf("%-12s %14.2f %12.2f %8.1f %8.2f\n", m.nome.c_str(), t("TextListing10k"), t("PlainRead10k"),
                    t("TextListing10k") / t("PlainRead10k"), t("Label"));
    }
    g_motores.clear();
    return 0;
}
