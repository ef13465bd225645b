#include "EngineFixture.h"
#include "GloveAudit.h"
#include "ScriptedPrompter.h"
#include "TestPace.h"

#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "export/ExportacaoDocumento.h"
#include "export/VerificacaoComponentes.h"
#include "export/ui/frm07EMailAdress.h"
#include "export/ui/frm07Export.h"
#include "export/ui/frm07OCX.h"
#include "gridviews/GridViewsSchema.h"
#include "mail/ListasEnderecos.h"
#include "mail/ProgramaCorreio.h"
#include "platform/grid/GridView.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchSpinBox.h"
#include "platform/zip/ZipArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

namespace {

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
        doc.pages.append({{item}});
    }
    return doc;
}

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
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        w.resize(size);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(20);
        EXPECT_EQ(GloveAudit(&w), QStringList()) << name.toStdString() << " at " << size.width();
        EXPECT_LE(w.minimumSizeHint().width(), 800) << name.toStdString();
        EXPECT_LE(w.minimumSizeHint().height(), 600) << name.toStdString();
        if (!folder.isEmpty()) {
            EXPECT_TRUE(w.grab().save(
                QDir(folder).filePath(name + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height()))));
        }
    }
    w.hide();
}

class ExportScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramFolder::SetPath(dir.path());
        DefineComponentes(QList<ComponenteVerificado> {});
        DefineExecutorComando([this](const ComandoCorreio &c, QString *) {
            sent << c;
            return true;
        });
        viewer.SetDocument(FivePages());
    }
    void TearDown() override
    {
        DefineExecutorComando({});
        DefineComponentes(std::nullopt);
        ProgramFolder::SetPath({});
    }
    QString Path(const QString &name) const { return dir.filePath(name); }
    // Loads the screen in direct mode for a PDF, as a listing asks it.
    void LoadDirect(frm07Export &form, const QString &name, const QString &address = {})
    {
        form.Folhas = &viewer;
        form.TipoExport = QStringLiteral("PDF");
        form.NomeFicheiro = name;
        form.Directo = true;
        form.MailAdress = address;
        form.Form_Load();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    report::ReportViewer viewer;
    QList<ComandoCorreio> sent;
};

} // namespace

TEST_F(ExportScreen, ARangeChosenInTheScreenIsWrittenZippedAndMailedToTheRecipients)
{
    frm07Export form;
    form.Folhas = &viewer;
    form.TipoExport = QStringLiteral("pdf");
    form.PagActual = 2;
    form.Form_Load();
    EXPECT_EQ(form.lblTitulo()->text(), QStringLiteral("EXPORTAR FICHEIRO PDF (*.PDF)"));
    EXPECT_FALSE(form.Botao(0)->isEnabled());
    EXPECT_EQ(form.PagSup()->value(), 5);
    EXPECT_FALSE(form.PagInf()->isEnabled());
    EXPECT_FALSE(form.frMail()->isEnabled());

    prompter.fileAnswers.push_back({true, Path(QStringLiteral("Mapa.pdf")), QStringLiteral("Mapa.pdf"), 1});
    form.BtFile_Click();
    EXPECT_TRUE(form.Botao(0)->isEnabled());
    EXPECT_EQ(form.lblFile()->text(), Path(QStringLiteral("Mapa.pdf")));
    form.OptPag(1)->setChecked(true);
    EXPECT_TRUE(form.PagInf()->isEnabled());
    form.PagInf()->setValue(2);
    form.PagSup()->setValue(9);
    form.ChkZIP()->setChecked(true);
    form.chkMail()->setChecked(true);
    EXPECT_TRUE(form.frMail()->isEnabled());
    form.Mensagem().AddAdress(0, QStringLiteral("\"Silva, João\" <joao@plant.test>"));
    form.Mensagem().AddAdress(2, QStringLiteral("arquivo@plant.test"));
    form.MostraDestinatarios(true);
    EXPECT_EQ(Items(form.ListAdress()),
              (QStringList {QStringLiteral("Para:\"Silva, João\" <joao@plant.test>"),
                            QStringLiteral("Bcc:arquivo@plant.test")}));
    Photograph(form, QStringLiteral("frm07Export"));

    form.Botao_Click(0);
    EXPECT_TRUE(form.Ok);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Mapa.pdf"))));
    QFile zip(Path(QStringLiteral("Mapa.zip")));
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    QByteArray pdf;
    ASSERT_TRUE(ZipArchive::Unpack(zip.readAll(), QStringLiteral("Mapa.pdf"), pdf));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.at(0).Argumentos.contains(Path(QStringLiteral("Mapa.zip"))));
    EXPECT_TRUE(sent.at(0).Argumentos.last().startsWith(
        QStringLiteral("mailto:%22Silva%2C%20Jo%C3%A3o%22%20%3Cjoao@plant.test%3E?bcc=arquivo@plant.test")))
        << sent.at(0).Argumentos.last().toStdString();
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Export to PDF")}) << "only the save dialog was asked";
}

