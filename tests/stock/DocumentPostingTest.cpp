// Whole documents: failed lines, refusals of bad input, the caller's rollback, origin lines
// and their orders and reservations, the valuation of an earlier delivery, composites,
// batches, linear units, works and production lines, and two terminals racing for stock.

#include "PostingPlant.h"
#include "StatementLog.h"

#include "base/Prompter.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "documents/Cls2004Numeracao.h"
#include "platform/db/Transaction.h"
#include "stock/clsMoveStock.h"
#include "stock/clsProcessa.h"
#include "config/cls2004UserTarvo.h"

#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <thread>

namespace {

// Three document types reused below. Tests post Venda and EncCliente documents with entity 1 and
// Compra documents with entity 2.
const TipoDoc Venda {1, 1, 0};
const TipoDoc Compra {2, 0, 0};
const TipoDoc EncCliente {1, 1, 2};

// Parameterised fixture. VORTA_INSTANTIATE_ENGINES at the end of the file runs every TEST_P below
// once per engine.
class DocumentPosting : public PostingPlant
{
protected:
    // Turns the poster's per-line error list into comparable triples {n, id, f} in the order
    // ReadValoresErros fills them. In these tests n is the line number, id is the line's id and f
    // is 1 only on the line that failed, for example {2, 1001, 1}. The qint16 values are widened
    // so the result compares directly with literal lists. When nLinhasErro is 0 the list is empty.
    QList<QList<qint32>> Resultado(const clsMoveStock &ms)
    {
        QList<QList<qint32>> r;
        // The error list is 1-based, so the loop runs from 1 up to and including nLinhasErro.
        for (qint16 i = 1; i <= ms.nLinhasErro(); ++i) {
            qint16 n = 0, f = 0;
            qint32 id = 0;
            ms.ReadValoresErros(i, n, id, f);
            r.append({n, id, f});
        }
        return r;
    }
};

TEST_P(DocumentPosting, FailedLineLeavesTheOthersPostedSkipsTheClosingAndRollsBackWhole)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 10, .valor = 40});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();

    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.id = 1000, .num = 1, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    Linha(100, LinhaDoc {.id = 1001, .num = 2, .qt = 50, .valor = 200});
    Linha(100, LinhaDoc {.id = 1002, .num = 3, .qt = 1, .valor = 4});
    const auto antes = Snapshot();
    {
        Transaction t(Db());
        clsMoveStock ms(Db(), Operador());
        // Posta answers false because one line failed, but the other lines are still posted inside
        // the open transaction.
        EXPECT_FALSE(Posta(100, 7, 1, &ms));
        EXPECT_EQ(Resultado(ms), (QList<QList<qint32>> {{1, 1000, 0}, {2, 1001, 1}, {3, 1002, 0}}));
        const QString texto =
            QStringLiteral("[PRODUTO/ARMAZEM] - Existência no armazem deste Produto [P1] não é suficiente.");
        EXPECT_EQ(ms.MsgErroLinha(2), texto);
        // A line that posted cleanly has an empty message.
        EXPECT_EQ(ms.MsgErroLinha(1), QString());
        EXPECT_EQ(ms.MsgErro(), texto);
        EXPECT_EQ(ms.GetLinhaUltimoErro(), 2);
        // Lines 1 and 3 went through; the origin line was consumed but its document not closed.
        EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = 1 AND IdArmazem = 1")),
                  7);
        EXPECT_EQ(Numero(QStringLiteral("SELECT QuantGastaLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")), 2);
        // JaProcDoc stays 0 because the closing of origin documents is skipped once any line has
        // failed.
        EXPECT_EQ(Numero(QStringLiteral("SELECT JaProcDoc FROM Documento WHERE IdDocumento = 50")), 0);
        // The rollback runs inside the scope, while t is still alive, before the snapshot is
        // compared.
        t.Rollback();
    }
    EXPECT_EQ(Diff(antes, Snapshot()), QStringList());
}

// A document whose only line has product 0 makes Posta answer false, yet it records no error line
// and leaves the message empty.
TEST_P(DocumentPosting, DocumentWithoutProductLinesAnswersFalseAndKeepsTheMessage)
{
    Tipo(7, Venda);
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.produto = 0});
    clsMoveStock ms(Db(), Operador());
    EXPECT_FALSE(Posta(100, 7, 1, &ms));
    EXPECT_EQ(ms.nLinhasErro(), 0);
    EXPECT_EQ(ms.MsgErro(), QString());
}

struct Recusa
{
    const char *nome;
    TipoDoc tipo;
    LinhaDoc linha;
    const char *prepara;
    const char *texto;
};

