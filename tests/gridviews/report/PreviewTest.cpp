/*
 * Tests the report preview window: page moves by keys, buttons, typed text and the touch number
 * pad; zoom steps and zoom text; the contents pane; export, mail, print and file export; and the
 * size and pictures of its touch keys. Most tests use the Preview fixture, which lays out a
 * FivePages report whose pages read "Página 1" to "Página 5". Exports swaps the form's static
 * exporter for a recorder for its own lifetime. ScriptedPrompter objects hand out queued answers
 * to the number, print and file prompts and count what was asked, so no dialog waits for a person.
 */
#include "GridReportFixture.h"

#include "EngineFixture.h"
#include "GloveAudit.h"
#include "QtMessageGuard.h"
#include "base/DestinoExportacao.h"
#include "ScriptedPrompter.h"
#include "gridviews/report/ar2004Mapas.h"
#include "gridviews/report/ui/frm2004ArPreview.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "touch/ui/TouchPrintDialog.h"
#include "touch/ui/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A page that reads "Página n", n counted from 1.
report::Page NumberedPage(int i)
{
    report::PageItem item;
    // The export test reads the written file back and expects it to begin with this text, "Página
    // 1" for i = 0.
    item.rect = QRectF(1000, 1000, 4000, 300);
    item.text = QStringLiteral("Página %1").arg(i + 1);
    item.font = report::DefaultFont();
    // The outer braces build the Page and the inner ones its list of items, so each page holds
    // exactly this one item.
    return {{item}};
}

// Five pages, each with one text and a contents entry.
class FivePages : public report::Report
{
public:
    QString Caption() const override { return QStringLiteral("Cinco Páginas"); }
    report::ReportDocument Run() override
    {
        report::ReportDocument doc;
        doc.caption = Caption();
        doc.paperSize = QSizeF(11906, 16838);
        for (int i = 0; i < 5; ++i) {
            doc.pages.append(NumberedPage(i));
            // Each contents entry points at its own page index, so the contents tree gets five
            // top-level entries, "Grupo 1" to "Grupo 5".
            doc.contents.append({QStringLiteral("Grupo %1").arg(i + 1), i});
        }
        return doc;
    }
};

// Records each export request the form makes instead of running it, while an instance is alive.
struct Exports
{
    QList<PedidoExportacao> asked;
    Exports()
    {
        // The lambda captures this, so the hook must not outlive the object holding the list it
        // appends to.
        frm2004ArPreview::DefineExportador([this](const PedidoExportacao &p) { asked.append(p); });
    }
    // Clearing the hook with an empty function keeps later windows from appending to a destroyed
    // list.
    ~Exports() { frm2004ArPreview::DefineExportador({}); }
};

class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The report is laid out before show, so every test starts with all five pages and page 1
        // shown.
        form = std::make_unique<frm2004ArPreview>();
        form->RunReport(&report);
        form->show();
        // A fatal failure here ends the test before any click reaches a window that is not on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void Click(const char *key)
    {
        // Buttons are found by their key name; a missing one fails with that name and returns from
        // this helper only.
        TouchButton *b = form->Botao(QLatin1String(key));
        ASSERT_NE(b, nullptr) << key;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Every key goes to the page box, so keys such as F3, F8 and Escape must reach the form
        // from there.
        QTest::keyClick(form->NumPag(), Qt::Key(key), mods);
    }

    FivePages report;
    std::unique_ptr<frm2004ArPreview> form;
};

} // namespace

TEST_F(Preview, OpensAtPageWidthWithTheReportsCaptionAndPageCount)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cinco Páginas"));
    EXPECT_EQ(form->arv()->Zoom(), report::ReportViewer::ZoomPageWidth);
    EXPECT_EQ(form->ListZoom()->currentText(), QStringLiteral("Larg.Página"));
    // The count box shows the page total, while the page box is one-based, so the first page reads
    // "1".
    EXPECT_EQ(form->MaxPag()->text(), QStringLiteral("5"));
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("1"));
}

