#include "ShippingPlant.h"

#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "platform/db/Recordset.h"
#include "production/clsMoveStockProducao.h"
#include "screens/pieces/ListaPecaPosTrabalho.h"
#include "screens/shipping/ConsultaListaEncExp.h"
#include "screens/shipping/ListaPecaExpListas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ShippingList : public ShippingPlant
{
protected:
    FiltroListaEncExp Filter(SubconjuntoExp s = SubconjuntoExp::Posto)
    {
        FiltroListaEncExp f;
        f.idPosto = exped;
        f.idEmbalagem = embal;
        f.tipoEmbalagem = 3;
        f.subconjunto = s;
        f.hoje = today;
        return f;
    }
    // "Designacao MyState StateExp style ClienteFinal"
    // The screen reads its candidate orders ahead; the statement that looks them up itself (a
    // station with more of them than are read ahead) must list the same rows.
    QStringList Rows(const FiltroListaEncExp &f, bool readAhead = true)
    {
        QString sql;
        bool refused = false;
        const QStringList read = Read(ExecutaListaEncExp(Db(), f, cls2004MotorSQL::For(Db()), sql, refused));
        if (!refused) {
            EXPECT_NE(sql.contains(QLatin1String("UNION")), readAhead) << "the candidates are written into the list";
            FiltroListaEncExp itself = f;
            itself.candidatas.reset();
            EXPECT_EQ(Read(Db().Query(SQLListaEncExp(itself, cls2004MotorSQL::For(Db())))), read)
                << "looked up by the statement itself";
        }
        return read;
    }
    static QStringList Read(Recordset r)
    {
        QStringList out;
        for (; !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.Text("Designacao"), r.Text("MyState"), r.Text("StateExp"),
                            EstiloLinhaEncExp(r.Value("StateExp"), r.Value("Atraso"), r.Value("DiasMod")),
                            r.Text("ClienteFinal"))
                       .trimmed();
        out.sort();
        return out;
    }
    // "CodProduto StateEmb QtFeitoEmb Estado Qtfeito" of the shipping positions.
    QStringList Positions(int order, OpcaoLista option = OpcaoLista::Tudo)
    {
        PedidoPosicoesExp p;
        p.tabela = QString::fromLatin1(Table);
        p.docId = Order(order);
        p.tipo = 3;
        p.idPosto = exped;
        p.tipoEmbalagem = 3;
        p.idEmbalagem = embal;
        p.opcao = option;
        Recordset r = CarregarTabelaPosicoesExp(Db(), p);
        QStringList out;
        for (; !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.Text("CodProduto"), r.Text("StateEmb"))
                       .arg(r.Double("QtFeitoEmb"))
                       .arg(r.Text("Estado"))
                       .arg(r.Double("Qtfeito"));
        return out;
    }
};

// What the demo plant's shipping station lists: the orders of the main road wait in line at
// the packing station; the shipping demo's orders are packed in part, packed whole and
// partly shipped, and shipped whole.
TEST_P(ShippingList, ShowsWhatTheDemoPlantPackedAndShipped)
{
    QStringList rows = Rows(Filter());
    ASSERT_EQ(rows.size(), 7) << rows.join(" | ").toStdString();
    // The main road's orders and the production group's two (their styles follow the day
    // their data last changed).
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(rows[i].startsWith(QStringLiteral("ENC 2026/%1 -1 -1 ABERTA").arg(i + 1))) << rows[i].toStdString();
    EXPECT_EQ(rows.mid(5), (QStringList {"ENC 2026/6 1 -1 ABERTA Hotel Miramar", "ENC 2026/7 2 0 PARTE Loja Centro"}));
    EXPECT_EQ(Rows(Filter(SubconjuntoExp::Expedidas)), (QStringList {"ENC 2026/8 2 1 CONCLUIDA"}));
}

// An order is listed with its extension row, as on the order list: without one it is not
// listed, nor found by its number; a row without a final client shows it empty.
TEST_P(ShippingList, AnOrderWithoutItsExtensionRowIsNotListed)
{
    Db().Execute("UPDATE U_Documento SET NomeSubCli = NULL WHERE IdDocumento = ?", {Order(6)});
    Db().Execute("DELETE FROM U_Documento WHERE IdDocumento = ?", {Order(7)});
    const QStringList rows = Rows(Filter());
    EXPECT_EQ(rows.filter("ENC 2026/7"), QStringList()) << rows.join(" | ").toStdString();
    EXPECT_EQ(rows.filter("ENC 2026/6"), QStringList {"ENC 2026/6 1 -1 ABERTA"});
    EncomendaExp found;
    ASSERT_EQ(ProcuraEncomendaExp(Db(), Filter(), 6, found), 1);
    EXPECT_EQ(found.clienteFinal, QString());
    Db().Execute("DELETE FROM U_Documento WHERE IdDocumento = ?", {Order(6)});
    EXPECT_EQ(ProcuraEncomendaExp(Db(), Filter(), 6, found), 0);
    Db().Execute("DELETE FROM U_Documento WHERE IdDocumento = ?", {Order(8)});
    EXPECT_EQ(Rows(Filter(SubconjuntoExp::Expedidas)), QStringList());
}

