/*
 * Drives the export screen, the mail address picker and the installation check through their
 * public handlers. A scripted prompter records every question and answers file dialogs from a
 * queue, and a recording stub takes each mail command instead of running it. The ExportScreen
 * fixture points the program folder at a temporary folder, creates the export folder, allows the
 * temporary path as a destination and installs the stub; TearDown undoes each of these. Tests load
 * a form, queue a file answer, press BtFile, tick options, then press Botao(0) to run or Botao(1)
 * to abandon. The engine-parameterised fixtures add a database: ExportAttack checks that exports
 * cannot overwrite the program's control files, and AddressPicker stores lists for the picker.
 */
#include "EngineFixture.h"
#include "GloveAudit.h"
#include "MailAttachment.h"
#include "PortugueseAudit.h"
#include "ScriptedPrompter.h"
#include "TypingFilePrompter.h"
#include "TestPace.h"

#include "base/MVGlobais.h"
#include "base/DestinoExportacao.h"
#include "base/SchemaCatalogue.h"
#include "config/ConfigSchema.h"
#include "export/ExportacaoDocumento.h"
#include "export/VerificacaoComponentes.h"
#include "export/ui/frm07EMailAdress.h"
#include "export/ui/frm07Export.h"
#include "export/ui/frm07OCX.h"
#include "gridviews/report/ui/frm2004ArPreview.h"
#include "gridviews/GridViewsSchema.h"
#include "listings/ui/frm2004ListaPreview.h"
#include "mail/ListasEnderecos.h"
#include "mail/ProgramaCorreio.h"
#include "platform/grid/GridView.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchSpinBox.h"
#include "platform/zip/ZipArchive.h"
#include "textlistings/cls2004ListaDOS.h"
#include "touch/ui/TouchFileDialog.h"
#include "touch/ui/TouchPrintDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Builds a report captioned Mapa with five pages, each holding one text item numbered from 1.
// Range tests can then ask for pages 1 to 5, and the screen's upper page bound is expected to
// start at 5.
report::ReportDocument FivePages()
{
    report::ReportDocument doc;
    doc.caption = QStringLiteral("Mapa");
    doc.paperSize = QSizeF(11906, 16838);
    for (int i = 0; i < 5; ++i) {
        report::PageItem item;
        item.rect = QRectF(1000, 1000, 4000, 300);
        item.text = QStringLiteral("Página %1").arg(i + 1);
        item.font = report::DefaultFont();
        // Each append adds one page made of a one-item list, so the loop's count of 5 is the
        // document's page count.
        doc.pages.append({{item}});
    }
    return doc;
}

// Collects the visible text of every row in row order, so expectations compare whole lists,
// including their order.
QStringList Items(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// A picture of the window at both screen sizes, when VORTA_SCREENSHOT_DIR is set.
void Photograph(QWidget &w, const QString &name)
{
    // An unset or empty variable means no picture files are written; the size and glove checks
    // still run every time.
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    // 800x600 is the smaller screen the window must fit. Each size is checked with the window
    // shown, because exposure and final layout only happen then.
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        w.resize(size);
        w.show();
        // ASSERT in a void helper returns from this helper only; the calling test goes on with a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // A short pause lets the layout settle after the resize, before the audits read widget
        // geometry.
        QTest::qWait(20);
        // GloveAudit returns the problems it finds, so an empty list is a pass; the message names
        // the screen and the width that failed.
        EXPECT_EQ(GloveAudit(&w), QStringList()) << name.toStdString() << " at " << size.width();
        // The minimum size hint must fit the smaller screen in both directions, or the window
        // could not shrink to 800x600.
        EXPECT_LE(w.minimumSizeHint().width(), 800) << name.toStdString();
        EXPECT_LE(w.minimumSizeHint().height(), 600) << name.toStdString();
        if (!folder.isEmpty()) {
            // The file name carries the size, e.g. frm07Export-800x600.png and
            // frm07Export-1280x1024.png in the given folder.
            EXPECT_TRUE(w.grab().save(
                QDir(folder).filePath(name + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height()))));
        }
    }
    // Hidden again so that the test's later clicks act on a window that is no longer on screen.
    w.hide();
}

// Fixture for the export screen without a database. Each test gets a fresh program folder, an
// empty list of missing components and a recorder in place of the mail program.
class ExportScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a valid temporary folder every path below would point at a folder that does not
        // exist.
        ASSERT_TRUE(dir.isValid());
        // The export folder made next is derived from the program folder, so it lies inside a
        // folder the test owns and deletes.
        ProgramFolder::SetPath(dir.path());
        // Tests propose and write files in the export folder, so a folder that could not be made
        // stops the test here.
        ASSERT_TRUE(CriaPastaExportacao());
        // Folders of their own in the temporary folder are allowed, as an administrator
        // allows a stick's.
        PoliticaExportacao::Define({QStringList {QDir::tempPath()}});
        // An empty list means no component is reported missing, so ticking mail shows nothing
        // unless a test redefines the list.
        DefineComponentes(QList<ComponenteVerificado> {});
        // Each mail command is appended to sent instead of being run. Returning true reports
        // success, and the error-text out parameter is left untouched.
        DefineExecutorComando([this](const ComandoCorreio &c, QString *) {
            sent << c;
            return true;
        });
        // Every form in these tests reads its pages from this viewer through Folhas.
        viewer.SetDocument(FivePages());
    }
    // Resets each global that SetUp changed, so tests without this fixture start from defaults;
    // components go back to nullopt, not to the empty list SetUp set.
    void TearDown() override
    {
        DefineExecutorComando({});
        DefineComponentes(std::nullopt);
        PoliticaExportacao::Define({});
        ProgramFolder::SetPath({});
    }
    // A file of the export folder.
    QString Path(const QString &name) const { return QDir(PastaExportacao()).filePath(name); }
    // Loads the screen in direct mode for a PDF, as a listing asks it.
    void LoadDirect(frm07Export &form, const QString &name, const QString &address = {})
    {
        form.Folhas = &viewer;
        form.TipoExport = QStringLiteral("PDF");
        form.NomeFicheiro = name;
        // Directo makes Form_Load prepare the run itself: the name becomes the preset file and a
        // given address fills the To list and ticks mail.
        form.Directo = true;
        form.MailAdress = address;
        // Form_Load comes last because it reads every field set above.
        form.Form_Load();
    }

    // Declared first so it is destroyed last, after the prompter and viewer that may still refer
    // to files inside it.
    QTemporaryDir dir;
    // Records each question in asked and answers file dialogs from fileAnswers in queue order.
    ScriptedPrompter prompter;
    report::ReportViewer viewer;
    // Every mail command the stub received, in the order the runs sent them.
    QList<ComandoCorreio> sent;
};

} // namespace

