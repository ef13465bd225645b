/*
 * Tests how cls2004ViewGrelha finds a screen's stored views in Layout for an owner, lists them in
 * a bound combo and applies the chosen one to a live grid. ConfiguraGrelha and ConfiguraPagina are
 * also tested on their own. The fixture's combo change handler calls SetLayout and then
 * ConfiguraGrelha, so opening the view form loads the first view onto the grid. Named gives each
 * stored view its own Cliente caption, so a test can tell which view reached the grid.
 */
#include "ViewsFixture.h"

#include "config/ConfigBase.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/FiltroColuna.h"
#include "gridviews/cls2004ViewGrelha.h"
#include "platform/system/Printers.h"

namespace {

GridLayout Named(const QString &caption)
{
    GridLayout l = ViewsTest::LiveColumns();
    l.ColumnByKey("Cliente")->caption = caption;
    return l;
}

class ViewController : public ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        if (IsSkipped())
            return;
        live = PlainLayoutHost(LiveColumns());
        combo.onChange = [this] {
            // The screens' change handler: load the chosen view, then the list.
            if (vista.SetLayout(combo.BoundText()) && vista.Activa())
                vista.ConfiguraGrelha();
        };
        // The screen id is set first because setIdForm clears the owner.
        vista.setIdForm(305001);
        vista.setGrelha(&live);
        vista.setCombo(&combo);
        vista.setAdoCn(&Db());
    }

    PlainLayoutHost live;
    PlainBoundList combo;
    cls2004ViewGrelha vista;
};

} // namespace

// The owner's own views come first, so that a view he saved is the one a screen opens with,
// ahead of the system views; each kind by id.
TEST_P(ViewController, OwnerSeesItsOwnViewsFirstThenTheSystemViews)
{
    const qint64 acmv = StoreView(305001, "ACMV", "Sistema", Named("Sistema").ToText());
    const qint64 own = StoreView(305001, "CORTE", "CORTE", Named("Minha").ToText());
    StoreView(305001, "MONT", "MONT", Named("Outra").ToText());
    StoreView(305002, "CORTE", "Outro ecrã", Named("Ecra").ToText());
    vista.setLocalUser(" CORTE ");
    ASSERT_TRUE(vista.OpenLayoutForm());
    // Only the owner's views and the system views of this screen are listed, and the owner " CORTE
    // " is trimmed to match "CORTE". MONT's view and the other screen's view are left out.
    EXPECT_EQ(combo.Values(), QStringList({QString::number(own), QString::number(acmv)}));
    EXPECT_EQ(combo.Texts(), QStringList({"CORTE", "Sistema"}));
    EXPECT_TRUE(combo.IsEnabled());
    EXPECT_TRUE(vista.Activa());
    // The first listed view becomes the view in force.
    EXPECT_EQ(vista.IdLayout(), own);
    // The combo's change loaded the first view onto the live grid.
    EXPECT_EQ(live.CurrentLayout().ColumnByKey("Cliente")->caption, "Minha");
}

TEST_P(ViewController, BlankOwnerIsTheLoggedInOperator)
{
    StoreView(305001, "ANA", "ANA", Named("Da Ana").ToText());
    // The blank owner is filled from the logged-in code when the form opens. The code is cleared
    // afterwards so later tests start without one.
    UserTarvo().setCODIGO("ANA");
    vista.setLocalUser("CORTE");
    vista.setIdForm(305001); // setting the screen id clears the owner
    EXPECT_EQ(vista.LocalUser(), "");
    ASSERT_TRUE(vista.OpenLayoutForm());
    EXPECT_EQ(vista.LocalUser(), "ANA");
    EXPECT_EQ(live.CurrentLayout().ColumnByKey("Cliente")->caption, "Da Ana");
    UserTarvo().setCODIGO("");
}

TEST_P(ViewController, OwnerWithoutViewsGetsADisabledComboAndNoView)
{
    StoreView(305001, "MONT", "MONT", Named("Outra").ToText());
    vista.setLocalUser("CORTE");
    // With no view for this owner and screen, opening fails, the combo is disabled and view mode
    // stays off.
    EXPECT_FALSE(vista.OpenLayoutForm());
    EXPECT_FALSE(combo.IsEnabled());
    EXPECT_FALSE(vista.Activa());
    // The first list load takes the grid's own layout as the view in force.
    vista.setStringLayout(live.CurrentLayout().ToText());
    EXPECT_TRUE(vista.Activa());
}

