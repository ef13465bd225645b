#include "ShippingPlant.h"
#include "TestPace.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/Recordset.h"
#include "production/ClsProdItens.h"
#include "base/cls2004MotorSQL.h"
#include "screens/pieces/HistoricoPecas.h"
#include "screens/shipping/ExpedicaoTrabalho.h"
#include "screens/shipping/ListaPecaExpListas.h"
#include "terminal/Principal.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace {

class ShippingWork : public ShippingPlant
{
protected:
    ResultadoTrabalho Ship(int order, const char *product, double q, Connection *cn = nullptr)
    {
        const ContextoEcraExp c = Screen(order, cn);
        return GravarRegistoExpedicao(c, Line(order, product), Item(order, product, exped), Currency(q), 1);
    }
    int Movements() { return Count("SELECT COUNT(*) FROM Movimento"); }
    // The history of a position at a station, as the correction dialog asks it.
    PedidoHistorico History(int order, const char *product, qint32 station)
    {
        PedidoHistorico h;
        h.TipoTab = 1;
        h.TabID = Item(order, product, station);
        h.DocID = Order(order);
        h.WptID = station;
        h.LinID = Line(order, product);
        h.Especial = station == exped;
        return h;
    }
    // REMOVER on the newest entry of that history.
    HistoricoPecas::Resultado Reverse(const PedidoHistorico &h, QString &message)
    {
        Recordset entries = HistoricoPecas::Ler(Db(), h);
        if (entries.IsEmpty())
            return HistoricoPecas::Resultado::Nada;
        EntradaHistorico e;
        e.IdWHT = qint32(entries.Int("IdWHT"));
        e.QtWHT = Currency(entries.Double("QtWHT"));
        e.OpWHT = qint16(entries.Int("OpWHT"));
        return HistoricoPecas::Reverter(Db(), ContextoTrabalhoTerminal(), h, e, message);
    }
    // The history of a piece line of order 2's wardrobe at a station of pieces: its first
    // line ("MIN") or its last ("MAX").
    PedidoHistorico PieceHistory(qint32 station, const char *which)
    {
        PedidoHistorico h;
        h.TipoTab = 0;
        h.TopPecaID = Item(2, "ROUP2P", station);
        h.TabID = Db().Scalar(QStringLiteral("SELECT %1(IdWPecaLin) FROM WorkPecaLinha WHERE IdWPeca = ?")
                                  .arg(QLatin1String(which)),
                              {h.TopPecaID})
                      .toInt();
        h.DocID = Order(2);
        h.WptID = station;
        return h;
    }
    // REMOVER on that history is refused as taking back what was shipped; nothing changes.
    void ExpectRefusedAsShipped(const PedidoHistorico &h)
    {
        const QString before = Snapshot();
        QString message;
        EXPECT_EQ(Reverse(h, message), HistoricoPecas::Resultado::Recusado);
        EXPECT_EQ(message, ClsProdItens::TextoJaExpedido());
        EXPECT_EQ(Snapshot(), before);
        EXPECT_FALSE(Db().InTransaction());
    }
    // A work screen of `station` on the order, as the position screen hands it its writes
    // (no scratch copies).
    ContextoEcraPecaPos WorkScreen(qint32 order, qint32 station, qint16 type)
    {
        ContextoEcraPecaPos c;
        c.cn = &Db();
        c.tipo = type;
        c.idPosto = station;
        c.docId = order;
        c.trabalho = ContextoTrabalho {today, QStringLiteral("RUI"), 2};
        return c;
    }
    // Every figure of an order's work: its items at every station (shipping date or none),
    // piece lines, history, route steps and production orders.
    QString Figures(int order)
    {
        const QStringList queries {
            "SELECT IdWPeca, IdWPT, IdLinha, Estado, QtFeito, CASE WHEN COALESCE(DataExp, '') = '' THEN 0 ELSE 1 END "
            "FROM WorkPeca WHERE IdDoc = ? ORDER BY IdWPeca",
            "SELECT IdWPecaLin, Estado, QtFeito FROM WorkPecaLinha WHERE IdDoc = ? ORDER BY IdWPecaLin",
            "SELECT H.TipoWHT, H.IdTipo, H.OpWHT, H.QtWHT FROM WorkHist AS H WHERE (H.TipoWHT = 1 AND H.IdTipo IN "
            "(SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ?)) OR (H.TipoWHT = 0 AND H.IdTipo IN (SELECT IdWPecaLin FROM "
            "WorkPecaLinha WHERE IdDoc = ?)) ORDER BY H.TipoWHT, H.IdTipo, H.OpWHT, H.QtWHT",
            "SELECT W.IdOrdem, W.IdWPT, W.EstadoWork FROM WorkOrdem AS W INNER JOIN OrdemProducao AS P ON "
            "W.IdOrdem = P.IdOrdem WHERE P.IdEntidade = ? AND P.TipoDestOrdem = 2 ORDER BY W.IdOrdem, W.IdWPT",
            "SELECT IdOrdem, EstadoOrdem FROM OrdemProducao WHERE IdEntidade = ? AND TipoDestOrdem = 2 ORDER BY "
            "IdOrdem"};
        QStringList out;
        for (const QString &sql : queries) {
            QVariantList values {Order(order)};
            if (sql.count(u'?') == 2)
                values << Order(order);
            for (Recordset r = Db().Query(sql, values); !r.IsEOF(); r.MoveNext()) {
                QStringList cells;
                for (int c = 0; c < r.FieldCount(); ++c)
                    cells << r.Text(c);
                out << cells.join(u'|');
            }
            out << QStringLiteral("--");
        }
        return out.join(u'\n');
    }
    // Each road is refused as taking back what was shipped, and writes nothing.
    void ExpectEachRefusedAsShipped(const std::vector<std::pair<const char *, std::function<QString()>>> &roads)
    {
        for (const auto &[road, annul] : roads) {
            SCOPED_TRACE(road);
            const QString before = Snapshot();
            EXPECT_EQ(annul(), ClsProdItens::TextoJaExpedido());
            EXPECT_EQ(Snapshot(), before);
            EXPECT_FALSE(Db().InTransaction());
        }
    }
    // REMOVER on the newest entry of a history, for its text ("" when done).
    QString Removed(const PedidoHistorico &h)
    {
        QString message;
        return Reverse(h, message) == HistoricoPecas::Resultado::Revertido ? QString() : message;
    }
    // One write of a terminal, committed on true.
    bool InTransaction(const std::function<bool()> &work)
    {
        Transaction t(Db());
        if (!work())
            return false;
        t.Commit();
        return true;
    }
};