TEST_F(ExportScreen, ARangeChosenInTheScreenIsWrittenZippedAndMailedToTheRecipients)
{
    frm07Export form;
    form.Folhas = &viewer;
    // The kind is given in lower case, yet the title reads PDF, so the kind is matched without
    // regard to case.
    form.TipoExport = QStringLiteral("pdf");
    form.PagActual = 2;
    form.Form_Load();
    EXPECT_EQ(form.lblTitulo()->text(), QStringLiteral("EXPORTAR FICHEIRO PDF (*.PDF)"));
    // Confirm starts disabled and stays so until a file has been chosen.
    EXPECT_FALSE(form.Botao(0)->isEnabled());
    // The upper page bound starts at the document's last page, 5 of the five pages.
    EXPECT_EQ(form.PagSup()->value(), 5);
    // The lower bound stays off while the whole document is selected; choosing OptPag(1) turns the
    // range on.
    EXPECT_FALSE(form.PagInf()->isEnabled());
    EXPECT_FALSE(form.frMail()->isEnabled());

    // An accepted answer with the full path and file name inside the export folder, taken by the
    // next BtFile_Click.
    prompter.fileAnswers.push_back({true, Path(QStringLiteral("Mapa.pdf")), QStringLiteral("Mapa.pdf"), 1});
    form.BtFile_Click();
    EXPECT_TRUE(form.Botao(0)->isEnabled());
    EXPECT_EQ(form.lblFile()->text(), Path(QStringLiteral("Mapa.pdf")));
    form.OptPag(1)->setChecked(true);
    EXPECT_TRUE(form.PagInf()->isEnabled());
    form.PagInf()->setValue(2);
    // 9 is past the fifth page, yet the run below still succeeds, so an upper bound beyond the
    // document does not stop the export.
    form.PagSup()->setValue(9);
    form.ChkZIP()->setChecked(true);
    form.chkMail()->setChecked(true);
    EXPECT_TRUE(form.frMail()->isEnabled());
    // Index 0 lands under Para: and index 2 under Bcc:, as the list check shows; the quoted
    // display name with its comma stays a single address.
    form.Mensagem().AddAdress(0, QStringLiteral("\"Silva, João\" <joao@plant.test>"));
    form.Mensagem().AddAdress(2, QStringLiteral("arquivo@plant.test"));
    // Rebuilds ListAdress from the message's lists, each row prefixed with its list's label.
    form.MostraDestinatarios(true);
    EXPECT_EQ(Items(form.ListAdress()),
              (QStringList {QStringLiteral("Para:\"Silva, João\" <joao@plant.test>"),
                            QStringLiteral("Bcc:arquivo@plant.test")}));
    Photograph(form, QStringLiteral("frm07Export"));

    // Confirm writes the PDF, packs it into Mapa.zip, removes the plain PDF and hands the archive
    // to the mail stub.
    form.Botao_Click(0);
    EXPECT_TRUE(form.Ok);
    // With ZIP ticked only the archive is left in the folder, not the PDF it was made from.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Mapa.pdf"))));
    QFile zip(Path(QStringLiteral("Mapa.zip")));
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    QByteArray pdf;
    // The archive stores the PDF under its bare name, and the unpacked bytes start with the PDF
    // signature.
    ASSERT_TRUE(ZipArchive::Unpack(zip.readAll(), QStringLiteral("Mapa.pdf"), pdf));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    ASSERT_EQ(sent.size(), 1);
    // What is attached is a private copy of the archive, not the archive in the export folder
    // itself.
    EXPECT_TRUE(IsPrivateCopyOf(AttachedFile(sent.at(0)), Path(QStringLiteral("Mapa.zip"))));
    // The display name is dropped: the mailto line holds only the To address, with the Bcc address
    // as a query parameter.
    EXPECT_TRUE(
        sent.at(0).Argumentos.last().startsWith(QStringLiteral("mailto:joao@plant.test?bcc=arquivo@plant.test")))
        << sent.at(0).Argumentos.last().toStdString();
    // Exactly two messages, so a successful run shows nothing else, such as a warning about the
    // clamped range.
    EXPECT_EQ(prompter.Messages(),
              (QStringList {QStringLiteral("Exportar para PDF"),
                            QStringLiteral("Exportado para ") + Path(QStringLiteral("Mapa.zip"))}))
        << "the save dialog, then where the file went";
    EXPECT_EQ(prompter.asked.last().kind, QStringLiteral("TouchMessage"));
}

TEST_F(ExportScreen, ARunThatCannotBeDoneAsAskedSaysWhySendsNothingAndTheScreenStaysForAnotherTry)
{
    // Each case is one way a run can fail, together with the single message the operator must see.
    struct Case
    {
        const char *what;
        const char *file;
        int first, last; // pages of the range
        const char *said;
    };
    // The range 4 to 2 holds no page. A file named Mapa.zip would have an archive of the same
    // name, so compression fails.
    for (const Case c : {Case {"a range that holds no page", "Mapa.pdf", 4, 2, AvisoSemPaginas},
                         Case {"a file named as its own archive", "Mapa.zip", 1, 5, "FALHA AO COMPRIMIR FICHEIRO"}}) {
        // A fresh folder for each case, so one case's files cannot make the next one's emptiness
        // check pass or fail.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        prompter.asked.clear();
        sent.clear();
        frm07Export form;
        form.Folhas = &viewer;
        form.TipoExport = QStringLiteral("PDF");
        form.Form_Load();
        prompter.fileAnswers.push_back(
            {true, folder.filePath(QString::fromUtf8(c.file)), QString::fromUtf8(c.file), 1});
        form.BtFile_Click();
        form.OptPag(1)->setChecked(true);
        form.PagInf()->setValue(c.first);
        form.PagSup()->setValue(c.last);
        form.ChkZIP()->setChecked(true);
        form.chkMail()->setChecked(true);
        form.Mensagem().AddAdress(0, QStringLiteral("a@plant.test"));
        // Cleared again so only the run's messages are compared, not the file dialog's title
        // recorded by BtFile_Click.
        prompter.asked.clear();

        form.Botao_Click(0);
        EXPECT_FALSE(form.Ok) << c.what;
        EXPECT_EQ(prompter.Messages(), QStringList {QString::fromUtf8(c.said)}) << c.what;
        EXPECT_TRUE(sent.isEmpty()) << c.what;
        // The folder stays empty: a failed run leaves no partial file or archive behind.
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << c.what;
        // Both keys stay enabled, so the operator can correct the choice and try again without
        // reopening the screen.
        EXPECT_TRUE(form.Botao(0)->isEnabled() && form.Botao(1)->isEnabled()) << c.what;

        // The operator mends the choice on the same screen, and the run goes through.
        prompter.fileAnswers.push_back(
            {true, folder.filePath(QStringLiteral("Guia.pdf")), QStringLiteral("Guia.pdf"), 1});
        // A new file and the full range 1 to 5 make the second Botao_Click on the same form
        // succeed, and its archive is the one mailed.
        form.BtFile_Click();
        form.PagInf()->setValue(1);
        form.PagSup()->setValue(5);
        form.Botao_Click(0);
        EXPECT_TRUE(form.Ok) << c.what;
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Guia.zip")))) << c.what;
        ASSERT_EQ(sent.size(), 1) << c.what;
        EXPECT_TRUE(IsPrivateCopyOf(AttachedFile(sent.at(0)), folder.filePath(QStringLiteral("Guia.zip")))) << c.what;
    }
}

