/*
 * Drives the listing run window, frm2004ListaPreview, end to end against each test database
 * engine: its prompt mode, its preview, its printing, its exports, its keys and its touch targets.
 * Each JanelaListagem test first seeds a Vendas table and a ConfigBase row through the fixture. It
 * then builds a listing definition with Definicao and wraps it in a window with Janela. It works
 * the window through the same handlers its buttons call, and checks the results through the
 * window's accessors, the fake printers, the print hook and the scripted prompter. Global hooks
 * are set before a step and reset afterwards, so that later tests start clean: printers, print,
 * lost connection, help opener, export interval, regional settings and settings file. Two plain
 * suites check the picture-fitting rule and the reading of a typed zoom or page.
 */
#include "EngineFixture.h"
#include "GloveAudit.h"
#include "QtMessageGuard.h"
#include "ScriptedPrompter.h"
#include "TypingFilePrompter.h"

#include "base/DestinoExportacao.h"
#include "base/GuardaHandler.h"
#include "base/ui/Ampulheta.h"
#include "base/RegionalSettings.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigSchema.h"
#include "listings/DesenhoListagem.h"
#include "listings/FiltroListagem.h"
#include "listings/ui/PainelFiltro.h"
#include "listings/ui/frm2004ListaPreview.h"
#include "listings/ui/frm2004ListaSobre.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TouchFileDialog.h"
#include "touch/ui/TouchPrintDialog.h"
#include "touch/ui/frmMain.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/system/HelpViewer.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Printers.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/ui/TouchButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include <poppler-qt6.h>

#include <stdexcept>

namespace {

// Fake printer list installed for every test, so the printer combo and the direct print never
// depend on the machine's printers.
class Impressoras : public Printers
{
public:
    // The order matters: index 0 is Armazem, which the direct-print step selects to tell its print
    // apart from the default one.
    QStringList Names() const override { return {QStringLiteral("Armazem"), QStringLiteral("Escritorio")}; }
    // The window falls back to this name when its configured printer is not in Names, as the
    // fixture's "NaoExiste" is not.
    QString Default() const override { return QStringLiteral("Escritorio"); }
    // Gives no paper for any printer, so the report keeps the page size of its own definition.
    std::optional<Paper> PaperOf(const QString &) const override { return std::nullopt; }
};

// Fixture shared by the window tests. Each test gets a fresh database with the config tables, one
// ConfigBase row and five sales rows, plus a listing context for the operator and the work date.
class JanelaListagem : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped engine has no database, so none of the setup below may run.
        if (IsSkipped())
            return;
        Printers::Install(&impressoras);
        // Replaces the real printing with a recorder of "printer:pages". Returning true reports a
        // started printer; the cannot-start test installs a hook that returns false.
        frm2004ListaPreview::DefineImpressao([this](const report::ReportDocument &d, const QString &impressora) {
            impressoes << QStringLiteral("%1:%2").arg(impressora).arg(d.PageCount());
            return true;
        });
        // The SQL engine is started for this database's kind before the catalogue creates the
        // config tables with it.
        cls2004MotorSQL m;
        m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue c;
        AddConfigTables(c);
        c.Create(Db(), m);
        // NumMapa 40 is the listing sequence the window draws from; the first test expects the
        // first run's temporary table to be named Z_TEMP_41_1.
        Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, NumMapa) VALUES (1, 40)"));
        Db().Execute(QStringLiteral("CREATE TABLE Vendas (Nome VARCHAR(40), Valor NUMERIC(19,4))"));
        // Rows Cliente 0 to Cliente 4 with Valor 0, 10, 20, 30 and 40. A minimum of 30 therefore
        // keeps only Cliente 3 and Cliente 4.
        for (int i = 0; i < 5; ++i)
            Db().Execute(QStringLiteral("INSERT INTO Vendas (Nome, Valor) VALUES (?, ?)"),
                         {QStringLiteral("Cliente %1").arg(i), i * 10});
        ctx.CodigoOperador = QStringLiteral("RUI");
        ctx.Hoje = ctx.DataTrabalho = QDate(2026, 5, 4);
    }
    // The printer list and the print hook are static, so they are cleared before the base
    // teardown, leaving no pointer to this fixture's members.
    void TearDown() override
    {
        Printers::Install(nullptr);
        frm2004ListaPreview::DefineImpressao({});
        EngineTest::TearDown();
    }

    // Builds the text of listing 7 with the given SQL script. Properties first go into the layout
    // store through SaveDadosListagem, and ParaTexto then serialises store and sections together.
    // autoVer 1 makes the window run the listing as soon as it opens.
    QString Definicao(const QString &script, qint16 autoVer = 0)
    {
        cls2004ListaProp d(ctx);
        d.Numero = 7;
        d.Titulo = QStringLiteral("Vendas");
        d.Versao = QStringLiteral("1.01.0001");
        d.DATA = QDate(2026, 2, 3);
        d.AutorCopyright = QStringLiteral("(c) Marovell");
        d.AutorNome = QStringLiteral("Equipa de listagens");
        d.Observacoes = QStringLiteral("Vendas por cliente");
        d.AutoVer = autoVer;
        d.cmdSQL = script;
        ArmazemListagem a;
        DesenhoListagem::Iniciar(a);
        // Two sections with heights 400 and 250 are added after Iniciar. The objects below refer
        // to them by number.
        DesenhoListagem::Seccao(a, 2, 400);
        DesenhoListagem::Seccao(a, 6, 250);
        DesenhoListagem::Objeto o;
        // A special object in section 1 whose command is "$P", spanning 5000 units.
        o.seccao = 1, o.largura = 5000, o.cmdSQL = QStringLiteral("$P"), o.especial = true;
        DesenhoListagem::Acrescentar(a, o);
        o = {};
        // The Nome field takes the first 3000 units. Valor, below, starts at left 3000, right
        // after it, and shows two decimals through its format.
        o.campo = QStringLiteral("Nome"), o.largura = 3000;
        DesenhoListagem::Acrescentar(a, o);
        o = {};
        o.campo = QStringLiteral("Valor"), o.esquerda = 3000, o.formato = QStringLiteral("0.00");
        DesenhoListagem::Acrescentar(a, o);
        // Must run before ParaTexto, or the returned text would lack the title, version, author
        // and script that later tests read back.
        d.SaveDadosListagem(a, QStringLiteral("LISTAGENS"));
        return a.ParaTexto();
    }

    // Creates the window but does not show it. Most tests set AutoVer to false before show, so the
    // window waits in prompt mode instead of running at once.
    std::unique_ptr<frm2004ListaPreview> Janela(const QString &definicao)
    {
        auto j = std::make_unique<frm2004ListaPreview>();
        // The window borrows the fixture's connection. The lost-connection test swaps in a
        // connection of its own after this.
        j->AdoCn = &Db();
        j->ListagemLayout = definicao;
        // A printer absent from Impressoras, so the combo has to select Default.
        j->Impressora = QStringLiteral("NaoExiste");
        j->AutoVer = true;
        j->Contexto = ctx;
        j->NumeroListagem = 7;
        return j;
    }

    // Stays installed from SetUp to TearDown, so the static list never points at a destroyed
    // object.
    Impressoras impressoras;
    // Filled by the print hook, one "printer:pages" entry per direct print.
    QStringList impressoes;
    ContextoListagem ctx;
    // Records every box and answers file and print dialogs from its queues. Tests push an answer
    // before the call that asks for it.
    ScriptedPrompter prompter;
};

