/*
 * Tests the touch dialogs for choosing a printer, a file, a colour and a font. Their static
 * helpers (printer order, filter patterns, chosen path, start folder, family list) are checked on
 * plain values, and the dialogs themselves are shown and driven by taps on rows and buttons.
 * Printers::Install puts a FixedPrinters list in place for a fixture's lifetime, and
 * ScriptedPrompter supplies canned answers to the questions a dialog asks and records those
 * questions. Fit tests open each dialog over an frmMain of 800 x 600 and 1280 x 1024 and gather
 * glove-audit findings, clipped captions and overflow past the main window; an empty list passes.
 */
#include "GloveAudit.h"
#include "PortugueseAudit.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "platform/system/Printers.h"
#include "platform/ui/OleColor.h"
#include "touch/ui/ColourSwatches.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/MVVisto3D.h"
#include "touch/ui/TouchColourDialog.h"
#include "touch/ui/TouchFontDialog.h"
#include "touch/ui/TouchFileDialog.h"
#include "touch/ui/TouchPrintDialog.h"
#include "touch/ui/frmMain.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchSpinBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Clicks at the widget's centre, where a finger would land.
void Tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Needs the text in exactly one row. A failed ASSERT here returns from this helper only, and the
// calling test goes on.
void TapRow(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // Scrolls the row into view first so its visual rectangle lies inside the viewport the click
    // goes to.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Row texts in list order, for whole-list comparisons.
QStringList Rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The keyboard's own keys are the on-screen keyboard's design, checked with it; the rest of
// the dialog is ours.
QStringList AuditOutsideKeyboard(const QWidget *dialog)
{
    // Keeps only the audit lines that do not mention Tecla.
    QStringList out;
    for (const QString &line : GloveAudit(dialog)) {
        if (!line.contains(QLatin1String("Tecla")))
            out << line;
    }
    return out;
}

// --- Printing ------------------------------------------------------------------------------

TEST(TouchPrintDialog, TheDefaultPrinterComesFirst)
{
    const QStringList names {QStringLiteral("Armazem"), QStringLiteral("Escritorio"), QStringLiteral("Linha")};
    // The default moves to the front and the rest keep their order. An empty default, or one not
    // among the names, leaves the list as given.
    EXPECT_EQ(TouchPrintDialog::Ordered(names, QStringLiteral("Escritorio")),
              (QStringList {QStringLiteral("Escritorio"), QStringLiteral("Armazem"), QStringLiteral("Linha")}));
    EXPECT_EQ(TouchPrintDialog::Ordered(names, QString()), names) << "no default: the system's order";
    EXPECT_EQ(TouchPrintDialog::Ordered(names, QStringLiteral("Removida")), names)
        << "a default that is not installed is not listed";
    // No printers give an empty list even when a default is named.
    EXPECT_TRUE(TouchPrintDialog::Ordered({}, QStringLiteral("Escritorio")).isEmpty());
}

// Installs three printers, with Escritorio as the default, for each test. The destructor
// uninstalls them so no later test sees them.
class PrintDialog : public ::testing::Test
{
protected:
    PrintDialog()
    {
        printers.printers = {
            {QStringLiteral("Armazem"), {}}, {QStringLiteral("Escritorio"), {}}, {QStringLiteral("Linha"), {}}};
        printers.defaultName = QStringLiteral("Escritorio");
        Printers::Install(&printers);
    }
    ~PrintDialog() override { Printers::Install(nullptr); }

    FixedPrinters printers;
};

TEST_F(PrintDialog, ChoosesPrinterCopiesAndPagesByTouchInPortuguese)
{
    PrintRequest pedido;
    pedido.PageCount = 5;
    TouchPrintDialog dlg(pedido);
    dlg.resize(800, 600);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    // The default is listed first with its marker text and is the row chosen at the start.
    EXPECT_EQ(Rows(dlg.PrinterList()),
              (QStringList {QStringLiteral("Escritorio  (predefinida)"), QStringLiteral("Armazem"),
                            QStringLiteral("Linha")}));
    EXPECT_EQ(dlg.PrinterList()->currentRow(), 0) << "the default printer is chosen at first";
    EXPECT_EQ(dlg.ConfirmButton()->text(), QStringLiteral("IMPRIMIR"));
    EXPECT_EQ(dlg.CancelButton()->text(), QStringLiteral("CANCELAR"));
    EXPECT_EQ(AuditOutsideKeyboard(&dlg), QStringList {});

    // Chooses Linha and raises the copies from 1 to 3 with two taps.
    TapRow(dlg.PrinterList(), QStringLiteral("Linha"));
    Tap(dlg.Copies()->plusButton());
    Tap(dlg.Copies()->plusButton());
    EXPECT_FALSE(dlg.FromPage()->isEnabled()) << "all pages until a range is chosen";
    Tap(dlg.PageRange());
    ASSERT_TRUE(dlg.FromPage()->isEnabled());
    // A range given backwards prints the same pages.
    dlg.FromPage()->setValue(4);
    dlg.ToPage()->setValue(2);
    Tap(dlg.ConfirmButton());

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const PrintAnswer a = dlg.Answer();
    EXPECT_TRUE(a.Ok);
    EXPECT_EQ(a.Printer, QStringLiteral("Linha"));
    EXPECT_EQ(a.Copies, 3);
    EXPECT_EQ(a.FirstPage, 2);
    EXPECT_EQ(a.LastPage, 4);
}

TEST_F(PrintDialog, ThePrinterAskedForIsPreselectedAndAllPagesAreTheDefault)
{
    // A printer named in the request overrides the system default.
    PrintRequest pedido;
    pedido.Printer = QStringLiteral("Armazem");
    pedido.PageCount = 3;
    TouchPrintDialog dlg(pedido);
    dlg.show();
    Tap(dlg.ConfirmButton());
    const PrintAnswer a = dlg.Answer();
    EXPECT_TRUE(a.Ok);
    EXPECT_EQ(a.Printer, QStringLiteral("Armazem"));
    EXPECT_EQ(a.Copies, 1);
    EXPECT_EQ(a.FirstPage, 1);
    EXPECT_EQ(a.LastPage, 0) << "to the end";
}

// The copies asked for (those the printer set-up left) are where the dialog starts, and what
// confirming without a touch answers.
TEST_F(PrintDialog, TheCopiesAskedForAreWhereTheDialogStarts)
{
    PrintRequest pedido;
    // The copies in the request seed the spin box and come back unchanged if nothing is touched.
    pedido.Copies = 3;
    TouchPrintDialog dlg(pedido);
    dlg.show();
    EXPECT_EQ(dlg.Copies()->value(), 3);
    Tap(dlg.ConfirmButton());
    EXPECT_EQ(dlg.Answer().Copies, 3);
}

TEST_F(PrintDialog, CancelAnswersNothingAndADocumentWithoutPagesOffersNoRange)
{
    // PageCount is left at zero, so there is no PageRange control at all and its pointer is null.
    TouchPrintDialog dlg(PrintRequest {});
    dlg.show();
    EXPECT_EQ(dlg.PageRange(), nullptr);
    Tap(dlg.CancelButton());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.Answer().Ok);
}