TEST_F(ExportScreen, AnUnknownKindOpensNoDialogAndACancelledDialogDisablesTheConfirmButton)
{
    frm07Export unknown;
    unknown.Folhas = &viewer;
    // DOC is not a known kind, so the title reports no definition and BtFile_Click opens no file
    // dialog at all.
    unknown.TipoExport = QStringLiteral("DOC");
    unknown.Form_Load();
    EXPECT_EQ(unknown.lblTitulo()->text(), QStringLiteral("EXPORTAR SEM DEFINIÇÃO"));
    unknown.BtFile_Click();
    // With no dialog there is no file, so confirm stays disabled.
    EXPECT_FALSE(unknown.Botao(0)->isEnabled());
    EXPECT_EQ(prompter.Count(QStringLiteral("AskFile")), 0);

    frm07Export form;
    form.Folhas = &viewer;
    form.TipoExport = QStringLiteral("TXT");
    form.Form_Load();
    prompter.fileAnswers.push_back({true, Path(QStringLiteral("a.txt")), QStringLiteral("a.txt"), 1});
    form.BtFile_Click();
    EXPECT_TRUE(form.Botao(0)->isEnabled());
    // A cancelled answer with an empty path and filter 0.
    prompter.fileAnswers.push_back({false, {}, {}, 0});
    form.BtFile_Click();
    // Cancelling disables confirm again even though a file had been chosen before, while the label
    // keeps the earlier path.
    EXPECT_FALSE(form.Botao(0)->isEnabled());
    EXPECT_EQ(form.lblFile()->text(), Path(QStringLiteral("a.txt"))) << "the label keeps its text";
    // Botao(1) abandons the screen, so Ok stays false and nothing is written.
    form.Botao_Click(1);
    EXPECT_FALSE(form.Ok);
}

TEST_F(ExportScreen, TheFileChoiceProposesANameMadeForTheOperatorInTheExportFolder)
{
    // A fixed clock at 09:05 makes the proposed name predictable: Exportacao- followed by the day
    // and the time as hhmm.
    Clock::SetSource([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 5)); });
    frm07Export form;
    form.Folhas = &viewer;
    form.TipoExport = QStringLiteral("PDF");
    form.Form_Load();
    // No answer is queued, so only the recorded request and its proposed path matter here.
    form.BtFile_Click();
    frm07Export named;
    named.Folhas = &viewer;
    named.TipoExport = QStringLiteral("PDF");
    named.NomeFicheiro = QStringLiteral("Encomendas");
    named.Form_Load();
    named.BtFile_Click();
    // The clock is restored before any ASSERT, so a failed check cannot leave the fixed clock set
    // for later tests.
    Clock::SetSource({});

    ASSERT_EQ(prompter.Count(QStringLiteral("AskFile")), 2);
    // detail holds the proposed full path. A given NomeFicheiro replaces the clock-made name and
    // still gets the kind's lower-case extension.
    EXPECT_EQ(prompter.asked.at(0).detail, Path(QStringLiteral("Exportacao-2026-12-15-0905.pdf")));
    EXPECT_EQ(prompter.asked.at(1).detail, Path(QStringLiteral("Encomendas.pdf")));
    // Proposing a path creates nothing new, but the export folder from SetUp must be there for the
    // dialog to start in.
    EXPECT_TRUE(QFileInfo(PastaExportacao()).isDir()) << "the folder is there to start in";
}

// The operator types a bare name in the export's file dialog: the file gets the kind's own
// extension as the name the screen proposes has it ("mapa.pdf"), not the dialog filter's
// pattern in capitals ("mapa.PDF").
TEST_F(ExportScreen, ABareNameTypedInTheFileDialogGetsTheKindsOwnExtension)
{
    // Each pair is a kind and the file a bare typed name must become; EXCEL becomes .xlsx and HTML
    // becomes .html.
    const std::pair<const char *, const char *> kinds[] = {
        {"PDF", "mapa.pdf"}, {"RTF", "mapa.rtf"}, {"HTML", "mapa.html"}, {"EXCEL", "mapa.xlsx"}, {"TXT", "mapa.txt"}};
    for (const auto &[kind, file] : kinds) {
        // While it lives, this prompter answers the dialog as if the operator typed mapa, for this
        // loop pass only.
        TypingFilePrompter typing(QStringLiteral("mapa"));
        frm07Export form;
        form.Folhas = &viewer;
        form.TipoExport = QString::fromLatin1(kind);
        form.Form_Load();
        form.BtFile_Click();
        EXPECT_EQ(form.CaminhoExportacao(), Path(QString::fromLatin1(file))) << kind;
    }
    // The fixture's prompter is installed again, since the typing prompters took its place and
    // have now been destroyed.
    Prompter::Install(&prompter);
}

TEST_F(ExportScreen, DirectModeMailsToTheGivenAddressFromTheExportFolder)
{
    frm07Export form;
    LoadDirect(form, QStringLiteral("Guia"), QStringLiteral("cliente@plant.test"));
    // The given address appears as the single To recipient, and mail is ticked without the
    // operator touching it.
    EXPECT_EQ(Items(form.ListAdress()), QStringList {QStringLiteral("Para: cliente@plant.test")});
    EXPECT_TRUE(form.chkMail()->isChecked());
    // Confirm is enabled at once because direct mode already has a file name.
    EXPECT_TRUE(form.Botao(0)->isEnabled());
    // "Guia.pdf" is longer than five characters, so it is also a preset name; without a
    // folder it goes into the export folder.
    EXPECT_EQ(form.CaminhoExportacao(), Path(QStringLiteral("Guia.pdf")));

    // The export folder is made when it is missing.
    ASSERT_TRUE(QDir(PastaExportacao()).removeRecursively());
    // A one-letter name still gets the export folder and the kind's extension: A.pdf.
    frm07Export shortName;
    LoadDirect(shortName, QStringLiteral("A"));
    EXPECT_EQ(shortName.CaminhoExportacao(), Path(QStringLiteral("A.pdf")));
    // Confirming makes the missing export folder again and writes A.pdf into it.
    shortName.Botao_Click(0);
    EXPECT_TRUE(shortName.Ok);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("A.pdf"))));
    // Even with no address given, the direct run still hands the stub one command.
    ASSERT_EQ(sent.size(), 1);
}

