// Undoing posted lines: every movement kind posted and taken back to the figures it started
// from, the origin lines, orders, reservations and service records a line had consumed,
// the ledger rows shared with another line, the refusals, and the average-cost base.

#include "PostingPlant.h"
#include "StatementLog.h"

#include "config/ConfigBase.h"
#include "platform/db/Transaction.h"
#include "stock/clsMoveStock.h"

#include <QSet>

#include <algorithm>

namespace {

// The first field of a TipoDoc is what the tests read back as `dest` and pass as the third
// argument of Posta and Desfaz. Venda and EncCliente differ only in the third field.
const TipoDoc Venda {1, 1, 0};
const TipoDoc Compra {2, 0, 0};
const TipoDoc EncCliente {1, 1, 2};

// Each TEST_P of this fixture runs once for every parameter that the VORTA_INSTANTIATE_ENGINES
// line at the end of the namespace supplies. Tests that loop over cases call Reset before each
// case so that no case sees another's rows.
class Undo : public PostingPlant
{
protected:
    // Posts document 100 of type 7 with the given lines, undoes every line in turn and
    // expects every figure back where it started.
    void IdaEVolta(const TipoDoc &tipo, qint32 entidade, const QList<LinhaDoc> &linhas)
    {
        // The helper always uses type 7 and document 100, so a caller that loops must Reset
        // between calls.
        Tipo(7, tipo);
        Documento(100, 7, entidade);
        for (const LinhaDoc &l : linhas)
            Linha(100, l);
        // The snapshot is taken after the document and its lines exist but before posting, so the
        // final comparison covers only what posting and undoing changed.
        const auto antes = Snapshot();
        ASSERT_TRUE(Posta(100, 7, tipo.dest)) << lastMsg.toStdString();
        // Without this guard, a posting that wrote nothing would pass the final comparison by
        // default.
        ASSERT_FALSE(Figuras(Diff(antes, Snapshot())).isEmpty()) << "the posting changed nothing";
        // Lines are undone in the order they were written. ASSERT_TRUE stops the test at the first
        // refusal, so the comparison below never runs on a half-undone document.
        for (const LinhaDoc &l : linhas)
            ASSERT_TRUE(Desfaz(100, 7, tipo.dest, l.id)) << lastMsg.toStdString();
        // The Diff is narrowed by Figuras before it is compared. Tests that need no change at all
        // compare the raw Diff instead.
        EXPECT_EQ(Figuras(Diff(antes, Snapshot())), QStringList());
    }
};

// Each row of the table is one posting of one line. Fields left out of `linha` keep LinhaDoc's
// defaults.
struct Caso
{
    const char *nome;
    TipoDoc tipo;
    qint32 entidade;
    LinhaDoc linha;
    // The empty default splits into no statements, because SkipEmptyParts drops the only part.
    const char *prepara = "";
};

// The plant of PostingPlant: product 1 with stock 10 (3 held outside) in warehouse 1, average
// cost 2 over 10 units worth 20; each case posts one line of 2 units worth 8 unless it says.
TEST_P(Undo, EveryMovementKindComesBackToTheFiguresItStartedFrom)
{
    // The batch came from supplier 5, whom a purchase writes on it again.
    const char *lote = "INSERT INTO ProdutoLote (IdLote, IdProduto, QtInLote, QtOutLote, IdEntidade, TipoEntLote) "
                       "VALUES (77, 1, 10, 6, 5, 2); "
                       "INSERT INTO ArmazemLote (IdLote, IdProduto, IdArmazem, QtInLote, QtOutLote) "
                       "VALUES (77, 1, 1, 10, 6)";
    // There is one ProdutoLinear row for each of warehouses 1 and 2. The second has NumElemProduto
    // 0, and both describe elements of DimX 2.5 named 'Barra'.
    const char *linear = "INSERT INTO ProdutoLinear (IdProduto, IdArmazem, DimXProduto, NumElemProduto, "
                         "DescElemProduto) VALUES (1, 1, 2.5, 4, 'Barra'); INSERT INTO ProdutoLinear (IdProduto, "
                         "IdArmazem, DimXProduto, NumElemProduto, DescElemProduto) VALUES (1, 2, 2.5, 0, 'Barra')";
    const QString elementos = QStringLiteral("NumElemLinhaDoc = 2, DimXLinhaDoc = 2.5, DescElemLinhaDoc = 'Barra'");
    // Designated initializers override only the named LinhaDoc fields. For example, {.lote = 77}
    // keeps the default 2 units worth 8 and only adds the batch. The case without stock control
    // posts 30 units against a stock of 10 and still expects the posting to succeed.
    const QList<Caso> casos = {
        {"purchase", Compra, 5, {}},
        {"purchase receipt not yet valued", {2, 0, 0, true, false}, 5, {}},
        {"purchase of a batch", Compra, 5, {.lote = 77}, lote},
        {"sale", Venda, 5, {}},
        {"delivery not yet invoiced", {1, 1, 0, true, false}, 5, {}},
        {"sale of a batch", Venda, 5, {.lote = 77}, lote},
        {"sale of linear elements", Venda, 5, {.extra = elementos}, linear},
        {"sale without a warehouse", Venda, 5, {.armazem = 0}},
        {"sale of a product without stock control",
         Venda,
         5,
         {.qt = 30, .valor = 120},
         "UPDATE Produto SET ControlaStock = 0"},
        {"return to supplier", {2, 1, 0}, 5, {}},
        {"customer return", {1, 0, 0}, 5, {}},
        {"internal entry", {0, 0, 0}, 0, {}},
        {"internal exit", {0, 1, 0}, 0, {}},
        {"initial stock", {0, 0, 0, true, true, true}, 0, {}},
        {"initial stock taken out", {0, 1, 0, true, true, true}, 0, {}},
        {"sent to an outside holder", {0, 1, 3}, 0, {}},
        {"back from an outside holder", {0, 0, 3}, 0, {}},
        {"transfer between warehouses", {3, 0, 4}, 2, {}},
        {"transfer of linear elements", {3, 0, 4}, 2, {.extra = elementos}, linear},
        {"customer order", EncCliente, 5, {}},
        {"customer order with a reservation", EncCliente, 5, {.reserva = true}},
        {"supplier order", {2, 1, 2}, 5, {}},
        {"internal order", {0, 1, 2}, 0, {}},
        {"internal order with a reservation", {0, 1, 2}, 0, {.reserva = true}},
        {"requisition", {2, 9, 9, true, true, false, 1}, 5, {}},
        {"exit to service", {2, 9, 9, true, true, false, 2}, 5, {}},
        {"entry from service", {2, 9, 9, true, true, false, 3}, 5, {}},
    };
    // SCOPED_TRACE puts the case name on any failure inside the loop, including failures inside
    // IdaEVolta.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The reset runs before the case's own SQL, so batch or linear rows from one case never
        // reach the next.
        Reset();
        // The SQL is cut at every ';', so a statement here must not contain ';' inside a literal.
        for (const QString &sql : QString::fromUtf8(c.prepara).split(u';', Qt::SkipEmptyParts))
            Exec(sql);
        IdaEVolta(c.tipo, c.entidade, {c.linha});
    }
}