// An order packed whole stays on the list while its production is open and for the visible
// days after it ended; the list finds such orders without reading the ended history, and
// what it shows of them is counted over all their lines (one line ended long ago with the
// other open is ended at that date: off the list).
TEST_P(ShippingList, APackedOrderStaysForTheVisibleDaysAfterItsProductionEnded)
{
    struct Case
    {
        const char *name;
        int first, second; // EstadoOrdem of the order's two production orders
        int firstDaysAgo, secondDaysAgo; // DtFimOrdem; -1 none, -2 "2025-1-5" (shorter than a date)
        bool listed;
    };
    const Case cases[] = {
        {"production open", 3, 1, -1, -1, true},
        {"ended three days ago", 5, 5, 20, 3, true},
        {"ended on the last visible day", 5, 5, 10, 12, true},
        {"ended eleven days ago", 5, 5, 11, 40, false},
        {"ended without a date", 5, 5, -1, -1, true},
        {"ended with a date written shorter", 5, 5, -2, -2, true},
        {"one ended long ago, one open", 5, 1, 40, -1, false},
    };
    const QList<QVariant> ops = [&] {
        QList<QVariant> ids;
        Recordset r = Db().Query("SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = ? AND TipoDestOrdem = 2 "
                                 "ORDER BY IdOrdem",
                                 {Order(7)});
        for (; !r.IsEOF(); r.MoveNext())
            ids << r.Value("IdOrdem");
        return ids;
    }();
    ASSERT_EQ(ops.size(), 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int states[2] = {c.first, c.second}, days[2] = {c.firstDaysAgo, c.secondDaysAgo};
        for (int i = 0; i < 2; ++i)
            Db().Execute("UPDATE OrdemProducao SET EstadoOrdem = ?, DtFimOrdem = ? WHERE IdOrdem = ?",
                         {states[i],
                          days[i] == -2     ? QVariant(QStringLiteral("2025-1-5"))
                              : days[i] < 0 ? QVariant(QMetaType(QMetaType::QString))
                                            : QVariant(today.addDays(-days[i]).toString(Qt::ISODate)),
                          ops[i]});
        const QStringList rows = Rows(Filter());
        EXPECT_EQ(rows.contains(QStringLiteral("ENC 2026/7 2 0 PARTE Loja Centro")), c.listed)
            << rows.join(" | ").toStdString();
    }
}

// Each way of finding the candidates reads a bounded number of production orders in its
// index's order; a plant with more of them than that (many order lines ended on the first
// visible day, before this order's end) must still list the order.
TEST_P(ShippingList, AnOrderBeyondTheReadAheadsBoundIsStillListed)
{
    Db().Execute("UPDATE OrdemProducao SET EstadoOrdem = 5, DtFimOrdem = ? WHERE IdEntidade = ? AND TipoDestOrdem = 2",
                 {today.addDays(-3).toString(Qt::ISODate), Order(7)});
    ASSERT_TRUE(Rows(Filter()).contains(QStringLiteral("ENC 2026/7 2 0 PARTE Loja Centro")));
    // One order of many lines, ended earlier within the visible days: few orders, many rows.
    Db().Execute(QStringLiteral("WITH RECURSIVE N(i) AS ( SELECT 1 UNION ALL SELECT i + 1 FROM N WHERE i < %1 ) "
                                "INSERT INTO OrdemProducao (TipoDestOrdem, EstadoOrdem, IdEntidade, IdLinhaDoc, "
                                "DtFimOrdem) SELECT 2, 5, 999999, i, ? FROM N")
                     .arg(MaxLinhasCandidatasEncExp),
                 {today.addDays(-9).toString(Qt::ISODate)});
    FiltroListaEncExp f = Filter();
    LeCandidatasEncExp(Db(), f, cls2004MotorSQL::For(Db()));
    EXPECT_FALSE(f.candidatas.has_value()) << "more rows than are read ahead: the statement looks them up";
    const QStringList rows = Rows(Filter(), false);
    EXPECT_TRUE(rows.contains(QStringLiteral("ENC 2026/7 2 0 PARTE Loja Centro"))) << rows.join(" | ").toStdString();
}

