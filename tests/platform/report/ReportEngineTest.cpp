/*
 * Exercises the banded report engine, its painter, its exporters and its viewer through gtest
 * cases built on small recordsets read from private in-memory SQLite databases. Helpers build
 * controls and a two-level sales report, RunReport lays a definition over a recordset into a
 * ReportDocument of pages of placed items, and each test reads that document back through
 * PageTexts, page items, rendered images, written files or the viewer's widgets. Most geometric
 * expectations are in twips on an A4 page with 1440-twip margins, so the page body is 16838 - 2 x
 * 1440 = 13958 twips high. The export cases lean on fault helpers that cap file size, fill a small
 * disk or leave links dangling, and on Poppler to read written PDFs back.
 */
#include "platform/db/Recordset.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ui/ReportViewer.h"
#include "DiskFault.h"
#include "QtPrinters.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QTransform>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUuid>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace report;

namespace {

// Rows of a query on a private in-memory SQLite database: the engine only needs an ordered
// recordset.
Recordset Rows(const QStringList &statements, const QString &select)
{
    // A fresh UUID names the connection, so each call opens its own database and never finds a
    // connection of the same name still registered from an earlier call.
    const QString name = QUuid::createUuid().toString();
    Recordset rs;
    {
        // The handle lives only inside this block because Qt warns when removeDatabase runs while
        // a QSqlDatabase for that name is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        // EXPECT rather than ASSERT: gtest's ASSERT macros cannot be used in a function that
        // returns a value, so a failure is recorded and the helper carries on with whatever rows
        // it got.
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &s : statements)
            EXPECT_TRUE(q.exec(s)) << s.toStdString();
        // The select runs after every set-up statement, so the recordset holds its rows in its own
        // ORDER BY.
        EXPECT_TRUE(q.exec(select));
        rs = Recordset::FromQuery(q);
    }
    // Runs after the block has destroyed the last handle, as the comment above the block requires.
    QSqlDatabase::removeDatabase(name);
    return rs;
}

// Three regions, two towns each, five rows a town: 30 rows.
Recordset Sales()
{
    QStringList s {QStringLiteral("CREATE TABLE t (region TEXT, town TEXT, n INTEGER, amount REAL)")};
    // n numbers every inserted row from 0 to 29, so row k has amount 1.5k; the subtotals and the
    // grand total the tests expect follow from that.
    int n = 0;
    for (const char *region : {"North", "South", "West"})
        for (const char *town : {"Alpha", "Beta"})
            for (int i = 0; i < 5; ++i, ++n)
                s << QStringLiteral("INSERT INTO t VALUES ('%1', '%2', %3, %4)")
                         .arg(QLatin1String(region), QLatin1String(town))
                         .arg(n)
                         .arg(n * 1.5);
    // Ordering by region, town and n keeps each group's rows next to one another, so each region
    // and each town breaks exactly once.
    return Rows(s, QStringLiteral("SELECT * FROM t ORDER BY region, town, n"));
}

// Every plain control sits at the top of its section and is 240 twips high; only its left edge and
// width vary.
Control Text(const QString &name, double x, double w, const QString &text = {})
{
    Control c;
    c.name = name;
    c.rect = QRectF(x, 0, w, 240);
    c.text = text;
    return c;
}

// Field controls are 1500 twips wide; the tests read the row's value of field back from them.
Control Bound(const QString &name, double x, const QString &field)
{
    Control c = Text(name, x, 1500);
    c.kind = ControlKind::Field;
    c.dataField = field;
    return c;
}

// All summaries sit at x 6000 and share the name "sum". group is the group level a subtotal
// belongs to (0 the region, 1 the town in SalesReport); grand and page totals pass -1.
Control Summary(const QString &field, SummaryType type, int group, SummaryFunc f = SummaryFunc::Sum)
{
    Control c = Bound(QStringLiteral("sum"), 6000, field);
    c.summaryType = type;
    c.summaryGroup = group;
    c.summaryFunc = f;
    return c;
}

// A small banded report: page header, region and town groups with subtotals, detail rows
// of 1000 twips so that few fit a page, page footer "Page n of N", grand total.
struct SalesReport
{
    // The definition each test may still change before running it.
    ReportDefinition def;
    // repeatRegion decides whether the region header prints again, marked as continued, on a page
    // its group carries on to.
    SalesReport(bool repeatRegion)
    {
        def.caption = QStringLiteral("Sales");
        def.pageHeader.height = 400;
        // The title opens every page, so the tests look for body texts from index 1 on.
        def.pageHeader.Add(Text(QStringLiteral("title"), 0, 4000, QStringLiteral("SALES BY TOWN")));
        def.groups.resize(2);
        GroupLevel &region = def.groups[0];
        region.header.height = 300;
        region.header.groupField = QStringLiteral("region");
        region.header.repeat = repeatRegion ? GroupRepeat::OnPage : GroupRepeat::None;
        region.header.Add(Bound(QStringLiteral("r"), 0, QStringLiteral("region")));
        // A repeated printing only marks the text as continued and returns before adding contents,
        // so the contents name each region once, at the page of its fresh header.
        region.header.onFormat = [](FormatEvent &e) {
            Control *c = e.section.Find(QStringLiteral("r"));
            if (e.repeated) {
                c->text = c->text + QStringLiteral(" (cont.)");
                return;
            }
            // Records the region's name as a top-level contents path, tied to the page this header
            // prints on.
            e.addContents(c->text);
        };
        region.footer.height = 300;
        region.footer.Add(Text(QStringLiteral("l"), 0, 2000, QStringLiteral("Region total")));
        // Subtotal of amount over the region group (level 0).
        region.footer.Add(Summary(QStringLiteral("amount"), SummaryType::SubTotal, 0));
        GroupLevel &town = def.groups[1];
        town.header.height = 300;
        town.header.groupField = QStringLiteral("town");
        town.header.Add(Bound(QStringLiteral("t"), 300, QStringLiteral("town")));
        // The town's contents path takes the region from the current row rather than from the
        // region header, giving paths such as "North\Alpha" that the viewer nests under their
        // region.
        town.header.onFormat = [](FormatEvent &e) {
            if (!e.repeated)
                e.addContents(Recordset::ToText(e.data.At(e.row, e.data.FieldIndex(QStringLiteral("region")))) +
                              QStringLiteral("\\") + e.section.Find(QStringLiteral("t"))->text);
        };
        town.footer.height = 300;
        // Subtotal over the town group (level 1): for North/Alpha, 1.5 x (0+1+2+3+4) = 15.
        town.footer.Add(Summary(QStringLiteral("amount"), SummaryType::SubTotal, 1));
        // Rows of 1000 twips let only about a dozen rows fit a page, so the 30 rows with their
        // headers and footers need several pages.
        def.detail.height = 1000;
        def.detail.Add(Bound(QStringLiteral("n"), 600, QStringLiteral("n")));
        def.pageFooter.height = 300;
        // The page-number control has no text of its own; pageField makes the engine print the
        // page's number in it.
        Control page = Text(QStringLiteral("p"), 0, 500);
        page.kind = ControlKind::Field;
        page.pageField = PageField::PageNumber;
        // The footer reads "Page", number, "of", count from left to right; tests take its last
        // four texts in that order.
        def.pageFooter.Add(Text(QStringLiteral("pl"), 0, 500, QStringLiteral("Page")));
        page.rect.moveLeft(600);
        def.pageFooter.Add(page);
        def.pageFooter.Add(Text(QStringLiteral("of"), 1200, 300, QStringLiteral("of")));
        // The count control is a copy of the number control moved right, so only its pageField
        // differs.
        Control count = page;
        count.pageField = PageField::PageCount;
        count.rect.moveLeft(1600);
        def.pageFooter.Add(count);
        def.reportFooter.height = 300;
        // The grand total prints once, after the last row, on the last page.
        def.reportFooter.Add(Summary(QStringLiteral("amount"), SummaryType::GrandTotal, -1));
    }
};

// The page's texts in the order the page holds its items.
QStringList Joined(const ReportDocument &doc, int page)
{
    return doc.PageTexts(page);
}

} // namespace