TEST_F(ExportScreen, ARunThatCannotBeDoneAsAskedSaysWhySendsNothingAndTheScreenStaysForAnotherTry)
{
    struct Case
    {
        const char *what;
        const char *file;
        int first, last; // pages of the range
        const char *said;
    };
    for (const Case c : {Case {"a range that holds no page", "Mapa.pdf", 4, 2, AvisoSemPaginas},
                         Case {"a file named as its own archive", "Mapa.zip", 1, 5, "FALHA AO COMPRIMIR FICHEIRO"}}) {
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
        prompter.asked.clear();

        form.Botao_Click(0);
        EXPECT_FALSE(form.Ok) << c.what;
        EXPECT_EQ(prompter.Messages(), QStringList {QString::fromUtf8(c.said)}) << c.what;
        EXPECT_TRUE(sent.isEmpty()) << c.what;
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << c.what;
        EXPECT_TRUE(form.Botao(0)->isEnabled() && form.Botao(1)->isEnabled()) << c.what;

        // The operator mends the choice on the same screen, and the run goes through.
        prompter.fileAnswers.push_back(
            {true, folder.filePath(QStringLiteral("Guia.pdf")), QStringLiteral("Guia.pdf"), 1});
        form.BtFile_Click();
        form.PagInf()->setValue(1);
        form.PagSup()->setValue(5);
        form.Botao_Click(0);
        EXPECT_TRUE(form.Ok) << c.what;
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Guia.zip")))) << c.what;
        ASSERT_EQ(sent.size(), 1) << c.what;
        EXPECT_TRUE(sent.at(0).Argumentos.contains(folder.filePath(QStringLiteral("Guia.zip")))) << c.what;
    }
}

TEST_F(ExportScreen, AnUnknownKindOpensNoDialogAndACancelledDialogDisablesTheConfirmButton)
{
    frm07Export unknown;
    unknown.Folhas = &viewer;
    unknown.TipoExport = QStringLiteral("DOC");
    unknown.Form_Load();
    EXPECT_EQ(unknown.lblTitulo()->text(), QStringLiteral("EXPORTAR SEM DEFINIÇÃO"));
    unknown.BtFile_Click();
    EXPECT_FALSE(unknown.Botao(0)->isEnabled());
    EXPECT_EQ(prompter.Count(QStringLiteral("AskFile")), 0);

    frm07Export form;
    form.Folhas = &viewer;
    form.TipoExport = QStringLiteral("TXT");
    form.Form_Load();
    prompter.fileAnswers.push_back({true, Path(QStringLiteral("a.txt")), QStringLiteral("a.txt"), 1});
    form.BtFile_Click();
    EXPECT_TRUE(form.Botao(0)->isEnabled());
    prompter.fileAnswers.push_back({false, {}, {}, 0});
    form.BtFile_Click();
    EXPECT_FALSE(form.Botao(0)->isEnabled());
    EXPECT_EQ(form.lblFile()->text(), Path(QStringLiteral("a.txt"))) << "the label keeps its text";
    form.Botao_Click(1);
    EXPECT_FALSE(form.Ok);
}

TEST_F(ExportScreen, TheFileChoiceProposesANameMadeForTheOperatorInTheExportFolder)
{
    Clock::SetSource([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 5)); });
    frm07Export form;
    form.Folhas = &viewer;
    form.TipoExport = QStringLiteral("PDF");
    form.Form_Load();
    form.BtFile_Click();
    frm07Export named;
    named.Folhas = &viewer;
    named.TipoExport = QStringLiteral("PDF");
    named.NomeFicheiro = QStringLiteral("Encomendas");
    named.Form_Load();
    named.BtFile_Click();
    Clock::SetSource({});

    ASSERT_EQ(prompter.Count(QStringLiteral("AskFile")), 2);
    EXPECT_EQ(prompter.asked.at(0).detail, Path(QStringLiteral("Exportacao/Exportacao-2026-12-15-0905.pdf")));
    EXPECT_EQ(prompter.asked.at(1).detail, Path(QStringLiteral("Exportacao/Encomendas.pdf")));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Exportacao"))).isDir()) << "the folder is there to start in";
}