// Never more than was packed: the packed wardrobe ships, a second one does not, and a refusal
// writes nothing.
TEST_P(ShippingWork, RegistrationIsCappedAtThePackedQuantity)
{
    const QString before = Snapshot();
    ResultadoTrabalho r = Ship(6, "ROUP2P", 2);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, TextoQuantidadeEmbalada());
    EXPECT_EQ(Snapshot(), before);
    r = Ship(6, "ROUP2P", 1);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(State(6, "ROUP2P", exped), "1/1");
    EXPECT_EQ(
        Db().Scalar("SELECT DataExp FROM WorkPeca WHERE IdWPeca = ?", {Item(6, "ROUP2P", exped)}).toString().size(),
        10);
    r = Ship(6, "ROUP2P", 1);
    EXPECT_EQ(r.mensagem, TextoQuantidadeEmbalada());
    EXPECT_EQ(State(6, "ROUP2P", exped), "1/1");
    // Once the packing station packs the second one, it ships.
    ClsProdItens packing(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(
        packing.RegistarPoduto(Order(6), Line(6, "ROUP2P"), embal, Item(6, "ROUP2P", embal), 1, Currency(1.0), -1))
        << packing.Mensagem().toStdString();
    EXPECT_TRUE(Ship(6, "ROUP2P", 1).feito);
    EXPECT_EQ(State(6, "ROUP2P", exped), "2/2");
}

// Registered, reversed through the history, registered again: the shipping date goes and
// comes back with the quantity.
TEST_P(ShippingWork, RegisterReverseAndRegisterAgain)
{
    ASSERT_TRUE(Ship(6, "COM4G", 2).feito);
    PedidoHistorico h = History(6, "COM4G", exped);
    QString message;
    ASSERT_EQ(Reverse(h, message), HistoricoPecas::Resultado::Revertido) << message.toStdString();
    EXPECT_EQ(State(6, "COM4G", exped), "0/0");
    EXPECT_EQ(Db().Scalar("SELECT COALESCE(DataExp, '') FROM WorkPeca WHERE IdWPeca = ?", {h.TabID}).toString(),
              QString());
    ASSERT_TRUE(Ship(6, "COM4G", 3).feito);
    EXPECT_EQ(State(6, "COM4G", exped), "2/3");
}

