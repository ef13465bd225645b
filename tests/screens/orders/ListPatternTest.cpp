/*
 * Tests the list screen's pure helpers for header clicks, group inversion, page footers, the view
 * bar, refresh counting and timer pausing, then the view controller VistasLista against stored
 * views on each engine. The parametrised header cases set a three-column layout's groups and sort
 * keys, click one column and compare both lists afterwards. ListViews routes the combo's changes
 * to VistasLista and records each load request's apply flag in cargas. That lets the tests check
 * how many loads Inicia or FiltroAlterado asks for, and whether each one applies the view's
 * filters.
 */
#include "ViewsFixture.h"

#include "gridviews/FiltroColuna.h"
#include "screens/orders/PadraoLista.h"

#include <QTimer>

#include <tuple>

#include <gtest/gtest.h>

namespace {

// The three columns are keyed A, B and C, so Chave can turn a 1-based column index into its key
// letter.
GridLayout TresColunas()
{
    GridLayout l;
    l.AddColumn("A", "A", "A");
    l.AddColumn("B", "B", "B");
    l.AddColumn("C", "C", "C");
    return l;
}

// Builds a sort key for a 1-based column: column 2 gets the key 'A' + 1 = 'B'. Order 1 is
// ascending and -1 is descending, as the header cases below use them.
GridSortKey Chave(int column, int order)
{
    GridSortKey k;
    k.columnIndex = column;
    k.columnKey = QString(QChar('A' + column - 1));
    k.order = order;
    return k;
}

// One header click: the groups and sort keys before the click, the clicked column, and both lists
// expected afterwards.
struct CasoCabecalho
{
    const char *nome;
    QList<GridSortKey> grupos, chaves;
    int coluna;
    QList<GridSortKey> gruposDepois, chavesDepois;
};

class HeaderClick : public ::testing::TestWithParam<CasoCabecalho>
{
};

TEST_P(HeaderClick, LeavesTheExpectedGroupsAndSortKeys)
{
    const CasoCabecalho &c = GetParam();
    GridLayout l = TresColunas();
    l.groups = c.grupos;
    l.sortKeys = c.chaves;
    const GridLayout r = OrdenaPorCabecalho(l, c.coluna);
    EXPECT_EQ(r.groups, c.gruposDepois);
    EXPECT_EQ(r.sortKeys, c.chavesDepois);
}

// Clicking a grouping column only flips its group's order. Any other column becomes the sole sort
// key, descending if it was ascending and ascending otherwise; column 9 lies beyond the three
// columns and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderClick,
    ::testing::Values(
        CasoCabecalho {"GroupingColumnReversesItsGroupAndKeepsTheSortKeys",
                       {Chave(2, 1)},
                       {Chave(1, 1)},
                       2,
                       {Chave(2, -1)},
                       {Chave(1, 1)}},
        CasoCabecalho {
            "AscendingColumnBecomesTheOnlyKeyDescending", {}, {Chave(3, 1), Chave(1, 1)}, 1, {}, {Chave(1, -1)}},
        CasoCabecalho {"DescendingColumnBecomesAscending", {}, {Chave(1, -1)}, 1, {}, {Chave(1, 1)}},
        CasoCabecalho {
            "UnsortedColumnBecomesTheOnlyKeyAscending", {}, {Chave(1, 1), Chave(3, -1)}, 2, {}, {Chave(2, 1)}},
        CasoCabecalho {"ColumnTheGridDoesNotHaveChangesNothing", {}, {Chave(1, 1)}, 9, {}, {Chave(1, 1)}}),
    [](const ::testing::TestParamInfo<CasoCabecalho> &caso) { return std::string(caso.param.nome); });

