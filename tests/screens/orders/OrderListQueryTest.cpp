/*
 * Checks the order list query on the demo plant for each engine the suite is instantiated with.
 * Most tests take a filter from the fixture's Filtro for a station and subset, change some of its
 * fields, and compare the rows Linhas returns, in order, with the expected text. Some tests first
 * change the demo data with UPDATE statements and then query again. Row styles and the list title
 * are checked through pure functions with no database. ProcuraEncomendaPosto is checked by the
 * count of matching orders it returns.
 */
#include "DemoListFixture.h"

#include "base/MV2004RotinasBase.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace {

// An empty subclass of DemoListTest that gives the parameterised tests below their own suite name,
// which VORTA_INSTANTIATE_ENGINES instantiates.
class OrderListQuery : public DemoListTest
{
};

TEST_P(OrderListQuery, ShowsWhatTheDemoPlantHasAtEachStation)
{
    // One expected result: the station code, the subset asked for, and the rows in the order the
    // query returns them; an empty list means the subset holds no order.
    struct Caso
    {
        const char *posto;
        SubconjuntoEnc s;
        QStringList linhas;
    };
    // Three stations by three subsets. EMBAL lists all five demo orders in line and none at the
    // station or done, while MONT splits them across the three subsets.
    const Caso casos[] = {
        // The second order is cut and was changed today; the first is assembled.
        {"MONT", SubconjuntoEnc::Posto, {"ENC 2026/2 No Posto ABERTA_V"}},
        // The production group's two orders wait in line at every station after CORTE.
        {"MONT",
         SubconjuntoEnc::EmLinha,
         {"ENC 2026/3 Em Linha ABERTA", "ENC 2026/4 Em Linha ABERTA", "ENC 2026/5 Em Linha ABERTA"}},
        {"MONT", SubconjuntoEnc::Feitas, {"ENC 2026/1 Concluida CONCLUIDA"}},
        // TEMP (type 2) counts positions: the first order's wardrobe came from MONT.
        {"TEMP", SubconjuntoEnc::Posto, {"ENC 2026/1 No Posto ABERTA"}},
        {"TEMP",
         SubconjuntoEnc::EmLinha,
         {"ENC 2026/2 Em Linha ABERTA_V", "ENC 2026/3 Em Linha ABERTA", "ENC 2026/4 Em Linha ABERTA",
          "ENC 2026/5 Em Linha ABERTA"}},
        {"TEMP", SubconjuntoEnc::Feitas, {}},
        {"EMBAL", SubconjuntoEnc::Posto, {}},
        {"EMBAL",
         SubconjuntoEnc::EmLinha,
         {"ENC 2026/1 Em Linha ABERTA", "ENC 2026/2 Em Linha ABERTA_V", "ENC 2026/3 Em Linha ABERTA",
          "ENC 2026/4 Em Linha ABERTA", "ENC 2026/5 Em Linha ABERTA"}},
        {"EMBAL", SubconjuntoEnc::Feitas, {}},
    };
    for (const Caso &c : casos) {
        // The whole table runs in one test, so each failure is labelled with the station and the
        // subset's integer value.
        SCOPED_TRACE(std::string(c.posto) + " " + std::to_string(int(c.s)));
        // gtest evaluates the streamed message only when the comparison fails, so the second query
        // runs just then, to show the actual rows on one line.
        EXPECT_EQ(Linhas(Filtro(c.posto, c.s)), c.linhas) << Linhas(Filtro(c.posto, c.s)).join(" | ").toStdString();
    }
}

VORTA_INSTANTIATE_ENGINES(OrderListQuery);

} // namespace

