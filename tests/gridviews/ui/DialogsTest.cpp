/*
 * Drives the grid's view dialogs (sort, group, filter, find, columns and the saved-view manager)
 * against a GridView that Build fills with six columns over a three-row recordset from an
 * in-memory SQLite query. Each test points a dialog at the grid through grid, Obj or myGrelha,
 * calls Form_Load or shows it, and works its widgets or calls its handlers as a touch would. It
 * then reads the grid's CurrentLayout, SortKeys or Groups. A ScriptedPrompter in scope collects
 * the messages and answers the file and font questions, so the tests can count what the operator
 * would have been told. The ViewManager fixture repeats its cases on each database engine with the
 * view tables created, and the last tests audit target sizes for gloved hands and save pictures
 * when VORTA_SCREENSHOTS names a folder.
 */
#include "DesktopDialogWatch.h"
#include "EngineFixture.h"
#include "GloveAudit.h"
#include "KeyboardTaps.h"
#include "ScriptedPrompter.h"

#include "base/DestinoExportacao.h"
#include "base/MVGlobais.h"
#include "base/RegionalSettings.h"
#include "base/SchemaCatalogue.h"
#include "gridviews/FiltroColuna.h"
#include "gridviews/GridViewsSchema.h"
#include "gridviews/MV2004RotinasGrelha.h"
#include "gridviews/ui/frm2004Filtrar.h"
#include "gridviews/ui/frm2004Layout.h"
#include "gridviews/ui/frm2004Ordenar.h"
#include "gridviews/ui/frm2004Procurar.h"
#include "gridviews/ui/frm2004VerColunas.h"
#include "gridviews/ui/PreparaGrelha.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/GridView.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchSpinBox.h"
#include "touch/ui/ColourSwatches.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/MVVisto3D.h"
#include "touch/ui/TouchFontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QApplication>

namespace {

// Returns three rows, (1, Ana, 5, 0), (2, Rui, 3, 1) and (3, Bia, 9, 2), built from literal
// SELECTs so the database needs no table. The connection name is looked up before it is added, so
// every call after the first reuses the "dlgtest" connection instead of adding a second one under
// the same name.
Recordset Rows()
{
    QSqlDatabase db = QSqlDatabase::contains("dlgtest") ? QSqlDatabase::database("dlgtest")
                                                        : QSqlDatabase::addDatabase("QSQLITE", "dlgtest");
    db.setDatabaseName(":memory:");
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; a failure is reported and the function goes on with whatever the query yields.
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    // D holds 0, 1 and 2, one row per entry of the value list Build gives column D, and C holds 5,
    // 3 and 9 for the searches of the find test.
    EXPECT_TRUE(q.exec("SELECT 1 AS A, 'Ana' AS B, 5 AS C, 0 AS D UNION ALL SELECT 2, 'Rui', 3, 1"
                       " UNION ALL SELECT 3, 'Bia', 9, 2"));
    return Recordset::FromQuery(q);
}

// Columns A, B (hidden), C, D (value list), E (no width), F (kept out of filters).
void Build(GridView &g)
{
    // Added in this order, the columns take the positions the tests pass to AddSortKey and
    // AddGroup counting from one: A is 1, B 2, C 3, D 4, E 5, F 6; the sort test, for one, shows
    // key 3 as Coluna C.
    g.AddColumn("A", "Coluna A", "A", 900, GridDataType::Number);
    // AddColumn returns the column's layout by reference, so the hidden flag, the value list and
    // the qualifier are set on the grid's own entry.
    g.AddColumn("B", "Coluna B", "B", 1500).visible = false;
    g.AddColumn("C", "Coluna C", "C", 900, GridDataType::Number);
    GridColumnLayout &d = g.AddColumn("D", "Estado", "D", 900, GridDataType::Number);
    d.valueList = {{"Aberto", QVariant(0), ""}, {"Fechado", QVariant(1), ""}, {"Parado", QVariant(2), ""}};
    // With width 0 the group dialog and the columns table leave this column out (their tests
    // expect no "Sem largura" and five listed rows), while the sort dialog still offers it.
    g.AddColumn("E", "Sem largura", "A", 0);
    // With qualifier "-" the filter dialog does not offer F and drops any filter stored on it when
    // it applies.
    g.AddColumn("F", "Fora", "A", 800).sqlQualifier = "-";
    g.Refresh();
    g.SetRecordset(Rows());
}

// Item texts in combo order, so a comparison catches a column missing, added or out of place.
QStringList Items(QComboBox *cb)
{
    QStringList out;
    for (int i = 0; i < cb->count(); ++i)
        out << cb->itemText(i);
    return out;
}

} // namespace

// The two keys put Coluna C with order -1 in the first row and the hidden Coluna B with order 1 in
// the second; the third argument is the key's position. In row r the order is read from two option
// buttons, OptOrd(2r) for order 1 and OptOrd(2r+1) for order -1, as the checks on rows 0 and 1
// show.
TEST(SortDialog, ShowsKeysPerRowAndApplyReplacesThemWithoutGaps)
{
    GridView g;
    Build(g);
    g.AddSortKey(3, -1, 1);
    g.AddSortKey(2, 1, 2); // on the hidden column
    frm2004Ordenar dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // The hidden Coluna B is not offered, but the widthless E and the filter-excluded F are;
    // "(Nenhum)" at index 0 stands for no key.
    EXPECT_EQ(Items(dlg.cbField(0)),
              QStringList({"(Nenhum)", "Coluna A", "Coluna C", "Estado", "Sem largura", "Fora"}));
    EXPECT_EQ(dlg.cbField(0)->currentText(), "Coluna C");
    EXPECT_TRUE(dlg.OptOrd(1)->isChecked());
    EXPECT_EQ(dlg.cbField(1)->currentIndex(), 0) << "a key on a hidden column shows as (Nenhum)";
    EXPECT_TRUE(dlg.OptOrd(2)->isChecked());
    // Rows 0 and 2 end empty, row 1 takes Coluna A with its order left at 1, and row 3 takes
    // Estado with OptOrd(7), the second button of row 3, so order -1.
    dlg.cbField(0)->setCurrentIndex(0);
    dlg.cbField(1)->setCurrentIndex(1);
    dlg.cbField(3)->setCurrentIndex(3);
    dlg.OptOrd(7)->setChecked(true);
    // Applying replaces every old key and closes the gaps: the result is two keys in row order, A
    // (index 1, order 1) then Estado (index 4, order -1).
    dlg.Botao_Click(0);
    const QList<GridSortKey> keys = g.SortKeys();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].columnIndex, 1);
    EXPECT_EQ(keys[0].order, 1);
    EXPECT_EQ(keys[1].columnIndex, 4);
    EXPECT_EQ(keys[1].order, -1);
}

// Before Escape the single key on column 1 would show Coluna A in row 0; after it row 0 reads
// (Nenhum) while the dialog stays up.
TEST(SortDialog, EscEmptiesTheRowsAndStaysOpenCancelTouchesNothing)
{
    GridView g;
    Build(g);
    g.AddSortKey(1, 1, 1);
    frm2004Ordenar dlg;
    dlg.grid = &g;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.cbField(0)->currentIndex(), 0);
    // Cancel closes the dialog and leaves the grid's one key in place, so the rows Escape cleared
    // never reach the grid.
    dlg.Botao_Click(1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(g.SortKeys().size(), 1);
}

TEST(GroupDialog, OffersColumnsWithWidthAndCaptionAndReportsOk)
{
    GridView g;
    Build(g);
    g.AddGroup(2, -1, 1);
    frm2004Agrupar dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // Unlike the sort list, the hidden Coluna B is offered and the widthless Sem largura is not;
    // group position 2 shows as Coluna B.
    EXPECT_EQ(Items(dlg.cbField(0)), QStringList({"(Nenhum)", "Coluna A", "Coluna B", "Coluna C", "Estado", "Fora"}));
    EXPECT_EQ(dlg.cbField(0)->currentText(), "Coluna B");
    // Button 1 cancels: Ok stays false and the one group survives.
    dlg.Botao_Click(1);
    EXPECT_FALSE(dlg.Ok);
    EXPECT_EQ(g.Groups().size(), 1);
    frm2004Agrupar again;
    again.grid = &g;
    again.Form_Load();
    // On a fresh dialog button 2 empties the rows and button 0 applies them, so Ok turns true and
    // the grid ends with no group.
    again.Botao_Click(2);
    again.Botao_Click(0);
    EXPECT_TRUE(again.Ok);
    EXPECT_TRUE(g.Groups().isEmpty());
}

