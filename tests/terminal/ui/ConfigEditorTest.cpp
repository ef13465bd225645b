/*
 * Exercises `frmCFGRecolha`, the terminal configuration editor, on each database engine. `SetUp`
 * creates the terminal tables and four work stations, fixes the clock and writes a seed
 * CFGVORTA.txt. It then loads the fixture's `clsCfgVorta` from that file and its stations from the
 * database, and keeps the file's bytes. The tests drive the editor's widgets and either cancel or
 * call `Aplicar`, then compare the object and the file with what was expected. A
 * `ScriptedPrompter` answers and records the colour, number and message questions. Further tests
 * check glove-sized targets and the on-screen keypad and keyboard, and call the pure layout
 * functions and the touch field widgets directly.
 */
#include "DesktopDialogWatch.h"
#include "GloveAudit.h"
#include "KeyboardTaps.h"
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "TestPace.h"

#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchComboBox.h"
#include "platform/ui/TouchSpinBox.h"
#include "terminal/TerminalDemo.h"
#include "terminal/TerminalSchema.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/WidgetPrompter.h"
#include "terminal/ui/frmCFGRecolha.h"
#include "touch/NumericKeypadLayout.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/MVTecladoNumCtrl.h"
#include "touch/ui/frmPedidoNum.h"
#include "touch/ui/ColourSwatches.h"
#include "touch/ui/TouchColourDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Formats a rectangle as "x,y wxh" for failure messages.
std::string Show(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

constexpr qint32 Red = OleColor::Rgb(255, 0, 0);
constexpr qint32 Blue = OleColor::Rgb(0, 0, 255);

// Returns an empty array when the file cannot be opened; the seed file is asserted non-empty, so a
// missing file never compares equal to it.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts of all items, top to bottom.
QStringList Lines(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// The editor over a terminal configuration read from CFGVORTA.txt of the test's program
// folder, with four work stations in WorkPT (one inactive).
class ConfigEditor : public EngineTest
{
protected:
    // The order matters: the tables and stations must exist before `LoadDadosPontos`, and the
    // clock must be fixed before the seed is written, so that a later rewrite yields the same
    // bytes.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        UseGlobalDialect([](SchemaCatalogue &catalogue) { AddTerminalTables(catalogue); });
        addStation("CORTE", "Corte de barras");
        addStation("EMB", "Embalagem");
        addStation("SOLD", "Soldadura");
        // Inactive, so the station combo lists three of the four stations.
        addStation("VELHO", "Posto antigo", false);

        Clock::SetSource([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 30)); });

        // Seeds two stations (CORTE, SOLD), two EC listings (15 and 240010), one DT listing (3),
        // and a blue background with the system button-text colour in slot 1.
        clsCfgVorta seed;
        seed.PutWPT(QStringLiteral("CORTE"));
        seed.PutWPT(QStringLiteral("SOLD"));
        seed.setNumeroPosto(7);
        seed.setTempoRefresh(5);
        seed.setDiasVisiveis(12);
        seed.setModeloPecas(QStringLiteral("PECAS01"));
        seed.setMapaEncomenda(240010);
        seed.setExpedicao(true);
        seed.setEmbalagemPosto(QStringLiteral("EMB"));
        seed.setCor(1, Blue);
        seed.setTextoCor(1, OleColor::ButtonText);
        seed.AddMapaEC(15);
        seed.AddMapaEC(240010);
        seed.AddMapaDT(3);
        ASSERT_TRUE(seed.EscreverCFgRecolha());
        cfg.LoadCfgRecolha();
        cfg.LoadDadosPontos(Db());
        // The bytes the cancel and rewrite tests compare the file against.
        fileBefore = ReadFile(clsCfgVorta::CaminhoFicheiro());
        ASSERT_FALSE(fileBefore.isEmpty());
    }
    void TearDown() override
    {
        Clock::SetSource({});
        EngineTest::TearDown();
    }

    void addStation(const char *code, const char *desc, bool active = true)
    {
        // The type, association and final columns are 0 for every station; only the active flag
        // differs.
        Db().Execute(QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, IdAssWPT, FinalWPT, ActivoWPT) "
                                    "VALUES (?, ?, 0, 0, 0, ?)"),
                     {QString::fromUtf8(code), QString::fromUtf8(desc), active ? 1 : 0});
    }

    // Gives the dialog the fixture's object and connection, then fills its widgets from the
    // object. The object itself changes only when `Aplicar` runs.
    std::unique_ptr<frmCFGRecolha> open()
    {
        auto dlg = std::make_unique<frmCFGRecolha>(cfg, nullptr);
        dlg->AdoCn = &Db();
        dlg->CarregaConfiguracao();
        return dlg;
    }

    // The object as far as a test can see it.
    QString snapshot(const clsCfgVorta &c) const
    {
        // Joins every field the cancel tests compare: the configuration text, the stations, the
        // station number, exit status, document id and packing station.
        return c.TextoCfgRecolha() + c.LoadLista().join(QLatin1Char(',')) + QString::number(c.Posto()) +
            QString::number(c.StatusSaida()) + QString::number(c.DocID()) + c.EmbalagemPosto();
    }

    // The colours asked for (each the stored value the question starts from), in order.
    QList<qint32> coloursAsked() const
    {
        // The `code` of each AskColour entry holds the value the question started from, so tests
        // can check which stored colour was offered.
        QList<qint32> out;
        for (const ScriptedPrompter::Asked &a : prompter.asked)
            if (a.kind == QLatin1String("AskColour"))
                out << qint32(a.code);
        return out;
    }

    // The colour dialog's answers, in order; once they are used up it is cancelled.
    ScriptedPrompter prompter;
    clsCfgVorta cfg;
    QByteArray fileBefore;
};