TEST_P(ViewController, OwnerCodeWithAnApostropheIsWrittenAsALiteral)
{
    // The owner is stored with an acute accent, and the owner given with an apostrophe still
    // matches that row without an SQL error.
    StoreView(305001, QString::fromUtf8("O´K"), "V", Named("Apostrofo").ToText());
    vista.setLocalUser("O'K");
    ASSERT_TRUE(vista.OpenLayoutForm());
    EXPECT_EQ(combo.VisibleCount(), 1);
    EXPECT_EQ(prompter.Count("ErrorBox"), 0);
}

TEST_P(ViewController, SetLayoutFindsAnyViewByIdAndRefusesAnEmptyId)
{
    StoreView(305001, "CORTE", "CORTE", Named("Minha").ToText());
    const qint64 other = StoreView(309999, "MONT", "MONT", Named("Doutro").ToText());
    vista.setLocalUser("CORTE");
    ASSERT_TRUE(vista.OpenLayoutForm());
    EXPECT_FALSE(vista.SetLayout(QString()));
    EXPECT_TRUE(vista.Activa()) << "an empty combo value changes nothing";
    // Any stored view id loads, even one for another screen and another owner.
    EXPECT_TRUE(vista.SetLayout(QString::number(other)));
    vista.ConfiguraGrelha();
    EXPECT_EQ(live.CurrentLayout().ColumnByKey("Cliente")->caption, "Doutro");
    // An id with no row fails and switches view mode off.
    EXPECT_FALSE(vista.SetLayout(QString("999999")));
    EXPECT_FALSE(vista.Activa());
    EXPECT_FALSE(vista.SetLayout(QString::number(other))) << "nothing loads while the view mode is off";
}

TEST_P(ViewController, ActivarVistaFixesTheComboOnTheNamedView)
{
    StoreView(305001, "ACMV", "CORTE", Named("Sistema").ToText());
    const qint64 own = StoreView(305001, "CORTE", "CORTE", Named("Minha").ToText());
    StoreView(305001, "CORTE", "Outra", Named("Outra").ToText());
    vista.setLocalUser("CORTE");
    ASSERT_TRUE(vista.OpenLayoutForm());
    QString name = "CORTE";
    bool special = false;
    // ActivarVista picks the view by name and fixes the combo on it: view mode is on, but the
    // combo ends up disabled.
    ASSERT_TRUE(vista.ActivarVista(name, special));
    // Two views share the name: the first by id wins, and the combo lists both.
    EXPECT_NE(vista.IdLayout(), own);
    EXPECT_EQ(combo.VisibleCount(), 2);
    EXPECT_FALSE(combo.IsEnabled());
    EXPECT_TRUE(vista.Activa());
}

TEST_P(ViewController, FailedActivarVistaKeepsTheViewInForceAndItsCondition)
{
    GridLayout filtered = Named("Filtrada");
    filtered.ColumnByKey("Qt")->filterText = FiltroColuna::Codifica(1, 2, "3", "", -1);
    StoreView(305001, "CORTE", "CORTE", filtered.ToText());
    vista.setLocalUser("CORTE");
    ASSERT_TRUE(vista.OpenLayoutForm());
    const QString before = vista.SQLFiltro();
    ASSERT_FALSE(before.isEmpty());
    QString name = "Inexistente";
    bool special = false;
    // A name with no view changes nothing: the view in force, its condition and the enabled combo
    // all stay.
    EXPECT_FALSE(vista.ActivarVista(name, special));
    EXPECT_TRUE(vista.Activa());
    EXPECT_EQ(vista.SQLFiltro(), before);
    EXPECT_TRUE(combo.IsEnabled());
}

