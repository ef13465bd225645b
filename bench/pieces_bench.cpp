// What the piece work screen of a type-0 station costs at a small plant and at a large one:
// opening the list of an order of 500 piece lines (the terminal's table made from the list
// query and read back) and a registration of one piece with the re-read of the list that
// follows it; and the first page of a 50-page drawing shown in the PDF layer. The table at
// the end gives the median of each at both sizes and their ratio, on SQLite and (with
// VORTA_BENCH_PG set to an administrator's connection string) on PostgreSQL. Goal: under
// 100 ms each, ratio under 1.5; the drawing under 300 ms.
//
// Sizes: VORTA_BENCH_SMALL (default 10000) and VORTA_BENCH_LARGE (default 1000000) piece
// lines, made afresh at every run by the plant generator.
#include "PlantGenerator.h"

#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/system/ProgramFolder.h"
#include "screens/pieces/ListaPecas.h"
#include "screens/pieces/RegistoPecas.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 20;
constexpr int LinesOfTheOrder = 500;
constexpr qint32 Terminal = 7;

struct Plant
{
    std::string engine;
    qint64 lines = 0;
    std::unique_ptr<Connection> db;
    qint32 order = 0;
};

std::map<std::string, std::map<std::string, std::map<qint64, std::vector<double>>>> g_times;

std::unique_ptr<Plant> makePlant(const std::string &engine, qint64 lines, const QString &folder)
{
    auto plant = std::make_unique<Plant>();
    plant->engine = engine;
    plant->lines = lines;
    plant->db = PlantGenerator::FreshDatabase(engine, folder, QStringLiteral("vorta_bench_pieces_%1").arg(lines));
    QElapsedTimer clock;
    clock.start();
    PlantGenerator::Generate(*plant->db, lines);
    Connection &db = *plant->db;
    // The generator makes the engine's tables; the list also reads these columns.
    const cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    if (!motor.ColumnExists(db, QStringLiteral("Documento"), QStringLiteral("NumDocumento")))
        db.Execute(QStringLiteral("ALTER TABLE Documento ADD NumDocumento INTEGER"));
    if (!motor.ColumnExists(db, QStringLiteral("Produto"), QStringLiteral("Obs4Produto")))
        db.Execute(QStringLiteral("ALTER TABLE Produto ADD Obs4Produto VARCHAR(50)"));
    // One order of 500 piece lines at CORTE, in line: the lines of 25 orders given to one.
    const qint32 first = PlantGenerator::Orders(lines) / 2;
    plant->order = first;
    const int orders = LinesOfTheOrder / PlantGenerator::PiecesPerOrder;
    db.Execute(
        QStringLiteral("UPDATE WorkPecaLinha SET IdDoc = ?, Estado = 0 WHERE IdDoc >= ? AND IdDoc < ? AND IdWPT = ?"),
        {first, first, first + orders, PlantGenerator::Corte});
    db.Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = 0 WHERE IdWPT = ? AND IdOrdem IN "
                              "(SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = ?)"),
               {PlantGenerator::Corte, first});
    db.Execute(QStringLiteral("INSERT INTO TabPrdPeca (CodPeca, DescPeca) SELECT 'P' || CAST(IdPeca AS VARCHAR(10)), "
                              "'Peça' FROM (SELECT DISTINCT IdPeca FROM WorkPecaLinha WHERE IdDoc = ?) AS X"),
               {first});
    // The piece types take the ids the lines name; the fixed plant's lines name no product.
    db.Execute(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, DescProduto, TipoProdProduto) "
                              "VALUES (999999, 'MDF19', 'Painel MDF 19 mm', 0)"));
    db.Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdPeca = (SELECT MIN(IdPeca) FROM TabPrdPeca), IdProd = 999999 "
                              "WHERE IdDoc = ?"),
               {first});
    std::fprintf(stderr, "%s plant of %lld piece lines made in %.1f s\n", engine.c_str(), static_cast<long long>(lines),
                 clock.elapsed() / 1000.0);
    return plant;
}

PedidoListaPecas pedido(const Plant &p)
{
    PedidoListaPecas r;
    r.DocID = p.order;
    r.IdWPT = PlantGenerator::Corte;
    return r;
}

void openList(benchmark::State &state, Plant *p)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ListaPecas::Construir(*p->db, Terminal, pedido(*p));
        const Recordset rows = ListaPecas::Ler(*p->db, Terminal);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rows.RecordCount() != LinesOfTheOrder) {
            state.SkipWithError("the order's list is not 500 lines");
            break;
        }
        state.SetIterationTime(s);
        g_times[p->engine]["open the list of 500 lines"][p->lines].push_back(s);
    }
}