TEST_P(DocumentPosting, BadInputIsRefusedWithItsTextAndTheRollbackRestoresEveryFigure)
{
    const QList<Recusa> casos = {
        {"unknown product", Compra, LinhaDoc {.produto = 99, .ref = QStringLiteral("X9")}, "",
         "Falha na actualização da ficha do produto [X9]"},
        {"unknown warehouse", Compra, LinhaDoc {.armazem = 9}, "",
         "[PRODUTO/ARMAZEM] - O Armazem Nº 9 do produto [P1] não existe."},
        {"stock below zero", Venda, LinhaDoc {.qt = 8, .valor = 32}, "",
         "[PRODUTO/ARMAZEM] - Existência no armazem deste Produto [P1] não é suficiente."},
        {"stock below zero without a warehouse", Venda, LinhaDoc {.qt = 8, .valor = 32, .armazem = 0}, "",
         "Quantidade em armazem do produto [P1] não é suficiente."},
        {"batch that does not exist", Compra, LinhaDoc {.lote = 77}, "", "Linha Nº1: Lote/edição não encontrado."},
        {"price under the minimum", Venda, LinhaDoc {},
         "UPDATE Produto SET CtrPVPMinProduto = 1, PVPMinimoProduto = 5 WHERE IdProduto = 1",
         "Violação do PVP Minimo ou Margem mínima do Produto [P1] "},
        {"margin under the minimum", Venda, LinhaDoc {},
         "UPDATE Produto SET CtrMargMinProduto = 1, MargMinProduto = 20, PUCProduto = 3.5 WHERE IdProduto = 1",
         "Violação do PVP Minimo ou Margem mínima do Produto [P1] "},
        {"forced purchase condition", Compra, LinhaDoc {},
         "INSERT INTO FornecedorCompra (IdEntidade, Idproduto, ForcaFornCmp, QtFornCmp) VALUES (5, 1, 1, 50)",
         "Falha na Condição de Compra do Produto [P1]"},
    };
    for (const Recusa &c : casos) {
        SCOPED_TRACE(c.nome);
        // Reset runs before each case so that the setup SQL or stock changes of one case never
        // reach the next.
        Reset();
        // The global PUC flag is switched on only for the case whose name matches exactly.
        // Renaming that case would silently leave the flag off.
        ConfigGlobal().setPUCProduto(QString::fromUtf8(c.nome) == QStringLiteral("margin under the minimum"));
        // The first character is checked so that an empty setup string runs nothing.
        if (*c.prepara != 0)
            Exec(QString::fromUtf8(c.prepara));
        Tipo(7, c.tipo);
        // Every case posts under the same Extra3Doc string on type 7.
        Exec(QStringLiteral("UPDATE TipoDocumento SET Extra3Doc = '000000001' WHERE IdTipoDoc = 7"));
        Documento(100, 7, 5);
        Linha(100, c.linha);
        // Line 2 is exempt from the price, margin and purchase checks by its flags.
        Linha(100, LinhaDoc {.id = 1001, .num = 2, .qt = 1, .valor = 4, .extra = QStringLiteral("AEspLinhaDoc = 11")});
        const auto antes = Snapshot();
        Transaction t(Db());
        clsMoveStock ms(Db(), Operador());
        // The entity passed to Posta comes from the case's type, so purchases and sales each post
        // with their own entity.
        EXPECT_FALSE(Posta(100, 7, c.tipo.dest, &ms));
        // The comparison is exact, including the trailing space of the minimum price/margin text.
        EXPECT_EQ(ms.MsgErroLinha(1), QString::fromUtf8(c.texto));
        EXPECT_EQ(ms.MsgErroLinha(2), QString());
        t.Rollback();
        EXPECT_EQ(Diff(antes, Snapshot()), QStringList());
    }
    // ConfigGlobal outlives the test, so the flag is cleared for the tests that follow.
    ConfigGlobal().setPUCProduto(false);
}