TEST_F(Preview, PageButtonsAndKeysMoveAndShowThePage)
{
    Click("NEXTPAGE");
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("2"));
    Click("LASTPAGE");
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("5"));
    Click("NEXTPAGE"); // refused past the last page: nothing moves
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("5"));
    Click("FIRSTPAGE");
    // PREVIEWPAGE on the first page is refused, so the box stays at "1".
    Click("PREVIEWPAGE");
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("1"));
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    // CurrentPage is zero-based: two PageDowns from the first page give index 2, which the box
    // shows as "3".
    EXPECT_EQ(form->arv()->CurrentPage(), 2);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("2"));
}

TEST_F(Preview, ATypedPageIsValidatedWhenEnterLeavesTheBox)
{
    form->NumPag()->setFocus();
    form->NumPag()->setText(QStringLiteral("4"));
    QTest::keyClick(form->NumPag(), Qt::Key_Return);
    // The typed "4" is one-based and gives index 3.
    EXPECT_EQ(form->arv()->CurrentPage(), 3);
    form->NumPag()->setFocus();
    form->NumPag()->setText(QStringLiteral("9"));
    QTest::keyClick(form->NumPag(), Qt::Key_Return);
    // "9" is past the five pages, so the window goes to the first page and rewrites the box as
    // "1".
    EXPECT_EQ(form->arv()->CurrentPage(), 0);
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("1"));
}

// A touch on the page box asks the page on the number pad, starting from the page shown: a
// touch terminal has no keys to type one. A page past the last goes to the first, as a typed one
// does; a pad left with Escape changes nothing.
TEST_F(Preview, ATouchOnThePageBoxAsksThePageOnTheNumberPad)
{
    ScriptedPrompter prompter;
    // The two queued pad answers are taken in order by the first two touches.
    for (const int page : {4, 9}) {
        NumberAnswer a;
        a.Valido = true;
        a.ValorOUT = Currency(page);
        prompter.numberAnswers.push_back(a);
    }
    QTest::mouseClick(form->NumPag(), Qt::LeftButton);
    ASSERT_EQ(prompter.Count("AskNumber"), 1);
    // The pad is offered the page shown when it opens, "1" here and "4" on the next touch.
    EXPECT_EQ(prompter.asked.at(0).detail, QStringLiteral("1"));
    EXPECT_EQ(form->arv()->CurrentPage(), 3);
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("4"));
    QTest::mouseClick(form->NumPag(), Qt::LeftButton);
    EXPECT_EQ(prompter.asked.at(1).detail, QStringLiteral("4"));
    EXPECT_EQ(form->arv()->CurrentPage(), 0);
    // With both queued answers used, this third touch is still asked but leaves the window on the
    // first page.
    QTest::mouseClick(form->NumPag(), Qt::LeftButton);
    EXPECT_EQ(prompter.Count("AskNumber"), 3);
    EXPECT_EQ(form->arv()->CurrentPage(), 0);
    EXPECT_EQ(form->NumPag()->text(), QStringLiteral("1"));
}

// One page-box case: typed is the text in the page box, max the text in the count box, page the
// expected one-based result.
struct PageTextCase
{
    const char *name;
    const char *typed;
    const char *max;
    int page;
};

class PreviewPageBox : public ::testing::TestWithParam<PageTextCase>
{
};

TEST_P(PreviewPageBox, GoesToTheTypedPageOrTheFirst)
{
    EXPECT_EQ(frm2004ArPreview::PaginaDoTexto(QLatin1String(GetParam().typed), QLatin1String(GetParam().max)),
              GetParam().page);
}

// Zero, negative, non-numeric and too-large pages all give 1; "3.7" drops its fraction to 3; while
// the count box still reads "<Ler>", any page gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewPageBox,
                         ::testing::Values(PageTextCase {"Zero", "0", "5", 1}, PageTextCase {"Negative", "-3", "5", 1},
                                           PageTextCase {"Text", "x", "5", 1},
                                           PageTextCase {"BeyondTheCount", "6", "5", 1},
                                           PageTextCase {"FractionDropped", "3.7", "5", 3},
                                           PageTextCase {"BeforeTheDocumentIsComplete", "2", "<Ler>", 1}),
                         [](const auto &tc) { return std::string(tc.param.name); });

// One zoom-text case: typed is the list's edit text and zoom the expected result of ZoomDoTexto.
struct ZoomCase
{
    const char *name;
    const char *typed;
    int zoom;
};

