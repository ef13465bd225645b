/*
 * Drives the text-listing windows (the print screen, the SQL editor, the listing editor and the
 * text window) and the direct label printer against a small table in each test engine, checking
 * what they show, what they write to files and what they ask through the scripted prompter. The
 * Ecras fixture creates table TL_P and two listing files in the test folder, fixes the clock and
 * keeps the connection text; TearDown clears the text and the clock source. Escreve writes input
 * files, Ler reads output back and Fotografa optionally saves screenshots.
 */
#include "EngineFixture.h"
#include "KeyboardTaps.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "base/RegionalSettings.h"
#include "base/SchemaCatalogue.h"
#include "config/ConfigSchema.h"
#include "listings/cls2004ListaProp.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "screens/pieces/RegistoPecas.h"
#include "textlistings/ui/ImpressoraEtiquetasDOS.h"
#include "textlistings/ui/frm2004EditorMapas.h"
#include "textlistings/ui/frm2004ImpDOS.h"
#include "textlistings/ui/frm2004ListaEscSQL.h"
#include "textlistings/ui/frm2004ListaTxt.h"
#include "touch/ui/MVTecladoIncCtrl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// A file that cannot be opened reads as the literal "<missing>", so a comparison against expected
// bytes fails showing that marker rather than an empty array.
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class Ecras : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the base fixture skipped this engine, no table or file is created.
        if (IsSkipped())
            return;
        UseGlobalDialect([](SchemaCatalogue &c) { AddConfigTables(c); });
        // TL_P holds (1, 'um') and (2, 'dois'); parameter 1 picks the row, so the print screen
        // with 2 prints 'dois' and the direct label with 1 prints 'um'.
        Db().Execute(QStringLiteral("CREATE TABLE TL_P (Id INT, Nome VARCHAR(20))"));
        Db().Execute(QStringLiteral("INSERT INTO TL_P VALUES (1, 'um')"));
        Db().Execute(QStringLiteral("INSERT INTO TL_P VALUES (2, 'dois')"));
        // etq.txt gives title, listing number 12, printer file impetq and an SQL line whose
        // bracketed condition takes parameter 1. Its one print line pads Nome to 6 characters, so
        // 'dois' becomes "dois  " in the expected output.
        Escreve(QStringLiteral("etq.txt"),
                "#PT:Etiqueta de peca\r\n#PN:12\r\n#PI:impetq\r\n"
                "#SL:SELECT Nome FROM TL_P WHERE [!N!Id:=:Linha{P:1}]\r\n"
                "#L0:\xAB[COND]\xBBPECA \xABS:Nome:E:6\xBB|\r\n");
        // The printer file names etq.prn, the file the print tests read back from the test folder.
        Escreve(QStringLiteral("impetq.txt"), "PRINTER=etq.prn\r\nCANCELMSG=1\r\n");
        TextoLigacao = ConnectionText();
        // A fixed moment, 2026-03-04 09:05:07, so dates and times the windows show are the same on
        // every run.
        Clock::SetSource([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)); });
    }
    void TearDown() override
    {
        TextoLigacao.clear();
        // Clears the fixed source set in SetUp.
        Clock::SetSource({});
        EngineTest::TearDown();
    }
    void Escreve(const QString &nome, const QByteArray &bytes)
    {
        QFile f(QDir(Folder()).filePath(nome));
        // ASSERT_TRUE in a void helper only returns from Escreve, so a failed open marks the test
        // failed but the caller carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A picture of the window at both screen sizes, when VORTA_SCREENSHOT_DIR is set.
    void Fotografa(QWidget &w, const QString &nome)
    {
        const QString pasta = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
        // Pictures are taken on SQLite only, so each window is captured once rather than once per
        // engine.
        if (pasta.isEmpty() || Engine() != TestEngine::SQLite)
            return;
        // A frameless window is placed over the main window's work area; alone here it would
        // show at its own size under a screen size's name. The access screen's fit test
        // takes its pictures over the main window at both sizes.
        if (w.windowFlags() & Qt::FramelessWindowHint)
            return;
        // For each size the window is resized, shown, waited on until exposed plus 50 ms, then
        // saved as name-WxH.png, e.g. frm2004ImpDOS-800x600.png.
        for (const QSize tamanho : {QSize(800, 600), QSize(1280, 1024)}) {
            w.resize(tamanho);
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            QTest::qWait(50);
            EXPECT_TRUE(w.grab().save(
                QDir(pasta).filePath(nome + QStringLiteral("-%1x%2.png").arg(tamanho.width()).arg(tamanho.height()))));
        }
        w.hide();
    }
    // Holds the file answers a test queues before each open or save, and records every message and
    // question the windows raise.
    ScriptedPrompter prompter;
};