// Filters are stored on E and F before the dialog opens; neither column is offered, and applying
// clears both.
TEST(FilterDialog, OpensOnTheFirstOfferedColumnAndWritesRowOneOnApply)
{
    GridView g;
    Build(g);
    GridLayout l = g.CurrentLayout();
    l.ColumnByKey("F")->filterText = FiltroColuna::Codifica(2, 2, "1", "", 0);
    l.ColumnByKey("E")->filterText = FiltroColuna::Codifica(3, 2, "1", "", 0);
    g.ApplyLayout(l);
    frm2004Filtrar dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // Only A to D are offered: E (no width) and F (qualifier "-") are left out, while the hidden B
    // stays in.
    EXPECT_EQ(Items(dlg.cbField(0)), QStringList({"Coluna A", "Coluna B", "Coluna C", "Estado"}));
    // Row one opens on the first offered column with operator "No Intervalo ", the second row
    // unchecked and the first And/Or option selected.
    EXPECT_EQ(dlg.Operador(0)->currentText(), "No Intervalo ");
    EXPECT_FALSE(dlg.Check1(1)->isChecked());
    EXPECT_TRUE(dlg.Option1(0)->isChecked());
    // Applying the untouched first row writes Codifica(1, 0, "", "", -1) on A even with no value
    // typed, and removes the filters on E and F.
    dlg.Botao_Click(0);
    EXPECT_TRUE(dlg.Ok);
    const GridLayout out = g.CurrentLayout();
    EXPECT_EQ(out.ColumnByKey("A")->filterText, FiltroColuna::Codifica(1, 0, "", "", -1));
    EXPECT_EQ(out.ColumnByKey("F")->filterText, "") << "a filter on a column kept out is removed";
    EXPECT_EQ(out.ColumnByKey("E")->filterText, "");
}

TEST(FilterDialog, ValueListRowsStoreTheEntryValueAndReadBack)
{
    GridView g;
    Build(g);
    {
        frm2004Filtrar dlg;
        dlg.grid = &g;
        dlg.Form_Load();
        // Each programmatic change is followed by the test calling the matching handler itself, as
        // a touch would have raised it.
        dlg.Operador(0)->setCurrentIndex(2);
        dlg.Operador_Click(0);
        dlg.txtValor(0)->setText("3");
        dlg.cbField(0)->setCurrentIndex(2); // Coluna C
        dlg.cbField_LostFocus(0);
        // Checking Check1(1) and running its click handler opens the second row for use.
        dlg.Check1(1)->setChecked(true);
        dlg.Check1_Click(1);
        dlg.Option1(1)->setChecked(true); // Ou
        dlg.cbField(1)->setCurrentIndex(3); // Estado
        dlg.cbField_LostFocus(1);
        // Estado has a value list, so row 1 switches to a list of entries (bLista true) and hides
        // the free-text field.
        EXPECT_TRUE(dlg.bLista(1));
        EXPECT_TRUE(dlg.txtValor(1)->isHidden());
        dlg.Operador(1)->setCurrentIndex(2);
        dlg.Operador_Click(1);
        // Entry 2 is "Parado", whose value in Build is 2, so the stored filter for D carries "2"
        // rather than the caption.
        dlg.ListaValor(1)->setCurrentIndex(2);
        dlg.ListaValor_Click(1);
        dlg.Botao_Click(0);
    }
    const GridLayout l = g.CurrentLayout();
    // Row 0 gives Codifica(1, 2, "3", "", -1) on C and row 1 gives Codifica(2, 2, "2", "0", 1) on
    // D, the second carrying the Parado entry's value.
    EXPECT_EQ(l.ColumnByKey("C")->filterText, FiltroColuna::Codifica(1, 2, "3", "", -1));
    EXPECT_EQ(l.ColumnByKey("D")->filterText, FiltroColuna::Codifica(2, 2, "2", "0", 1));
    frm2004Filtrar again;
    again.grid = &g;
    // Reopening rebuilds both rows from the stored filterText: the column, the checked second row,
    // the Ou option, the Parado entry and the typed 3.
    again.Form_Load();
    EXPECT_EQ(again.cbField(1)->currentText(), "Estado");
    EXPECT_TRUE(again.Check1(1)->isChecked());
    EXPECT_TRUE(again.Option1(1)->isChecked());
    EXPECT_EQ(again.ListaValor(1)->currentText(), "Parado");
    EXPECT_EQ(again.txtValor(0)->text(), "3");
    // Button 2 cancels: Ok stays false and the layout compares equal to the one read above.
    again.Botao_Click(2);
    EXPECT_FALSE(again.Ok);
    EXPECT_EQ(g.CurrentLayout(), l);
    frm2004Filtrar clear;
    clear.grid = &g;
    clear.Form_Load();
    // Button 1 clears the filter of every column and counts as Ok.
    clear.Botao_Click(1);
    EXPECT_TRUE(clear.Ok);
    for (const GridColumnLayout &c : g.CurrentLayout().columns)
        EXPECT_EQ(c.filterText, "");
}