TEST(ReportEngine, PagesCarryGroupsSubtotalsAndPageCountOfTheLastPage)
{
    SalesReport r(true);
    // Region headers repeat here, so pages begun inside a region open with its continued header.
    const ReportDocument doc = RunReport(r.def, Sales());
    // A4 minus 1440 margins and header/footer leaves 13,698 twips: at most 13 rows a page.
    ASSERT_GE(doc.PageCount(), 3);
    // Every footer must show the final count, including pages finished before that count was
    // known.
    const QString count = QString::number(doc.PageCount());
    for (int p = 0; p < doc.PageCount(); ++p) {
        const QStringList texts = Joined(doc, p);
        EXPECT_EQ(texts.first(), QStringLiteral("SALES BY TOWN")) << p;
        // The last four texts of each page are its footer, numbered p + 1 since pages count from
        // 0.
        EXPECT_EQ(texts.mid(texts.size() - 4),
                  (QStringList {QStringLiteral("Page"), QString::number(p + 1), QStringLiteral("of"), count}));
    }
    const QStringList first = Joined(doc, 0);
    // After the title, the first page opens with the region header and then the town header.
    EXPECT_EQ(first.at(1), QStringLiteral("North"));
    EXPECT_EQ(first.at(2), QStringLiteral("Alpha"));
    // Subtotal of North/Alpha: rows 0..4 amount 1.5 * (0+1+2+3+4) = 15.
    EXPECT_TRUE(first.contains(QStringLiteral("15")));
    // The grand total of 1.5 * (0 + ... + 29) = 652.5 ends the last page.
    const QStringList last = Joined(doc, doc.PageCount() - 1);
    // The grand total is fifth from the end because the four footer texts follow it.
    EXPECT_EQ(last.at(last.size() - 5), QStringLiteral("652.5"));
}

TEST(ReportEngine, ARepeatedHeaderOpensTheFollowingPageOnlyWhileItsGroupGoesOn)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    int repeats = 0;
    for (int p = 1; p < doc.PageCount(); ++p) {
        // Index 1 is the first text after the title: a continued region header if one opens the
        // page.
        const QStringList texts = Joined(doc, p);
        if (texts.at(1).endsWith(QStringLiteral(" (cont.)")))
            ++repeats;
    }
    // At least one region runs over a page break, so at least one page must open continued.
    EXPECT_GE(repeats, 1);
    // Without repeat, no page may carry a continued header at all.
    SalesReport plain(false);
    const ReportDocument none = RunReport(plain.def, Sales());
    for (int p = 0; p < none.PageCount(); ++p)
        for (const QString &t : Joined(none, p))
            EXPECT_FALSE(t.endsWith(QStringLiteral(" (cont.)")));
}

TEST(ReportEngine, ContentsHoldEachFreshHeaderOnceWithItsPage)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    QStringList paths;
    // Each entry's last path segment, such as "Alpha" from "North\Alpha", must be among the texts
    // of the page the entry names.
    for (const ContentsEntry &e : doc.contents) {
        paths << e.path;
        EXPECT_TRUE(doc.PageTexts(e.page).contains(e.path.section(u'\\', -1))) << e.path.toStdString();
    }
    // Regions and towns appear in data order, each fresh header once; repeated printings add
    // nothing.
    EXPECT_EQ(paths,
              (QStringList {"North", "North\\Alpha", "North\\Beta", "South", "South\\Alpha", "South\\Beta", "West",
                            "West\\Alpha", "West\\Beta"}));
}

// One summary function and the text its grand total must print; name names the test instance.
struct SummaryCase
{
    const char *name;
    SummaryFunc func;
    QString expected;
};

class SummaryFunctions : public ::testing::TestWithParam<SummaryCase>
{
};

TEST_P(SummaryFunctions, SkipNullsAndTakeTheWholeRange)
{
    // Values 4, NULL, 1.5, 4, -2: the NULL is skipped, leaving four values with sum 7.5 and mean
    // 1.875. Squared deviations add up to 24.1875, which is 8.0625 over three and 6.046875 over
    // four; the distinct values 4, 1.5 and -2 sum to 3.5.
    const Recordset rows = Rows({QStringLiteral("CREATE TABLE v (x REAL)"),
                                 QStringLiteral("INSERT INTO v VALUES (4), (NULL), (1.5), (4), (-2)")},
                                QStringLiteral("SELECT x FROM v"));
    ReportDefinition def;
    def.reportFooter.height = 300;
    // With only a report footer, the single page holds exactly one text, the summary.
    def.reportFooter.Add(Summary(QStringLiteral("x"), SummaryType::GrandTotal, -1, GetParam().func));
    const ReportDocument doc = RunReport(def, rows);
    EXPECT_EQ(doc.PageTexts(0), QStringList {GetParam().expected});
}