TEST_P(Ecras, PrintScreenShowsTheListingAndPrintsWithTheSuggestedValues)
{
    frm2004ImpDOS ecra;
    ecra.NomeFile = QStringLiteral("etq");
    // Parameter 1 set to 2 turns the listing's condition into Id = 2, as the SQL check below
    // confirms.
    ecra.Parametros.InserirParametro(1, 2);
    ecra.Carregar();
    ecra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ecra));
    ecra.activateWindow();
    EXPECT_EQ(ecra.LisNum()->text(), QStringLiteral("12"));
    // Three ring places; the last one is the connection time.
    ASSERT_EQ(ecra.NumeroControlos(), 3);
    EXPECT_EQ(ecra.lblTitulo()->text(), QStringLiteral("Etiqueta de peca"));
    EXPECT_TRUE(ecra.Botao(1)->isEnabled());
    EXPECT_EQ(ecra.ConstruirSQLFinal().simplified(), QStringLiteral("SELECT Nome FROM TL_P WHERE Id = 2"));
    // After two clicks of button 1, etq.prn still holds exactly one printed line.
    ecra.Botao_Click(1);
    ecra.Botao_Click(1);
    EXPECT_EQ(Ler(QDir(Folder()).filePath(QStringLiteral("etq.prn"))), QByteArray("\x0FPECA dois  |\r\n"));
    // Next from the last ring place (the connection time) goes back to the first.
    ecra.Botao_Click(4);
    EXPECT_EQ(ecra.ControloActual(), 1);
    ecra.Botao_Click(3);
    EXPECT_EQ(ecra.ControloActual(), ecra.NumeroControlos());
    // On failure the recorded messages are printed joined by '|'.
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(QLatin1Char('|')).toStdString();
    Fotografa(ecra, QStringLiteral("frm2004ImpDOS"));
}

// The emission date shows in the one short date form of the regional settings.
TEST_P(Ecras, PrintScreenShowsTheEmissionDateInTheShortDateForm)
{
    // The settings are changed before the window is built, and the inner block destroys the window
    // before they go back to the system ones.
    RegionalSettings::SetCurrent(RegionalSettings::Portuguese(QLocale(QLocale::Portuguese, QLocale::Portugal)));
    {
        frm2004ImpDOS ecra;
        ecra.NomeFile = QStringLiteral("etq");
        ecra.Parametros.InserirParametro(1, 2);
        ecra.Carregar();
        const QDateEdit *emissao = ecra.findChild<QDateEdit *>();
        ASSERT_TRUE(emissao);
        EXPECT_EQ(emissao->text(), emissao->date().toString(QStringLiteral("dd-MM-yyyy")));
    }
    RegionalSettings::ResetToSystem();
}

TEST_P(Ecras, PrintScreenRefusesAnInvalidListing)
{
    // No file named naoexiste is written by the fixture, so loading fails.
    frm2004ImpDOS ecra;
    ecra.NomeFile = QStringLiteral("naoexiste");
    ecra.Carregar();
    EXPECT_EQ(ecra.lblMsg()->text(), QStringLiteral("LISTAGEM INVÁLIDA/NÃO RECONHECIDA/NÃO AUTORIZADA"));
    EXPECT_FALSE(ecra.lblMsg()->isHidden());
    EXPECT_FALSE(ecra.Botao(1)->isEnabled());
    // With the button disabled the click prints nothing, so etq.prn is never created.
    ecra.Botao_Click(1);
    EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath(QStringLiteral("etq.prn"))));
}