TEST(TouchPrintDialogWithoutPrinters, SaysSoAndCannotConfirm)
{
    // Clears any installed list, so the dialog finds no printers.
    Printers::Install(nullptr);
    TouchPrintDialog dlg(PrintRequest {});
    dlg.show();
    bool told = false;
    for (const QLabel *l : dlg.findChildren<QLabel *>())
        told = told || l->text() == QStringLiteral("Não há impressoras instaladas.");
    EXPECT_TRUE(told);
    EXPECT_FALSE(dlg.ConfirmButton()->isEnabled());
}

// --- File choice ---------------------------------------------------------------------------

TEST(TouchFileDialog, PatternsOfAFilter)
{
    // The filter alternates descriptions and patterns separated by '|'. The index counts pairs
    // from 1, spaces around a pattern are trimmed, and ';' separates several patterns.
    const QString filtro = QStringLiteral("Portable Document Format (*.PDF)| *.PDF|Texto|*.txt;*.csv");
    EXPECT_EQ(TouchFileDialog::Patterns(filtro, 1), QStringList {QStringLiteral("*.PDF")});
    EXPECT_EQ(TouchFileDialog::Patterns(filtro, 2), (QStringList {QStringLiteral("*.txt"), QStringLiteral("*.csv")}));
    // Any index past the last pair falls back to the first pair; an empty filter gives "*".
    EXPECT_EQ(TouchFileDialog::Patterns(filtro, 7), QStringList {QStringLiteral("*.PDF")}) << "out of range: first";
    EXPECT_EQ(TouchFileDialog::Patterns(QString(), 1), QStringList {QStringLiteral("*")});
}

TEST(TouchFileDialog, ChosenPath)
{
    struct Case
    {
        const char *name;
        const char *ext;
        const char *expected;
    } cases[] = {
        {"Mapa", "*.PDF", "/exp/Mapa.PDF"},
        {"Mapa", ".pdf", "/exp/Mapa.pdf"},
        {"Mapa", "txt", "/exp/Mapa.txt"},
        {"Mapa.rtf", "*.PDF", "/exp/Mapa.rtf"},
        {"  Mapa  ", "", "/exp/Mapa"},
        {"", "*.PDF", ""},
        {"   ", "*.PDF", ""},
        {"..", "", ""},
        {".", "", ""},
        {"../etc/passwd", "", ""},
        {"/tmp/x", "", ""},
    };
    // The extension is added, in the form given, only when the name has none, and spaces around
    // the name are trimmed. A blank name, "." or "..", and any name that holds a folder give an
    // empty path.
    for (const Case &c : cases)
        EXPECT_EQ(
            TouchFileDialog::ChosenPath(QStringLiteral("/exp"), QString::fromUtf8(c.name), QString::fromUtf8(c.ext)),
            QString::fromUtf8(c.expected))
            << c.name << " " << c.ext;
}