void registerAndReread(benchmark::State &state, Plant *p)
{
    ListaPecas::Construir(*p->db, Terminal, pedido(*p));
    Recordset rows = ListaPecas::Ler(*p->db, Terminal);
    int row = 0;
    qint16 estado = 1;
    for (auto _ : state) {
        rows.Move(row++);
        const LinhaPeca l = LinhaPeca::Ler([&](const QString &c) { return rows.Text(c); });
        RegistoPecas registo(*p->db, Terminal);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = registo.GravarRegisto(l, Currency(1.0), 1, 0, estado);
        const Recordset again = ListaPecas::Ler(*p->db, Terminal);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError(qPrintable(registo.Mensagem()));
            break;
        }
        state.SetIterationTime(s);
        g_times[p->engine]["register one piece and re-read"][p->lines].push_back(s);
    }
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));

    // A drawing of 50 pages.
    const QString drawing = dir.filePath(QStringLiteral("drawing.pdf"));
    {
        QPdfWriter writer(drawing);
        writer.setPageSize(QPageSize(QPageSize::A3));
        QPainter painter(&writer);
        for (int i = 1; i <= 50; ++i) {
            if (i > 1)
                writer.newPage();
            for (int k = 0; k < 200; ++k)
                painter.drawLine(k * 20, 0, 4000 - k * 10, 5000);
            painter.drawText(200, 200, QStringLiteral("Folha %1").arg(i));
        }
    }
    std::vector<double> firstPage;
    benchmark::RegisterBenchmark(
        "PDF/first page of a 50-page drawing",
        [&](benchmark::State &s) {
            for (auto _ : s) {
                const auto start = std::chrono::steady_clock::now();
                PdfDocument doc;
                doc.Open(drawing);
                const QImage page = doc.Render(0, 96);
                const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (page.isNull()) {
                    s.SkipWithError("no page");
                    break;
                }
                s.SetIterationTime(t);
                firstPage.push_back(t);
            }
        })
        ->UseManualTime()
        ->Iterations(Runs)
        ->Unit(benchmark::kMillisecond);

    const qint64 small =
        qEnvironmentVariableIsSet("VORTA_BENCH_SMALL") ? qEnvironmentVariable("VORTA_BENCH_SMALL").toLongLong() : 10000;
    const qint64 large = qEnvironmentVariableIsSet("VORTA_BENCH_LARGE")
        ? qEnvironmentVariable("VORTA_BENCH_LARGE").toLongLong()
        : 1000000;
    std::vector<std::string> engines {"SQLite"};
    if (!qEnvironmentVariable("VORTA_BENCH_PG").isEmpty())
        engines.push_back("PostgreSQL");
    std::vector<std::unique_ptr<Plant>> plants;
    for (const std::string &engine : engines) {
        for (qint64 lines : {small, large}) {
            plants.push_back(makePlant(engine, lines, dir.path()));
            Plant *p = plants.back().get();
            const std::string prefix = engine + "/" + std::to_string(lines) + "/";
            benchmark::RegisterBenchmark((prefix + "open the list").c_str(),
                                         [p](benchmark::State &s) { openList(s, p); })
                ->UseManualTime()
                ->Iterations(Runs)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((prefix + "register and re-read").c_str(),
                                         [p](benchmark::State &s) { registerAndReread(s, p); })
                ->UseManualTime()
                ->Iterations(Runs)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nMedian of %d runs (ms) and ratio large/small plant\n", Runs);
    std::printf("%-12s %-34s %12s %12s %8s\n", "engine", "operation", "small", "large", "ratio");
    for (const auto &[engine, ops] : g_times)
        for (const auto &[op, sizes] : ops) {
            if (sizes.size() < 2)
                continue;
            const double a = median(sizes.begin()->second) * 1000, b = median(sizes.rbegin()->second) * 1000;
            std::printf("%-12s %-34s %9.2f ms %9.2f ms %8.2f\n", engine.c_str(), op.c_str(), a, b, a > 0 ? b / a : 0.0);
        }
    std::printf("(small = %lld, large = %lld piece lines)\n", static_cast<long long>(small),
                static_cast<long long>(large));
    std::printf("first page of a 50-page drawing: %.2f ms\n", median(firstPage) * 1000);
    plants.clear();
    benchmark::Shutdown();
    return 0;
}