// The fourth argument names each instance after its case, so a failure shows the function's name.
INSTANTIATE_TEST_SUITE_P(
    Functions, SummaryFunctions,
    ::testing::Values(SummaryCase {"Sum", SummaryFunc::Sum, QStringLiteral("7.5")},
                      SummaryCase {"Average", SummaryFunc::Average, QStringLiteral("1.875")},
                      SummaryCase {"Count", SummaryFunc::Count, QStringLiteral("4")},
                      SummaryCase {"Minimum", SummaryFunc::Minimum, QStringLiteral("-2")},
                      SummaryCase {"Maximum", SummaryFunc::Maximum, QStringLiteral("4")},
                      SummaryCase {"Variance", SummaryFunc::Variance, QStringLiteral("8.0625")},
                      SummaryCase {"VarianceP", SummaryFunc::VarianceP, QStringLiteral("6.046875")},
                      SummaryCase {"DistinctSum", SummaryFunc::DistinctSum, QStringLiteral("3.5")},
                      SummaryCase {"DistinctCount", SummaryFunc::DistinctCount, QStringLiteral("3")}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(ReportEngine, DeviationsAreTheRootsOfTheVariancesAndNeedTwoValuesForASample)
{
    // Feeds the values straight to a default accumulator, without the engine, and returns what
    // Result gives.
    const auto of = [](SummaryFunc f, std::initializer_list<double> xs) {
        std::unique_ptr<SummaryAccumulator> acc = MakeDefaultAccumulator(f);
        for (double x : xs)
            acc->Add(x);
        return acc->Result();
    };
    // The same four values as the report case without the NULL, so the deviations are the roots of
    // 8.0625 and 6.046875.
    EXPECT_NEAR(of(SummaryFunc::StdDev, {4, 1.5, 4, -2}).toDouble(), std::sqrt(8.0625), 1e-12);
    EXPECT_NEAR(of(SummaryFunc::StdDevP, {4, 1.5, 4, -2}).toDouble(), std::sqrt(6.046875), 1e-12);
    // Large amounts close together: no cancellation.
    EXPECT_NEAR(of(SummaryFunc::VarianceP, {1e9 + 1, 1e9 + 2, 1e9 + 3}).toDouble(), 2.0 / 3.0, 1e-6);
    // A sample of one value has no degrees of freedom, so the sample deviation is invalid, while
    // the population deviation of one value is 0.
    EXPECT_FALSE(of(SummaryFunc::StdDev, {5}).isValid());
    EXPECT_EQ(of(SummaryFunc::StdDevP, {5}).toDouble(), 0.0);
}

TEST(ReportEngine, ANewPageBeforeEachGroupAndASectionTallerThanAPageStillEnd)
{
    // No repeat, so a page's second text is either a fresh header or a row.
    SalesReport r(false);
    r.def.groups[0].header.newPageBefore = true;
    const ReportDocument doc = RunReport(r.def, Sales());
    // Each region starts a page: every region's first page opens with its name.
    QStringList openers;
    // Index 1 is the first text after the title on each page.
    for (int p = 0; p < doc.PageCount(); ++p)
        openers << doc.PageTexts(p).at(1);
    for (const char *region : {"North", "South", "West"})
        EXPECT_TRUE(openers.contains(QLatin1String(region))) << region;

    // A detail of 40000 twips is almost three times the 13958-twip body; each row takes a page of
    // its own and the run must stop after the 30 rows instead of breaking again and again.
    ReportDefinition tall;
    tall.detail.height = 40000;
    tall.detail.Add(Bound(QStringLiteral("n"), 0, QStringLiteral("n")));
    const ReportDocument clipped = RunReport(tall, Sales());
    EXPECT_EQ(clipped.PageCount(), 30);
}

TEST(ReportEngine, AHandlerThatHidesTheSectionDecidesBeforeThePageBreaks)
{
    // Details of 1000 twips: with every second row hidden by its handler, the pages hold
    // twice as many rows as when the break was decided before the handler ran.
    const auto pagesOf = [](bool hideOdd) {
        ReportDefinition def;
        def.detail.height = 1000;
        def.detail.Add(Bound(QStringLiteral("n"), 0, QStringLiteral("n")));
        // Odd rows hide themselves inside the handler, so the break has to be decided with the
        // visibility the handler leaves.
        def.detail.onFormat = [hideOdd](FormatEvent &e) { e.section.visible = !(hideOdd && e.row % 2 == 1); };
        const ReportDocument doc = RunReport(def, Sales());
        QList<int> rowsPerPage;
        for (int p = 0; p < doc.PageCount(); ++p)
            rowsPerPage << int(doc.PageTexts(p).size());
        return rowsPerPage;
    };
    const QList<int> all = pagesOf(false);
    const QList<int> half = pagesOf(true);
    ASSERT_GT(all.size(), 1);
    EXPECT_EQ(half.first(), all.first()) << "a page is filled by the rows shown";
    // 13 rows fit a page: all 30 rows make 13, 13 and 4, three pages; the 15 rows shown make 13
    // and 2, two pages, that is (3 + 1) / 2.
    EXPECT_EQ(half.size(), (all.size() + 1) / 2);
}

TEST(ReportEngine, ASectionMovedToTheNextPageCarriesThatPagesNumberAndContents)
{
    SalesReport r(false);
    // Each row also carries a page-number field at x 3000, so each row shows the number of the
    // page it lands on.
    r.def.detail.Add([] {
        Control page = Text(QStringLiteral("dp"), 3000, 500);
        page.kind = ControlKind::Field;
        page.pageField = PageField::PageNumber;
        return page;
    }());
    const ReportDocument doc = RunReport(r.def, Sales());
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const PageItem &item : doc.pages.at(p).items) {
            // The row's page number is found by its left edge: the design x plus the left margin.
            if (item.rect.left() == 3000 + r.def.margins.left()) {
                // A row that did not fit and moved on must show the new page's number, not the one
                // it was first formatted for.
                EXPECT_EQ(item.text, QString::number(p + 1)) << "page " << p + 1;
            }
        }
    // Headers that moved on must be listed in the contents at the page they really printed on.
    for (const ContentsEntry &c : doc.contents) {
        const QString name = c.path.section(QLatin1Char('\\'), -1);
        EXPECT_TRUE(doc.PageTexts(c.page).contains(name)) << c.path.toStdString() << " on page " << c.page;
    }
}

TEST(ReportEngine, EachFinishedPageIsToldWhileTheRestIsLaidOut)
{
    SalesReport r(false);
    QList<int> told;
    QStringList countsSeen;
    // The callback gets the document laid out so far each time a page is finished.
    const ReportDocument doc = RunReport(r.def, Sales(), [&](const ReportDocument &soFar) {
        // The page count at each call tells which page has just been finished.
        told << soFar.PageCount();
        for (const PageItem &item : soFar.pages.last().items)
            if (item.pageField == PageField::PageCount)
                countsSeen << item.text;
    });
    ASSERT_GT(doc.PageCount(), 2);
    QList<int> expected;
    // Expected calls give counts 1 to N - 1: the last page is finished only when the run ends and
    // is not reported.
    for (int p = 1; p < doc.PageCount(); ++p)
        expected << p;
    EXPECT_EQ(told, expected) << "every page but the last, as it is finished";
    // Each reported page's count field is still empty when it is reported.
    EXPECT_EQ(countsSeen, QStringList(told.size(), QString())) << "the count is not known yet";
    // The final document has the count filled in, even on page 0.
    EXPECT_EQ(Joined(doc, 0).last(), QString::number(doc.PageCount()));
}

TEST(ReportEngine, AnEmptyRecordsetGivesOnePageWithHeadersAndFooters)
{
    SalesReport r(true);
    const ReportDocument doc =
        RunReport(r.def,
                  Rows({QStringLiteral("CREATE TABLE t (region TEXT, town TEXT, n INTEGER, amount REAL)")},
                       QStringLiteral("SELECT * FROM t")));
    ASSERT_EQ(doc.PageCount(), 1);
    // Without rows no group header or detail prints: the grand total is 0 and the footer reads
    // Page 1 of 1.
    EXPECT_EQ(doc.PageTexts(0), (QStringList {"SALES BY TOWN", "0", "Page", "1", "of", "1"}));
}

namespace {

QStringList PdfPageLines(const QString &path, int page)
{
    // Each non-empty line of the page's text as Poppler extracts it, with runs of white space
    // collapsed; empty when the file does not load.
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf)
        return {};
    std::unique_ptr<Poppler::Page> p = pdf->page(page);
    // A null rectangle asks Poppler for the text of the whole page.
    QStringList lines = p->text(QRectF()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &l : lines)
        l = l.simplified();
    return lines;
}

int PdfPages(const QString &path)
{
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    // -1 lets a file that failed to load be told apart from one with zero pages.
    return pdf ? pdf->numPages() : -1;
}

} // namespace

TEST(ReportPainter, APdfHoldsTheSamePagesAndTextsAsTheDocument)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sales.pdf"));
    QString why;
    // First page 0 and last -1 write the whole document, as the page-count check after it shows;
    // why receives the reason on failure.
    ASSERT_TRUE(WritePdf(doc, path, 0, -1, &why)) << why.toStdString();
    ASSERT_EQ(PdfPages(path), doc.PageCount());
    const QStringList lines = PdfPageLines(path, 0);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("SALES BY TOWN"));
    // The footer's four texts lie on one line, so Poppler reads them back as one line.
    EXPECT_EQ(lines.last(), QStringLiteral("Page 1 of ") + QString::number(doc.PageCount()));

    // A range writes only its pages.
    ASSERT_TRUE(WritePdf(doc, path, 1, 1));
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_EQ(PdfPageLines(path, 0).last(), QStringLiteral("Page 2 of ") + QString::number(doc.PageCount()));
}

TEST(ReportPainter, AFileThatCannotBeWrittenIsRefusedWithAReason)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    QString why;
    // The parent folder does not exist, so the write is refused and why must be filled.
    EXPECT_FALSE(WritePdf(doc, QStringLiteral("/nonexistent-folder/x.pdf"), 0, -1, &why));
    EXPECT_FALSE(why.isEmpty());
    // The Excel exporter must refuse the same kind of path.
    EXPECT_FALSE(ExportDocument(doc, ExportKind::Excel, QStringLiteral("/nonexistent-folder/x.xlsx"), 0, -1, &why));
}

TEST(ReportPainter, ThePrinterPathPrintsTheChosenPages)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    QTemporaryDir dir;
    // The printer writes a PDF file, so the number of pages printed can be read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // Pages 0 to 1, both included, make a two-page file.
    ASSERT_TRUE(PrintDocument(doc, printer, 0, 1));
    EXPECT_EQ(PdfPages(printer.outputFileName()), 2);
}

// Every kind of export, for the rules that hold for all of them alike.
const ExportKind AllKinds[] = {ExportKind::Pdf, ExportKind::Excel,         ExportKind::Html,
                               ExportKind::Rtf, ExportKind::DelimitedText, ExportKind::PlainText};

// A file that cannot be opened reads as "<missing>", so it differs from any real content and shows
// plainly in a failure message.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ReportExport, AWriteRefusedPartWayKeepsTheOldFileAndSaysWhy)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    QTemporaryDir dir;
    for (const ExportKind kind : AllKinds) {
        // The extension of each kind keeps the six files apart in the one folder.
        const QString path = dir.filePath(QStringLiteral("sales") + ExportExtension(kind));
        // A full write first, so that a file already exists for the failing write to replace.
        ASSERT_TRUE(ExportDocument(doc, kind, path)) << path.toStdString();
        const QByteArray old = FileBytes(path);
        QString why;
        bool written = true;
        {
            // Half of what the export writes: the disk refuses it part way.
            FileSizeLimit limit(rlim_t(old.size() / 2));
            // The export runs while the size cap holds; the enclosing block ends the cap before
            // the checks below read the file.
            written = ExportDocument(doc, kind, path, 0, -1, &why);
        }
        EXPECT_FALSE(written) << path.toStdString();
        // The earlier file must stay byte for byte: a refused export may not leave a half-written
        // file at the path.
        EXPECT_EQ(FileBytes(path), old) << path.toStdString();
        // The reason names the path, then ": ", then the system's message for a write over the
        // size limit.
        EXPECT_TRUE(why.startsWith(path + QStringLiteral(": "))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("File too large"))) << why.toStdString();
    }
}