// Packing taken back through the history after its goods were shipped would leave more
// shipped than packed: refused, nothing changed. The shipping taken back first, the packing
// may go; packed and shipped again, the figures come back.
TEST_P(ShippingWork, PackingIsNotTakenBackBelowWhatWasShipped)
{
    // "ENC 2026/7": its two chests of drawers packed and shipped.
    ASSERT_EQ(State(7, "COM4G", embal), "2/2");
    ASSERT_EQ(State(7, "COM4G", exped), "2/2");
    const QString before = Snapshot();
    const QString figures = Figures(7);
    QString message;
    EXPECT_EQ(Reverse(History(7, "COM4G", embal), message), HistoricoPecas::Resultado::Recusado);
    EXPECT_EQ(message, ClsProdItens::TextoJaExpedido());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(Db().InTransaction());

    // Its packed wardrobe, nothing of it shipped, may be taken back.
    ASSERT_EQ(Reverse(History(7, "ROUP2P", embal), message), HistoricoPecas::Resultado::Revertido)
        << message.toStdString();
    EXPECT_EQ(State(7, "ROUP2P", embal), "0/0");

    ASSERT_EQ(Reverse(History(7, "COM4G", exped), message), HistoricoPecas::Resultado::Revertido)
        << message.toStdString();
    EXPECT_EQ(State(7, "COM4G", exped), "0/0");
    ASSERT_EQ(Reverse(History(7, "COM4G", embal), message), HistoricoPecas::Resultado::Revertido)
        << message.toStdString();
    EXPECT_EQ(State(7, "COM4G", embal), "0/0");
    EXPECT_EQ(Ship(7, "COM4G", 1).mensagem, TextoQuantidadeEmbalada());

    ClsProdItens packing(Db(), ContextoTrabalhoTerminal());
    for (const char *product : {"COM4G", "ROUP2P"}) {
        const double q = QByteArray(product) == "COM4G" ? 2 : 1;
        ASSERT_TRUE(InTransaction([&] {
            return packing.RegistarPoduto(Order(7), Line(7, product), embal, Item(7, product, embal), 1, Currency(q),
                                          -1);
        })) << packing.Mensagem().toStdString();
    }
    ASSERT_TRUE(Ship(7, "COM4G", 2).feito);
    EXPECT_EQ(State(7, "COM4G", embal), "2/2");
    EXPECT_EQ(State(7, "COM4G", exped), "2/2");
    EXPECT_EQ(State(7, "ROUP2P", embal), "2/1");
    EXPECT_EQ(State(7, "ROUP2P", exped), "0/0");
    EXPECT_EQ(Figures(7), figures);
    // Packed again, shipped again: taking the packing back is refused again.
    EXPECT_EQ(Reverse(History(7, "COM4G", embal), message), HistoricoPecas::Resultado::Recusado);
}

// A packing station of pieces (type 1, MONT here) has packed a position once its pieces are
// done there: the units whose every piece is done ship, never more, and no piece is taken
// back below them.
TEST_P(ShippingWork, AStationOfPiecesPacksTheUnitsWhosePiecesAreDone)
{
    const qint32 mont = Station("MONT"), corte = Station("CORTE");
    const qint32 order = Order(2), line = Line(2, "ROUP2P");
    // The shipping items copied from the packing station's, as the screen's opening makes them.
    ASSERT_EQ(PrepararExpedicao(Db(), order, exped, 3, mont), PreparacaoExp::Copiada);
    ContextoEcraExp c = Screen(2);
    c.idEmbalagem = mont;
    c.tipoEmbalagem = 1;
    const qint32 item = Item(2, "ROUP2P", exped);
    auto ship = [&](double q) { return GravarRegistoExpedicao(c, line, item, Currency(q), 1); };
    // The demo plant has "ENC 2026/2" cut whole and at MONT.
    ASSERT_EQ(Count("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdDoc = ? AND IdWPT = ? AND Estado <> 2", {order, corte}),
              0);
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    const QString before = Snapshot();
    EXPECT_EQ(ship(1).mensagem, TextoQuantidadeEmbalada());
    EXPECT_EQ(Snapshot(), before);

    ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodasPecas(0, order, line, mont); }))
        << engine.Mensagem().toStdString();
    EXPECT_EQ(State(2, "ROUP2P", mont), "2/2");
    const ResultadoTrabalho r = ship(2);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(State(2, "ROUP2P", exped), "2/2");
    EXPECT_FALSE(ship(1).feito);

    // A piece taken back through its history would leave the shipped units unpacked:
    // refused, nothing changed. The shipping taken back first, the piece may go; done and
    // shipped again, the figures come back.
    const PedidoHistorico piece = PieceHistory(mont, "MAX");
    ExpectRefusedAsShipped(piece);
    QString message;
    ASSERT_EQ(Reverse(History(2, "ROUP2P", exped), message), HistoricoPecas::Resultado::Revertido)
        << message.toStdString();
    EXPECT_EQ(State(2, "ROUP2P", exped), "0/0");
    ASSERT_EQ(Reverse(piece, message), HistoricoPecas::Resultado::Revertido) << message.toStdString();
    EXPECT_EQ(State(2, "ROUP2P", mont), "1/0");
    EXPECT_EQ(ship(1).mensagem, TextoQuantidadeEmbalada());
    ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodasPecas(0, order, line, mont); }))
        << engine.Mensagem().toStdString();
    EXPECT_EQ(State(2, "ROUP2P", mont), "2/2");
    ASSERT_TRUE(ship(2).feito);
    EXPECT_EQ(State(2, "ROUP2P", exped), "2/2");
    EXPECT_EQ(Reverse(piece, message), HistoricoPecas::Resultado::Recusado);
}