// On the Configuração page, `EcrValor(3)` shows the station number 7, `(2)` the refresh minutes 5,
// `(4)` the visible days 12 and `(0)` the order listing 240010.
TEST_P(ConfigEditor, ShowsWhatTheObjectHolds)
{
    auto dlg = open();
    EXPECT_EQ(Lines(dlg->EcrList()), (QStringList {"CORTE", "SOLD"}));
    EXPECT_EQ(dlg->EcrList()->currentRow(), 0);
    EXPECT_EQ(dlg->EcrValor(3)->value(), 7);
    EXPECT_EQ(dlg->EcrValor(2)->value(), 5);
    EXPECT_EQ(dlg->EcrValor(2)->suffix(), QStringLiteral(" minutos"));
    EXPECT_EQ(dlg->EcrValor(4)->value(), 12);
    EXPECT_EQ(dlg->EcrValor(0)->value(), 240010);
    EXPECT_EQ(dlg->EcrTxt(0)->text(), QStringLiteral("PECAS01"));
    EXPECT_TRUE(dlg->chkExpedicao()->isChecked());
    EXPECT_EQ(dlg->EcrCbEmb()->value(), QStringLiteral("EMB"));
    // The station combo lists the active stations only, and starts with no choice.
    EXPECT_EQ(dlg->EcrCombo()->count(), 3);
    EXPECT_EQ(dlg->EcrCombo()->value(), QString());
    // Listing lines show the number zero-padded to six digits, and keep the number itself under
    // `Qt::UserRole`.
    EXPECT_EQ(Lines(dlg->EcrMapa(0)), (QStringList {"Nº 000015", "Nº 240010"}));
    EXPECT_EQ(dlg->EcrMapa(0)->item(1)->data(Qt::UserRole).toInt(), 240010);
    EXPECT_EQ(Lines(dlg->EcrMapa(1)), (QStringList {"Nº 000003"}));
    EXPECT_EQ(dlg->CorFundo(0), Blue);
    EXPECT_EQ(dlg->CorTexto(0), OleColor::ButtonText);
    // Configuração on show, and only its page takes input.
    EXPECT_EQ(dlg->SSTab1()->currentIndex(), 1);
    // Only the current page's frame takes input; moving to page 4 moves the enabled frame with it.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dlg->frEcrTab(i)->isEnabled(), i == 1) << "tab " << i;
    dlg->SSTab1()->setCurrentIndex(4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dlg->frEcrTab(i)->isEnabled(), i == 4) << "tab " << i;
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// Edits a number, a text, a check, the station list and a colour before cancelling; none of this
// may reach the object or the file.
TEST_P(ConfigEditor, CancelAfterChangesLeavesTheFileAndTheObjectUnchanged)
{
    const QString before = snapshot(cfg);
    auto dlg = open();
    dlg->EcrValor(3)->setValue(99);
    dlg->EcrTxt(0)->setText(QStringLiteral("OUTRO"));
    dlg->chkOutros()->setChecked(true);
    dlg->EcrList()->clear();
    prompter.colourAnswers = {{true, OleColor::Rgb(0, 255, 0)}};
    dlg->SSTab1()->setCurrentIndex(0);
    QTest::mouseClick(dlg->CorSel(0), Qt::LeftButton);
    // An emptied answer list proves the click reached the colour question.
    ASSERT_TRUE(prompter.colourAnswers.empty());
    dlg->show();
    QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);

    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Aplicado);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(snapshot(cfg), before);
    EXPECT_EQ(ReadFile(clsCfgVorta::CaminhoFicheiro()), fileBefore);
}

TEST_P(ConfigEditor, EscapeIsCancelToo)
{
    const QString before = snapshot(cfg);
    auto dlg = open();
    dlg->EcrValor(3)->setValue(99);
    dlg->show();
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->Aplicado);
    EXPECT_EQ(snapshot(cfg), before);
    EXPECT_EQ(ReadFile(clsCfgVorta::CaminhoFicheiro()), fileBefore);
}