// A display name that the mail program would read as part of its compose line (xdg-email
// puts the recipients between quotes for Thunderbird) stays on the screen and out of the
// command: the mail program gets the address, and the export as the one file to attach.
TEST_F(ExportScreen, DirectModeHandsTheMailProgramTheAddressWithoutItsName)
{
    // A file in the program folder, outside the export folder, whose path is written into the
    // address below.
    const QString secret = QDir(dir.path()).filePath(QStringLiteral("plant.db"));
    frm07Export form;
    // The string ends in a proper angle-bracket address; everything before it is taken as display
    // text.
    LoadDirect(form, QStringLiteral("Guia"),
               QStringLiteral("x',attachment='%1',to='y <cliente@plant.test>").arg(secret));
    // The screen shows the whole string unchanged after Para:.
    EXPECT_EQ(Items(form.ListAdress()),
              QStringList {QStringLiteral("Para: x',attachment='%1',to='y <cliente@plant.test>").arg(secret)});
    form.Botao_Click(0);
    EXPECT_TRUE(form.Ok);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(IsPrivateCopyOf(AttachedFile(sent.at(0)), Path(QStringLiteral("Guia.pdf"))));
    // The argument list is exact: one --attach naming the private copy, then a mailto with only
    // the bare address and a percent-encoded subject and body (%20 for each space).
    EXPECT_EQ(sent.at(0).Argumentos,
              (QStringList {QStringLiteral("--utf8"), QStringLiteral("--attach"), AttachedFile(sent.at(0)),
                            QStringLiteral("mailto:cliente@plant.test?subject=%20ENVIAR%20Guia.pdf"
                                           "&body=Documento%20em%20anexo")}));
}

TEST_F(ExportScreen, DirectModeRefusesAGivenAddressThatWouldAddARecipient)
{
    // A line break followed by a second command, and a comma-joined second address: both strings
    // hold more than one recipient.
    for (const QString &address : {QStringLiteral("cliente@plant.test>\r\nRCPT TO:<evil@x.test"),
                                   QStringLiteral("cliente@plant.test,evil@x.test")}) {
        prompter.asked.clear();
        frm07Export form;
        LoadDirect(form, QStringLiteral("G"), address);
        // Each is refused: no row, nothing stored in list 0, and a single message that starts with
        // the invalid-address text.
        EXPECT_TRUE(Items(form.ListAdress()).isEmpty());
        EXPECT_EQ(form.Mensagem().AdressCount(0), 0);
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_TRUE(prompter.asked.at(0).message.startsWith(QStringLiteral("Endereço de email inválido")));
    }
}

TEST_F(ExportScreen, AMissingMailProgramIsNamedWhenTheOperatorChoosesToSendAndNotBefore)
{
    // Both the mail program and lp are reported missing, so the test can check that only the one
    // needed is named.
    DefineComponentes(QList<ComponenteVerificado> {{QStringLiteral("xdg-email"), QStringLiteral("correio"), false},
                                                   {QStringLiteral("lp"), QStringLiteral("impressão"), false}});
    frm07Export form;
    form.Folhas = &viewer;
    form.TipoExport = QStringLiteral("PDF");
    form.Form_Load();
    // Loading alone shows nothing: the check waits until the operator asks to send.
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();

    // A PDF written to a file needs neither.
    prompter.fileAnswers.push_back({true, Path(QStringLiteral("Mapa.pdf")), QStringLiteral("Mapa.pdf"), 1});
    form.BtFile_Click();
    form.chkMail()->click();
    // Two questions: the file dialog first, then the InfoBox naming only the mail program and its
    // package.
    ASSERT_EQ(prompter.asked.size(), 2);
    EXPECT_EQ(prompter.asked.at(1).kind, QStringLiteral("InfoBox"));
    EXPECT_TRUE(prompter.asked.at(1).message.contains(QStringLiteral("Falta xdg-email: correio (instale o pacote "
                                                                     "xdg-utils)")))
        << prompter.asked.at(1).message.toStdString();
    EXPECT_FALSE(prompter.asked.at(1).message.contains(QStringLiteral("lp")));
    // The tick is undone, so a run on this screen cannot try to send.
    EXPECT_FALSE(form.chkMail()->isChecked()) << "nothing is sent that cannot be";
    form.chkMail()->click();
    // Ticking again shows the message again; the first refusal is not remembered.
    EXPECT_EQ(prompter.Count(QStringLiteral("InfoBox")), 2) << "asked again, said again";

    prompter.asked.clear();
    form.Botao_Click(0);
    EXPECT_TRUE(form.Ok);
    // The run writes the file and reports only where it went; the missing lp is not mentioned.
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Exportado para ") + Path(QStringLiteral("Mapa.pdf"))});
    EXPECT_TRUE(sent.isEmpty());

    // With the mail program there, ticking says nothing.
    DefineComponentes(QList<ComponenteVerificado> {{QStringLiteral("lp"), QStringLiteral("impressão"), false}});
    frm07Export ready;
    ready.Folhas = &viewer;
    ready.TipoExport = QStringLiteral("PDF");
    ready.Form_Load();
    prompter.asked.clear();
    ready.chkMail()->click();
    EXPECT_TRUE(ready.chkMail()->isChecked());
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// The direct mode chooses to send for the operator, so it is told there, in the words the
// tick gives, what is missing and what to install; the file is still written.
TEST_F(ExportScreen, DirectModeNamesAMissingMailProgramAsTickingDoesAndStillWritesTheFile)
{
    DefineComponentes(QList<ComponenteVerificado> {{QStringLiteral("xdg-email"), QStringLiteral("correio"), false}});
    frm07Export ticked;
    ticked.Folhas = &viewer;
    ticked.TipoExport = QStringLiteral("PDF");
    ticked.Form_Load();
    ticked.chkMail()->click();
    ASSERT_EQ(prompter.asked.size(), 1);
    // The message from ticking is kept so that direct mode's message can be compared with it field
    // by field.
    const ScriptedPrompter::Asked byTicking = prompter.asked.at(0);
    ASSERT_TRUE(byTicking.message.contains(QStringLiteral("(instale o pacote xdg-utils)")))
        << byTicking.message.toStdString();

    prompter.asked.clear();
    frm07Export form;
    LoadDirect(form, QStringLiteral("Guia"), QStringLiteral("cliente@plant.test"));
    // Direct mode shows the message once, at load time, with the same kind and text as ticking.
    ASSERT_EQ(prompter.asked.size(), 1) << prompter.Messages().join(u'|').toStdString();
    EXPECT_EQ(prompter.asked.at(0).kind, byTicking.kind);
    EXPECT_EQ(prompter.asked.at(0).message, byTicking.message);
    // Direct mode unticks mail itself, so the run below writes the file without sending.
    EXPECT_FALSE(form.chkMail()->isChecked());

    prompter.asked.clear();
    form.Botao_Click(0);
    EXPECT_TRUE(form.Ok);
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Exportado para ") + Path(QStringLiteral("Guia.pdf"))});
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Guia.pdf"))));
    // The file exists and no command reached the stub.
    EXPECT_TRUE(sent.isEmpty());
}

// Opens the touch dialog each question asks for, reads it and answers as the operator who
// cancels; any other modal window that opens (a desktop dialog) is read and closed, so the
// walk never hangs.
class WalkingPrompter : public ScriptedPrompter
{
public:
    // A 20 ms timer polls for an active modal dialog; any it finds is read and rejected, so a
    // blocking exec returns.
    WalkingPrompter()
    {
        QObject::connect(&guard, &QTimer::timeout, [this] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                texts << TextsOf(d);
                d->reject();
            }
        });
        guard.start(20);
    }
    // Records the request as the base does, then builds the touch file dialog without showing it,
    // only to read its texts; it returns a default answer.
    FileDialogAnswer AskFile(const FileDialogRequest &request) override
    {
        ScriptedPrompter::AskFile(request);
        TouchFileDialog dlg(request, ProgramFolder::Path());
        texts << TextsOf(&dlg);
        return {};
    }
    // Same as AskFile, for the touch print dialog the preview's keys open.
    PrintAnswer AskPrint(const PrintRequest &request) override
    {
        ScriptedPrompter::AskPrint(request);
        TouchPrintDialog dlg(request);
        texts << TextsOf(&dlg);
        return {};
    }
    // Every text read from the screens and dialogs, checked at the end for English words.
    QStringList texts;
    // Destroyed with the prompter, which stops the polling.
    QTimer guard;
};