TEST(TouchFileDialog, StartFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("exp")));
    const QString exp = QDir(root).filePath(QStringLiteral("exp"));
    // StartFolder takes the folder of FileName when it exists, then InitialFolder, then the
    // fallback. A missing path climbs to its nearest existing ancestor.
    FileDialogRequest r;
    EXPECT_EQ(TouchFileDialog::StartFolder(r, root), root) << "nothing named: the fallback";
    r.InitialFolder = exp;
    EXPECT_EQ(TouchFileDialog::StartFolder(r, root), exp);
    r.FileName = QStringLiteral("Mapa.pdf");
    EXPECT_EQ(TouchFileDialog::StartFolder(r, root), exp) << "a bare name keeps the initial folder";
    r.InitialFolder.clear();
    r.FileName = QDir(exp).filePath(QStringLiteral("Mapa.pdf"));
    EXPECT_EQ(TouchFileDialog::StartFolder(r, root), exp);
    r.FileName = exp;
    EXPECT_EQ(TouchFileDialog::StartFolder(r, root), exp) << "a folder as the name";
    r.FileName = QDir(root).filePath(QStringLiteral("gone/deeper/Mapa.pdf"));
    EXPECT_EQ(TouchFileDialog::StartFolder(r, root), root) << "the nearest folder that exists";
}

class FileDialog : public ::testing::Test
{
protected:
    // Builds Exportacao, with a subfolder antigas and three one-byte files, and a save request
    // with the overwrite question turned on that proposes a file inside it.
    FileDialog()
    {
        QDir d(dir.path());
        d.mkpath(QStringLiteral("Exportacao/antigas"));
        exp = d.filePath(QStringLiteral("Exportacao"));
        for (const char *f : {"a.pdf", "B.PDF", "notas.txt"}) {
            QFile file(QDir(exp).filePath(QString::fromLatin1(f)));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
        pedido.Save = true;
        pedido.Title = QStringLiteral("Export to PDF");
        pedido.Filter = QStringLiteral("Portable Document Format (*.PDF)| *.PDF");
        pedido.DefaultExtension = QStringLiteral("*.PDF");
        pedido.OverwritePrompt = true;
        pedido.FileName = QDir(exp).filePath(QStringLiteral("Exportacao-2026-12-15-1000.pdf"));
    }

    QTemporaryDir dir;
    QString exp;
    FileDialogRequest pedido;
    // Collects every question the dialogs ask during the test and answers each from the scripted
    // list.
    ScriptedPrompter prompter;
};

TEST_F(FileDialog, ShowsTheProposedFolderAndNameAndTheFilesOfTheKind)
{
    TouchFileDialog dlg(pedido, dir.path());
    dlg.resize(800, 600);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.Folder(), exp);
    EXPECT_EQ(dlg.NameField()->text(), QStringLiteral("Exportacao-2026-12-15-1000.pdf"));
    // Pasta acima leads up, and folders come before files. Only files that match *.PDF are listed;
    // matching ignores case, since a.pdf shows and notas.txt does not.
    EXPECT_EQ(Rows(dlg.Entries()),
              (QStringList {QStringLiteral("Pasta acima"), QStringLiteral("antigas"), QStringLiteral("a.pdf"),
                            QStringLiteral("B.PDF")}));
    EXPECT_EQ(dlg.ConfirmButton()->text(), QStringLiteral("GRAVAR"));
    // A save dialog shows the keyboard because a new name has to be typed.
    ASSERT_NE(dlg.Keyboard(), nullptr) << "a name is typed on the on-screen keyboard";
    EXPECT_TRUE(dlg.Keyboard()->isVisible());
    EXPECT_EQ(AuditOutsideKeyboard(&dlg), QStringList {});
}