TEST_P(Ecras, LabelPrintsAtOnceWhenTheListingAsksForIt)
{
    // The #AI:1 listing prints through ImpressoraEtiquetasDOS without any window. Its print line
    // pads Nome to 4 characters, so 'um' gives "um  ".
    Escreve(QStringLiteral("etqdir.txt"),
            "#AI:1\r\n#PI:impetq\r\n"
            "#SL:SELECT Nome FROM TL_P WHERE [!N!Id:=:Linha{P:1}]\r\n#L0:\xABS:Nome:E:4\xBB\r\n");
    ImpressoraEtiquetasDOS impressora;
    EtiquetaPeca etiqueta;
    etiqueta.Modelo = QStringLiteral("etqdir");
    etiqueta.Parametros = {1, 0, 0, QStringLiteral("2026-03-04")};
    QString mensagem;
    EXPECT_TRUE(impressora.Imprimir(Db(), etiqueta, mensagem));
    EXPECT_EQ(Ler(QDir(Folder()).filePath(QStringLiteral("etq.prn"))), QByteArray("um  \r\n"));
    // A model with no file fails, and the message names the missing model.
    etiqueta.Modelo = QStringLiteral("semficheiro");
    EXPECT_FALSE(impressora.Imprimir(Db(), etiqueta, mensagem));
    EXPECT_TRUE(mensagem.contains(QStringLiteral("semficheiro")));
}

TEST_P(Ecras, SqlEditorTestRunLeavesTheDatabaseUnchanged)
{
    cls2004ListaProp prop;
    // The CRLF in the stored command shows as a single newline in the editor.
    prop.cmdSQL = QStringLiteral("SELECT 1\r\nFROM X");
    frm2004ListaEscSQL editor;
    editor.myLista = &prop;
    editor.Carregar();
    EXPECT_TRUE(editor.EmEdicao());
    EXPECT_EQ(editor.TxtCmd()->toPlainText(), QStringLiteral("SELECT 1\nFROM X"));
    // The table list reads each engine's own catalogue, without the DT tables.
    Db().Execute(QStringLiteral("CREATE TABLE DTX (a INT)"));
    ASSERT_TRUE(editor.CarregarTabelas());
    QStringList tabelas;
    for (int i = 0; i < editor.ListaTabelas()->count(); ++i)
        tabelas << editor.ListaTabelas()->itemText(i).toUpper();
    EXPECT_TRUE(tabelas.contains(QStringLiteral("TL_P"))) << tabelas.join(u' ').toStdString();
    EXPECT_FALSE(tabelas.contains(QStringLiteral("DTX")));
    // A test run of an UPDATE fails with one message, and row 1 keeps 'um'.
    editor.TxtSQL()->setPlainText(QStringLiteral("UPDATE TL_P SET Nome = 'x'"));
    editor.ExecutarSQL();
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("FALHA AO EXECUTAR O COMANDO")});
    EXPECT_EQ(Db().Query(QStringLiteral("SELECT Nome FROM TL_P WHERE Id = 1")).Text(0), QStringLiteral("um"));
    // A SELECT fills the grid: two rows, with row 1 column 1 holding 'dois'.
    editor.TxtSQL()->setPlainText(QStringLiteral("SELECT Id, Nome FROM TL_P ORDER BY Id"));
    editor.ExecutarSQL();
    ASSERT_EQ(editor.Grelha()->rowCount(), 2);
    EXPECT_EQ(editor.Grelha()->item(1, 1)->text(), QStringLiteral("dois"));
    editor.TxtCmd()->setPlainText(QStringLiteral("SELECT 2"));
    // OK copies the command text back into the listing properties.
    editor.OK();
    EXPECT_TRUE(editor.bOk);
    EXPECT_EQ(prop.cmdSQL, QStringLiteral("SELECT 2"));
    Fotografa(editor, QStringLiteral("frm2004ListaEscSQL"));
}