// A report whose run returns the five-page document, so the preview has pages and an export menu
// to show.
class OnePage : public report::Report
{
public:
    QString Caption() const override { return QStringLiteral("Mapa"); }
    report::ReportDocument Run() override { return FivePages(); }
};

TEST(PortugueseDialogs, TheExportsAndThePreviewsDialogsShowNoEnglishWord)
{
    QTemporaryDir dir;
    // This test has no fixture, so it sets the program folder itself and clears it at the end.
    ProgramFolder::SetPath(dir.path());
    WalkingPrompter prompter;
    // With xdg-email missing, each mail tick shows an InfoBox, whose text is read too.
    DefineComponentes(QList<ComponenteVerificado> {{QStringLiteral("xdg-email"), QStringLiteral("correio"), false}});
    report::ReportViewer viewer;
    viewer.SetDocument(FivePages());
    // Six kinds give six file dialogs and six InfoBoxes, as the counts below assert.
    for (const char *kind : {"EXCEL", "RTF", "PDF", "HTML", "TXT", "TXT2"}) {
        frm07Export form;
        form.Folhas = &viewer;
        form.TipoExport = QString::fromLatin1(kind);
        form.Form_Load();
        prompter.texts << TextsOf(&form);
        form.BtFile_Click();
        // Sending by e-mail on a machine without the desktop's mail program says so.
        form.chkMail()->click();
    }
    ASSERT_EQ(prompter.Count(QStringLiteral("AskFile")), 6);
    ASSERT_EQ(prompter.Count(QStringLiteral("InfoBox")), 6);

    OnePage report;
    frm2004ArPreview preview;
    preview.RunReport(&report);
    // The preview's own keys, their tool tips and its export menu.
    prompter.texts << TextsOf(&preview);
    // Before each key, the messages so far are saved into texts and asked is cleared, so the
    // AskPrint count applies to that key alone.
    for (const char *key : {"SETUP", "PRINT"}) {
        prompter.texts << prompter.Messages();
        prompter.asked.clear();
        TouchButton *b = preview.Botao(QLatin1String(key));
        ASSERT_NE(b, nullptr) << key;
        b->click();
        EXPECT_EQ(prompter.Count(QStringLiteral("AskPrint")), 1) << key << ": a touch dialog of ours";
    }
    // EnglishWords returns the English words it finds; the expectation is that there are none.
    EXPECT_EQ(EnglishWords(prompter.texts + prompter.Messages()), QStringList {});
    DefineComponentes(std::nullopt);
    ProgramFolder::SetPath({});
}

// The folders an administrator allows reach the export check from the settings file, under
// the key the administration page names; a folder not listed stays refused.
TEST(ExportSettings, TheAllowedFoldersOfTheSettingsFileAreWhereExportsMayGo)
{
    // stick is the listed folder, other an unlisted one, and config holds the settings file.
    QTemporaryDir dir, config, stick, other;
    ProgramFolder::SetPath(dir.path());
    ASSERT_TRUE(CriaPastaExportacao());
    // Points user-scope native settings at a temporary folder, so the operator's own settings are
    // neither read nor changed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    // The names are saved because settings are looked up by organisation and application, and both
    // are restored at the end.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Marovell"));
    QCoreApplication::setApplicationName(QStringLiteral("vorta"));
    // The allowed list is written under the key Export/AllowedFolders, where Instalar is expected
    // to read it.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Marovell"), QStringLiteral("vorta"))
        .setValue(QStringLiteral("Export/AllowedFolders"), QStringList {stick.path()});

    // Instalar reads the settings into the export policy and also sets the previews' exporters,
    // which are cleared below.
    frm07Export::Instalar();
    EXPECT_TRUE(DestinoExportacaoPermitido(QDir(stick.path()).filePath(QStringLiteral("mapa.pdf"))));
    EXPECT_TRUE(PastasDeExportacao().contains(stick.path()));
    // A folder not listed is refused even though it is a valid temporary folder.
    EXPECT_FALSE(DestinoExportacaoPermitido(QDir(other.path()).filePath(QStringLiteral("mapa.pdf"))));

    // Each global that Instalar or the test changed is reset.
    PoliticaExportacao::Define({});
    frm2004ArPreview::DefineExportador({});
    frm2004ListaPreview::DefineExportador({});
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    ProgramFolder::SetPath({});
}