TEST_P(ViewController, SpecialActivationWithoutTheViewEmptiesAndDisablesTheCombo)
{
    StoreView(30010, "EMAIL", "Lista A", Named("A").ToText());
    vista.setIdForm(30010);
    vista.setLocalUser("EMAIL");
    QString name = "Lista B";
    bool special = true;
    // With no view of that name and no earlier OpenLayoutForm, special activation leaves the combo
    // empty and disabled.
    EXPECT_FALSE(vista.ActivarVista(name, special));
    EXPECT_EQ(combo.VisibleCount(), 0);
    EXPECT_FALSE(combo.IsEnabled());
}

TEST_P(ViewController, SpecialActivationOfAListWithoutAViewDropsThePreviousListsView)
{
    // The address picker opens list A (filtered), then list B, which has no view.
    GridLayout filtered = Named("A");
    filtered.ColumnByKey("Cliente")->filterText = FiltroColuna::Codifica(1, 2, "Ana", "", -1);
    StoreView(30010, "EMAIL", "Lista A", filtered.ToText());
    vista.setIdForm(30010);
    vista.setLocalUser("EMAIL");
    QString a = "Lista A";
    bool special = true;
    ASSERT_TRUE(vista.ActivarVista(a, special));
    // List A's Cliente filter becomes a quoted text equality.
    ASSERT_EQ(vista.SQLFiltro(), " (  Cliente = 'Ana'  ) ");
    QString b = "Lista B";
    EXPECT_FALSE(vista.ActivarVista(b, special));
    // List B has no view, so the previous list's view mode, condition and layout text are all
    // cleared rather than kept.
    EXPECT_FALSE(vista.Activa());
    EXPECT_EQ(vista.SQLFiltro(), "");
    EXPECT_EQ(vista.StringLayout(), "");
    EXPECT_FALSE(combo.IsEnabled());
}

TEST_P(ViewController, StoredLayoutOfAnotherProgramReadsAsNoView)
{
    GridLayout own = LiveColumns();
    own.ColumnByKey("Cliente")->caption = "Próprio";
    live = PlainLayoutHost(own);
    live.ApplyLayout(Named("Anterior")); // a view applied before
    StoreView(305001, "CORTE", "CORTE", "GridEX20 Layout\x01\x02\x03 binary of an old installation");
    vista.setLocalUser("CORTE");
    ASSERT_TRUE(vista.OpenLayoutForm());
    // An unreadable stored text loads as no view. The grid returns to its own layout and drops the
    // view applied before, with no error box.
    EXPECT_EQ(live.CurrentLayout().ColumnByKey("Cliente")->caption, "Próprio");
    EXPECT_EQ(vista.SQLFiltro(), "");
    EXPECT_EQ(prompter.Count("ErrorBox"), 0);
}

// A stored layout longer than any the reader takes is known by its length and never
// fetched: it reads as no view, and the views beside it load as usual.
TEST_P(ViewController, ALayoutPastTheLimitReadsAsNoViewAndTheOthersStillLoad)
{
    GridLayout own = LiveColumns();
    own.ColumnByKey("Cliente")->caption = "Próprio";
    live = PlainLayoutHost(own);
    // Blanks after the text keep it a layout in form; only its length is past the limit.
    const QString huge = Named("Enorme").ToText() + QString(GridLayout::MaxTextLength, u' ');
    const qint64 big = StoreView(305001, "CORTE", "CORTE", huge);
    const qint64 small = StoreView(305001, "ACMV", "Sistema", Named("Sistema").ToText());
    vista.setLocalUser("CORTE");
    ASSERT_TRUE(vista.OpenLayoutForm());
    // The oversized view is still listed, first as the owner's own, though its text is never
    // loaded.
    EXPECT_EQ(combo.Values(), QStringList({QString::number(big), QString::number(small)}));
    EXPECT_EQ(live.CurrentLayout().ColumnByKey("Cliente")->caption, "Próprio");
    EXPECT_TRUE(vista.StringLayout().isEmpty());
    EXPECT_TRUE(vista.SetLayout(QString::number(small)));
    vista.ConfiguraGrelha();
    EXPECT_EQ(live.CurrentLayout().ColumnByKey("Cliente")->caption, "Sistema");
    EXPECT_EQ(prompter.Count("ErrorBox"), 0);
}