TEST_P(ConfigEditor, ApplyPutsEveryEditIntoTheObjectWritesTheFileAndReloadsTheStations)
{
    // Set to 2 so the test can see `Aplicar` put the station number and exit status back to their
    // defaults of 1.
    cfg.setPosto(2);
    cfg.setStatusSaida(2);
    auto dlg = open();
    dlg->EcrValor(3)->setValue(12);
    dlg->EcrValor(2)->setValue(3);
    dlg->EcrValor(5)->setValue(44);
    dlg->EcrValor(6)->setValue(55);
    dlg->EcrTxt(1)->setText(QStringLiteral("Especial"));
    dlg->EcrTxt(2)->setText(QStringLiteral("GEMEO1"));
    dlg->chkOutros()->setChecked(true);
    dlg->chkFiltroCli()->setChecked(true);
    dlg->ChkAutoImp()->setChecked(false);
    dlg->EcrCbEmb()->setValue(QStringLiteral("SOLD"));
    dlg->EcrCombo()->setValue(QStringLiteral("EMB"));
    // Appends EMB from the combo; removing row 0 then drops CORTE, leaving SOLD, EMB.
    dlg->AdicionaPosto();
    dlg->EcrList()->setCurrentRow(0);
    dlg->RemovePosto(); // CORTE goes
    dlg->SSTab1()->setCurrentIndex(4);
    // Opens the DT listing, so 77 is appended to it: DT becomes [3, 77] and `ListagemDT(2)` reads
    // 77.
    dlg->ChkEdit(1)->click();
    dlg->EditNum()->setValue(77);
    dlg->AdicionaMapa();
    prompter.colourAnswers = {{true, OleColor::Rgb(0, 128, 0)}};
    dlg->SSTab1()->setCurrentIndex(0);
    QTest::mouseClick(dlg->CorSel(17), Qt::LeftButton); // "Entregar": slot 18
    ASSERT_EQ(coloursAsked().size(), 1);
    prompter.asked.clear(); // the colour question: no message follows
    dlg->show();
    QTest::mouseClick(dlg->OKButton(), Qt::LeftButton);

    EXPECT_TRUE(dlg->Aplicado);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(cfg.NumeroPosto(), 12);
    EXPECT_EQ(cfg.TempoRefresh(), 3);
    EXPECT_EQ(cfg.MapaEspNumero(), 44);
    EXPECT_EQ(cfg.MapaVistas(), 55);
    EXPECT_EQ(cfg.MapaEspDesign(), QStringLiteral("Especial"));
    EXPECT_EQ(cfg.ModeloGemeo(), QStringLiteral("GEMEO1"));
    // Unchanged, because `EcrTxt(0)` was not edited.
    EXPECT_EQ(cfg.ModeloPecas(), QStringLiteral("PECAS01"));
    EXPECT_TRUE(cfg.MenuOutros());
    EXPECT_TRUE(cfg.FiltraLista());
    EXPECT_FALSE(cfg.AutoImp());
    EXPECT_EQ(cfg.EmbalagemPosto(), QStringLiteral("SOLD"));
    EXPECT_EQ(cfg.Cor(18), OleColor::Rgb(0, 128, 0));
    EXPECT_EQ(cfg.Cor(1), Blue);
    EXPECT_EQ(cfg.TextoCor(1), OleColor::ButtonText); // a system colour stays one
    // The EC listing was not opened, so it keeps its two seeded numbers.
    EXPECT_EQ(cfg.TamanhoEC(), 2);
    EXPECT_EQ(cfg.TamanhoDT(), 2);
    EXPECT_EQ(cfg.ListagemDT(2), 77);
    // The stations are those just reloaded; the hand-over fields are back at their defaults.
    EXPECT_EQ(cfg.LoadLista(), (QStringList {"EMB", "SOLD"}));
    EXPECT_EQ(cfg.Posto(), 1);
    EXPECT_EQ(cfg.StatusSaida(), 1);

    // The file holds the same settings.
    clsCfgVorta reread;
    ASSERT_TRUE(reread.LoadCfgRecolha());
    EXPECT_EQ(reread.NumeroPosto(), 12);
    // The file keeps the editor's order, SOLD then EMB, while the object reloaded above lists EMB
    // first.
    EXPECT_EQ(reread.LoadLista(), (QStringList {"SOLD", "EMB"}));
    EXPECT_EQ(reread.Cor(18), OleColor::Rgb(0, 128, 0));
    EXPECT_EQ(reread.ListagemDT(2), 77);
    EXPECT_EQ(reread.EmbalagemPosto(), QStringLiteral("SOLD"));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(QLatin1Char('|')).toStdString();
}

TEST_P(ConfigEditor, ApplyWithoutChangesRewritesTheSameFile)
{
    // Same clock as the seed: the rewritten file is the same, byte for byte.
    ASSERT_TRUE(QFile::remove(clsCfgVorta::CaminhoFicheiro()));
    auto dlg = open();
    dlg->Aplicar();
    // The file was deleted first, so equal bytes prove `Aplicar` wrote it afresh, the fixed clock
    // included.
    EXPECT_EQ(ReadFile(clsCfgVorta::CaminhoFicheiro()), fileBefore);
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(QLatin1Char('|')).toStdString();
}

TEST_P(ConfigEditor, AStationAddedTwiceIsListedAndWrittenTwice)
{
    auto dlg = open();
    dlg->EcrCombo()->setValue(QStringLiteral("SOLD"));
    dlg->AdicionaPosto();
    EXPECT_EQ(Lines(dlg->EcrList()), (QStringList {"CORTE", "SOLD", "SOLD"}));
    EXPECT_EQ(dlg->EcrList()->currentRow(), 2);
    dlg->Aplicar();
    const QString text = QString::fromLatin1(ReadFile(clsCfgVorta::CaminhoFicheiro()));
    // Duplicates are kept: each addition is one more WPT line in the file.
    EXPECT_EQ(text.count(QStringLiteral("WPT=SOLD")), 2) << text.toStdString();
}

TEST_P(ConfigEditor, AddingWithoutAStationChosenAsksForOne)
{
    auto dlg = open();
    dlg->AdicionaPosto();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].kind, QStringLiteral("InfoBox"));
    EXPECT_EQ(prompter.asked[0].message, QStringLiteral("Tem de seleccionar um ponto de trabalho."));
    // The detail holds the box's title, and code 1 is the button set recorded for the question.
    EXPECT_EQ(prompter.asked[0].detail, QStringLiteral("Marovell"));
    EXPECT_EQ(prompter.asked[0].code, 1);
    EXPECT_EQ(dlg->EcrList()->count(), 2);
}