// Each case gets a fresh grid with a date column G, picks Coluna A or Entrega by the case name,
// types value and limit, and applies. A refused value must produce exactly one TouchMessage naming
// the fault, leave Ok false and write nothing; an accepted one writes a non-empty filter and says
// nothing. The cases show, for example, that a limit that is not a number is refused under
// operator 0 but passes under operator 2.
TEST(FilterDialog, AValueThatCannotFilterItsColumnIsToldAndTheDialogStays)
{
    struct Case
    {
        const char *name;
        int op;
        const char *value;
        const char *limit;
        bool refused;
    };
    const Case cases[] = {
        {"number_not_a_number", 2, "doze", "", true},
        {"number_limit_not_a_number", 0, "1", "x9", true},
        {"limit_unused_by_the_operator", 2, "1", "x9", false},
        {"number_contains_any_text", 1, "1-", "", false},
        {"date_not_a_date", 2, "ontem", "", true},
        {"date_day_first", 5, "29-02-2024", "", false},
        {"empty_values", 2, "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new prompter per case, declared before the dialog so it outlives it, holds only this
        // case's messages.
        ScriptedPrompter prompter;
        GridView g;
        Build(g);
        g.AddColumn("G", "Entrega", "G", 900, GridDataType::Date);
        g.Refresh();
        // A name starting "date" selects column G (Entrega) and the date message; every other case
        // uses Coluna A and the number message.
        const bool date = QByteArray(c.name).startsWith("date");
        frm2004Filtrar dlg;
        dlg.grid = &g;
        dlg.Form_Load();
        dlg.cbField(0)->setCurrentIndex(dlg.cbField(0)->findText(date ? "Entrega" : "Coluna A"));
        dlg.Operador(0)->setCurrentIndex(c.op);
        dlg.txtValor(0)->setText(c.value);
        dlg.txtLimite(0)->setText(c.limit);
        dlg.Botao_Click(0);
        // Read after applying in both branches; an empty text means nothing was written for the
        // column.
        const QString written = g.CurrentLayout().ColumnByKey(date ? "G" : "A")->filterText;
        if (c.refused) {
            EXPECT_FALSE(dlg.Ok);
            ASSERT_EQ(prompter.Count("TouchMessage"), 1);
            EXPECT_TRUE(
                prompter.asked.at(0).message.contains(date ? "não é uma data válida" : "não é um número válido"))
                << prompter.asked.at(0).message.toStdString();
            EXPECT_EQ(written, "");
        } else {
            EXPECT_TRUE(dlg.Ok);
            EXPECT_EQ(prompter.Count("TouchMessage"), 0);
            EXPECT_FALSE(written.isEmpty());
        }
    }
}

// The values of a search and of a filter are typed on the on-screen keyboard, into the
// field the operator touched last: a touch terminal has no other (the e-mail address picker
// of an export opens both for an operator).
TEST(FindDialog, ValuesAreTypedOnTheOnScreenKeyboardIntoTheFieldTouched)
{
    GridView g;
    Build(g);
    frm2004Procurar find;
    find.grid = &g;
    frm2004Filtrar filter;
    filter.grid = &g;
    // Shows the dialog, lets its own first focus settle, touches field, taps keys on the dialog's
    // "Teclado" keyboard, and checks that the text landed in field and not in other.
    const auto type = [](QDialog &dlg, QLineEdit *field, QLineEdit *other, const char *keys) {
        dlg.show();
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QCoreApplication::processEvents(); // the dialog's own first focus
        auto *keyboard = dlg.findChild<MVTecladoIncCtrl *>(QStringLiteral("Teclado"));
        ASSERT_NE(keyboard, nullptr) << "an on-screen keyboard";
        EXPECT_TRUE(keyboard->isVisible());
        // Made visible before the click, so the mouse can reach a field the dialog's current
        // operator may keep hidden.
        field->setVisible(true);
        // Both fields are cleared, so text typed into the wrong one would show up in other.
        field->clear();
        other->clear();
        QTest::mouseClick(field, Qt::LeftButton);
        TapKeys(*keyboard, QString::fromLatin1(keys));
        // Compared upper-cased, so the check holds whatever case the keyboard types in.
        EXPECT_EQ(field->text().toUpper(), QString::fromLatin1(keys));
        EXPECT_EQ(other->text(), QString());
    };
    type(find, find.txtValor(), find.txtLimite(), "AB");
    // In the filter the limit of row 0 is touched while its value field must stay empty, the
    // reverse pairing of the find case.
    type(filter, filter.txtLimite(0), filter.txtValor(0), "RUI");
}

TEST(FindDialog, SaysWhenTheRowStayedAndMovesWhenFound)
{
    GridView g;
    Build(g);
    // Row 1 and column index 3 (Coluna C) are current, so the dialog opens on Coluna C with
    // "Contem " and no message.
    g.SetCurrentRow(1);
    g.SetCurrentColumnIndex(3);
    frm2004Procurar dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    EXPECT_EQ(dlg.cbField()->currentText(), "Coluna C");
    EXPECT_EQ(dlg.Operador()->currentText(), "Contem ");
    EXPECT_TRUE(dlg.MSG()->isHidden());
    dlg.Operador()->setCurrentIndex(0); // "Maior ou Iqual a "
    dlg.txtValor()->setText("9");
    // Searching C >= 9 from row 1: row 1 has 5, row 2 has 3, row 3 has 9, so the grid moves to row
    // 3 and the message stays hidden.
    dlg.Botao_Click(0);
    EXPECT_EQ(g.CurrentRow(), 3);
    EXPECT_TRUE(dlg.MSG()->isHidden());
    // Repeating from row 3 finds no further match; the row stays 3 and MSG tells the operator the
    // position was kept.
    dlg.Botao_Click(0);
    EXPECT_EQ(g.CurrentRow(), 3);
    EXPECT_FALSE(dlg.MSG()->isHidden());
    EXPECT_EQ(dlg.MSG()->text(), QString::fromUtf8("  MANTEVE POSIÇÃO NA LISTA"));
    dlg.Operador()->setCurrentIndex(4); // "Iqual a "
    // In the find list index 2 is Estado, as the hidden Coluna B is not offered; it is a
    // value-list column, so the value comes from ListaValor, where entry 0 is Aberto with value 0,
    // held only by row 1.
    dlg.cbField()->setCurrentIndex(2); // Estado: searched by its text
    dlg.cbField_LostFocus();
    dlg.ListaValor()->setCurrentIndex(0);
    // Button 1 lands on row 1, the one row whose D equals 0.
    dlg.Botao_Click(1);
    EXPECT_EQ(g.CurrentRow(), 1);
    // An operator code outside the list translates to 0.
    EXPECT_EQ(frm2004Procurar::TraduzOperador(42), 0);
}

TEST(ColumnsDialog, FrozenCountCountsVisibleColumnsAndHiddenOnesBetween)
{
    GridView g;
    g.AddColumn("A", "A", "A");
    g.AddColumn("B", "B", "B").visible = false;
    g.AddColumn("C", "C", "C");
    g.AddColumn("D", "D", "D");
    GridLayout l = g.CurrentLayout();
    // Three frozen positions cover A, the hidden B and C.
    l.frozenColumns = 3;
    g.ApplyLayout(l);
    struct Case
    {
        int typed;
        int frozen;
    };
    // Each case types a count of visible columns and expects the stored count of positions: 2
    // visible (A, C) spans 3 positions with B between; 1 gives 2, so the hidden B right after A is
    // counted too; 0 freezes nothing.
    for (const Case c : {Case {2, 3}, Case {1, 2}, Case {0, 0}}) {
        frm2004VerColunas dlg;
        dlg.grid = &g;
        dlg.Form_Load();
        // Only the first case opens on the original 3 positions; later cases open on what the case
        // before stored.
        if (c.typed == 2) {
            EXPECT_EQ(dlg.Colunas()->value(), 2) << "three frozen positions, one hidden";
        }
        dlg.Colunas()->setValue(c.typed);
        dlg.botao_Click(0);
        EXPECT_EQ(g.CurrentLayout().frozenColumns, c.frozen) << c.typed;
    }
}

TEST(ColumnsDialog, NoVisibleColumnIsRefusedAndTheDialogStays)
{
    ScriptedPrompter prompter;
    GridView g;
    Build(g);
    const GridLayout before = g.CurrentLayout();
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // After btSel_Click(0) no column is left chosen, as the message that follows shows; applying
    // is then refused with one message while the layout keeps its columns and A stays visible.
    dlg.btSel_Click(0);
    dlg.botao_Click(0);
    ASSERT_EQ(prompter.Count("TouchMessage"), 1);
    EXPECT_EQ(prompter.asked.at(0).message, "Tem de seleccionar, pelo menos, uma coluna.");
    EXPECT_EQ(g.CurrentLayout().columns.size(), before.columns.size());
    EXPECT_TRUE(g.CurrentLayout().ColumnByKey("A")->visible);
}

TEST(ColumnsDialog, ApplyWritesColumnsTitlesOptionsAndHeights)
{
    GridView g;
    Build(g);
    GridLayout l = g.CurrentLayout();
    // The title is stored with a leading carriage return (QChar 13); the dialog shows it without
    // it, and Apply stores "Titulo" back bare.
    l.print.printerStrings = {QString(QChar(13)) + "Titulo", "0000000001", "Dir"};
    g.ApplyLayout(l);
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    EXPECT_EQ(dlg.Titulo(0)->text(), "Titulo");
    // chkResumo comes checked from the stored options string.
    EXPECT_TRUE(dlg.chkResumo()->isChecked());
    QTableWidget *t = dlg.GridEX1();
    // The listed rows are A, B, C, D and F; E, with width 0, is not listed.
    ASSERT_EQ(t->rowCount(), 5) << "the column without width is not listed";
    EXPECT_EQ(t->item(1, 0)->text(), "Coluna B") << "an empty description takes the caption";
    // Column 1 of the table is the visible flag and column 2 the title, so these make B visible
    // and retitle A.
    t->item(1, 1)->setCheckState(Qt::Checked);
    t->item(0, 2)->setText("Número");
    dlg.chkGrp(0)->setChecked(true);
    dlg.chkGrp(1)->setChecked(true);
    // chkGrp(0) and chkGrp(1) exclude each other: the click handler of 1 unchecks 0.
    dlg.chkGrp_Click(1);
    EXPECT_FALSE(dlg.chkGrp(0)->isChecked());
    dlg.optOri(1)->setChecked(true);
    // Heights are rounded half to even when applied: 285.5 goes to 286 and 284.5 to 284, each to
    // its even neighbour.
    dlg.AltRow()->setValue(285.5);
    dlg.AltCol()->setValue(284.5);
    dlg.botao_Click(0);
    const GridLayout out = g.CurrentLayout();
    EXPECT_EQ(out.ColumnByKey("A")->caption, "Número");
    EXPECT_TRUE(out.ColumnByKey("B")->visible);
    EXPECT_EQ(out.print.printerStrings[0], "Titulo");
    // The options string comes back 40 characters long, whatever length was stored.
    const QString opcoes = out.print.printerStrings[1];
    EXPECT_EQ(opcoes.size(), 40);
    EXPECT_TRUE(OpcaoActiva(opcoes, 1));
    EXPECT_TRUE(OpcaoActiva(opcoes, 3));
    EXPECT_FALSE(OpcaoActiva(opcoes, 2));
    EXPECT_TRUE(OpcaoActiva(opcoes, 10));
    EXPECT_EQ(out.rowHeight, 286);
    EXPECT_EQ(out.headerHeight, 284);
    EXPECT_EQ(dlg.Operacao, 0);
}

// The heights of the "Outros" page are numbers the operator reads: the terminal's decimal
// comma and dot grouping, whatever the machine's own locale (a decimal point under LANG=C),
// and what they show is what Aplicar takes.
TEST(ColumnsDialog, TheHeightsShowTheTerminalsDecimalComma)
{
    // The regional settings are set to Portuguese for pt_PT and reset at the end; only EXPECT
    // checks come between, so the reset runs even when one of them fails.
    RegionalSettings::SetCurrent(RegionalSettings::Portuguese(QLocale(QStringLiteral("pt_PT"))));
    GridView g;
    Build(g);
    GridLayout l = g.CurrentLayout();
    l.rowHeight = 285;
    l.headerHeight = 1000;
    g.ApplyLayout(l);
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // One decimal, a decimal comma and dot grouping: 285 shows as "285,0" and 1000 as "1.000,0".
    EXPECT_EQ(dlg.AltRow()->text(), QStringLiteral("285,0"));
    EXPECT_EQ(dlg.AltCol()->text(), QStringLiteral("1.000,0"));
    // Typed through the spin box's own line edit and committed with interpretText, so the text is
    // parsed as the operator's entry would be: "300,5" reads 300.5.
    dlg.AltRow()->findChild<QLineEdit *>()->setText(QStringLiteral("300,5"));
    dlg.AltRow()->interpretText();
    EXPECT_DOUBLE_EQ(dlg.AltRow()->value(), 300.5);
    // Applied, 300.5 becomes 300 (half to even) and the untouched 1000 stays 1000.
    dlg.botao_Click(0);
    EXPECT_EQ(g.CurrentLayout().rowHeight, 300);
    EXPECT_EQ(g.CurrentLayout().headerHeight, 1000);
    RegionalSettings::ResetToSystem();
}

// totalFunction 6 and alignment 3 are codes the lists tested below do not hold (functions 0 to 5
// and 7, alignments 0 to 2), so no combo can show them; the test expects Apply to keep them, and
// the listed code 4 on A as well.
TEST(ColumnsDialog, ApplyKeepsCodesTheListsDoNotShow)
{
    GridView g;
    Build(g);
    GridLayout l = g.CurrentLayout();
    GridColumnLayout *c = l.ColumnByKey("C");
    c->totalFunction = 6;
    c->headerAlignment = 3;
    c->textAlignment = 3;
    l.ColumnByKey("A")->totalFunction = 4;
    g.ApplyLayout(l);
    frm2004VerColunas dlg;
    // The grid reaches the dialog through Obj here instead of grid.
    dlg.Obj = &g;
    dlg.Form_Load();
    dlg.botao_Click(0);
    const GridLayout out = g.CurrentLayout();
    EXPECT_EQ(out.ColumnByKey("C")->totalFunction, 6);
    EXPECT_EQ(out.ColumnByKey("C")->headerAlignment, 3);
    EXPECT_EQ(out.ColumnByKey("C")->textAlignment, 3);
    EXPECT_EQ(out.ColumnByKey("A")->totalFunction, 4);
}

TEST(ColumnsDialog, ValueListsHoldTheirCodesInOrder)
{
    auto codes = [](const QList<frm2004VerColunas::ValorLista> &list) {
        QList<int> out;
        for (const auto &e : list)
            out << e.codigo;
        return out;
    };
    // Codes come in display order; entry 2 ("Média") carries code 3, so a list index is not its
    // code.
    EXPECT_EQ(codes(frm2004VerColunas::ListaFuncoes()), QList<int>({0, 2, 3, 1, 5, 4, 7}));
    EXPECT_EQ(codes(frm2004VerColunas::ListaAlinhamentoCab()), QList<int>({1, 0, 2}));
    EXPECT_EQ(codes(frm2004VerColunas::ListaAlinhamentoConteudo()), QList<int>({1, 0, 2}));
    EXPECT_EQ(frm2004VerColunas::ListaFuncoes().at(2).texto, QString::fromUtf8("Média"));
}

TEST(ColumnsDialog, SEtFontesGridPutsTheChosenFontsAndColoursOnTheGrid)
{
    GridView g;
    Build(g);
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // PerguntaFonte is replaced so the font question returns a fixed choice without opening any
    // dialog.
    dlg.PerguntaFonte = [](const frm2004VerColunas::Fonte &) {
        QFont f("Liberation Serif");
        f.setPointSizeF(14);
        f.setBold(true);
        // Rgb(0, 0, 255) is pure blue; the check below expects it stored as 0xFF0000, red in the
        // low byte and blue in the third, the OLE colour order.
        return std::optional<frm2004VerColunas::Fonte>({f, OleColor::Rgb(0, 0, 255), QString()});
    };
    // cmdfont_Click(1) takes the data font choice; it stays in the dialog until SEtFontesGrid puts
    // it on the grid.
    dlg.cmdfont_Click(1);
    EXPECT_EQ(g.CurrentLayout().dataFont.size, GridLayout().dataFont.size) << "nothing reaches the grid before";
    dlg.SEtFontesGrid();
    const GridLayout out = g.CurrentLayout();
    EXPECT_EQ(out.dataFont.name, "Liberation Serif");
    EXPECT_TRUE(out.dataFont.bold);
    EXPECT_EQ(out.dataColor, qint32(0xFF0000));
}

// Clicks at the centre of the widget's own rect, so the press lands inside even a small key.
void Tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The operator at the font keys: each question opens the touch font dialog, which `operate`
// works by touch.
class FontOperator : public ScriptedPrompter
{
public:
    // Records the request through the base class, so Count("AskFont") and asked.last().detail see
    // it, then shows a real TouchFontDialog on the request, lets operate work it and returns
    // whatever the dialog answers.
    FontAnswer AskFont(const FontRequest &request) override
    {
        ScriptedPrompter::AskFont(request);
        TouchFontDialog dlg(request);
        dlg.show();
        operate(dlg);
        return dlg.Answer();
    }
    // Must be set before any font key is tapped: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(TouchFontDialog &)> operate;
};

// Another family than the one shown, whichever the machine has; "" when it has no other.
QString TapAnotherFamily(TouchFontDialog &d)
{
    QListWidget *l = d.FamilyList();
    if (l->count() < 2)
        return {};
    // If the current row is 0 the second item is taken, otherwise the first, so the item always
    // differs from the one shown: current 0 picks item 1, current 4 picks item 0.
    QListWidgetItem *item = l->item(l->currentRow() == 0 ? 1 : 0);
    // Scrolled into view first, so its visual rect lies in the viewport when it is clicked.
    l->scrollToItem(item);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
    return item->text();
}

TEST(ColumnsDialog, AFontChosenByTouchReachesTheGridOnAplicarAndCancelarChangesNothing)
{
    // DesktopDialogWatch lists any desktop dialog that opens; the test expects the list to stay
    // empty.
    DesktopDialogWatch watch;
    FontOperator prompter;
    GridView g;
    Build(g);
    const GridLayout before = g.CurrentLayout();
    const qint32 green = OleColor::Rgb(150, 230, 150);
    QString family;
    // The operator picks another family, one point more, bold and the green swatch, then confirms.
    prompter.operate = [&](TouchFontDialog &d) {
        family = TapAnotherFamily(d);
        Tap(d.SizeField()->plusButton());
        Tap(d.Bold()->Botao());
        Tap(d.Colours()->KeyOf(green));
        Tap(d.ConfirmButton());
    };
    auto open = [&](frm2004VerColunas &dlg) {
        dlg.grid = &g;
        dlg.Form_Load();
        dlg.show();
        dlg.Tabs()->setCurrentIndex(1);
    };
    // The plus key adds one point to the size rounded half to even: a stored 8.25 would show as 8
    // and end at 9.
    const double size = Currency::RoundHalfEven(before.dataFont.size) + 1;
    {
        frm2004VerColunas dlg;
        open(dlg);
        // cmdfont1 is the data font key; its answer reaches the sample label lblcurrfont(1) at
        // once but reaches the grid only with Aplicar, botao(0).
        Tap(dlg.findChild<TouchButton *>(QStringLiteral("cmdfont1")));
        ASSERT_EQ(watch.seen, QStringList {}) << "no desktop font or colour dialog";
        ASSERT_FALSE(family.isEmpty()) << "the machine offers a second font family";
        EXPECT_EQ(dlg.lblcurrfont(1)->text(), frm2004VerColunas::LegendaFonte(size, family));
        EXPECT_EQ(g.CurrentLayout().dataFont, before.dataFont) << "nothing reaches the grid before Aplicar";
        Tap(dlg.botao(0));
    }
    // Italic and the header font, untouched by the choice, stay as before.
    GridLayout out = g.CurrentLayout();
    EXPECT_EQ(out.dataFont.name, family);
    EXPECT_EQ(out.dataFont.size, size);
    EXPECT_TRUE(out.dataFont.bold);
    EXPECT_EQ(out.dataFont.italic, before.dataFont.italic);
    EXPECT_EQ(out.dataColor, green);
    EXPECT_EQ(out.headerFont, before.headerFont);

    // The same choice for the column titles, then the dialog's Cancelar: the grid keeps its fonts.
    {
        frm2004VerColunas dlg;
        open(dlg);
        // cmdfont0 asks for the title font; Cancelar, botao(1), drops the choice and leaves the
        // header font and colour as they were.
        Tap(dlg.findChild<TouchButton *>(QStringLiteral("cmdfont0")));
        Tap(dlg.botao(1));
    }
    EXPECT_EQ(g.CurrentLayout().headerFont, out.headerFont);
    EXPECT_EQ(g.CurrentLayout().headerColor, out.headerColor);

    // The font dialog's CANCELAR: the sample stays as it was, and so does the grid after Aplicar.
    prompter.operate = [&](TouchFontDialog &d) {
        TapAnotherFamily(d);
        Tap(d.Italic()->Botao());
        Tap(d.Colours()->KeyOf(OleColor::Rgb(255, 0, 0)));
        Tap(d.CancelButton());
    };
    {
        frm2004VerColunas dlg;
        open(dlg);
        const QString caption = dlg.lblcurrfont(1)->text();
        const QFont font = dlg.lblcurrfont(1)->font();
        Tap(dlg.findChild<TouchButton *>(QStringLiteral("cmdfont1")));
        EXPECT_EQ(dlg.lblcurrfont(1)->text(), caption);
        EXPECT_EQ(dlg.lblcurrfont(1)->font(), font);
        // Aplicar after a cancelled font dialog writes back the data font and green chosen
        // earlier, unchanged.
        Tap(dlg.botao(0));
    }
    EXPECT_EQ(g.CurrentLayout().dataFont, out.dataFont);
    EXPECT_EQ(g.CurrentLayout().dataColor, green);

    // Three keys were tapped in all, and each asked through AskFont.
    EXPECT_EQ(prompter.Count(QStringLiteral("AskFont")), 3) << "every font key asks the touch font dialog";
    EXPECT_EQ(watch.seen, QStringList {});
}

// Confirming the font dialog without a touch keeps the font as the layout stores it: a name
// the screen draws with its metric twin ("Sans Serif", "Arial") stays that name, and the size
// between whole points stays.
TEST(ColumnsDialog, ConfirmingTheFontDialogUntouchedKeepsTheStoredFont)
{
    FontOperator prompter;
    prompter.operate = [](TouchFontDialog &d) { Tap(d.ConfirmButton()); };
    for (const QString &name : {QStringLiteral("Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Courier New")}) {
        GridView g;
        Build(g);
        GridLayout l = g.CurrentLayout();
        l.dataFont.name = name;
        // A size of 8.25 lies between whole points; with names the screen may draw under another
        // family, the test checks that nothing is changed on the way back.
        l.dataFont.size = 8.25;
        g.ApplyLayout(l);
        const GridFont before = g.CurrentLayout().dataFont;
        {
            frm2004VerColunas dlg;
            dlg.grid = &g;
            dlg.Form_Load();
            dlg.show();
            dlg.Tabs()->setCurrentIndex(1);
            Tap(dlg.findChild<TouchButton *>(QStringLiteral("cmdfont1")));
            // The request's detail carries the name the font dialog starts from, which the test
            // expects to be the stored name itself.
            EXPECT_EQ(prompter.asked.last().detail, name) << "the dialog starts from the stored name";
            Tap(dlg.botao(0));
        }
        EXPECT_EQ(g.CurrentLayout().dataFont, before) << name.toStdString();
    }
}

// The text colours go back to the grid as the layout stores them: the palette's (-1), a system
// colour, a plain one. Aplicar leaves the one nobody touched, and so does confirming the font
// dialog without choosing a colour.
TEST(ColumnsDialog, TheStoredTextColoursSurviveAplicarAndAnUntouchedFontDialog)
{
    FontOperator prompter;
    prompter.operate = [](TouchFontDialog &d) { Tap(d.ConfirmButton()); };
    // -1, a system colour and a plain RGB value; each must come back unchanged for the title
    // colour, touched by nothing, and for the data colour, whose font dialog was confirmed without
    // a colour pick.
    for (const qint32 stored : {qint32(-1), OleColor::WindowText, OleColor::Rgb(1, 2, 3)}) {
        GridView g;
        Build(g);
        GridLayout l = g.CurrentLayout();
        l.headerColor = stored;
        l.dataColor = stored;
        g.ApplyLayout(l);
        {
            frm2004VerColunas dlg;
            dlg.grid = &g;
            dlg.Form_Load();
            dlg.show();
            dlg.Tabs()->setCurrentIndex(1);
            Tap(dlg.findChild<TouchButton *>(QStringLiteral("cmdfont1")));
            Tap(dlg.botao(0));
        }
        EXPECT_EQ(g.CurrentLayout().headerColor, stored) << "Aplicar alone";
        EXPECT_EQ(g.CurrentLayout().dataColor, stored) << "the font dialog confirmed as it opened";
    }
}

// The samples of the two fonts show their stored text colours as the grid draws them: a system
// colour in the palette's colour, the palette's (-1) in its window text, a plain one as it is.
TEST(ColumnsDialog, TheFontSamplesShowTheStoredTextColours)
{
    GridView g;
    Build(g);
    GridLayout l = g.CurrentLayout();
    l.headerColor = OleColor::ButtonFace;
    l.dataColor = OleColor::Rgb(1, 2, 3);
    g.ApplyLayout(l);
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // The expected colour is the button face resolved through the dialog's own palette; the ASSERT
    // below keeps a stylesheet that shows plain black from passing the check.
    const QString face = OleColor::ToColor(OleColor::ButtonFace, dlg.palette()).name();
    ASSERT_NE(face, QColor(Qt::black).name()) << "a palette whose button face is not black";
    EXPECT_TRUE(dlg.lblcurrfont(0)->styleSheet().contains(face)) << dlg.lblcurrfont(0)->styleSheet().toStdString();
    EXPECT_TRUE(dlg.lblcurrfont(1)->styleSheet().contains(QColor(1, 2, 3).name()));

    l.headerColor = -1;
    g.ApplyLayout(l);
    frm2004VerColunas janela;
    janela.grid = &g;
    janela.Form_Load();
    // With -1 the title sample takes the window text colour of the dialog's palette.
    EXPECT_TRUE(
        janela.lblcurrfont(0)->styleSheet().contains(OleColor::ToColor(OleColor::WindowText, janela.palette()).name()));
}

TEST(ColumnsDialog, CardsShowOneCardPerColumnAndCarryTheEditsBothWays)
{
    GridView g;
    Build(g);
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    QTableWidget *t = dlg.GridEX1();
    // Edited in list mode, where row 0 is A and column 2 the title.
    t->item(0, 2)->setText("Nº");
    // btTab_Click switches to cards: the table turns round, so each listed column becomes a table
    // column (5) and each setting a row (9), with Titulo in row 1.
    dlg.btTab_Click();
    ASSERT_TRUE(dlg.Cartao());
    ASSERT_EQ(t->columnCount(), 5) << "a card per listed column";
    ASSERT_EQ(t->rowCount(), 9) << "its settings one under the other";
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), "Coluna A");
    EXPECT_EQ(t->verticalHeaderItem(1)->text(), "Titulo");
    EXPECT_EQ(t->item(1, 0)->text(), "Nº");
    // Card 2 is Coluna C; row 0 of card 1 is B's visible flag, so checking it makes B visible.
    t->item(1, 2)->setText("Quantidade");
    t->item(0, 1)->setCheckState(Qt::Checked);
    // An optional picture of the card view, taken only when VORTA_SCREENSHOTS names a folder.
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        dlg.resize(800, 600);
        dlg.show();
        QApplication::processEvents();
        EXPECT_TRUE(dlg.grab().save(folder + "/dialog-columns-cards.png"));
    }
    // Back in list mode the card edits sit where the list keeps them: C's title in row 2, column
    // 2, and B's flag in row 1, column 1.
    dlg.btTab_Click();
    EXPECT_FALSE(dlg.Cartao());
    EXPECT_EQ(t->item(2, 2)->text(), "Quantidade");
    EXPECT_EQ(t->item(1, 1)->checkState(), Qt::Checked);
    // Switched to cards again before Aplicar, so the edits must reach the grid from the card view
    // too.
    dlg.btTab_Click();
    dlg.botao_Click(0);
    const GridLayout out = g.CurrentLayout();
    EXPECT_EQ(out.ColumnByKey("A")->caption, "Nº");
    EXPECT_EQ(out.ColumnByKey("C")->caption, "Quantidade");
    EXPECT_TRUE(out.ColumnByKey("B")->visible);
}

