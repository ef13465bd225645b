// What the position work screen of stations of type 1 to 3 costs at a small plant and at a
// large one: opening the screen on an order of 50 positions at its last station (the
// terminal's positions table made from the list query and read back), one product
// registered with the re-read of the list that follows it, and the conclusion of the order
// at its last station with its production registration (documents written, stock posted;
// run in a transaction that is rolled back, so every run finds the same order). The table
// at the end gives the median of each at both sizes and their ratio, on SQLite and (with
// VORTA_BENCH_PG set to an administrator's connection string) on PostgreSQL. Goal: opening
// and re-reading under 100 ms, ratio under 1.5; the conclusion under 300 ms.
//
// Sizes: VORTA_BENCH_SMALL (default 10000) and VORTA_BENCH_LARGE (default 1000000) piece
// lines of the realistic plant, made afresh at every run by the plant generator.
#include "BasesBench.h"
#include "PlantGenerator.h"
#include "RatioReporter.h"
#include "ProductionPlant.h"

#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/ProgramFolder.h"
#include "production/ClsProdItens.h"
#include "production/clsMoveStockProducao.h"
#include "screens/pieces/ListaPecaPosListas.h"
#include "screens/pieces/ListaPecaPosTrabalho.h"
#include "terminal/Principal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 20;
constexpr int Positions = 50;
constexpr qint32 Exped = ProductionPlant::Exped;
const QString TabelaPosicoes = QStringLiteral("Z_PTGR00000007");
const QString TabelaPecas = QStringLiteral("Z_PTPE00000007");

struct Plant
{
    std::string engine;
    qint64 lines = 0;
    std::unique_ptr<Connection> db;
    qint32 order = 0;
    std::vector<std::pair<qint32, qint32>> positions; // IdLinha, IdWPeca at EXPED
};

TemposPorTamanho g_times;
std::map<std::string, std::string> g_refusals;

std::unique_ptr<Plant> makePlant(BasesBench &bases, const std::string &engine, qint64 lines)
{
    auto plant = std::make_unique<Plant>();
    plant->engine = engine;
    plant->lines = lines;
    plant->db = bases.Nova(engine, QStringLiteral("positions_%1").arg(lines));
    Connection &db = *plant->db;
    QElapsedTimer clock;
    clock.start();
    PlantGenerator::GenerateRealistic(db, lines, PlantGenerator::Filling::Bulk);
    ProductionPlant::CompleteSchema(db);
    const ProductionPlant::Order order = ProductionPlant::OrderAtTheLastStep(db, Positions, ContextoTrabalhoTerminal());
    plant->order = order.id;
    plant->positions = order.positions;
    std::fprintf(stderr, "%s plant of %lld piece lines made in %.1f s (order %d, %zu positions)\n", engine.c_str(),
                 static_cast<long long>(lines), clock.elapsed() / 1000.0, plant->order, plant->positions.size());
    return plant;
}

PedidoPosicoes pedido(const Plant &p)
{
    PedidoPosicoes r;
    r.tabela = TabelaPosicoes;
    r.docId = p.order;
    r.tipo = 2;
    r.idPosto = Exped;
    r.postoConcluir = true;
    return r;
}

void record(const Plant &p, const char *op, double seconds)
{
    g_times.Junta(p.engine, op, p.lines, seconds);
}

void openScreen(benchmark::State &state, Plant *p)
{
    g_times.Mede(
        state, p->engine, "open on 50 positions", p->lines,
        [&] { return CarregarTabelaPosicoes(*p->db, pedido(*p)).RecordCount() == Positions; },
        "the order's list is not 50 positions");
}

void registerAndReread(benchmark::State &state, Plant *p)
{
    CarregarTabelaPosicoes(*p->db, pedido(*p));
    PedidoPecas pecas;
    pecas.tabela = TabelaPecas;
    CarregarTabelaPecas(*p->db, pecas);
    ContextoEcraPecaPos ctx;
    ctx.cn = p->db.get();
    ctx.tabelaPecas = TabelaPecas;
    ctx.tabelaProduto = TabelaPosicoes;
    ctx.tipo = 2;
    ctx.idPosto = Exped;
    ctx.docId = p->order;
    ctx.trabalho = ContextoTrabalhoTerminal();
    size_t next = 0;
    for (auto _ : state) {
        const auto [linha, wpeca] = p->positions.at(next++ % p->positions.size());
        const auto start = std::chrono::steady_clock::now();
        const ResultadoTrabalho r = GravarRegistoProduto(ctx, p->order, linha, Exped, wpeca, Currency(1.0), 1);
        const Recordset again = LerPosicoes(*p->db, TabelaPosicoes);
        const double s = Segundos(start);
        if (!r.feito) {
            state.SkipWithError(qPrintable(r.mensagem));
            break;
        }
        state.SetIterationTime(s);
        record(*p, "register one product and re-read", s);
    }
}

void concludeWithProduction(benchmark::State &state, Plant *p)
{
    for (auto _ : state) {
        ClsProdItens engine(*p->db, ContextoTrabalhoTerminal());
        Transaction t(*p->db);
        const auto start = std::chrono::steady_clock::now();
        // What ConcluirEncomenda does at the last station, short of the commit; its two
        // halves are noted apart as well.
        const bool concluded = engine.ConcluirTodosProdutos(p->order, Exped, false, false) || engine.Tudofeito();
        const auto half = std::chrono::steady_clock::now();
        const bool done = concluded && engine.ProcessarStockEncomenda(p->order, DataTrabalho);
        const auto end = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(end - start).count();
        t.Rollback();
        if (!done) {
            g_refusals[p->engine] = engine.Mensagem().toStdString();
            state.SkipWithError(qPrintable(engine.Mensagem()));
            break;
        }
        state.SetIterationTime(s);
        record(*p, "conclude with production", s);
        record(*p, " - of it: the 50 positions", std::chrono::duration<double>(half - start).count());
        record(*p, " - of it: the production posting", std::chrono::duration<double>(end - half).count());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    clsMoveStockProducao::Instala();
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));
    DataTrabalho = QDate(2026, 12, 21);

    BasesBench bases(dir.path());
    std::vector<std::unique_ptr<Plant>> plants;
    for (const std::string &engine : BasesBench::Motores()) {
        for (qint64 lines : BasesBench::Tamanhos()) {
            plants.push_back(makePlant(bases, engine, lines));
            Plant *p = plants.back().get();
            const std::string prefix = engine + "/" + std::to_string(lines) + "/";
            RegistaCronometrado(prefix + "open on 50 positions", Runs, [p](benchmark::State &s) { openScreen(s, p); });
            RegistaCronometrado(prefix + "conclude with production", Runs,
                                [p](benchmark::State &s) { concludeWithProduction(s, p); });
            RegistaCronometrado(prefix + "register and re-read", Runs,
                                [p](benchmark::State &s) { registerAndReread(s, p); });
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    g_times.Imprime(Runs);
    for (const auto &[engine, text] : g_refusals)
        std::printf("%s: the conclusion was refused: %s\n", engine.c_str(), text.c_str());
    plants.clear();
    benchmark::Shutdown();
    return 0;
}
