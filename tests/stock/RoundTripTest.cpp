// Post, undo, post again: the second posting must give exactly the figures of the first,
// whatever the line was made from. Also the reservations a delivery takes off, the
// reservations a guard leaves untouched, and lines made from origins of two kinds.

#include "PostingPlant.h"

#include "platform/db/Transaction.h"
#include "stock/clsMoveStock.h"
#include "stock/clsProcessa.h"

namespace {

// Aggregate initialisation fills dest, mov and stock in that order. Every later field keeps its
// default, so actQt, actVal and movStock stay true unless they are listed.
const TipoDoc Venda {1, 1, 0};
const TipoDoc EncCliente {1, 1, 2};
// The fourth and fifth values are actQt and actVal.
const TipoDoc Guia {1, 1, 0, true, false}; // delivery: quantity only
const TipoDoc Factura {1, 1, 0, false, true}; // invoice of a delivery: value only
const TipoDoc Saida {0, 1, 0};
// Entity kind 3 is the one whose document names the destination warehouse (see Rules::Recusa).
const TipoDoc Transferencia {3, 0, 4};
const TipoDoc RetornoExterior {0, 0, 3};

// The tests are parameterised; the instantiation macro at the end of the file supplies the
// parameters.
class RoundTrip : public PostingPlant
{
protected:
    // Posts document `doc`, undoes line `linha`, posts again: every figure of the second
    // posting is the one of the first, and the undo brings back the figures before it.
    void IdaVoltaIda(qint32 doc, qint32 tipo, qint16 entidade, qint32 linha)
    {
        const auto antes = Snapshot();
        ASSERT_TRUE(Posta(doc, tipo, entidade)) << lastMsg.toStdString();
        const auto postada = Snapshot();
        // This guard makes sure the undo and repost checks below cannot pass merely because the
        // posting was a no-op.
        ASSERT_NE(Diff(antes, postada), QStringList()) << "the posting changed nothing";
        ASSERT_TRUE(Desfaz(doc, tipo, entidade, linha)) << lastMsg.toStdString();
        // Figuras drops the last prices and dates, which an undo keeps. Everything else must be
        // back to the state before the first posting.
        EXPECT_EQ(Figuras(Diff(antes, Snapshot())), QStringList()) << "the undo left figures behind";
        ASSERT_TRUE(Posta(doc, tipo, entidade)) << lastMsg.toStdString();
        // The comparison is against the snapshot taken after the first posting, not the one before
        // it, so every figure the repost writes must match.
        EXPECT_EQ(Diff(postada, Snapshot()), QStringList()) << "the second posting differs from the first";
    }
    // COALESCE turns an empty Reservas table into 0 instead of NULL, so the "reservation row gone"
    // case still yields a number.
    double Reservado() { return Numero(QStringLiteral("SELECT COALESCE(SUM(QuantidadeRes), 0) FROM Reservas")); }
    double ReservadoProduto() { return Numero(QStringLiteral("SELECT QtResProduto FROM Produto WHERE IdProduto = 1")); }
    double ReservadoArmazem()
    {
        return Numero(QStringLiteral("SELECT QtResProduto FROM ArmProd WHERE IdProduto = 1 AND IdArmazem = 1"));
    }
};

TEST_P(RoundTrip, ALineMadeFromAnOriginPostsAgainAfterItsUndoWithTheFiguresOfTheFirstPosting)
{
    struct Caso
    {
        const char *nome;
        TipoDoc origem;
        bool reserva;
        TipoDoc linha;
    };
    const Caso casos[] = {
        {"invoice of a customer order", EncCliente, false, Venda},
        {"delivery of a reserved customer order", EncCliente, true, Guia},
        {"invoice of a delivery", Guia, false, Factura},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Reset wipes the previous case's rows so that each case starts from the seeded plant.
        Reset();
        Tipo(8, c.origem);
        Tipo(7, c.linha);
        Documento(50, 8, 5, QStringLiteral("2025-03-01"));
        // An invoice values the whole delivery row: the delivery is of the invoiced 2.
        const double qt = c.origem.actVal ? 6 : 2;
        // An order origin (actVal true) gives a row of 6 worth 24, and a delivery origin (actVal
        // false) gives a row of 2 worth 8. The line is reserved only in the reserved-order case.
        Linha(50, LinhaDoc {.id = 500, .qt = qt, .valor = 4 * qt, .reserva = c.reserva});
        ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
        Documento(100, 7, 5);
        Linha(100, LinhaDoc {.id = 1000, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
        IdaVoltaIda(100, 7, 1, 1000);
        // After posting, undoing and posting again, the origin line shows 2 consumed, not 4: the
        // undo gave back what the first posting took.
        EXPECT_EQ(Numero(QStringLiteral("SELECT QuantGastaLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")), 2);
    }
}

// Document 100 is made from order 50, and document 300 is made from 100. Undoing 100 must keep
// 100's own link to its origin and clear the link that 300 holds to 100.
TEST_P(RoundTrip, TheUndoClearsTheLinksOfLinesMadeFromItsDocumentAndKeepsItsOwn)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 6, .valor = 24});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.id = 1000, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    // A later document made from the one undone, not posted yet.
    Documento(300, 7, 5);
    Linha(300, LinhaDoc {.id = 3000, .docOrigem = 100, .linOrigem = 1000, .qtOrigem = 2, .processa = true});