class PreviewZoomText : public ::testing::TestWithParam<ZoomCase>
{
};

TEST_P(PreviewZoomText, ReadsTheFirstThreeCharacters)
{
    EXPECT_EQ(frm2004ArPreview::ZoomDoTexto(QString::fromUtf8(GetParam().typed)), GetParam().zoom);
}

// "1000" is read as "100" and gives 100. "900", "5" and "abc" give 10. "7 5" and "75 %" give 75.
// The two named entries give the negative codes -2 and -1.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewZoomText,
                         ::testing::Values(ZoomCase {"Thousand", "1000", 100}, ZoomCase {"NineHundred", "900", 10},
                                           ZoomCase {"Five", "5", 10}, ZoomCase {"Letters", "abc", 10},
                                           ZoomCase {"SevenBlankFive", "7 5", 75}, ZoomCase {"Entry", "75 %", 75},
                                           ZoomCase {"WholePage", "Pág.Inteira", -2},
                                           ZoomCase {"PageWidth", "Larg.Página", -1}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(Preview, ZoomButtonsStopAtTheirBoundsAndFunctionKeysPickEntries)
{
    // From page width the steps start at what the page width shows (it used to give 10 %
    // either way).
    const int largura = form->arv()->EffectiveZoom();
    // Above 20, the step down to largura - 10 stays clear of the 10 floor, so both steps are seen.
    ASSERT_GT(largura, 20);
    Click("ZOOM+");
    EXPECT_EQ(form->arv()->Zoom(), largura + 10);
    // The list shows a numeric zoom as the number followed by " %".
    EXPECT_EQ(form->ListZoom()->currentText(), QStringLiteral("%1 %").arg(largura + 10));
    // F10 returns to page width, so ZOOM- also steps from the page-width zoom and gives largura -
    // 10.
    Key(Qt::Key_F10);
    Click("ZOOM-");
    EXPECT_EQ(form->arv()->Zoom(), largura - 10);
    form->arv()->SetZoom(10);
    Click("ZOOM-");
    // 10 is the lower bound: ZOOM- there is refused.
    EXPECT_EQ(form->arv()->Zoom(), 10);
    // F9 picks 100 % and F11 picks 200 %.
    Key(Qt::Key_F9);
    EXPECT_EQ(form->arv()->Zoom(), 100);
    EXPECT_EQ(form->ListZoom()->currentText(), QStringLiteral("100 %"));
    Key(Qt::Key_F11);
    EXPECT_EQ(form->arv()->Zoom(), 200);
    form->arv()->SetZoom(800);
    Click("ZOOM+");
    // 800 is the upper bound: ZOOM+ there is refused.
    EXPECT_EQ(form->arv()->Zoom(), 800);
    Key(Qt::Key_F8);
    EXPECT_EQ(form->arv()->Zoom(), report::ReportViewer::ZoomWholePage);
    EXPECT_EQ(form->ListZoom()->currentText(), QStringLiteral("Pág.Inteira"));
    Key(Qt::Key_F10);
    EXPECT_EQ(form->arv()->Zoom(), report::ReportViewer::ZoomPageWidth);
    form->ListZoom()->setFocus();
    form->ListZoom()->setEditText(QStringLiteral("1000"));
    // Return in the list's line edit applies the typed text, and the list is then rewritten in its
    // own "n %" form.
    QTest::keyClick(form->ListZoom()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form->arv()->Zoom(), 100);
    EXPECT_EQ(form->ListZoom()->currentText(), QStringLiteral("100 %"));
}

TEST_F(Preview, F3AndTheContentsButtonSwitchTheContentsPane)
{
    // The contents pane starts hidden; F3 and the CONTEUDOS key both toggle it.
    EXPECT_FALSE(form->arv()->ContentsVisible());
    Key(Qt::Key_F3);
    EXPECT_TRUE(form->arv()->ContentsVisible());
    EXPECT_EQ(form->arv()->ContentsTree()->topLevelItemCount(), 5);
    Click("CONTEUDOS");
    EXPECT_FALSE(form->arv()->ContentsVisible());
}

TEST_F(Preview, ShiftF4DoesNothingAndF4Maximises)
{
    // F4 with Shift must not act as plain F4.
    Key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_FALSE(form->isMaximized());
    Key(Qt::Key_F4);
    // The test reads the window-state bit, which is set as soon as the form asks to be maximised.
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
}

// "Exportar" does what its face says: a tap on the key opens its choices (a finger finds no
// separate arrow); a choice hands the kind, the page and a clean file name to the export.
TEST_F(Preview, ExportKeyOpensItsChoicesAndAChoiceHandsTheKindPageAndCleanFileName)
{
    // The recorder is built first so the hook is in place before any click can export.
    Exports exports;
    // After this step the request carries PagActual 2, the one-based page shown.
    Click("NEXTPAGE");
    // Each '/' and '*' in the name becomes '_', so "a/b*c" is handed on as "a_b_c".
    form->Ficheiro = QStringLiteral("a/b*c");
    QMenu *choices = form->MenuExportar();
    ASSERT_NE(choices, nullptr);
    EXPECT_FALSE(choices->isVisible());
    Click("EXPORT");
    EXPECT_TRUE(choices->isVisible());
    EXPECT_TRUE(exports.asked.isEmpty()) << "the key opens the choices, it exports nothing itself";
    // Menu choices are found by object name, which is also the export kind handed on.
    QAction *plain = choices->findChild<QAction *>(QStringLiteral("TXT2"));
    ASSERT_NE(plain, nullptr);
    // Triggering the action stands in for a tap on the choice; the menu is then hidden because it
    // is still open.
    plain->trigger();
    choices->hide();
    ASSERT_EQ(exports.asked.size(), 1);
    EXPECT_EQ(exports.asked.at(0).TipoExport, QStringLiteral("TXT2"));
    EXPECT_EQ(exports.asked.at(0).PagActual, 2);
    EXPECT_EQ(exports.asked.at(0).NomeFicheiro, QStringLiteral("a_b_c"));
    // A menu choice is not a direct export; Folhas is the viewer holding the pages.
    EXPECT_FALSE(exports.asked.at(0).Directo);
    EXPECT_EQ(exports.asked.at(0).Folhas, form->arv());
}

TEST(PreviewMail, MailModeOpensThePdfExportOnceWhenTheDocumentIsComplete)
{
    // Declared before the form, the recorder is destroyed after it and stays hooked for the form's
    // whole life.
    Exports exports;
    FivePages report;
    frm2004ArPreview form;
    // Mail mode and the address must be set before RunReport, which starts the PDF export once the
    // layout is complete.
    form.UsoMail = true;
    form.MailAdress = QStringLiteral("compras@exemplo.pt");
    form.RunReport(&report);
    ASSERT_EQ(exports.asked.size(), 1);
    EXPECT_EQ(exports.asked.at(0).TipoExport, QStringLiteral("PDF"));
    EXPECT_TRUE(exports.asked.at(0).Directo);
    EXPECT_EQ(exports.asked.at(0).MailAdress, QStringLiteral("compras@exemplo.pt"));
}

TEST_F(Preview, EscapeClosesTheWindow)
{
    // Escape hides the window; the fixture still owns and deletes it.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

class PreviewOfGridReport : public EngineTest
{
};

// Runs once per database engine set up by VORTA_INSTANTIATE_ENGINES, laying out the grid report
// over the order rows the fixture creates.
TEST_P(PreviewOfGridReport, ShowsTheGridReportsPages)
{
    GridReportFixture::CreateOrders(Db());
    QString sql = GridReportFixture::Sql();
    ar2004Mapas report(GridReportFixture::Grid(), GridReportFixture::Context(ConnectionText(), sql));
    frm2004ArPreview form;
    form.RunReport(&report);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualizar Diário"));
    EXPECT_EQ(form.MaxPag()->text(), QStringLiteral("2"));
    QTest::keyClick(&form, Qt::Key_F3);
    // The grid report yields two pages and three contents entries from the same orders.
    EXPECT_EQ(form.arv()->ContentsTree()->topLevelItemCount(), 3);
    form.resize(1280, 800);
    // The resize and short wait let the layout settle before an optional screenshot is saved.
    QTest::qWait(50);
    if (qEnvironmentVariableIsSet("VORTA_SCREENSHOTS"))
        form.grab().save(
            QDir(qEnvironmentVariable("VORTA_SCREENSHOTS")).filePath(QStringLiteral("frm2004ArPreview.png")));
}

VORTA_INSTANTIATE_ENGINES(PreviewOfGridReport);

// SETUP chooses the printer and the copies; PRINT then starts from them.
TEST_F(Preview, PrintStartsFromThePrinterSetUp)
{
    ScriptedPrompter prompter;
    PrintAnswer setup;
    setup.Ok = true;
    setup.Printer = form->arv()->Printer().printerName();
    setup.Copies = 3;
    // The first answer serves SETUP with three copies; the default second answer serves PRINT.
    prompter.printAnswers = {setup, PrintAnswer {}};
    Click("SETUP");
    Click("PRINT");
    ASSERT_EQ(prompter.printRequests.size(), 2);
    // The PRINT request is the second recorded one and starts from the printer and copies chosen
    // in SETUP.
    EXPECT_EQ(prompter.printRequests.at(1).Copies, 3);
    EXPECT_EQ(prompter.printRequests.at(1).Printer, setup.Printer);
}

TEST_F(Preview, WithoutAnExportDialogTheExportAsksForAFileAndWritesIt)
{
    // The program folder points at a temporary folder, so the error log and the protected file
    // live there.
    QTemporaryDir dir;
    // The failed export's error box appends to the log of this test's own program folder.
    ProgramFolder::SetPath(dir.path());
    ScriptedPrompter prompter;
    FileDialogAnswer escolha;
    escolha.Ok = true;
    escolha.Path = QDir(PastaExportacao()).filePath(QStringLiteral("lista.txt"));
    // Three file answers are taken in order by the three exports below.
    prompter.fileAnswers.push_back(escolha);
    escolha.Path = QStringLiteral("/nonexistent-folder/lista.pdf");
    prompter.fileAnswers.push_back(escolha);
    // The program folder's own files are no operator's to replace.
    escolha.Path = dir.filePath(QStringLiteral("IMPETIQ.txt"));
    prompter.fileAnswers.push_back(escolha);
    // First export: a text file in the export folder, written without an error box.
    form->AbrirExportacao(QStringLiteral("TXT"), false);
    ASSERT_EQ(prompter.Count(QStringLiteral("AskFile")), 1);
    EXPECT_EQ(prompter.asked.at(0).detail, PastaExportacao()) << "the dialog starts in the export folder";
    QFile f(QDir(PastaExportacao()).filePath(QStringLiteral("lista.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Página 1"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    // Second export: a PDF into a folder that does not exist fails, shows this message and writes
    // the error log in the program folder.
    form->AbrirExportacao(QStringLiteral("PDF"), false);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("FALHA AO EXPORTAR DOCUMENTO"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("LOG_ERROS_MV.txt"))));
    // Third export: a name inside the program folder is refused with a second error box naming
    // that folder, and no file is made.
    form->AbrirExportacao(QStringLiteral("TXT"), false);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 2);
    EXPECT_TRUE(prompter.asked.last().detail.contains(QStringLiteral("pasta do programa")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("IMPETIQ.txt"))));
    // The path is reset so later tests do not use this deleted temporary folder.
    ProgramFolder::SetPath({});
}

namespace {

// Three pages, told one by one as a long report tells them; what the window showed at the
// moment the first page was told is kept.
class ThreePagesSlowly : public report::Report
{
public:
    // Set by the test before RunReport; the report reads the window through it after the first
    // page is ready.
    frm2004ArPreview *form = nullptr;
    bool visibleAtFirst = false;
    int pagesAtFirst = -1;
    QString countAtFirst;

    QString Caption() const override { return QStringLiteral("Três Páginas"); }
    report::ReportDocument Run() override { return RunShowingPages({}); }
    // The callback runs after the first and second pages only, and not at all when it is empty;
    // the third page arrives only with the returned document.
    report::ReportDocument RunShowingPages(const report::PageReady &pageReady) override
    {
        report::ReportDocument doc;
        doc.caption = Caption();
        doc.paperSize = QSizeF(11906, 16838);
        for (int i = 0; i < 3; ++i) {
            doc.pages.append(NumberedPage(i));
            if (i == 2 || !pageReady)
                continue;
            pageReady(doc);
            // The window's state is kept only at the first callback, before the rest of the pages
            // exist.
            if (i == 0) {
                visibleAtFirst = form->isVisible();
                pagesAtFirst = form->arv()->PageCount();
                countAtFirst = form->MaxPag()->text();
            }
        }
        return doc;
    }
};

} // namespace

TEST(PreviewProgress, TheFirstPageShowsWhileTheRestIsLaidOut)
{
    frm2004ArPreview form;
    ThreePagesSlowly report;
    report.form = &form;
    form.RunReport(&report);
    EXPECT_TRUE(report.visibleAtFirst);
    // At the first page the window is already shown with one page, and its count box reads "<Ler>"
    // until the layout ends.
    EXPECT_EQ(report.pagesAtFirst, 1);
    EXPECT_EQ(report.countAtFirst, QStringLiteral("<Ler>"));
    EXPECT_EQ(form.arv()->PageCount(), 3);
    EXPECT_EQ(form.MaxPag()->text(), QStringLiteral("3"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Três Páginas"));
}

TEST_F(Preview, KeysHaveAPictureOfTheirOwnWithTheirNameUnderIt)
{
    QStringList figuras;
    // FigurasBarra pairs each key name with a picture name; no two keys may share a picture.
    for (const auto &[chave, figura] : frm2004ArPreview::FigurasBarra()) {
        SCOPED_TRACE(chave.toStdString());
        EXPECT_FALSE(figuras.contains(figura)) << "shared picture " << figura.toStdString();
        figuras << figura;
        TouchButton *b = form->Botao(chave);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->picture().isNull());
        // The picture sits above the key's text, and the text must be a name of at least two
        // characters.
        EXPECT_EQ(b->pictureSide(), TouchButton::PictureSide::Top);
        EXPECT_GE(b->text().size(), 2) << "a name, not a sign";
    }
    auto imagem = [&](const char *chave) { return form->Botao(QLatin1String(chave))->picture().pixmap(32).toImage(); };
    // These pairs are compared as 32-pixel images, so keys must differ in what is drawn, not only
    // in their picture names.
    EXPECT_NE(imagem("ZOOM-"), imagem("ZOOM+"));
    EXPECT_NE(imagem("IMPRIMIR"), imagem("PRINT"));
    EXPECT_NE(imagem("IMPRIMIR"), imagem("EXPORT"));
}

namespace {

// A printer that cannot start: its output is a file in a folder that does not exist.
void CannotStart(QPrinter &printer, const QString &folder)
{
    // PDF output into a "missing" subfolder cannot be opened, so the printer's painter fails to
    // start.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("missing/out.pdf")));
}

} // namespace

// Each print road of the preview with a printer that cannot start tells the operator which
// printer and that nothing was printed, and writes nothing.
TEST_F(Preview, APrintWhosePrinterCannotStartSaysSoAndPrintsNothing)
{
    struct Road
    {
        const char *name;
        std::function<void()> print;
    };
    // The three ways to print from the preview: the IMPRIMIR key, the PRINT key and F5.
    const Road roads[] = {
        {"Imprimir", [&] { Click("IMPRIMIR"); }},
        {"Páginas", [&] { Click("PRINT"); }},
        {"F5", [&] { Key(Qt::Key_F5); }},
    };
    QTemporaryDir dir;
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        // The printer is reset for each way, with a fresh prompter holding a single answer.
        CannotStart(form->arv()->Printer(), dir.path());
        ScriptedPrompter prompter;
        PrintAnswer escolha;
        escolha.Ok = true;
        escolha.Printer = form->arv()->Printer().printerName();
        escolha.Copies = 1;
        prompter.printAnswers = {escolha};
        // Expects Qt's QPainter::begin warning raised by the printer that cannot start.
        ExpectedQtMessage painter(QRegularExpression(QStringLiteral("QPainter::begin")));
        road.print();
        ASSERT_EQ(prompter.Count(QStringLiteral("InfoBox")), 1) << prompter.Messages().join(u'|').toStdString();
        EXPECT_EQ(prompter.Messages().last(), PrinterNotStartedText(escolha.Printer));
        EXPECT_TRUE(prompter.Messages().last().contains(QStringLiteral("Nada foi impresso")));
        // No output file may exist after the failed print.
        EXPECT_FALSE(QFile::exists(form->arv()->Printer().outputFileName()));
    }
}

TEST(PrinterNotStarted, NamesThePrinterOrSaysThereIsNone)
{
    // The printer's name is quoted in «», and the lines are joined with "\r".
    EXPECT_EQ(PrinterNotStartedText(QStringLiteral("Escritorio")),
              QStringLiteral("Não foi possível iniciar a impressora «Escritorio».\rNada foi impresso."));
    // An empty name gives the message that this station has no printer.
    EXPECT_EQ(PrinterNotStartedText(QString()),
              QStringLiteral("Não há impressora disponível neste posto.\rNada foi impresso."));
}

// On the main window of either screen size every key of the preview is a touch key of 9 mm,
// none hides behind another or beyond the window, and the zoom list and the page box are as
// tall as the keys. With $VORTA_SCREENSHOT_DIR set, the pictures are saved there.
TEST(PreviewFit, EveryKeyIsWholeAndTouchSizedAtBothScreenSizes)
{
    QTemporaryDir settings;
    // Settings go to a temporary file, so frmMain reads and writes nothing outside the test.
    frmMain::SetSettingsFile(settings.filePath(QStringLiteral("s.ini")));
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    // Findings from both sizes are gathered and compared only at the end, so one run reports every
    // fault.
    QStringList findings;
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        frmMain main;
        main.show();
        main.OcupaEcra(QRect(QPoint(0, 0), size));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        FivePages report;
        // Parented to the main window, the preview is measured against that window's geometry.
        frm2004ArPreview form(&main);
        form.RunReport(&report);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(50);
        for (const QString &f : GloveAudit(&form) + ClippedCaptions(&form) + OutsideScreen(&form, main.geometry()))
            findings << tag + QStringLiteral(": ") + f;
        for (const auto &[chave, figura] : frm2004ArPreview::FigurasBarra())
            if (!form.Botao(chave) || !form.Botao(chave)->isVisible())
                findings << tag + QStringLiteral(": no key ") + chave;
        for (QWidget *box : {static_cast<QWidget *>(form.ListZoom()), static_cast<QWidget *>(form.NumPag()),
                             static_cast<QWidget *>(form.MaxPag())})
            if (!box->isVisible() || box->height() < Twips::ToPixels(Twips::MinTouchTarget))
                findings << tag + QStringLiteral(": %1 %2 px high").arg(box->objectName()).arg(box->height());
        if (!folder.isEmpty()) {
            EXPECT_TRUE(form.grab().save(QDir(folder).filePath(QStringLiteral("frm2004ArPreview-%1.png").arg(tag))));
        }
    }
    // The settings file is reset before the check, so a failure still leaves it cleared.
    frmMain::SetSettingsFile(QString());
    EXPECT_EQ(findings, QStringList());
}