// Composite product 2 is made of component 3 twice, through two ProdutoComposto rows, so a posting
// writes two ledger rows for the same product.
TEST_P(Undo, EveryRowOfACompositeIsUndoneAlsoWhenTwoComponentsAreTheSameProduct)
{
    // Product 2 is flagged CompostoProduto = 1 with a base quantity of 1, so component quantities
    // are per unit of it.
    Exec(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, CompostoProduto, "
                        "QtBaseCompostoProduto, QtStockProduto, PMCProduto) VALUES (2, 'K2', 1, 1, 1, 10, 7)"));
    Exec(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, QtStockProduto, PMCProduto) "
                        "VALUES (3, 'C3', 1, 100, 5)"));
    Exec(QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto) VALUES (2, 1, 10)"));
    Exec(QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto) VALUES (3, 1, 100)"));
    // The rows carry quantities 1 and 2 with Linha 1 and 2. One unit of K2 therefore takes 3 units
    // of C3.
    for (int linha : {1, 2})
        Exec(QStringLiteral("INSERT INTO ProdutoComposto (IdProduto, IdProdutoCompoe, QtProdutoComposto, "
                            "OpStProdutoComposto, TPProdutoComposto, Linha) VALUES (2, 3, %1, 1, 6, %1)")
                 .arg(linha));
    Tipo(8, Venda);
    // The type's Extra3Doc becomes 49 characters, all '0' except the last, which is '1'.
    Exec(QStringLiteral("UPDATE TipoDocumento SET Extra3Doc = '%1' WHERE IdTipoDoc = 8")
             .arg(QString(48, QLatin1Char('0')) + QLatin1Char('1')));
    Documento(100, 8, 5);
    // The line takes LinhaDoc's default id 1000, which is the id that Desfaz names below.
    Linha(100, LinhaDoc {.produto = 2, .ref = QStringLiteral("K2"), .qt = 2, .valor = 50});
    const auto antes = Snapshot();
    ASSERT_TRUE(Posta(100, 8, 1)) << lastMsg.toStdString();
    // Two rows of the same component, one after the other, and the composite's own.
    ASSERT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE IdProduto = 3")), 2);
    // Two units of K2 at 1 + 2 components each take 6, leaving 100 - 6 = 94 in warehouse 1.
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = 3")), 94);
    ASSERT_TRUE(Desfaz(100, 8, 1, 1000)) << lastMsg.toStdString();
    // The empty result requires both rows of product 3 and the composite's own row to be reversed.
    EXPECT_EQ(Figuras(Diff(antes, Snapshot())), QStringList());
}