// At a packing station of pieces an annulled piece does not hold its position back: the
// position packed whole ships whole. Reopening that piece through its history would leave
// the shipped units unpacked: refused, nothing changed. The shipping taken back first, the
// piece reopens; done and shipped again, the figures come back.
TEST_P(ShippingWork, AnAnnulledPieceIsNotReopenedBelowWhatWasShipped)
{
    const qint32 mont = Station("MONT");
    const qint32 order = Order(2), line = Line(2, "ROUP2P");
    ASSERT_EQ(PrepararExpedicao(Db(), order, exped, 3, mont), PreparacaoExp::Copiada);
    ContextoEcraExp c = Screen(2);
    c.idEmbalagem = mont;
    c.tipoEmbalagem = 1;
    auto ship = [&](double q) { return GravarRegistoExpedicao(c, line, Item(2, "ROUP2P", exped), Currency(q), 1); };
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    const PedidoHistorico piece = PieceHistory(mont, "MIN");
    ASSERT_GE(Count("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdWPeca = ?", {piece.TopPecaID}), 2);
    ASSERT_TRUE(InTransaction([&] {
        return engine.RegistarPecaPeca(piece.TopPecaID, 0, order, mont, piece.TabID, 0, Currency(), -1) &&
            engine.ConcluirTodasPecas(0, order, line, mont);
    })) << engine.Mensagem().toStdString();
    EXPECT_EQ(State(2, "ROUP2P", mont), "2/2");
    ASSERT_TRUE(ship(2).feito);
    EXPECT_EQ(State(2, "ROUP2P", exped), "2/2");

    ExpectRefusedAsShipped(piece);
    QString message;
    ASSERT_EQ(Reverse(History(2, "ROUP2P", exped), message), HistoricoPecas::Resultado::Revertido)
        << message.toStdString();
    ASSERT_EQ(Reverse(piece, message), HistoricoPecas::Resultado::Revertido) << message.toStdString();
    EXPECT_EQ(State(2, "ROUP2P", mont), "1/0");
    EXPECT_EQ(State(2, "ROUP2P", exped), "0/0");
    EXPECT_EQ(ship(1).mensagem, TextoQuantidadeEmbalada());
    ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodasPecas(0, order, line, mont); }))
        << engine.Mensagem().toStdString();
    EXPECT_EQ(State(2, "ROUP2P", mont), "2/2");
    ASSERT_TRUE(ship(2).feito);
    EXPECT_EQ(State(2, "ROUP2P", exped), "2/2");
}

// Annulling a packed position after part of it was shipped would leave more shipped than
// packed: refused on every road, nothing written. The shipping taken back, the annulment is
// allowed and nothing ships of the annulled position; reopened and shipped again, every
// figure of the order is back.
TEST_P(ShippingWork, PackingIsNotAnnulledBelowWhatWasShipped)
{
    // "ENC 2026/6": its three chests of drawers packed at EMBAL in one entry, one shipped.
    const qint32 order = Order(6), line = Line(6, "COM4G"), packed = Item(6, "COM4G", embal);
    ASSERT_EQ(State(6, "COM4G", embal), "2/3");
    ASSERT_TRUE(Ship(6, "COM4G", 1).feito);
    const QString shipped = Figures(6);
    const ContextoEcraPecaPos packing = WorkScreen(order, embal, 3);
    auto annul = [&] { return GravarRegistoProduto(packing, order, line, embal, packed, Currency(), 0); };
    ExpectEachRefusedAsShipped({
        {"Anula on the position screen's pad", [&] { return annul().mensagem; }},
        {"the packing removed in the history", [&] { return Removed(History(6, "COM4G", embal)); }},
    });
    EXPECT_EQ(Figures(6), shipped);

    ASSERT_EQ(Removed(History(6, "COM4G", exped)), QString());
    const ResultadoTrabalho r = annul();
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(State(6, "COM4G", embal), "3/3");
    EXPECT_EQ(Ship(6, "COM4G", 1).mensagem, QStringLiteral("Posição sem produto embalado"));
    ASSERT_EQ(Removed(History(6, "COM4G", embal)), QString()) << "the annulment taken back";
    EXPECT_EQ(State(6, "COM4G", embal), "2/3");
    ASSERT_TRUE(Ship(6, "COM4G", 1).feito);
    EXPECT_EQ(Figures(6), shipped);
}