TEST_P(DocumentPosting, OrderWithReservationIsConsumedByItsDeliveriesAndClosed)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    // The order set up here carries a reservation row of 6 with the DataEntregaRes value queried
    // below.
    EncomendaReservada();
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT QuantidadeRes FROM Reservas WHERE DataEntregaRes = '9999-99-99'")).toDouble(), 6);

    Documento(100, 7, 5);
    // The delivery consumes 4 of the order's 6, so the order stays open.
    Linha(100,
          LinhaDoc {
              .id = 1000, .qt = 4, .valor = 16, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 4, .processa = true});
    // Each Diff entry reads as table[key].column=new value, with the column name in lower case,
    // listed in sorted order.
    auto antes = Snapshot();
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    EXPECT_EQ(Diff(antes, Snapshot()),
              (QStringList {"ArmProd[1 1].acqtenccliproduto=2",
                            "ArmProd[1 1].acqtvendproduto=9",
                            "ArmProd[1 1].dtultvendproduto=2025-03-10",
                            "ArmProd[1 1].puvproduto=4",
                            "ArmProd[1 1].qtresproduto=2",
                            "ArmProd[1 1].qtstockproduto=6",
                            "ArmProd[1 1].valacvendproduto=66",
                            "Documento[50].japrocdoc=1",
                            "LinhaDocumento[500].proclinhadoc=1",
                            "LinhaDocumento[500].quantgastalinhadoc=4",
                            "MovimentoEnc[500].qtprocmovenc=4",
                            "Movimento[1 1 5].custovendamov=8",
                            "Movimento[1 1 5].idlindocqtmov=1000",
                            "Movimento[1 1 5].idlindocvalmov=1000",
                            "Movimento[1 1 5].pvpmov=4",
                            "Movimento[1 1 5].qtoutmov=4",
                            "Movimento[1 1 5].tipoentmov=1",
                            "Movimento[1 1 5].tipoopmov=4",
                            "Movimento[1 1 5].valoutmov=16",
                            "Processa[1000 500].iddocdestino=100",
                            "Processa[1000 500].iddocorigem=50",
                            "Processa[1000 500].qtproc=4",
                            "Processa[1000 500].statusproc=1",
                            "Processa[1000 500].tipodocproc=1",
                            "Produto[1].acqtenccliproduto=2",
                            "Produto[1].acqtvendproduto=9",
                            "Produto[1].dtultvendproduto=2025-03-10",
                            "Produto[1].puvproduto=4",
                            "Produto[1].qtresproduto=2",
                            "Produto[1].qtstockproduto=6",
                            "Produto[1].valaccvproduto=8",
                            "Produto[1].valacvendproduto=66",
                            "Reservas[1 1 5 1 9999-99-99].quantidaderes=2"}));

    // The rest of the order: the reservation, the open order row and the order are done.
    Documento(101, 7, 5);
    // The remaining 2 units finish the order. The reservation row and the open-order row are
    // deleted, the line and document go to 2, and both end dates take the posting date.
    Linha(
        101,
        LinhaDoc {.id = 1001, .qt = 2, .valor = 8, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(101, 7, 1)) << lastMsg.toStdString();
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Reservas")), 0);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM MovimentoEnc")), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT ProcLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")), "2");
    EXPECT_EQ(Valor(QStringLiteral("SELECT DtFimEncLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")),
              "2025-03-10");
    EXPECT_EQ(Valor(QStringLiteral("SELECT JaProcDoc FROM Documento WHERE IdDocumento = 50")), "2");
    EXPECT_EQ(Valor(QStringLiteral("SELECT DataFimDocumento FROM Documento WHERE IdDocumento = 50")), "2025-03-10");
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtResProduto FROM Produto WHERE IdProduto = 1")), 0);

    // Nothing is left to consume.
    Documento(102, 7, 5);
    Linha(
        102,
        LinhaDoc {.id = 1002, .qt = 1, .valor = 4, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 1, .processa = true});
    clsMoveStock ms(Db(), Operador());
    EXPECT_FALSE(Posta(102, 7, 1, &ms));
    EXPECT_EQ(ms.MsgErroLinha(1), QStringLiteral("A linha Nº 1 c/ informação Inválida de Processamento"));
}