TEST_F(FileDialog, FoldersOpenByTapAndTheNameIsTypedOnTheKeyboard)
{
    TouchFileDialog dlg(pedido, dir.path());
    dlg.resize(800, 600);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    TapRow(dlg.Entries(), QStringLiteral("antigas"));
    EXPECT_EQ(dlg.Folder(), QDir(exp).filePath(QStringLiteral("antigas")));
    TapRow(dlg.Entries(), QStringLiteral("Pasta acima"));
    EXPECT_EQ(dlg.Folder(), exp);
    TapRow(dlg.Entries(), QStringLiteral("antigas"));

    dlg.NameField()->clear();
    for (const char *k : {"L", "1"}) {
        TouchButton *key = dlg.Keyboard()->TeclaOf(QString::fromLatin1(k));
        ASSERT_NE(key, nullptr) << k;
        // A key not shown lies on another keyboard page; MostraAlfaNumerico switches the keyboard
        // so the key can be tapped.
        if (!key->isVisible())
            dlg.Keyboard()->MostraAlfaNumerico();
        Tap(key);
    }
    // Compared in upper case because the typed letter's case depends on the keyboard's state.
    EXPECT_EQ(dlg.NameField()->text().toUpper(), QStringLiteral("L1"));
    Tap(dlg.ConfirmButton());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const FileDialogAnswer a = dlg.Answer();
    EXPECT_TRUE(a.Ok);
    // .PDF comes from DefaultExtension. No overwrite question is asked, since L1.PDF does not
    // exist yet.
    EXPECT_EQ(a.Path.toUpper(), QDir(exp).filePath(QStringLiteral("antigas/L1.PDF")).toUpper());
    EXPECT_TRUE(a.Path.endsWith(QLatin1String(".PDF"))) << "the default extension is added";
    EXPECT_EQ(prompter.asked.size(), 0);
}

TEST_F(FileDialog, RootsKeepTheDialogInsideThemAndLeadFromOneToTheOther)
{
    QTemporaryDir stick;
    ASSERT_TRUE(stick.isValid());
    // A link among the exports that leads to the program folder.
    ASSERT_TRUE(QFile::link(dir.path(), QDir(exp).filePath(QStringLiteral("programa"))));
    // With roots set, the listing offers the other root in place of Pasta acima at each root's
    // top.
    pedido.Roots = {exp, stick.path()};
    pedido.FileName = QDir(dir.path()).filePath(QStringLiteral("IMPETIQ.txt"));
    TouchFileDialog dlg(pedido, dir.path());
    dlg.show();
    EXPECT_EQ(dlg.Folder(), exp) << "a proposed folder outside the roots gives the first root";
    EXPECT_EQ(
        Rows(dlg.Entries()),
        (QStringList {QDir::toNativeSeparators(QFileInfo(stick.path()).canonicalFilePath()), QStringLiteral("antigas"),
                      QStringLiteral("programa"), QStringLiteral("a.pdf"), QStringLiteral("B.PDF")}))
        << "no way up from a root; the other root instead";
    TapRow(dlg.Entries(), QStringLiteral("programa"));
    EXPECT_EQ(dlg.Folder(), exp) << "the link does not open";
    TapRow(dlg.Entries(), QStringLiteral("antigas"));
    EXPECT_TRUE(Rows(dlg.Entries()).contains(QStringLiteral("Pasta acima"))) << "below a root the way up is there";
    TapRow(dlg.Entries(), QStringLiteral("Pasta acima"));
    // The other root is listed by its native canonical path, and tapping it moves the dialog
    // there.
    TapRow(dlg.Entries(), QDir::toNativeSeparators(QFileInfo(stick.path()).canonicalFilePath()));
    EXPECT_EQ(QFileInfo(dlg.Folder()).canonicalFilePath(), QFileInfo(stick.path()).canonicalFilePath());
}