TEST(ColumnsDialog, FontCaptionsRoundHalfToEven)
{
    // 8.25 rounds to 8; 10.5 and 11.5 sit half way and go to the even 10 and 12.
    EXPECT_EQ(frm2004VerColunas::LegendaFonte(8.25, "MS Sans Serif"), "8 pt. MS Sans Serif");
    EXPECT_EQ(frm2004VerColunas::LegendaFonte(10.5, "A"), "10 pt. A");
    EXPECT_EQ(frm2004VerColunas::LegendaFonte(11.5, "A"), "12 pt. A");
}

TEST(ColumnsDialog, ExportThenImportCarriesTheLayoutAndAForeignFileIsRefused)
{
    // ProgramFolder points at a temporary folder, so a refused export can be checked there; it is
    // reset to empty at the end.
    ScriptedPrompter prompter;
    QTemporaryDir programa;
    ProgramFolder::SetPath(programa.path());
    GridView g;
    Build(g);
    GridLayout l = g.CurrentLayout();
    l.ColumnByKey("C")->caption = "Exportada";
    g.ApplyLayout(l);
    {
        frm2004VerColunas dlg;
        dlg.grid = &g;
        dlg.Form_Load();
        // The operator's file goes to the export folder, never among the program's files.
        prompter.fileAnswers.push_back({true, programa.filePath("vista.CFS"), "vista.CFS", 1});
        dlg.ExportarVista_Click();
        // Choosing a path in the program's folder fails with the export failure message and leaves
        // no file.
        EXPECT_EQ(prompter.asked.last().message, "FALHA AO EXPORTAR CONFIGURAÇÃO");
        EXPECT_FALSE(QFile::exists(programa.filePath("vista.CFS")));
        // Each fileAnswers entry answers one file question in turn, so it is pushed before the
        // click it serves.
        prompter.fileAnswers.push_back({true, QDir(PastaExportacao()).filePath("vista.CFS"), "vista.CFS", 1});
        prompter.asked.clear();
        dlg.ExportarVista_Click();
        // Two questions: the file picker, whose detail is its start folder, and then the message
        // with the full path.
        ASSERT_EQ(prompter.asked.size(), 2);
        EXPECT_EQ(prompter.asked.at(0).detail, PastaExportacao()) << "the dialog starts in the export folder";
        // The operator is told where the file went, as the export screen tells it.
        EXPECT_EQ(prompter.asked.at(1).kind, "TouchMessage");
        EXPECT_EQ(prompter.asked.at(1).message, "Exportado para " + QDir(PastaExportacao()).filePath("vista.CFS"));
        dlg.botao_Click(1);
    }
    const QDir dir(PastaExportacao());
    GridLayout changed = g.CurrentLayout();
    changed.ColumnByKey("C")->caption = "Mudada";
    g.ApplyLayout(changed);
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // Importing the exported file puts back the caption "Exportada" over "Mudada".
    prompter.fileAnswers.push_back({true, dir.filePath("vista.CFS"), "vista.CFS", 1});
    dlg.ImportVista_Click();
    EXPECT_EQ(g.CurrentLayout().ColumnByKey("C")->caption, "Exportada");

    QFile foreign(dir.filePath("outro.CFS"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // A file with other content is refused with its own message and leaves the layout as it was.
    foreign.write("GridEX layout file");
    foreign.close();
    frm2004VerColunas third;
    third.grid = &g;
    third.Form_Load();
    prompter.fileAnswers.push_back({true, foreign.fileName(), "outro.CFS", 1});
    third.ImportVista_Click();
    EXPECT_EQ(prompter.asked.last().message, "O ficheiro não é uma configuração de grelha deste programa.");
    EXPECT_EQ(g.CurrentLayout().ColumnByKey("C")->caption, "Exportada");
    ProgramFolder::SetPath({});
}

// The view manager on both engines.
class ViewManager : public EngineTest
{
protected:
    // Creates the grid view tables with the SQL kind of the engine under test, puts the connection
    // text in TextoLigacao for the dialogs to reach the same database, and fills the grid; it
    // returns early when the engine is skipped.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        cls2004MotorSQL motor;
        motor.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue catalogue;
        AddGridViewTables(catalogue);
        catalogue.Create(Db(), motor);
        TextoLigacao = ConnectionText();
        Build(grid);
    }
    void TearDown() override
    {
        // Cleared so the next test starts without this test's connection text.
        TextoLigacao.clear();
        EngineTest::TearDown();
    }
    void List()
    {
        // Lists the views of form 305001 owned by CORTE or by ACMV in id order and selects the
        // first when there is one.
        combo.SetRowSource(Db().Query("SELECT * FROM Layout WHERE IdForm = 305001 AND (CodUsr = 'CORTE' OR CodUsr = "
                                      "'ACMV') ORDER BY IdLayout"),
                           "Desclayout", "IdLayout");
        if (combo.VisibleCount() > 0)
            combo.setCurrentIndex(0);
    }
    void Open(frm2004Layout &dlg)
    {
        // Fixed-name mode for the owner CORTE; Form_Load runs last, after the fields are set.
        dlg.bFixa = true;
        dlg.NomeVista = "CORTE";
        dlg.LocalUser = "CORTE";
        dlg.setMyIdForm(305001);
        dlg.myGrelha = &grid;
        dlg.myObj = &combo;
        dlg.Form_Load();
    }
    ScriptedPrompter prompter;
    GridView grid;
    DataCombo combo;
};

TEST_P(ViewManager, FixedNameWithoutViewsCreatesTheOwnersView)
{
    List();
    frm2004Layout dlg;
    Open(dlg);
    EXPECT_EQ(dlg.txtVista()->text(), "CORTE");
    // With no views only "Nova", BotaoN(2), is enabled: there is nothing to update or delete.
    EXPECT_FALSE(dlg.BotaoN(0)->isEnabled());
    EXPECT_FALSE(dlg.BotaoN(1)->isEnabled());
    EXPECT_TRUE(dlg.BotaoN(2)->isEnabled());
    // One row is stored for CORTE under the fixed name, its TxtLayout bytes decode to the grid's
    // current layout, and the combo shows and enables the new view.
    dlg.Botao_Click(2);
    const Recordset r = Db().Query("SELECT * FROM Layout");
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.Text("CodUsr"), "CORTE");
    EXPECT_EQ(r.Text("DescLayout"), "CORTE");
    EXPECT_EQ(GridLayout::FromText(GridLayout::TextFromBytes(r.Value("TxtLayout").toByteArray())),
              grid.CurrentLayout());
    EXPECT_EQ(combo.Text(), "CORTE");
    EXPECT_TRUE(combo.isEnabled());
}