    ASSERT_TRUE(Desfaz(100, 7, 1, 1000)) << lastMsg.toStdString();
    EXPECT_EQ(Numero(QStringLiteral("SELECT IdDocOrigem FROM LinhaDocumento WHERE IdLinhaDoc = 1000")), 50);
    EXPECT_EQ(Numero(QStringLiteral("SELECT IdLinOrigem FROM LinhaDocumento WHERE IdLinhaDoc = 1000")), 500);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtProcOrigem FROM LinhaDocumento WHERE IdLinhaDoc = 1000")), 2);
    EXPECT_EQ(Numero(QStringLiteral("SELECT IdDocOrigem + IdLinOrigem + QtProcOrigem FROM LinhaDocumento "
                                    "WHERE IdLinhaDoc = 3000")),
              0);

    // Posted again, the line takes its order line as the first time.
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    // The order of 6 less the 2 taken by the reposted sale gives 4. Stock 10 less the 2 sold gives
    // 8.
    EXPECT_EQ(Numero(QStringLiteral("SELECT AcQtEncCliProduto FROM Produto WHERE IdProduto = 1")), 4);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QuantGastaLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")), 2);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), 8);
}

// The ledger lists the delivery (60/600, 2) before the order (50/500, 1), and that order is
// refused. The stock stays at 8 because only the delivery took the 2 units.
TEST_P(RoundTrip, ALineWhoseOriginEntriesAreADeliveryAndThenAnOrderIsRefusedWithoutTakingStockTwice)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Tipo(9, Guia);
    Tipo(10, Factura);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 3, .valor = 12});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    Documento(60, 9, 5);
    Linha(60, LinhaDoc {.id = 600});
    ASSERT_TRUE(Posta(60, 9, 1)) << lastMsg.toStdString();
    ASSERT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), 8);

    Documento(100, 10, 5);
    Linha(100, LinhaDoc {.id = 1000, .docOrigem = 60, .linOrigem = 600, .qtOrigem = 2, .processa = true});
    // An explicit ledger is passed in place of one built from the line's own origin. Both entries
    // sit under line number 1.
    clsProcessa origens;
    origens.InserirProcessamento(1, 60, 600, 2);
    origens.InserirProcessamento(1, 50, 500, 1);
    const auto antes = Snapshot();
    // The poster works inside a transaction on the same connection, so the refused posting's
    // writes can be rolled back. The poster is kept so its line message can be read afterwards.
    Transaction t(Db());
    clsMoveStock ms(Db(), Operador());
    EXPECT_FALSE(Posta(100, 10, 1, &ms, &origens));
    EXPECT_EQ(ms.MsgErroLinha(1),
              QStringLiteral("Movimento a processar não foi encontrado ") + QChar(13) +
                  QStringLiteral("Ou Entidade não é a mesma"));
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), 8)
        << "the delivery already took the stock";
    // Rollback must bring back every figure, which the empty Diff then checks.
    t.Rollback();
    EXPECT_EQ(Diff(antes, Snapshot()), QStringList());
}

// These are the same two origin entries in the opposite order, order first and delivery second,
// and here the posting goes through.
TEST_P(RoundTrip, ALineWhoseOriginEntriesAreAnOrderAndThenItsDeliveryPostsAgainAfterItsUndo)
{
    Tipo(8, EncCliente);
    Tipo(9, Guia);
    Tipo(10, Factura);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 3, .valor = 12});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    Documento(60, 9, 5);
    Linha(60, LinhaDoc {.id = 600});
    ASSERT_TRUE(Posta(60, 9, 1)) << lastMsg.toStdString();
    Documento(100, 10, 5);
    Linha(100, LinhaDoc {.id = 1000, .docOrigem = 60, .linOrigem = 600, .qtOrigem = 2, .processa = true});
    clsProcessa origens;
    origens.InserirProcessamento(1, 50, 500, 1);
    origens.InserirProcessamento(1, 60, 600, 2);
    const auto antes = Snapshot();
    ASSERT_TRUE(Posta(100, 10, 1, nullptr, &origens)) << lastMsg.toStdString();
    const auto postada = Snapshot();
    // The invoice does not take stock again: it stays at the 8 left by the delivery.
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), 8);
    ASSERT_TRUE(Desfaz(100, 10, 1, 1000)) << lastMsg.toStdString();
    EXPECT_EQ(Figuras(Diff(antes, Snapshot())), QStringList());
    ASSERT_TRUE(Posta(100, 10, 1, nullptr, &origens)) << lastMsg.toStdString();
    EXPECT_EQ(Diff(postada, Snapshot()), QStringList());
}

