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
#include "BasesBench.h"
#include "PlantGenerator.h"
#include "RatioReporter.h"

#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/system/ProgramFolder.h"
#include "screens/pieces/ListaPecas.h"
#include "screens/pieces/RegistoPecas.h"
#include "terminal/Principal.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

TemposPorTamanho g_times;

std::unique_ptr<Plant> makePlant(BasesBench &bases, const std::string &engine, qint64 lines)
{
    auto plant = std::make_unique<Plant>();
    plant->engine = engine;
    plant->lines = lines;
    plant->db = bases.Nova(engine, QStringLiteral("pieces_%1").arg(lines));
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
    g_times.Mede(
        state, p->engine, "open the list of 500 lines", p->lines,
        [&] {
            ListaPecas::Construir(*p->db, Terminal, pedido(*p));
            return ListaPecas::Ler(*p->db, Terminal).RecordCount() == LinesOfTheOrder;
        },
        "the order's list is not 500 lines");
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
        RegistoPecas registo(*p->db, Terminal, ContextoTrabalhoTerminal());
        const auto start = std::chrono::steady_clock::now();
        const bool ok = registo.GravarRegisto(l, Currency(1.0), 1, 0, estado);
        const Recordset again = ListaPecas::Ler(*p->db, Terminal);
        const double s = Segundos(start);
        if (!ok) {
            state.SkipWithError(qPrintable(registo.Mensagem()));
            break;
        }
        state.SetIterationTime(s);
        g_times.Junta(p->engine, "register one piece and re-read", p->lines, s);
    }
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
    RegistaCronometrado("PDF/first page of a 50-page drawing", Runs, [&](benchmark::State &s) {
        for (auto _ : s) {
            const auto start = std::chrono::steady_clock::now();
            PdfDocument doc;
            doc.Open(drawing);
            const QImage page = doc.Render(0, 96);
            const double t = Segundos(start);
            if (page.isNull()) {
                s.SkipWithError("no page");
                break;
            }
            s.SetIterationTime(t);
            firstPage.push_back(t);
        }
    });

    BasesBench bases(dir.path());
    std::vector<std::unique_ptr<Plant>> plants;
    for (const std::string &engine : BasesBench::Motores()) {
        for (qint64 lines : BasesBench::Tamanhos()) {
            plants.push_back(makePlant(bases, engine, lines));
            Plant *p = plants.back().get();
            const std::string prefix = engine + "/" + std::to_string(lines) + "/";
            RegistaCronometrado(prefix + "open the list", Runs, [p](benchmark::State &s) { openList(s, p); });
            RegistaCronometrado(prefix + "register and re-read", Runs,
                                [p](benchmark::State &s) { registerAndReread(s, p); });
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    g_times.Imprime(Runs);
    std::printf("first page of a 50-page drawing: %.2f ms\n", Mediana(firstPage) * 1000);
    plants.clear();
    benchmark::Shutdown();
    return 0;
}