TEST_P(ViewManager, SystemViewIsNeverUpdatedNorDeleted)
{
    // A view of ACMV with UsoLayout 0, the system view here; List selects it, being the only row.
    Db().InsertReturningId("INSERT INTO Layout (IdForm, UsoLayout, CodUsr, DescLayout, TxtLayout) VALUES (305001, 0, "
                           "'ACMV', 'Sistema', ?)",
                           {GridLayout::TextToBytes(grid.LayoutString())}, "IdLayout");
    List();
    {
        frm2004Layout dlg;
        Open(dlg);
        dlg.Botao_Click(0);
    }
    {
        frm2004Layout dlg;
        Open(dlg);
        dlg.Botao_Click(1);
    }
    // Update and delete are each refused with a message, and the ACMV row remains.
    ASSERT_EQ(prompter.Count("TouchMessage"), 2);
    EXPECT_EQ(prompter.asked.at(0).message, QString::fromUtf8("Não Pode Actualizar! Vista do Sistema."));
    EXPECT_EQ(prompter.asked.at(1).message, QString::fromUtf8("Não Pode Eliminar! Vista do Sistema."));
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Layout WHERE CodUsr = 'ACMV'").toInt(), 1);
}

// With a fixed name the owner keeps one view of his own beside the system views: "&Nova"
// makes it under the fixed name while he has none, and then it is his view in force, which
// "&Actualizar" brings up to date; a second one is not made.
TEST_P(ViewManager, WithSystemViewsTheOwnerKeepsOneViewOfHisOwnUnderTheFixedName)
{
    // Two system views first; Nova then makes CORTE's own under the fixed name, with txtVista
    // disabled.
    for (const char *nome : {"Sistema", "Sistema 2"})
        Db().InsertReturningId("INSERT INTO Layout (IdForm, UsoLayout, CodUsr, DescLayout, TxtLayout) VALUES (305001, "
                               "0, 'ACMV', ?, ?)",
                               {QString::fromLatin1(nome), GridLayout::TextToBytes(grid.LayoutString())}, "IdLayout");
    List();
    {
        frm2004Layout dlg;
        Open(dlg);
        EXPECT_EQ(dlg.txtVista()->text(), "CORTE");
        EXPECT_FALSE(dlg.txtVista()->isEnabled());
        ASSERT_TRUE(dlg.BotaoN(2)->isEnabled());
        dlg.Botao_Click(2);
    }
    const QVariant propria = Db().Scalar("SELECT IdLayout FROM Layout WHERE CodUsr = 'CORTE' AND DescLayout = 'CORTE'");
    ASSERT_TRUE(propria.isValid());
    // The combo is bound to the new view's id.
    EXPECT_EQ(combo.BoundText(), propria.toString());
    // The grid is changed so Actualizar has something new to write.
    grid.setColumnWidth(0, grid.columnWidth(0) + 40);
    {
        frm2004Layout dlg;
        Open(dlg);
        // With his view in place Nova is disabled, as the fixed name keeps one view.
        EXPECT_FALSE(dlg.BotaoN(2)->isEnabled()) << "a fixed name keeps one view";
        dlg.Botao_Click(0);
    }
    // Actualizar writes his row, not a system one, with no message, and the combo keeps his view.
    EXPECT_EQ(prompter.Count("TouchMessage"), 0) << prompter.Messages().join(u'\n').toStdString();
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Layout WHERE CodUsr = 'CORTE'").toInt(), 1);
    const QVariant guardada = Db().Scalar("SELECT TxtLayout FROM Layout WHERE CodUsr = 'CORTE'");
    EXPECT_EQ(GridLayout::FromText(GridLayout::TextFromBytes(guardada.toByteArray())), grid.CurrentLayout());
    EXPECT_EQ(combo.BoundText(), propria.toString());
}