TEST_F(ExportScreen, DirectModeMailsToTheGivenAddressFromTheProgramFolder)
{
    frm07Export form;
    LoadDirect(form, QStringLiteral("Guia"), QStringLiteral("cliente@plant.test"));
    EXPECT_EQ(Items(form.ListAdress()), QStringList {QStringLiteral("Para: cliente@plant.test")});
    EXPECT_TRUE(form.chkMail()->isChecked());
    EXPECT_TRUE(form.Botao(0)->isEnabled());
    // "Guia.pdf" is longer than five characters, so it is also a preset name, kept as given.
    EXPECT_EQ(form.CaminhoExportacao(), QStringLiteral("Guia.pdf"));

    frm07Export shortName;
    LoadDirect(shortName, QStringLiteral("A"));
    EXPECT_EQ(shortName.CaminhoExportacao(), Path(QStringLiteral("A.pdf")));
    shortName.Botao_Click(0);
    EXPECT_TRUE(shortName.Ok);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("A.pdf"))));
    ASSERT_EQ(sent.size(), 1);
}

TEST_F(ExportScreen, DirectModeRefusesAGivenAddressThatWouldAddARecipient)
{
    for (const QString &address : {QStringLiteral("cliente@plant.test>\r\nRCPT TO:<evil@x.test"),
                                   QStringLiteral("cliente@plant.test,evil@x.test")}) {
        prompter.asked.clear();
        frm07Export form;
        LoadDirect(form, QStringLiteral("G"), address);
        EXPECT_TRUE(Items(form.ListAdress()).isEmpty());
        EXPECT_EQ(form.Mensagem().AdressCount(0), 0);
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_TRUE(prompter.asked.at(0).message.startsWith(QStringLiteral("Endereço de email inválido")));
    }
}

TEST_F(ExportScreen, AMissingComponentIsNamedAtTheFirstOpeningOnly)
{
    DefineComponentes(QList<ComponenteVerificado> {{QStringLiteral("xdg-email"), QStringLiteral("correio"), false}});
    for (int i = 0; i < 2; ++i) {
        frm07Export form;
        form.Folhas = &viewer;
        form.TipoExport = QStringLiteral("PDF");
        form.Form_Load();
    }
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_TRUE(prompter.asked.at(0).message.contains(QStringLiteral("Falta xdg-email: correio")));
}

// The address picker on a database with two stored lists.
class AddressPicker : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        UseGlobalDialect([](SchemaCatalogue &c) {
            AddMailTables(c);
            AddGridViewTables(c);
        });
        Db().Execute(QStringLiteral("CREATE TABLE TL_M (Nome VARCHAR(40), Mail VARCHAR(60), Tipo VARCHAR(1))"));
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
    void Choose(frm07EMailAdress &p, const QString &list)
    {
        p.Listas()->setCurrentIndex(p.Listas()->findText(list));
        p.Command1_Click();
    }
    ScriptedPrompter prompter;
};