TEST_P(ConfigEditor, RemovingStationsKeepsASelectionAndNothingSelectedDoesNothing)
{
    auto dlg = open();
    dlg->EcrList()->setCurrentRow(1);
    // After removing row 1 the selection moves to the row left. With no current row, `RemovePosto`
    // changes nothing and asks nothing.
    dlg->RemovePosto();
    EXPECT_EQ(Lines(dlg->EcrList()), (QStringList {"CORTE"}));
    EXPECT_EQ(dlg->EcrList()->currentRow(), 0);
    dlg->EcrList()->clearSelection();
    dlg->EcrList()->setCurrentRow(-1);
    dlg->RemovePosto();
    EXPECT_EQ(Lines(dlg->EcrList()), (QStringList {"CORTE"}));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// Both listing lists start closed, with `BtOp(2)` and `BtOp(3)` off. Checking one list unchecks
// the other, and unchecking the open list turns both buttons off again.
TEST_P(ConfigEditor, ListingListsOpenOneAtATime)
{
    auto dlg = open();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(dlg->ChkEdit(i)->isChecked());
        EXPECT_FALSE(dlg->EcrMapa(i)->isEnabled());
    }
    EXPECT_FALSE(dlg->BtOp(2)->isEnabled());
    EXPECT_FALSE(dlg->BtOp(3)->isEnabled());

    dlg->SSTab1()->setCurrentIndex(4);
    dlg->ChkEdit(0)->click();
    EXPECT_TRUE(dlg->EcrMapa(0)->isEnabled());
    EXPECT_TRUE(dlg->BtOp(2)->isEnabled());
    dlg->ChkEdit(1)->click();
    EXPECT_FALSE(dlg->ChkEdit(0)->isChecked());
    EXPECT_FALSE(dlg->EcrMapa(0)->isEnabled());
    EXPECT_TRUE(dlg->EcrMapa(1)->isEnabled());
    dlg->ChkEdit(1)->click();
    EXPECT_FALSE(dlg->EcrMapa(1)->isEnabled());
    EXPECT_FALSE(dlg->BtOp(2)->isEnabled());
    EXPECT_FALSE(dlg->BtOp(3)->isEnabled());
}

TEST(ListingLine, SixDigits)
{
    EXPECT_EQ(frmCFGRecolha::LinhaMapa(15), QStringLiteral("Nº 000015"));
    EXPECT_EQ(frmCFGRecolha::LinhaMapa(240010), QStringLiteral("Nº 240010"));
}

TEST_P(ConfigEditor, AddingListingNumbers)
{
    struct Case
    {
        int value;
        QStringList lines;
        int after;
        QString message;
    };
    // Each case opens a fresh dialog whose DT list holds only 3. Zero is refused with a message;
    // any other number is appended, selected at row 1, and the number field goes back to 0.
    const Case cases[] = {
        {0, {"Nº 000003"}, 0, QStringLiteral("Tem de indicar o nº do mapa/listagem.")},
        {240010, {"Nº 000003", "Nº 240010"}, 0, {}},
        {15, {"Nº 000003", "Nº 000015"}, 0, {}},
        {3, {"Nº 000003", "Nº 000003"}, 0, {}}, // a number already listed is added again
    };
    for (const Case &c : cases) {
        // A prompter for this case alone, so its `Messages` hold only what this case asked.
        ScriptedPrompter local;
        auto dlg = open();
        dlg->SSTab1()->setCurrentIndex(4);
        dlg->ChkEdit(1)->click();
        dlg->EditNum()->setValue(c.value);
        dlg->AdicionaMapa();
        EXPECT_EQ(Lines(dlg->EcrMapa(1)), c.lines) << c.value;
        EXPECT_EQ(dlg->EditNum()->value(), c.after) << c.value;
        EXPECT_EQ(local.Messages(), c.message.isEmpty() ? QStringList() : QStringList {c.message}) << c.value;
        if (c.message.isEmpty()) {
            EXPECT_EQ(dlg->EcrMapa(1)->currentRow(), 1) << c.value;
            EXPECT_EQ(dlg->EcrMapa(1)->item(1)->data(Qt::UserRole).toInt(), c.value);
        }
    }
}

// With no listing open, the number is ignored and stays in its field.
TEST_P(ConfigEditor, AddingWithNoListOpenDoesNothing)
{
    auto dlg = open();
    dlg->EditNum()->setValue(50);
    dlg->AdicionaMapa();
    EXPECT_EQ(dlg->EcrMapa(0)->count(), 2);
    EXPECT_EQ(dlg->EcrMapa(1)->count(), 1);
    EXPECT_EQ(dlg->EditNum()->value(), 50);
}

// Removing the last line selects the new last line; on an empty list a further remove only shows a
// message.
TEST_P(ConfigEditor, RemovingListingLines)
{
    auto dlg = open();
    dlg->SSTab1()->setCurrentIndex(4);
    dlg->ChkEdit(0)->click();
    dlg->EcrMapa(0)->setCurrentRow(1);
    dlg->RemoveMapa();
    EXPECT_EQ(Lines(dlg->EcrMapa(0)), (QStringList {"Nº 000015"}));
    EXPECT_EQ(dlg->EcrMapa(0)->currentRow(), 0); // the new last line
    dlg->RemoveMapa();
    EXPECT_EQ(dlg->EcrMapa(0)->count(), 0);
    EXPECT_EQ(dlg->EcrMapa(0)->currentRow(), -1);
    EXPECT_TRUE(prompter.asked.isEmpty());
    dlg->RemoveMapa();
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Não existem linhas para remover!")});
}

// A right press asks for the text colour starting from ButtonText, and a left click asks for the
// background starting from Blue. The third click finds no answer left, so it is cancelled.
TEST_P(ConfigEditor, LeftPressEditsTheBackColourRightPressTheTextColour)
{
    auto dlg = open();
    dlg->SSTab1()->setCurrentIndex(0);
    QLabel *parcial = dlg->CorSel(0);
    ASSERT_EQ(parcial->text(), QStringLiteral("Parcial"));

    prompter.colourAnswers = {{true, Red}};
    QTest::mousePress(parcial, Qt::RightButton);
    EXPECT_EQ(dlg->CorTexto(0), Red);
    EXPECT_EQ(dlg->CorFundo(0), Blue);
    EXPECT_EQ(coloursAsked().value(0), OleColor::ButtonText);

    prompter.colourAnswers = {{true, OleColor::Rgb(0, 255, 0)}};
    QTest::mouseClick(parcial, Qt::LeftButton);
    EXPECT_EQ(dlg->CorFundo(0), OleColor::Rgb(0, 255, 0));
    EXPECT_EQ(coloursAsked().value(1), Blue);

    // A cancelled colour dialog leaves the label as it was; the object is untouched until Aplicar.
    QTest::mouseClick(parcial, Qt::LeftButton);
    EXPECT_EQ(dlg->CorFundo(0), OleColor::Rgb(0, 255, 0));
    EXPECT_EQ(cfg.Cor(1), Blue);
    EXPECT_EQ(cfg.TextoCor(1), OleColor::ButtonText);
}