TEST(ReportExport, OnAFullDiskEveryKindSaysNoSpaceAndKeepsTheOldFile)
{
    SmallDisk disk;
    // A small disk cannot be mounted everywhere, so the test is skipped rather than failed.
    if (!disk.Ready())
        GTEST_SKIP() << "this test may not mount a small disk";
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    QStringList paths;
    for (const ExportKind kind : AllKinds) {
        // Each kind gets its own file, created while the disk still has room.
        paths << disk.FilePath(QStringLiteral("sales") + ExportExtension(kind) + QStringLiteral(".old"));
        QFile old(paths.last());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // From here the disk has no room left for any write.
    disk.Fill();
    for (int i = 0; i < paths.size(); ++i) {
        QString why;
        EXPECT_FALSE(ExportDocument(doc, AllKinds[i], paths.at(i), 0, -1, &why)) << paths.at(i).toStdString();
        EXPECT_EQ(FileBytes(paths.at(i)), QByteArray("old"));
        // The reason must carry the no-space text given here and not a generic unknown error.
        EXPECT_TRUE(why.contains(QStringLiteral("o disco está cheio"))) << why.toStdString();
        EXPECT_FALSE(why.contains(QStringLiteral("Unknown error"))) << why.toStdString();
    }
}

TEST(ReportExport, AnEmptyPageRangeIsRefusedAndWritesNothing)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    const ReportDocument empty;
    QTemporaryDir dir;
    struct Range
    {
        const ReportDocument *document;
        int first, last;
        const char *says;
    };
    // Three refused ranges: a first page one past the end, a first page after the last, and a
    // document without pages.
    const Range ranges[] = {{&doc, doc.PageCount(), -1, "no page to export"},
                            {&doc, 2, 1, "no page to export"},
                            {&empty, 0, -1, "the document has no pages"}};
    for (const ExportKind kind : AllKinds)
        for (const Range &range : ranges) {
            const QString path = dir.filePath(QStringLiteral("range") + ExportExtension(kind));
            QString why;
            EXPECT_FALSE(ExportDocument(*range.document, kind, path, range.first, range.last, &why))
                << path.toStdString();
            EXPECT_TRUE(why.contains(QLatin1String(range.says))) << why.toStdString();
            EXPECT_TRUE(why.contains(QStringLiteral("nothing written"))) << why.toStdString();
            // No file may appear at the path: the range is refused before anything is created.
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        }
}

TEST(ReportExport, EveryKindWritesThroughALinkAndRefusesALinkToNothing)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    QTemporaryDir dir;
    for (const ExportKind kind : AllKinds) {
        // Two kinds share ".txt": each kind gets files of its own.
        const QString ext = QString::number(int(kind)) + ExportExtension(kind);
        // The link points to an empty target, so any size above 0 afterwards comes from the
        // export.
        const QString target = dir.filePath(QStringLiteral("target") + ext);
        const QString link = dir.filePath(QStringLiteral("link") + ext);
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(target, link));
        QString why;
        ASSERT_TRUE(ExportDocument(doc, kind, link, 0, -1, &why)) << why.toStdString();
        // The path must still be a link and the target must hold the output: the export writes
        // through the link rather than replacing it with a plain file.
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << ext.toStdString();
        EXPECT_GT(QFileInfo(target).size(), 0) << ext.toStdString();

        const QString dangling = dir.filePath(QStringLiteral("dangling") + ext);
        const QString missing = dir.filePath(QStringLiteral("missing") + ext);
        // This link points to a file that does not exist.
        ASSERT_TRUE(QFile::link(missing, dangling));
        EXPECT_FALSE(ExportDocument(doc, kind, dangling, 0, -1, &why)) << ext.toStdString();
        // Refused with a reason mentioning the missing file.
        EXPECT_TRUE(why.contains(QStringLiteral("missing file"))) << why.toStdString();
        EXPECT_TRUE(QFileInfo(dangling).isSymLink()) << ext.toStdString();
        // The link stays as it was and no file is created at the path it points to.
        EXPECT_FALSE(QFileInfo::exists(missing)) << ext.toStdString();
    }
}

TEST(ReportExport, TextKindsWriteEachRowOfEachPage)
{
    SalesReport r(true);
    const ReportDocument doc = RunReport(r.def, Sales());
    QTemporaryDir dir;
    struct Case
    {
        const char *key;
        const char *expect;
    } cases[] = {{"TXT", "Page;1;of;"},
                 {"txt2", "SALES BY TOWN"},
                 {"HTML", "<td>Page</td><td>1</td>"},
                 {"RTF", "Page\\tab 1\\tab of"}};
    // Each key maps to a kind through ExportKindFromKey; each expected fragment is the first
    // page's footer or title written in that kind's syntax, here semicolons, HTML table cells or
    // RTF tabs between the footer's texts.
    for (const Case &c : cases) {
        ExportKind kind;
        ASSERT_TRUE(ExportKindFromKey(QLatin1String(c.key), &kind)) << c.key;
        const QString path = dir.filePath(QLatin1String(c.key));
        ASSERT_TRUE(ExportDocument(doc, kind, path)) << c.key;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QLatin1String(c.expect))) << c.key;
    }
    ExportKind kind;
    // A key no kind has is refused.
    EXPECT_FALSE(ExportKindFromKey(QStringLiteral("DOC"), &kind));
    const QString xlsx = dir.filePath(QStringLiteral("sales.xlsx"));
    ASSERT_TRUE(ExportDocument(doc, ExportKind::Excel, xlsx));
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An xlsx file is a zip package, and zip files begin with "PK".
    EXPECT_EQ(f.read(2), QByteArray("PK"));
}

TEST(ReportViewer, MovesPagesZoomsAndFillsTheContentsTree)
{
    SalesReport r(true);
    ReportViewer viewer;
    viewer.resize(800, 600);
    int complete = 0;
    // Counts how many times the viewer reports its document complete.
    QObject::connect(&viewer, &ReportViewer::documentComplete, [&] { ++complete; });
    viewer.SetDocument(RunReport(r.def, Sales()));
    viewer.show();
    // Setting a finished document and showing the viewer reports completion exactly once.
    EXPECT_EQ(complete, 1);
    // Pages count from 0, so 2 is the third page.
    EXPECT_TRUE(viewer.SetCurrentPage(2));
    EXPECT_EQ(viewer.CurrentPage(), 2);
    // Out-of-range pages are refused and leave the current page as it was.
    EXPECT_FALSE(viewer.SetCurrentPage(viewer.PageCount()));
    EXPECT_FALSE(viewer.SetCurrentPage(-1));
    EXPECT_EQ(viewer.CurrentPage(), 2);
    // 900 is clamped to 800, the largest zoom this viewer keeps.
    viewer.SetZoom(900);
    EXPECT_EQ(viewer.Zoom(), 800);
    // The whole-page value is kept as the zoom rather than turned into a number.
    viewer.SetZoom(ReportViewer::ZoomWholePage);
    EXPECT_EQ(viewer.Zoom(), ReportViewer::ZoomWholePage);
    QTreeWidget *tree = viewer.ContentsTree();
    // Three regions at the top level, each holding its two towns, built from the contents paths.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // Each region holds its own towns.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tree->topLevelItem(i)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("South"));
    EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), QStringLiteral("Beta"));
}

namespace {

// Every character 100 twips wide, every line 200 high: layouts that grow do not depend on
// the fonts a machine has.
TextMeasure FixedMeasure()
{
    // The first function gives a text's width, the second a line's height; both ignore the font.
    return {[](const QString &t, const QFont &) { return 100.0 * t.size(); }, [](const QFont &) { return 200.0; }};
}

Recordset Numbers(int count)
{
    // n runs from 0 to count - 1 through the recursive CTE; g = n / 10 is integer division, so
    // Numbers(20) gives g 0 for rows 0 to 9 and 1 for rows 10 to 19.
    return Rows({},
                QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM r WHERE n < %1) "
                               "SELECT n, n / 10 AS g, 'a b c d e f g h i j k l m n o p q r s t u v w x y z' AS memo "
                               "FROM r")
                    .arg(count - 1));
}

// Where the text printed: page, left and top (twips), found once.
struct Spot
{
    // page stays -1 when the text is not found.
    int page = -1;
    QPointF at;
};

// The first text item equal to text, in page order, with its top left in twips.
Spot Find(const ReportDocument &doc, const QString &text)
{
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const PageItem &item : doc.pages.at(p).items)
            if (item.kind == PageItem::Kind::Text && item.text == text)
                return {p, item.rect.topLeft()};
    return {};
}

struct ColumnCase
{
    const char *name;
    ColumnDirection direction;
    // Page, column and line (0 = top) of rows 0, 1, 13 and 29.
    std::array<std::array<int, 3>, 4> expected;
};

class Columns : public ::testing::TestWithParam<ColumnCase>
{
};

} // namespace