// Where the station lets the operator name his views ("Pode Personalizar a Lista"), he names
// them on the on-screen keyboard, as a touch terminal has no other; a fixed name needs none.
TEST_P(ViewManager, AViewNamedByTheOperatorIsTypedOnTheKeyboard)
{
    List();
    {
        frm2004Layout dlg;
        Open(dlg);
        EXPECT_TRUE(dlg.Teclado()->isHidden()) << "the name is fixed";
    }
    // Without bFixa the name is free, and the keyboard is visible once the dialog is shown active.
    frm2004Layout dlg;
    dlg.LocalUser = "CORTE";
    dlg.setMyIdForm(305001);
    dlg.myGrelha = &grid;
    dlg.myObj = &combo;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_TRUE(dlg.Teclado()->isVisible());
    // The name field is touched and cleared before the keys, so the stored name is exactly what
    // was tapped; it is compared upper-cased.
    QTest::mouseClick(dlg.txtVista(), Qt::LeftButton);
    dlg.txtVista()->clear();
    TapKeys(*dlg.Teclado(), QStringLiteral("MESA"));
    dlg.Botao_Click(2);
    EXPECT_EQ(Db().Scalar("SELECT DescLayout FROM Layout WHERE CodUsr = 'CORTE'").toString().toUpper(), "MESA");
    EXPECT_EQ(prompter.Count("TouchMessage"), 0) << prompter.Messages().join(u'\n').toStdString();
}