TEST_P(ConfigEditor, ATouchHeldOnAColourEditsTheTextColour)
{
    auto dlg = open();
    dlg->SSTab1()->setCurrentIndex(0);
    prompter.colourAnswers = {{true, Red}};
    // A left press that is held long enough triggers the hold, which asks for the text colour
    // rather than the background.
    QTest::mousePress(dlg->CorSel(0), Qt::LeftButton);
    // Held until the hold has asked for the colour, however late its timer fires.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !coloursAsked().isEmpty(); }, PacedMs(5000)));
    QTest::mouseRelease(dlg->CorSel(0), Qt::LeftButton);
    EXPECT_EQ(dlg->CorTexto(0), Red);
    EXPECT_EQ(dlg->CorFundo(0), Blue);
    EXPECT_EQ(coloursAsked().size(), 1);
}

// The editor asks the prompter, which opens the touch colour dialog, with the slot's stored
// value (a system colour as it is stored); never the toolkit's desktop colour dialog.
TEST_P(ConfigEditor, AColourSlotAsksTheTouchColourDialogForItsStoredValue)
{
    // Records any desktop colour dialog that opens; the list must stay empty.
    DesktopDialogWatch watch;
    auto dlg = open();
    dlg->SSTab1()->setCurrentIndex(0);
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    QLabel *parcial = dlg->CorSel(0);
    const qint32 green = OleColor::Rgb(150, 230, 150);
    prompter.asked.clear();
    // Only one answer is queued, so the second question, about the text colour, is cancelled.
    prompter.colourAnswers.push_back({true, green});
    QTest::mouseClick(parcial, Qt::LeftButton);
    // The text colour, cancelled.
    QTest::mousePress(parcial, Qt::RightButton);
    QTest::mouseRelease(parcial, Qt::RightButton);

    EXPECT_EQ(watch.seen, QStringList {});
    ASSERT_EQ(prompter.Count(QStringLiteral("AskColour")), 2);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("COR DE FUNDO: Parcial"));
    EXPECT_EQ(prompter.asked.at(0).code, Blue);
    EXPECT_EQ(prompter.asked.at(1).message, QStringLiteral("COR DO TEXTO: Parcial"));
    EXPECT_EQ(prompter.asked.at(1).code, OleColor::ButtonText);
    EXPECT_EQ(dlg->CorFundo(0), green);
    EXPECT_EQ(dlg->CorTexto(0), OleColor::ButtonText) << "cancelled: as it was";
}

// The colours a plant gives its work lines, as the demo terminals set them, are each one of
// the touch colour dialog's own swatches.
TEST(ColourChoice, TheDemoWorkLineColoursAreAmongTheSwatches)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteDemoCfgVorta(dir.path()));
    clsCfgVorta cfg;
    ASSERT_TRUE(cfg.LoadCfgRecolha(dir.path()));
    // Slots 4 to 7 hold the work-line colours; both background and text are checked. The failure
    // message reads a swatch count above the usual set as the colour being none of the usual ones.
    for (int slot = 4; slot <= 7; ++slot) {
        for (const qint32 colour : {cfg.Cor(slot), cfg.TextoCor(slot)}) {
            TouchColourDialog d({QStringLiteral("COR"), colour, nullptr});
            EXPECT_EQ(d.Swatches()->Swatches().size(), ColourSwatches::Usual().size())
                << "slot " << slot << ": " << colour << " is none of the usual colours";
        }
    }
}

TEST_P(ConfigEditor, AStationComboThatCannotLoadShowsItsErrorAndTheEditorStillOpens)
{
    // Without WorkPT both station combos fail to load; each shows one InfoBox, yet the dialog
    // opens and lists the stations the object holds.
    Db().Execute(QStringLiteral("DROP TABLE WorkPT"));
    auto dlg = open();
    EXPECT_EQ(dlg->EcrCombo()->count(), 0);
    EXPECT_EQ(dlg->EcrCbEmb()->count(), 0);
    ASSERT_EQ(prompter.Count(QStringLiteral("InfoBox")), 2);
    EXPECT_EQ(prompter.asked[0].detail, QStringLiteral("Marovell"));
    EXPECT_EQ(Lines(dlg->EcrList()), (QStringList {"CORTE", "SOLD"}));
}

TEST_P(ConfigEditor, TouchingANumberOpensTheKeypad)
{
    auto dlg = open();
    NumberAnswer a;
    a.Valido = true;
    a.ValorOUT = Currency(42.5); // halves go to the even number
    prompter.numberAnswers.push_back(a);
    // The keypad opens on a click on the line edit inside the spin box.
    QLineEdit *edit = dlg->EcrValor(3)->field()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    dlg->SSTab1()->setCurrentIndex(1);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(prompter.Count(QStringLiteral("AskNumber")), 1);
    EXPECT_EQ(dlg->EcrValor(3)->value(), 42);
}