TEST_P(Undo, DeliveriesOfAReservedOrderGiveBackItsOpenQuantityReservationAndOrderRow)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    EncomendaReservada();
    const auto encomendada = Snapshot();

    // A partial delivery, then the rest: the order line is used up, its order row and its
    // reservation are gone, its document is done.
    Documento(100, 7, 5);
    // The first delivery takes 4 of the order line and records qtOrigem 4 against it.
    Linha(100,
          LinhaDoc {
              .id = 1000, .qt = 4, .valor = 16, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 4, .processa = true});
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    // This state is what undoing the second delivery must restore exactly.
    const auto parcial = Snapshot();
    Documento(101, 7, 5);
    // The second delivery takes the remaining 2. After it, no MovimentoEnc row may remain and
    // document 50 must show JaProcDoc 2.
    Linha(
        101,
        LinhaDoc {.id = 1010, .qt = 2, .valor = 8, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    // An invoice made from the first delivery, not posted yet: it loses its link when the
    // delivery is undone (what it would take over is no longer posted).
    Documento(300, 7, 5);
    Linha(300, LinhaDoc {.id = 3000, .docOrigem = 100, .linOrigem = 1000, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(101, 7, 1)) << lastMsg.toStdString();
    // The count covers the whole table, so no order row for any line may survive the complete
    // delivery.
    ASSERT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM MovimentoEnc")), 0);
    ASSERT_EQ(Valor(QStringLiteral("SELECT JaProcDoc FROM Documento WHERE IdDocumento = 50")), "2");

    // The row comes back from the order line, the reservation is made again.
    ASSERT_TRUE(Desfaz(101, 7, 1, 1010)) << lastMsg.toStdString();
    EXPECT_EQ(Figuras(Diff(parcial, Snapshot())), QStringList());
    ASSERT_TRUE(Desfaz(100, 7, 1, 1000)) << lastMsg.toStdString();
    EXPECT_EQ(Figuras(Diff(encomendada, Snapshot())), QStringList());

    // One query checks all four origin fields of the invoice line at once through their sum.
    EXPECT_EQ(Numero(QStringLiteral("SELECT IdDocOrigem + IdLinOrigem + LinProcOrigem + QtProcOrigem FROM "
                                    "LinhaDocumento WHERE IdLinhaDoc = 3000")),
              0);
    // The undone delivery keeps its own order link, to be posted again as it was.
    EXPECT_EQ(Numero(QStringLiteral("SELECT IdDocOrigem FROM LinhaDocumento WHERE IdLinhaDoc = 1000")), 50);
    EXPECT_EQ(Numero(QStringLiteral("SELECT IdLinOrigem FROM LinhaDocumento WHERE IdLinhaDoc = 1000")), 500);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtProcOrigem FROM LinhaDocumento WHERE IdLinhaDoc = 1000")), 4);
}

TEST_P(Undo, ADeliveryFromAnotherWarehouseGivesTheReservationBackWhereTheOrderHoldsIt)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    // Warehouse 2 is given stock 5 and sales figures of 5 worth 50, so the delivery can post from
    // there.
    Exec(QStringLiteral("UPDATE ArmProd SET QtStockProduto = 5, AcQtVendProduto = 5, ValAcVendProduto = 50 "
                        "WHERE IdArmazem = 2"));
    Documento(50, 8, 5);
    // The reserved order of 6 is posted in warehouse 1, the line's default warehouse, since no
    // warehouse is set.
    Linha(50, LinhaDoc {.id = 500, .qt = 6, .valor = 24, .reserva = true});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    const auto antes = Snapshot();
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.id = 1000, .armazem = 2, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    // The reservation held in warehouse 1 drops from 6 to 4, even though the 2 units left
    // warehouse 2.
    ASSERT_EQ(Numero(QStringLiteral("SELECT QuantidadeRes FROM Reservas WHERE IdArmazemRes = 1")), 4);
    ASSERT_TRUE(Desfaz(100, 7, 1, 1000)) << lastMsg.toStdString();
    // An empty diff requires the 2 to return to warehouse 1's reservation, not to warehouse 2.
    EXPECT_EQ(Figuras(Diff(antes, Snapshot())), QStringList());
}

TEST_P(Undo, ALineOfAClosedOrderGetsItsQuantityBackButTheOrderFiguresStay)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 6, .valor = 24});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.id = 1000, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    // The order document and its line are marked 3 by hand after the delivery, and the snapshot
    // below includes that mark.
    Exec(QStringLiteral("UPDATE Documento SET JaProcDoc = 3 WHERE IdDocumento = 50"));
    Exec(QStringLiteral("UPDATE LinhaDocumento SET ProcLinhaDoc = 3 WHERE IdLinhaDoc = 500"));
    const auto antes = Snapshot();
    ASSERT_TRUE(Desfaz(100, 7, 1, 1000)) << lastMsg.toStdString();
    // Ledger and Processa rows change on any undo, so they are dropped. Only the stock, sales and
    // order-line figures remain to compare.
    QStringList d = Figuras(Diff(antes, Snapshot()));
    // The erase-remove pair keeps the relative order of the remaining entries, which EXPECT_EQ
    // compares against an ordered list.
    d.erase(std::remove_if(d.begin(), d.end(),
                           [](const QString &s) {
                               return s.startsWith(QStringLiteral("Movimento[")) ||
                                   s.startsWith(QStringLiteral("Processa["));
                           }),
            d.end());
    // Stock returns to 10 from the 8 left by the default 2-unit delivery, and the line's used
    // quantity returns to 0. No order figure of the product appears, because those must stay as
    // they were.
    EXPECT_EQ(d,
              (QStringList {"ArmProd[1 1].acqtvendproduto=5", "ArmProd[1 1].qtstockproduto=10",
                            "ArmProd[1 1].valacvendproduto=50", "LinhaDocumento[500].quantgastalinhadoc=0",
                            "Produto[1].acqtvendproduto=5", "Produto[1].qtstockproduto=10",
                            "Produto[1].valaccvproduto=0", "Produto[1].valacvendproduto=50"}));
    // The order row keeps the 2 the delivery had processed.
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtProcMovEnc FROM MovimentoEnc WHERE IdLinhaDoc = 500")), 2);
}