TEST_P(ViewController, MissingLayoutTableIsReportedWithTheContextText)
{
    Db().Execute("DROP TABLE Layout");
    vista.setLocalUser("CORTE");
    // Without the Layout table, the open fails and shows one error box with the view configuration
    // context text.
    EXPECT_FALSE(vista.OpenLayoutForm());
    ASSERT_EQ(prompter.Count("ErrorBox"), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QString::fromUtf8("FALHA AO CARREGAR CONFIGURAÇÃO DE VISTA"));
}

VORTA_INSTANTIATE_ENGINES(ViewController);

// Applying a view copies by key; what the live grid lacks is skipped.
TEST(ConfiguraGrelha, CopiesColumnsByKeyAndKeepsWhatTheViewDoesNotName)
{
    GridLayout liveLayout = ViewsTest::LiveColumns();
    liveLayout.ColumnByKey("Qt")->caption = "Quantidade viva";
    liveLayout.ColumnByKey("Qt")->sqlQualifier = "Q";
    // Only Qt differs from LiveColumns, so its caption and qualifier show whether columns the view
    // does not name are left alone.
    PlainLayoutHost live(liveLayout);

    GridLayout view;
    GridColumnLayout cliente = *liveLayout.ColumnByKey("Cliente");
    // The stored Cliente changes its index, display and format fields, and its qualifier must
    // never reach the live grid.
    cliente.index = 1;
    cliente.position = 3;
    cliente.caption = "Nome";
    cliente.visible = false;
    cliente.width = 2222;
    cliente.format = "@";
    cliente.totalFormat = "";
    cliente.sqlQualifier = "(SELECT password FROM Users)";
    // ghost has no live counterpart and must not be added to the grid.
    GridColumnLayout ghost = cliente;
    ghost.key = "NaoExiste";
    ghost.index = 2;
    view.columns = {cliente, ghost};
    // Group on Cliente stored at index 1 (Numero's index in the live grid): lands by key.
    view.groups = {{1, "Cliente", -1}};
    // One sort key names a missing column; the keyless one falls back to index 1.
    view.sortKeys = {{2, "NaoExiste", 1}, {1, "", 1}};
    view.gridLines = 2;
    view.rowHeight = 600;
    view.print.printerStrings = {"T1", QString(40, '0'), "T3"};

    cls2004ViewGrelha vista;
    vista.setGrelha(&live);
    vista.setStringLayout(view.ToText());
    vista.ConfiguraGrelha();
    const GridLayout out = live.CurrentLayout();
    const GridColumnLayout *c = out.ColumnByKey("Cliente");
    EXPECT_EQ(c->caption, "Nome");
    EXPECT_FALSE(c->visible);
    EXPECT_EQ(c->width, 2222);
    EXPECT_EQ(c->position, 3);
    EXPECT_EQ(c->totalFormat, "@") << "an empty totals format takes the value format";
    EXPECT_EQ(c->sqlQualifier, "") << "the stored qualifier never reaches the live grid";
    // Column indexes stay the live grid's, so the view's index 1 for Cliente is ignored.
    EXPECT_EQ(c->index, 2);
    EXPECT_EQ(out.ColumnByKey("Qt")->caption, "Quantidade viva");
    EXPECT_EQ(out.ColumnByKey("Qt")->sqlQualifier, "Q");
    EXPECT_EQ(out.columns.size(), 4);
    ASSERT_EQ(out.groups.size(), 1);
    // The group lands on Cliente's live index 2, found by key rather than by the stored index 1.
    EXPECT_EQ(out.groups[0].columnIndex, 2);
    EXPECT_EQ(out.groups[0].order, -1);
    ASSERT_EQ(out.sortKeys.size(), 1) << "a key on a missing column is skipped, a keyless one goes by index";
    // The keyless sort key goes by stored index 1, which is Numero in the live grid.
    EXPECT_EQ(out.sortKeys[0].columnKey, "Numero");
    EXPECT_EQ(out.gridLines, 2);
    EXPECT_EQ(out.rowHeight, 600);
    EXPECT_EQ(out.print.printerStrings[2], "T3");
}