// Two command blocks create the listing's temporary table 1 and copy Vendas into it. The final
// SELECT filters it with one numeric prompt, Mínimo, whose default is 20.
const QString Script =
    QStringLiteral("#[CREATE TABLE [[F]1]] (N VARCHAR(40), V NUMERIC(19,4))\n]#\n"
                   "#[INSERT INTO [[F]1]] (N, V) SELECT Nome, Valor FROM Vendas\n]#\n"
                   "SELECT N AS Nome, V AS Valor FROM [[F]1]] WHERE [!N!V:>=:Mínimo{20}] ORDER BY N");

TEST_P(JanelaListagem, PromptsThenPreviewPrintExportAndTheTablesGoWhenItCloses)
{
    auto j = Janela(Definicao(Script));
    // Turned off before show so the window stops at the prompts and the test can change Mínimo
    // first.
    j->AutoVer = false;
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    ASSERT_TRUE(j->Valida());
    EXPECT_FALSE(j->ModoVisualizador());
    // "NaoExiste" is not in Names(), so Escritorio, the default, is selected.
    EXPECT_EQ(j->ListaPrinters()->currentText(), QStringLiteral("Escritorio")); // the default for an unknown one
    ASSERT_EQ(j->Filtro()->NumeroPrompts(), 1);
    // Mínimo becomes 30 instead of its default of 20, so the rows with Valor 0, 10 and 20 drop
    // out.
    j->Filtro()->Prompt(1).numero = 30;

    // Button 0 runs the listing and switches to the viewer. The prompt turns into "V >= 30", and
    // the summary heads page 0 as "Mínimo[30] ".
    j->Botao_Click(0);
    EXPECT_TRUE(j->ModoVisualizador());
    EXPECT_TRUE(j->SQLFinal().contains(QStringLiteral("V >= 30")));
    EXPECT_EQ(j->ResumoParametros(), QStringLiteral("Mínimo[30] "));
    const QStringList texto = j->Visualizador()->Document().PageTexts(0);
    EXPECT_TRUE(texto.contains(QStringLiteral("Mínimo[30] "))) << texto.join(u'|').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Cliente 4")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Cliente 2")));
    // The name comes from the sequence the run took, not from a fixed counter in the window.
    EXPECT_EQ(j->Processador().NomeTabela(1), QStringLiteral("Z_TEMP_41_1")); // the listing sequence names them

    // Export: the file the operator names, read back; a folder that cannot be written says so
    // and leaves the good file as it was.
    const QString pdf = QDir(PastaExportacao()).filePath(QStringLiteral("vendas.pdf"));
    // The dialog answer: accepted, the full path, the name typed, and the first filter.
    prompter.fileAnswers.push_back({true, pdf, QStringLiteral("vendas.pdf"), 1});
    j->ExportarPDF();
    // Poppler reads the file back, which proves the export wrote a real PDF with the listing's
    // text in it.
    std::unique_ptr<Poppler::Document> lido = Poppler::Document::load(pdf);
    ASSERT_TRUE(lido);
    EXPECT_TRUE(lido->page(0)->text(QRectF()).contains(QStringLiteral("Cliente 3")));
    const QByteArray antes = [&] {
        QFile f(pdf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A path under folders that do not exist: the export has to fail with an InfoBox, not an
    // ErrorBox.
    prompter.fileAnswers.push_back(
        {true, QDir(PastaExportacao()).filePath(QStringLiteral("nao/existe/x.pdf")), QString(), 1});
    j->ExportarPDF();
    EXPECT_EQ(prompter.Count(QStringLiteral("InfoBox")), 1);
    EXPECT_TRUE(prompter.Messages().last().startsWith(QStringLiteral("Não foi possível exportar a listagem.")));
    // Nor over a file of the program folder.
    prompter.fileAnswers.push_back({true, QDir(Folder()).filePath(QStringLiteral("IMPETIQ.txt")), QString(), 1});
    // The program folder is refused even though it exists. The test also checks that no
    // IMPETIQ.txt was created there.
    j->ExportarPDF();
    EXPECT_EQ(prompter.Count(QStringLiteral("InfoBox")), 2);
    EXPECT_TRUE(prompter.Messages().last().contains(QStringLiteral("pasta do programa")));
    EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath(QStringLiteral("IMPETIQ.txt"))));

    // Back to the prompts, a direct print on the chosen printer.
    j->Toolbar1_ButtonClick(QStringLiteral("FILTRAR"));
    // FILTRAR returns to prompt mode while keeping the prompt values from the run.
    EXPECT_FALSE(j->ModoVisualizador());
    j->ListaPrinters()->setCurrentIndex(0);
    // Button 1 prints at once on the combo's printer without entering the viewer. One page reaches
    // the hook as "Armazem:1".
    j->Botao_Click(1);
    EXPECT_EQ(impressoes, QStringList {QStringLiteral("Armazem:1")});
    EXPECT_FALSE(j->ModoVisualizador());

    // Read before closing, because the table must still exist while the window is open.
    const QString tabela = j->Processador().NomeTabela(1);
    ASSERT_FALSE(tabela.isEmpty());
    EXPECT_TRUE(cls2004MotorSQL::For(Db()).TableExists(Db(), tabela));
    // Button 2 closes the window, which drops the run's temporary tables but leaves the borrowed
    // connection open.
    j->Botao_Click(2);
    EXPECT_FALSE(cls2004MotorSQL::For(Db()).TableExists(Db(), tabela));
    EXPECT_TRUE(Db().IsOpen());
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'\n').toStdString();
}