// One pair of fields builds both types of a case: the delivery type and the invoice type.
struct Valorizacao
{
    const char *nome;
    qint16 dest;
    qint16 mov;
};

// Types 9 and 10 share dest and mov and differ only in the two trailing flags. The first document
// moves the quantity, and the invoice made from it values the same ledger row.
TEST_P(Undo, AnInvoiceTakesBackOnlyTheValueItPutOnTheDeliveryRow)
{
    // A delivery (or a receipt) moves the quantity; the invoice made from it values that
    // same ledger row.
    const QList<Valorizacao> casos = {{"sale", 1, 1}, {"purchase", 2, 0}};
    for (const Valorizacao &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        Tipo(9, TipoDoc {c.dest, c.mov, 0, true, false});
        Tipo(10, TipoDoc {c.dest, c.mov, 0, false, true});
        Documento(60, 9, 5);
        Linha(60, LinhaDoc {.id = 600});
        ASSERT_TRUE(Posta(60, 9, c.dest)) << lastMsg.toStdString();
        const auto entregue = Snapshot();
        Documento(100, 10, 5);
        Linha(100, LinhaDoc {.id = 1000, .docOrigem = 60, .linOrigem = 600, .qtOrigem = 2, .processa = true});
        ASSERT_TRUE(Posta(100, 10, c.dest)) << lastMsg.toStdString();

        // The delivery's quantity was valued by the invoice: the delivery cannot go first.
        {
            // The refused undo runs inside a transaction that is rolled back, so whatever it did
            // leaves nothing for the steps that follow.
            Transaction t(Db());
            // The delivery cannot be undone while the invoice still values its ledger row.
            EXPECT_FALSE(Desfaz(60, 9, c.dest, 600));
            EXPECT_EQ(lastMsg, QStringLiteral("ACTUALIZAÇÃO INVÁLIDA NO MOVIMENTO DE STOCK."));
            t.Rollback();
        }
        ASSERT_TRUE(Desfaz(100, 10, c.dest, 1000)) << lastMsg.toStdString();
        EXPECT_EQ(Figuras(Diff(entregue, Snapshot())), QStringList());
        // Once the invoice is undone, the delivery's own ledger row must still be there, exactly
        // once.
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE IdLinDocQtMov = 600")), 1);
        ASSERT_TRUE(Desfaz(60, 9, c.dest, 600)) << lastMsg.toStdString();
        // After both undos the ledger is empty, so neither undo left a row behind.
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Movimento")), 0);
    }
}

