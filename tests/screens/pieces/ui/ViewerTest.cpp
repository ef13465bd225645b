/*
 * Tests frmVerPDF's page, zoom, scroll, exit and print actions, the file printer list,
 * frmListaDesenhos, and the drawing the demo plant carries. The Viewer fixture gives each test a
 * temporary folder as program folder and an 800x600 viewer; Open writes a sample PDF of the given
 * number of pages there and loads it. DrawingsList and DemoDrawing build on the demo plant. They
 * use DefineVisualizador to install a lambda that records in shown each file the list would open,
 * and remove it in TearDown together with the editor's temporary files. ScriptedPrompter objects
 * record what the code asks and says and supply scripted print answers.
 */
#include "DemoPieces.h"
#include "QtMessageGuard.h"
#include "SamplePdf.h"
#include "ScriptedPrompter.h"

#include "config/ArkivDemo.h"
#include "config/ClsArkivEditSys.h"
#include "config/ClsArkivTabelas.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridView.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/ui/PdfView.h"
#include "platform/report/ui/SystemPrinters.h"
#include "platform/system/Printers.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "base/MVGlobais.h"
#include "screens/pieces/ListaDesenhos.h"
#include "screens/pieces/ui/frmListaDesenhos.h"
#include "screens/pieces/ui/frmVerPDF.h"
#include "terminal/clsCfgVorta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Viewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary folder becomes the program folder; the test without a file relies on this.
        ProgramFolder::SetPath(dir.path());
        viewer.resize(800, 600);
    }
    void TearDown() override { ProgramFolder::SetPath({}); }
    void Open(int pages)
    {
        // Written under a DOC_TMP_ name in the temporary folder; pages sets how many the sample
        // has.
        viewer.myFile = SamplePdf::Write(dir.filePath(QStringLiteral("DOC_TMP_5.pdf")), pages);
        viewer.Carregar();
    }
    // Declared before viewer, so the viewer is destroyed before the temporary folder is removed.
    QTemporaryDir dir;
    frmVerPDF viewer;
};

TEST_F(Viewer, OpensAtPageWidthAndTellsPageAndZoom)
{
    Open(3);
    // Shown as current page over page count.
    EXPECT_EQ(viewer.TxtPages()->text(), QStringLiteral("1/3"));
    // The viewer opens at page width, so the expected text is whatever TextoZoom gives for the
    // zoom it chose.
    EXPECT_EQ(viewer.txtZoom()->text(), frmVerPDF::TextoZoom(viewer.Viewer()->Zoom()));
    viewer.Accao(QStringLiteral("Z100"));
    EXPECT_EQ(viewer.txtZoom()->text(), QStringLiteral("100%"));
    // From 100%, one Z+ step gives 125% here.
    viewer.Accao(QStringLiteral("Z+"));
    EXPECT_EQ(viewer.txtZoom()->text(), QStringLiteral("125%"));
    // BOTTOM goes to the last page and to its top: 3/3 at vertical position 0.
    viewer.Accao(QStringLiteral("BOTTOM"));
    EXPECT_EQ(viewer.TxtPages()->text(), QStringLiteral("3/3"));
    EXPECT_EQ(viewer.Viewer()->VerticalPosition(), 0);
    viewer.Accao(QStringLiteral("UP"));
    EXPECT_EQ(viewer.TxtPages()->text(), QStringLiteral("2/3"));
    // One RODAR gives rotation 1.
    viewer.Accao(QStringLiteral("RODAR"));
    EXPECT_EQ(viewer.Viewer()->Rotation(), 1);
}

TEST_F(Viewer, ScrollKeysMoveWithinThePageAndPageKeysGoToItsEnds)
{
    Open(2);
    viewer.show();
    viewer.Accao(QStringLiteral("Z+"));
    viewer.Accao(QStringLiteral("Z+"));
    PdfView *v = viewer.Viewer();
    // Two Z+ steps make the page taller than the view; a maximum above 100 leaves room for the
    // steps below.
    ASSERT_GT(v->VerticalMaximum(), 100);
    // Each scroll step moves 20: 0 → 20 → 40, then MUP back to 20.
    viewer.Accao(QStringLiteral("MDOWN"));
    viewer.Accao(QStringLiteral("MDOWN"));
    EXPECT_EQ(v->VerticalPosition(), 40);
    viewer.Accao(QStringLiteral("MUP"));
    EXPECT_EQ(v->VerticalPosition(), 20);
    // MBOTTOM and MTOP go to the ends of the current page only.
    viewer.Accao(QStringLiteral("MBOTTOM"));
    EXPECT_EQ(v->VerticalPosition(), v->VerticalMaximum());
    viewer.Accao(QStringLiteral("MTOP"));
    EXPECT_EQ(v->VerticalPosition(), 0);
    // Page Up goes to the top of this page, not to another page.
    EXPECT_EQ(viewer.TxtPages()->text(), QStringLiteral("1/2"));
}