TEST_P(DocumentPosting, OriginLineWithoutDocumentIsNotListedForClosing)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 10, .valor = 40});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    // An order line whose document is not named: nothing to close, the posting stands.
    Documento(100, 7, 5);
    // This line names linOrigem but no docOrigem. Posting succeeds and consumes the line, but no
    // document is listed for closing.
    Linha(100, LinhaDoc {.id = 1000, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    EXPECT_EQ(Numero(QStringLiteral("SELECT QuantGastaLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")), 2);
    // The open customer-order quantity drops from 10 to 8.
    EXPECT_EQ(Numero(QStringLiteral("SELECT AcQtEncCliProduto FROM Produto WHERE IdProduto = 1")), 8);
}

TEST_P(DocumentPosting, InvoiceValuesTheDeliveryRowWithTheCostItAddsToTheProduct)
{
    // Types 9 and 10 differ only in their two trailing flags. Type 9 posts the delivery, and type
    // 10 invoices it without moving stock again.
    Tipo(9, TipoDoc {1, 1, 0, true, false});
    Tipo(10, TipoDoc {1, 1, 0, false, true});
    Documento(60, 9, 5);
    Linha(60, LinhaDoc {.id = 600});
    // The delivery leaves 2 units awaiting invoice and one Movimento row whose cost of sales is 4.
    ASSERT_TRUE(Posta(60, 9, 1)) << lastMsg.toStdString();
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtPorFactProduto FROM Produto WHERE IdProduto = 1")), 2);
    EXPECT_EQ(Numero(QStringLiteral("SELECT CustoVendaMov FROM Movimento")), 4);

    Documento(100, 10, 5);
    Linha(100, LinhaDoc {.id = 1000, .docOrigem = 60, .linOrigem = 600, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(100, 10, 1)) << lastMsg.toStdString();
    // No second movement row is written. The existing row is re-valued instead.
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Movimento")), 1);
    Recordset m = Db().Query(QStringLiteral("SELECT * FROM Movimento"));
    EXPECT_EQ(m.Double(QStringLiteral("QtOutMov")), 2);
    EXPECT_EQ(m.Double(QStringLiteral("ValOutMov")), 8);
    EXPECT_EQ(m.Int(QStringLiteral("IdLinDocQtMov")), 600);
    EXPECT_EQ(m.Int(QStringLiteral("IdLinDocValMov")), 1000);
    EXPECT_EQ(m.Double(QStringLiteral("PvPMov")), 4);
    // The product's cost of sales grew by 2 x 2; the row says the same.
    EXPECT_EQ(m.Double(QStringLiteral("CustoVendaMov")), 4);
    EXPECT_EQ(Numero(QStringLiteral("SELECT ValAcCVProduto FROM Produto WHERE IdProduto = 1")), 4);
    // Nothing is left awaiting invoice, and stock stays at 10 − 2 = 8 because the invoice takes
    // none. The delivery document is closed (2).
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtPorFactProduto FROM Produto WHERE IdProduto = 1")), 0);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), 8);
    EXPECT_EQ(Valor(QStringLiteral("SELECT JaProcDoc FROM Documento WHERE IdDocumento = 60")), "2");

    // The row is valued once: a second invoice of the same delivery finds nothing to value.
    Documento(101, 10, 5);
    // A second invoice of the same line with qtOrigem 0 is refused.
    Linha(101, LinhaDoc {.id = 1001, .docOrigem = 60, .linOrigem = 600, .qtOrigem = 0, .processa = true});
    clsMoveStock ms(Db(), Operador());
    EXPECT_FALSE(Posta(101, 10, 1, &ms));
}

TEST_P(DocumentPosting, CompositeComponentsMoveWithTheirOwnAverageCost)
{
    Tipo(7, Venda);
    // The type's Extra3Doc string is set to 48 '0' characters followed by a single '1'.
    Exec(QStringLiteral("UPDATE TipoDocumento SET Extra3Doc = '%1' WHERE IdTipoDoc = 7")
             .arg(QString(48, QLatin1Char('0')) + QLatin1Char('1')));
    // Composite K2 has base quantity 10, stock 10 and average cost 7. Component C3 controls stock,
    // has cost 5 and has a warehouse row. C4 has neither stock control nor a warehouse row.
    Exec(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, CompostoProduto, "
                        "QtBaseCompostoProduto, QtStockProduto, PMCProduto) VALUES (2, 'K2', 1, 1, 10, 10, 7)"));
    Exec(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, QtStockProduto, PMCProduto) "
                        "VALUES (3, 'C3', 1, 100, 5)"));
    Exec(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, QtStockProduto) VALUES (4, 'C4', 100)"));
    Exec(QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto) VALUES (2, 1, 10)"));
    Exec(QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto) VALUES (3, 1, 100)"));
    // C3 enters at 2 per composite base with OpStProdutoComposto 1. C4 enters at 1 with
    // OpStProdutoComposto 0, and the check at 298 expects no movement at all for C4.
    Exec(QStringLiteral("INSERT INTO ProdutoComposto (IdProduto, IdProdutoCompoe, QtProdutoComposto, "
                        "OpStProdutoComposto, TPProdutoComposto, Linha) VALUES (2, 3, 2, 1, 6, 1)"));
    Exec(QStringLiteral("INSERT INTO ProdutoComposto (IdProduto, IdProdutoCompoe, QtProdutoComposto, "
                        "OpStProdutoComposto, TPProdutoComposto, Linha) VALUES (2, 4, 1, 0, 0, 2)"));
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.produto = 2, .ref = QStringLiteral("K2"), .qt = 5, .valor = 50});
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    Recordset c = Db().Query(QStringLiteral("SELECT * FROM Movimento WHERE IdProduto = 3"));
    ASSERT_FALSE(c.IsEOF());
    EXPECT_EQ(c.Double(QStringLiteral("QtOutMov")), 1); // 2 per 10, of 5
    EXPECT_EQ(c.Double(QStringLiteral("ValOutMov")), 5); // at its own average cost, 5
    EXPECT_EQ(c.Double(QStringLiteral("CustoVendaMov")), 5); // 1 x its own 5, not the composite's 7
    // PCOpMov separates the component row (2) from the composite's own row (1), and IdProdPaiMov
    // ties the component row back to composite 2.
    EXPECT_EQ(c.Int(QStringLiteral("PCOpMov")), 2);
    EXPECT_EQ(c.Int(QStringLiteral("IdProdPaiMov")), 2);
    Recordset k = Db().Query(QStringLiteral("SELECT * FROM Movimento WHERE IdProduto = 2"));
    EXPECT_EQ(k.Int(QStringLiteral("PCOpMov")), 1);
    // The composite's own cost of sales is 5 units × its average cost 7 = 35.
    EXPECT_EQ(k.Double(QStringLiteral("CustoVendaMov")), 35);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE IdProduto = 4")), 0);
    // C3 loses 1 (100 → 99) and K2 loses 5 (10 → 5).
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = 3")), 99);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = 2")), 5);
}

