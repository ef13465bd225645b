/*
 * Tests the report that ar2004Mapas builds from a printable grid. It covers the pure helpers that
 * read SQL text and fill title keys, the layout read from Definicao() after PrinterDevice, and
 * full runs over the orders table on each engine, checked as PDF text read with Poppler, contents
 * entries, page items and a stored picture. Printer cases run against a fixed two-printer system
 * installed for the test's lifetime. Layout figures are in twips, and finished page items also
 * carry the fixture's 567 twip margin.
 */
#include "GridReportFixture.h"

#include "EngineFixture.h"
#include "ScriptedPrompter.h"
#include "base/FormatoPadrao.h"
#include "gridviews/cls2004ConfigMapa.h"
#include "gridviews/report/ar2004Mapas.h"
#include "platform/grid/GridLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/system/FontFamilies.h"
#include "platform/system/Printers.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Alias = QList<QPair<QString, QString>>;

namespace {

// The alias list for a three-column select; the term tests look select aliases up in it.
const Alias Aliases = ar2004Mapas::ConstroiAlias(QStringLiteral(
    "SELECT D.NomeCliente as Cliente, D.NumDocumento as Numero, ISNULL(D.Valor, 0) AS Valor FROM Docs D"));

// Page is zero-based. Every blank inside a line is removed too, so expected lines are compared
// without spaces.
QStringList PdfLines(Poppler::Document &pdf, int page)
{
    // Blanks are dropped: how many a text extractor puts between close items is its own.
    QStringList lines = pdf.page(page)->text(QRectF()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &l : lines)
        l.remove(u' ');
    return lines;
}

// True when `expected` appear in `lines` in that order (other lines may stand between).
::testing::AssertionResult InOrder(const QStringList &lines, const QStringList &expected)
{
    // at only moves forward and steps past each match, so two equal expected lines need two
    // separate occurrences in the page.
    qsizetype at = 0;
    for (QString e : expected) {
        e.remove(u' ');
        while (at < lines.size() && lines.at(at) != e)
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << e.toStdString() << "\" in\n"
                                                 << lines.join(u'\n').toStdString();
        ++at;
    }
    return ::testing::AssertionSuccess();
}

QString Money(double v)
{
    // Formats with "0.00", the format the fixture gives column Valor, so the expected text follows
    // whatever that formatting produces.
    return FormatValue(v, QStringLiteral("0.00"));
}

} // namespace

TEST(GridReportSql, AliasesOfTheSelectListAreUpperCaseAndParenthesised)
{
    ASSERT_EQ(Aliases.size(), 3);
    EXPECT_EQ(Aliases.at(0), (QPair<QString, QString> {"CLIENTE", "(D.NOMECLIENTE)"}));
    EXPECT_EQ(Aliases.at(1), (QPair<QString, QString> {"NUMERO", "(D.NUMDOCUMENTO)"}));
    EXPECT_EQ(Aliases.at(2), (QPair<QString, QString> {"VALOR", "(ISNULL(D.VALOR, 0))"}));
    // A select list without AS yields no aliases.
    EXPECT_TRUE(ar2004Mapas::ConstroiAlias(QStringLiteral("SELECT 1")).isEmpty());
    // The select list ends at the first " FROM ", even one of a subquery.
    EXPECT_EQ(ar2004Mapas::ConstroiAlias(QStringLiteral("SELECT a AS x, (SELECT MAX(b) FROM t) AS y FROM u")).size(),
              1);
}

struct TermCase
{
    const char *name;
    const char *qualifier;
    const char *field;
    const char *expected;
};

class GridReportTerm : public ::testing::TestWithParam<TermCase>
{
};