TEST_F(Viewer, EscDoesNotCloseItExitDoes)
{
    Open(1);
    viewer.show();
    // A real key event, so the form's own key handling is what keeps it open.
    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_TRUE(viewer.isVisible());
    viewer.Accao(QStringLiteral("EXIT"));
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(Viewer, ABadFileLeavesTheViewerEmptyWithTheReasonAndTheBarsWork)
{
    // A file of zero bytes under a DOC_TMP_ name.
    QFile empty(dir.filePath(QStringLiteral("DOC_TMP_9.pdf")));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    viewer.myFile = empty.fileName();
    viewer.Carregar();
    EXPECT_TRUE(viewer.Viewer()->Message().startsWith(QStringLiteral("O ficheiro está vazio")));
    // Every bar action is sent to the viewer that holds no document. The loop only has to get
    // through, and the page count stays 0.
    for (const char *key : {"Z+", "Z-", "RODAR", "DOWN", "BOTTOM", "MDOWN", "REFRESH", "PRINT"})
        viewer.Accao(QLatin1String(key));
    EXPECT_EQ(viewer.Viewer()->PageCount(), 0);
}

TEST_F(Viewer, WithoutAFileItShowsFilePdfOfTheProgramFolder)
{
    viewer.Carregar();
    // With no file set, the viewer takes File.PDF from the program folder. Absolute paths are
    // compared, so a relative or differently written folder still matches.
    EXPECT_EQ(QFileInfo(viewer.myFile).fileName(), QStringLiteral("File.PDF"));
    EXPECT_EQ(QFileInfo(viewer.myFile).absolutePath(), QDir(dir.path()).absolutePath());
}

TEST_F(Viewer, PrintsTheDrawingOnAPdfPrinter)
{
    Open(4);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(out);
    // Prints every page of the four-page sample to a PDF file, which is read back to count them.
    ASSERT_TRUE(viewer.Imprimir(printer));
    PdfDocument printed;
    ASSERT_TRUE(printed.Open(out));
    EXPECT_EQ(printed.PageCount(), 4);
}

// A machine without a printer prints on the file printer: the key PRINT, the printer chosen
// on the dialog, and the pages asked for are in the file.
TEST_F(Viewer, ThePrintKeyPrintsOnTheFilePrinterChosen)
{
    Open(3);
    // No system printers, so the file printer below is the only one and writes to out.
    const FixedPrinters none;
    const QString out = dir.filePath(QStringLiteral("impresso.pdf"));
    const FilePrinter printers(none, out);
    Printers::Install(&printers);
    ScriptedPrompter prompter;
    PrintAnswer answer;
    answer.Ok = true;
    answer.Printer = QString::fromLatin1(FilePrinter::Name);
    // Pages 2 to 3 of 3 are asked for, so the printed file must have 2 pages.
    answer.FirstPage = 2;
    answer.LastPage = 3;
    prompter.printAnswers.push_back(answer);
    viewer.Accao(QStringLiteral("PRINT"));
    // Uninstalled before any assertion, so a failure cannot leave the file printer in place for
    // later tests.
    Printers::Install(nullptr);
    ASSERT_EQ(prompter.printRequests.size(), 1);
    PdfDocument printed;
    ASSERT_TRUE(printed.Open(out)) << int(printed.LastFailure());
    EXPECT_EQ(printed.PageCount(), 2);
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("IMPRIMIR DESENHO")}) << "nothing else asked or said";
}