TEST_P(DocumentPosting, BatchFollowsTheReturnClosesAndRefusesAnOversale)
{
    // Batch 77 starts with 10 in and 6 out, both at product level and in warehouse 1.
    Exec(QStringLiteral("INSERT INTO ProdutoLote (IdLote, IdProduto, QtInLote, QtOutLote) VALUES (77, 1, 10, 6)"));
    Exec(QStringLiteral(
        "INSERT INTO ArmazemLote (IdLote, IdProduto, IdArmazem, QtInLote, QtOutLote) VALUES (77, 1, 1, 10, 6)"));
    // The document posts with entity 2 as a return of 4 units on batch 77.
    Tipo(7, TipoDoc {2, 1, 0});
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.qt = 4, .valor = 8, .lote = 77});
    const auto antes = Snapshot();
    ASSERT_TRUE(Posta(100, 7, 2)) << lastMsg.toStdString();
    const QStringList d = Diff(antes, Snapshot());
    // Only these entries are required to appear. Other changes in the diff are allowed.
    for (const char *e : {"ProdutoLote[77].qtdevlote=4", "ProdutoLote[77].closelote=1", "ArmazemLote[77 1].qtdevlote=4",
                          "MovimentoLote[1000 5].qtmovlt=4", "MovimentoLote[1000 5].idlote=77"})
        EXPECT_TRUE(d.contains(QString::fromLatin1(e))) << e;
    EXPECT_EQ(Valor(QStringLiteral("SELECT ArmazemLote.QtDevLote FROM ArmazemLote WHERE IdArmazem = 1")).toDouble(), 4);

    // With 7 out, the batch balance is 10 − 7 = 3, which is less than the 5 the sale asks for.
    Exec(QStringLiteral("UPDATE ProdutoLote SET QtDevLote = 0, QtOutLote = 7, CloseLote = 0"));
    Exec(QStringLiteral("UPDATE ArmazemLote SET QtDevLote = 0, QtOutLote = 7"));
    // Stock enough for the sale: the batch (balance 3) is what refuses it.
    Exec(QStringLiteral("UPDATE ArmProd SET QtStockProduto = 10, QtExtProduto = 0"));
    Tipo(8, Venda);
    Documento(101, 8, 5);
    Linha(101, LinhaDoc {.id = 1001, .qt = 5, .valor = 20, .lote = 77});
    clsMoveStock ms(Db(), Operador());
    EXPECT_FALSE(Posta(101, 8, 1, &ms));
    EXPECT_EQ(ms.MsgErroLinha(1), QStringLiteral("Falha ao processar Lote do Produto: P1"));
}

TEST_P(DocumentPosting, LinearElementsFollowTheSaleAndTheTransfer)
{
    Tipo(7, Venda);
    Documento(100, 7, 5);
    Linha(100,
          LinhaDoc {.qt = 3,
                    .valor = 12,
                    .extra = QStringLiteral("NumElemLinhaDoc = 3, DimXLinhaDoc = 2.5, DescElemLinhaDoc = 'Barra'")});
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    // The sale leaves warehouse 1 at −3 elements.
    EXPECT_EQ(Numero(QStringLiteral("SELECT NumElemProduto FROM ProdutoLinear WHERE IdArmazem = 1")), -3);

    // Type {3, 0, 4}, posted with entity 3, moves the 2 elements between warehouses.
    Tipo(8, TipoDoc {3, 0, 4});
    Documento(101, 8, 2);
    Linha(101,
          LinhaDoc {.id = 1001,
                    .qt = 2,
                    .valor = 8,
                    .extra = QStringLiteral("NumElemLinhaDoc = 2, DimXLinhaDoc = 2.5, DescElemLinhaDoc = 'Barra'")});
    ASSERT_TRUE(Posta(101, 8, 3)) << lastMsg.toStdString();
    // The transfer takes warehouse 1 from −3 to −5 and gives warehouse 2 its 2 elements.
    EXPECT_EQ(Numero(QStringLiteral("SELECT NumElemProduto FROM ProdutoLinear WHERE IdArmazem = 1")), -5);
    EXPECT_EQ(Numero(QStringLiteral("SELECT NumElemProduto FROM ProdutoLinear WHERE IdArmazem = 2")), 2);
}