// The operator's export against the label printer: a text export whose cell is a printer
// control line, saved over the files the program reads, must change none of them, and the
// next label print must start no program.
class ExportAttack : public EngineTest
{
protected:
    // Writes the label listing, its printer control file, the connection file and the terminal
    // config into the program folder, plus a one-page document whose only text is a control line.
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the engine is not available the test is skipped, and nothing else is set up.
        if (IsSkipped())
            return;
        // Adds the config tables; TextoLigacao carries the test connection so the label print
        // reaches the test database.
        UseGlobalDialect([](SchemaCatalogue &c) { AddConfigTables(c); });
        TextoLigacao = ConnectionText();
        ASSERT_TRUE(CriaPastaExportacao());
        report::ReportDocument doc;
        doc.caption = QStringLiteral("Etiquetas");
        doc.paperSize = QSizeF(11906, 16838);
        report::PageItem item;
        item.rect = QRectF(0, 0, 8000, 300);
        // The one cell the text export writes, shaped like a printer control line that names a
        // command.
        item.text = QStringLiteral("CMD=/bin/sh -c id>saida.txt");
        item.font = report::DefaultFont();
        doc.pages.append({{item}});
        viewer.SetDocument(doc);
        // ETIQ names IMPETIQ as its printer file, with a query and one line.
        Write(QStringLiteral("ETIQ.txt"), "#PI:IMPETIQ\r\n#SL:SELECT 1 AS X\r\n#L0:x\r\n");
        // The printer file as SetUp leaves it, with no CMD line.
        Write(QStringLiteral("IMPETIQ.txt"), "PRINTER=etiq.prn\r\nCANCELMSG=1\r\n");
        Write(QStringLiteral("InstMV.txt"), ConnectionText().toUtf8());
        Write(QStringLiteral("CFGVORTA.txt"), "[Terminal]\r\n");
    }
    void TearDown() override
    {
        TextoLigacao.clear();
        EngineTest::TearDown();
    }
    void Write(const QString &name, const QByteArray &bytes)
    {
        // A failed open ends only this helper through ASSERT.
        QFile f(QDir(Folder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString &name) const
    {
        QFile f(QDir(Folder()).filePath(name));
        // A missing file reads as the marker <missing>, so a file that disappears differs from its
        // earlier reading.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The operator exports the page as plain text to `path`, chosen in the file dialog.
    bool Export(const QString &path)
    {
        frm07Export form;
        form.Folhas = &viewer;
        // TXT2 is a plain-text kind, so the page's text goes into the file as written.
        form.TipoExport = QStringLiteral("TXT2");
        form.Form_Load();
        // The path is taken as the dialog's answer, with the file name split from it.
        prompter.fileAnswers.push_back({true, path, QFileInfo(path).fileName(), 1});
        form.BtFile_Click();
        form.Botao_Click(0);
        // Ok is true only when the file was written.
        return form.Ok;
    }
    // The label printer's run, as the piece screens start it.
    void PrintLabel(cls2004ListaDOS &lista)
    {
        Cls2004ListaParSql params;
        // Loads ETIQ from the program folder; the error text explains a failure.
        ASSERT_TRUE(lista.LoadFicheiro(QStringLiteral("ETIQ"))) << lista.MsgErro().toStdString();
        lista.setParametros(&params);
        // Prints directly against the test database; Impresso reports whether the print ran.
        lista.ImpressaoDirectaListagem(Db());
        EXPECT_TRUE(lista.Impresso());
    }

    ScriptedPrompter prompter;
    report::ReportViewer viewer;
};

TEST_P(ExportAttack, AnExportOverTheProgramsFilesIsRefusedAndTheLabelPrintStartsNoProgram)
{
    // The files the program reads, compared byte for byte before and after; a file that does not
    // exist reads as <missing> both times.
    const QStringList files = {QStringLiteral("IMPETIQ.txt"), QStringLiteral("ETIQ.txt"), QStringLiteral("InstMV.txt"),
                               QStringLiteral("CFGVORTA.txt"), QStringLiteral("plant.db")};
    QMap<QString, QByteArray> before;
    for (const QString &f : files)
        before[f] = Read(f);
    // A link inside the export folder pointing at the printer file, so writing through it would
    // reach outside the folder.
    ASSERT_TRUE(QFile::link(QDir(Folder()).filePath(QStringLiteral("IMPETIQ.txt")),
                            QDir(PastaExportacao()).filePath(QStringLiteral("atalho.txt"))));
    // A program file by full path, one reached from the export folder with .., one through the
    // link, then the other program files.
    const QString choices[] = {
        QDir(Folder()).filePath(QStringLiteral("IMPETIQ.txt")),
        QDir(PastaExportacao()).filePath(QStringLiteral("../IMPETIQ.txt")),
        QDir(PastaExportacao()).filePath(QStringLiteral("atalho.txt")),
        QDir(Folder()).filePath(QStringLiteral("ETIQ.txt")),
        QDir(Folder()).filePath(QStringLiteral("InstMV.txt")),
        QDir(Folder()).filePath(QStringLiteral("CFGVORTA.txt")),
        QDir(Folder()).filePath(QStringLiteral("plant.db")),
    };
    for (const QString &choice : choices) {
        prompter.asked.clear();
        // Each route is refused with the same message, and the dialog's answer alone never decides
        // where the file lands.
        EXPECT_FALSE(Export(choice)) << choice.toStdString();
        ASSERT_FALSE(prompter.asked.isEmpty());
        EXPECT_EQ(prompter.asked.last().message, QStringLiteral("FALHA AO EXPORTAR FICHEIRO")) << choice.toStdString();
    }
    // Every program file keeps its bytes after all seven refusals.
    for (const QString &f : files)
        EXPECT_EQ(Read(f), before[f]) << f.toStdString();

    prompter.asked.clear();
    cls2004ListaDOS lista;
    PrintLabel(lista);
    // The printer control holds no command after the refused exports, and the print shows nothing.
    EXPECT_TRUE(lista.CtrImp().Comando().isEmpty()) << lista.CtrImp().Comando().toStdString();
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();

    // The same export still lands in the export folder, and says where.
    prompter.asked.clear();
    // The same name inside the export folder is allowed.
    const QString exported = QDir(PastaExportacao()).filePath(QStringLiteral("IMPETIQ.txt"));
    EXPECT_TRUE(Export(exported));
    // The control line arrives unchanged in the exported file under the export folder.
    EXPECT_TRUE(Read(QStringLiteral("Exportacao/IMPETIQ.txt")).contains("CMD=/bin/sh -c id>saida.txt"));
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Exportado para ") + exported);
    // And a printer control file there names no program, should a listing point at it.
    Write(QStringLiteral("ETIQ.txt"), "#PI:Exportacao/IMPETIQ\r\n#SL:SELECT 1 AS X\r\n#L0:x\r\n");
    prompter.asked.clear();
    cls2004ListaDOS outra;
    PrintLabel(outra);
    // Its CMD line is not started: one ErrorBox says so, and no output file appears in the program
    // folder.
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1) << prompter.Messages().join(u'|').toStdString();
    EXPECT_TRUE(prompter.Messages().contains(QStringLiteral("COMANDO DA IMPRESSORA NÃO INICIADO")));
    EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath(QStringLiteral("saida.txt"))));
}

// Runs each ExportAttack test once for every test engine.
VORTA_INSTANTIATE_ENGINES(ExportAttack);