TEST_P(GridReportTerm, OrdersByTheColumnsSqlTerm)
{
    const TermCase &c = GetParam();
    // CampoQualificado takes the alias list, a qualifier and a field, and returns the term the
    // ORDER BY uses for that column.
    EXPECT_EQ(ar2004Mapas::CampoQualificado(Aliases, QLatin1String(c.qualifier), QLatin1String(c.field)),
              QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, GridReportTerm,
                         ::testing::Values(TermCase {"TableAlias", "W", "IdDoc", "W.IdDoc"},
                                           TermCase {"Expression", " (A + B) ", "Soma", "(A + B)"},
                                           TermCase {"SelectAlias", "", "cliente", "(D.NOMECLIENTE)"},
                                           TermCase {"PlainField", "  ", " Outro ", "Outro"},
                                           TermCase {"FilterMarkOrdersLikeNoQualifier", "-", "Numero",
                                                     "(D.NUMDOCUMENTO)"}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST(GridReportSql, OrderClauseTakesFourGroupLevelsThenTheOtherSortKeys)
{
    GridPrintSource g;
    // Seven plain columns F1 to F7 with no qualifier, so each term is the field name itself.
    for (int i = 1; i <= 7; ++i) {
        GridPrintColumn c;
        c.index = c.position = i;
        c.dataField = QStringLiteral("F%1").arg(i);
        g.columns.append(c);
    }
    // No groups and no sort keys give an empty string, not a bare ORDER BY.
    EXPECT_EQ(ar2004Mapas::ClausulaOrdem(g, {}), QString());
    g.sortKeys = {{6, 1}, {7, -1}};
    // A descending term carries a trailing blank, as does the clause when it ends in one.
    EXPECT_EQ(ar2004Mapas::ClausulaOrdem(g, {}), QStringLiteral(" ORDER BY F6, F7 DESC "));
    g.groups = {{1, 1}, {2, -1}, {3, 1}, {4, 1}, {5, 1}};
    // F5, the fifth group, is not ordered at all; sort keys on group columns 2 and 5 and on index
    // 9, which has no column, are dropped, so only F6 follows the four levels.
    g.sortKeys = {{5, 1}, {2, 1}, {6, 1}, {9, 1}};
    EXPECT_EQ(ar2004Mapas::ClausulaOrdem(g, {}), QStringLiteral(" ORDER BY F1, F2 DESC , F3, F4, F6"));
}

struct ConditionCase
{
    const char *name;
    const char *sql;
    const char *expected;
};

class GridReportCondition : public ::testing::TestWithParam<ConditionCase>
{
};

TEST_P(GridReportCondition, PrintsTheWhereCondition)
{
    QString sql = QLatin1String(GetParam().sql);
    // ExtraiCondicao reads the text after WHERE up to an end marker and trims it.
    EXPECT_EQ(ar2004Mapas::ExtraiCondicao(sql), QLatin1String(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridReportCondition,
    ::testing::Values(
        ConditionCase {"NoWhere", "SELECT a FROM t", ""},
        ConditionCase {"UntilOrderBy", " SELECT a FROM t WHERE a = 1 AND b > 2 ORDER BY a ", "a = 1 AND b > 2"},
        ConditionCase {"UntilHaving", "SELECT a FROM t WHERE a = 1 GROUP BY a HAVING COUNT(*) > 1", "a = 1 GROUP BY a"},
        ConditionCase {"LowerCaseOrderIsNotAnEnd", "select a from t where a = 1 order by a", "a = 1 order by a"}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(GridReportText, ConstantsReplaceTheirFirstOccurrenceInAnyCase)
{
    QString sql;
    GridReportContext ctx = GridReportFixture::Context(QString(), sql);
    // ano feeds ![A]; nomeMoeda feeds ![m], printed without its surrounding blanks.
    ctx.ano = QStringLiteral("2026");
    ctx.nomeMoeda = QStringLiteral(" Euro ");
    // An empty grid is enough for the text helpers, which only need the context.
    ar2004Mapas r(GridPrintSource(), ctx);
    // Only the first ![d] is replaced; the second stays as written.
    EXPECT_EQ(r.SubstituiConstantes(QStringLiteral("Dia ![d] por ![U] e ![d]")),
              QStringLiteral("Dia 14-12-2026 por ANA e ![d]"));
    EXPECT_EQ(r.SubstituiConstantes(QStringLiteral("![A]/![S] ![H] ![m]")),
              QStringLiteral("2026/15-12-2026 09:05 Euro"));
    // TextoOuNA gives "(n/a)" only for blank text; any other text keeps its blanks.
    EXPECT_EQ(ar2004Mapas::TextoOuNA(QStringLiteral("  ")), QStringLiteral("(n/a)"));
    EXPECT_EQ(ar2004Mapas::TextoOuNA(QStringLiteral(" x")), QStringLiteral(" x"));
    QString quebras = QStringLiteral("a\r\nb\nc");
    // Each CR and each LF becomes one blank, so "\r\n" leaves two blanks and a lone "\n" one.
    ar2004Mapas::LimpaQuebrasLinha(quebras);
    EXPECT_EQ(quebras, QStringLiteral("a  b c"));
}

// The keys are replaced in one pass over the title as written: a value that holds a later key
// (a user code, the year text) took that key's text in, and a title with a letter that grows
// when upper-cased ("ß") had its key cut at the wrong place.
TEST(GridReportText, AValueHoldingAKeyKeepsItAndEachKeyIsFoundWhereItStands)
{
    QString sql;
    GridReportContext ctx = GridReportFixture::Context(QString(), sql);
    ctx.ano = QStringLiteral("![u]");
    ctx.utilizador = QStringLiteral("x![M]");
    ctx.nomeMoeda = QStringLiteral(" Euro ");
    ar2004Mapas r(GridPrintSource(), ctx);
    // ano holds "![u]" and the user holds "![M]", yet both come out as given, and the repeated
    // ![A] stays, since only the first of each key is replaced.
    EXPECT_EQ(r.SubstituiConstantes(QStringLiteral("![A] ![U] ![M] ![A]")), QStringLiteral("![u] x![M] Euro ![A]"));
    // ß is kept as written and the keys after it are still found at their own places.
    EXPECT_EQ(r.SubstituiConstantes(QString::fromUtf8("Straße ![m] / ![d]")),
              QString::fromUtf8("Straße Euro / 14-12-2026"));
}

namespace {

// The column cells that the report built in its detail section, left to right.
QList<report::Control> Cells(ar2004Mapas &r)
{
    QList<report::Control> out;
    for (const report::Control &c : r.Definicao().detail.controls)
        if (!c.dataField.isEmpty() && c.dataField != QLatin1String("VerCorLetra"))
            out.append(c);
    return out;
}

GridPrintColumn Column(int index, double width, bool valueList = false)
{
    GridPrintColumn c;
    // Index and position are equal, so the columns print in index order, each with field and
    // caption "F" plus its index.
    c.index = c.position = index;
    c.width = width;
    c.dataField = QStringLiteral("F%1").arg(index);
    c.caption = c.dataField;
    c.hasValueList = valueList;
    return c;
}

} // namespace

TEST(GridReportLayout, HiddenAndTooWideColumnsAreSkippedAndTheNextOnesMoveUp)
{
    QString sql = QStringLiteral("SELECT * FROM t");
    GridPrintSource g;
    g.columns = {Column(1, 2000), Column(2, 1000), Column(3, 20000), Column(4, 1500)};
    g.columns[1].visible = false;
    g.groups = {{1, 1}, {2, 1}};
    // Column 2 is hidden and still the second group; column 3 is wider than the page.
    ar2004Mapas r(g, GridReportFixture::Context(QString(), sql));
    // An empty name lays the report out for the default printer; every layout test does this
    // before reading Definicao().
    r.PrinterDevice(QString());
    const QList<report::Control> cells = Cells(r);
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells.at(0).dataField, QStringLiteral("F1"));
    // Two group levels indent the first cell: 1 + 2 × 150 = 301.
    EXPECT_DOUBLE_EQ(cells.at(0).rect.left(), 301); // 1 + 150 for each of two levels
    EXPECT_EQ(cells.at(1).dataField, QStringLiteral("F4"));
    // F4 moves up to follow F1 directly: 301 + 2000 = 2301.
    EXPECT_DOUBLE_EQ(cells.at(1).rect.left(), 2301);
    // The hidden group column is still ordered, so grouping works without printing it.
    EXPECT_EQ(r.SQLRelatorio(), QStringLiteral("SELECT * FROM t ORDER BY F1, F2"));
}

TEST(GridReportLayout, AnEleventhValueListColumnIsLeftOutWhole)
{
    QString sql = QStringLiteral("SELECT * FROM t");
    GridPrintSource g;
    for (int i = 1; i <= 11; ++i)
        g.columns.append(Column(i, 500, true));
    g.columns.append(Column(12, 500));
    ar2004Mapas r(g, GridReportFixture::Context(QString(), sql));
    r.PrinterDevice(QString());
    const QList<report::Control> cells = Cells(r);
    // Only ten value-list columns are laid out; the eleventh adds no cell at all.
    ASSERT_EQ(cells.size(), 11);
    EXPECT_EQ(cells.at(9).dataField, QStringLiteral("F10"));
    EXPECT_EQ(cells.at(10).dataField, QStringLiteral("F12"));
    // No groups here, so F12 takes the eleventh slot at 1 + 10 × 500 = 5001.
    EXPECT_DOUBLE_EQ(cells.at(10).rect.left(), 5001);
}

struct LinesCase
{
    const char *name;
    // mode is the grid's gridLines, flag9 the ninth option character, and top and left the borders
    // expected on the cell.
    int mode;
    bool flag9;
    bool top, left;
};

class GridReportLines : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(GridReportLines, CellBordersFollowTheGridLineMode)
{
    QString sql = QStringLiteral("SELECT * FROM t");
    GridPrintSource g;
    g.columns = {Column(1, 1000)};
    g.gridLines = GetParam().mode;
    QString opcoes(40, u'0');
    // Index 8 is flag 9 counted from 1; with it off, no border is drawn even in mode -1.
    opcoes[8] = GetParam().flag9 ? u'1' : u'0';
    g.printerStrings[1] = opcoes;
    ar2004Mapas r(g, GridReportFixture::Context(QString(), sql));
    r.PrinterDevice(QString());
    const report::Border b = Cells(r).at(0).border;
    // Top and bottom always match each other, as do left and right.
    EXPECT_EQ(b.top.style != Qt::NoPen, GetParam().top);
    EXPECT_EQ(b.bottom.style != Qt::NoPen, GetParam().top);
    EXPECT_EQ(b.left.style != Qt::NoPen, GetParam().left);
    EXPECT_EQ(b.right.style != Qt::NoPen, GetParam().left);
    if (GetParam().top) {
        EXPECT_EQ(b.top.color, QColor(0xC0, 0xC0, 0xC0));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GridReportLines,
                         ::testing::Values(LinesCase {"All", -1, true, true, true},
                                           LinesCase {"None", 0, true, false, false},
                                           LinesCase {"Vertical", 1, true, false, true},
                                           LinesCase {"Horizontal", 2, true, true, false},
                                           LinesCase {"FlagOff", -1, false, false, false}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST(GridReportLayout, ASumUnderTwoLevelsGivesAGrandTotalAndASubtotalPerLevel)
{
    QString sql = QStringLiteral("SELECT * FROM t");
    GridPrintSource g = GridReportFixture::Grid();
    ar2004Mapas r(g, GridReportFixture::Context(QString(), sql));
    r.PrinterDevice(QString());
    // Lists each summary control as field/function/format so the three footers can be compared at
    // once.
    auto sums = [](const report::Section &s) {
        QStringList out;
        for (const report::Control &c : s.controls)
            if (c.summaryType != report::SummaryType::None)
                out << c.dataField + QStringLiteral("/") + QString::number(int(c.summaryFunc)) + QStringLiteral("/") +
                        c.outputFormat;
        return out;
    };
    // The count on Numero reads as function 2 with format "0", the sum on Valor as function 0 with
    // "0.00".
    const QStringList expected {"Numero/2/0", "Valor/0/0.00"};
    EXPECT_EQ(sums(r.Definicao().reportFooter), expected);
    EXPECT_EQ(sums(r.Definicao().groups[0].footer), expected);
    EXPECT_EQ(sums(r.Definicao().groups[1].footer), expected);
    // groups[2] exists in the definition but has no summaries, since the fixture has only two
    // levels.
    EXPECT_TRUE(sums(r.Definicao().groups[2].footer).isEmpty());
    // Each footer's last summary names its own level, 0 or 1, as the group it totals.
    EXPECT_EQ(r.Definicao().groups[0].footer.controls.last().summaryGroup, 0);
    EXPECT_EQ(r.Definicao().groups[1].footer.controls.last().summaryGroup, 1);
}

class GridReportRun : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // Every run test starts from the same 62 orders, whatever the engine.
        GridReportFixture::CreateOrders(Db());
        m_sql = GridReportFixture::Sql();
    }

    std::unique_ptr<ar2004Mapas> Report(GridPrintSource g = GridReportFixture::Grid())
    {
        // The context is built when Report is called, so a test may change m_sql first.
        return std::make_unique<ar2004Mapas>(std::move(g), GridReportFixture::Context(ConnectionText(), m_sql));
    }

    QString m_sql;
};

TEST_P(GridReportRun, ThePdfReadsAsTheGridShowsIt)
{
    auto r = Report();
    const report::ReportDocument doc = r->Run();
    // The list's line breaks are blanks in the report's SQL.
    EXPECT_EQ(r->SQLRelatorio(),
              QStringLiteral("SELECT E.Numero AS Numero, E.Cliente AS Cliente, E.Estado AS Estado,  E.Valor AS Valor, "
                             "E.Concluida AS Concluida, E.VerCorLetra AS VerCorLetra  FROM Encomendas E WHERE "
                             "E.Numero > 0 ORDER BY E.Cliente, (E.ESTADO), (E.NUMERO) DESC "));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grelha.pdf"));
    ASSERT_TRUE(report::WritePdf(doc, path));
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    ASSERT_EQ(doc.PageCount(), 2);

    const QStringList p1 = PdfLines(*pdf, 0);
    // Rows run in descending order, so Aberta's first row is number 12; "12 126.00" is the state's
    // count and sum, "24 252.00" the client's.
    EXPECT_TRUE(
        InOrder(p1,
                {"Carpintaria Teste Utilizador ANA", "ENCOMENDAS 14-12-2026", "E.Numero > 0",
                 "Estado Número Valor Feita", "Cliente: Cliente A", "Estado: Aberta", "Aberta 12 " + Money(10.5),
                 "12 " + Money(126), "Estado: Fechada", "12 " + Money(126), "24 " + Money(252), "Cliente: Cliente B",
                 "Estado: Aberta", "Aberta 25 " + Money(10.5), "Vorta Emitido: 14-12-2026 Pág. 1 de 2", "Marovell"}));
    // Worked totals on page two: client C has 12 + 2 = 14 rows summing 126.125, printed 126.12,
    // and the grand total has 5 × 12 + 2 = 62 rows summing 630.125, printed 630.12.
    const QStringList p2 = PdfLines(*pdf, 1);
    // Client B goes on over the page: its header prints again, marked as a continuation, and
    // the state's subtotal that did not fit follows. Two rows of 0.0625 make 0.125, which the
    // totals print rounded half to even; the grand total counts every row.
    EXPECT_TRUE(InOrder(p2,
                        {"ENCOMENDAS 14-12-2026", "Estado Número Valor Feita", "Cliente: Cliente B (Continuação)",
                         "12 " + Money(126), "Estado: Fechada", "Fechada 48 " + Money(10.5), "24 " + Money(252),
                         "Cliente: Cliente C", "Estado: Fechada", "Fechada 61 " + Money(0.0625), "2 " + Money(0.12),
                         "14 " + Money(126.12), "62 " + Money(630.12), "Vorta Emitido: 14-12-2026 Pág. 2 de 2"}));
}

TEST_P(GridReportRun, ContentsNestEachStateUnderItsClient)
{
    auto r = Report();
    const report::ReportDocument doc = r->Run();
    QStringList paths;
    for (const report::ContentsEntry &e : doc.contents)
        paths << e.path + QStringLiteral("@") + QString::number(e.page);
    EXPECT_EQ(paths,
              (QStringList {"Cliente A@0", "Cliente A\\Aberta@0", "Cliente A\\Fechada@0", "Cliente B@0",
                            "Cliente B\\Aberta@0", "Cliente B\\Fechada@1", "Cliente C@1", "Cliente C\\Aberta@1",
                            "Cliente C\\Fechada@1"}));
}

TEST_P(GridReportRun, AFlaggedRowPrintsRedAndTheNextOneInTheNormalColour)
{
    auto r = Report();
    const report::ReportDocument doc = r->Run();
    QList<QColor> colours;
    for (const report::PageItem &item : doc.pages.at(0).items)
        if (item.kind == report::PageItem::Kind::Text && item.rect.left() > 2000 && item.rect.left() < 3500 &&
            item.text.toInt() > 0 && item.font.bold() == false)
            colours << item.foreColor;
    // At least the twelve rows of client A, state 1, must be found.
    ASSERT_GE(colours.size(), 12);
    // Client A, state 1, descending numbers 12..1: number 3 is the row flagged red.
    EXPECT_EQ(colours.at(9), QColor(255, 0, 0));
    EXPECT_EQ(colours.at(8), QColor(Qt::black));
    EXPECT_EQ(colours.at(10), QColor(Qt::black));
}

TEST_P(GridReportRun, SummaryOnlyPrintsGroupsAndTotalsWithoutRows)
{
    GridPrintSource g = GridReportFixture::Grid();
    // Index 9 is flag 10, which drops the detail rows; without them everything fits on one page.
    g.printerStrings[1][9] = u'1';
    auto r = Report(g);
    const report::ReportDocument doc = r->Run();
    ASSERT_EQ(doc.PageCount(), 1);
    const QStringList texts = doc.PageTexts(0);
    EXPECT_FALSE(texts.contains(Money(10.5)));
    EXPECT_TRUE(texts.contains(QStringLiteral("Cliente: Cliente C")));
    EXPECT_TRUE(texts.contains(Money(630.12)));
}

TEST_P(GridReportRun, AFailingQueryIsShownAndTheReportStillOpens)
{
    m_sql = QStringLiteral("SELECT * FROM NaoExiste");
    auto r = Report();
    // Constructed before Run(), the call whose message it counts.
    ScriptedPrompter prompter;
    const report::ReportDocument doc = r->Run();
    // The query fails, yet the run still gives a one-page document.
    EXPECT_EQ(doc.PageCount(), 1);
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("FALHA AO LER OS DADOS DA LISTAGEM")});
}

TEST_P(GridReportRun, TheFirstPageMatchesTheStoredPicture)
{
    // Running on one engine is enough because the picture checks only drawing, not data access.
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "one engine is enough for the picture";
    auto r = Report();
    const report::ReportDocument doc = r->Run();
    const QImage page = report::RenderPage(doc, 0, 60);
    const QString stored = QStringLiteral(VORTA_TEST_DATA "/grid_report_page1.png");
    // With this variable set the stored picture is rewritten from the current page, and the
    // comparison then passes against itself.
    if (qEnvironmentVariableIsSet("VORTA_UPDATE_PICTURES"))
        page.save(stored);
    QImage expected(stored);
    ASSERT_FALSE(expected.isNull()) << "missing " << stored.toStdString();
    // Both images are put in the same format before scaling so their pixels compare channel by
    // channel.
    expected = expected.convertToFormat(page.format());
    ASSERT_EQ(expected.size(), page.size());
    // Compared a third of the size, averaged: a glyph drawn a fraction of a pixel aside does
    // not count, a missing line, cell, total or title does.
    const QSize small = page.size() / 3;
    const QImage a = page.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = expected.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // A pixel differs when its red, green and blue gaps add up to more than 96 of 765.
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > 96)
                ++differing;
        }
    // Fewer than 0.5 percent of the small image's pixels may differ.
    EXPECT_LT(double(differing) / (a.width() * a.height()), 0.005) << differing << " pixels differ";
}

VORTA_INSTANTIATE_ENGINES(GridReportRun);

TEST(GridReportSource, ReadsTheGridLayoutInTheReportsTerms)
{
    GridLayout layout;
    GridColumnLayout a;
    a.key = QStringLiteral("EST");
    a.index = 1;
    a.position = 2;
    a.dataField = QStringLiteral("Estado");
    a.valueList = {{QStringLiteral("Aberta"), 1, QStringLiteral("verde")}};
    a.valueListIcons = true;
    GridColumnLayout b;
    b.key = QStringLiteral("OK");
    b.index = 2;
    b.position = 1;
    b.dataType = GridDataType::Boolean;
    layout.columns = {a, b};
    GridSortKey g;
    g.columnKey = QStringLiteral("est");
    g.columnIndex = 9;
    g.order = -1;
    layout.groups = {g};
    layout.dataFont.name = QStringLiteral("DejaVu Sans");
    layout.dataFont.size = 10;
    layout.dataFont.bold = true;
    layout.print.printerStrings = {QStringLiteral("T"), QStringLiteral("01"), QStringLiteral("D")};
    QImage verde(4, 4, QImage::Format_RGB32);
    // Images are handed over by name; the report looks them up by the value list's key.
    const GridPrintSource s = GridPrintSource::FromLayout(layout, {{QStringLiteral("Verde"), verde}});
    ASSERT_EQ(s.columns.size(), 2);
    // A value-list column reads as type 1 and a Boolean one as type 3.
    EXPECT_EQ(s.columns.at(0).type, 1);
    EXPECT_TRUE(s.columns.at(0).hasValueList);
    EXPECT_EQ(s.columns.at(0).Entry(1)->text, QStringLiteral("Aberta"));
    EXPECT_EQ(s.columns.at(1).type, 3);
    // Position 1 belongs to column b, whose index is 2, since the positions are swapped.
    EXPECT_EQ(s.ColumnAtPosition(1)->index, 2);
    ASSERT_EQ(s.groups.size(), 1);
    // The group's key "est" matches column key "EST" regardless of case, and its index 9 is
    // ignored.
    EXPECT_EQ(s.groups.at(0).columnIndex, 1); // found by key, not by the stale index
    EXPECT_EQ(s.groups.at(0).order, -1);
    EXPECT_EQ(s.dataFont.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(s.dataFont.bold());
    EXPECT_EQ(s.printerStrings[1], QStringLiteral("01"));
    // " verde " finds the image given as "Verde": the name is trimmed and matched regardless of
    // case.
    EXPECT_FALSE(s.Image(QStringLiteral(" verde ")).isNull());
}

TEST_P(GridReportRun, IconsPutTheValuesPictureBeforeItsTextOnEveryRow)
{
    GridPrintSource g = GridReportFixture::Grid();
    // Index 18 is flag 19, which prints value-list pictures.
    g.printerStrings[1][18] = u'1';
    QImage aberta(8, 8, QImage::Format_RGB32);
    aberta.fill(Qt::green);
    g.columns[1].valueList[0].imageKey = QStringLiteral("ABERTA");
    g.images.insert(QStringLiteral("ABERTA"), aberta);
    auto r = Report(g);
    const report::ReportDocument doc = r->Run();
    int pictures = 0;
    for (const report::PageItem &item : doc.pages.at(0).items) {
        if (item.kind == report::PageItem::Kind::Image) {
            ++pictures;
            // The picture starts where the Estado cell does: margin 567 plus the two-level indent
            // of 301.
            EXPECT_DOUBLE_EQ(item.rect.left(), 567 + 301);
        }
        if (item.kind == report::PageItem::Kind::Text && item.text == QLatin1String("Aberta")) {
            // The text moves right by 285, the fixture's row height.
            EXPECT_DOUBLE_EQ(item.rect.left(), 567 + 301 + 285);
        }
    }
    // 12 rows of client A and 12 of client B are in state 1 on page one.
    EXPECT_EQ(pictures, 24); // the rows of state 1 on the first page
}

TEST_P(GridReportRun, LandscapeTakesItsPrintWidthFromTheTurnedPaper)
{
    GridPrintSource g = GridReportFixture::Grid();
    // Index 0 is flag 1, which turns the paper.
    g.printerStrings[1][0] = u'1';
    auto r = Report(g);
    const report::ReportDocument doc = r->Run();
    // The default paper's long side, 16838 twips, less both margins is the print width.
    EXPECT_DOUBLE_EQ(r->Definicao().PrintWidth(), 16838 - 2 * 567);
    const report::Control *titulo = r->Definicao().pageHeader.Find(QStringLiteral("txtTitulo"));
    EXPECT_DOUBLE_EQ(titulo->rect.width(), 16838 - 2 * 567);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largo.pdf"));
    ASSERT_TRUE(report::WritePdf(doc, path));
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    const QSizeF size = pdf->page(0)->pageSizeF();
    EXPECT_GT(size.width(), size.height());
    // PDF sizes are in points, twenty twips each, so the width is about 842.
    EXPECT_NEAR(size.width(), 16838 / 20.0, 1.0);
}

namespace {

// A print system with two printers: the default on Letter, the other on A3, each with a
// printable area inside unprintable borders.
struct TwoPrinters
{
    FixedPrinters printers;
    TwoPrinters()
    {
        // Sizes in twips: a Letter sheet of 12240 × 15840 and an A3 one of 16838 × 23811, each
        // with a printable rectangle inset from the edges.
        printers.printers = {{QStringLiteral("Escritorio"), {QSizeF(12240, 15840), QRectF(360, 300, 11520, 15000)}},
                             {QStringLiteral("Grande"), {QSizeF(16838, 23811), QRectF(200, 200, 16438, 23411)}}};
        printers.defaultName = QStringLiteral("Escritorio");
        Printers::Install(&printers);
    }
    // Uninstalling on destruction leaves no fixed printers for the tests that follow.
    ~TwoPrinters() { Printers::Install(nullptr); }
};

} // namespace

TEST(GridReportPrinter, TheTerminalsContextTakesTheDefaultPrintersPaper)
{
    TwoPrinters sistema;
    // The context takes the default printer's name and its paper size.
    const GridReportContext ctx = ar2004Mapas::ContextoTerminal(QString());
    EXPECT_EQ(ctx.impressoraPadrao, QStringLiteral("Escritorio"));
    EXPECT_EQ(ctx.papel.id(), QPageSize::Letter);
}

// Each print keeps the SQL of the list it was made for, whatever list is printed after it,
// and leaves the caller's text as it was.
TEST(GridReportText, EachReportPrintsTheSqlOfTheListItWasMadeFor)
{
    TwoPrinters sistema;
    const QString primeira = QStringLiteral("SELECT E.Numero AS Numero\r\nFROM Encomendas E WHERE E.Numero > 0");
    const QString segunda = QStringLiteral("SELECT E.Numero AS Numero FROM Encomendas E WHERE E.Numero < 0");
    ar2004Mapas r1(GridPrintSource(), ar2004Mapas::ContextoTerminal(primeira));
    ar2004Mapas r2(GridPrintSource(), ar2004Mapas::ContextoTerminal(segunda));
    // r2 is laid out first, so a shared SQL text would show up as r1 printing r2's query.
    r2.PrinterDevice(QString());
    r1.PrinterDevice(QString());
    // r1's "\r\n" became two blanks in its own copy; the last check shows primeira still holds it.
    EXPECT_EQ(r1.SQLRelatorio(), QStringLiteral("SELECT E.Numero AS Numero  FROM Encomendas E WHERE E.Numero > 0"));
    EXPECT_EQ(r2.SQLRelatorio(), segunda);
    EXPECT_TRUE(primeira.contains(QLatin1String("\r\n")));
}

TEST(GridReportPrinter, TheReportIsLaidOutOnThePaperOfThePrinterItPrintsOn)
{
    TwoPrinters sistema;
    QString sql = GridReportFixture::Sql();
    GridReportContext ctx = GridReportFixture::Context(QString(), sql);
    ctx.impressoraPadrao = Printers::Current().Default();
    struct Case
    {
        const char *printer;
        QPageSize::PageSizeId paper;
    };
    // An empty name uses the default printer's Letter; an unknown name falls back to A4.
    for (const Case c :
         {Case {"", QPageSize::Letter}, Case {"Grande", QPageSize::A3}, Case {"Desconhecida", QPageSize::A4}}) {
        ar2004Mapas r(GridReportFixture::Grid(), ctx);
        r.PrinterDevice(QLatin1String(c.printer));
        EXPECT_EQ(r.Definicao().pageSize.id(), c.paper) << c.printer;
        // The print width follows the paper: the page-number block ends at its right margin.
        const double largura = r.Definicao().PaperSize().width() - ctx.margens.left() - ctx.margens.right();
        EXPECT_DOUBLE_EQ(r.Definicao().pageFooter.Find(QStringLiteral("txtTotpag"))->rect.right(), largura)
            << c.printer;
    }
}

TEST(GridReportPrinter, TheModelsPrinterIsOneOfThePrintSystemsWithoutASourceOfItsOwn)
{
    TwoPrinters sistema;
    cls2004ConfigMapa modelo;
    modelo.setDeviceName(QStringLiteral("Grande"));
    EXPECT_EQ(modelo.DeviceName(), QStringLiteral("Grande"));
    modelo.setDeviceName(QStringLiteral("grande"));
    // The name is matched with its case, so "grande" is not found and the default printer is
    // taken.
    EXPECT_EQ(modelo.DeviceName(), QStringLiteral("Escritorio"));
}

TEST(GridReportLayout, ThePageBlockLeavesABlankBetweenDeAndThePageCount)
{
    QString sql = GridReportFixture::Sql();
    ar2004Mapas r(GridReportFixture::Grid(), GridReportFixture::Context(QString(), sql));
    r.PrinterDevice(QString());
    const report::Section &pf = r.Definicao().pageFooter;
    const report::Control *de = pf.Find(QStringLiteral("lbla"));
    const report::Control *total = pf.Find(QStringLiteral("txtTotpag"));
    // "de" as drawn, left-aligned in its label, and a blank of the count's font, in twips.
    const QFontMetricsF m(de->font);
    // The advance is in pixels; × 1440 / dpi turns it into twips.
    const double fimDe = de->rect.left() + m.horizontalAdvance(de->text) * 1440.0 / m.fontDpi();
    const QFontMetricsF mt(total->font);
    const double branco = mt.horizontalAdvance(QLatin1Char(' ')) * 1440.0 / mt.fontDpi();
    // 0.99 allows for rounding in the twip positions.
    EXPECT_GE(total->rect.left() - fimDe, branco * 0.99);
    EXPECT_LE(total->rect.right(), r.Definicao().PrintWidth() + 0.01);
}

TEST(GridReportFonts, TheDesignsWindowsFontsAreTheMetricCompatibleLiberationFamily)
{
    struct Case
    {
        const char *asked;
        const char *family;
    };
    // Names are matched after trimming and regardless of case; a family with no mapping comes back
    // unchanged.
    for (const Case c : {Case {"Arial", "Liberation Sans"}, Case {"MS Sans Serif", "Liberation Sans"},
                         Case {" times new roman", "Liberation Serif"}, Case {"Courier New", "Liberation Mono"},
                         Case {"DejaVu Sans", "DejaVu Sans"}})
        EXPECT_EQ(MetricFontFamily(QLatin1String(c.asked)), QLatin1String(c.family)) << c.asked;
    // The install step installs the family: the font drawn is that one, whatever else the
    // machine has (another package's fonts may also claim the name Arial).
    EXPECT_EQ(QFontInfo(report::DefaultFont()).family(), QStringLiteral("Liberation Sans"));
}