// A press or release on `list` at `pos`, at time `ms` of the input's own clock.
void Touch(QListWidget *list, QEvent::Type type, QPoint pos, quint64 ms)
{
    // Sent straight to the viewport with an explicit timestamp, so the test sets the gap between
    // taps instead of the real clock.
    QMouseEvent e(type, pos, list->viewport()->mapToGlobal(pos), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(ms);
    QApplication::sendEvent(list->viewport(), &e);
}

// A glove that bounces on a folder taps twice: the second tap lands on the listing the first
// opened and would open, or choose, the row now under the finger. It is dropped; a tap after
// the bounce interval is the operator's own.
TEST_F(FileDialog, TheBounceOfATapThatOpensAFolderChoosesNothingInIt)
{
    ASSERT_TRUE(QDir(exp).mkpath(QStringLiteral("antigas/2025")));
    ASSERT_TRUE(QDir(exp).mkpath(QStringLiteral("antigas/2026")));
    TouchFileDialog dlg(pedido, dir.path());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QListWidget *l = dlg.Entries();
    const QList<QListWidgetItem *> antigas = l->findItems(QStringLiteral("antigas"), Qt::MatchExactly);
    ASSERT_EQ(antigas.size(), 1);
    const QPoint onAntigas = l->visualItemRect(antigas.first()).center();
    // An arbitrary base time; only the gaps after it matter.
    const quint64 t = 1000000;
    Touch(l, QEvent::MouseButtonPress, onAntigas, t);
    Touch(l, QEvent::MouseButtonRelease, onAntigas, t + 60);
    const QString antigasPath = QDir(exp).filePath(QStringLiteral("antigas"));
    ASSERT_EQ(dlg.Folder(), antigasPath);
    // After antigas opens, the row under the same point is the folder 2025.
    ASSERT_EQ(l->itemAt(onAntigas)->text(), QStringLiteral("2025")) << "a folder lies under the finger now";
    // This press comes 100 ms after the release that opened antigas and is dropped as a bounce.
    Touch(l, QEvent::MouseButtonPress, onAntigas, t + 160);
    Touch(l, QEvent::MouseButtonRelease, onAntigas, t + 220);
    EXPECT_EQ(dlg.Folder(), antigasPath) << "the bounce opened the folder under the finger";
    // This press comes 1280 ms after that release and is taken as a new tap, so 2025 opens.
    Touch(l, QEvent::MouseButtonPress, onAntigas, t + 1500);
    Touch(l, QEvent::MouseButtonRelease, onAntigas, t + 1560);
    EXPECT_EQ(dlg.Folder(), QDir(antigasPath).filePath(QStringLiteral("2025"))) << "a later tap opens it";
}

TEST_F(FileDialog, AnExistingFileIsReplacedOnlyWhenTheOperatorSaysSo)
{
    TouchFileDialog dlg(pedido, dir.path());
    dlg.show();
    // Tapping a file row copies its name into the name field.
    TapRow(dlg.Entries(), QStringLiteral("a.pdf"));
    EXPECT_EQ(dlg.NameField()->text(), QStringLiteral("a.pdf"));

    // The first scripted answer to the overwrite question keeps the dialog open for another name.
    prompter.touchAnswers.push_back(7);
    Tap(dlg.ConfirmButton());
    EXPECT_TRUE(dlg.isVisible()) << "No: the dialog stays for another name";
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("O ficheiro a.pdf já existe.\nDeseja substituí-lo?"));

    // The next scripted answer lets the dialog accept and replace the file.
    prompter.touchAnswers.push_back(6);
    Tap(dlg.ConfirmButton());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Answer().Path, QDir(exp).filePath(QStringLiteral("a.pdf")));
}

TEST_F(FileDialog, AnEmptyNameIsRefusedWithAWord)
{
    TouchFileDialog dlg(pedido, dir.path());
    dlg.show();
    dlg.NameField()->clear();
    // Answers the message box that refuses the empty name.
    prompter.touchAnswers.push_back(1);
    Tap(dlg.ConfirmButton());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Indique um nome de ficheiro válido.")});
    EXPECT_FALSE(dlg.Answer().Ok);
}

// A name that holds a folder is refused with the reason: a file name alone, and the file
// goes into the folder shown (the export folder). "Indique um nome de ficheiro válido." alone
// left the operator guessing what was wrong with "../IMPETIQ.txt".
TEST_F(FileDialog, ANameWithAFolderIsRefusedWithWhyAndWhereTheFileGoes)
{
    TouchFileDialog dlg(pedido, dir.path());
    dlg.show();
    // A parent step, a subfolder and a bare ".." are each refused with the reason and the folder
    // shown, and the dialog stays open.
    for (const char *nome : {"../IMPETIQ.txt", "antigas/a.pdf", ".."}) {
        prompter.asked.clear();
        dlg.NameField()->setText(QString::fromLatin1(nome));
        prompter.touchAnswers.push_back(1);
        Tap(dlg.ConfirmButton());
        EXPECT_TRUE(dlg.isVisible()) << nome;
        ASSERT_EQ(prompter.asked.size(), 1) << nome;
        const QString m = prompter.asked.at(0).message;
        EXPECT_TRUE(m.startsWith(QStringLiteral("Indique um nome de ficheiro válido.\n"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("sem pasta"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QDir::toNativeSeparators(exp))) << "where the file goes: " << m.toStdString();
    }
    EXPECT_FALSE(dlg.Answer().Ok);
    // Nothing was written outside the export folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("IMPETIQ.txt"))));
}

TEST_F(FileDialog, OpeningAFileThatMustExistTakesATapAndNoKeyboard)
{
    FileDialogRequest abrir;
    // MustExist makes an open dialog: ABRIR, no keyboard, and a file chosen only by a tap on its
    // row.
    abrir.MustExist = true;
    abrir.Filter = QStringLiteral("Texto|*.txt");
    abrir.InitialFolder = exp;
    TouchFileDialog dlg(abrir, dir.path());
    dlg.show();
    EXPECT_EQ(dlg.Keyboard(), nullptr);
    EXPECT_EQ(dlg.ConfirmButton()->text(), QStringLiteral("ABRIR"));
    EXPECT_EQ(Rows(dlg.Entries()),
              (QStringList {QStringLiteral("Pasta acima"), QStringLiteral("antigas"), QStringLiteral("notas.txt")}));
    TapRow(dlg.Entries(), QStringLiteral("notas.txt"));
    Tap(dlg.ConfirmButton());
    EXPECT_EQ(dlg.Answer().Path, QDir(exp).filePath(QStringLiteral("notas.txt")));
}

// --- The choice dialogs on the plants' two screens -----------------------------------------

// What a gloved operator would find wrong with a dialog shown over `main`: targets under 9 mm,
// captions cut, the dialog outside the main window. With $VORTA_SCREENSHOT_DIR set its picture
// is saved there for a person to look at.
QStringList FitFindings(frmMain &main, QDialog &w, const QString &name)
{
    const QString tag = QStringLiteral("%1x%2").arg(main.width()).arg(main.height());
    QStringList findings;
    w.show();
    // Places the dialog over the main window before the audit, so the position check tests that
    // placement.
    main.CentrarForm(&w);
    if (!QTest::qWaitForWindowExposed(&w))
        return {name + QStringLiteral(" ") + tag + QStringLiteral(": not shown")};
    // Lets pending events run so the layout is in place before it is audited.
    QTest::qWait(20);
    for (const QString &f : AuditOutsideKeyboard(&w) + ClippedCaptions(&w))
        findings << name + QStringLiteral(" ") + tag + QStringLiteral(": ") + f;
    if (!main.frameGeometry().contains(w.frameGeometry()))
        findings << name + QStringLiteral(" ") + tag + QStringLiteral(": outside the main window");
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name, tag))));
    }
    // Closes the dialog so the next one is audited on its own.
    w.reject();
    return findings;
}