// Three columns of 1000-twip rows, 300 twips apart across a 9000-twip design width: 13 rows
// fit the body of an A4 page with 1-inch margins.
TEST_P(Columns, TheDetailFillsItsColumnsInTheirOrderAndAFooterSpansBelowThem)
{
    // A design width of 9000 with 300 twips between three columns makes columns 2800 wide.
    ReportDefinition def;
    def.designPrintWidth = 9000;
    def.detail.height = 1000;
    def.detail.columnCount = 3;
    def.detail.columnSpacing = 300;
    def.detail.columnDirection = GetParam().direction;
    def.detail.Add(Bound(QStringLiteral("n"), 100, QStringLiteral("n")));
    def.reportFooter.height = 300;
    def.reportFooter.Add(Text(QStringLiteral("end"), 0, 2000, QStringLiteral("END")));
    // 30 rows fit one page: down-across fills 13, 13 and 4; across-down makes 10 lines of three.
    const ReportDocument doc = RunReport(def, Numbers(30));
    ASSERT_EQ(doc.PageCount(), 1);
    // The pitch is a column plus its gap: (9000 - 2 x 300) / 3 + 300 = 3100.
    const double pitch = (9000 + 300) / 3.0;
    const int rows[] = {0, 1, 13, 29};
    double lowest = 0;
    for (int k = 0; k < 4; ++k) {
        const Spot s = Find(doc, QString::number(rows[k]));
        const auto &e = GetParam().expected.at(k);
        EXPECT_EQ(s.page, e[0]) << rows[k];
        // x is the left margin plus the control's 100 plus the column's offset; y is the top
        // margin plus the line's offset.
        EXPECT_DOUBLE_EQ(s.at.x(), 1440 + 100 + e[1] * pitch) << rows[k];
        EXPECT_DOUBLE_EQ(s.at.y(), 1440 + e[2] * 1000.0) << rows[k];
    }
    // The lowest row's bottom; the footer must start right there, below every column rather than
    // inside one.
    for (const PageItem &item : doc.pages.at(0).items)
        if (item.text != QLatin1String("END"))
            lowest = std::max(lowest, item.rect.top() + 1000);
    EXPECT_DOUBLE_EQ(Find(doc, QStringLiteral("END")).at.y(), lowest);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, Columns,
    ::testing::Values(
        ColumnCase {"DownAcross", ColumnDirection::DownAcross, {{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 2, 3}}}},
        ColumnCase {"AcrossDown", ColumnDirection::AcrossDown, {{{0, 0, 0}, {0, 1, 0}, {0, 1, 4}, {0, 2, 9}}}}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(ReportEngine, AFullColumnGoesOnInTheNextColumnAndTheLastOnTheNextPage)
{
    ReportDefinition def;
    def.designPrintWidth = 9000;
    def.detail.height = 1000;
    // Two columns with no spacing set, each 4500 twips wide across the 9000 design width.
    def.detail.columnCount = 2;
    def.detail.Add(Bound(QStringLiteral("n"), 0, QStringLiteral("n")));
    // 13 rows a column: rows 0 to 12 and 13 to 25 on the first page, 26 to 29 on the second.
    const ReportDocument doc = RunReport(def, Numbers(30));
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(Find(doc, QStringLiteral("12")).page, 0);
    EXPECT_DOUBLE_EQ(Find(doc, QStringLiteral("13")).at.x(), 1440 + 4500);
    EXPECT_DOUBLE_EQ(Find(doc, QStringLiteral("13")).at.y(), 1440);
    const Spot next = Find(doc, QStringLiteral("26"));
    EXPECT_EQ(next.page, 1);
    EXPECT_DOUBLE_EQ(next.at.x(), 1440);
}

namespace {

// A detail whose memo (26 letters and their blanks: 51 characters) wraps in a 1000-twip
// field into six lines of at most ten characters.
ReportDefinition Growing(bool keepTogether)
{
    ReportDefinition def;
    def.textMeasure = FixedMeasure();
    // Designed 250 twips high, the detail grows to hold the memo's wrapped lines.
    def.detail.height = 250;
    def.detail.canGrow = true;
    def.detail.keepTogether = keepTogether;
    def.detail.Add(Bound(QStringLiteral("n"), 0, QStringLiteral("n")));
    Control memo = Bound(QStringLiteral("memo"), 2000, QStringLiteral("memo"));
    // 1000 twips hold ten characters a line under FixedMeasure.
    memo.rect.setWidth(1000);
    def.detail.Add(memo);
    return def;
}

} // namespace

TEST(ReportEngine, AGrowingSectionWrapsItsTextsAndTakesTheirHeight)
{
    ReportDefinition def = Growing(false);
    const ReportDocument doc = RunReport(def, Numbers(2));
    const Spot first = Find(doc, QStringLiteral("0")), second = Find(doc, QStringLiteral("1"));
    // Six wrapped lines of 200 twips put the second row 1200 below the first.
    EXPECT_DOUBLE_EQ(second.at.y() - first.at.y(), 6 * 200);
    const PageItem *memo = nullptr;
    for (const PageItem &item : doc.pages.at(0).items)
        if (item.wrapped && !memo)
            memo = &item;
    ASSERT_TRUE(memo);
    // Lines break at spaces: "a b c d e" is nine characters, and adding " f" would make eleven.
    EXPECT_EQ(memo->text, QStringLiteral("a b c d e\nf g h i j\nk l m n o\np q r s t\nu v w x y\nz"));
    EXPECT_DOUBLE_EQ(memo->rect.height(), 1200);

    // A word wider than the field is cut where it stops fitting; without growth nothing wraps.
    EXPECT_EQ(WrapText(QStringLiteral("abcdefghijkl xy"), QFont(), 500, FixedMeasure()),
              (QStringList {"abcde", "fghij", "kl xy"}));
    // Without growth the rows keep their designed 250 twips.
    def.detail.canGrow = false;
    const ReportDocument fixed = RunReport(def, Numbers(2));
    EXPECT_DOUBLE_EQ(Find(fixed, QStringLiteral("1")).at.y() - Find(fixed, QStringLiteral("0")).at.y(), 250);
}

struct KeepCase
{
    const char *name;
    bool keepTogether;
    // Of the twelfth row, whose memo reaches the foot of the first page.
    int linesOnFirstPage; // of the occurrence that reaches the page's foot
};

class KeepTogether : public ::testing::TestWithParam<KeepCase>
{
};

// 11 occurrences of 1200 twips fill 13200 of the 13958-twip body: the twelfth has room for
// three of its six lines.
TEST_P(KeepTogether, AGrownOccurrenceSplitsBetweenLinesUnlessKeptTogether)
{
    ReportDefinition def = Growing(GetParam().keepTogether);
    // Twelve rows need 14400 twips, more than the body, so the run takes two pages.
    const ReportDocument doc = RunReport(def, Numbers(12));
    ASSERT_EQ(doc.PageCount(), 2);
    QStringList lines0, lines1;
    for (const PageItem &item : doc.pages.at(0).items)
        if (item.wrapped)
            lines0 << item.text.split(u'\n');
    for (const PageItem &item : doc.pages.at(1).items)
        if (item.wrapped)
            lines1 << item.text.split(u'\n');
    // Eleven whole memos of six lines plus the lines the twelfth left on the first page.
    EXPECT_EQ(lines0.size(), 11 * 6 + GetParam().linesOnFirstPage);
    EXPECT_EQ(lines1.size(), 6 - GetParam().linesOnFirstPage);
    // A split memo goes on with its fourth line; a kept one starts again from its first.
    EXPECT_EQ(lines1.first(), GetParam().linesOnFirstPage ? QStringLiteral("p q r s t") : QStringLiteral("a b c d e"));
    // The rest starts at the top of the next page.
    for (const PageItem &item : doc.pages.at(1).items)
        if (item.wrapped) {
            EXPECT_DOUBLE_EQ(item.rect.top(), 1440);
        }
    // Nothing crosses the body's foot.
    for (const PageItem &item : doc.pages.at(0).items)
        EXPECT_LE(item.rect.bottom(), 16838 - 1440);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeepTogether,
                         ::testing::Values(KeepCase {"Split", false, 3}, KeepCase {"Kept", true, 0}),
                         [](const auto &tc) { return std::string(tc.param.name); });

// A 1500-twip report header, then groups of ten 1100-twip rows under a 300-twip header:
// the second group's header ends at 13100 of the 13958-twip body, its first row would not.
TEST(ReportEngine, AGroupKeptWithItsFirstDetailStartsOnTheNextPage)
{
    // The same layout without a keep and with the header kept with its first detail.
    for (const GroupKeepTogether keep : {GroupKeepTogether::None, GroupKeepTogether::FirstDetail}) {
        ReportDefinition def;
        def.reportHeader.height = 1500;
        def.groups.resize(1);
        def.groups[0].header.groupField = QStringLiteral("g");
        def.groups[0].header.height = 300;
        def.groups[0].header.groupKeepTogether = keep;
        Control g = Bound(QStringLiteral("h"), 0, QStringLiteral("g"));
        // The test expects "G1", so the row's value, not this design text, reaches the handler.
        g.text = QStringLiteral("x");
        def.groups[0].header.Add(g);
        def.groups[0].header.onFormat = [](FormatEvent &e) {
            Control *c = e.section.Find(QStringLiteral("h"));
            c->text = QStringLiteral("G") + c->text;
        };
        def.detail.height = 1100;
        def.detail.Add(Bound(QStringLiteral("n"), 2000, QStringLiteral("n")));
        const ReportDocument doc = RunReport(def, Numbers(20));
        // G1 is the second group's header: it ends at 13100 and stays, unless kept with a row that
        // would end at 14200.
        EXPECT_EQ(Find(doc, QStringLiteral("G1")).page, keep == GroupKeepTogether::None ? 0 : 1);
        // Row 10 is on the second page either way, because it does not fit after the header on the
        // first.
        EXPECT_EQ(Find(doc, QStringLiteral("10")).page, 1);
    }
}

namespace {

struct KeptGroupCase
{
    const char *name;
    GroupKeepTogether keep;
    double reportHeader; // how far down the first page the group starts
    bool growing; // the detail's memo wraps into six 200-twip lines
    double innerHeader; // a header of 0 means no inner group; else one inner group per row
    int headerPage; // where the first group's header prints
};

class KeptGroups : public ::testing::TestWithParam<KeptGroupCase>
{
};

} // namespace

// Groups of ten rows under a 300-twip header; the detail is designed 250 twips high. What the
// group needs is counted with the heights its occurrences will take: a growing detail's
// wrapped lines and an inner group's header once for every inner group.
TEST_P(KeptGroups, ADecisionToMoveCountsWhatTheGroupWillTake)
{
    const KeptGroupCase &c = GetParam();
    // Growing(false) leaves the detail's own keep off; its growth is then set from the case.
    ReportDefinition def = Growing(false);
    def.detail.canGrow = c.growing;
    def.reportHeader.height = c.reportHeader;
    // The inner level groups by n, so each row opens its own inner group.
    def.groups.resize(c.innerHeader > 0 ? 2 : 1);
    Section &header = def.groups[0].header;
    header.groupField = QStringLiteral("g");
    header.height = 300;
    header.groupKeepTogether = c.keep;
    header.Add(Bound(QStringLiteral("h"), 0, QStringLiteral("g")));
    header.onFormat = [](FormatEvent &e) {
        Control *h = e.section.Find(QStringLiteral("h"));
        h->text = QStringLiteral("G") + h->text;
    };
    if (c.innerHeader > 0) {
        def.groups[1].header.groupField = QStringLiteral("n");
        def.groups[1].header.height = c.innerHeader;
    }
    // Twenty rows make two groups of ten.
    const ReportDocument doc = RunReport(def, Numbers(20));
    // For example WholeGrownGroupMovesOn: 5000 + 12300 = 17300 exceeds 13958, so G0 goes to page
    // 1; InnerHeadersThatFitStay: 3000 + 10800 = 13800 fits, so it stays on page 0.
    EXPECT_EQ(Find(doc, QStringLiteral("G0")).page, c.headerPage);
}

// The page body is 13958 twips. Grown, a group takes 300 + 10 x 1200 = 12300 twips and its
// header with the first row 1500; designed, 2800 and 550. Ten inner headers of 800 make
// 300 + 10 x (800 + 250) = 10800.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptGroups,
    ::testing::Values(
        KeptGroupCase {"WholeGrownGroupMovesOn", GroupKeepTogether::All, 5000, true, 0, 1},
        KeptGroupCase {"WholeDesignedGroupStays", GroupKeepTogether::All, 5000, false, 0, 0},
        KeptGroupCase {"GrownGroupNotKeptStays", GroupKeepTogether::None, 5000, true, 0, 0},
        KeptGroupCase {"HeaderWithGrownFirstRowMovesOn", GroupKeepTogether::FirstDetail, 12800, true, 0, 1},
        KeptGroupCase {"HeaderWithDesignedFirstRowStays", GroupKeepTogether::FirstDetail, 12800, false, 0, 0},
        KeptGroupCase {"EveryInnerHeaderCounts", GroupKeepTogether::All, 5000, false, 800, 1},
        KeptGroupCase {"InnerHeadersThatFitStay", GroupKeepTogether::All, 3000, false, 800, 0}),
    [](const auto &tc) { return std::string(tc.param.name); });