// The run shows the wait cursor while it works and takes away that one only, once, whether it
// ends well or fails: the cursor of a work around it stays until that work ends.
TEST_P(JanelaListagem, TheRunTakesAwayItsOwnWaitCursorOnceWhateverTheEnd)
{
    // An outer wait cursor, standing for a piece of work that wraps the run. It is still held when
    // the run ends.
    Ampulheta fora;
    auto j = Janela(Definicao(Script));
    j->AutoVer = false;
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    ASSERT_EQ(j->Filtro()->NumeroPrompts(), 1);
    j->Filtro()->Prompt(1).numero = 30;
    j->Botao_Click(0);
    ASSERT_TRUE(j->ModoVisualizador());
    QCoreApplication::processEvents();
    // The events are processed first, so any deferred restore of the cursor has already happened
    // before the check.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the run took away the cursor of the work around it";

    // Releasing the outer cursor empties the stack. This proves the run had pushed and popped
    // exactly one cursor of its own.
    fora.Liberta();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A run that fails on its way (here the box that tells of the listing's failed query fails
    // itself) is shown by the guard, and its cursor goes with it.
    auto k = Janela(Definicao(QStringLiteral("SELECT Nome FROM NaoExiste")));
    // Its script queries a table that does not exist, so the run fails on its final SELECT.
    k->AutoVer = false;
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k.get()));
    // Its InfoBox throws, so the box that would report the failed query fails in turn. The run's
    // guard has to catch that and show an ErrorBox.
    struct CaixaQueFalha : ScriptedPrompter
    {
        bool InfoBox(const QString &, const QString &, int, int, QWidget *) override
        {
            throw std::runtime_error("a caixa falhou");
        }
    } falha;
    k->Botao_Click(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(falha.Count(QStringLiteral("ErrorBox")), 1) << falha.Messages().join(u'|').toStdString();
    // The guard's box carries the generic build-failure message, not the exception's text.
    EXPECT_EQ(falha.asked.first().message, QStringLiteral("FALHA AO CONSTRUIR LISTAGEM"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the failed run left its wait cursor on";
}

TEST_P(JanelaListagem, ADefinitionThatRunsAtOnceShowsTheViewerWithTheDefaults)
{
    // autoVer 1 makes the window run as soon as it is shown, using the prompt defaults.
    auto j = Janela(Definicao(Script, 1));
    j->AutoVer = false;
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    EXPECT_TRUE(j->ModoVisualizador());
    // QTRY_VERIFY keeps processing events until the viewer has its one-page document, so a render
    // that finishes later is still seen.
    QTRY_VERIFY(j->Visualizador()->HasDocument() && j->Visualizador()->PageCount() == 1);
    // The default of 20 from the script's prompt is used, since no value was typed.
    EXPECT_TRUE(j->SQLFinal().contains(QStringLiteral("V >= 20")));
}

// The prompt of a date and the emission date show the one short date form of the regional
// settings, whatever the machine's locale.
TEST_P(JanelaListagem, EveryDateItShowsTakesTheShortDateForm)
{
    // Forces Portuguese settings so the expected text does not depend on the machine's locale.
    RegionalSettings::SetCurrent(RegionalSettings::Portuguese(QLocale(QLocale::Portuguese, QLocale::Portugal)));
    // The emission date shown is taken from the work date.
    ctx.DataTrabalho = QDate(2026, 12, 14);
    // A date prompt whose default is 2024-01-02. Together with the emission date, the window shows
    // two date edits.
    auto j = Janela(Definicao(QStringLiteral("SELECT Nome FROM Vendas WHERE [!D!Dt:>=:Desde{2024-01-02}]")));
    j->AutoVer = false;
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    QStringList shown;
    for (const QDateEdit *d : j->findChildren<QDateEdit *>())
        shown << d->text();
    // Sorted because findChildren does not guarantee the order of the two edits.
    shown.sort();
    EXPECT_EQ(shown, QStringList({QStringLiteral("02-01-2024"), QStringLiteral("14-12-2026")}));
    // The window is destroyed before the settings are reset, so it cannot redraw its dates with
    // the system's form.
    j.reset();
    RegionalSettings::ResetToSystem();
}

TEST_P(JanelaListagem, AnUnreadableDefinitionSaysSoAndRunsNothing)
{
    auto j = Janela(QStringLiteral("não é uma definição"));
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    EXPECT_FALSE(j->Valida());
    // The fixed text the window shows when its definition does not parse.
    EXPECT_EQ(j->Mensagem()->text(), QStringLiteral("LISTAGEM INVÁLIDA/NÃO RECONHECIDA/NÃO AUTORIZADA"));
    EXPECT_FALSE(j->BotaoAcao(0)->isEnabled());
    EXPECT_FALSE(j->BotaoAcao(1)->isEnabled());
    EXPECT_FALSE(j->BotaoTBar(QStringLiteral("VISUALIZAR"))->isEnabled());
    EXPECT_FALSE(j->BotaoTBar(QStringLiteral("PRINT"))->isEnabled());
    // With no prompts, the focus order holds just three stops.
    EXPECT_EQ(j->Painel()->TamanhoFoco(), 3);
    // Button 0 is disabled, but its handler is called directly to prove it does nothing on an
    // invalid definition.
    j->Botao_Click(0);
    EXPECT_FALSE(j->ModoVisualizador());
}

// A connection lost while the run window runs its listing is the main loop's (its restart),
// not a failed listing, wherever the run meets it first: no box is shown, the lost-connection
// path takes it once. On PostgreSQL the server ends the window's session; on SQLite the
// window's connection is one whose server cannot be reached when it opens.
TEST_P(JanelaListagem, ALostConnectionInTheRunGoesToTheMainLoopsRestart)
{
    const QString select = QStringLiteral("SELECT Nome, Valor FROM Vendas ORDER BY Nome");
    // Each case names where the run first meets the lost connection.
    struct Caso
    {
        const char *onde;
        QString script;
        bool segundaCorrida; // lost after a first run, which took the listing's sequence number
    };
    // The first case loses the connection before any run, so the sequence lookup meets it first.
    // The other two run once, which takes the sequence number, and then meet the loss in the
    // command block or in the final SELECT.
    const Caso casos[] = {
        {"the listing's sequence number", select, false},
        {"a command block", QStringLiteral("#[UPDATE Vendas SET Valor = Valor\n]#\n") + select, true},
        {"the final SELECT", select, true},
    };
    const bool sqlite = Engine() == TestEngine::SQLite;
    // A PostgreSQL connection string whose socket path does not exist, so opening it fails. On
    // SQLite this is how the lost connection is simulated.
    const QString inalcancavel =
        QStringLiteral("Driver=PostgreSQL;Server=/nonexistent/vorta-socket;Port=5432;Database=erp;UID=u");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.onde);
        // A connection of the window's own, so that killing sessions on PostgreSQL leaves the
        // fixture's Db() connection alive.
        Connection propria(ConnectionText());
        propria.Open();
        Connection perdida(inalcancavel);
        auto j = Janela(Definicao(c.script));
        j->AdoCn = &propria;
        j->AutoVer = false;
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        if (c.segundaCorrida) {
            j->Botao_Click(0);
            ASSERT_TRUE(j->ModoVisualizador());
        }
        // Boxes from the first run are dropped, so only boxes from the failing run are counted.
        prompter.asked.clear();
        int tomadas = 0;
        // The hook counts how often the lost-connection path is taken. Returning true means the
        // loss was handled. The previous hook is kept to be put back.
        const CaminhoLigacaoPerdida antes = DefineCaminhoLigacaoPerdida([&tomadas] {
            ++tomadas;
            return true;
        });
        // SQLite points the window at the unreachable connection. PostgreSQL ends every other
        // session of the database, which includes propria.
        if (sqlite)
            j->AdoCn = &perdida;
        else
            Db().Execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                        "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
        j->Botao_Click(0);
        // Restored before the expectations, so a failed case cannot leave the counting hook in
        // place.
        DefineCaminhoLigacaoPerdida(antes);
        // Exactly one call: the loss is handed over once, and no listing-failure box is shown.
        EXPECT_EQ(tomadas, 1);
        EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
    }
}

