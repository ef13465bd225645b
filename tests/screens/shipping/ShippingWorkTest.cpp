#include "ShippingPlant.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/Recordset.h"
#include "production/ClsProdItens.h"
#include "screens/pieces/HistoricoPecas.h"
#include "screens/shipping/ExpedicaoTrabalho.h"
#include "terminal/Principal.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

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
    ClsProdItens packing(ContextoTrabalhoTerminal());
    packing.setAdoCn(&Db());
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
    PedidoHistorico h;
    h.TipoTab = 1;
    h.TabID = Item(6, "COM4G", exped);
    h.DocID = Order(6);
    h.WptID = exped;
    h.LinID = Line(6, "COM4G");
    h.Especial = true;
    Recordset entries = HistoricoPecas::Ler(Db(), h);
    ASSERT_FALSE(entries.IsEmpty());
    EntradaHistorico e;
    e.IdWHT = qint32(entries.Int("IdWHT"));
    e.QtWHT = Currency(entries.Double("QtWHT"));
    e.OpWHT = qint16(entries.Int("OpWHT"));
    QString message;
    ASSERT_EQ(HistoricoPecas::Reverter(Db(), ContextoTrabalhoTerminal(), h, e, message),
              HistoricoPecas::Resultado::Revertido)
        << message.toStdString();
    EXPECT_EQ(State(6, "COM4G", exped), "0/0");
    EXPECT_EQ(Db().Scalar("SELECT COALESCE(DataExp, '') FROM WorkPeca WHERE IdWPeca = ?", {h.TabID}).toString(),
              QString());
    ASSERT_TRUE(Ship(6, "COM4G", 3).feito);
    EXPECT_EQ(State(6, "COM4G", exped), "2/3");
}

// A packing item annulled (here, or by another terminal a moment before) packs nothing.
TEST_P(ShippingWork, NothingShipsOfAnAnnulledPacking)
{
    ClsProdItens packing(ContextoTrabalhoTerminal());
    packing.setAdoCn(&Db());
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
    ClsProdItens packing(ContextoTrabalhoTerminal());
    packing.setAdoCn(&packingCn);
    ASSERT_TRUE(packing.RegistarPoduto(order, line, embal, packed, 0, Currency(), -1))
        << packing.Mensagem().toStdString();
    auto shipping = std::async(std::launch::async, [&] {
        Connection cn(ConnectionText());
        cn.Open();
        return GravarRegistoExpedicao(ScreenFor(order, cn), line, item, Currency(3.0), 1);
    });
    // Give the shipping terminal time to reach the packing item; the outcome is the same
    // whenever it gets there.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
    // The demo's first order has its route's items at EXPED already.
    EXPECT_EQ(PrepararExpedicao(Db(), Order(6), exped, 3, embal), PreparacaoExp::JaPreparada);
    Db().Execute("DELETE FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?", {order, exped});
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

// A failing copy is rolled back whole and leaves the connection usable.
TEST_P(ShippingWork, AFailedPreparationIsRolledBack)
{
    const qint32 order = Order(1);
    Db().Execute("DELETE FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?", {order, exped});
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
    EXPECT_EQ(EscolhaEditar(1).accao, AccaoExp::CorrigirFeitos);
    EXPECT_EQ(EscolhaEditar(3).accao, AccaoExp::CorrigirFeitosProduto);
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