// Runs `each` over a main window of 800 x 600 and one of 1280 x 1024.
template<typename F>
void OnBothScreens(F each)
{
    QTemporaryDir settings;
    // Points frmMain at a settings file in a temporary folder for the run, and back to none at the
    // end.
    frmMain::SetSettingsFile(settings.filePath(QStringLiteral("s.ini")));
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        frmMain main;
        main.show();
        // Sizes the main window to the screen being tried, starting at the origin.
        main.OcupaEcra(QRect(QPoint(0, 0), size));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        each(main);
    }
    frmMain::SetSettingsFile(QString());
}

// The file and print dialogs, audited for gloved hands on both screens.
TEST_F(FileDialog, TheChoiceDialogsFitBothScreenSizes)
{
    FixedPrinters printers;
    printers.printers = {{QStringLiteral("Armazem"), {}}, {QStringLiteral("Escritorio"), {}}};
    printers.defaultName = QStringLiteral("Escritorio");
    // The print dialog needs installed printers to lay out its list; they are removed again after
    // both screens.
    Printers::Install(&printers);
    QStringList findings;
    OnBothScreens([&](frmMain &main) {
        TouchFileDialog ficheiro(pedido, dir.path(), &main);
        findings << FitFindings(main, ficheiro, QStringLiteral("TouchFileDialog"));
        PrintRequest impressao;
        impressao.PageCount = 5;
        TouchPrintDialog imprimir(impressao, &main);
        findings << FitFindings(main, imprimir, QStringLiteral("TouchPrintDialog"));
    });
    Printers::Install(nullptr);
    EXPECT_EQ(findings, QStringList());
}

// The colour and font dialogs on both screens: fit for gloved hands, and every word Portuguese.
// They start from a colour that is none of the usual ones, so the kept one shows too.
TEST(GloveFit, ColourAndFontDialogsAtBothScreenSizesInPortuguese)
{
    QStringList findings;
    QStringList texts;
    OnBothScreens([&](frmMain &main) {
        // ButtonFace is none of the usual swatches, as the colour cases below show, so the extra
        // swatch is audited too.
        TouchColourDialog cor({QStringLiteral("COR DE FUNDO: Linha Concluída"), OleColor::ButtonFace, nullptr}, &main);
        findings << FitFindings(main, cor, QStringLiteral("TouchColourDialog"));
        texts << TextsOf(&cor);
        FontRequest pedido;
        pedido.Title = QStringLiteral("TIPO DE LETRA: LINHAS DE DADOS");
        pedido.Font = {
            TouchFontDialog::InstalledFamilies().value(0), 8.25, true, false, false, false, OleColor::WindowText};
        TouchFontDialog letra(pedido, &main);
        findings << FitFindings(main, letra, QStringLiteral("TouchFontDialog"));
        texts << TextsOf(&letra);
    });
    EXPECT_EQ(findings, QStringList());
    EXPECT_EQ(EnglishWords(texts), QStringList {});
}

// --- Colour choice ---------------------------------------------------------------------------