namespace {

struct RepeatCase
{
    const char *name;
    GroupRepeat repeat;
    // Every printing of the group's header: page, column.
    QList<std::pair<int, int>> headers;
    double row13Top; // first row of the second column on the first page
};

class Repeats : public ::testing::TestWithParam<RepeatCase>
{
};

} // namespace

// One group of 40 rows of 1000 twips under a 500-twip header that spans the page, in two
// columns down and across: the first column takes 13 rows.
TEST_P(Repeats, AHeaderPrintsAgainOnEveryPageOrColumnItsCodeAsksFor)
{
    ReportDefinition def;
    def.designPrintWidth = 9000;
    def.detail.height = 1000;
    def.detail.columnCount = 2;
    // The detail control sits 100 twips into its column.
    def.detail.Add(Bound(QStringLiteral("n"), 100, QStringLiteral("n")));
    def.groups.resize(1);
    Section &header = def.groups[0].header;
    header.groupField = QStringLiteral("g");
    header.height = 500;
    header.repeat = GetParam().repeat;
    // The header's control sits at x 0, the header spanning the page rather than one column.
    header.Add(Text(QStringLiteral("h"), 0, 2000));
    header.onFormat = [](FormatEvent &e) {
        // Each printing names itself, so fresh and repeated printings can be told apart.
        e.section.Find(QStringLiteral("h"))->text = e.repeated ? QStringLiteral("again") : QStringLiteral("first");
    };
    // All 40 rows have g = 1, so there is one group: 13 rows a column make 26 on the first page
    // and 14 on the second.
    const ReportDocument doc = RunReport(def,
                                         Rows({},
                                              QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL "
                                                             "SELECT n + 1 FROM r WHERE n < 39) "
                                                             "SELECT n, 1 AS g FROM r")));
    QList<std::pair<int, int>> headers;
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const PageItem &item : doc.pages.at(p).items)
            if (item.text == QLatin1String("first") || item.text == QLatin1String("again")) {
                // Anything to the right of the left margin lies in the second column.
                headers.append({p, item.rect.left() > 1440 ? 1 : 0});
                // Only the very first printing may be fresh; every later one must be a repeat.
                EXPECT_EQ(item.text == QLatin1String("first"), headers.size() == 1);
            }
    EXPECT_EQ(headers, GetParam().headers);
    const Spot row13 = Find(doc, QStringLiteral("13"));
    EXPECT_EQ(row13.page, 0);
    // Row 13 opens the second column: margin, control offset and the 4500-twip column.
    EXPECT_DOUBLE_EQ(row13.at.x(), 1440 + 100 + 4500);
    // 1940 is the top margin plus the 500-twip header above both columns; 2440 adds a repeat of
    // the header at the head of the second column.
    EXPECT_DOUBLE_EQ(row13.at.y(), GetParam().row13Top);
    // Nothing crosses the body's foot.
    for (const Page &page : doc.pages)
        for (const PageItem &item : page.items)
            EXPECT_LE(item.rect.bottom(), 16838 - 1440);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Repeats,
    ::testing::Values(RepeatCase {"None", GroupRepeat::None, {{0, 0}}, 1940},
                      RepeatCase {"OnPage", GroupRepeat::OnPage, {{0, 0}, {1, 0}}, 1940},
                      RepeatCase {"OnColumn", GroupRepeat::OnColumn, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 2440},
                      RepeatCase {"All", GroupRepeat::All, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 2440}),
    [](const auto &tc) { return std::string(tc.param.name); });