TEST_P(ShippingList, PositionsShowThePackedQuantityBesideWhatWasShipped)
{
    EXPECT_EQ(Positions(6), (QStringList {"ROUP2P 1 1 0 0", "COM4G 2 3 0 0"}));
    EXPECT_EQ(Positions(7), (QStringList {"ROUP2P 2 1 0 0", "COM4G 2 2 2 2"}));
    EXPECT_EQ(Positions(7, OpcaoLista::EmFalta), (QStringList {"ROUP2P 2 1 0 0"}));
    EXPECT_EQ(Positions(7, OpcaoLista::Executado), (QStringList {"COM4G 2 2 2 2"}));
    // A packing item annulled has packed nothing that may be shipped.
    Db().Execute("UPDATE WorkPeca SET Estado = 3 WHERE IdWPeca = ?", {Item(6, "ROUP2P", embal)});
    EXPECT_EQ(Positions(6), (QStringList {"ROUP2P 3 0 0 0", "COM4G 2 3 0 0"}));
}

// A position the packing station has but this station has no item for yet is listed with
// empty shipping columns under TUDO only; a line without a packing item is not listed.
TEST_P(ShippingList, PositionsFollowThePackingStationsItems)
{
    Db().Execute("DELETE FROM WorkPeca WHERE IdWPeca = ?", {Item(6, "ROUP2P", exped)});
    Db().Execute("DELETE FROM WorkPeca WHERE IdWPeca = ?", {Item(6, "COM4G", embal)});
    EXPECT_EQ(Positions(6), (QStringList {"ROUP2P 1 1  0"}));
    EXPECT_EQ(Positions(6, OpcaoLista::EmFalta), QStringList {});
    EXPECT_EQ(Positions(6, OpcaoLista::Executado), QStringList {});
}