TEST_P(Ecras, SqlEditorAsksThePasswordAndClosesAfterThreeWrongTries)
{
    cls2004ListaProp prop;
    prop.Senha = QStringLiteral("abc");
    frm2004ListaEscSQL editor;
    editor.myLista = &prop;
    editor.Carregar();
    EXPECT_FALSE(editor.EmEdicao());
    // Each wrong try raises one message; after the third, even the right password neither opens
    // editing nor sets bOk.
    for (int i = 0; i < 3; ++i) {
        editor.txtSenha()->setText(QStringLiteral("x"));
        editor.Botao_Click(0);
    }
    EXPECT_EQ(prompter.Count(QStringLiteral("TouchMessage")), 3);
    editor.txtSenha()->setText(QStringLiteral("abc"));
    editor.Botao_Click(0);
    EXPECT_FALSE(editor.bOk);
    EXPECT_FALSE(editor.EmEdicao());
}

// The listing editors' scripts, lines and password are typed on the on-screen keyboard a touch
// on them brings up: in a script ENTER starts a new line and the keyboard stays; in the password
// field ENTER puts it away; another page puts it away too.
TEST_P(Ecras, ScriptsLinesAndThePasswordAreTypedOnTheKeyboardATouchBringsUp)
{
    // The windows do not depend on the engine, so other engines skip this test.
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "the editors are the same on every engine";
    const auto mostra = [](QWidget &w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    };
    {
        cls2004ListaProp prop;
        prop.Senha = QStringLiteral("ABC");
        frm2004ListaEscSQL editor;
        editor.myLista = &prop;
        editor.Carregar();
        mostra(editor);
        MVTecladoIncCtrl *teclado = editor.Teclado();
        ASSERT_NE(teclado, nullptr);
        EXPECT_FALSE(teclado->isVisible());
        // A touch on the password field brings the keyboard up; ENTER there puts it away.
        QTest::mouseClick(editor.txtSenha(), Qt::LeftButton);
        ASSERT_TRUE(teclado->isVisible());
        TapKeys(*teclado, QStringLiteral("ABC"));
        EXPECT_EQ(editor.txtSenha()->text(), QStringLiteral("ABC"));
        TapEnter(*teclado);
        EXPECT_FALSE(teclado->isVisible());
        editor.Botao_Click(0);
        ASSERT_TRUE(editor.EmEdicao());
        editor.TxtCmd()->clear();
        QTest::mouseClick(editor.TxtCmd()->viewport(), Qt::LeftButton);
        ASSERT_TRUE(teclado->isVisible());
        // The keyboard lies wholly inside the editor window.
        EXPECT_TRUE(editor.rect().contains(QRect(teclado->mapTo(&editor, QPoint(0, 0)), teclado->size())));
        TapKeys(*teclado, QStringLiteral("SELECT"));
        // In the script box ENTER adds a newline, so the text becomes "SELECT\n1" and the keyboard
        // stays up.
        TapEnter(*teclado);
        EXPECT_TRUE(teclado->isVisible()) << "a script goes on after a new line";
        TapKeys(*teclado, QStringLiteral("1"));
        EXPECT_EQ(editor.TxtCmd()->toPlainText().toUpper(), QStringLiteral("SELECT\n1"));
        // Changing tab hides the keyboard.
        editor.findChild<QTabWidget *>()->setCurrentIndex(1);
        EXPECT_FALSE(teclado->isVisible());
    }
    frm2004EditorMapas editor;
    mostra(editor);
    ASSERT_NE(editor.Teclado(), nullptr);
    QTest::mouseClick(editor.EditLinha(0)->viewport(), Qt::LeftButton);
    ASSERT_TRUE(editor.Teclado()->isVisible());
    TapKeys(*editor.Teclado(), QStringLiteral("PECA"));
    EXPECT_EQ(editor.EditLinha(0)->toPlainText().toUpper(), QStringLiteral("PECA"));
}