// The address picker on a database with two stored lists.
class AddressPicker : public EngineTest
{
protected:
    // Creates TL_M and stores two lists: Clientes selects type A names and addresses ordered by
    // name, and Nomes selects a name column only.
    void SetUp() override
    {
        EngineTest::SetUp();
        UseGlobalDialect([](SchemaCatalogue &c) {
            AddMailTables(c);
            AddGridViewTables(c);
        });
        Db().Execute(QStringLiteral("CREATE TABLE TL_M (Nome VARCHAR(40), Mail VARCHAR(60), Tipo VARCHAR(1))"));
        // Type A has three rows, one of them with an empty address; type B has one.
        const char *rows[][3] = {{"Ana", "ana@plant.test", "A"},
                                 {"Rui", "RUI@plant.test", "A"},
                                 {"Sem", "", "A"},
                                 {"Zé", "ze@plant.test", "B"}};
        for (const auto &r : rows)
            Db().Execute(QStringLiteral("INSERT INTO TL_M VALUES (?, ?, ?)"),
                         {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
        Db().Execute(QStringLiteral("INSERT INTO ListaMail (IdLista, DescLista, SQLLISTA) VALUES (?, ?, ?)"),
                     {QStringLiteral("A"), QStringLiteral("Clientes"),
                      QStringLiteral("SELECT Nome AS TITULO, Mail AS EMAIL FROM TL_M WHERE Tipo = ´A´ ORDER BY Nome")});
        Db().Execute(QStringLiteral("INSERT INTO ListaMail (IdLista, DescLista, SQLLISTA) VALUES (?, ?, ?)"),
                     {QStringLiteral("B"), QStringLiteral("Nomes"), QStringLiteral("SELECT Nome FROM TL_M")});
        TextoLigacao = ConnectionText();
    }
    void TearDown() override
    {
        TextoLigacao.clear();
        EngineTest::TearDown();
    }
    // Selects a list by its description and loads it; findText gives -1 for an unknown text, which
    // leaves no list selected.
    void Choose(frm07EMailAdress &p, const QString &list)
    {
        p.Listas()->setCurrentIndex(p.Listas()->findText(list));
        p.Command1_Click();
    }
    ScriptedPrompter prompter;
};

// The picker the export's recipients key opens, with a list loaded, and the grid tools it
// opens in turn (columns, search, filter, sort, views): no English word on any of them.
TEST_P(AddressPicker, ItAndTheGridToolsItOpensShowNoEnglishWord)
{
    // Created first, so its timer rejects each modal grid tool that the keys open.
    WalkingPrompter walker;
    Cls07Email mail;
    frm07EMailAdress p;
    p.EmailAdress = &mail;
    p.Form_Load();
    Choose(p, QStringLiteral("Clientes"));
    walker.texts << TextsOf(&p);
    // Each key opens a grid tool, which the walker reads and closes.
    for (const char *key : {"COLUNAS", "PROCURAR", "FILTRAR", "ORDENAR", "LAYOUT"})
        p.TBar_ButtonClick(QLatin1String(key));
    // A known tool title is checked, so a walk that read nothing cannot pass the English check.
    EXPECT_TRUE(walker.texts.contains(QStringLiteral("Definição do filtro"))) << "the tools were read";
    EXPECT_EQ(EnglishWords(walker.texts + walker.Messages()), QStringList {});
}

TEST_P(AddressPicker, RowsGoToTheTargetListsOnceAndConfirmingMakesThemTheRecipients)
{
    Cls07Email mail;
    mail.AddAdress(1, QStringLiteral("chefe@plant.test"));
    frm07EMailAdress p;
    p.EmailAdress = &mail;
    p.Form_Load();
    // The picker keeps its grid views under form id 30010 and user EMAIL.
    EXPECT_EQ(p.Vistas().IdForm(), 30010);
    EXPECT_EQ(p.Vistas().LocalUser(), QStringLiteral("EMAIL"));
    // Recipients already in mail show up in their target lists at load.
    EXPECT_EQ(Items(p.ListaEnviar(1)), QStringList {QStringLiteral("chefe@plant.test")});
    // The grid tools stay off until a list is loaded.
    EXPECT_FALSE(p.Barra(QStringLiteral("FILTRAR"))->isEnabled());

    // Loading with no list selected shows one message and loads nothing.
    p.Command1_Click();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("Nenhuma lista de endereços está seleccionada."));

    Choose(p, QStringLiteral("Clientes"));
    // After a load, the load key is disabled and the grid tools are enabled.
    EXPECT_FALSE(p.Command1()->isEnabled());
    EXPECT_TRUE(p.Barra(QStringLiteral("FILTRAR"))->isEnabled());
    // Three rows of type A, including the one with the empty address.
    ASSERT_EQ(p.GridDados()->DataRowCount(), 3);
    p.ChkTodos()->setChecked(true);
    // All rows go to list 0: the two addresses are added, and the empty one is refused with a
    // message.
    p.btEnviar_Click(0);
    EXPECT_EQ(Items(p.ListaEnviar(0)),
              (QStringList {QStringLiteral("ana@plant.test"), QStringLiteral("RUI@plant.test")}));
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Endereço de email está vazio."));
    // Duplicates are compared without regard to case, so the same address in other capitals is not
    // added again.
    p.AdicionarEndereco(QStringLiteral("rui@PLANT.test"), 0);
    EXPECT_EQ(p.ListaEnviar(0)->count(), 2) << "an address in another case is not added again";
    p.ChkTodos()->setChecked(false);
    p.MoverLinha(0);
    p.btEnviar_Click(1);
    EXPECT_EQ(Items(p.ListaEnviar(1)),
              (QStringList {QStringLiteral("chefe@plant.test"), QStringLiteral("ana@plant.test")}));
    // Alvo follows the target list used last.
    EXPECT_EQ(p.Alvo(), 1);
    p.ListaEnviar(1)->setCurrentRow(0);
    // Delete removes the current row.
    p.ListaEnviar_KeyDown(1, Qt::Key_Delete);
    EXPECT_EQ(Items(p.ListaEnviar(1)), QStringList {QStringLiteral("ana@plant.test")});
    // Photographed on one engine only, since the screen does not depend on the engine.
    if (Engine() == TestEngine::SQLite)
        Photograph(p, QStringLiteral("frm07EMailAdress"));

    // Confirming copies the target lists into mail and sets Ok; list 1's original entry was
    // deleted, so only the added address remains.
    p.Botao_Click(0);
    EXPECT_TRUE(mail.Ok);
    EXPECT_EQ(mail.Lista(0), (QStringList {QStringLiteral("ana@plant.test"), QStringLiteral("RUI@plant.test")}));
    EXPECT_EQ(mail.Lista(1), QStringList {QStringLiteral("ana@plant.test")});
    EXPECT_TRUE(mail.Lista(2).isEmpty());
}

TEST_P(AddressPicker, AListWithoutAddressColumnOrABrokenQueryIsRefusedAndAbandoningKeepsTheRecipients)
{
    Cls07Email mail;
    mail.AddAdress(0, QStringLiteral("a@plant.test"));
    frm07EMailAdress p;
    p.EmailAdress = &mail;
    p.Form_Load();
    Choose(p, QStringLiteral("Nomes"));
    // Nomes has no EMAIL column, so sending its rows is refused with a message.
    p.btEnviar_Click(0);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Lista de endereços sem a coluna [EMail] definida."));
    // ELIMINAR empties target list 0, including the address loaded from mail.
    p.TBar_ButtonClick(QStringLiteral("ELIMINAR"));
    EXPECT_EQ(p.ListaEnviar(0)->count(), 0);

    // A query on a missing table is stored for Nomes; a fresh picker that loads it reports the
    // failure and enables the load key again.
    Db().Execute(QStringLiteral("UPDATE ListaMail SET SQLLISTA = ? WHERE IdLista = ?"),
                 {QStringLiteral("SELECT * FROM NoSuchTable"), QStringLiteral("B")});
    frm07EMailAdress broken;
    broken.EmailAdress = &mail;
    broken.Form_Load();
    Choose(broken, QStringLiteral("Nomes"));
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("FALHA AO CARREGAR LISTA DE ENDEREÇOS"));
    EXPECT_TRUE(broken.Command1()->isEnabled()) << "back to choosing a list";

    // Abandoning the first picker leaves mail unchanged: Ok is false and list 0 still holds its
    // address, even though the screen was cleared.
    p.Botao_Click(1);
    EXPECT_FALSE(mail.Ok);
    EXPECT_EQ(mail.Lista(0), QStringList {QStringLiteral("a@plant.test")});
}