// Two levels, the outer one repeating: a footer of the outer group that moves to the next
// page brings its own header back, not the inner group's that has already closed.
TEST(ReportEngine, AFooterThatMovesOnRepeatsOnlyTheGroupsStillOpen)
{
    ReportDefinition def;
    // Ten rows of an inner header (200) and a detail (800) under the outer header (300) end
    // 100 twips above the body's foot: the outer footer (300) goes to the next page.
    def.reportHeader.height = 13958 - 300 - 10 * 1000 - 100;
    def.groups.resize(2);
    for (int level = 0; level < 2; ++level) {
        Section &h = def.groups[level].header;
        // The outer level groups by g, the same for all ten rows; the inner by n, one group per
        // row.
        h.groupField = level == 0 ? QStringLiteral("g") : QStringLiteral("n");
        h.height = level == 0 ? 300 : 200;
        h.repeat = GroupRepeat::OnPage;
        h.Add(Text(QStringLiteral("h"), 0, 2000));
        h.onFormat = [level](FormatEvent &e) {
            // Only repeated printings change their text, so a repeat can be found by its level.
            if (e.repeated)
                e.section.Find(QStringLiteral("h"))->text = QStringLiteral("again %1").arg(level);
        };
    }
    def.groups[0].footer.height = 300;
    def.groups[0].footer.Add(Text(QStringLiteral("f"), 0, 2000, QStringLiteral("outer end")));
    def.detail.height = 800;
    def.detail.Add(Bound(QStringLiteral("n"), 2000, QStringLiteral("n")));
    // Ten rows, all in outer group 0.
    const ReportDocument doc = RunReport(def, Numbers(10));
    const Spot end = Find(doc, QStringLiteral("outer end"));
    ASSERT_EQ(end.page, 1);
    // The outer header prints again on the page the footer moved to.
    EXPECT_NE(Find(doc, QStringLiteral("again 0")).page, -1);
    // The inner header never repeats, because its last group closed before the break.
    EXPECT_EQ(Find(doc, QStringLiteral("again 1")).page, -1);
}

TEST(ReportEngine, AHeaderUnderlaidPrintsBeneathTheNextSection)
{
    for (const bool underlay : {false, true}) {
        ReportDefinition def;
        def.groups.resize(1);
        def.groups[0].header.groupField = QStringLiteral("g");
        def.groups[0].header.height = 300;
        def.groups[0].header.underlayNext = underlay;
        Control g = Bound(QStringLiteral("h"), 0, QStringLiteral("g"));
        def.groups[0].header.Add(g);
        def.groups[0].header.onFormat = [](FormatEvent &e) {
            Control *c = e.section.Find(QStringLiteral("h"));
            c->text = QStringLiteral("G") + c->text;
        };
        def.detail.height = 250;
        def.detail.Add(Bound(QStringLiteral("n"), 2000, QStringLiteral("n")));
        const ReportDocument doc = RunReport(def, Numbers(12));
        // Underlaid, the header shares its top with the next section, so row 0 prints where the
        // header does.
        EXPECT_DOUBLE_EQ(Find(doc, QStringLiteral("0")).at.y(), 1440 + (underlay ? 0 : 300));
        // The second group's header follows row 9 by the detail's 250 twips.
        EXPECT_DOUBLE_EQ(Find(doc, QStringLiteral("G1")).at.y(), Find(doc, QStringLiteral("9")).at.y() + 250);
        // Row 10 prints beneath that header when underlaid, 300 twips below it otherwise.
        EXPECT_DOUBLE_EQ(Find(doc, QStringLiteral("10")).at.y(),
                         Find(doc, QStringLiteral("G1")).at.y() + (underlay ? 0 : 300));
    }
}

TEST(ReportEngine, RunningAndPageTotals)
{
    ReportDefinition def;
    def.groups.resize(1);
    def.groups[0].header.groupField = QStringLiteral("g");
    def.detail.height = 1000;
    def.detail.Add(Bound(QStringLiteral("n"), 0, QStringLiteral("n")));
    // Over the report, through the groups' breaks.
    Control running = Summary(QStringLiteral("n"), SummaryType::SubTotal, 0);
    running.name = QStringLiteral("run");
    // A running subtotal goes on across the groups' breaks instead of restarting with each group.
    running.summaryRunning = SummaryRunning::All;
    running.rect.moveLeft(3000);
    def.groups[0].footer.height = 300;
    def.groups[0].footer.Add(running);
    // This subtotal restarts with each group: 45, then 145.
    Control sub = Summary(QStringLiteral("n"), SummaryType::SubTotal, 0);
    def.groups[0].footer.Add(sub);
    def.pageFooter.height = 300;
    Control page = Summary(QStringLiteral("n"), SummaryType::PageTotal, -1);
    // The page total sits at x 0; it is told from detail values by lying in the footer band.
    page.rect.moveLeft(0);
    def.pageFooter.Add(page);
    const ReportDocument doc = RunReport(def, Numbers(20));
    // Group footers: 0..9 = 45 then 10..19 = 145, running 45 then 190.
    EXPECT_NE(Find(doc, QStringLiteral("145")).page, -1);
    EXPECT_NE(Find(doc, QStringLiteral("190")).page, -1);
    // Each page's footer sums the rows printed on it, the row that moved on included there.
    ASSERT_GE(doc.PageCount(), 2);
    int total = 0;
    for (int p = 0; p < doc.PageCount(); ++p) {
        int sum = 0;
        QString footer;
        for (const PageItem &item : doc.pages.at(p).items) {
            // Items at or below the top of the 300-twip page footer band, with one twip of slack,
            // belong to the footer.
            if (item.rect.top() >= 16838 - 1440 - 300 - 1)
                footer = item.text;
            else if (item.rect.left() == 1440 && item.kind == PageItem::Kind::Text)
                sum += item.text.toInt();
        }
        EXPECT_EQ(footer, QString::number(sum)) << p;
        total += sum;
    }
    // All the pages together hold each row once: 0 + 1 + ... + 19 = 190.
    EXPECT_EQ(total, 190);
}

TEST(ReportPainter, ATurnedTextLiesAlongTheControlsHeight)
{
    const QRectF rect(1000, 2000, 400, 3000);
    QTransform turn;
    // Angles come in tenths of a degree: 900 is a quarter turn, so the box the text is laid out in
    // swaps width and height.
    const QRectF box = TurnedTextBox(rect, 900, &turn);
    EXPECT_EQ(box.size(), QSizeF(3000, 400));
    // The transform maps the laid-out box back onto the control.
    EXPECT_EQ(turn.mapRect(box), rect);
    // Counter-clockwise: the text starts at the foot and reads upwards.
    const QPointF start = turn.map(QPointF(box.left(), box.center().y()));
    EXPECT_NEAR(start.x(), rect.center().x(), 1e-9);
    EXPECT_NEAR(start.y(), rect.bottom(), 1e-9);
    // A half turn keeps the box; the text starts at the right.
    QTransform half;
    const QRectF flat = TurnedTextBox(rect, 1800, &half);
    EXPECT_EQ(flat.size(), rect.size());
    // After a half turn the text starts at the control's right edge.
    EXPECT_NEAR(half.map(QPointF(flat.left(), flat.center().y())).x(), rect.right(), 1e-9);
    // A null transform is accepted; a three-quarter turn swaps the sides as a quarter turn does.
    EXPECT_EQ(TurnedTextBox(rect, 2700, nullptr).size(), QSizeF(3000, 400));
}

TEST(ReportPainter, ATurnedTextStaysInsideItsControl)
{
    ReportDefinition def;
    def.detail.height = 3500;
    // A long run of wide letters in a control 300 twips wide and, after the next line, 3000 high.
    Control turned = Text(QStringLiteral("v"), 1000, 300, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    turned.rect.setHeight(3000);
    turned.angle = 900;
    def.detail.Add(turned);
    const ReportDocument doc = RunReport(def, Numbers(1));
    // The control is the page's only item and keeps its angle.
    ASSERT_EQ(doc.pages.at(0).items.size(), 1);
    EXPECT_EQ(doc.pages.at(0).items.at(0).angle, 900);
    const double dpi = 96;
    const QImage image = RenderPage(doc, 0, dpi);
    const QRectF inside = doc.pages.at(0).items.at(0).rect;
    // The control in pixels at dpi / 1440 per twip, with one pixel of slack on each side for
    // smoothed edges.
    const QRect allowed =
        QRectF(inside.topLeft() * dpi / 1440, inside.size() * dpi / 1440).toAlignedRect().adjusted(-1, -1, 1, 1);
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255) && !allowed.contains(x, y))
                ++outside;
    EXPECT_EQ(outside, 0);
}

