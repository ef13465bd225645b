/*
 * Checks how PdfDocument opens good and bad files, with a reason for each refusal, and how it
 * renders pages upright and turned. Then checks PdfView's paging, zooming, turning, empty state
 * and printing. Each test has SamplePdf write its own sample files into a temporary folder. The
 * PdfView tests share a fixture that writes a five-page file and sizes the view; Open must succeed
 * before the paging, zoom or print results mean anything.
 */
#include "SamplePdf.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/ui/PdfView.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace {

struct BadFile
{
    const char *name;
    // Builds the bad file in the given folder and returns the path to open.
    std::function<QString(const QString &folder)> make;
    PdfDocument::Failure failure;
};

class BadFiles : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(BadFiles, AreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    PdfDocument doc;
    EXPECT_FALSE(doc.Open(GetParam().make(dir.path())));
    EXPECT_EQ(doc.LastFailure(), GetParam().failure);
    // A refused file leaves the document closed, with no pages and a null image for any render.
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_TRUE(doc.Render(0, 72).isNull());
}

QString file(const QString &folder, const char *name, const QByteArray &bytes)
{
    const QString path = folder + u'/' + QLatin1String(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The file is closed when f leaves scope, so the bytes are on disk before the path is opened.
    f.write(bytes);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadFile {"missing", [](const QString &d) { return d + QStringLiteral("/none.pdf"); },
                 PdfDocument::Failure::Missing},
        BadFile {"empty", [](const QString &d) { return file(d, "empty.pdf", {}); }, PdfDocument::Failure::Empty},
        BadFile {"not_a_pdf", [](const QString &d) { return file(d, "x.pdf", "PK\x03\x04 a zip, not a drawing"); },
                 PdfDocument::Failure::NotPdf},
        BadFile {"a_folder", [](const QString &d) { return d; }, PdfDocument::Failure::Missing},
        BadFile {"cut_short", [](const QString &d) { return file(d, "cut.pdf", "%PDF-1.4\n1 0 obj\n<<"); },
                 PdfDocument::Failure::Unreadable},
        BadFile {"password", [](const QString &d) { return SamplePdf::WriteLocked(d + QStringLiteral("/locked.pdf")); },
                 PdfDocument::Failure::Locked},
        BadFile {"300_MB",
                 [](const QString &d) {
                     // Sparse: the size is what counts, nothing is read.
                     const QString path = file(d, "big.pdf", "%PDF-1.4\n");
                     QFile f(path);
                     f.open(QIODevice::ReadWrite);
                     f.resize(300LL * 1024 * 1024);
                     return path;
                 },
                 PdfDocument::Failure::TooLarge}),
    [](const ::testing::TestParamInfo<BadFile> &i) { return std::string(i.param.name); });

TEST(PdfDocument, OpensAPdfAndDrawsItsPagesTurned)
{
    QTemporaryDir dir;
    PdfDocument doc;
    ASSERT_TRUE(doc.Open(SamplePdf::Write(dir.filePath(QStringLiteral("three.pdf")), 3)));
    EXPECT_EQ(doc.PageCount(), 3);
    // 595 points is the width of an A4 page.
    EXPECT_NEAR(doc.PageSize(0).width(), 595, 1);
    const QImage upright = doc.Render(2, 72);
    // The third argument 1 is a quarter turn, which swaps width and height.
    const QImage turned = doc.Render(2, 72, 1);
    EXPECT_EQ(turned.size(), upright.size().transposed());
    // The block near the top-left corner is near the top-right corner after a quarter turn.
    EXPECT_LT(qGray(upright.pixel(40, 40)), 64);
    EXPECT_LT(qGray(turned.pixel(turned.width() - 40, 40)), 64);
    // Pages count from 0, so index 3 in a three-page file is past the end and renders nothing.
    EXPECT_TRUE(doc.Render(3, 72).isNull());
}

class PdfViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = SamplePdf::Write(dir.filePath(QStringLiteral("five.pdf")), 5);
        view.resize(600, 500);
    }
    QTemporaryDir dir;
    QString path;
    PdfView view;
};

TEST_F(PdfViewTest, PagesMoveWithinTheDocumentAndTellTheirPlace)
{
    QSignalSpy pages(&view, &PdfView::pageChanged);
    ASSERT_TRUE(view.Open(path));
    view.NextPage();
    view.LastPage();
    view.NextPage(); // past the end: stays
    view.PreviousPage();
    view.FirstPage();
    view.PreviousPage(); // before the start: stays
    QStringList seen;
    for (const QList<QVariant> &s : pages)
        seen << QStringLiteral("%1/%2").arg(s.at(0).toInt()).arg(s.at(1).toInt());
    // Open reports page 1 of 5. After that, pageChanged fires only when the page actually changes,
    // so the two moves past either end add nothing.
    EXPECT_EQ(seen, (QStringList {"1/5", "2/5", "5/5", "4/5", "1/5"}));
    // CurrentPage counts from 0, while the signal counts from 1.
    EXPECT_EQ(view.CurrentPage(), 0);
}