// The listing number on the "Mapas" page: the pad shows the number the field holds (1000)
// and the operator types the listing's number in its place. Appended to it, "24010" became
// 100024010.
TEST_P(ConfigEditor, AListingNumberTypedOnThePadReplacesTheNumberShown)
{
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "the editor is the same on every engine";
    auto dlg = open();
    dlg->SSTab1()->setCurrentIndex(4);
    dlg->ChkEdit(0)->click();
    ASSERT_EQ(dlg->EditNum()->value(), 1000);
    QLineEdit *edit = dlg->EditNum()->field()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // The real prompter, so that a real `frmPedidoNum` opens; the scripted one is put back after
    // the click returns.
    WidgetPrompter real;
    Prompter::Install(&real);
    QString shown;
    // Zero-interval ticks run inside the pad's modal loop. The first tick that finds the pad
    // visible stops the timer, reads the pad's text, taps each digit's key and then Enter.
    QTimer typing;
    typing.setInterval(0);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        auto *pad = qobject_cast<frmPedidoNum *>(QApplication::activeModalWidget());
        if (!pad || !pad->isVisible())
            return;
        typing.stop();
        shown = pad->Texto();
        // Each digit is tapped on the key in the `Teclas` array whose caption starts with that
        // character.
        for (const QChar c : QStringLiteral("24010"))
            for (const NumericKeypadLayout::KeyDef &def : NumericKeypadLayout::Keys())
                if (def.array == NumericKeypadLayout::KeyArray::Teclas && QLatin1Char(def.caption[0]) == c)
                    QTest::mouseClick(pad->Teclado()->Tecla(def.index), Qt::LeftButton);
        QTest::mouseClick(pad->Teclado()->Outra(NumericKeypadLayout::Enter), Qt::LeftButton);
    });
    typing.start();
    QTest::mouseClick(edit, Qt::LeftButton);
    Prompter::Install(&prompter);
    EXPECT_EQ(shown, QStringLiteral("1000")) << "the pad opens on the field's number";
    EXPECT_EQ(dlg->EditNum()->value(), 24010);
}

// The editor's texts (the print models and the special listing's designation) are typed on the
// letters keyboard a touch on the field brings up: it lies inside the editor clear of the field
// it types into, with glove-sized keys, and its ENTER puts it away. A touch screen had no way to
// type them.
TEST_P(ConfigEditor, TextsAreTypedOnTheKeyboardATouchOnTheFieldBringsUp)
{
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "the editor is the same on every engine";
    auto dlg = open();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    MVTecladoIncCtrl *teclado = dlg->Teclado();
    ASSERT_NE(teclado, nullptr);
    EXPECT_FALSE(teclado->isVisible()) << "only a touch on a text brings it up";
    // Each entry is the page, the `EcrTxt` field index and the text typed into it.
    const std::tuple<int, int, const char *> campos[] = {{1, 0, "PX2"}, {2, 1, "LISTA"}, {2, 2, "GEM"}};
    for (const auto &[pagina, i, texto] : campos) {
        SCOPED_TRACE(i);
        dlg->SSTab1()->setCurrentIndex(pagina);
        QTest::qWait(0);
        QLineEdit *campo = dlg->EcrTxt(i);
        QTest::mouseClick(campo, Qt::LeftButton);
        ASSERT_TRUE(teclado->isVisible());
        // The keyboard's rectangle in dialog coordinates must lie inside the dialog and clear of
        // the field it types into.
        const QRect sitio(teclado->mapTo(dlg.get(), QPoint(0, 0)), teclado->size());
        EXPECT_TRUE(dlg->rect().contains(sitio));
        EXPECT_FALSE(sitio.intersects(QRect(campo->mapTo(dlg.get(), QPoint(0, 0)), campo->size())));
        EXPECT_EQ(GloveAudit(teclado), QStringList());
        // Selecting all makes the typed text replace the field's old value.
        campo->selectAll();
        TapKeys(*teclado, QString::fromLatin1(texto));
        // Compared in upper case, so the keyboard's letter case does not matter.
        EXPECT_EQ(campo->text().toUpper(), QString::fromLatin1(texto));
        if (const QString pasta = qEnvironmentVariable("VORTA_SCREENSHOT_DIR"); !pasta.isEmpty()) {
            EXPECT_TRUE(dlg->grab().save(QDir(pasta).filePath(QStringLiteral("frmConfigTeclado%1.png").arg(i))));
        }
        TapEnter(*teclado);
        EXPECT_FALSE(teclado->isVisible());
    }
    // A touch elsewhere puts it away too.
    QTest::mouseClick(dlg->EcrTxt(1), Qt::LeftButton);
    ASSERT_TRUE(teclado->isVisible());
    QTest::mouseClick(dlg->ChkAutoImpG(), Qt::LeftButton);
    EXPECT_FALSE(teclado->isVisible());
    // `Aplicar` carries the three typed texts into the object.
    dlg->Aplicar();
    EXPECT_EQ(cfg.ModeloPecas().toUpper(), QStringLiteral("PX2"));
    EXPECT_EQ(cfg.MapaEspDesign().toUpper(), QStringLiteral("LISTA"));
    EXPECT_EQ(cfg.ModeloGemeo().toUpper(), QStringLiteral("GEM"));
}

// A check box row of the editor is one target: a glove landing right of a short caption
// toggles it, as one on the box does. Only the box and its text reacted before.
TEST_P(ConfigEditor, TheWholeRowOfACheckBoxTogglesIt)
{
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "the editor is the same on every engine";
    auto dlg = open();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    const std::pair<int, QCheckBox *> rows[] = {
        {1, dlg->ChkGrupo()}, {2, dlg->chkImpLista()}, {3, dlg->chkExpedicao()}, {4, dlg->ChkEdit(1)}};
    for (const auto &[page, box] : rows) {
        SCOPED_TRACE(box->text().toStdString());
        dlg->SSTab1()->setCurrentIndex(page);
        QTest::qWait(0);
        // The row must be more than 20 px wider than its caption, so a click 6 px from the right
        // edge lands past the text.
        ASSERT_GT(box->width(), box->sizeHint().width() + 20) << "the row is wider than its caption";
        const bool before = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        EXPECT_NE(box->isChecked(), before);
    }
}