// This builds a chain: a requisition of 5, an exit made from 2 of it, and an entry made from 2 of
// the exit. Each document names the previous one as its origin.
TEST_P(Undo, ServiceDocumentsGiveBackWhatTheyProcessedOnTheirOriginRecords)
{
    Tipo(7, TipoDoc {2, 9, 9, true, true, false, 1});
    Tipo(8, TipoDoc {2, 9, 9, true, true, false, 2});
    Tipo(9, TipoDoc {2, 9, 9, true, true, false, 3});
    Documento(50, 7, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 5, .valor = 20});
    ASSERT_TRUE(Posta(50, 7, 2)) << lastMsg.toStdString();
    const auto requisitado = Snapshot();
    Documento(60, 8, 5);
    Linha(60, LinhaDoc {.id = 600, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(60, 8, 2)) << lastMsg.toStdString();
    const auto enviado = Snapshot();
    Documento(70, 9, 5);
    Linha(70, LinhaDoc {.id = 700, .docOrigem = 60, .linOrigem = 600, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(70, 9, 2)) << lastMsg.toStdString();
    // The entry has processed 2 of the exit line. That is what undoing it must give back.
    ASSERT_EQ(Numero(QStringLiteral("SELECT QtProcOut FROM ProcessoOUT WHERE IdLinhaDoc = 600")), 2);

    // The undo runs newest first. Each step is compared against the snapshot taken just before the
    // document it undoes was posted.
    ASSERT_TRUE(Desfaz(70, 9, 2, 700)) << lastMsg.toStdString();
    EXPECT_EQ(Figuras(Diff(enviado, Snapshot())), QStringList());
    ASSERT_TRUE(Desfaz(60, 8, 2, 600)) << lastMsg.toStdString();
    EXPECT_EQ(Figuras(Diff(requisitado, Snapshot())), QStringList());
}

struct Recusa
{
    const char *nome;
    TipoDoc tipo;
    // Despite its name, this value is passed where other tests pass the type's dest. It also picks
    // the document's entity, where 0 stays 0 and anything else becomes 5.
    qint16 entidade;
    bool postada; // the line was posted (and, unless `depois` says otherwise, undone once)
    // When this is empty, the posted line is undone once before the attempt, so the attempt is a
    // second undo.
    const char *depois; // a change made after the posting
    const char *texto;
};

TEST_P(Undo, ALineNeverPostedOrAlreadyUndoneOrFiguresGoneShortIsRefusedAndNothingChanges)
{
    // Each case expects exactly this refusal text in lastMsg.
    const QList<Recusa> casos = {
        {"sale never posted", Venda, 1, false, "", "Linha s/ Movimento de Stock Associado."},
        {"sale undone twice", Venda, 1, true, "", "Linha s/ Movimento de Stock Associado."},
        {"customer order undone twice", EncCliente, 1, true, "",
         "Falha ao eliminar o registo de encomenda do produto [P1]"},
        {"requisition undone twice",
         {2, 9, 9, true, true, false, 1},
         2,
         true,
         "",
         "Falha ao remover da requisição o produto [P1]"},
        {"exit to service never posted",
         {2, 9, 9, true, true, false, 2},
         2,
         false,
         "",
         "Falha ao remover da saida para serviço o produto [P1]"},
        {"sale whose warehouse figures went short", Venda, 1, true,
         "UPDATE ArmProd SET AcQtVendProduto = 1 WHERE IdArmazem = 1",
         "[PRODUTO/ARMAZEM] - Valor/Quantidade vendida do produto [P1] não é suficiente."},
        {"customer order whose open figure went short", EncCliente, 1, true, "UPDATE Produto SET AcQtEncCliproduto = 1",
         "Falha na actualização de Encomendas do produto [P1]"},
        {"purchase whose stock was used", Compra, 2, true, "UPDATE Produto SET QtAcCompPMC = 1",
         "Quantidade/Valor da Compra do produto [P1] não existe em Stock."},
        {"exit whose exit figures went short",
         {0, 1, 0},
         0,
         true,
         "UPDATE ArmProd SET ValAcOutProduto = 1 WHERE IdArmazem = 1",
         "[PRODUTO/ARMAZEM] - Quantidade/Valor do produto [P1] não é suficiente."},
        {"goods sent outside that are back meanwhile",
         {0, 1, 3},
         0,
         true,
         "UPDATE Produto SET QtExtProduto = 0",
         "Não foi encontrado o produto ou Quantidade Inválida do produto [P1]"},
        {"goods back from outside undone twice", {0, 0, 3}, 0, true, "", "Linha s/ Movimento de Stock Associado."},
        {"goods sent outside undone twice", {0, 1, 3}, 0, true, "", "Linha s/ Movimento de Stock Associado."},
        {"row of a kind without a reverser", Venda, 1, true, "UPDATE Movimento SET TipoOpMov = 7",
         "OPERAÇÃO DE ANULAR INVÁLIDA."},
    };
    for (const Recusa &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        Tipo(7, c.tipo);
        // The document's entity follows the case's value: 0 keeps entity 0, and every other value
        // uses entity 5.
        Documento(100, 7, c.entidade == 0 ? 0 : 5);
        // The default LinhaDoc has id 1000, which every Desfaz in this loop names.
        Linha(100, LinhaDoc {});
        if (c.postada) {
            ASSERT_TRUE(Posta(100, 7, c.entidade)) << lastMsg.toStdString();
            if (*c.depois == 0) {
                ASSERT_TRUE(Desfaz(100, 7, c.entidade, 1000)) << lastMsg.toStdString();
            } else {
                Exec(QString::fromUtf8(c.depois));
            }
        }
        const auto antes = Snapshot();
        // The attempt runs inside a transaction so that the rollback can be checked on its own
        // afterwards.
        Transaction t(Db());
        EXPECT_FALSE(Desfaz(100, 7, c.entidade, 1000));
        EXPECT_EQ(lastMsg, QString::fromUtf8(c.texto));
        // Only cases without a later change must refuse before writing anything. Cases with a
        // change may have written before finding the short figure, and for them only the rollback
        // is checked.
        if (*c.depois == 0) {
            EXPECT_EQ(Diff(antes, Snapshot()), QStringList()) << "written before refusing";
        }
        t.Rollback();
        // After the rollback, every case must match the state from before the attempt.
        EXPECT_EQ(Diff(antes, Snapshot()), QStringList());
    }
}

TEST_P(Undo, LockDateRefusesEarlierLinesButNotOrders)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {});
    Documento(101, 8, 5);
    Linha(101, LinhaDoc {.id = 1010});
    // Both documents are posted before the lock date is set, so only the undo meets the lock.
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    ASSERT_TRUE(Posta(101, 8, 1)) << lastMsg.toStdString();
    // The lock date is global configuration, so it is put back at the end of the test. Only EXPECT
    // checks run between setting and restoring it, so the restore is always reached.
    ConfigGlobal().setPmcData(QStringLiteral("2025-03-11"));
    const auto antes = Snapshot();
    // The sale's movement is dated before the lock, so the undo is refused and nothing may change.
    EXPECT_FALSE(Desfaz(100, 7, 1, 1000));
    EXPECT_EQ(lastMsg, QStringLiteral("Data do movimento inferior à Data de Bloqueio de PMC"));
    EXPECT_EQ(Diff(antes, Snapshot()), QStringList());
    // The order line is undone even though it too was posted before the lock.
    EXPECT_TRUE(Desfaz(101, 8, 1, 1010)) << lastMsg.toStdString();
    ConfigGlobal().setPmcData(QStringLiteral("1900-01-01"));
}