TEST_P(JanelaListagem, TheDisplayAndTheInformationBoxShowNumberVersionDateAndAuthor)
{
    auto j = Janela(Definicao(Script));
    j->AutoVer = false;
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    // The display shows the fields that Definicao saved.
    EXPECT_EQ(j->TextoNumero(), QStringLiteral("7"));
    EXPECT_EQ(j->TextoVersao(), QStringLiteral("1.01.0001"));
    EXPECT_FALSE(j->TextoData().isEmpty());
    EXPECT_EQ(j->BotaoSobre()->toolTip(), QStringLiteral("(c) Marovell"));
    // The default picture is fitted inside its frame.
    EXPECT_TRUE(j->FundoImagem()->geometry().contains(j->ImagemListagem()->geometry()));
    // The about button is at least 34 pixels high, so a finger can hit it.
    EXPECT_GE(j->BotaoSobre()->height(), 34);

    std::unique_ptr<frm2004ListaSobre> sobre = j->NovoSobre();
    // Form_Load is called directly because the about box is never shown here, and it fills its
    // labels in that call.
    sobre->Form_Load();
    EXPECT_EQ(sobre->Info(0)->text(), QStringLiteral("Nº 7"));
    EXPECT_EQ(sobre->Info(1)->text(), QStringLiteral("v.1.01.0001"));
    // The about box shows the date in the same text the main display uses.
    EXPECT_EQ(sobre->Info(2)->text(), j->TextoData());
    EXPECT_EQ(sobre->windowTitle(), QStringLiteral("Vendas"));
    EXPECT_EQ(sobre->Copyright()->text(), QStringLiteral("(c) Marovell"));
    EXPECT_EQ(sobre->Autor()->text(), QStringLiteral("Equipa de listagens"));
    EXPECT_EQ(sobre->Observacoes()->text(), QStringLiteral("Vendas por cliente"));
    // The picture starts at the top-left corner of its background frame.
    EXPECT_EQ(sobre->Imagem()->pos(), sobre->FundoImagem()->pos());
}

// One fitting case: a frame, a picture size and the rectangle FitListingPicture is expected to
// return.
struct Encaixe
{
    const char *name;
    QRectF frame;
    QSizeF picture;
    QRectF expected;
};

class EncaixeImagem : public ::testing::TestWithParam<Encaixe>
{
};

// In "Smaller", a 400 x 200 picture needs no scaling in a 1060 x 1000 frame at (100, 200). It is
// centred with a 30 offset: x = 100 + 30 + (1060 - 400) / 2 = 460, and y = 200 + 30 + (1000 - 200)
// / 2 = 630.
TEST_P(EncaixeImagem, ScalesDownCentresAndKeepsAPictureTooLargeToScale)
{
    EXPECT_EQ(FitListingPicture(GetParam().frame, GetParam().picture), GetParam().expected);
}