// At a packing station of pieces a position has packed the units whose pieces not annulled
// are done: its done pieces may be annulled one by one while one is left, but annulling the
// last would annul the position below what was shipped: refused on every road, nothing
// written. The shipping taken back, the last piece goes and the position with it; reopened
// and shipped again, every figure of the order is back.
TEST_P(ShippingWork, TheLastPieceOfAShippedPositionIsNotAnnulled)
{
    const qint32 mont = Station("MONT");
    const qint32 order = Order(2), line = Line(2, "ROUP2P"), position = Item(2, "ROUP2P", mont);
    ASSERT_EQ(PrepararExpedicao(Db(), order, exped, 3, mont), PreparacaoExp::Copiada);
    ContextoEcraExp c = Screen(2);
    c.idEmbalagem = mont;
    c.tipoEmbalagem = 1;
    auto ship = [&](double q) { return GravarRegistoExpedicao(c, line, Item(2, "ROUP2P", exped), Currency(q), 1); };
    const ContextoEcraPecaPos pieces = WorkScreen(order, mont, 1);
    auto annul = [&](qint32 piece) { return GravarRegisto(pieces, position, 0, order, mont, piece, Currency(), 0); };
    ASSERT_TRUE(ConcluirTudo(pieces, mont, line).feito);
    ASSERT_TRUE(ship(2).feito);
    QList<qint32> lines;
    for (Recordset r =
             Db().Query("SELECT IdWPecaLin FROM WorkPecaLinha WHERE IdWPeca = ? ORDER BY IdWPecaLin", {position});
         !r.IsEOF(); r.MoveNext())
        lines << qint32(r.Int("IdWPecaLin"));
    ASSERT_GE(lines.size(), 2);
    const qint32 last = lines.takeLast();
    for (const qint32 piece : lines)
        ASSERT_TRUE(annul(piece).feito);
    EXPECT_EQ(State(2, "ROUP2P", mont), "2/2");
    const QString shipped = Figures(2);
    PedidoHistorico history = PieceHistory(mont, "MAX");
    ASSERT_EQ(history.TabID, last);
    ExpectEachRefusedAsShipped({
        {"Anula on the pad, or the selection annulled", [&] { return annul(last).mensagem; }},
        {"the piece removed in the history", [&] { return Removed(history); }},
    });
    EXPECT_EQ(Figures(2), shipped);

    ASSERT_EQ(Removed(History(2, "ROUP2P", exped)), QString());
    ASSERT_TRUE(annul(last).feito);
    EXPECT_EQ(State(2, "ROUP2P", mont), "3/0");
    EXPECT_EQ(ship(1).mensagem, QStringLiteral("Posição sem produto embalado"));
    ASSERT_EQ(Removed(history), QString()) << "the annulment taken back";
    EXPECT_EQ(State(2, "ROUP2P", mont), "2/2");
    ASSERT_TRUE(ship(2).feito);
    EXPECT_EQ(Figures(2), shipped);
}

// A packing item annulled (here, or by another terminal a moment before) packs nothing.
TEST_P(ShippingWork, NothingShipsOfAnAnnulledPacking)
{
    ClsProdItens packing(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(packing.RegistarPoduto(Order(6), Line(6, "COM4G"), embal, Item(6, "COM4G", embal), 0, Currency(), -1));
    const QString before = Snapshot();
    const ResultadoTrabalho r = Ship(6, "COM4G", 1);
    EXPECT_EQ(r.mensagem, QStringLiteral("Posição sem produto embalado"));
    EXPECT_EQ(Snapshot(), before);
}

// Two terminals at once: the packing station annuls a position while the shipping station
// registers it. The shipping write waits for the annulment and is refused.
TEST_P(ShippingWork, ShippingWhilePackingIsAnnulledElsewhereIsRefused)
{
    Connection packingCn(ConnectionText());
    packingCn.Open();
    const qint32 line = Line(6, "COM4G"), item = Item(6, "COM4G", exped), packed = Item(6, "COM4G", embal),
                 order = Order(6);
    Transaction t(packingCn);
    ClsProdItens packing(packingCn, ContextoTrabalhoTerminal());
    ASSERT_TRUE(packing.RegistarPoduto(order, line, embal, packed, 0, Currency(), -1))
        << packing.Mensagem().toStdString();
    auto shipping = std::async(std::launch::async, [&] {
        Connection cn(ConnectionText());
        cn.Open();
        return GravarRegistoExpedicao(ScreenFor(order, cn), line, item, Currency(3.0), 1);
    });
    // Give the shipping terminal time to reach the packing item; the outcome is the same
    // whenever it gets there.
    std::this_thread::sleep_for(std::chrono::milliseconds(PacedMs(200)));
    t.Commit();
    const ResultadoTrabalho r = shipping.get();
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, QStringLiteral("Posição sem produto embalado"));
    EXPECT_EQ(State(6, "COM4G", exped), "0/0");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WorkHist WHERE IdTipo = ? AND TipoWHT = 1", {item}), 0);
}

// Concluding the order ships what remains of every position, up to what was packed, and
// processes no stock; a second conclusion finds nothing left.
TEST_P(ShippingWork, ConclusionShipsWhatWasPackedWithoutStock)
{
    const int movements = Movements();
    const int documents = Count("SELECT COUNT(*) FROM Documento");
    ResultadoTrabalho r = ConcluirExpedicao(Screen(6));
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(State(6, "ROUP2P", exped), "1/1");
    EXPECT_EQ(State(6, "COM4G", exped), "2/3");
    EXPECT_EQ(Movements(), movements);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Documento"), documents);
    const QString before = Snapshot();
    r = ConcluirExpedicao(Screen(6));
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, QStringLiteral("Não existem Produtos para concluir."));
    EXPECT_EQ(Snapshot(), before);
    // Packed whole: the rest of the order ships.
    r = ConcluirExpedicao(Screen(7));
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(State(7, "ROUP2P", exped), "2/1");
    EXPECT_EQ(Movements(), movements);
}