TEST_P(ViewManager, OwnViewIsUpdatedAndDeleted)
{
    // The stored text "old" is not a layout; Actualizar replaces it with one that parses.
    Db().InsertReturningId("INSERT INTO Layout (IdForm, UsoLayout, CodUsr, DescLayout, TxtLayout) VALUES (305001, 0, "
                           "'CORTE', 'CORTE', ?)",
                           {GridLayout::TextToBytes(QStringLiteral("old"))}, "IdLayout");
    List();
    {
        frm2004Layout dlg;
        Open(dlg);
        dlg.Botao_Click(0);
    }
    const Recordset r = Db().Query("SELECT * FROM Layout");
    EXPECT_TRUE(GridLayout::FromText(GridLayout::TextFromBytes(r.Value("TxtLayout").toByteArray())).has_value());
    {
        frm2004Layout dlg;
        Open(dlg);
        dlg.Botao_Click(1);
    }
    // Eliminar removes the only view, the list is left empty and the combo is disabled.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Layout").toInt(), 0);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(prompter.Count("TouchMessage"), 0);
}

TEST_P(ViewManager, NewViewWithAnApostropheIsSelectedAsStored)
{
    Db().InsertReturningId("INSERT INTO Layout (IdForm, UsoLayout, CodUsr, DescLayout, TxtLayout) VALUES (305001, 0, "
                           "'CORTE', 'Primeira', ?)",
                           {GridLayout::TextToBytes(grid.LayoutString())}, "IdLayout");
    List();
    frm2004Layout dlg;
    Open(dlg);
    // bFixa is turned off after Form_Load, so the typed name is used rather than the fixed one.
    dlg.bFixa = false;
    dlg.txtVista()->setText("D'Avi");
    dlg.Botao_Click(2);
    const QVariant stored = Db().Scalar("SELECT IdLayout FROM Layout WHERE DescLayout <> 'Primeira'");
    ASSERT_TRUE(stored.isValid());
    EXPECT_EQ(combo.BoundText(), stored.toString());
    // The apostrophe comes back as an acute accent in the shown name, and the combo is bound to
    // the stored row's id.
    EXPECT_EQ(combo.Text(), QString::fromUtf8("D´Avi"));
}

// Runs the fixture's tests once per database engine.
VORTA_INSTANTIATE_ENGINES(ViewManager);

// Pictures of the grid and of each dialog for the documentation, written only when
// VORTA_SCREENSHOTS names a folder.
TEST(Screenshots, GridAndDialogs)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "VORTA_SCREENSHOTS is not set";
    // Shows the widget, lets it lay out, and saves it as folder/name.png.
    auto save = [&](QWidget &w, const char *name) {
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png"));
    };
    QSqlDatabase db = QSqlDatabase::contains("shots") ? QSqlDatabase::database("shots")
                                                      : QSqlDatabase::addDatabase("QSQLITE", "shots");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // 24 rows: this one and 23 more from the loop.
    QString sql = "SELECT 'Encomenda' AS DescTipo, 1001 AS Numero, 'Carpintaria Silva' AS Cliente, 'Porta 2F' AS "
                  "Designacao, '2024-03-05' AS DataX, 12.5 AS Qt, 0 AS MyState";
    const char *clientes[] = {"Carpintaria Silva", "Móveis Norte", "Obras & Cia", "Lar Doce Lar"};
    // For row i, every fifth is "Grupo", the number is 1001 + i, the day is 10 + i % 18 padded to
    // two digits, the quantity is i × 1.75 and the state i % 4 - 1. For i = 5: Grupo, 1006,
    // 2024-03-15, 8.75, state 0.
    for (int i = 1; i < 24; ++i)
        sql += QString(" UNION ALL SELECT '%1', %2, '%3', 'Posição %4', '2024-03-%5', %6, %7")
                   .arg(i % 5 == 0 ? "Grupo" : "Encomenda")
                   .arg(1001 + i)
                   .arg(QString::fromUtf8(clientes[i % 4]))
                   .arg(i)
                   .arg(10 + i % 18, 2, 10, QChar('0'))
                   .arg(i * 1.75)
                   .arg(i % 4 - 1);
    ASSERT_TRUE(q.exec(sql));
    GridView g;
    PreparaGrelha(g);
    g.resize(1000, 560);
    g.AddColumn("DescTipo", "Tipo", "DescTipo", 1200);
    g.AddColumn("Numero", "Nº", "Numero", 900, GridDataType::Number).format = "000000";
    g.AddColumn("Cliente", "Cliente", "Cliente", 2600);
    g.AddColumn("Designacao", "Designação", "Designacao", 2000);
    g.AddColumn("DataX", "Entrega", "DataX", 1300, GridDataType::Date).format = "dd-mm-yyyy";
    GridColumnLayout &qt = g.AddColumn("Qt", "Quantidade", "Qt", 1300, GridDataType::Number);
    qt.totalFunction = 2;
    qt.textAlignment = 2;
    qt.format = "#,##0.00";
    GridColumnLayout &st = g.AddColumn("MyState", "Estado", "MyState", 1600, GridDataType::Number);
    // The four entries cover the states -1 to 2 that i % 4 - 1 produces.
    st.valueList = {{"Em linha", QVariant(-1), ""},
                    {"No posto", QVariant(0), ""},
                    {"Em curso", QVariant(1), ""},
                    {"Feito", QVariant(2), ""}};
    g.Refresh();
    // A format style named ATRASO, which the handler gives every row with row % 7 == 3: rows 3,
    // 10, 17.
    g.AddFormatStyle({"ATRASO", qint32(0xC0C0FF), -1, 1});
    g.SetStyleHandler([](int row, GridTreeModel::RowStyle &s) {
        if (row % 7 == 3)
            s.row = "ATRASO";
    });
    g.SetRecordset(Recordset::FromQuery(q));
    // With the 1-based positions seen in the group test, the grid groups by Tipo and then by
    // Cliente.
    g.AddGroup(1, 1, 1);
    g.AddGroup(3, 1, 2);
    GridLayout l = g.CurrentLayout();
    // A totals row and taller rows are set through the layout on top of the groups.
    l.totalsRow = 2;
    l.rowHeight = 420;
    g.ApplyLayout(l);
    // The second top-level row is collapsed, so the picture shows both states.
    g.collapse(g.model()->index(1, 0));
    save(g, "grid");

    frm2004VerColunas cols;
    cols.grid = &g;
    save(cols, "dialog-columns");
    cols.Tabs()->setCurrentIndex(1);
    save(cols, "dialog-columns-page");
    frm2004Filtrar filtro;
    filtro.grid = &g;
    save(filtro, "dialog-filter");
    frm2004Ordenar ordem;
    ordem.grid = &g;
    save(ordem, "dialog-sort");
    frm2004Agrupar grupos;
    grupos.grid = &g;
    save(grupos, "dialog-group");
    g.SetCurrentRow(2);
    frm2004Procurar procura;
    procura.grid = &g;
    save(procura, "dialog-find");
    DataCombo combo;
    frm2004Layout vistas;
    vistas.bFixa = true;
    vistas.NomeVista = "CORTE";
    vistas.LocalUser = "CORTE";
    vistas.myGrelha = &g;
    vistas.myObj = &combo;
    // In scope while the view dialog is shown, so any question it asks is answered by the script.
    ScriptedPrompter quiet;
    save(vistas, "dialog-views");
}

