// The grid-view report of 10,000 rows in two group levels with totals, run and written as a
// PDF, on SQLite and (when VORTA_BENCH_PG holds a connection string) on PostgreSQL. The
// baseline draws the same rows' texts straight onto a PDF writer, one line each, without
// groups, totals, borders or page furniture. Five repetitions each; the medians and their
// ratio are printed at the end, with the page count. Goal: under 2 s for the report.
#include "BasesBench.h"
#include "RatioReporter.h"
#include "gridviews/report/ar2004Mapas.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportPainter.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Every benchmark uses the same row count, and the summary prints it next to the page count.
constexpr int Rows = 10000;
// Points at main's temporary folder, so it is valid only while main runs; both PDF benchmarks
// write into it and overwrite their own file on each iteration.
QTemporaryDir *g_dir = nullptr;
// The baseline always reads from this connection, whichever engines the grid report runs on.
QString g_sqlite;
// Holds the page count of the last report run, for the summary printed after the benchmarks.
int g_pages = 0;

void CreateData(const QString &connection)
{
    Connection db(connection);
    db.Open();
    // VerCorLetra is selected by the report query but not by the baseline, and the grid defines no
    // column for it.
    db.Execute(QStringLiteral("CREATE TABLE BenchEncomendas (Numero INTEGER, Cliente VARCHAR(40), Estado INTEGER, "
                              "Artigo VARCHAR(40), Valor NUMERIC(19,4), VerCorLetra INTEGER)"));
    db.BeginTrans();
    // Example: i = 41 gives Numero 42, Cliente "Cliente 01", Estado 2, Artigo "Artigo 41", Valor
    // 10.25. Cliente repeats every 40 rows and Estado every 5, so both group levels have several
    // rows. VerCorLetra is 1 on every 50th row, which is 200 of the 10,000.
    for (int i = 0; i < Rows; ++i)
        db.Execute(QStringLiteral("INSERT INTO BenchEncomendas VALUES (?, ?, ?, ?, ?, ?)"),
                   {i + 1, QStringLiteral("Cliente %1").arg(i % 40, 2, 10, QChar(u'0')), i % 5 + 1,
                    QStringLiteral("Artigo %1").arg(i % 313), (i % 977) * 0.25, i % 50 == 0 ? 1 : 0});
    // One transaction for all 10,000 inserts.
    db.CommitTrans();
}

GridPrintSource Grid()
{
    GridPrintSource g;
    // The returned pointer is used only before the next add, because appending to columns may move
    // its elements.
    auto add = [&g](int index, const char *field, double width, int total, const char *format) {
        GridPrintColumn c;
        c.index = c.position = index;
        c.caption = c.dataField = QLatin1String(field);
        c.width = width;
        c.totalFunction = total;
        c.format = QLatin1String(format);
        g.columns.append(c);
        return &g.columns.last();
    };
    add(1, "Cliente", 2500, 0, "")->groupPrefix = QStringLiteral("Cliente: ");
    GridPrintColumn *estado = add(2, "Estado", 1500, 0, "");
    estado->groupPrefix = QStringLiteral("Estado: ");
    estado->hasValueList = true;
    // Maps the stored values 1 to 5 to the captions "Estado 1" to "Estado 5".
    for (int v = 1; v <= 5; ++v)
        estado->valueList.append({QStringLiteral("Estado %1").arg(v), v, QString()});
    add(3, "Numero", 1200, 1, "0");
    add(4, "Artigo", 2500, 0, "");
    add(5, "Valor", 1600, 2, "#,##0.00");
    // The groups refer to column indexes 1 (Cliente) and 2 (Estado), and the sort key refers to
    // index 3 (Numero).
    g.groups = {{1, 1}, {2, 1}};
    g.sortKeys = {{3, 1}};
    QString opcoes(40, u'0');
    // The flags count from 1, so flag 3 sets the character at index 2 of the 40-character string.
    for (int flag : {3, 9, 11, 20, 21})
        opcoes[flag - 1] = u'1';
    g.printerStrings = {QStringLiteral("ENCOMENDAS"), opcoes, QStringLiteral("![D]")};
    return g;
}