// Each case is named by its name field, so a failure reports "Wider", "Smaller" and so on.
INSTANTIATE_TEST_SUITE_P(
    Casos, EncaixeImagem,
    ::testing::Values(
        // 1 - (1500 - 1060 + 60) / 1000 = 0.5: half the size, 30 + 155 from the frame's left.
        Encaixe {"Wider", {0, 0, 1060, 1000}, {1500, 800}, {185, 30 + 300, 750, 400}},
        Encaixe {"Smaller", {100, 200, 1060, 1000}, {400, 200}, {100 + 30 + 330, 200 + 30 + 400, 400, 200}},
        // Twice the frame less 120 or more: the scale would be 0 or below; the picture keeps its size.
        Encaixe {"TwiceTheFrame", {0, 0, 1060, 1000}, {2000, 500}, {30 - 470, 30 + 250, 2000, 500}},
        Encaixe {"FarLarger", {0, 0, 1060, 1000}, {500, 9000}, {30 + 280, 30 - 4000, 500, 9000}}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST(Visualizador, ATypedZoomAndPageAreReadAsTheButtonsRead)
{
    // These pairs show how the text is read. Non-digits are dropped ("2a5" gives 25), only three
    // digits are kept ("1000" gives 100), and a value outside 10 to 800, or no digits at all,
    // gives 10.
    const std::pair<const char *, int> zooms[] = {{"150", 150}, {"900", 10}, {"5", 10}, {"1000", 100},
                                                  {"75 %", 75}, {"10", 10},  {"x", 10}, {"2a5", 25}};
    for (const auto &[texto, zoom] : zooms)
        EXPECT_EQ(ZoomDigitado(QString::fromLatin1(texto)), zoom) << texto;
    // With 8 pages, a number outside 1 to 8, or an empty or wordy entry, gives page 1. Leading
    // blanks and trailing letters are ignored, so " 2x" gives 2.
    const std::pair<const char *, int> paginas[] = {{"3", 3}, {"0", 1}, {"a", 1}, {"9", 1}, {"", 1}, {" 2x", 2}};
    for (const auto &[texto, pagina] : paginas)
        EXPECT_EQ(PaginaPedida(QString::fromLatin1(texto), 8), pagina) << texto;
}

TEST_P(JanelaListagem, TheViewerHasItsKeyHelpKeysAndKeyboard)
{
    auto j = Janela(Definicao(Script));
    j->AutoVer = false;
    j->resize(800, 600);
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    // In prompt mode the status bar of key hints is hidden.
    EXPECT_FALSE(j->BarraEstado()->isVisible());
    // The zoom keys do nothing while the prompts are shown.
    QTest::keyClick(j.get(), Qt::Key_F9);
    // F9 was ignored: the window is still in prompt mode.
    EXPECT_FALSE(j->ModoVisualizador());
    j->Botao_Click(0);
    ASSERT_TRUE(j->ModoVisualizador());
    EXPECT_TRUE(j->BarraEstado()->isVisible());
    QStringList textos;
    // Each hint label must be visible and at least as wide as its text, so none is cut.
    for (QLabel *l : j->PaineisEstado()) {
        textos << l->text();
        EXPECT_TRUE(l->isVisible()) << l->text().toStdString();
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    }
    EXPECT_EQ(textos,
              (QStringList {"[F12] - Filtro/Ver ", "[F10] - Largura de Página ", "[F5] - Imprimir  ",
                            "[F3] - Conteúdo ON/OFF ", "[F11] - 200% ", "[F9] - 100% ", "[F8] - Pág. Inteira "}));
    // Showing seven hint labels must not grow the window beyond the size it was given.
    EXPECT_LE(j->width(), 800);
    EXPECT_LE(j->height(), 600);
    QTest::keyClick(j.get(), Qt::Key_F9);
    EXPECT_EQ(j->Visualizador()->Zoom(), 100);
    QTest::keyClick(j.get(), Qt::Key_F11);
    EXPECT_EQ(j->Visualizador()->Zoom(), 200);
    QTest::keyClick(j.get(), Qt::Key_F8);
    EXPECT_EQ(j->Visualizador()->Zoom(), report::ReportViewer::ZoomWholePage);
    j->ListZoom()->setEditText(QStringLiteral("150"));
    // Emitting editingFinished stands in for the operator leaving the box. The typed 150 is then
    // applied and shown back as "150 %".
    emit j->ListZoom()->lineEdit()->editingFinished();
    EXPECT_EQ(j->Visualizador()->Zoom(), 150);
    EXPECT_EQ(j->ListZoom()->currentText(), QStringLiteral("150 %"));
    // The listing has a single page, so 7 falls back to page 1, shown as "1", which is index 0 in
    // the viewer.
    j->NumPag()->setText(QStringLiteral("7"));
    emit j->NumPag()->editingFinished();
    EXPECT_EQ(j->NumPag()->text(), QStringLiteral("1"));
    EXPECT_EQ(j->Visualizador()->CurrentPage(), 0);
    const bool indice = j->Visualizador()->ContentsVisible();
    QTest::keyClick(j.get(), Qt::Key_F3);
    EXPECT_NE(j->Visualizador()->ContentsVisible(), indice);

    EXPECT_FALSE(j->Teclado()->isVisible());
    // In the viewer, the keyboard comes up as a numeric pad.
    j->AlternarTeclado();
    EXPECT_TRUE(j->Teclado()->isVisible());
    EXPECT_TRUE(j->Teclado()->Numerico());
    // Emitting OnHide is how the keyboard's own close is simulated, and the window hides it in
    // response.
    emit j->Teclado()->OnHide();
    EXPECT_FALSE(j->Teclado()->isVisible());
}

TEST_P(JanelaListagem, AnAutomaticRunHidesTheFilterKeysHelp)
{
    auto j = Janela(Definicao(Script, 1));
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    QTRY_VERIFY(j->Visualizador()->HasDocument());
    // An automatic run hides the F12 filter hint, since no prompts are shown, but keeps the other
    // hints.
    EXPECT_FALSE(j->PaineisEstado().first()->isVisible());
    EXPECT_TRUE(j->PaineisEstado().at(1)->isVisible());
}

// The prompt mode's tool bar and the viewer's: preview, help, pages, zoom steps and scrolling.
TEST_P(JanelaListagem, TheToolBarsPreviewPageZoomScrollAndHelp)
{
    // 155 more rows are added, enough for at least three pages. The zero-padded names keep the
    // ORDER BY in numeric order.
    for (int i = 5; i < 160; ++i)
        Db().Execute(QStringLiteral("INSERT INTO Vendas (Nome, Valor) VALUES (?, ?)"),
                     {QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')), i});
    QStringList ajudas;
    // Help requests are recorded instead of opening a browser. Returning true reports that the
    // page opened.
    HelpViewer::SetOpener([&](const QUrl &url) {
        ajudas << url.toLocalFile();
        return true;
    });
    // An empty index.html is created in the program folder so the help file exists when its path
    // is set.
    const QString indice = QDir(Folder()).filePath(QStringLiteral("index.html"));
    QFile pagina(indice);
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.close();
    DefineFicheiroAjudaAplicacao(indice);
    auto j = Janela(Definicao(QStringLiteral("SELECT Nome, Valor FROM Vendas ORDER BY Nome")));
    j->AutoVer = false;
    j->resize(800, 600);
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
    EXPECT_TRUE(j->BotaoTBar(QStringLiteral("PRINT"))->isVisible());
    EXPECT_FALSE(j->BarraVisualizador()->isVisible());
    // Without prompts the print touch button is off; the bar's print still prints.
    EXPECT_FALSE(j->BotaoAcao(1)->isEnabled());
    j->TBar_ButtonClick(QStringLiteral("PRINT"));
    EXPECT_EQ(impressoes.size(), 1);
    j->TBar_ButtonClick(QStringLiteral("HELP"));
    j->Botao_Click(8);
    // The toolbar HELP and button 8 both opened the same index file.
    EXPECT_EQ(ajudas, QStringList(2, indice));

    j->TBar_ButtonClick(QStringLiteral("VISUALIZAR"));
    ASSERT_TRUE(j->ModoVisualizador());
    EXPECT_FALSE(j->BotaoTBar(QStringLiteral("PRINT"))->isVisible());
    EXPECT_TRUE(j->BarraVisualizador()->isVisible());
    report::ReportViewer *arv = j->Visualizador();
    const int paginas = arv->PageCount();
    ASSERT_GE(paginas, 3);
    // The expected pages after each move. NEXTPAGE on the last page and PREVIEWPAGE on the first
    // stay put, and the page box shows the index plus 1.
    const std::pair<const char *, int> movimentos[] = {{"LASTPAGE", paginas - 1},    {"NEXTPAGE", paginas - 1},
                                                       {"PREVIEWPAGE", paginas - 2}, {"FIRSTPAGE", 0},
                                                       {"PREVIEWPAGE", 0},           {"NEXTPAGE", 1}};
    for (const auto &[chave, esperada] : movimentos) {
        j->Toolbar1_ButtonClick(QString::fromLatin1(chave));
        EXPECT_EQ(arv->CurrentPage(), esperada) << chave;
        EXPECT_EQ(j->NumPag()->text(), QString::number(esperada + 1)) << chave;
    }

    // The steps start from what the page width shows and stop at 10 and 800.
    const int largura = arv->EffectiveZoom();
    j->Toolbar1_ButtonClick(QStringLiteral("ZOOM+"));
    EXPECT_EQ(arv->Zoom(), largura + 10);
    EXPECT_EQ(j->ListZoom()->currentText(), QStringLiteral("%1 %").arg(largura + 10));
    // With entry 0 of the combo selected, ZOOM+ stops at 800. With entry 7, ZOOM- stops at 10, and
    // the next ZOOM+ reaches 20.
    j->ListZoom()->setCurrentIndex(0);
    j->Toolbar1_ButtonClick(QStringLiteral("ZOOM+"));
    EXPECT_EQ(arv->Zoom(), 800);
    j->ListZoom()->setCurrentIndex(7);
    j->Toolbar1_ButtonClick(QStringLiteral("ZOOM-"));
    EXPECT_EQ(arv->Zoom(), 10);
    j->Toolbar1_ButtonClick(QStringLiteral("ZOOM+"));
    EXPECT_EQ(j->ListZoom()->currentText(), QStringLiteral("20 %"));

    // The arrows scroll the page shown.
    j->ListZoom()->setCurrentIndex(2);
    // The viewer's scroll bar is the vertical one with room to move. Its maximum is positive only
    // when the page is taller than the view.
    QScrollBar *vertical = nullptr;
    for (QScrollBar *b : arv->findChildren<QScrollBar *>())
        if (b->orientation() == Qt::Vertical && b->maximum() > 0)
            vertical = b;
    ASSERT_TRUE(vertical);
    const int antes = vertical->value();
    j->Toolbar1_ButtonClick(QStringLiteral("DOWN"));
    EXPECT_GT(vertical->value(), antes);
    j->Toolbar1_ButtonClick(QStringLiteral("UP"));
    // UP undoes DOWN by the same step, back to the starting value.
    EXPECT_EQ(vertical->value(), antes);

    j->Toolbar1_ButtonClick(QStringLiteral("HELP"));
    // The viewer's HELP is the third help request, after the two in prompt mode.
    EXPECT_EQ(ajudas.size(), 3);
    j->Toolbar1_ButtonClick(QStringLiteral("FILTRAR"));
    EXPECT_FALSE(j->ModoVisualizador());
    // The opener and the help file are static, so they are reset to keep them from reaching other
    // tests.
    HelpViewer::SetOpener({});
    DefineFicheiroAjudaAplicacao(QString());
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'\n').toStdString();
}

// Enter moves on as Tab does, in the prompts and in the viewer's boxes; the touch buttons
// walk the focus order and step the focused prompt.
TEST_P(JanelaListagem, EnterMovesOnAndTheButtonsStepTheFocusedPrompt)
{
    // Two prompts: prompt 1 is a date defaulting to 2026-03-10, and prompt 2 is a text defaulting
    // to "%".
    auto j =
        Janela(Definicao(QStringLiteral("SELECT Nome, Valor FROM Vendas WHERE [!D!'2026-01-01':<=:Desde{2026-03-10}] "
                                        "AND [!T!Nome:LIKE:Nome{%}] ORDER BY Nome")));
    j->AutoVer = false;
    j->resize(800, 600);
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
    PainelFiltro *painel = j->Painel();
    painel->ControloPrompt(1)->setFocus();
    // With prompt 1 focused, button 6 adds a day (to 11 March). Button 7, pressed twice below,
    // goes back to 9 March.
    j->Botao_Click(6);
    EXPECT_EQ(j->Filtro()->Prompt(1).data, QDate(2026, 3, 11));
    j->Botao_Click(7);
    j->Botao_Click(7);
    EXPECT_EQ(j->Filtro()->Prompt(1).data, QDate(2026, 3, 9));
    // Button 4 moves the focus to the next control, prompt 2.
    j->Botao_Click(4);
    EXPECT_EQ(QApplication::focusWidget(), painel->ControloPrompt(2));
    j->Botao_Click(3);
    j->Botao_Click(3);
    // Two presses of button 3 from prompt 2 end at focus position 5.
    EXPECT_EQ(painel->PosicaoFoco(), 5); // from the first prompt to the connection time
    j->ListaPrinters()->setFocus();
    EXPECT_EQ(painel->PosicaoFoco(), 3);
    j->ListaPrinters()->clearFocus();
    // With the focus cleared, button 5 sends it to the printer combo, which holds position 3.
    j->Botao_Click(5);
    EXPECT_EQ(QApplication::focusWidget(), j->ListaPrinters());
    painel->ControloPrompt(1)->setFocus();

    auto *texto = qobject_cast<QLineEdit *>(painel->ControloPrompt(2));
    ASSERT_TRUE(texto);
    // Return in the date prompt moves on to the text prompt, as Tab does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), texto);
    texto->selectAll();
    QTest::keyClicks(texto, QStringLiteral("Cli%"));
    // Enter in the text prompt commits "Cli%" to the filter and moves on to the printer combo. It
    // does not start a run.
    QTest::keyClick(texto, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), j->ListaPrinters());
    EXPECT_EQ(j->Filtro()->Prompt(2).texto, QStringLiteral("Cli%"));
    EXPECT_EQ(painel->PosicaoFoco(), 3);
    EXPECT_FALSE(j->ModoVisualizador());

    // A page typed into the viewer's box is taken when Enter moves on.
    for (int i = 5; i < 160; ++i)
        Db().Execute(QStringLiteral("INSERT INTO Vendas (Nome, Valor) VALUES (?, ?)"),
                     {QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')), i});
    // The run uses the rows just added, so the viewer has a second page to go to.
    j->Botao_Click(0);
    ASSERT_GE(j->Visualizador()->PageCount(), 2);
    j->NumPag()->setFocus();
    j->NumPag()->setText(QStringLiteral("2"));
    // Return moves the focus away from the page box, and that move is what applies the typed page
    // 2.
    QTest::keyClick(j->NumPag(), Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), j->NumPag());
    EXPECT_EQ(j->Visualizador()->CurrentPage(), 1);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'\n').toStdString();
}

// Four prompts, one each of the N, T, D and L markers, so the panel shows every kind of control at
// once.
const QString VariosPrompts =
    QStringLiteral("SELECT Nome, Valor FROM Vendas WHERE [!N!Valor:>=:Mínimo{20}] AND [!T!Nome:LIKE:Nome{%}] AND "
                   "[!D!'2026-01-01':<=:Desde{}] AND [!L!1:=:Estado{Aberta;1;Fechada;2;}] ORDER BY Nome");

// Every target of the window, its prompts and its information box fits a gloved finger, and
// no caption is cut or covered, in both modes at both screen sizes.
TEST_P(JanelaListagem, TheWindowsFitGlovesAtBothSizes)
{
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        auto j = Janela(Definicao(VariosPrompts));
        j->AutoVer = false;
        j->resize(size);
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        EXPECT_EQ(j->size(), size);
        // GloveAudit and ClippedCaptions each return the offending widgets. An empty list means
        // every target is big enough and every caption is whole.
        EXPECT_EQ(GloveAudit(j.get()), QStringList());
        EXPECT_EQ(ClippedCaptions(j.get()), QStringList());
        j->Botao_Click(0);
        ASSERT_TRUE(j->ModoVisualizador());
        EXPECT_EQ(j->size(), size);
        EXPECT_EQ(GloveAudit(j.get()), QStringList());
        EXPECT_EQ(ClippedCaptions(j.get()), QStringList());
        // The numeric pad adds its own targets, so the audit is run again with it shown.
        j->AlternarTeclado();
        EXPECT_EQ(GloveAudit(j.get()), QStringList());
        // The about box opens over the viewer and gets the same checks.
        std::unique_ptr<frm2004ListaSobre> sobre = j->NovoSobre();
        sobre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sobre.get()));
        EXPECT_EQ(GloveAudit(sobre.get()), QStringList());
        EXPECT_EQ(ClippedCaptions(sobre.get()), QStringList());
    }
}

