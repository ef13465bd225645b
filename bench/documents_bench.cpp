// Loading a document type and taking a number, on SQLite and on PostgreSQL, next to plain
// Qt SQL doing the bare part of the same work (the type's row read whole; the counter
// moved by one UPDATE). Each figure is the median of 100 single calls. PostgreSQL runs
// when VORTA_BENCH_PG (else VORTA_TEST_PG) holds a connection string to a server where a
// database may be created.
#include "BasesBench.h"
#include "RatioReporter.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/DocumentDemo.h"
#include "documents/DocumentSchema.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// One engine: its name as used in the benchmark names, and its connection string.
struct Motor
{
    std::string nome;
    QString ligacao;
};

// The benchmarks receive pointers into this vector, so it is filled completely before
// registration, never grown afterwards, and cleared only at the end of main.
std::vector<Motor> g_motores;

// The LEFT JOIN keeps type 1's row even when it has no TipoDocAnexo row.
const QString selectTipo =
    QStringLiteral("SELECT T.*, TextoA, TextoB, TextoC FROM TipoDocumento AS T "
                   "LEFT JOIN TipoDocAnexo AS A ON T.IdTipoDoc = A.IdTipoDoc WHERE T.IdTipoDoc = 1");
// This moves the counter of type 2, the same type TiraNumero takes its numbers from.
const QString moveContador = QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = NumUltDoc + 1 WHERE IdTipoDoc = 2");

void prepara(const QString &ligacao)
{
    Connection db(ligacao, Connection::DefaultTimeout, Connection::Create::IfMissing);
    db.Open();
    BasesBench::CriaTabelas(db, {AddDocumentTables});
    SeedDemoDocuments(db);
}

void CarregaTipo(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    // The numbering object is built once, outside the loop, so each timed call only loads type 1.
    Cls2004Numeracao t(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.CarregaDocumento(1));
}

void LeituraSimples(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    // The plain read uses our connection's own QSqlDatabase, so both sides share the same link to
    // the server.
    QSqlDatabase qdb = db.Database();
    for (auto _ : state) {
        QSqlQuery q(qdb);
        q.setForwardOnly(true);
        q.exec(selectTipo);
        QList<QVariant> valores;
        // The column count comes from the result itself, since T.* may differ between builds of
        // the schema.
        const int colunas = q.record().count();
        while (q.next()) {
            for (int i = 0; i < colunas; ++i)
                valores.append(q.value(i));
        }
        benchmark::DoNotOptimize(valores.size());
    }
}

void TiraNumero(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    Cls2004Numeracao t(db);
    // Type 2 is loaded once before timing, so each iteration only takes a new number.
    t.CarregaDocumento(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.CarregaNovoNumero());
}

void ContadorSimples(benchmark::State &state, const Motor *m)
{
    Connection db(m->ligacao);
    db.Open();
    QSqlDatabase qdb = db.Database();
    for (auto _ : state) {
        QSqlQuery q(qdb);
        benchmark::DoNotOptimize(q.exec(moveContador));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The user code is set before any plant is prepared or any benchmark runs.
    UserTarvo().setCODIGO(QStringLiteral("SUP"));
    QTemporaryDir dir;
    const BasesBench bases(dir);
    for (const auto &[nome, ligacao] : bases.Ligacoes())
        g_motores.push_back({nome, ligacao});
    for (const Motor &m : g_motores)
        prepara(m.ligacao);

    for (const Motor &m : g_motores) {
        for (const auto &[nome, f] :
             {std::pair {"LoadType", &CarregaTipo}, std::pair {"PlainSelect", &LeituraSimples},
              std::pair {"TakeNumber", &TiraNumero}, std::pair {"PlainUpdate", &ContadorSimples}}) {
            // Each name has the form "LoadType/<engine>": one call, repeated 100 times, reported
            // in microseconds by its aggregates. RatioReporter keeps the median under that name.
            RegistaRepetido(std::string(nome) + "/" + m.nome, 100, benchmark::kMicrosecond, f, &m);
        }
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmedian of 100 calls, microseconds\n%-12s %12s %12s %12s %12s\n", "engine", "load type", "plain read",
                "take number", "plain update");
    for (const Motor &m : g_motores) {
        // Indexing medians with a name that is absent, for example a filtered-out benchmark,
        // inserts and returns 0.
        const auto t = [&](const char *nome) { return reporter.medians[std::string(nome) + "/" + m.nome]; };
        std::printf("%-12s %12.1f %12.1f %12.1f %12.1f   ratios %.2f %.2f\n", m.nome.c_str(), t("LoadType"),
                    t("PlainSelect"), t("TakeNumber"), t("PlainUpdate"), t("LoadType") / t("PlainSelect"),
                    t("TakeNumber") / t("PlainUpdate"));
    }
    // The engines are cleared before main returns, after every benchmark holding a pointer to them
    // has run.
    g_motores.clear();
    return 0;
}