// Every view dialog over a main window of the plants' two screen sizes, audited for gloved
// hands: every target 9 mm at the touch scale, captions whole, nothing over its neighbour,
// the dialog no larger than the screen. With VORTA_SCREENSHOTS set, their pictures are
// saved there for a person to look at.
TEST(GloveFit, ViewDialogsAtBothScreenSizes)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    ScriptedPrompter quiet;
    // Findings are collected rather than failed at once, so one run lists every problem at both
    // sizes.
    QStringList findings;
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // The main window, sized to the screen, is the parent of every dialog audited below.
        QWidget main;
        main.resize(size);
        main.show();
        GridView g(&main);
        Build(g);
        g.SetCurrentRow(1);
        // Shows and waits, gathers GloveAudit and ClippedCaptions findings tagged with the
        // dialog's name, adds one when the dialog exceeds the screen, saves a picture if asked,
        // and hides the dialog before the next.
        auto audit = [&](QDialog &w, const QString &name) {
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            QApplication::processEvents();
            for (const QString &f : GloveAudit(&w) + ClippedCaptions(&w))
                findings << name + QStringLiteral(": ") + f;
            if (w.width() > size.width() || w.height() > size.height())
                findings << name + QStringLiteral(": larger than the screen, %1 x %2").arg(w.width()).arg(w.height());
            if (!folder.isEmpty()) {
                EXPECT_TRUE(w.grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name, tag)));
            }
            w.hide();
        };
        frm2004VerColunas cols(&main);
        cols.grid = &g;
        audit(cols, QStringLiteral("dialog-columns"));
        // Page 0 was audited just above; each further page of the tabs is audited on its own.
        for (int page = 1; page < cols.Tabs()->count(); ++page) {
            cols.Tabs()->setCurrentIndex(page);
            audit(cols, QStringLiteral("dialog-columns-page%1").arg(page));
        }
        frm2004Filtrar filtro(&main);
        filtro.grid = &g;
        filtro.show();
        // The second filter row is turned on so its widgets are audited too.
        filtro.Check1(1)->click();
        audit(filtro, QStringLiteral("dialog-filter"));
        frm2004Ordenar ordem(&main);
        ordem.grid = &g;
        audit(ordem, QStringLiteral("dialog-sort"));
        frm2004Agrupar grupos(&main);
        grupos.grid = &g;
        audit(grupos, QStringLiteral("dialog-group"));
        frm2004Procurar procura(&main);
        procura.grid = &g;
        audit(procura, QStringLiteral("dialog-find"));
        DataCombo combo;
        frm2004Layout vistas(&main);
        // Free naming, so the on-screen keyboard is part of the audit.
        vistas.bFixa = false;
        vistas.LocalUser = QStringLiteral("CORTE");
        vistas.myGrelha = &g;
        vistas.myObj = &combo;
        vistas.setChangeSYS(true);
        audit(vistas, QStringLiteral("dialog-views"));
    }
    EXPECT_EQ(findings, QStringList());
}

// The grid's settings are typed on the on-screen keyboard: a touch on a page's title brings it
// up clear of the field, and so does a cell of the columns table opened for editing; its ENTER
// gives the field its Enter (the cell keeps what was typed) and puts the keyboard away.
TEST(ColumnsDialog, TitlesAndCellsAreTypedOnTheKeyboardATouchBringsUp)
{
    ScriptedPrompter quiet;
    GridView g;
    Build(g);
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    MVTecladoIncCtrl *teclado = dlg.Teclado();
    ASSERT_NE(teclado, nullptr);
    EXPECT_FALSE(teclado->isVisible()) << "only a touch on a text brings it up";
    dlg.Tabs()->setCurrentIndex(1);
    // One pass through the event loop after the page change, before the title is touched.
    QTest::qWait(0);
    QLineEdit *titulo = dlg.Titulo(0);
    QTest::mouseClick(titulo, Qt::LeftButton);
    ASSERT_TRUE(teclado->isVisible());
    // The keyboard's rectangle in dialog coordinates, which must lie inside the dialog and clear
    // of the field being typed.
    const QRect sitio(teclado->mapTo(&dlg, QPoint(0, 0)), teclado->size());
    EXPECT_TRUE(dlg.rect().contains(sitio));
    EXPECT_FALSE(sitio.intersects(QRect(titulo->mapTo(&dlg, QPoint(0, 0)), titulo->size())));
    TapKeys(*teclado, QStringLiteral("MAPA"));
    EXPECT_EQ(titulo->text().toUpper(), QStringLiteral("MAPA"));
    // Enter puts the keyboard away.
    TapEnter(*teclado);
    EXPECT_FALSE(teclado->isVisible());

    dlg.Tabs()->setCurrentIndex(0);
    QTest::qWait(0);
    auto *tabela = dlg.findChild<QTableWidget *>();
    ASSERT_NE(tabela, nullptr);
    // The title column is found by its header text, so the check holds wherever the table puts it;
    // the last match wins.
    int coluna = -1;
    for (int c = 0; c < tabela->columnCount(); ++c)
        if (tabela->horizontalHeaderItem(c) && tabela->horizontalHeaderItem(c)->text() == QStringLiteral("Titulo"))
            coluna = c;
    ASSERT_GE(coluna, 0);
    QTableWidgetItem *celula = tabela->item(0, coluna);
    ASSERT_NE(celula, nullptr);
    tabela->scrollToItem(celula);
    tabela->setFocus();
    // As a double tap on the cell opens it.
    tabela->editItem(celula);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the cell opens for editing";
    ASSERT_TRUE(teclado->isVisible());
    // The cell's old text is selected so the tapped keys replace it.
    editor->selectAll();
    TapKeys(*teclado, QStringLiteral("NOVO"));
    EXPECT_EQ(editor->text().toUpper(), QStringLiteral("NOVO"));
    TapEnter(*teclado);
    EXPECT_FALSE(teclado->isVisible());
    QTest::qWait(0); // the table commits a cell on Enter once back in the event loop
    EXPECT_EQ(celula->text().toUpper(), QStringLiteral("NOVO"));
}

// A link put at the layout file's name after the name was judged is replaced by the file,
// and the program's file it pointed to stays as it was.
TEST(ColumnsDialog, TheLayoutExportReplacesALinkPutAtItsNameAndLeavesTheLinkedFile)
{
    ScriptedPrompter prompter;
    QTemporaryDir programa;
    ProgramFolder::SetPath(programa.path());
    const QString impetiq = programa.filePath("IMPETIQ.txt");
    {
        QFile f(impetiq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The program's own file, whose content must be intact at the end.
        f.write("PRINTER=etiq.prn\r\n");
    }
    GridView g;
    Build(g);
    frm2004VerColunas dlg;
    dlg.grid = &g;
    dlg.Form_Load();
    // The export folder is created first, so the chosen path exists for the link to be put at.
    ASSERT_TRUE(CriaPastaExportacao());
    const QString vista = QDir(PastaExportacao()).filePath("vista.CFS");
    prompter.fileAnswers.push_back({true, vista, "vista.CFS", 1});
    // The hook runs between judging the name and writing the file; here it puts a symbolic link to
    // IMPETIQ.txt at the chosen path. It is reset right after the export, so no later export runs
    // it.
    DefineIntervaloGravacaoExportacao([&](const QString &caminho) { QFile::link(impetiq, caminho); });
    dlg.ExportarVista_Click();
    DefineIntervaloGravacaoExportacao({});
    EXPECT_EQ(prompter.asked.last().message, "Exportado para " + vista);
    QFile f(impetiq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The linked file keeps its bytes, and the path holds a file, not a link.
    EXPECT_EQ(f.readAll(), QByteArray("PRINTER=etiq.prn\r\n"));
    EXPECT_FALSE(QFileInfo(vista).isSymLink());
    dlg.botao_Click(1);
    ProgramFolder::SetPath({});
}