TEST(FilePrinterList, AddsItsPrinterToTheOthersAndIsTheDefaultOnlyWhereThereIsNone)
{
    FixedPrinters cups;
    cups.printers = {{QStringLiteral("Escritorio"), {QSizeF(11906, 16838), QRectF(0, 0, 11906, 16838)}}};
    const FilePrinter withCups(cups, QStringLiteral("/tmp/x.pdf"));
    // The file printer "Ficheiro PDF" comes after the system's printers.
    EXPECT_EQ(withCups.Names(), (QStringList {QStringLiteral("Escritorio"), QStringLiteral("Ficheiro PDF")}));
    // While the system has printers but no default, there is no default at all. Once the system
    // names one, it is followed.
    EXPECT_EQ(withCups.Default(), QString());
    cups.defaultName = QStringLiteral("Escritorio");
    EXPECT_EQ(withCups.Default(), QStringLiteral("Escritorio"));
    // Only the file printer has an output file.
    EXPECT_EQ(withCups.OutputFile(QStringLiteral("Escritorio")), QString());
    EXPECT_EQ(withCups.OutputFile(QStringLiteral("Ficheiro PDF")), QStringLiteral("/tmp/x.pdf"));
    ASSERT_TRUE(withCups.PaperOf(QStringLiteral("Ficheiro PDF")).has_value());
    const FixedPrinters none;
    // With no system printers, the file printer is the default.
    EXPECT_EQ(FilePrinter(none, QStringLiteral("/tmp/x.pdf")).Default(), QStringLiteral("Ficheiro PDF"));

    // A printer object reused (the report viewer keeps one) prints on the printer chosen
    // last, not on the file of the one before.
    Printers::Install(&withCups);
    QPrinter printer(QPrinter::HighResolution);
    // Choosing the file printer sets the output file, and choosing a system printer afterwards
    // clears it again.
    SelectPrinter(printer, QStringLiteral("Ficheiro PDF"));
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/x.pdf"));
    SelectPrinter(printer, QStringLiteral("Escritorio"));
    EXPECT_EQ(printer.outputFileName(), QString());
    Printers::Install(nullptr);
}

TEST_F(Viewer, ADrawingThatCannotBePrintedTellsTheOperatorWhy)
{
    ScriptedPrompter prompter;
    // A damaged sample whose second page cannot be drawn; the message must name page 2.
    viewer.myFile = SamplePdf::WriteDamaged(dir.filePath(QStringLiteral("DOC_TMP_6.pdf")));
    viewer.Carregar();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    EXPECT_FALSE(viewer.Imprimir(printer));
    EXPECT_EQ(prompter.Messages(),
              QStringList {QStringLiteral(
                  "Não foi possível imprimir o desenho: a página 2 do desenho não pode ser desenhada.")});
}