void GridReportPdf(benchmark::State &state, QString connection)
{
    for (auto _ : state) {
        // A fresh context and report are built on every iteration, so each timing covers query,
        // layout and PDF writing.
        GridReportContext ctx;
        ctx.connectionString = connection;
        ctx.sql = QStringLiteral("SELECT Numero, Cliente, Estado, Artigo, Valor, VerCorLetra FROM BenchEncomendas");
        ctx.dataTrabalho = QDate(2026, 12, 14);
        ar2004Mapas report(Grid(), ctx);
        const report::ReportDocument doc = report.Run();
        if (!report::WritePdf(doc, g_dir->filePath(QStringLiteral("bench.pdf"))))
            state.SkipWithError("PDF not written");
        g_pages = doc.PageCount();
        state.counters["pages"] = doc.PageCount();
    }
}

void PlainPdf(benchmark::State &state)
{
    for (auto _ : state) {
        Connection db(g_sqlite);
        // Sorting the rows by Cliente, Estado and Numero puts them in the order the grouped report
        // shows.
        Recordset rs = db.Query(QStringLiteral("SELECT Numero, Cliente, Estado, Artigo, Valor FROM BenchEncomendas "
                                               "ORDER BY Cliente, Estado, Numero"));
        QPdfWriter writer(g_dir->filePath(QStringLiteral("plain.pdf")));
        writer.setResolution(600);
        QPainter p(&writer);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(67);
        p.setFont(font);
        // All values are in writer units at 600 per inch, so each margin is 500 / 600 ≈ 0.83 inch.
        const int rowHeight = 119, top = 500, bottom = writer.height() - 500;
        int y = top;
        for (int r = 0; r < rs.RecordCount(); ++r) {
            // The test runs before drawing, so a row that would cross the bottom margin starts a
            // new page at top.
            if (y + rowHeight > bottom) {
                writer.newPage();
                y = top;
            }
            // Column c starts at x = 300 + 900·c and is 880 wide, so column 4 ends at 4780, with a
            // gap of 20 between columns.
            for (int c = 0; c < 5; ++c)
                p.drawText(QRect(300 + c * 900, y, 880, rowHeight), Qt::AlignVCenter, Recordset::ToText(rs.At(r, c)));
            y += rowHeight;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Unless the caller picks a platform, QApplication starts offscreen, which lets fonts and PDF
    // painting work without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    const BasesBench bases(dir);
    g_sqlite = bases.Ligacoes().front().second;
    for (const auto &[engine, text] : bases.Ligacoes()) {
        // The table is created and filled on each engine before its benchmark is registered.
        CreateData(text);
        RegistaRepetido("GridReportPdf/" + engine, 5, benchmark::kMillisecond, GridReportPdf, text);
    }
    RegistaRepetido("PlainPdf/SQLite", 5, benchmark::kMillisecond, PlainPdf);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A median of 0 or less is treated as "not run", so an engine without a connection gets no
    // line, and a plain median of 0 prints a ratio of 0.
    const auto median = [&](const std::string &name) { return reporter.Median(name); };
    const double plain = median("PlainPdf/SQLite");
    std::printf("\ngrid-view report, %d rows, two group levels, to PDF: %d pages\n", Rows, g_pages);
    for (const char *engine : {"SQLite", "PostgreSQL"}) {
        const double t = median(std::string("GridReportPdf/") + engine);
        if (t > 0)
            std::printf("  %-10s median of 5: %.0f ms (ratio to plain PDF drawing: %.2f)\n", engine, t,
                        plain > 0 ? t / plain : 0.0);
    }
    std::printf("  plain PDF drawing of the same rows: %.0f ms\n", plain);
    return 0;
}