// Production lines (entity kind 4) go to the production side of the poster, tested with
// the production tables.
TEST_P(DocumentPosting, WorksLinesAreRefusedWithoutPosting)
{
    // The type posted with entity 5 is refused as a whole.
    Tipo(7, TipoDoc {5, 0, 0});
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {});
    const auto antes = Snapshot();
    clsMoveStock obra(Db(), Operador());
    EXPECT_FALSE(Posta(100, 7, 5, &obra));
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("NÃO DEFENIDA - ENTRADA DE OBRA ")});
    EXPECT_EQ(obra.MsgErroLinha(1), QStringLiteral("NÃO DEFENIDA - ENTRADA DE OBRA "));
    EXPECT_EQ(Diff(antes, Snapshot()), QStringList());
}

TEST_P(DocumentPosting, LockDateRefusesEarlierPostingsButNotOrders)
{
    // The lock date 2025-03-11 falls after the posting date 2025-03-10.
    ConfigGlobal().setPmcData(QStringLiteral("2025-03-11"));
    Tipo(7, Compra);
    Tipo(8, EncCliente);
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {});
    clsMoveStock ms(Db(), Operador());
    // The purchase dated before the lock is refused with the lock-date text.
    EXPECT_FALSE(Posta(100, 7, 2, &ms));
    EXPECT_EQ(ms.MsgErroLinha(1), QStringLiteral("Data do movimento inferior à Data de Bloqueio de PMC"));
    Documento(101, 8, 5);
    Linha(101, LinhaDoc {.id = 1001});
    // The customer order is posted even under the same lock date.
    EXPECT_TRUE(Posta(101, 8, 1)) << lastMsg.toStdString();
    ConfigGlobal().setPmcData(QStringLiteral("2025-03-10"));
    // With the lock equal to the posting date, the purchase goes through, so only strictly earlier
    // dates are refused.
    EXPECT_TRUE(Posta(100, 7, 2)) << lastMsg.toStdString();
    // The shared configuration is set back for later tests.
    ConfigGlobal().setPmcData(QStringLiteral("1900-01-01"));
}

TEST_P(DocumentPosting, TwoTerminalsRacingForTheLastUnitsNeverTakeStockBelowZero)
{
    // 7 available (10 on hand, 3 held outside); each terminal sells 5.
    Tipo(7, Venda);
    for (qint32 d : {100, 101}) {
        Documento(d, 7, 5);
        Linha(d, LinhaDoc {.id = d * 10, .qt = 5, .valor = 20});
    }
    std::atomic<int> prontos {0};
    std::atomic<int> sucessos {0};
    // Each terminal opens its own Connection from ConnectionText, so the two postings run in
    // separate transactions that can contend for the same stock rows.
    const auto terminal = [&](qint32 doc) {
        Connection c(ConnectionText());
        c.Open();
        Cls2004Numeracao t(c);
        if (!t.CarregaDocumento(7))
            return;
        // The terminal calls the poster directly instead of going through Posta, with the current
        // user's code as the operator.
        clsMoveStock ms(c, ContextoTrabalho {{}, UserTarvo().CODIGO()});
        clsProcessa p;
        qint32 fase = 0;
        qint16 passos = 0;
        bool st = true;
        // A spin barrier: neither thread begins its transaction until both have loaded their
        // document type.
        ++prontos;
        while (prontos < 2)
            std::this_thread::yield();
        c.BeginTrans();
        bool r = false;
        // An exception from the poster counts as a refusal, so that terminal rolls back instead of
        // committing.
        try {
            r = ms.ActualizarStockDoc(doc, t, p, 1, QDate(2025, 3, 10), fase, passos, st);
        } catch (...) {
            r = false;
        }
        if (r) {
            c.CommitTrans();
            ++sucessos;
        } else {
            c.RollbackTrans();
        }
    };
    std::thread a(terminal, 100);
    std::thread b(terminal, 101);
    a.join();
    b.join();
    // Exactly one of the two succeeds. Stock ends at 10 − 5 = 5 in both tables, with a single
    // movement row.
    EXPECT_EQ(sucessos.load(), 1);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = 1 AND IdArmazem = 1")), 5);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), 5);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Movimento")), 1);
}