TEST(HeaderClick, RepeatedClicksAlternate)
{
    GridLayout l = TresColunas();
    l = OrdenaPorCabecalho(l, 3);
    EXPECT_EQ(l.sortKeys.at(0).order, 1);
    l = OrdenaPorCabecalho(l, 3);
    EXPECT_EQ(l.sortKeys.at(0).order, -1);
    l = OrdenaPorCabecalho(l, 3);
    EXPECT_EQ(l.sortKeys.at(0).order, 1);
}

TEST(GroupHeaderClick, NegatesOnlyThatLevel)
{
    GridLayout l = TresColunas();
    l.groups = {Chave(1, 1), Chave(2, -1)};
    // Level 2 flips from -1 to 1 while level 1 keeps its order; 3 and 0 match neither group level,
    // so nothing changes.
    EXPECT_EQ(InverteGrupo(l, 2).groups, (QList<GridSortKey> {Chave(1, 1), Chave(2, 1)}));
    EXPECT_EQ(InverteGrupo(l, 3).groups, l.groups);
    EXPECT_EQ(InverteGrupo(l, 0).groups, l.groups);
}

TEST(PrintPageFooter, ThirdFooterTextCountsThePagesAndKeepsTheRest)
{
    GridLayout l = TresColunas();
    l.print.footerTexts = {QStringLiteral("Emitido : 01-02-2026"), QStringLiteral("Vorta"), QString()};
    l.print.printerStrings[0] = QStringLiteral("Lista");
    // Only the third footer text is expected to become "Pag. page/pages". Comparing the whole
    // layout also checks that the other texts and the printer string stay as they were.
    for (const auto &[pagina, paginas, texto] :
         {std::tuple {1, 1, "Pag. 1/1"}, std::tuple {2, 3, "Pag. 2/3"}, std::tuple {12, 140, "Pag. 12/140"}}) {
        GridLayout esperado = l;
        esperado.print.footerTexts[2] = QString::fromLatin1(texto);
        EXPECT_EQ(RodapePagina(l, pagina, paginas), esperado) << texto;
    }
}

TEST(ViewTools, RightClickTogglesTheBarAndKeepsThePersonalisedCombo)
{
    // The first flag is the bar and the second the personalised combo. With false both follow the
    // toggle; with true the combo stays shown whatever the bar does.
    EXPECT_EQ(AlternaVistas({false, false}, false), (VisibilidadeVistas {true, true}));
    EXPECT_EQ(AlternaVistas({true, true}, false), (VisibilidadeVistas {false, false}));
    EXPECT_EQ(AlternaVistas({false, true}, true), (VisibilidadeVistas {true, true}));
    EXPECT_EQ(AlternaVistas({true, true}, true), (VisibilidadeVistas {false, true}));
}

TEST(RefreshCount, ReloadsEveryTempoRefreshTicksAndNeverAtZeroOrBelow)
{
    for (int tempo : {0, -2}) {
        ContadorRefresh c;
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(c.Tick(tempo)) << tempo;
    }
    ContadorRefresh um;
    EXPECT_TRUE(um.Tick(1));
    EXPECT_TRUE(um.Tick(1));
    // With a period of 1 every tick reloads; with 3 every third tick does, the count starting over
    // after each reload.
    ContadorRefresh tres;
    QList<bool> seen;
    for (int i = 0; i < 7; ++i)
        seen.append(tres.Tick(3));
    EXPECT_EQ(seen, (QList<bool> {false, false, true, false, false, true, false}));
}

TEST(TimerPause, StopsRunningTimersAndGivesEachItsStateBack)
{
    QTimer corre, parado;
    corre.start(60000);
    {
        // The pause stops the running timer for its lifetime and accepts the stopped timer and the
        // null entry. On leaving the scope, only the timer that was running starts again.
        PausaTemporizadores pausa({&corre, &parado, nullptr});
        EXPECT_FALSE(corre.isActive());
        EXPECT_FALSE(parado.isActive());
    }
    EXPECT_TRUE(corre.isActive());
    EXPECT_FALSE(parado.isActive());
    {
        auto *apagado = new QTimer;
        apagado->start(1000);
        PausaTemporizadores pausa({apagado});
        delete apagado; // deleted while paused: skipped on restore
    }
}

