// Configuration switches and refusals of the stock poster: re-order suggestions, the
// average cost over the cost of sales, reservations by delivery date, the month of an
// origin document, batches left open, the batch movements of a document, and the refusals
// of an origin dated later, a transfer of a reserved internal order and a requisition made
// from an origin.

#include "PostingPlant.h"

#include "config/ConfigBase.h"
#include "documents/Cls2004Numeracao.h"
#include "platform/db/Transaction.h"
#include "stock/clsMoveStock.h"
#include "stock/clsProcessa.h"

namespace {

// These use the same positional TipoDoc layout as the round-trip tests; Compra is entity kind 2
// with movement 0.
const TipoDoc Venda {1, 1, 0};
const TipoDoc Compra {2, 0, 0};
const TipoDoc EncCliente {1, 1, 2};
const TipoDoc Guia {1, 1, 0, true, false};
const TipoDoc Factura {1, 1, 0, false, true};

class Rules : public PostingPlant
{
protected:
    // ConfigGlobal outlives each test, so TearDown puts back the switch values the tests change
    // before the plant's own TearDown runs.
    void TearDown() override
    {
        ConfigBase &cfg = ConfigGlobal();
        cfg.setPmcCV(false);
        cfg.setReservaData(false);
        cfg.setIgnoraMesProc(true);
        cfg.setLotesClose(true);
        PostingPlant::TearDown();
    }
    // Posts document 100 of type 7 with one line inside a transaction that is rolled back
    // on a refusal; the text of the refused line is returned ("" when posted).
    QString Recusa(const TipoDoc &tipo, qint16 entidade, const LinhaDoc &linha, clsProcessa *origens = nullptr)
    {
        Tipo(7, tipo);
        // Internal documents have no entity, a transfer names its destination warehouse.
        Documento(100, 7, entidade == 0 ? 0 : entidade == 3 ? 2 : 5);
        Linha(100, linha);
        Transaction t(Db());
        clsMoveStock ms(Db(), Operador());
        if (Posta(100, 7, entidade, &ms, origens)) {
            // Committing keeps a successful posting's rows for the checks that follow.
            t.Commit();
            return QString();
        }
        // The line message is read from the poster before the rollback discards the refused work.
        const QString texto = ms.MsgErroLinha(1);
        t.Rollback();
        return texto;
    }
};

// Stock is 10 with nothing held outside, and the level is 7. A sale of 2 leaves 8, above the
// level, so no suggestion is written. A sale of 3 leaves 7, on the level, so two suggestions are
// written unless stock control is off.
TEST_P(Rules, AStockFallingToTheReorderPointOrMinimumLeavesASuggestionForTheProductAndItsWarehouse)
{
    struct Caso
    {
        const char *nome;
        double qt;
        const char *nivel;
        int sugestoes; // rows of EncomendaProduto: product (warehouse 0) and warehouse 1
    };
    const Caso casos[] = {
        {"above the re-order point", 2, "PontoEncProduto = 7", 0},
        {"at the re-order point", 3, "PontoEncProduto = 7", 2},
        {"at the minimum", 3, "StockMinProduto = 7", 2},
        {"stock not controlled", 3, "PontoEncProduto = 7, CtrStockProduto = 0", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        const QString nivel = QString::fromUtf8(c.nivel);
        Exec(QStringLiteral("UPDATE Produto SET CtrStockProduto = 1, QtExtProduto = 0"));
        Exec(QStringLiteral("UPDATE ArmProd SET CtrStockProduto = 1, QtExtProduto = 0"));
        // The same level is set on the product and on warehouse 1, so both suggestion rows have
        // the same reason to appear.
        Exec(QStringLiteral("UPDATE Produto SET ") + nivel);
        Exec(QStringLiteral("UPDATE ArmProd SET ") + nivel + QStringLiteral(" WHERE IdArmazem = 1"));
        EXPECT_EQ(Recusa(Venda, 1, LinhaDoc {.qt = c.qt, .valor = 4 * c.qt}), QString());
        EXPECT_EQ(
            Numero(QStringLiteral("SELECT COUNT(*) FROM EncomendaProduto WHERE IdLinha = 1000 AND IdDocumento = 100")),
            c.sugestoes);
        if (c.sugestoes > 0) {
            // With two rows, warehouse ids adding up to 1 mean one row is for warehouse 0 and one
            // for warehouse 1.
            EXPECT_EQ(Numero(QStringLiteral("SELECT SUM(IdArmazem) FROM EncomendaProduto")), 1);
        }
    }
}

// The purchase of 2 worth 8 is added to 10 units valued 20, of which 4 have already gone to the
// cost of sales. Over the cost of sales the average is (28 - 4) / 12 = 2; over the purchases it is
// 28 / 12 ≈ 2.3333. Both fallback cases expect 2.
TEST_P(Rules, TheAverageCostOverTheCostOfSalesOrOverThePurchases)
{
    struct Caso
    {
        const char *nome;
        bool pmcCV;
        const char *prepara;
        double pmc;
    };
    const Caso casos[] = {
        // 10 units: purchases worth 20, 4 of them already gone to the cost of sales. A
        // purchase of 2 worth 8.
        {"over the cost of sales", true, "", (28.0 - 4) / 12},
        {"over the purchases", false, "", 28.0 / 12},
        {"cost of sales, nothing valued in stock", true, "UPDATE Produto SET QtPorValProduto = 12", 2},
        {"cost of sales, value in stock below nothing", true, "UPDATE Produto SET ValAcCVProduto = 40", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        ConfigGlobal().setPmcCV(c.pmcCV);
        // The cost of sales of 4 is set for every case; two cases then change the quantity or the
        // cost of sales further.
        Exec(QStringLiteral("UPDATE Produto SET ValAcCVProduto = 4"));
        if (*c.prepara != 0)
            Exec(QString::fromUtf8(c.prepara));
        EXPECT_EQ(Recusa(Compra, 2, LinhaDoc {}), QString());
        EXPECT_NEAR(Numero(QStringLiteral("SELECT PMCProduto FROM Produto")), c.pmc, 1e-4);
    }
}

// Stock is 10 with 3 outside and 6 reserved for 20 March, so 1 is free. When every reservation
// counts, a sale of 7 on 10 March is refused. When only reservations due by the posting date
// count, the 20 March one is left out and all 7 remain, so the sale passes.
TEST_P(Rules, ReservationsByDeliveryDateGuardOnlyWhatIsDueByThePosting)
{
    struct Caso
    {
        const char *nome;
        bool reservaData;
        bool passa;
    };
    // 10 in stock, 3 outside, 6 reserved for 20 March: a sale of 7 on 10 March.
    const Caso casos[] = {{"every reservation", false, false}, {"by delivery date", true, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        ConfigGlobal().setReservaData(c.reservaData);
        Tipo(8, EncCliente);
        EncomendaReservada();
        // The stored delivery date depends on the switch: with reservations by date it is the
        // order's date, otherwise the fixed value shown.
        EXPECT_EQ(Valor(QStringLiteral("SELECT DataEntregaRes FROM Reservas")),
                  c.reservaData ? QStringLiteral("2025-03-20") : QStringLiteral("9999-99-99"));
        const QString texto = Recusa(Venda, 1, LinhaDoc {.qt = 7, .valor = 28});
        EXPECT_EQ(texto.isEmpty(), c.passa) << texto.toStdString();
    }
}

// The new document is dated 2025-03-10. A later origin is always refused. An earlier month is
// refused only when months are checked, and then with the longer text. An order origin of an
// earlier month passes either way.
TEST_P(Rules, AnOriginDocumentOfALaterDateOrAnotherMonthIsRefused)
{
    struct Caso
    {
        const char *nome;
        bool ignoraMes;
        TipoDoc origem;
        const char *data;
        const char *texto;
    };
    const Caso casos[] = {
        {"later delivery", true, Guia, "2025-03-15",
         "Documento da linha Nº 1 c/ data posterior à data deste documento"},
        {"delivery of another month, months ignored", true, Guia, "2025-02-27", ""},
        {"delivery of another month", false, Guia, "2025-02-27",
         "Documento da linha Nº 1 c/ data posterior à data deste documento ou o mês não o mesmo"},
        {"later delivery, months looked at", false, Guia, "2025-03-15",
         "Documento da linha Nº 1 c/ data posterior à data deste documento ou o mês não o mesmo"},
        {"order of another month", false, EncCliente, "2025-02-27", ""},
        {"later order", false, EncCliente, "2025-03-15",
         "Documento da linha Nº 1 c/ data posterior à data deste documento"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Reset();
        ConfigGlobal().setIgnoraMesProc(c.ignoraMes);
        Tipo(8, c.origem);
        Documento(50, 8, 5, QString::fromUtf8(c.data));
        Linha(50, LinhaDoc {.id = 500, .qt = 6, .valor = 24});
        ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
        // An order origin (stock kind 2) is taken by a sale; a delivery origin is taken by an
        // invoice.
        const TipoDoc linha = c.origem.stock == 2 ? Venda : Factura;
        EXPECT_EQ(Recusa(linha, 1, LinhaDoc {.docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true}),
                  QString::fromUtf8(c.texto));
    }
}

// Batch 77 has 10 in and 6 out, so 4 remain, and the line of 4 takes them all. CloseLote starts at
// 1 and the test expects it to stay 1 when batches close and to read 0 when they stay open.
TEST_P(Rules, ABatchEmptiedByAReturnClosesOnlyWhenBatchesClose)
{
    for (const bool fecha : {true, false}) {
        SCOPED_TRACE(fecha ? "batches close" : "batches stay open");
        Reset();
        Exec(QStringLiteral("DELETE FROM ProdutoLote"));
        Exec(QStringLiteral("DELETE FROM ArmazemLote"));
        ConfigGlobal().setLotesClose(fecha);
        Exec(QStringLiteral("INSERT INTO ProdutoLote (IdLote, IdProduto, QtInLote, QtOutLote, CloseLote) "
                            "VALUES (77, 1, 10, 6, 1)"));
        Exec(QStringLiteral("INSERT INTO ArmazemLote (IdLote, IdProduto, IdArmazem, QtInLote, QtOutLote) "
                            "VALUES (77, 1, 1, 10, 6)"));
        EXPECT_EQ(Recusa(TipoDoc {2, 1, 0}, 2, LinhaDoc {.qt = 4, .valor = 8, .lote = 77}), QString());
        EXPECT_EQ(Numero(QStringLiteral("SELECT CloseLote FROM ProdutoLote WHERE IdLote = 77")), fecha ? 1 : 0);
    }
}

TEST_P(Rules, TheBatchMovementsOfADocumentFollowItsStationeryLinesOnly)
{
    Exec(QStringLiteral("INSERT INTO ProdutoLote (IdLote, IdProduto, QtInLote, QtOutLote) VALUES (77, 1, 10, 0)"));
    Exec(QStringLiteral("UPDATE Produto SET PapelariaProduto = 1 WHERE IdProduto = 1"));
    Exec(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, PapelariaProduto) VALUES (2, 'P2', 0)"));
    Tipo(7, Venda);
    // The type's batch operation: 1, a sale out of the batch.
    Exec(QStringLiteral("UPDATE TipoDocumento SET LoteTipoDoc = 1 WHERE IdTipoDoc = 7"));
    Documento(100, 7, 5);
    Linha(100, LinhaDoc {.qt = 4, .valor = 16, .lote = 77});
    Linha(100, LinhaDoc {.id = 1001, .num = 2, .produto = 2, .ref = QStringLiteral("P2"), .qt = 1, .lote = 77});
    Cls2004Numeracao tipo(Db());
    ASSERT_TRUE(tipo.CarregaDocumento(7));
    clsMoveStock ms(Db(), Operador());
    clsProcessa origens;
    qint16 linhas = 2;
    const auto antes = Snapshot();
    ASSERT_TRUE(ms.ActualizarLotesDoc(100, tipo, origens, 1, QDate(2025, 3, 10), 0, linhas))
        << ms.MsgErro().toStdString();
    EXPECT_EQ(ms.nLinhasErro(), 1) << "one line went through the batches";
    const QStringList d = Diff(antes, Snapshot());
    // Diff keys take the form Table[key].column with the column name in lower case, as here.
    EXPECT_TRUE(d.contains(QStringLiteral("ProdutoLote[77].qtoutlote=4"))) << d.join(u' ').toStdString();
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM MovimentoLote WHERE IdLinhaDoc = 1001")), 0);
    EXPECT_EQ(Numero(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), 10)
        << "only the batch moves";
}

// An internal order (entity kind 0, stock kind 2) is posted with its line reserved. A transfer
// made from that line is then refused with the text below.
TEST_P(Rules, ATransferCannotTakeAReservedInternalOrder)
{
    Tipo(8, TipoDoc {0, 1, 2});
    Documento(50, 8, 0);
    Linha(50, LinhaDoc {.id = 500, .qt = 6, .valor = 24, .reserva = true});
    ASSERT_TRUE(Posta(50, 8, 0)) << lastMsg.toStdString();
    EXPECT_EQ(
        Recusa(TipoDoc {3, 0, 4}, 3, LinhaDoc {.docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true}),
        QStringLiteral("TRANSF. ARMAZEM NÃO PODEM PROCESSAR ENCOMENDAS COM RESERVAS"));
}

TEST_P(Rules, ARequisitionMadeFromAnOriginIsRefused)
{
    Tipo(8, EncCliente);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 6, .valor = 24});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    // The seventh value sets servico to 1, the requisition kind. The origin is a posted customer
    // order line, and the posting is refused with the sequence text.
    EXPECT_EQ(Recusa(TipoDoc {2, 9, 9, true, true, false, 1}, 2,
                     LinhaDoc {.docOrigem = 50, .linOrigem = 500, .qtOrigem = 2, .processa = true}),
              QStringLiteral("Processamento de requisição: Sequência Inválida!"));
}

VORTA_INSTANTIATE_ENGINES(Rules);

} // namespace