TEST_F(PdfViewTest, ZoomsByStepsFitsAndStaysWithinItsBounds)
{
    ASSERT_TRUE(view.Open(path));
    QSignalSpy zooms(&view, &PdfView::zoomChanged);
    view.SetZoom(1.0);
    const QSize at100 = view.PageImage().size();
    // A4 at 96 dpi.
    EXPECT_NEAR(at100.width(), 794, 2);
    view.ZoomIn();
    // One step in multiplies the zoom by 1.25.
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.25);
    EXPECT_NEAR(view.PageImage().width(), 794 * 1.25, 2);
    view.SetZoom(100);
    // Zoom requests are clamped between MinZoom and MaxZoom.
    EXPECT_DOUBLE_EQ(view.Zoom(), PdfView::MaxZoom);
    view.SetZoom(0);
    EXPECT_DOUBLE_EQ(view.Zoom(), PdfView::MinZoom);
    view.ZoomToWidth();
    EXPECT_LE(view.PageImage().width(), view.maximumViewportSize().width());
    // Fitting the width fills the viewport to within 40 pixels without going past it.
    EXPECT_GT(view.PageImage().width(), view.maximumViewportSize().width() - 40);
    view.ZoomToPage();
    EXPECT_LE(view.PageImage().height(), view.maximumViewportSize().height());
    // One zoomChanged is expected for each of the six zoom calls above.
    EXPECT_EQ(zooms.count(), 6);
}

TEST_F(PdfViewTest, TurnsAQuarterAtATime)
{
    ASSERT_TRUE(view.Open(path));
    view.SetZoom(0.5);
    const QSize upright = view.PageImage().size();
    view.Rotate();
    EXPECT_EQ(view.Rotation(), 1);
    EXPECT_EQ(view.PageImage().size(), upright.transposed());
    for (int i = 0; i < 3; ++i)
        view.Rotate();
    // Four quarter turns return the page to upright.
    EXPECT_EQ(view.Rotation(), 0);
    EXPECT_EQ(view.PageImage().size(), upright);
}

TEST_F(PdfViewTest, AFileThatCannotBeShownLeavesTheViewEmptyWithTheMessage)
{
    view.SetMessage(QStringLiteral("Ficheiro não encontrado"));
    EXPECT_FALSE(view.Open(dir.filePath(QStringLiteral("none.pdf"))));
    EXPECT_TRUE(view.PageImage().isNull());
    EXPECT_EQ(view.PageCount(), 0);
    // Paging, zooming and turning with nothing open must not fail, and the print is refused.
    view.NextPage();
    view.ZoomIn();
    view.Rotate();
    QPrinter printer;
    EXPECT_FALSE(view.Print(printer));
}

TEST_F(PdfViewTest, PrintsEveryPageToAPdfPrinter)
{
    ASSERT_TRUE(view.Open(path));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(out);
    ASSERT_TRUE(view.Print(printer));
    const std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(out);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->numPages(), 5);
}

// Renders the first page of a printed PDF at a low resolution.
QImage PrintedPage(const QString &path)
{
    const std::unique_ptr<Poppler::Document> printed = Poppler::Document::load(path);
    if (!printed || printed->numPages() < 1)
        return {};
    return printed->page(0)->renderToImage(20, 20);
}

TEST_F(PdfViewTest, ALargeDrawingPrintsWholeAtTheResolutionThePaperNeeds)
{
    // Beyond what the renderer can draw at 300 dpi: printed unbounded it came out blank.
    const QString large = SamplePdf::WriteHalfDark(dir.filePath(QStringLiteral("large.pdf")), QSizeF(7000, 7000));
    ASSERT_TRUE(view.Open(large));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = dir.filePath(QStringLiteral("large-printed.pdf"));
    printer.setOutputFileName(out);
    QString why;
    // Pages 0 to -1 print the whole file; why receives the reason if printing fails.
    ASSERT_TRUE(view.Print(printer, 0, -1, &why)) << why.toStdString();
    const QImage page = PrintedPage(out);
    ASSERT_FALSE(page.isNull());
    // The drawing is square, fitted to the paper's width from its top-left corner.
    const int side = std::min(page.width(), page.height());
    // The drawing's left half is dark and its right half light, so points a quarter and three
    // quarters across the square fall one on each half.
    EXPECT_LT(qGray(page.pixel(side / 4, side / 2)), 64);
    EXPECT_GT(qGray(page.pixel(side * 3 / 4, side / 2)), 192);
}

TEST_F(PdfViewTest, APageThatCannotBeDrawnFailsThePrintWithTheReasonAndPrintsNothing)
{
    ASSERT_TRUE(view.Open(SamplePdf::WriteDamaged(dir.filePath(QStringLiteral("damaged.pdf")))));
    ASSERT_EQ(view.PageCount(), 2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = dir.filePath(QStringLiteral("damaged-printed.pdf"));
    printer.setOutputFileName(out);
    QString why;
    // Page 2 cannot be drawn, so the whole print fails, the reason names the page counting from 1,
    // and no output file is left.
    EXPECT_FALSE(view.Print(printer, 0, -1, &why));
    EXPECT_EQ(why, QStringLiteral("a página 2 do desenho não pode ser desenhada."));
    EXPECT_FALSE(QFileInfo::exists(out));
    // The page that the file holds still prints alone.
    EXPECT_TRUE(view.Print(printer, 0, 0, &why)) << why.toStdString();
}

} // namespace