// --- The screen's views on both engines.
class ListViews : public ViewsTest
{
protected:
    // One entry per load request from VistasLista, holding whether the view's filters are applied.
    QList<bool> cargas;
    PlainLayoutHost grelha {LiveColumns()};
    PlainBoundList combo;
    VistasLista vistas {[this](bool aplicar) { cargas.append(aplicar); }};

    void SetUp() override
    {
        ViewsTest::SetUp();
        combo.onChange = [this] { vistas.MudouCombo(); };
    }
};

TEST_P(ListViews, WithoutStoredViewsTheComboIsDisabledAndTheListLoadsOnceApplyingNothing)
{
    // The only stored view is under OUTRO, not MONT, so Inicia finds no view for MONT.
    StoreView(305006, "OUTRO", "Vista de outro posto", GridLayout().ToText());
    vistas.Inicia(305006, &grelha, &combo, &Db(), "MONT", QString(), {});
    EXPECT_EQ(cargas, (QList<bool> {true}));
    EXPECT_FALSE(combo.IsEnabled());
    EXPECT_FALSE(vistas.Controlador().Activa());
    EXPECT_EQ(vistas.SQLFiltro(), "");
}

TEST_P(ListViews, TheFirstViewLoadsTheListThenTheLastChosenViewLoadsItAgain)
{
    GridLayout filtrada = LiveColumns();
    filtrada.ColumnByKey("Cliente")->filterText = FiltroColuna::Codifica(1, 2, "ACME", "", -1);
    const qint64 primeira = StoreView(305006, "MONT", "Geral", LiveColumns().ToText());
    const qint64 segunda = StoreView(305006, "ACMV", "Clientes", filtrada.ToText());
    StoreView(305106, "MONT", "Outro formulario", LiveColumns().ToText());

    // The last chosen view is named Clientes, so the first view loads the list and Clientes loads
    // it again. The view stored for form 305106 is not offered in the combo.
    vistas.Inicia(305006, &grelha, &combo, &Db(), "MONT", "Clientes", {});

    EXPECT_EQ(cargas, (QList<bool> {true, true}));
    EXPECT_EQ(combo.Values(), (QStringList {QString::number(primeira), QString::number(segunda)}));
    EXPECT_EQ(vistas.Controlador().IdLayout(), segunda);
}

TEST_P(ListViews, ANameThatIsNoViewKeepsTheFirstView)
{
    const qint64 primeira = StoreView(305006, "MONT", "Geral", LiveColumns().ToText());
    vistas.Inicia(305006, &grelha, &combo, &Db(), "MONT", "Desaparecida", {});
    EXPECT_EQ(vistas.Controlador().IdLayout(), primeira);
    EXPECT_EQ(cargas.first(), true);
}

TEST_P(ListViews, FilterChangedTakesTheGridsFiltersAndReloadsKeepingTheArrangement)
{
    StoreView(305006, "MONT", "Geral", LiveColumns().ToText());
    vistas.Inicia(305006, &grelha, &combo, &Db(), "MONT", QString(), {});
    GridLayout l = grelha.CurrentLayout();
    l.ColumnByKey("Numero")->filterText = FiltroColuna::Codifica(1, 2, "12", "", -1);
    grelha.ApplyLayout(l);
    // Clearing the record leaves only the reload that FiltroAlterado asks for. That reload passes
    // false, keeping the arrangement, and the SQL filter then names the Numero column.
    cargas.clear();
    vistas.FiltroAlterado();
    EXPECT_EQ(cargas, (QList<bool> {false}));
    EXPECT_TRUE(vistas.SQLFiltro().contains("E.Numero")) << vistas.SQLFiltro().toStdString();
}

VORTA_INSTANTIATE_ENGINES(ListViews);

} // namespace