// A new editor shows "Novo". It saves a first file, opens etq.txt (status "Edição", unchanged,
// with one field, Nome, from its SQL) and saves that over the first file. It then reopens the
// first file and saves it as a second, and both must hold identical bytes, including etq.txt's
// print line.
TEST_P(Ecras, EditorOpensAndSavesTheSameFile)
{
    frm2004EditorMapas editor;
    editor.Ligacao = ConnectionText();
    EXPECT_EQ(editor.Status()->text(), QStringLiteral("Novo"));
    const QString primeira = QDir(Folder()).filePath(QStringLiteral("primeira.txt"));
    prompter.fileAnswers.push_back({true, primeira, QStringLiteral("primeira.txt"), 1});
    editor.EditLinha(0)->setPlainText(QStringLiteral("linha"));
    ASSERT_TRUE(editor.GuardarRelatorio(false));
    prompter.fileAnswers.push_back({true, QDir(Folder()).filePath(QStringLiteral("etq.txt")), {}, 1});
    editor.AbrirRelatorio();
    EXPECT_EQ(editor.Status()->text(), QStringLiteral("Edição"));
    EXPECT_FALSE(editor.bAlterado());
    ASSERT_EQ(editor.ListCampo()->count(), 1);
    EXPECT_EQ(editor.ListCampo()->item(0)->text().toLower(), QStringLiteral("nome"));
    prompter.fileAnswers.push_back({true, primeira, QStringLiteral("primeira.txt"), 1});
    ASSERT_TRUE(editor.GuardarRelatorio(true));
    const QString segunda = QDir(Folder()).filePath(QStringLiteral("segunda.txt"));
    prompter.fileAnswers.push_back({true, primeira, {}, 1});
    editor.AbrirRelatorio();
    prompter.fileAnswers.push_back({true, segunda, {}, 1});
    ASSERT_TRUE(editor.GuardarRelatorio(true));
    EXPECT_EQ(Ler(segunda), Ler(primeira));
    EXPECT_TRUE(Ler(segunda).contains("#L0:\xAB[COND]\xBBPECA \xABS:Nome:E:6\xBB|\r\n"));
    Fotografa(editor, QStringLiteral("frm2004EditorMapas"));
}

TEST_P(Ecras, EditorTotalsAndTokens)
{
    frm2004EditorMapas editor;
    // On totals tab 2, " VALOR " and then "QT" are added, and QT is listed as T02-QT.
    editor.ssTabCab()->setCurrentIndex(2);
    editor.Ecrcampo()->setText(QStringLiteral(" VALOR "));
    editor.AdicionarTotal();
    editor.Ecrcampo()->setText(QStringLiteral("QT"));
    editor.AdicionarTotal();
    EXPECT_EQ(editor.EditTot(2)->item(1)->text(), QStringLiteral("T02-QT"));
    editor.EditTot(2)->setCurrentRow(-1);
    editor.ColocarCampo(editor.EditLinha(0), true, QString());
    EXPECT_EQ(editor.EditLinha(0)->toPlainText(), QString::fromUtf8("«2:T01:D:10»"));
    editor.EditTot(2)->setCurrentRow(0);
    // Deleting the first total renumbers QT to T01-QT and marks the map as changed.
    editor.ApagarTotal(2);
    EXPECT_EQ(editor.EditTot(2)->item(0)->text(), QStringLiteral("T01-QT"));
    EXPECT_TRUE(editor.bAlterado());
    // With no target line, placing a field only raises the "Colocação de campo" message.
    editor.ColocarCampo(nullptr, false, QStringLiteral("x"));
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Colocação de campo")});
}

TEST_P(Ecras, TextWindowImportsTheSqlLines)
{
    frm2004ListaTxt janela;
    janela.NomeFile = QDir(Folder()).filePath(QStringLiteral("etq.txt"));
    // The window loads the whole listing file, prefixes included.
    janela.Carregar();
    EXPECT_TRUE(janela.Editor()->toPlainText().contains(QStringLiteral("#SL:SELECT Nome")));
    prompter.fileAnswers.push_back({true, QDir(Folder()).filePath(QStringLiteral("etq.txt")), {}, 1});
    // Importing from etq.txt keeps only the SQL line, without its #SL: prefix.
    janela.ImportarSQL();
    EXPECT_EQ(janela.Editor()->toPlainText(), QStringLiteral("SELECT Nome FROM TL_P WHERE [!N!Id:=:Linha{P:1}]\n"));
    Fotografa(janela, QStringLiteral("frm2004ListaTxt"));
}

// Runs every test above once for each test engine.
VORTA_INSTANTIATE_ENGINES(Ecras);

} // namespace