namespace {

// One page of 6000 x 6000 twips holding `items`; at 144 dpi a pixel is 10 twips.
QImage RenderItems(const QList<PageItem> &items, double dpi = 144)
{
    ReportDocument doc;
    doc.paperSize = QSizeF(6000, 6000);
    // The page holds exactly the given items, with no engine run between.
    doc.pages.append(Page {items});
    return RenderPage(doc, 0, dpi);
}

// The smallest rectangle, in twips, holding every pixel that `is` picks; empty when none.
template<typename Pick>
QRect PixelBox(const QImage &image, Pick is)
{
    // Each pixel counts as a 10-twip square, which is right only at the default 144 dpi.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (is(image.pixel(x, y)))
                box |= QRect(x * 10, y * 10, 10, 10);
    return box;
}

bool Red(QRgb p)
{
    // Accepts pixels close to pure red, smoothed edges included.
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}

bool Dark(QRgb p)
{
    // Accepts pixels close to black.
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}

// A red picture of `w` x `h` pixels made for 96 dpi: 15 twips a pixel at its own size.
QImage RedPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    // 3780 dots a metre is 96 an inch (3780 x 0.0254 = 96.0), so a pixel is 1440 / 96 = 15 twips.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

struct PictureCase
{
    const char *name;
    QSize pixels; // the picture's size
    SizeMode mode;
    PictureAlignment alignment;
    QRect expected; // where it shows, in twips from the control's top left
};

class PicturePlacement : public ::testing::TestWithParam<PictureCase>
{
};

// The control is 1000 x 1000 twips at (1000, 1000); a 20 x 10 picture is 300 x 150 twips at
// its own size.
TEST_P(PicturePlacement, APictureLiesWhereItsSizeModeAndAlignmentPutItAndNeverOutsideItsControl)
{
    const PictureCase &c = GetParam();
    PageItem item;
    item.kind = PageItem::Kind::Image;
    item.rect = QRectF(1000, 1000, 1000, 1000);
    item.image = RedPicture(c.pixels.width(), c.pixels.height());
    item.sizeMode = c.mode;
    item.pictureAlignment = c.alignment;
    // Only the picture is red, so the red pixels' box is where the picture shows.
    const QRect shown = PixelBox(RenderItems({item}), Red);
    const QRect expected = c.expected.translated(1000, 1000);
    // Each edge may be off by one pixel, 10 twips.
    EXPECT_NEAR(shown.left(), expected.left(), 10);
    EXPECT_NEAR(shown.top(), expected.top(), 10);
    EXPECT_NEAR(shown.right(), expected.right(), 10);
    EXPECT_NEAR(shown.bottom(), expected.bottom(), 10);
}

// Clipped in the centre: (1000 - 300) / 2 = 350 across, (1000 - 150) / 2 = 425 down. Zoomed, 2:1
// fills 1000 x 500, centred at 250 down.
INSTANTIATE_TEST_SUITE_P(
    ReportPainter, PicturePlacement,
    ::testing::Values(
        PictureCase {
            "ClippedAtTheTopLeftAtItsOwnSize", {20, 10}, SizeMode::Clip, PictureAlignment::TopLeft, {0, 0, 300, 150}},
        PictureCase {"ClippedAtTheTopRight", {20, 10}, SizeMode::Clip, PictureAlignment::TopRight, {700, 0, 300, 150}},
        PictureCase {"ClippedInTheCentre", {20, 10}, SizeMode::Clip, PictureAlignment::Center, {350, 425, 300, 150}},
        PictureCase {
            "ClippedAtTheBottomLeft", {20, 10}, SizeMode::Clip, PictureAlignment::BottomLeft, {0, 850, 300, 150}},
        PictureCase {
            "ClippedAtTheBottomRight", {20, 10}, SizeMode::Clip, PictureAlignment::BottomRight, {700, 850, 300, 150}},
        PictureCase {"ClippedLargerThanItsControlIsCutAtItsEdges",
                     {200, 100},
                     SizeMode::Clip,
                     PictureAlignment::Center,
                     {0, 0, 1000, 1000}},
        PictureCase {"StretchedOverTheWholeControlWhateverItsAlignment",
                     {20, 10},
                     SizeMode::Stretch,
                     PictureAlignment::BottomRight,
                     {0, 0, 1000, 1000}},
        PictureCase {"ZoomedKeepingItsProportionsAtTheTop",
                     {20, 10},
                     SizeMode::Zoom,
                     PictureAlignment::TopLeft,
                     {0, 0, 1000, 500}},
        PictureCase {"ZoomedInTheCentre", {20, 10}, SizeMode::Zoom, PictureAlignment::Center, {0, 250, 1000, 500}},
        PictureCase {"ZoomedAtTheBottom", {20, 10}, SizeMode::Zoom, PictureAlignment::BottomRight, {0, 500, 1000, 500}},
        PictureCase {
            "ATallPictureZoomedToTheRight", {10, 20}, SizeMode::Zoom, PictureAlignment::TopRight, {500, 0, 500, 1000}}),
    [](const ::testing::TestParamInfo<PictureCase> &row) { return std::string(row.param.name); });

TEST(ReportPainter, ALineIsAsThickAsItsWeight)
{
    // A weight of 1 is thinner than one 10-twip pixel; 300 spans thirty pixels.
    for (const double weight : {1.0, 25.0, 100.0, 300.0}) {
        SCOPED_TRACE(weight);
        PageItem line;
        line.kind = PageItem::Kind::Line;
        line.line = QLineF(1000, 3000, 5000, 3000);
        line.lineWeight = weight;
        const QRect drawn = PixelBox(RenderItems({line}), Dark);
        ASSERT_FALSE(drawn.isEmpty());
        // Pixels of 10 twips: the thickness within one pixel either way, a hair line one pixel.
        EXPECT_NEAR(drawn.height(), std::max(10.0, weight), 10.0);
        // A thick line keeps its centre on the line's own y.
        EXPECT_NEAR(drawn.center().y(), 3000, 10);
    }
}

// A page shown small (a preview zoomed out) keeps its thin strokes: a dot wide at least.
TEST(ReportPainter, ThinLinesAndBordersStillShowOnAPageDrawnSmall)
{
    PageItem line;
    line.kind = PageItem::Kind::Line;
    line.line = QLineF(1000, 1000, 5000, 1000);
    PageItem framed;
    framed.kind = PageItem::Kind::Image;
    framed.rect = QRectF(1000, 3000, 2000, 2000);
    // A solid black edge for all four sides.
    const BorderLine l {Qt::SolidLine, Qt::black};
    framed.border = {l, l, l, l};
    PageItem box;
    box.kind = PageItem::Kind::CheckBox;
    // A check box 150 twips high, only about three pixels at 30 dpi.
    box.rect = QRectF(4000, 3000, 1000, 150);
    // At 30 dpi a pixel is 48 twips, so a default stroke is far thinner than a pixel.
    for (const double dpi : {30.0, 60.0, 72.0}) {
        SCOPED_TRACE(dpi);
        for (const PageItem &item : {line, framed, box}) {
            const QImage page = RenderItems({item}, dpi);
            int dark = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    dark += Dark(page.pixel(x, y)) ? 1 : 0;
            // At least one dark pixel must show for each item at each resolution.
            EXPECT_GT(dark, 0) << int(item.kind);
        }
    }
}

TEST(ReportEngine, APictureControlWithoutAPictureShowsItsBorderOnly)
{
    ReportDefinition def;
    def.detail.height = 2000;
    Control framed;
    framed.name = QStringLiteral("framed");
    framed.kind = ControlKind::Image;
    framed.rect = QRectF(1000, 500, 1000, 1000);
    const BorderLine l {Qt::SolidLine, Qt::black};
    framed.border = {l, l, l, l};
    def.detail.Add(framed);
    // The same control moved right with no border and no picture.
    Control bare = framed;
    bare.name = QStringLiteral("bare");
    bare.border = {};
    bare.rect.moveLeft(3000);
    def.detail.Add(bare);
    const ReportDocument doc = RunReport(def, Numbers(1));
    // Only the framed control leaves an item; the bare one prints nothing.
    ASSERT_EQ(doc.pages.at(0).items.size(), 1);
    const QImage page = RenderPage(doc, 0, 144);
    const QRect drawn = PixelBox(page, Dark);
    const QRectF frame = doc.pages.at(0).items.at(0).rect;
    EXPECT_NEAR(drawn.left(), frame.left(), 10);
    EXPECT_NEAR(drawn.right(), frame.right(), 10);
    EXPECT_NEAR(drawn.top(), frame.top(), 10);
    EXPECT_NEAR(drawn.bottom(), frame.bottom(), 10);
    // A frame, not a filled box.
    EXPECT_FALSE(Dark(page.pixel(int(frame.center().x() / 10), int(frame.center().y() / 10))));
}

} // namespace