// Pictures of every tab for a person to look at, in $VORTA_SCREENSHOT_DIR (skipped when unset).
TEST_P(ConfigEditor, Screenshots)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    if (folder.isEmpty() || Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "VORTA_SCREENSHOT_DIR not set";
    // Colours set only so that the pictures show a range of them.
    cfg.setCor(3, OleColor::Rgb(255, 242, 204));
    cfg.setTextoCor(3, OleColor::Rgb(60, 40, 0));
    cfg.setCor(8, OleColor::Rgb(255, 200, 0));
    cfg.setCor(9, OleColor::Rgb(46, 70, 100));
    cfg.setTextoCor(9, OleColor::Rgb(255, 255, 255));
    cfg.setCor(16, OleColor::Rgb(120, 200, 120));
    cfg.setCor(17, OleColor::Rgb(90, 90, 90));
    cfg.setTextoCor(17, OleColor::Rgb(255, 255, 255));
    cfg.setCor(4, OleColor::Rgb(120, 200, 120));
    cfg.setCor(5, OleColor::Rgb(255, 220, 120));
    cfg.setCor(7, OleColor::Rgb(220, 80, 80));
    cfg.setTextoCor(7, OleColor::Rgb(255, 255, 255));
    auto dlg = open();
    dlg->EcrCombo()->setValue(QStringLiteral("EMB"));
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    const char *names[5] = {"Cores", "Configuracao", "Especiais", "Expedicao", "Mapas"};
    for (int i = 0; i < 5; ++i) {
        dlg->SSTab1()->setCurrentIndex(i);
        // Opens the first listing, so the Mapas picture shows an enabled list.
        if (i == 4)
            dlg->ChkEdit(0)->click();
        QTest::qWait(20);
        EXPECT_TRUE(
            dlg->grab().save(QDir(folder).filePath(QStringLiteral("frmConfig%1.png").arg(QLatin1String(names[i])))));
    }
}

// Every page of the editor fits a gloved hand and the smallest screen: targets of 9 mm at
// the touch scale, captions whole, nothing over its neighbour, the window within 800 x 600.
TEST_P(ConfigEditor, EveryPageFitsAGloveAndTheSmallestScreen)
{
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "the editor is the same on every engine";
    auto dlg = open();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    EXPECT_LE(dlg->width(), 800);
    EXPECT_LE(dlg->height(), 600);
    QStringList findings;
    for (int i = 0; i < dlg->SSTab1()->count(); ++i) {
        dlg->SSTab1()->setCurrentIndex(i);
        QTest::qWait(20);
        // Glove-size and clipped-caption findings, each labelled with its page.
        for (const QString &f : GloveAudit(dlg.get()) + ClippedCaptions(dlg.get()))
            findings << QStringLiteral("page %1: ").arg(i) + f;
    }
    EXPECT_EQ(findings, QStringList());
}

// Instantiates every `TEST_P` above once for each database engine.
VORTA_INSTANTIATE_ENGINES(ConfigEditor);

// --- Layout ---------------------------------------------------------------------------------

TEST(ConfigEditorLayout, MainRectsStayInsideTheWindowAndApart)
{
    // Coordinates are in twips. The main rectangles are relative to the client area, while
    // `heading` to `combo` are relative to the panel.
    const frmCFGRecolha::Arrangement a = frmCFGRecolha::Arrange();
    const QRectF client(QPointF(0, 0), a.client);
    for (const QRectF &r : {a.tabs, a.panel, a.ok, a.cancel})
        EXPECT_TRUE(client.contains(r)) << Show(r);
    EXPECT_FALSE(a.tabs.intersects(a.panel));
    EXPECT_FALSE(a.ok.intersects(a.cancel));
    EXPECT_FALSE(a.panel.intersects(a.ok));
    const QRectF panel(QPointF(0, 0), a.panel.size());
    const QList<QRectF> inside {a.heading, a.help, a.list, a.remove, a.add, a.combo};
    for (int i = 0; i < inside.size(); ++i) {
        EXPECT_TRUE(panel.contains(inside[i])) << i;
        for (int k = i + 1; k < inside.size(); ++k)
            EXPECT_FALSE(inside[i].intersects(inside[k])) << i << " and " << k;
    }
    // Touch targets at least 44 pixels (660 twips) each way.
    for (const QRectF &r : {a.ok, a.cancel, a.remove, a.add, a.combo})
        EXPECT_GE(std::min(r.width(), r.height()), 660) << Show(r);
}