TEST_P(DocumentPosting, CancellingAReservationNeverLeavesItBelowZeroAndAMissingOneDoesNotStopTheDelivery)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Documento(50, 8, 5);
    // The order of 4 is posted with a reservation.
    Linha(50, LinhaDoc {.id = 500, .qt = 4, .valor = 16, .reserva = true});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    // Someone else's change left less reserved than the order line delivers: the product's
    // reserved figure drops by what the reservation held.
    Exec(QStringLiteral("UPDATE Reservas SET QuantidadeRes = 1"));
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.id = 1000, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    // The reservation row is removed, and the product's reserved figure drops by the 1 it held,
    // from 4 to 3, never below what it had.
    ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Reservas")), 0);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtResProduto FROM Produto WHERE IdProduto = 1")), 3);

    // No reservation row at all: the delivery goes through and takes no reservation.
    Documento(101, 7, 5);
    Linha(101, LinhaDoc {.id = 1001, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    ASSERT_TRUE(Posta(101, 7, 1)) << lastMsg.toStdString();
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Reservas")), 0);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtResProduto FROM Produto WHERE IdProduto = 1")), 3);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QuantGastaLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")), 4);
}

TEST_P(DocumentPosting, ClosingRefusesWhenNoListedDocumentIsStillOpen)
{
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 10, .valor = 40});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    // The order is marked closed (2) before any delivery is made from it.
    Exec(QStringLiteral("UPDATE Documento SET JaProcDoc = 2 WHERE IdDocumento = 50"));
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.id = 1000, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true});
    clsMoveStock ms(Db(), Operador());
    EXPECT_FALSE(Posta(100, 7, 1, &ms));
    EXPECT_EQ(Resultado(ms), (QList<QList<qint32>> {{1, 1000, 0}}));
    // The message lists the documents the closing could not process.
    EXPECT_EQ(ms.MsgErro(), QStringLiteral("ERRO NO PROCESSAMENTO DOS SEGUINTES DOCUMENTOS :50"));
}

TEST_P(DocumentPosting, EachOriginEntryIsTakenByItsOwnDocumentKind)
{
    // The line's own origin is a delivery (stock already moved); the caller adds a second
    // entry from a customer order, whose open quantity must come off.
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    Tipo(9, TipoDoc {1, 1, 0, true, false});
    Tipo(10, TipoDoc {1, 1, 0, false, true});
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
    // The list goes in as Posta's fifth argument, with no clsMoveStock of the test's own.
    ASSERT_TRUE(Posta(100, 10, 1, nullptr, &origens)) << lastMsg.toStdString();
    // The order entry takes 3 − 1 = 2 off the open customer-order quantity and records 1 as
    // processed.
    EXPECT_EQ(Numero(QStringLiteral("SELECT AcQtEncCliProduto FROM Produto WHERE IdProduto = 1")), 2);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtProcMovEnc FROM MovimentoEnc WHERE IdLinhaDoc = 500")), 1);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QuantGastaLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 600")), 2);
    // The delivery row got the invoice's value.
    EXPECT_EQ(Numero(QStringLiteral("SELECT ValOutMov FROM Movimento WHERE IdLinDocQtMov = 600")), 8);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Processa WHERE IdLinDestino = 1000")), 2);
}

// The poster binds the values of its stock statements: a second document of other
// quantities, values, prices and date, a purchase and a sale alike, sends no such statement
// text that the first did not, so the connection runs them prepared as they are.
TEST_P(DocumentPosting, ASecondDocumentSendsOnlyTheStockStatementTextsOfTheFirst)
{
    // This matches the statement texts counted as the poster's: stock and warehouse updates,
    // movement and re-order inserts, and the two SELECTs shown.
    static const QRegularExpression doPoster(
        QStringLiteral("^(UPDATE (Produto|ArmProd) |INSERT INTO (Movimento|EncomendaProduto) |SELECT "
                       "L\\.IdLinha|SELECT SUM\\(QuantidadeRes\\))"));
    struct Caso
    {
        const char *nome;
        TipoDoc tipo;
    };
    // Both a purchase and a sale are checked, since each sends a different set of statements.
    const Caso casos[] = {{"purchase", Compra}, {"sale", Venda}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        // The sales fall to the re-order point, so the suggestion is written too.
        Exec(QStringLiteral("UPDATE Produto SET CtrStockProduto = 1, PontoEncProduto = 50"));
        Exec(QStringLiteral("UPDATE ArmProd SET CtrStockProduto = 1, PontoEncProduto = 50"));
        Tipo(7, c.tipo);
        Documento(100, 7, 5);
        Linha(100, LinhaDoc {.id = 1000, .qt = 2, .valor = 8});
        // Document 101 differs in date, fractional quantity (1.5) and value (6.75), so any literal
        // written into the SQL text would change that text.
        Documento(101, 7, 5, QStringLiteral("2025-03-11"));
        Linha(101, LinhaDoc {.id = 1010, .qt = 1.5, .valor = 6.75});
        QSet<QString> primeiro;
        {
            // Each StatementLog records only while it is alive. The inner block ends the first log
            // before the second document is posted.
            const StatementLog log;
            ASSERT_TRUE(Posta(100, 7, c.tipo.dest)) << lastMsg.toStdString();
            primeiro = log.Texts(doPoster);
        }
        const StatementLog log;
        ASSERT_TRUE(Posta(101, 7, c.tipo.dest)) << lastMsg.toStdString();
        const QSet<QString> segundo = log.Texts(doPoster);
        // At least 3 matching texts are required, so the subset check below cannot pass on an
        // empty set.
        EXPECT_GE(segundo.size(), 3);
        for (const QString &sql : segundo)
            EXPECT_TRUE(primeiro.contains(sql)) << sql.toStdString();
    }
}