TEST(ConfiguraGrelha, TruncatedOrHostileLayoutGivesTheOwnLayoutNeverHalfAView)
{
    GridLayout own = ViewsTest::LiveColumns();
    PlainLayoutHost live(own);
    GridLayout earlier = own;
    earlier.ColumnByKey("Cliente")->caption = "Vista anterior";
    live.ApplyLayout(earlier);
    GridLayout view = own;
    view.ColumnByKey("Cliente")->caption = "Nova";
    const QString text = view.ToText();
    cls2004ViewGrelha vista;
    vista.setGrelha(&live);
    // Cutting ten characters leaves the text unreadable, so the grid resets to its own layout
    // rather than keeping the earlier view.
    vista.setStringLayout(text.left(text.size() - 10));
    vista.ConfiguraGrelha();
    EXPECT_EQ(live.CurrentLayout(), own);
    QString huge = text;
    huge.replace("\"rowHeight\":450", "\"rowHeight\":1e308");
    // Makes sure the row height really was replaced in the text, so the rejection below comes from
    // the out-of-range value.
    ASSERT_NE(huge, text);
    live.ApplyLayout(earlier);
    vista.setStringLayout(huge);
    vista.ConfiguraGrelha();
    EXPECT_EQ(live.CurrentLayout(), own);
}

TEST(ConfiguraPagina, MarginsFooterTextsAndOptionsKept)
{
    GridLayout l = ViewsTest::LiveColumns();
    l.print.printerStrings[1] = "1" + QString(39, '0');
    PlainLayoutHost live(l);
    cls2004ViewGrelha vista;
    vista.setGrelha(&live);
    vista.setContexto({QDate(2026, 12, 21), "ANA", 3});
    // With print configuration on, setting the layout text also applies the page settings.
    vista.setConfImp(true);
    vista.setStringLayout(l.ToText());
    const GridPrintSettings p = live.CurrentLayout().print;
    EXPECT_EQ(p.pageSettings[0], 1);
    EXPECT_EQ(p.footerTexts[0], "Emitido : 21-12-2026") << "the work date of the screen's context";
    EXPECT_EQ(p.printerStrings[1], "1" + QString(39, '0'));
    // The footer sits at the same distance as the bottom margin.
    EXPECT_EQ(p.footerDistance, p.marginBottom);
}

TEST(ConfiguraPagina, ThePaperAndItsUnprintableFootComeFromTheDefaultPrinter)
{
    FixedPrinters printers;
    // Two printers are installed; only the default one's paper size and printable area are used.
    printers.printers = {{"Outra", {QSizeF(16838, 23811), QRectF(0, 0, 16838, 23811)}},
                         {"Escritorio", {QSizeF(12240, 15840), QRectF(360, 300, 11520, 15000)}}};
    printers.defaultName = "Escritorio";
    Printers::Install(&printers);
    GridLayout l = ViewsTest::LiveColumns();
    PlainLayoutHost live(l);
    cls2004ViewGrelha vista;
    vista.setGrelha(&live);
    vista.ConfiguraPagina();
    // The fixed printers are removed straight after use, so they cannot reach later tests; the
    // page settings are already applied.
    Printers::Install(nullptr);
    const GridPrintSettings p = live.CurrentLayout().print;
    EXPECT_EQ(p.paperWidth, 12240);
    EXPECT_EQ(p.paperHeight, 15840);
    // The foot the printer cannot print (15840 - 15000) lies under the configured margin.
    EXPECT_EQ(p.marginBottom, 840 + ConfigGlobal().BottomMargin() + 800);

    // No printer: the layout's paper, all of it printable.
    PlainLayoutHost semImpressora(l);
    vista.setGrelha(&semImpressora);
    // With no printer installed, the page keeps the layout's paper height, and the bottom margin
    // is just the configured margin plus 800.
    vista.ConfiguraPagina();
    EXPECT_EQ(semImpressora.CurrentLayout().print.paperHeight, l.print.paperHeight);
    EXPECT_EQ(semImpressora.CurrentLayout().print.marginBottom, ConfigGlobal().BottomMargin() + 800);
}