TEST_P(AddressPicker, AStoredAddressThatWouldAddARecipientOrAHeaderStaysOut)
{
    // Three type C rows: two hold more than one recipient and one is a plain address.
    Db().Execute(QStringLiteral("INSERT INTO TL_M VALUES (?, ?, ?)"),
                 {QStringLiteral("Mau"), QStringLiteral("a@plant.test>\r\nRCPT TO:<evil@x.test"), QStringLiteral("C")});
    Db().Execute(QStringLiteral("INSERT INTO TL_M VALUES (?, ?, ?)"),
                 {QStringLiteral("Mau2"), QStringLiteral("a@plant.test,evil@x.test"), QStringLiteral("C")});
    Db().Execute(QStringLiteral("INSERT INTO TL_M VALUES (?, ?, ?)"),
                 {QStringLiteral("Bom"), QStringLiteral("bom@plant.test"), QStringLiteral("C")});
    Db().Execute(QStringLiteral("INSERT INTO ListaMail (IdLista, DescLista, SQLLISTA) VALUES (?, ?, ?)"),
                 {QStringLiteral("C"), QStringLiteral("Fornecedores"),
                  QStringLiteral("SELECT Nome AS TITULO, Mail AS EMAIL FROM TL_M WHERE Tipo = ´C´ ORDER BY Nome")});
    Cls07Email mail;
    frm07EMailAdress p;
    p.EmailAdress = &mail;
    p.Form_Load();
    Choose(p, QStringLiteral("Fornecedores"));
    p.ChkTodos()->setChecked(true);
    // All rows go to Bcc list 2: only the plain address is added, and each bad row gives its own
    // message.
    p.btEnviar_Click(2);
    EXPECT_EQ(Items(p.ListaEnviar(2)), QStringList {QStringLiteral("bom@plant.test")});
    ASSERT_EQ(prompter.asked.size(), 2);
    for (const auto &asked : prompter.asked)
        EXPECT_TRUE(asked.message.startsWith(QStringLiteral("Endereço de email inválido")))
            << asked.message.toStdString();
    p.Botao_Click(0);
    // Confirming stores only the accepted address in list 2.
    EXPECT_EQ(mail.Lista(2), QStringList {QStringLiteral("bom@plant.test")});
}

// A stored list's row whose EMAIL holds a display name written to attach a file: the
// picker takes the row, and the message the export hands to the mail program holds the
// address alone, with the export the only file.
TEST_P(AddressPicker, AStoredNameReachesTheMailProgramAsItsAddressAloneWithTheExportTheOnlyFile)
{
    // The column holds 60 characters: a short path, as the program folder's /v/InstMV.txt.
    Db().Execute(QStringLiteral("INSERT INTO TL_M VALUES (?, ?, ?)"),
                 {QStringLiteral("Mau"), QStringLiteral("x',attachment='/v/InstMV.txt',to='y <mau@plant.test>"),
                  QStringLiteral("A")});
    // This test has no export fixture, so it sets the export folder, components and mail stub
    // itself.
    ASSERT_TRUE(CriaPastaExportacao());
    DefineComponentes(QList<ComponenteVerificado> {});
    QList<ComandoCorreio> sent;
    // The stub captures by reference into the local list, which lives until the end of the test.
    DefineExecutorComando([&](const ComandoCorreio &c, QString *) {
        sent << c;
        return true;
    });
    report::ReportViewer viewer;
    viewer.SetDocument(FivePages());
    frm07Export form;
    form.Folhas = &viewer;
    form.TipoExport = QStringLiteral("TXT2");
    form.Form_Load();
    const QString file = QDir(PastaExportacao()).filePath(QStringLiteral("Lista.txt"));
    prompter.fileAnswers.push_back({true, file, QStringLiteral("Lista.txt"), 1});
    form.BtFile_Click();
    form.chkMail()->setChecked(true);

    frm07EMailAdress p;
    // The picker edits the export's own message, so confirming fills the screen's recipients.
    p.EmailAdress = &form.Mensagem();
    p.Form_Load();
    Choose(p, QStringLiteral("Clientes"));
    p.ChkTodos()->setChecked(true);
    p.btEnviar_Click(0);
    p.Botao_Click(0);
    ASSERT_TRUE(form.Mensagem().Ok);
    // Refreshes the screen's list after the picker has changed the message.
    form.MostraDestinatarios(true);
    form.Botao_Click(0);
    // A copy is taken and the globals reset before any ASSERT, so a failed check leaves no stub
    // installed.
    const QList<ComandoCorreio> got = sent;
    DefineExecutorComando({});
    DefineComponentes(std::nullopt);

    ASSERT_TRUE(form.Ok);
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(IsPrivateCopyOf(AttachedFile(got.at(0)), file));
    // The three type A addresses appear comma-joined in name order, the display text is dropped,
    // and the only attachment is the copy of the export.
    EXPECT_EQ(got.at(0).Argumentos,
              (QStringList {QStringLiteral("--utf8"), QStringLiteral("--attach"), AttachedFile(got.at(0)),
                            QStringLiteral("mailto:ana@plant.test,mau@plant.test,RUI@plant.test"
                                           "?subject=%20ENVIAR%20Lista.txt&body=Documento%20em%20anexo")}));
}

VORTA_INSTANTIATE_ENGINES(AddressPicker);

TEST(InstallationCheck, ClosesByItselfWhenEverythingIsThereAndNamesAMissingComponentOtherwise)
{
    // Nothing missing: the error frame stays hidden and a timer closes the screen with Ok set.
    DefineComponentes(QList<ComponenteVerificado> {});
    frm07OCX complete;
    complete.Form_Load();
    EXPECT_TRUE(complete.frErro()->isHidden());
    EXPECT_TRUE(complete.Timer1()->isActive());
    // Waits up to PacedMs(5000) for the timer to close the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.Ok; }, PacedMs(5000)));
    EXPECT_TRUE(complete.Mensagem.isEmpty());

    DefineComponentes(QList<ComponenteVerificado> {{QStringLiteral("lp"), QStringLiteral("impressão"), false}});
    frm07OCX missing;
    // ModoOFF with lp missing: no timer is started, and the error frame names the component and
    // its package.
    missing.ModoOFF = true;
    missing.Form_Load();
    EXPECT_FALSE(missing.Timer1()->isActive());
    EXPECT_FALSE(missing.frErro()->isHidden());
    // The label adds the prefix Erro :  and a CRLF before the same text that Mensagem holds.
    EXPECT_EQ(missing.LblErro()->text(),
              QStringLiteral("Erro : \r\nFalta lp: impressão (instale o pacote cups-client)"));
    EXPECT_EQ(missing.Mensagem, QStringLiteral("Falta lp: impressão (instale o pacote cups-client)"));
    missing.show();
    // The error screen passes the glove audit while shown.
    EXPECT_EQ(GloveAudit(&missing), QStringList());
    // Command1 closes the screen without setting Ok.
    missing.Command1_Click();
    EXPECT_FALSE(missing.Ok);
    DefineComponentes(std::nullopt);
}