// A finger on a text prompt brings up the letters keyboard under the prompts, which fits
// gloves at both sizes; its keys type into the prompt, its clearing key empties it, and its
// ENTER puts it away and moves on. A touch on a number prompt asks on the pad instead.
TEST_P(JanelaListagem, ATouchOnATextPromptBringsUpTheLettersKeyboardThatTypesIntoIt)
{
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        auto j = Janela(Definicao(VariosPrompts));
        j->AutoVer = false;
        j->resize(size);
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(j.get()));
        // The filter's letters keyboard, which is separate from the viewer's numeric pad.
        MVTecladoIncCtrl *teclado = j->TecladoFiltro();
        EXPECT_FALSE(teclado->isVisible());
        auto *texto = qobject_cast<QLineEdit *>(j->Painel()->ControloPrompt(2));
        ASSERT_TRUE(texto);
        QTest::mouseClick(texto, Qt::LeftButton);
        QCoreApplication::processEvents(); // the focus's selection of the text, as after a real touch
        ASSERT_TRUE(teclado->isVisible());
        EXPECT_FALSE(teclado->Numerico());
        EXPECT_EQ(GloveAudit(j.get()), QStringList());
        EXPECT_EQ(ClippedCaptions(j.get()), QStringList());

        // The key named Outras_33 empties the prompt, and the filter's value follows at once.
        QTest::mouseClick(teclado->findChild<TouchButton *>(QStringLiteral("Outras_33")), Qt::LeftButton);
        EXPECT_EQ(j->Filtro()->Prompt(2).texto, QString());
        for (const char *letra : {"C", "L"})
            QTest::mouseClick(teclado->TeclaOf(QString::fromLatin1(letra)), Qt::LeftButton);
        // The letters are compared in capitals because the keys may type either case.
        EXPECT_EQ(texto->text().toUpper(), QStringLiteral("CL"));
        EXPECT_EQ(j->Filtro()->Prompt(2).texto, texto->text());
        // The key named Outras_10 hides the keyboard and moves the focus off the prompt.
        QTest::mouseClick(teclado->findChild<TouchButton *>(QStringLiteral("Outras_10")), Qt::LeftButton);
        EXPECT_FALSE(teclado->isVisible());
        EXPECT_NE(QApplication::focusWidget(), texto);

        // A number prompt opens the AskNumber pad through the prompter, and the letters keyboard
        // stays hidden.
        QTest::mouseClick(j->Painel()->ControloPrompt(1), Qt::LeftButton);
        EXPECT_FALSE(teclado->isVisible());
        EXPECT_EQ(prompter.Count(QStringLiteral("AskNumber")), 1);
        // Cleared so the next screen size counts its own AskNumber from zero.
        prompter.asked.clear();
    }
}