TEST(ConfigEditorLayout, StackedRowsAndSplitRows)
{
    // Rows start at the area's top with the given heights and 50 between them: y = 200, 200 + 400
    // + 50 = 650, and 650 + 600 + 50 = 1300.
    const QList<QRectF> rows = frmCFGRecolha::StackRows(QRectF(100, 200, 3000, 5000), {400, 600, 600}, 50);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QRectF(100, 200, 3000, 400));
    EXPECT_EQ(rows[1], QRectF(100, 650, 3000, 600));
    EXPECT_EQ(rows[2], QRectF(100, 1300, 3000, 600));

    // The field of width 2000 sits at the right (x = 5000 - 2000 = 3000), and the caption takes
    // the rest minus the 100 gap, 2900.
    const frmCFGRecolha::RowSplit s = frmCFGRecolha::SplitRow(QRectF(0, 0, 5000, 600), 2000, 100);
    EXPECT_EQ(s.field, QRectF(3000, 0, 2000, 600));
    EXPECT_EQ(s.caption, QRectF(0, 0, 2900, 600));
    // With width 0 the caption takes the whole row, and the field is a null rectangle.
    const frmCFGRecolha::RowSplit whole = frmCFGRecolha::SplitRow(QRectF(0, 0, 5000, 600), 0);
    EXPECT_EQ(whole.caption, QRectF(0, 0, 5000, 600));
    EXPECT_TRUE(whole.field.isNull());
    // A field wider than the row takes the row.
    EXPECT_EQ(frmCFGRecolha::SplitRow(QRectF(0, 0, 1000, 600), 1e9).field, QRectF(0, 0, 1000, 600));
}

TEST(ConfigEditorLayout, EverySlotOnceInsideThePageWithoutOverlaps)
{
    const QSizeF page(7500, 7600);
    // Cells with slot 0 are headings, five of them; slots 1 to 18 must each appear once, with no
    // two cells overlapping.
    const QList<frmCFGRecolha::ColourCell> cells = frmCFGRecolha::ArrangeColours(page);
    QList<int> found;
    int headings = 0;
    for (const auto &c : cells) {
        if (c.slot == 0)
            ++headings;
        else
            found << c.slot;
        EXPECT_TRUE(QRectF(QPointF(0, 0), page).contains(c.rect)) << c.text.toStdString();
    }
    std::sort(found.begin(), found.end());
    QList<int> expected;
    for (int i = 1; i <= 18; ++i)
        expected << i;
    EXPECT_EQ(found, expected);
    EXPECT_EQ(headings, 5);
    for (int i = 0; i < cells.size(); ++i)
        for (int k = i + 1; k < cells.size(); ++k)
            EXPECT_FALSE(cells[i].rect.intersects(cells[k].rect))
                << cells[i].text.toStdString() << " / " << cells[k].text.toStdString();
    // "Parcial" is slot 1.
    const auto parcial =
        std::find_if(cells.begin(), cells.end(), [](const auto &c) { return c.text == QStringLiteral("Parcial"); });
    ASSERT_NE(parcial, cells.end());
    EXPECT_EQ(parcial->slot, 1);
}

TEST(ConfigEditorLayout, ListingPageKeepsTheNumberBetweenRemoveAndAdd)
{
    const QSizeF page(7500, 7600);
    // The number field sits between the remove and add buttons vertically, and the remove button
    // between the two lists horizontally.
    const frmCFGRecolha::ListingArrangement a = frmCFGRecolha::ArrangeListings(page);
    const QRectF all(QPointF(0, 0), page);
    for (const QRectF &r : {a.check[0], a.check[1], a.list[0], a.list[1], a.remove, a.number, a.add})
        EXPECT_TRUE(all.contains(r)) << Show(r);
    EXPECT_LT(a.remove.bottom(), a.number.top());
    EXPECT_LT(a.number.bottom(), a.add.top());
    EXPECT_LT(a.list[0].right(), a.remove.left());
    EXPECT_LT(a.remove.right(), a.list[1].left());
}

// --- Touch fields ---------------------------------------------------------------------------

TEST(TouchFields, SpinBoxKeepsAStoredValueOutsideItsRange)
{
    // Values outside the range are kept as set (-5, then 1000), and the minus button steps down
    // from the stored 1000 to 999.
    TouchSpinBox s;
    s.setRange(0, 100);
    s.setValue(-5);
    EXPECT_EQ(s.value(), -5);
    s.setValue(1000);
    EXPECT_EQ(s.value(), 1000);
    s.minusButton()->click();
    EXPECT_EQ(s.value(), 999);
}

TEST(TouchFields, SpinBoxButtonsAreSquareUpToAThirdOfTheWidth)
{
    // The button width is the smaller of the height and a third of the width: 300 / 3 = 100 gives
    // 44, 90 / 3 = 30 gives 30, and 0 gives 0.
    EXPECT_EQ(TouchSpinBox::ButtonWidth(300, 44), 44);
    EXPECT_EQ(TouchSpinBox::ButtonWidth(90, 44), 30);
    EXPECT_EQ(TouchSpinBox::ButtonWidth(0, 44), 0);
}

TEST(TouchFields, ComboValueByCode)
{
    // "corte " finds index 1, not CORTE at 0, while "emb" still finds EMB at 2; "XX" gives -1.
    const QList<TouchComboBox::Choice> choices {{"CORTE", "Corte"}, {"corte ", "Outro"}, {"EMB", "Embalagem"}};
    EXPECT_EQ(TouchComboBox::IndexOf(choices, QStringLiteral("corte ")), 1);
    EXPECT_EQ(TouchComboBox::IndexOf(choices, QStringLiteral("emb")), 2);
    EXPECT_EQ(TouchComboBox::IndexOf(choices, QStringLiteral("XX")), -1);

    TouchComboBox combo;
    combo.setChoices(choices);
    // A new combo has no valid choice, and setting an unknown code leaves it with none again, its
    // value empty.
    EXPECT_FALSE(combo.hasValidChoice());
    EXPECT_EQ(combo.value(), QString());
    combo.setValue(QStringLiteral("EMB"));
    EXPECT_TRUE(combo.hasValidChoice());
    EXPECT_EQ(combo.value(), QStringLiteral("EMB"));
    combo.setValue(QStringLiteral("XX"));
    EXPECT_FALSE(combo.hasValidChoice());
    EXPECT_EQ(combo.value(), QString());
}

} // namespace