// The origin documents are closed in slices of bound ids: more documents than one slice
// holds are all closed, the last as the first.
TEST_P(DocumentPosting, ALineMadeFromMoreOriginDocumentsThanOneSliceClosesThemAll)
{
    // One document more than MaxBoundList forces the closing to use a second slice holding just
    // the last document.
    const qint32 n = cls2004MotorSQL::MaxBoundList + 1;
    Tipo(7, Venda);
    Tipo(8, EncCliente);
    // Customer orders of one unit each, as their posting leaves them (the order row).
    clsProcessa origens;
    {
        // The orders, their open-order rows and the posting are all written inside one
        // transaction, committed after Posta succeeds.
        Transaction t(Db());
        for (qint32 d = 1; d <= n; ++d) {
            Documento(d, 8, 5);
            Linha(d, LinhaDoc {.id = 10000 + d, .qt = 1});
            Exec(QStringLiteral("INSERT INTO MovimentoEnc (IdLinhaDoc, IdProduto, QtMovEnc, QtProcMovEnc, TipoMovEnc, "
                                "IdEntidade) VALUES (%1, 1, 1, 0, 1, 5)")
                     .arg(10000 + d));
            // Each order contributes one entry of 1 unit to the caller's list.
            origens.InserirProcessamento(1, d, 10000 + d, 1);
        }
        Documento(100000, 7, 5);
        Linha(
            100000,
            LinhaDoc {
                .id = 1000, .qt = 1, .valor = 4, .docOrigem = 1, .linOrigem = 10001, .qtOrigem = 1, .processa = true});
        ASSERT_TRUE(Posta(100000, 7, 1, nullptr, &origens)) << lastMsg.toStdString();
        t.Commit();
    }
    // All n documents, the last included, must end closed (2), with one Processa row each.
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IdDocumento <= %1 AND JaProcDoc = 2").arg(n)),
              n);
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM Processa WHERE IdLinDestino = 1000")), n);
}

// A text bound as a parameter is stored as its literal stored it: an operator without a
// code stamps an empty text, never NULL.
TEST_P(DocumentPosting, AnOperatorWithoutACodeIsStampedAsAnEmptyText)
{
    // Posts directly with an empty ContextoTrabalho, so the operator has no code.
    const auto posta = [&](qint32 doc, qint32 tipo, qint16 entidade) {
        Cls2004Numeracao t(Db());
        EXPECT_TRUE(t.CarregaDocumento(tipo)) << t.DescErro().toStdString();
        clsMoveStock ms(Db(), ContextoTrabalho {});
        clsProcessa p;
        qint32 fase = 0;
        qint16 passos = 0;
        bool procST = true;
        return ms.ActualizarStockDoc(doc, t, p, entidade, QDate(2025, 3, 10), fase, passos, procST);
    };
    // Stock control with a re-order point of 50 makes the postings below also write re-order rows.
    Exec(QStringLiteral("UPDATE Produto SET CtrStockProduto = 1, PontoEncProduto = 50"));
    Tipo(7, Compra);
    Tipo(8, EncCliente);
    Tipo(9, Venda);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .reserva = true});
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.id = 1000});
    Documento(101, 9, 5);
    Linha(101, LinhaDoc {.id = 1010});
    // The reserved order, the purchase and the sale are posted in this order, each with its own
    // entity.
    ASSERT_TRUE(posta(50, 8, 1));
    ASSERT_TRUE(posta(100, 7, 2));
    ASSERT_TRUE(posta(101, 9, 1));
    // Each table must hold at least one row, so the NULL check is not vacuous, and none of its
    // rows may carry a NULL ControloUser.
    for (const char *tabela : {"Reservas", "FornecedorProduto", "EncomendaProduto"}) {
        SCOPED_TRACE(tabela);
        const QString de = QStringLiteral(" FROM ") + QString::fromLatin1(tabela);
        EXPECT_GE(Numero(QStringLiteral("SELECT COUNT(*)") + de), 1);
        EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*)") + de + QStringLiteral(" WHERE ControloUser IS NULL")), 0);
    }
}

// Registers the fixture's tests once for each engine.
VORTA_INSTANTIATE_ENGINES(DocumentPosting);

} // namespace