// A link put at the chosen name after the name was judged (a second user of the export
// folder) is replaced by the export, and the file it pointed to stays as it was.
TEST_F(Preview, TheExportReplacesALinkPutAtItsNameAndLeavesTheLinkedFile)
{
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    const QString impetiq = QDir(dir.path()).filePath(QStringLiteral("IMPETIQ.txt"));
    {
        QFile f(impetiq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Known content, so the check after the export can show this file was not written through
        // the link.
        f.write("PRINTER=etiq.prn\r\n");
    }
    ScriptedPrompter prompter;
    const QString chosen = QDir(PastaExportacao()).filePath(QStringLiteral("lista.txt"));
    prompter.fileAnswers.push_back({true, chosen, QStringLiteral("lista.txt"), 1});
    // The hook runs with the chosen path after the name has been judged and before the file is
    // written, and makes that path a link to IMPETIQ.txt.
    DefineIntervaloGravacaoExportacao([&](const QString &caminho) { QFile::link(impetiq, caminho); });
    form->AbrirExportacao(QStringLiteral("TXT"), false);
    // The hook is cleared so later exports write without putting a link in place.
    DefineIntervaloGravacaoExportacao({});
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'|').toStdString();
    QFile f(impetiq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PRINTER=etiq.prn\r\n"));
    // The export replaced the link itself with a plain file and left the linked file unchanged.
    EXPECT_FALSE(QFileInfo(chosen).isSymLink());
    ProgramFolder::SetPath({});
}