// Pictures for a person to look at: set VORTA_SCREENSHOTS to a folder to write them.
TEST_P(JanelaListagem, Screenshots)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    // Runs only when a folder is given, and only on SQLite, so each picture is written once.
    if (folder.isEmpty() || Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "VORTA_SCREENSHOTS not set";
    const QString muitos = QStringLiteral("SELECT Nome, Valor FROM Vendas WHERE [!N!Valor:>=:Mínimo{20}] AND "
                                          "[!T!Nome:LIKE:Nome{%}] AND [!D!'2026-01-01':<=:Desde{}] AND "
                                          "[!L!1:=:Estado{Aberta;1;Fechada;2;}] ORDER BY Nome");
    QTemporaryDir settings;
    // A temporary settings file keeps frmMain from reading or writing the real one.
    frmMain::SetSettingsFile(settings.filePath(QStringLiteral("s.ini")));
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        // Over the main window of a screen of that size, as the terminal shows it.
        frmMain main;
        main.show();
        // The main window takes a screen of the loop's size, so the run window lays itself out
        // over it.
        main.OcupaEcra(QRect(QPoint(0, 0), size));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        auto j = Janela(Definicao(muitos));
        j->AutoVer = false;
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        // A short wait lets the layout settle before the grab.
        QTest::qWait(50);
        j->grab().save(QDir(folder).filePath(QStringLiteral("frm2004ListaPreview-filtro") + suffix));
        if (size.width() == 800) {
            std::unique_ptr<frm2004ListaSobre> sobre = j->NovoSobre();
            sobre->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sobre.get()));
            sobre->grab().save(QDir(folder).filePath(QStringLiteral("frm2004ListaSobre.png")));
        }
        j->Botao_Click(0);
        QTest::qWait(50);
        j->grab().save(QDir(folder).filePath(QStringLiteral("frm2004ListaPreview-ver") + suffix));
        // Closes the window, dropping its tables before the next size.
        j->Botao_Click(2);
    }
    frmMain::SetSettingsFile(QString());
}

// Over the main window of either screen size the run window takes the work area, as every
// screen of the terminal does, and its preview shows the page at the page's width, its text
// big enough to read.
TEST_P(JanelaListagem, FillsTheWorkAreaAndShowsThePageAtItsWidthAtBothSizes)
{
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "the window is the same on every engine";
    QTemporaryDir settings;
    frmMain::SetSettingsFile(settings.filePath(QStringLiteral("s.ini")));
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        frmMain main;
        main.show();
        main.OcupaEcra(QRect(QPoint(0, 0), size));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        QWidget probe;
        // The main window places an empty widget where a form of its own belongs, and that gives
        // the expected geometry.
        main.PosicionarForm(&probe);
        auto j = Janela(Definicao(Script));
        j->AutoVer = false;
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        EXPECT_EQ(j->geometry(), probe.geometry());
        j->Botao_Click(0);
        ASSERT_TRUE(j->ModoVisualizador());
        QTest::qWait(20);
        report::ReportViewer *v = j->Visualizador();
        EXPECT_EQ(v->Zoom(), report::ReportViewer::ZoomPageWidth);
        // The page as wide as the viewer, and a 9-point line of the listing 10 pixels or more.
        const double pagina = v->Document().paperSize.width() / 1440.0 * 96.0 * v->EffectiveZoom() / 100.0;
        EXPECT_GE(pagina, 0.9 * v->width()) << v->EffectiveZoom() << " %";
        // A 9-point line is 9 / 72 * 96 = 12 pixels at 100%, so it reaches 10 pixels only at an
        // effective zoom of about 84% or more.
        EXPECT_GE(9.0 / 72.0 * 96.0 * v->EffectiveZoom() / 100.0, 10.0) << v->EffectiveZoom() << " %";
        // No part of the window may lie outside the main window's screen.
        EXPECT_EQ(OutsideScreen(j.get(), main.geometry()), QStringList());
        j->Botao_Click(2);
    }
    frmMain::SetSettingsFile(QString());
}