// The colour the choice starts from is always among the swatches, chosen, and confirming it
// gives the stored value back: a system colour stays one.
TEST(TouchColourDialog, TheStartingColourIsKeptAndChosenAndATappedOneIsAnswered)
{
    const int usual = int(ColourSwatches::Usual().size());
    const struct
    {
        qint32 start;
        // When true, the dialog adds a swatch of its own for the start colour in front of the
        // usual ones.
        bool extra; // none of the usual colours: a swatch of its own first
    } cases[] = {
        {OleColor::ButtonFace, true},
        {OleColor::Rgb(255, 220, 120), false},
        {OleColor::Rgb(1, 2, 3), true},
    };
    for (const auto &c : cases) {
        TouchColourDialog dlg({QStringLiteral("COR"), c.start, nullptr});
        dlg.show();
        ColourSwatches *s = dlg.Swatches();
        // Usual swatches plus one when the start colour is not among them.
        EXPECT_EQ(s->Swatches().size(), usual + (c.extra ? 1 : 0)) << c.start;
        EXPECT_EQ(s->Chosen(), c.start);
        ASSERT_NE(s->KeyOf(c.start), nullptr);
        EXPECT_EQ(s->KeyOf(c.start)->text(), QStringLiteral("\u2713")) << "the chosen swatch shows a tick";
        Tap(dlg.ConfirmButton());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(dlg.Answer().Ok);
        EXPECT_EQ(dlg.Answer().Colour, c.start);
    }

    TouchColourDialog dlg({QStringLiteral("COR"), OleColor::ButtonFace, nullptr});
    dlg.show();
    // Tapping blue names it in Portuguese and moves the tick off the start swatch.
    Tap(dlg.Swatches()->KeyOf(OleColor::Rgb(0, 0, 255)));
    EXPECT_EQ(dlg.ChosenName()->text(), QStringLiteral("Cor escolhida: Azul"));
    EXPECT_TRUE(dlg.Swatches()->KeyOf(OleColor::ButtonFace)->text().isEmpty());
    Tap(dlg.ConfirmButton());
    EXPECT_EQ(dlg.Answer().Colour, OleColor::Rgb(0, 0, 255));

    TouchColourDialog cancelled({QStringLiteral("COR"), OleColor::ButtonFace, nullptr});
    cancelled.show();
    // A tap before CANCELAR still answers nothing.
    Tap(cancelled.Swatches()->KeyOf(OleColor::Rgb(0, 0, 255)));
    Tap(cancelled.CancelButton());
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelled.Answer().Ok);
}

// --- Font choice -----------------------------------------------------------------------------