// The shipping station's items are made once, from the packing station's, in one
// transaction; an order the packing station does not have gets none.
TEST_P(ShippingWork, PreparationCopiesThePackingItemsOnce)
{
    const qint32 order = Order(1);
    const int packingItems = Count("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?", {order, embal});
    // The shipping demo's orders were opened at EXPED already; the main road's were not.
    EXPECT_EQ(PrepararExpedicao(Db(), Order(6), exped, 3, embal), PreparacaoExp::JaPreparada);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?", {order, exped}), 0);
    EXPECT_EQ(PrepararExpedicao(Db(), order, exped, 3, embal), PreparacaoExp::Copiada);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? AND Origem = 2 AND Estado = 0 AND Tipo = 3",
              {order, exped}),
        packingItems);
    EXPECT_EQ(PrepararExpedicao(Db(), order, exped, 3, embal), PreparacaoExp::JaPreparada);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?", {order, exped}), packingItems);
    // No packing station on the order's route: nothing to ship, nothing written.
    Db().Execute("DELETE FROM WorkPeca WHERE IdDoc = ? AND IdWPT IN (?, ?)", {order, exped, embal});
    const QString before = Snapshot();
    EXPECT_EQ(PrepararExpedicao(Db(), order, exped, 3, embal), PreparacaoExp::SemEmbalagem);
    EXPECT_EQ(Snapshot(), before);
}