// A printer that cannot start (its output a file in a folder that does not exist) is told to
// the operator, and nothing is printed.
TEST_F(Viewer, APrinterThatCannotStartTellsTheOperator)
{
    ScriptedPrompter prompter;
    Open(2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder "missing" does not exist, so the printer cannot start.
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/printed.pdf")));
    // Expects Qt's QPainter::begin warning for the printer that cannot start.
    ExpectedQtMessage painter(QRegularExpression(QStringLiteral("QPainter::begin")));
    EXPECT_FALSE(viewer.Imprimir(printer));
    EXPECT_EQ(prompter.Messages(),
              QStringList {QStringLiteral("Não foi possível imprimir o desenho: a impressora não está disponível.")});
    // A failed start leaves no file behind.
    EXPECT_FALSE(QFile::exists(printer.outputFileName()));
}

TEST(ViewerTexts, ZoomIsTheWholePerCentCut)
{
    // The percentage is cut, not rounded: 0.999 gives 99, not 100. 1.1 × 100 lands a hair above
    // 110 in floating point and gives 110.
    EXPECT_EQ(frmVerPDF::TextoZoom(1.0), QStringLiteral("100%"));
    EXPECT_EQ(frmVerPDF::TextoZoom(0.756), QStringLiteral("75%"));
    EXPECT_EQ(frmVerPDF::TextoZoom(0.999), QStringLiteral("99%"));
    EXPECT_EQ(frmVerPDF::TextoZoom(1.1), QStringLiteral("110%"));
}

// --- The drawings list, on the demo plant with drawings in the store.
class DrawingsList : public DemoPiecesTest
{
protected:
    void SetUp() override
    {
        DemoPiecesTest::SetUp();
        // On a skipped engine the rest of the setup is not done.
        if (IsSkipped())
            return;
        ProgramFolder::SetPath(Folder());
        TextoLigacao = ConnectionText();
        // The position of the first order's wardrobe at MONT: its own drawing and one of a
        // piece line, and the same drawing on another station that must not show. The demo's
        // own drawing of the wardrobes is taken off first.
        Db().Execute(QStringLiteral("UPDATE WorkPeca SET IdGlin = 0"));
        line = Db().Scalar(QStringLiteral("SELECT MIN(IdLinha) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?"),
                           {Order(1), Station("MONT")})
                   .toInt();
        // The position's own drawing holds the bytes of a real two-page PDF; the piece line's
        // holds bytes that are not a PDF.
        const QString pdf = SamplePdf::Write(QDir(Folder()).filePath(QStringLiteral("src.pdf")), 2);
        QFile f(pdf);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        own = qint32(Db().InsertReturningId(
            QStringLiteral("INSERT INTO ArkivLinha (NomeGLin, ObsGLin, ObjGLin, ZipObjGLin) VALUES (?, ?, ?, 0)"),
            {QStringLiteral("Roupeiro - vista geral"), QStringLiteral("Rev. B"), bytes}, QStringLiteral("IdGLin")));
        piece = qint32(Db().InsertReturningId(
            QStringLiteral("INSERT INTO ArkivLinha (NomeGLin, ObsGLin, ObjGLin, ZipObjGLin) VALUES (?, ?, ?, 0)"),
            {QStringLiteral("Porta"), QString(), QByteArray("not a pdf at all")}, QStringLiteral("IdGLin")));
        Db().Execute(QStringLiteral("UPDATE WorkPeca SET IdGlin = ? WHERE IdLinha = ? AND IdWPT = ?"),
                     {own, line, Station("MONT")});
        // The piece drawing goes on every piece line of that position at MONT.
        Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdGlin = ? WHERE IdWPeca IN "
                                    "(SELECT IdWPeca FROM WorkPeca WHERE IdLinha = ? AND IdWPT = ?)"),
                     {piece, line, Station("MONT")});
        ChooseStation("MONT");
        editor.setTArkiv(&ArkivTabelas());
        editor.setDirTmp(Folder());
        // Records the file instead of opening a viewer window.
        frmListaDesenhos::DefineVisualizador([this](QWidget *, const QString &file) { shown << file; });
    }
    void TearDown() override
    {
        frmListaDesenhos::DefineVisualizador({});
        editor.RemoveAllFiles();
        ProgramFolder::SetPath({});
        TextoLigacao.clear();
        DemoPiecesTest::TearDown();
    }
    // Grid rows run from 1 to DataRowCount. Each becomes "Pos NomeGLin", and the list is sorted,
    // so grid order does not matter.
    QStringList Names(frmListaDesenhos &list)
    {
        QStringList out;
        GridView *g = list.GridEX1();
        for (int r = 1; r <= g->DataRowCount(); ++r)
            out << g->ValueAt(r, QStringLiteral("Pos")).toString() + u' ' +
                    g->ValueAt(r, QStringLiteral("NomeGLin")).toString();
        out.sort();
        return out;
    }
    qint32 line = 0, own = 0, piece = 0;
    ClsArkivEditSys editor;
    ScriptedPrompter prompter;
    QStringList shown;
};