// Order 50 reserves 6 for customer 5, and a sale of 2 is then made from it. Each case changes the
// reservation row first and states how much the posting takes off.
TEST_P(RoundTrip, ADeliveryTakesOffTheReservationOnlyWhatItHoldsAndTheProductFigureMovesAlike)
{
    struct Caso
    {
        const char *nome;
        const char *prepara;
        // With a reservation of 6 the posting takes 2, with 1 left it takes 1, and with no row it
        // takes 0. The Reservas total, the product figure and the warehouse figure all drop by the
        // same amount.
        double tirado; // what the delivery of 2 takes off both figures
    };
    const Caso casos[] = {
        {"reservation of 6", "", 2},
        {"reservation cut to 1 by someone else", "UPDATE Reservas SET QuantidadeRes = 1", 1},
        {"reservation row gone", "DELETE FROM Reservas", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        Tipo(7, Venda);
        Tipo(8, EncCliente);
        EncomendaReservada();
        // An empty preparation string means the reservation is left as EncomendaReservada stored
        // it.
        if (*c.prepara != 0)
            Exec(QString::fromUtf8(c.prepara));
        Documento(100, 7, 5);
        Linha(100, LinhaDoc {.id = 1000, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
        // The three figures are read after the preparation, so the checks compare differences
        // rather than absolute values.
        const double reservas = Reservado(), produto = ReservadoProduto(), armazem = ReservadoArmazem();
        ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
        EXPECT_EQ(Reservado(), reservas - c.tirado);
        EXPECT_EQ(ReservadoProduto(), produto - c.tirado);
        EXPECT_EQ(ReservadoArmazem(), armazem - c.tirado);
        EXPECT_EQ(Numero(QStringLiteral("SELECT QuantGastaLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")), 2);
        EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), 8);

        // The undo gives back to both what the delivery took, and a new posting takes it again.
        ASSERT_TRUE(Desfaz(100, 7, 1, 1000)) << lastMsg.toStdString();
        EXPECT_EQ(Reservado(), reservas);
        EXPECT_EQ(ReservadoProduto(), produto);
        EXPECT_EQ(ReservadoArmazem(), armazem);
        ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
        EXPECT_EQ(Reservado(), reservas - c.tirado);
        EXPECT_EQ(ReservadoProduto(), produto - c.tirado);
        EXPECT_EQ(Numero(QStringLiteral("SELECT SUM(QtProc) FROM Processa WHERE IdLinDestino = 1000")), 2);
    }
}

// The reservation is cut to 1, so the sale of 2 is recorded as two processing rows of 1 each. The
// round trip must rebuild both rows the same way.
TEST_P(RoundTrip, AReservedDeliveryPostsAgainAfterItsUndoWithEveryFigureOfTheFirstPosting)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    EncomendaReservada();
    Exec(QStringLiteral("UPDATE Reservas SET QuantidadeRes = 1"));
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.id = 1000, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    const auto antes = Snapshot();
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    // The part the reservation held, and the rest, are two processing rows.
    Recordset r = Db().Query(QStringLiteral("SELECT QtProc, TipoDocProc FROM Processa WHERE IdLinDestino = 1000 "
                                            "ORDER BY TipoDocProc DESC"));
    ASSERT_FALSE(r.IsEOF());
    EXPECT_EQ(r.Double(QStringLiteral("QtProc")), 1);
    EXPECT_EQ(r.Int(QStringLiteral("TipoDocProc")), 1);
    r.MoveNext();
    ASSERT_FALSE(r.IsEOF());
    EXPECT_EQ(r.Double(QStringLiteral("QtProc")), 1);
    EXPECT_EQ(r.Int(QStringLiteral("TipoDocProc")), 0);
    const auto postada = Snapshot();
    ASSERT_TRUE(Desfaz(100, 7, 1, 1000)) << lastMsg.toStdString();
    EXPECT_EQ(Figuras(Diff(antes, Snapshot())), QStringList());
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    EXPECT_EQ(Diff(postada, Snapshot()), QStringList());
}