// A shipping station's years of shipped items came after the server last gathered the
// table's statistics, which then promise the station almost empty: the opening (the claims,
// the copy with its anti-join, the positions list) still takes the order's items by the
// order. The station is never an index key, so no plan can read the station's history
// through a station index (PostgreSQL did, at a million items: a whole station's rows for
// one order). SQLite is given statistics that say the same (a station one item, an order a
// hundred thousand); PostgreSQL gathers them before the history comes.
TEST_P(ShippingWork, TheOpeningTakesTheOrdersItemsByTheOrderWhateverTheStatistics)
{
    const qint32 order = Order(6);
    constexpr qint32 station = 9901; // a shipping station the statistics have not seen
    const bool pg = Engine() == TestEngine::PostgreSQL;
    if (pg) {
        Db().Execute(QStringLiteral("ALTER TABLE WorkPeca SET (autovacuum_enabled = off)"));
        Db().Execute(QStringLiteral("ANALYZE WorkPeca"));
    }
    Db().Execute(QStringLiteral("WITH RECURSIVE N(i) AS ( SELECT 1 UNION ALL SELECT i + 1 FROM N WHERE i < 5000 ) "
                                "INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, "
                                "Origem) SELECT ?, 100000 + i / 5, 100000 + i, 1, 3, 2, 1, 1, 2 FROM N"),
                 {station});
    if (!pg) {
        Db().Execute(QStringLiteral("ANALYZE"));
        const Recordset indexes =
            Db().Query(QStringLiteral("SELECT idx, stat FROM sqlite_stat1 WHERE tbl = 'WorkPeca' AND idx IS NOT NULL"));
        for (int r = 0; r < indexes.RecordCount(); ++r) {
            const QString idx = indexes.At(r, 0).toString();
            const bool byStation =
                idx.startsWith(QLatin1String("IX_WorkPeca_Posto")) || idx == QLatin1String("IX_WorkPeca_Origem");
            QString stat = QStringLiteral("1000000");
            for (qsizetype c = indexes.At(r, 1).toString().count(u' '); c > 0; --c)
                stat += byStation ? QStringLiteral(" 1") : QStringLiteral(" 100000");
            Db().Execute(QStringLiteral("UPDATE sqlite_stat1 SET stat = ? WHERE tbl = 'WorkPeca' AND idx = ?"),
                         {stat, idx});
        }
        Db().Execute(QStringLiteral("ANALYZE sqlite_schema"));
    }
    const FrasesPreparacaoExp statements = FrasesPrepararExpedicao(order, station, 3, embal);
    PedidoPosicoesExp request;
    request.docId = order;
    request.tipo = 3;
    request.idPosto = station;
    request.tipoEmbalagem = 3;
    request.idEmbalagem = embal;
    const ConsultaLista list = ConsultaPosicoesExp(cls2004MotorSQL::For(Db()), request);
    const QString positions = QStringLiteral("SELECT ") + list.colunas + u' ' + list.resto;
    // Each index read of WorkPeca and its key: SQLite "INDEX IX_WorkPeca_Doc (IdDoc=?)",
    // PostgreSQL the index's line and its "Index Cond" below it.
    static const QRegularExpression indexRead(
        QStringLiteral("(ix_workpeca_\\w+)(?: \\(([^)]*)\\)|[^\\n]*\\n[^\\n]*Index Cond: ([^\\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fullPass(QStringLiteral("seq scan on workpeca|^SCAN (WorkPeca|W|S)\\b"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::MultilineOption);
    for (const QString &sql : {statements.reclamaEmbalagem, statements.reclamaProprios, statements.copia, positions}) {
        const Recordset rs =
            Db().Query((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql);
        QStringList plan;
        for (int r = 0; r < rs.RecordCount(); ++r)
            plan << rs.At(r, pg ? 0 : rs.FieldCount() - 1).toString().trimmed();
        const QString text = plan.join(u'\n');
        const std::string context = sql.toStdString() + "\n" + text.toStdString();
        EXPECT_FALSE(fullPass.match(text).hasMatch()) << context;
        int reads = 0;
        for (auto m = indexRead.globalMatch(text); m.hasNext(); ++reads) {
            const QRegularExpressionMatch r = m.next();
            const QString key = r.captured(2) + r.captured(3);
            EXPECT_TRUE(key.contains(QLatin1String("IdDoc"), Qt::CaseInsensitive) ||
                        key.contains(QLatin1String("IdLinha"), Qt::CaseInsensitive))
                << r.captured(1).toStdString() << " is read by " << key.toStdString() << "\n"
                << context;
            EXPECT_FALSE(key.contains(QLatin1String("IdWPT"), Qt::CaseInsensitive))
                << r.captured(1).toStdString() << " is read by " << key.toStdString() << "\n"
                << context;
        }
        EXPECT_GT(reads, 0) << context;
    }
    // And the opening does what it did.
    EXPECT_EQ(PrepararExpedicao(Db(), order, station, 3, embal), PreparacaoExp::Copiada);
    EXPECT_EQ(PrepararExpedicao(Db(), order, station, 3, embal), PreparacaoExp::JaPreparada);
}

// A line sent to production after the shipping station first opened its order reaches the
// packing station later: the next opening gives it its shipping item, which ships what was
// packed of it; the lines prepared before keep their items and figures, and a further
// opening copies nothing.
TEST_P(ShippingWork, ALineThatReachesPackingLaterIsPreparedAtTheNextOpening)
{
    const qint32 order = Order(6);
    EXPECT_EQ(PrepararExpedicao(Db(), order, exped, 3, embal), PreparacaoExp::JaPreparada);
    ASSERT_TRUE(Ship(6, "ROUP2P", 1).feito);
    const QString shippingItems = QStringLiteral(
        "SELECT IdWPeca, IdLinha, Estado, Qt, QtFeito, Origem FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? "
        "ORDER BY IdLinha");
    auto rows = [&] {
        QStringList out;
        for (Recordset r = Db().Query(shippingItems, {order, exped}); !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("%1 %2 %3/%4/%5 %6")
                       .arg(r.Text("IdWPeca"), r.Text("IdLinha"), r.Text("Estado"))
                       .arg(r.Double("Qt"))
                       .arg(r.Double("QtFeito"))
                       .arg(r.Text("Origem"));
        return out;
    };
    const QStringList before = rows();

    // A third line, two handles, sent on its own later and packed whole at EMBAL.
    const qint32 product = Db().Scalar("SELECT IdProduto FROM Produto WHERE RefProduto = 'PUX128'").toInt();
    const qint32 route = Db().Scalar("SELECT IdWFL FROM WorkFL WHERE DescWFL = 'Embalagem'").toInt();
    const qint32 line = qint32(Db().InsertReturningId(
        "INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, DesProduto, QuantLinhaDoc, "
        "IdCCustoLinhaDoc) VALUES (?, 3, ?, 'Puxadores', 2, 0)",
        {order, product}, "IdLinhaDoc"));
    const qint32 op = qint32(Db().InsertReturningId(
        "INSERT INTO OrdemProducao (CodOrdem, TipoDestOrdem, IdEntidade, IdLinhaDoc, IdProduto, EstadoOrdem, "
        "StatusOrdem, IdWFL, SetWorkOrdem, IdGrupo) VALUES ('OP 6/late', 2, ?, ?, ?, 1, 0, ?, 1, 0)",
        {order, line, product, route}, "IdOrdem"));
    const qint32 phase = qint32(Db().InsertReturningId(
        "INSERT INTO OrdemFase (IdOrdem, NumFase, DescFase, SituacaoFase) VALUES (?, 1, 'Embalagem', 1)", {op},
        "IdFase"));
    Db().Execute("INSERT INTO OrdemFase_Out (IdFase, NumFase, NumLinha, IdProduto, IdArmazem, Qt) "
                 "VALUES (?, 1, 1, ?, 2, 2)",
                 {phase, product});
    // Its item at the packing station, as the sending of the line leaves it.
    const qint32 packed = qint32(Db().InsertReturningId(
        "INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, IdGlin) "
        "VALUES (?, ?, ?, ?, 3, -1, 2, 0, 'Puxadores', 0)",
        {embal, order, line, product}, "IdWPeca"));
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(InTransaction([&] { return engine.RegistarPoduto(order, line, embal, packed, 1, Currency(2.0), -1); }))
        << engine.Mensagem().toStdString();

    EXPECT_EQ(PrepararExpedicao(Db(), order, exped, 3, embal), PreparacaoExp::Copiada);
    QStringList after = rows();
    ASSERT_EQ(after.size(), before.size() + 1);
    const qint32 item =
        Db().Scalar("SELECT IdWPeca FROM WorkPeca WHERE IdLinha = ? AND IdWPT = ?", {line, exped}).toInt();
    EXPECT_EQ(after.takeLast(), QStringLiteral("%1 %2 0/2/0 2").arg(item).arg(line));
    EXPECT_EQ(after, before) << "the lines prepared before keep their items";
    EXPECT_EQ(PrepararExpedicao(Db(), order, exped, 3, embal), PreparacaoExp::JaPreparada);
    EXPECT_EQ(rows().size(), before.size() + 1);

    // The list shows the line with its item, and what was packed of it ships, no more.
    const ContextoEcraExp c = Screen(6);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT IdWPeca FROM %1 WHERE IdLinha = ?").arg(QLatin1String(Table)), {line})
                  .toInt(),
              item);
    EXPECT_EQ(GravarRegistoExpedicao(c, line, item, Currency(3.0), 1).mensagem,
              QStringLiteral("Quantidade indicada superior à que pode ser registada."));
    const ResultadoTrabalho r = GravarRegistoExpedicao(c, line, item, Currency(2.0), 1);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(Db().Scalar("SELECT Estado FROM WorkPeca WHERE IdWPeca = ?", {item}).toInt(), 2);
    EXPECT_DOUBLE_EQ(Db().Scalar("SELECT QtFeito FROM WorkPeca WHERE IdWPeca = ?", {item}).toDouble(), 2.0);
    EXPECT_EQ(State(6, "ROUP2P", exped), "1/1");
}

// A failing copy is rolled back whole and leaves the connection usable.
TEST_P(ShippingWork, AFailedPreparationIsRolledBack)
{
    const qint32 order = Order(1);
    if (Engine() == TestEngine::SQLite)
        Db().Execute("CREATE TRIGGER no_copies BEFORE INSERT ON WorkPeca WHEN NEW.Origem = 2 BEGIN SELECT RAISE(ABORT, "
                     "'no'); END");
    else
        Db().Execute("ALTER TABLE WorkPeca ADD CONSTRAINT no_copies CHECK (Origem <> 2) NOT VALID");
    const QString before = Snapshot();
    EXPECT_THROW(PrepararExpedicao(Db(), order, exped, 3, embal), DbError);
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Snapshot(), before);
}

VORTA_INSTANTIATE_ENGINES(ShippingWork);

TEST(ShippingChoice, KeysFollowThePackingStation)
{
    EXPECT_EQ(EscolhaRegistar(0, 3).mensagem, QStringLiteral("Encomenda não tem nenhuma posição embalada!"));
    EXPECT_EQ(EscolhaRegistar(-1, 3).accao, AccaoExp::RegistarProduto);
    EXPECT_EQ(EscolhaRegistar(1, 1).accao, AccaoExp::RegistarLinha);
    EXPECT_EQ(EscolhaEditar(0).accao, AccaoExp::CorrigirFeitos);
    for (qint16 packing : {1, 2, 3})
        EXPECT_EQ(EscolhaEditar(packing).accao, AccaoExp::CorrigirFeitosProduto) << packing;
    EXPECT_EQ(EscolhaTudo(0, 1).accao, AccaoExp::ConcluirTudo);
    EXPECT_EQ(EscolhaTudo(3, 2).accao, AccaoExp::ConcluirEncomenda);
    EXPECT_EQ(EscolhaTudo(3, 1).mensagem,
              QStringLiteral("Encomenda não está toda embalada, tem de registar por posição."));
}

TEST(ShippingChoice, QuantityWithinWhatWasPacked)
{
    // Packed 10, shipped 6.
    EXPECT_EQ(RecusaQuantidade(Currency(6.0), Currency(4.0), Currency(10.0)), QString());
    EXPECT_EQ(RecusaQuantidade(Currency(6.0), Currency(5.0), Currency(10.0)), TextoQuantidadeEmbalada());
    EXPECT_EQ(RecusaQuantidade(Currency(6.0), Currency(4.0001), Currency(10.0)), TextoQuantidadeEmbalada());
    EXPECT_EQ(RecusaAntesDoRegisto(1, Currency()), QStringLiteral("Posição sem produto embalado"));
    EXPECT_EQ(RecusaAntesDoRegisto(2, Currency(5.0)), QStringLiteral("Linha feita ou anulada. Não pode alterar!"));
    EXPECT_EQ(RecusaAntesDoRegisto(0, Currency(5.0)), QString());
}

} // namespace