TEST_P(Undo, WorksRowsAreNotTakenBackAndTheOperatorIsTold)
{
    // Works cannot be posted here; a row left by another program of the ERP stands in.
    Tipo(7, TipoDoc {5, 0, 0});
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {});
    Exec(QStringLiteral("INSERT INTO Movimento (IdProduto, TipoEntMov, IdEntidade, TipoOpMov, QtInMov, ValInMov, "
                        "IdLinDocQtMov, IdLinDocValMov, IdArmazemMov) VALUES (1, 5, 5, 2, 2, 8, 1000, 1000, 1)"));
    Transaction t(Db());
    EXPECT_FALSE(Desfaz(100, 7, 5, 1000));
    EXPECT_EQ(lastMsg, QStringLiteral("ANULAR ENTRADAS DE OBRAS - NÃO IMPLEMENTADA"));
    // The same text must reach both lastMsg and the operator through the prompter, as its only
    // message.
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("ANULAR ENTRADAS DE OBRAS - NÃO IMPLEMENTADA")});
    t.Rollback();
}

struct Base
{
    const char *nome;
    const char *controla;
    bool resultado;
    const char *qtBase;
    const char *valBase;
};

// Purchasing 2 worth 8 on top of 10 worth 20 makes a base of 12 worth 28, and 28 / 12 = 2.3333.
// Undoing it from the forced base of 1 worth 3 would go to -1 worth -5.
TEST_P(Undo, TheAverageCostBaseNeverGoesBelowNothing)
{
    // After the purchase of 2 worth 8 (base 12 and 28, average cost 2.3333) other movements
    // left a base of 1 worth 3. A managed product refuses the undo; one without stock control
    // stops its base at 0 and keeps its last average cost.
    const QList<Base> casos = {
        {"managed product", "1", false, "1", "3"},
        {"product without stock control", "0", true, "0", "0"},
    };
    for (const Base &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        // The flag is spliced into the SQL as text, "1" or "0".
        Exec(QStringLiteral("UPDATE Produto SET ControlaStock = ") + QString::fromLatin1(c.controla));
        Tipo(7, Compra);
        Documento(100, 7, 5);
        Linha(100, LinhaDoc {});
        ASSERT_TRUE(Posta(100, 7, 2)) << lastMsg.toStdString();
        // The base is forced after the posting, so the undo finds less than the purchase added.
        Exec(QStringLiteral("UPDATE Produto SET QtAcCompPMC = 1, ValAcCompPMC = 3"));
        Transaction t(Db());
        // The figures are read inside the transaction before the rollback, so they show what the
        // undo left.
        EXPECT_EQ(Desfaz(100, 7, 2, 1000), c.resultado) << lastMsg.toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT QtAcCompPMC FROM Produto")).toDouble(),
                  QString::fromLatin1(c.qtBase).toDouble());
        EXPECT_EQ(Valor(QStringLiteral("SELECT ValAcCompPMC FROM Produto")).toDouble(),
                  QString::fromLatin1(c.valBase).toDouble());
        // In both cases the average cost stays at the value set by the posting.
        EXPECT_NEAR(Numero(QStringLiteral("SELECT PMCProduto FROM Produto")), 2.3333, 0.0001);
        t.Rollback();
    }
}