TEST_P(DrawingsList, ListsThePositionsDrawingsAtTheStationAndShowsOne)
{
    EXPECT_TRUE(ListaDesenhos::TemDesenhos(Db(), line, Station("MONT")));
    // Nothing is attached at EMBAL for this position.
    EXPECT_FALSE(ListaDesenhos::TemDesenhos(Db(), line, Station("EMBAL")));
    frmListaDesenhos list;
    list.ObEditar = &editor;
    list.LinhaID = line;
    list.Carregar();
    // The piece drawing is set on several piece lines but is expected once, as position 0.
    EXPECT_EQ(Names(list), (QStringList {QStringLiteral("0 Porta"), QStringLiteral("1 Roupeiro - vista geral")}));
    GridView *g = list.GridEX1();
    // The row is chosen by IdGLin because the grid's order is not fixed.
    for (int r = 1; r <= g->DataRowCount(); ++r)
        if (g->ValueAt(r, QStringLiteral("IdGLin")).toInt() == own)
            g->SetCurrentRow(r);
    list.BotaoClick(1);
    ASSERT_EQ(shown.size(), 1);
    // The copy is named after the drawing's IdGLin and left without write permission for its
    // owner.
    EXPECT_EQ(QFileInfo(shown.first()).fileName(), QStringLiteral("DOC_TMP_%1.pdf").arg(own));
    EXPECT_FALSE(QFileInfo(shown.first()).permissions() & QFile::WriteOwner);
    // Showing it again overwrites the read-only copy.
    list.BotaoClick(1);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_P(DrawingsList, ADrawingMissingFromTheStoreIsNotListedAndNothingToShowIsSaid)
{
    // With the own drawing gone from the store, only the piece drawing remains.
    Db().Execute(QStringLiteral("DELETE FROM ArkivLinha WHERE IdGLin = ?"), {own});
    frmListaDesenhos list;
    list.ObEditar = &editor;
    list.LinhaID = line;
    list.Carregar();
    EXPECT_EQ(Names(list), QStringList {QStringLiteral("0 Porta")});
    Db().Execute(QStringLiteral("DELETE FROM ArkivLinha"));
    // Every drawing deleted and the list refreshed: no rows, and the show button only says there
    // is nothing to show.
    list.Actualizar();
    EXPECT_EQ(list.GridEX1()->DataRowCount(), 0);
    list.BotaoClick(1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Não existe desenho para mostrar.")});
}

// Runs over every engine.
VORTA_INSTANTIATE_ENGINES(DrawingsList);

// The demo plant as vorta-db makes it carries the wardrobe's drawing: its position at MONT
// lists it, and it opens as a PDF of two pages with something drawn on them; the chest of
// drawers beside it has none.
class DemoDrawing : public DemoPiecesTest
{
protected:
    void SetUp() override
    {
        DemoPiecesTest::SetUp();
        // On a skipped engine the rest of the setup is not done.
        if (IsSkipped())
            return;
        ProgramFolder::SetPath(Folder());
        TextoLigacao = ConnectionText();
        ChooseStation("MONT");
        editor.setTArkiv(&ArkivTabelas());
        editor.setDirTmp(Folder());
        frmListaDesenhos::DefineVisualizador([this](QWidget *, const QString &file) { shown << file; });
    }
    void TearDown() override
    {
        frmListaDesenhos::DefineVisualizador({});
        editor.RemoveAllFiles();
        ProgramFolder::SetPath({});
        TextoLigacao.clear();
        DemoPiecesTest::TearDown();
    }
    // The smallest position of order 3 at MONT for a product reference. The test asserts the
    // wardrobe's result is above 0 before using it.
    qint32 Position(const QString &product)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT MIN(W.IdLinha) FROM WorkPeca W INNER JOIN Produto P ON P.IdProduto = "
                                   "W.IdProd WHERE W.IdDoc = ? AND W.IdWPT = ? AND P.RefProduto = ?"),
                    {Order(3), Station("MONT"), product})
            .toInt();
    }
    ClsArkivEditSys editor;
    ScriptedPrompter prompter;
    QStringList shown;
};

TEST_P(DemoDrawing, TheWardrobesPositionAtMontListsItsDrawingOfTwoPages)
{
    // The wardrobe has the demo's drawing; the chest of drawers, COM4G, has none.
    const qint32 wardrobe = Position(QStringLiteral("ROUP2P"));
    ASSERT_GT(wardrobe, 0);
    EXPECT_TRUE(ListaDesenhos::TemDesenhos(Db(), wardrobe, Station("MONT")));
    EXPECT_FALSE(ListaDesenhos::TemDesenhos(Db(), Position(QStringLiteral("COM4G")), Station("MONT")));

    frmListaDesenhos list;
    list.ObEditar = &editor;
    list.LinhaID = wardrobe;
    list.Carregar();
    GridView *g = list.GridEX1();
    ASSERT_EQ(g->DataRowCount(), 1);
    // The one listed drawing carries the demo's name.
    EXPECT_EQ(g->ValueAt(1, QStringLiteral("NomeGLin")).toString(), QString::fromLatin1(DemoDesenho::Nome));
    g->SetCurrentRow(1);
    list.BotaoClick(1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'\n').toStdString();

    PdfDocument pdf;
    ASSERT_TRUE(pdf.Open(shown.first())) << int(pdf.LastFailure());
    ASSERT_EQ(pdf.PageCount(), DemoDesenho::Paginas);
    for (int page = 0; page < pdf.PageCount(); ++page) {
        const QSizeF size = pdf.PageSize(page);
        // Every page must be wider than tall.
        EXPECT_GT(size.width(), size.height()) << "a landscape sheet";
        const QImage image = pdf.Render(page, 24);
        ASSERT_FALSE(image.isNull());
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        // More than 1% of the pixels must be dark (gray below 128); a 280×200 image, for example,
        // needs over 560.
        EXPECT_GT(dark, image.width() * image.height() / 100) << "page " << page + 1 << " has its drawing";
    }
}

// Runs over every engine.
VORTA_INSTANTIATE_ENGINES(DemoDrawing);

} // namespace