namespace {

// A printer that cannot start: its output is a file in a folder that does not exist.
void CannotStart(QPrinter &printer, const QString &folder)
{
    // PDF output needs no real device. A file under a missing subfolder makes the printer fail to
    // open, so QPainter::begin fails.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("missing/out.pdf")));
}

} // namespace

// The direct print and the viewer's print with a printer that cannot start tell the operator
// which printer and that nothing was printed.
TEST_P(JanelaListagem, APrintWhosePrinterCannotStartSaysSo)
{
    // Every direct print now reports a printer that did not start.
    frm2004ListaPreview::DefineImpressao([](const report::ReportDocument &, const QString &) { return false; });
    auto j = Janela(Definicao(Script));
    j->AutoVer = false;
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    // The direct print goes to the default, Escritorio, and the box names that printer.
    j->Botao_Click(1);
    ASSERT_EQ(prompter.Count(QStringLiteral("InfoBox")), 1) << prompter.Messages().join(u'|').toStdString();
    EXPECT_EQ(prompter.Messages().last(), PrinterNotStartedText(QStringLiteral("Escritorio")));

    j->Botao_Click(0);
    ASSERT_TRUE(j->ModoVisualizador());
    QTemporaryDir dir;
    // The viewer's own printer is pointed at the unreachable file, so its print fails in the same
    // way.
    CannotStart(j->Visualizador()->Printer(), dir.path());
    PrintAnswer escolha;
    escolha.Ok = true;
    escolha.Printer = j->Visualizador()->Printer().printerName();
    escolha.Copies = 1;
    // The print dialog is accepted with the viewer's printer and one copy.
    prompter.printAnswers = {escolha};
    // Absorbs the expected QPainter::begin warning, so it is not reported as an unexpected Qt
    // message.
    ExpectedQtMessage painter(QRegularExpression(QStringLiteral("QPainter::begin")));
    j->Toolbar1_ButtonClick(QStringLiteral("PRINT"));
    EXPECT_EQ(prompter.Count(QStringLiteral("AskPrint")), 1);
    ASSERT_EQ(prompter.Count(QStringLiteral("InfoBox")), 2) << prompter.Messages().join(u'|').toStdString();
    EXPECT_EQ(prompter.Messages().last(), PrinterNotStartedText(escolha.Printer));
    // No partial output file is left behind, and no ErrorBox was shown.
    EXPECT_FALSE(QFile::exists(j->Visualizador()->Printer().outputFileName()));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
}

// A link put at the chosen name after the name was judged is replaced by the export, and
// the program's file it pointed to stays as it was.
TEST_P(JanelaListagem, TheExportReplacesALinkPutAtItsNameAndLeavesTheLinkedFile)
{
    auto j = Janela(Definicao(Script));
    j->AutoVer = false;
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    ASSERT_TRUE(j->Valida());
    j->Botao_Click(0);
    ASSERT_TRUE(j->ModoVisualizador());
    // A program file with known contents, which must come through unchanged.
    const QString impetiq = QDir(Folder()).filePath(QStringLiteral("IMPETIQ.txt"));
    {
        QFile f(impetiq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PRINTER=etiq.prn\r\n");
    }
    const QString pdf = QDir(PastaExportacao()).filePath(QStringLiteral("vendas.pdf"));
    prompter.fileAnswers.push_back({true, pdf, QStringLiteral("vendas.pdf"), 1});
    // The hook runs after the chosen name was checked and before the file is written. It puts a
    // link to IMPETIQ.txt at that name.
    DefineIntervaloGravacaoExportacao([&](const QString &caminho) { QFile::link(impetiq, caminho); });
    j->ExportarPDF();
    DefineIntervaloGravacaoExportacao({});
    EXPECT_EQ(prompter.Count(QStringLiteral("InfoBox")), 0) << prompter.Messages().join(u'|').toStdString();
    QFile f(impetiq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PRINTER=etiq.prn\r\n"));
    // The export replaced the link with a plain file instead of writing through it.
    EXPECT_FALSE(QFileInfo(pdf).isSymLink());
}

// A bare name typed in the file dialog of the window's own export gets the kind's extension
// as the export screen gives it ("mapa.pdf"), not the filter's capitals ("mapa.PDF").
TEST_P(JanelaListagem, ABareNameTypedForTheExportGetsTheKindsOwnExtension)
{
    auto j = Janela(Definicao(Script));
    j->AutoVer = false;
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    ASSERT_TRUE(j->Valida());
    j->Botao_Click(0);
    ASSERT_TRUE(j->ModoVisualizador());
    // Each export with the file name it must produce from the bare name "mapa". The extension is
    // in lower case, as the export screen gives it.
    const std::pair<std::function<void()>, const char *> kinds[] = {
        {[&] { j->ExportarPDF(); }, "mapa.pdf"},
        {[&] { j->ExportarRTF(); }, "mapa.rtf"},
        {[&] { j->ExportarHTML(); }, "mapa.html"},
        {[&] { j->ExportarExcel(); }, "mapa.xlsx"},
        {[&] { j->ExportarTexto(1); }, "mapa.txt"}};
    // A prompter that types only "mapa" into every file dialog.
    TypingFilePrompter typing(QStringLiteral("mapa"));
    // It replaces the scripted prompter for the exports. The scripted one is installed back after
    // the loop.
    Prompter::Install(&typing);
    for (const auto &[exporta, file] : kinds) {
        exporta();
        EXPECT_TRUE(QFileInfo::exists(QDir(PastaExportacao()).filePath(QString::fromLatin1(file)))) << file;
    }
    Prompter::Install(&prompter);
    EXPECT_EQ(typing.Count(QStringLiteral("InfoBox")), 0) << typing.Messages().join(u'|').toStdString();
}

// Runs every JanelaListagem test once for each engine the fixture supports.
VORTA_INSTANTIATE_ENGINES(JanelaListagem);

} // namespace