TEST(TouchFontDialog, TheFamiliesAreTheInstalledOnesOnceInOrderAndTheCurrentIsKept)
{
    const QStringList installed {QStringLiteral("Beta"), QStringLiteral("Alfa"), QStringLiteral("alfa"),
                                 QStringLiteral("Gama"), QStringLiteral(" ")};
    const QStringList sorted {QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")};
    // Blank names are dropped and names that differ only in case are listed once, so Beta, Alfa,
    // alfa and Gama give Alfa, Beta, Gama.
    EXPECT_EQ(TouchFontDialog::Families(installed, QString()), sorted);
    // The current family is matched ignoring case, so "gama" adds no row.
    EXPECT_EQ(TouchFontDialog::Families(installed, QStringLiteral("gama")), sorted) << "installed: listed once";
    EXPECT_EQ(TouchFontDialog::Families(installed, QStringLiteral("Zeta")),
              QStringList {QStringLiteral("Zeta")} + sorted)
        << "not installed: kept first, so that confirming keeps it";
    // With nothing installed, the current family alone is listed.
    EXPECT_EQ(TouchFontDialog::Families({}, QStringLiteral("Zeta")), QStringList {QStringLiteral("Zeta")});
}

// A family with a long name (some plants install such fonts) is read whole in the list at
// both screen sizes: its row grows to as many lines as the name needs.
TEST(TouchFontDialog, ALongFamilyNameIsReadWholeAtBothScreenSizes)
{
    const QString longa = QStringLiteral("Letra Condensada Institucional Semi Negrito Extra Largo Com Nome Longo");
    OnBothScreens([&](frmMain &main) {
        FontRequest pedido;
        pedido.Font = {longa, 10, false, false, false, false, OleColor::WindowText};
        TouchFontDialog dlg(pedido, &main);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QListWidget *lista = dlg.FamilyList();
        const QRect linha = lista->visualItemRect(lista->currentItem());
        // Measures the name word-wrapped at the row width less 8 pixels; both the width and the
        // height must fit inside the row.
        const QRect precisa = lista->fontMetrics().boundingRect(QRect(0, 0, linha.width() - 8, 10000), Qt::TextWordWrap,
                                                                lista->currentItem()->text());
        EXPECT_LE(precisa.width(), linha.width()) << main.width();
        EXPECT_LE(precisa.height(), linha.height()) << main.width();
        dlg.reject();
    });
}

bool operator==(const FontChoice &a, const FontChoice &b)
{
    // Compares every field of FontChoice, so a whole answer is checked in one expression.
    return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic &&
        a.Underline == b.Underline && a.Strikeout == b.Strikeout && a.Colour == b.Colour;
}

// A font that is not installed, a size between whole points and a system colour: the dialog
// shows them, and confirming without a touch gives each back as it came.
TEST(TouchFontDialog, ConfirmingWithoutATouchGivesTheFontBackAsItCame)
{
    FontRequest pedido;
    pedido.Font = {QStringLiteral("Letra Que Nao Existe"), 8.25, true, false, true, false, OleColor::WindowText};
    TouchFontDialog dlg(pedido);
    dlg.show();
    EXPECT_EQ(dlg.Heading()->text(), QStringLiteral("TIPO DE LETRA"));
    EXPECT_EQ(dlg.FamilyList()->currentItem()->text(), pedido.Font.Name);
    // The size field shows 8 for 8.25, yet the answer below keeps 8.25, since nothing was touched.
    EXPECT_EQ(dlg.SizeField()->value(), 8);
    // Each effect reads 1 when on and 0 when off.
    EXPECT_EQ(dlg.Bold()->Value(), 1);
    EXPECT_EQ(dlg.Italic()->Value(), 0);
    EXPECT_EQ(dlg.Underline()->Value(), 1);
    EXPECT_EQ(dlg.Strikeout()->Value(), 0);
    EXPECT_EQ(dlg.Colours()->Chosen(), OleColor::WindowText);
    Tap(dlg.ConfirmButton());
    ASSERT_TRUE(dlg.Answer().Ok);
    EXPECT_TRUE(dlg.Answer().Font == pedido.Font);
}

// Family, size (keys and number pad), effects and colour chosen by touch reach the sample and
// the answer; a size off the pad's range is refused with a message; CANCELAR answers nothing.
TEST(TouchFontDialog, TheOperatorsChoiceShowsInTheSampleAndIsAnswered)
{
    ScriptedPrompter prompter;
    FontRequest pedido;
    pedido.Font = {QStringLiteral("Letra Que Nao Existe"), 8.25, false, false, false, false, OleColor::Rgb(0, 0, 0)};
    TouchFontDialog dlg(pedido);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_GE(dlg.FamilyList()->count(), 2) << "the machine offers a font family";
    // Row 0 holds the missing family, kept first, so row 1 is an installed one.
    const QString family = dlg.FamilyList()->item(1)->text();
    TapRow(dlg.FamilyList(), family);
    // Two taps on plus take the size from 8.25 to 10.
    Tap(dlg.SizeField()->plusButton());
    Tap(dlg.SizeField()->plusButton());
    Tap(dlg.Bold()->Botao());
    Tap(dlg.Strikeout()->Botao());
    const qint32 green = OleColor::Rgb(150, 230, 150);
    Tap(dlg.Colours()->KeyOf(green));

    const QFont shown = dlg.Sample()->font();
    EXPECT_EQ(shown.family(), family);
    EXPECT_EQ(shown.pointSizeF(), 10);
    EXPECT_TRUE(shown.bold());
    EXPECT_FALSE(shown.italic());
    EXPECT_TRUE(shown.strikeOut());
    EXPECT_TRUE(dlg.Sample()->styleSheet().contains(OleColor::ToColor(green).name()));

    // The number pad, from a tap on the size.
    prompter.numberAnswers = {{true, Currency(14), false, false}, {true, Currency(200), false, false}};
    Tap(dlg.SizeField()->field()->findChild<QLineEdit *>());
    EXPECT_EQ(dlg.SizeField()->value(), 14);
    Tap(dlg.SizeField()->field()->findChild<QLineEdit *>());
    EXPECT_EQ(dlg.SizeField()->value(), 14);
    // Each tap on the size asks under the title TAMANHO DA LETRA; the refused value adds the range
    // message.
    EXPECT_EQ(prompter.Messages(),
              (QStringList {QStringLiteral("TAMANHO DA LETRA"), QStringLiteral("TAMANHO DA LETRA"),
                            QStringLiteral("O tamanho da letra vai de 6 a 72 pontos.")}));

    Tap(dlg.ConfirmButton());
    ASSERT_TRUE(dlg.Answer().Ok);
    // The field order is name, size, bold, italic, underline, strikeout and colour: bold and
    // strikeout come on from the taps, the size 14 from the pad.
    EXPECT_TRUE(dlg.Answer().Font == (FontChoice {family, 14, true, false, false, true, green}));

    TouchFontDialog cancelled(pedido);
    cancelled.show();
    // A bold tap followed by CANCELAR answers nothing.
    Tap(cancelled.Bold()->Botao());
    Tap(cancelled.CancelButton());
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelled.Answer().Ok);
}

} // namespace