TEST_P(AddressPicker, RowsGoToTheTargetListsOnceAndConfirmingMakesThemTheRecipients)
{
    Cls07Email mail;
    mail.AddAdress(1, QStringLiteral("chefe@plant.test"));
    frm07EMailAdress p;
    p.EmailAdress = &mail;
    p.Form_Load();
    EXPECT_EQ(p.Vistas().IdForm(), 30010);
    EXPECT_EQ(p.Vistas().LocalUser(), QStringLiteral("EMAIL"));
    EXPECT_EQ(Items(p.ListaEnviar(1)), QStringList {QStringLiteral("chefe@plant.test")});
    EXPECT_FALSE(p.Barra(QStringLiteral("FILTRAR"))->isEnabled());

    p.Command1_Click();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("Nenhuma lista de endereços está seleccionada."));

    Choose(p, QStringLiteral("Clientes"));
    EXPECT_FALSE(p.Command1()->isEnabled());
    EXPECT_TRUE(p.Barra(QStringLiteral("FILTRAR"))->isEnabled());
    ASSERT_EQ(p.GridDados()->DataRowCount(), 3);
    p.ChkTodos()->setChecked(true);
    p.btEnviar_Click(0);
    EXPECT_EQ(Items(p.ListaEnviar(0)),
              (QStringList {QStringLiteral("ana@plant.test"), QStringLiteral("RUI@plant.test")}));
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Endereço de email está vazio."));
    p.AdicionarEndereco(QStringLiteral("rui@PLANT.test"), 0);
    EXPECT_EQ(p.ListaEnviar(0)->count(), 2) << "an address in another case is not added again";
    p.ChkTodos()->setChecked(false);
    p.MoverLinha(0);
    p.btEnviar_Click(1);
    EXPECT_EQ(Items(p.ListaEnviar(1)),
              (QStringList {QStringLiteral("chefe@plant.test"), QStringLiteral("ana@plant.test")}));
    EXPECT_EQ(p.Alvo(), 1);
    p.ListaEnviar(1)->setCurrentRow(0);
    p.ListaEnviar_KeyDown(1, Qt::Key_Delete);
    EXPECT_EQ(Items(p.ListaEnviar(1)), QStringList {QStringLiteral("ana@plant.test")});
    if (Engine() == TestEngine::SQLite)
        Photograph(p, QStringLiteral("frm07EMailAdress"));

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
    p.btEnviar_Click(0);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Lista de endereços sem a coluna [EMail] definida."));
    p.TBar_ButtonClick(QStringLiteral("ELIMINAR"));
    EXPECT_EQ(p.ListaEnviar(0)->count(), 0);

    Db().Execute(QStringLiteral("UPDATE ListaMail SET SQLLISTA = ? WHERE IdLista = ?"),
                 {QStringLiteral("SELECT * FROM NoSuchTable"), QStringLiteral("B")});
    frm07EMailAdress broken;
    broken.EmailAdress = &mail;
    broken.Form_Load();
    Choose(broken, QStringLiteral("Nomes"));
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("FALHA AO CARREGAR LISTA DE ENDEREÇOS"));
    EXPECT_TRUE(broken.Command1()->isEnabled()) << "back to choosing a list";

    p.Botao_Click(1);
    EXPECT_FALSE(mail.Ok);
    EXPECT_EQ(mail.Lista(0), QStringList {QStringLiteral("a@plant.test")});
}

TEST_P(AddressPicker, AStoredAddressThatWouldAddARecipientOrAHeaderStaysOut)
{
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
    p.btEnviar_Click(2);
    EXPECT_EQ(Items(p.ListaEnviar(2)), QStringList {QStringLiteral("bom@plant.test")});
    ASSERT_EQ(prompter.asked.size(), 2);
    for (const auto &asked : prompter.asked)
        EXPECT_TRUE(asked.message.startsWith(QStringLiteral("Endereço de email inválido")))
            << asked.message.toStdString();
    p.Botao_Click(0);
    EXPECT_EQ(mail.Lista(2), QStringList {QStringLiteral("bom@plant.test")});
}

VORTA_INSTANTIATE_ENGINES(AddressPicker);

TEST(InstallationCheck, ClosesByItselfWhenEverythingIsThereAndNamesAMissingComponentOtherwise)
{
    DefineComponentes(QList<ComponenteVerificado> {});
    frm07OCX complete;
    complete.Form_Load();
    EXPECT_TRUE(complete.frErro()->isHidden());
    EXPECT_TRUE(complete.Timer1()->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return complete.Ok; }, PacedMs(5000)));
    EXPECT_TRUE(complete.Mensagem.isEmpty());

    DefineComponentes(QList<ComponenteVerificado> {{QStringLiteral("lp"), QStringLiteral("impressão"), false}});
    frm07OCX missing;
    missing.ModoOFF = true;
    missing.Form_Load();
    EXPECT_FALSE(missing.Timer1()->isActive());
    EXPECT_FALSE(missing.frErro()->isHidden());
    EXPECT_EQ(missing.LblErro()->text(), QStringLiteral("Erro : \r\nFalta lp: impressão"));
    EXPECT_EQ(missing.Mensagem, QStringLiteral("Falta lp: impressão"));
    missing.show();
    EXPECT_EQ(GloveAudit(&missing), QStringList());
    missing.Command1_Click();
    EXPECT_FALSE(missing.Ok);
    DefineComponentes(std::nullopt);
}