namespace {

TEST_P(OrderListQuery, JoiningLineToStationShowsOrdersAllInLineAtTheStation)
{
    FiltroListaEnc f = Filtro("MONT", SubconjuntoEnc::Posto);
    // Joining line to station lists MONT's in-line orders 3, 4 and 5 after order 2, and each keeps
    // its own Em Linha label and style.
    f.juntaPostoLinha = true;
    EXPECT_EQ(Linhas(f),
              (QStringList {"ENC 2026/2 No Posto ABERTA_V", "ENC 2026/3 Em Linha ABERTA", "ENC 2026/4 Em Linha ABERTA",
                            "ENC 2026/5 Em Linha ABERTA"}));
}

TEST_P(OrderListQuery, AnOrderWhoseProductionEndedStaysInFeitasForDiasVisiveisDays)
{
    // The id of document number 1, so that only that order's production orders of destination type
    // 2 are ended.
    const qint32 enc = Db().Scalar("SELECT IdDocumento FROM Documento WHERE NumDocumento = 1").toInt();
    // Sets those production orders to state 4, with an end date diasAtras days before the
    // fixture's hoje, written as yyyy-MM-dd.
    auto termina = [&](int diasAtras) {
        Db().Execute(
            "UPDATE OrdemProducao SET EstadoOrdem = 4, DtFimOrdem = ? WHERE IdEntidade = ? AND TipoDestOrdem = 2",
            {hoje.addDays(-diasAtras).toString("yyyy-MM-dd"), enc});
    };
    // The filter is built once; each Linhas call runs the query again, so it sees the latest
    // UPDATE.
    FiltroListaEnc f = Filtro("MONT", SubconjuntoEnc::Feitas);
    termina(10);
    // Made at the station and its production ended: "FEITA" wins over the state.
    EXPECT_EQ(Linhas(f), QStringList {"ENC 2026/1 Concluida FEITA"});
    // Ended 10 days ago the order was listed and 11 days ago it is not, so the filter's default
    // window reaches 10 days back but not 11.
    termina(11);
    EXPECT_EQ(Linhas(f), QStringList {});
    // Widening the window to 11 days lists the order again.
    f.diasVisiveis = 11;
    EXPECT_EQ(Linhas(f), QStringList {"ENC 2026/1 Concluida FEITA"});
}

TEST_P(OrderListQuery, ClientSearchMatchesTheTextAsStoredAndTakesWildcardsLiterally)
{
    struct Caso
    {
        qint16 tipo;
        const char *texto;
        QStringList linhas;
    };
    // '%', '_' and the quoted text each list nothing, so they are matched as plain characters and
    // not as pattern or statement syntax. An empty text with kind 2 lists all five orders, as if
    // there were no search.
    const Caso casos[] = {
        {1, "o'neill", {"ENC 2026/2 Em Linha ABERTA_V"}}, // stored with the acute accent
        {1, "LDA", {"ENC 2026/1 Em Linha ABERTA", "ENC 2026/4 Em Linha ABERTA"}},
        {2, "centro", {"ENC 2026/3 Em Linha ABERTA"}},
        {1, "%", {}},
        {1, "_", {}},
        {1, "' OR 1=1 --", {}},
        {2,
         "",
         {"ENC 2026/1 Em Linha ABERTA", "ENC 2026/2 Em Linha ABERTA_V", "ENC 2026/3 Em Linha ABERTA",
          "ENC 2026/4 Em Linha ABERTA", "ENC 2026/5 Em Linha ABERTA"}},
    };
    for (const Caso &c : casos) {
        // The search text labels each case's failures; the empty case gets an empty label.
        SCOPED_TRACE(c.texto);
        FiltroListaEnc f = Filtro("EMBAL", SubconjuntoEnc::EmLinha);
        f.tipoPesquisa = c.tipo;
        f.pesquisa = QString::fromUtf8(c.texto);
        EXPECT_EQ(Linhas(f), c.linhas);
    }
}

// The search is a literal like any other: a NUL in it cut the statement short on both engines,
// and half of a surrogate pair ended the pattern early on SQLite. A NUL is left out, the half
// is a replacement character that no name holds.
TEST_P(OrderListQuery, ASearchHoldingANulOrHalfASurrogatePairSelectsByItsText)
{
    FiltroListaEnc f = Filtro("EMBAL", SubconjuntoEnc::EmLinha);
    f.tipoPesquisa = 1;
    // The NUL between L and DA is dropped, so the search acts as LDA and lists the same two orders
    // as the LDA case above.
    f.pesquisa = QStringLiteral("L") + QChar(0) + QStringLiteral("DA");
    EXPECT_EQ(Linhas(f), (QStringList {"ENC 2026/1 Em Linha ABERTA", "ENC 2026/4 Em Linha ABERTA"}));
    // A lone high half and then a lone low half, each placed after LDA; neither matches any
    // client.
    for (const char16_t metade : {u'\xD800', u'\xDC00'}) {
        f.pesquisa = QStringLiteral("LDA") + QChar(metade);
        EXPECT_EQ(Linhas(f), QStringList {});
    }
}

TEST_P(OrderListQuery, PeriodFiltersOnIssueOrDeliveryDateBothDaysIncluded)
{
    FiltroListaEnc f = Filtro("EMBAL", SubconjuntoEnc::EmLinha);
    // Kind 1 filters on the issue date: orders 2 and 3 were issued between 1 and 7 December.
    f.tipoDt = 1;
    f.dataInferior = QDate(2026, 12, 1);
    f.dataSuperior = QDate(2026, 12, 7);
    EXPECT_EQ(Linhas(f), (QStringList {"ENC 2026/2 Em Linha ABERTA_V", "ENC 2026/3 Em Linha ABERTA"}));
    // Kind 2 filters on the delivery date, from 21 to 23 December with both days included.
    f.tipoDt = 2;
    f.dataInferior = QDate(2026, 12, 21);
    f.dataSuperior = QDate(2026, 12, 23);
    EXPECT_EQ(Linhas(f), (QStringList {"ENC 2026/1 Em Linha ABERTA", "ENC 2026/3 Em Linha ABERTA"}));
    // The first day after the last selects nothing.
    std::swap(f.dataInferior, f.dataSuperior);
    // Swapped, the lower bound of 23 December lies after the upper bound of 21 December, so no
    // date satisfies both.
    EXPECT_EQ(Linhas(f), QStringList {});
}

TEST_P(OrderListQuery, AnOrderWithoutDeliveryDateCountsAsDueToday)
{
    // With no delivery date, order 3 counts as due today, so its style becomes ANULADA, as the
    // RowStyle case NoDeliveryDateIsDueToday also shows.
    Db().Execute("UPDATE Documento SET DataCarga = NULL WHERE NumDocumento = 3");
    EXPECT_EQ(
        Linhas(Filtro("MONT", SubconjuntoEnc::EmLinha)),
        (QStringList {"ENC 2026/3 Em Linha ANULADA", "ENC 2026/4 Em Linha ABERTA", "ENC 2026/5 Em Linha ABERTA"}));
}

TEST_P(OrderListQuery, AViewConditionTheEngineRefusesIsLeftOutAndSaid)
{
    FiltroListaEnc f = Filtro("EMBAL", SubconjuntoEnc::EmLinha);
    QString sql;
    bool recusada = false;
    // A condition on a real column narrows the five in-line orders to order 2.
    f.filtroVista = " ( Numero = 2 ) ";
    EXPECT_EQ(ExecutaListaEnc(Db(), f, motor, sql, recusada).RecordCount(), 1);
    EXPECT_FALSE(recusada);
    // The engine refuses the unknown column. The query then runs without the condition and all
    // five orders come back, recusada is set, and the returned SQL holds no trace of the
    // condition.
    f.filtroVista = " ( ColunaQueNaoExiste = 2 ) ";
    EXPECT_EQ(ExecutaListaEnc(Db(), f, motor, sql, recusada).RecordCount(), 5);
    EXPECT_TRUE(recusada);
    EXPECT_FALSE(sql.contains("ColunaQueNaoExiste"));
}

TEST_P(OrderListQuery, GoencFindsOnlyAnOrderWithOpenWorkAtTheStation)
{
    const qint32 mont = Posto("MONT");
    EncomendaEncontrada e;
    // Returns how many orders match: with 1 it fills e, 0 means none, and 2 means two documents
    // share the number. With the fourth argument false, an order wholly in line at the station is
    // not found, as order 3 below shows.
    ASSERT_EQ(ProcuraEncomendaPosto(Db(), 1, mont, false, 2, e), 1);
    EXPECT_EQ(e.designacao, "ENC 2026/2");
    EXPECT_EQ(e.myState, 0);
    EXPECT_EQ(e.clienteFinal, "");
    EXPECT_EQ(e.semana, "S50");
    EXPECT_EQ(ProcuraEncomendaPosto(Db(), 1, mont, false, 3, e), 0); // all in line
    // With the fourth argument true the in-line order is found, and it has state -1.
    ASSERT_EQ(ProcuraEncomendaPosto(Db(), 1, mont, true, 3, e), 1);
    EXPECT_EQ(e.myState, -1);
    EXPECT_EQ(e.clienteFinal, "Loja Centro");
    EXPECT_EQ(ProcuraEncomendaPosto(Db(), 1, mont, true, 1, e), 0); // done at MONT
    EXPECT_EQ(ProcuraEncomendaPosto(Db(), 1, mont, true, 99, e), 0); // no such order
    // Two documents with one number: neither is guessed.
    Db().Execute("UPDATE Documento SET NumDocumento = 2 WHERE NumDocumento = 3");
    EXPECT_EQ(ProcuraEncomendaPosto(Db(), 1, mont, true, 2, e), 2);
}

// --- Styles, without a database.
struct CasoEstilo
{
    const char *nome;
    // QVariant fields let a case pass a null delay or numbers written as text.
    QVariant estado, status, atraso, diasMod;
    const char *estilo;
};

class RowStyle : public ::testing::TestWithParam<CasoEstilo>
{
};

TEST_P(RowStyle, FirstRuleThatHoldsWins)
{
    const CasoEstilo &c = GetParam();
    EXPECT_EQ(EstiloLinhaEnc(c.estado, c.status, c.atraso, c.diasMod), QString::fromLatin1(c.estilo));
}

// Read together, the cases give this rule order. Status 1 is FEITA. Otherwise a delay of 0 or null
// is ANULADA. Otherwise state 1 is PARTE, state 2 is CONCLUIDA and any other state is ABERTA. _V
// is added when diasMod is 0 to 2, but never to ANULADA. In the last case "x" and "" read as 0 and
// "-2" as -2, so the order is not due today, and 9 days is not recent: ABERTA. Each instance is
// named by nome, so the names must be distinct.
INSTANTIATE_TEST_SUITE_P(Cases, RowStyle,
                         ::testing::Values(CasoEstilo {"MadeBeatsDueToday", 2, 1, 0, 40, "FEITA"},
                                           CasoEstilo {"MadeAndChangedYesterday", 1, 1, -3, 1, "FEITA_V"},
                                           CasoEstilo {"DueTodayHasNoChangedTwin", 1, 0, 0, 0, "ANULADA"},
                                           CasoEstilo {"NoDeliveryDateIsDueToday", 0, 0, QVariant(), 40, "ANULADA"},
                                           CasoEstilo {"PartlyDoneLate", 1, 0, 3, 40, "PARTE"},
                                           CasoEstilo {"PartlyDoneChangedTwoDaysAgo", 1, 0, 3, 2, "PARTE_V"},
                                           CasoEstilo {"ChangedThreeDaysAgoIsNotRecent", 1, 0, 3, 3, "PARTE"},
                                           CasoEstilo {"ConcludedDueLater", 2, 0, -5, 40, "CONCLUIDA"},
                                           CasoEstilo {"ConcludedChangedToday", 2, 0, -5, 0, "CONCLUIDA_V"},
                                           CasoEstilo {"InLineIsOpen", -1, 0, -5, 40, "ABERTA"},
                                           CasoEstilo {"AtStationChangedToday", 0, 0, 4, "0", "ABERTA_V"},
                                           CasoEstilo {"TextThatIsNoNumberCountsAsZero", "x", "", "-2", "9", "ABERTA"}),
                         [](const ::testing::TestParamInfo<CasoEstilo> &caso) { return std::string(caso.param.nome); });

TEST(ListTitle, SubsetAloneWithoutPeriodAndWithItsKindAndDaysWithOne)
{
    // Posto and Feitas with kind 0 and no dates give just the subset's title. EmLinha with kind 2
    // names the delivery period, checked only by its opening words and the " a " between the two
    // dates.
    EXPECT_EQ(TituloListaEnc(SubconjuntoEnc::Posto, 0, {}, {}), "ENCOMENDAS NO POSTO");
    EXPECT_EQ(TituloListaEnc(SubconjuntoEnc::Feitas, 0, {}, {}), "ENCOMENDAS FEITAS");
    const QString t = TituloListaEnc(SubconjuntoEnc::EmLinha, 2, QDate(2026, 1, 1), QDate(2026, 2, 1));
    EXPECT_TRUE(t.startsWith("EM LINHA, A ENTREGAR DE ")) << t.toStdString();
    EXPECT_TRUE(t.contains(" a ")) << t.toStdString();
}

} // namespace