// A line with warehouse 0 names no warehouse, yet the 6 reserved in warehouse 1 still guard the
// stock. One unit passes and two are refused, both for a sale and for an internal exit.
TEST_P(RoundTrip, ASaleOrExitWithoutAWarehouseLeavesTheProductsReservationsInEveryWarehouse)
{
    // Stock 10, 3 held outside, 6 reserved in warehouse 1: 1 is free.
    struct Caso
    {
        const char *nome;
        TipoDoc tipo;
        qint32 entidade;
        double qt;
        bool passa;
    };
    const Caso casos[] = {
        {"sale of the free unit", Venda, 1, 1, true},
        {"sale into the reservation", Venda, 1, 2, false},
        {"exit of the free unit", Saida, 0, 1, true},
        {"exit into the reservation", Saida, 0, 2, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        Exec(QStringLiteral("INSERT INTO Reservas (TipoRes, IdprodutoRes, IdEntidadeRes, IdArmazemRes, DataEntregaRes, "
                            "QuantidadeRes) VALUES (1, 1, 5, 1, '9999-99-99', 6)"));
        Tipo(7, c.tipo);
        // Entity kind 0 documents carry entity 0; sales carry customer 5.
        Documento(100, 7, c.entidade == 0 ? 0 : 5);
        Linha(100, LinhaDoc {.qt = c.qt, .valor = 4 * c.qt, .armazem = 0});
        Transaction t(Db());
        clsMoveStock ms(Db(), Operador());
        // The refusal text goes into the failure output, so a wrong outcome shows why the posting
        // was refused.
        EXPECT_EQ(Posta(100, 7, c.entidade, &ms), c.passa) << ms.MsgErroLinha(1).toStdString();
        if (!c.passa) {
            EXPECT_EQ(ms.MsgErroLinha(1), QStringLiteral("Quantidade em armazem do produto [P1] não é suficiente."));
        }
        // Rolling back keeps a passing case's posting from lowering the stock, even before the
        // next Reset runs.
        t.Rollback();
    }
}

// The transfer moves 15 from warehouse 1 (50 units, 25 reserved, so 25 free) into warehouse 2. Its
// undo takes the 15 back out of warehouse 2, so that warehouse's own reservations decide whether
// the undo is allowed.
TEST_P(RoundTrip, ATransferIsUndoneAgainstTheReservationsOfItsDestination)
{
    // Warehouse 1: 50 with 25 reserved; warehouse 2: 20, nothing reserved.
    Exec(QStringLiteral("UPDATE Produto SET QtStockProduto = 70"));
    Exec(QStringLiteral("UPDATE ArmProd SET QtStockProduto = 50 WHERE IdArmazem = 1"));
    Exec(QStringLiteral("UPDATE ArmProd SET QtStockProduto = 20 WHERE IdArmazem = 2"));
    Exec(QStringLiteral("INSERT INTO Reservas (TipoRes, IdprodutoRes, IdEntidadeRes, IdArmazemRes, DataEntregaRes, "
                        "QuantidadeRes) VALUES (1, 1, 5, 1, '9999-99-99', 25)"));
    Tipo(7, Transferencia);
    // Document entity 2 is the destination warehouse of the transfer.
    Documento(100, 7, 2);
    Linha(100, LinhaDoc {.qt = 15, .valor = 30});
    IdaVoltaIda(100, 7, 3, 1000);
    // Warehouse 2 ends at 20 + 15 = 35 after the round trip.
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdArmazem = 2")), 35);

    // What the destination has reserved does guard the undo.
    Exec(QStringLiteral("INSERT INTO Reservas (TipoRes, IdprodutoRes, IdEntidadeRes, IdArmazemRes, DataEntregaRes, "
                        "QuantidadeRes) VALUES (1, 1, 5, 2, '9999-99-99', 25)"));
    const auto antes = Snapshot();
    Transaction t(Db());
    // Warehouse 2 now has 35 with 25 reserved, so only 10 are free, fewer than the 15 the undo
    // would take out; the undo is refused with the warehouse-level text.
    EXPECT_FALSE(Desfaz(100, 7, 3, 1000));
    EXPECT_EQ(lastMsg, QStringLiteral("[PRODUTO/ARMAZEM] - Quantidade em armazem do produto [P1] não é suficiente."));
    t.Rollback();
    EXPECT_EQ(Diff(antes, Snapshot()), QStringList());
}

// The return of 2 brings the 3 held outside down to 1. Each undo gives the 2 back exactly once, so
// a second undo of the same line is refused and the figure stays at 3.
TEST_P(RoundTrip, GoodsBackFromOutsidePostAgainAfterTheirUndoAndAreUndoneOnceEachTime)
{
    Tipo(7, RetornoExterior);
    Documento(100, 7, 0);
    Linha(100, LinhaDoc {});
    IdaVoltaIda(100, 7, 0, 1000);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtExtProduto FROM Produto WHERE IdProduto = 1")), 1);
    ASSERT_TRUE(Desfaz(100, 7, 0, 1000)) << lastMsg.toStdString();
    EXPECT_FALSE(Desfaz(100, 7, 0, 1000));
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtExtProduto FROM Produto WHERE IdProduto = 1")), 3);
}

VORTA_INSTANTIATE_ENGINES(RoundTrip);

} // namespace