struct Textos
{
    const char *nome;
    TipoDoc tipo;
    qint32 entidade;
    LinhaDoc primeira; // of document 100
    LinhaDoc segunda; // of document 101, other figures
    const char *prepara = "";
    // An origin document 50 of type 8 (kind `origem`) with line 500, posted first, that
    // both lines consume; none when the line's id is not 500.
    TipoDoc origem = {};
    // The default LinhaDoc has id 1000, not 500, so a case that leaves this out posts no origin
    // document.
    LinhaDoc linhaOrigem = {};
    // The elements' text that the last statement stored, when the case writes one.
    QString descricao = {};
};

// The poster binds the values of the statements of a posting and of its undo: a line of
// other quantities, values, prices, date, text and batch, posted and undone after the first,
// sends no statement text that the first did not.
TEST_P(Undo, APostingAndUndoWithOtherValuesSendsOnlyTheStatementTextsOfTheFirst)
{
    // Each logged entry is cut after its first "ms ", keeping only the statement text. Collecting
    // into a set makes repeats and order irrelevant.
    const auto textos = [](const StatementLog &log) {
        QSet<QString> t;
        for (const QString &s : log.Statements()) {
            const QString sql = s.mid(s.indexOf(QStringLiteral("ms ")) + 3).trimmed();
            // The test's own reading of the document and line.
            if (!sql.startsWith(QStringLiteral("SELECT DataEmiDocumento FROM Documento")) &&
                !sql.startsWith(QStringLiteral("SELECT D.IdEntidade, D.DataEmiDocumento, L.*")))
                t.insert(sql);
        }
        // Two reads made by the test itself are left out, so that only the poster's statements are
        // compared.
        return t;
    };
    // Batches 77 and 78 each get identical rows, so the second line posts a different batch under
    // the same conditions.
    const char *lote = "INSERT INTO ProdutoLote (IdLote, IdProduto, QtInLote, QtOutLote, IdEntidade, TipoEntLote) "
                       "VALUES (77, 1, 10, 6, 5, 2); "
                       "INSERT INTO ArmazemLote (IdLote, IdProduto, IdArmazem, QtInLote, QtOutLote) "
                       "VALUES (77, 1, 1, 10, 6); "
                       "INSERT INTO ProdutoLote (IdLote, IdProduto, QtInLote, QtOutLote, IdEntidade, TipoEntLote) "
                       "VALUES (78, 1, 10, 6, 5, 2); "
                       "INSERT INTO ArmazemLote (IdLote, IdProduto, IdArmazem, QtInLote, QtOutLote) "
                       "VALUES (78, 1, 1, 10, 6)";
    const char *linear = "INSERT INTO ProdutoLinear (IdProduto, IdArmazem, DimXProduto, NumElemProduto, "
                         "DescElemProduto) VALUES (1, 1, 2.5, 4, 'Barra'); INSERT INTO ProdutoLinear (IdProduto, "
                         "IdArmazem, DimXProduto, NumElemProduto, DescElemProduto) VALUES (1, 2, 2.5, 0, 'Barra')";
    const LinhaDoc a {.id = 1000, .qt = 2, .valor = 8};
    // 1.5 worth 6.75 gives a unit price of 4.5, against 8 / 2 = 4 for the first line. Quantity,
    // value and price all differ.
    const LinhaDoc b {.id = 1010, .qt = 1.5, .valor = 6.75};
    const LinhaDoc loteA {.id = 1000, .qt = 2, .valor = 8, .lote = 77};
    const LinhaDoc loteB {.id = 1010, .qt = 1.5, .valor = 6.75, .lote = 78};
    const LinhaDoc reservaA {.id = 1000, .qt = 2, .valor = 8, .reserva = true};
    const LinhaDoc reservaB {.id = 1010, .qt = 1.5, .valor = 6.75, .reserva = true};
    // Lines made from line 500 of document 50.
    const auto deOrigem = [](qint32 id, double qt, double valor, double qtOrigem) {
        return LinhaDoc {.id = id,
                         .qt = qt,
                         .valor = valor,
                         .docOrigem = 50,
                         .linOrigem = 500,
                         .qtOrigem = qtOrigem,
                         .processa = true};
    };
    // The linear case's second description holds a doubled apostrophe inside the SQL literal. The
    // delivery case's first line takes the whole order of 6, and its second takes 1.5.
    const QList<Textos> casos = {
        {"purchase (the supplier's figures)", Compra, 5, a, b},
        {"return to supplier", {2, 1, 0}, 5, a, b},
        {"supplier order", {2, 1, 2}, 5, a, b},
        {"sale", Venda, 5, a, b},
        {"customer return", {1, 0, 0}, 5, a, b},
        {"initial stock", {0, 0, 0, true, true, true}, 0, a, b},
        {"purchase of a batch", Compra, 5, loteA, loteB, lote},
        {"sale of a batch", Venda, 5, loteA, loteB, lote},
        {"transfer between warehouses", {3, 0, 4}, 2, a, b},
        {"transfer of a batch", {3, 0, 4}, 2, loteA, loteB, lote},
        {"sale of linear elements",
         Venda,
         5,
         {.id = 1000, .extra = QStringLiteral("NumElemLinhaDoc = 2, DimXLinhaDoc = 2.5, DescElemLinhaDoc = 'Barra'")},
         {.id = 1010,
          .qt = 1.5,
          .valor = 6.75,
          .extra = QStringLiteral("NumElemLinhaDoc = 1, DimXLinhaDoc = 2.5, DescElemLinhaDoc = 'Barra d''aço'")},
         linear,
         {},
         {},
         QStringLiteral("Barra d\u00B4a\u00E7o")},
        {"customer order with a reservation", EncCliente, 5, reservaA, reservaB},
        {"internal order with a reservation", {0, 1, 2}, 0, reservaA, reservaB},
        {"requisition", {2, 9, 9, true, true, false, 1}, 5, a, b},
        {"exit to service", {2, 9, 9, true, true, false, 2}, 5, a, b},
        {"entry from service", {2, 9, 9, true, true, false, 3}, 5, a, b},
        // The first delivery uses the order line up; the second takes part of it.
        {"delivery of a reserved order",
         Venda,
         5,
         deOrigem(1000, 6, 24, 6),
         deOrigem(1010, 1.5, 6.75, 1.5),
         "",
         EncCliente,
         {.id = 500,
          .qt = 6,
          .valor = 24,
          .reserva = true,
          .extra = QStringLiteral("DtLimiteEncLinhaDoc = '2025-03-20'")}},
        // The invoice values the delivery's ledger row.
        {"invoice of a delivery",
         {1, 1, 0, false, true},
         5,
         deOrigem(1000, 2, 8, 2),
         deOrigem(1010, 2, 9.5, 2),
         "",
         {1, 1, 0, true, false},
         {.id = 500}},
    };
    for (const Textos &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        for (const QString &sql : QString::fromUtf8(c.prepara).split(u';', Qt::SkipEmptyParts))
            Exec(sql);
        Tipo(7, c.tipo);
        // The origin document is posted before either line, so both lines consume an already
        // posted origin.
        if (c.linhaOrigem.id == 500) {
            Tipo(8, c.origem);
            // The origin is dated 2025-03-01 and document 101 is dated 2025-03-11, so the date is
            // one of the values that differ between the two passes.
            Documento(50, 8, 5, QStringLiteral("2025-03-01"));
            Linha(50, c.linhaOrigem);
            ASSERT_TRUE(Posta(50, 8, c.origem.dest)) << lastMsg.toStdString();
        }
        Documento(100, 7, c.entidade);
        Linha(100, c.primeira);
        Documento(101, 7, c.entidade, QStringLiteral("2025-03-11"));
        Linha(101, c.segunda);
        // The log is created before the posting and read after the undo, so the texts it yields
        // cover both.
        const auto idaEVolta = [&](qint32 doc, qint32 linha) {
            const StatementLog log;
            EXPECT_TRUE(Posta(doc, 7, c.tipo.dest)) << lastMsg.toStdString();
            EXPECT_TRUE(Desfaz(doc, 7, c.tipo.dest, linha)) << lastMsg.toStdString();
            return textos(log);
        };
        // Document 100 is posted and undone completely before document 101 is touched.
        const QSet<QString> primeiro = idaEVolta(100, c.primeira.id);
        const QSet<QString> segundo = idaEVolta(101, c.segunda.id);
        // Requiring at least 3 texts keeps an empty capture from passing the subset check by
        // default.
        EXPECT_GE(segundo.size(), 3);
        // The second pass may send fewer texts than the first, but no text the first did not send.
        for (const QString &sql : segundo)
            EXPECT_TRUE(primeiro.contains(sql)) << sql.toStdString();
        // A text is stored as its literal stored it: apostrophes as acute accents.
        if (!c.descricao.isEmpty()) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT DescElemProduto FROM ProdutoLinear WHERE IdArmazem = 1")),
                      c.descricao);
        }
    }
}

// This instantiates every TEST_P of Undo for each engine parameter.
VORTA_INSTANTIATE_ENGINES(Undo);

} // namespace