// The client search is a LIKE pattern of the literal routines: an apostrophe is found as
// stored, a wildcard is a plain character.
TEST_P(ShippingList, ClientSearchIsPlainText)
{
    struct Case
    {
        qint16 type;
        const char *text;
        QStringList rows;
    };
    const Case cases[] = {
        {1, "O'Neill", {"ENC 2026/8 2 1 CONCLUIDA"}},
        {1, "%", {}},
        {2, "_", {}},
        {2, "centro", {"ENC 2026/8 2 1 CONCLUIDA"}},
    };
    // "ENC 2026/8" (client Casa O'Neill, no final client) is the one shipped order.
    Db().Execute("UPDATE U_Documento SET NomeSubCli = 'Loja Centro' WHERE IdDocumento = ?", {Order(8)});
    for (const Case &c : cases) {
        FiltroListaEncExp f = Filter(SubconjuntoExp::Expedidas);
        f.tipoPesquisa = c.type;
        f.pesquisa = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        QStringList rows = Rows(f);
        for (QString &r : rows)
            r = r.section(u' ', 0, 4);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_P(ShippingList, PeriodActsOnTheOrdersDates)
{
    FiltroListaEncExp f = Filter();
    f.tipoDt = 2;
    f.dataInferior = QDate(2026, 12, 28);
    f.dataSuperior = QDate(2026, 12, 31);
    QStringList rows = Rows(f);
    for (QString &r : rows)
        r = r.left(10);
    EXPECT_EQ(rows, (QStringList {"ENC 2026/2", "ENC 2026/6", "ENC 2026/7"}));
}

// GOENC finds an order by number among the list's orders and hands over what the list
// shows: its shipping state here, its packing state and its final client.
TEST_P(ShippingList, FindsAnOrderByNumberWithItsStates)
{
    EncomendaExp e;
    ASSERT_EQ(ProcuraEncomendaExp(Db(), Filter(), 6, e), 1);
    EXPECT_EQ(e.idDoc, Order(6));
    EXPECT_EQ(e.myState, 1);
    EXPECT_EQ(e.stateExp, -1);
    EXPECT_EQ(e.clienteFinal, QStringLiteral("Hotel Miramar"));
    EXPECT_EQ(e.designacao, QStringLiteral("ENC 2026/6"));
    // Packed whole, all in line without JuntaPostoLinha, shipped whole: not found.
    EXPECT_EQ(ProcuraEncomendaExp(Db(), Filter(), 7, e), 0);
    EXPECT_EQ(ProcuraEncomendaExp(Db(), Filter(), 1, e), 0);
    EXPECT_EQ(ProcuraEncomendaExp(Db(), Filter(), 8, e), 0);
    FiltroListaEncExp f = Filter();
    f.juntaPostoLinha = true;
    EXPECT_EQ(ProcuraEncomendaExp(Db(), f, 1, e), 1);
    // A number two orders share is reported, never guessed.
    Db().Execute("UPDATE Documento SET NumDocumento = 6 WHERE IdDocumento = ?", {Order(1)});
    e = {};
    EXPECT_EQ(ProcuraEncomendaExp(Db(), f, 6, e), 2);
    EXPECT_EQ(e.idDoc, 0);
}

// The demo's routes end at the packing station: an order concluded there with its
// production posted has shipped nothing, and the shipping list says so until the shipping
// station ships it; then it shows what was shipped, with the date it was shipped on.
TEST_P(ShippingList, AnOrderIsShippedOnlyWhenTheShippingStationShipsIt)
{
    clsMoveStockProducao::Instala();
    ConfigGlobal().setAdoConnection(ConnectionText());
    ConfigGlobal().LoadConfig();
    const qint32 order = Order(2);
    // Concluded at the last station of its routes, as the position screen concludes it there.
    ContextoEcraPecaPos last;
    last.cn = &Db();
    last.tipo = 3;
    last.docId = order;
    last.emLinha = true;
    last.trabalho = ContextoTrabalho {today, QStringLiteral("SUP"), 1};
    last.idPosto = PostoFinalDaEncomenda(Db(), last.trabalho, order);
    EXPECT_EQ(last.idPosto, embal) << "production ends at the packing station";
    const ResultadoTrabalho concluded = ConcluirEncomenda(last, true);
    ASSERT_TRUE(concluded.feito) << concluded.mensagem.toStdString();
    ASSERT_TRUE(concluded.fechar);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM OrdemProducao WHERE IdEntidade = ? AND EstadoOrdem <> 5", {order}), 0)
        << "the production posted";

    // The order's row under each subset as "MyState, the shipping state's text, DtExpedida";
    // empty when it is not listed there.
    const auto shown = [&](SubconjuntoExp subset) {
        QString sql;
        bool refused = false;
        QStringList found;
        for (Recordset r = ExecutaListaEncExp(Db(), Filter(subset), cls2004MotorSQL::For(Db()), sql, refused);
             !r.IsEOF(); r.MoveNext()) {
            if (r.Text("Designacao") != u"ENC 2026/2")
                continue;
            QString state;
            for (const auto &[value, text] : ValoresEstadoExpedicao())
                if (value == r.Int("StateExp"))
                    state = text;
            found << QStringLiteral("%1,%2,%3").arg(r.Text("MyState"), state, r.Text("DtExpedida"));
        }
        return found.join(u'|');
    };
    const auto ship = [&](const char *product, double q) {
        const ResultadoTrabalho r =
            GravarRegistoExpedicao(Screen(2), Line(2, product), Item(2, product, exped), Currency(q), 1);
        ASSERT_TRUE(r.feito) << product << ": " << r.mensagem.toStdString();
    };
    struct Step
    {
        const char *name;
        std::function<void()> act;
        const char *posto, *expedidas; // "%1" stands for the latest shipping date
    };
    const Step steps[] = {
        {"concluded and posted, never opened at the shipping station", [] {}, "2,,", ""},
        {"opened at the shipping station, nothing shipped",
         [&] { ASSERT_EQ(PrepararExpedicao(Db(), order, exped, 3, embal), PreparacaoExp::Copiada); }, "2,,", ""},
        {"one of the two wardrobes shipped", [&] { ship("ROUP2P", 1); }, "2,Parcial,%1", ""},
        {"everything shipped",
         [&] {
             ship("ROUP2P", 1);
             ship("COM4G", 1);
         },
         "", "2,Expedida,%1"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        if (HasFatalFailure())
            return;
        const QString date =
            Db().Scalar("SELECT MAX(DataExp) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?", {order, exped}).toString();
        if (QString::fromLatin1(step.posto).contains(u'%') || QString::fromLatin1(step.expedidas).contains(u'%')) {
            EXPECT_TRUE(QDate::fromString(date, Qt::ISODate).isValid()) << date.toStdString();
        }
        EXPECT_EQ(shown(SubconjuntoExp::Posto), QString::fromLatin1(step.posto).replace(QStringLiteral("%1"), date));
        EXPECT_EQ(shown(SubconjuntoExp::Expedidas),
                  QString::fromLatin1(step.expedidas).replace(QStringLiteral("%1"), date));
    }
}

VORTA_INSTANTIATE_ENGINES(ShippingList);

TEST(ShippingListStyles, ByShippingStateDueDateAndRecentChange)
{
    struct Case
    {
        QVariant state, atraso, diasMod;
        const char *style;
    };
    const Case cases[] = {
        {-1, 5, 10, "ABERTA"}, {0, 5, 10, "PARTE"},          {1, 5, 10, "CONCLUIDA"},
        {7, 5, 10, "ABERTA"},  {0, 5, 2, "PARTE_V"},         {1, -3, 0, "CONCLUIDA_V"},
        {1, 0, 0, "ANULADA"},  {0, QString(), 1, "ANULADA"}, {-1, 5, -1, "ABERTA"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EstiloLinhaEncExp(c.state, c.atraso, c.diasMod), QString::fromLatin1(c.style))
            << c.state.toString().toStdString() << " " << c.atraso.toString().toStdString();
}

} // namespace
