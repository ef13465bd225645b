// Closing order lines without delivering them: one line, every line of an order, and the
// lines and documents that may not be closed.

#include "PostingPlant.h"

#include "platform/db/Transaction.h"
#include "stock/clsMoveStock.h"
#include "config/cls2004UserTarvo.h"

#include <QDate>

namespace {

// Document kinds handed to Tipo below: 7 is registered as a sale and 8 as a customer order; the
// two differ only in their third field.
const TipoDoc Venda {1, 1, 0};
const TipoDoc EncCliente {1, 1, 2};

// Parameterised fixture: each TEST_P here runs once for every instantiation
// VORTA_INSTANTIATE_ENGINES makes at the end.
class CloseOrder : public PostingPlant
{
protected:
    // The current line of a customer order as a document writer describes it for closing.
    void Linha(clsMoveStock &ms, qint32 id, qint16 num, double aberto, bool reserva, qint32 produto = 1,
               const QString &ref = QStringLiteral("P1"))
    {
        ms.setTemArmazens(true);
        ms.setTipoEntidade(1);
        ms.setEntidade(5);
        ms.setDocActual(50);
        ms.setDATA(QStringLiteral("2025-03-15"));
        ms.setProduto(produto);
        ms.setRefProduto(ref);
        ms.setArmazemID(1);
        ms.setLinActual(id);
        ms.setLinha(num);
        ms.setqt(aberto);
        ms.setReserva(reserva);
    }
    using PostingPlant::Linha;

    // Order 50 of customer 5: line 500 of 10 reserved, line 501 of 3; 4 of line 500 delivered.
    void EncomendaEntregueEmParte()
    {
        Tipo(7, Venda);
        Tipo(8, EncCliente);
        Documento(50, 8, 5);
        Linha(50, LinhaDoc {.id = 500, .num = 1, .qt = 10, .valor = 40, .reserva = true});
        Linha(50, LinhaDoc {.id = 501, .num = 2, .qt = 3, .valor = 12});
        // A failing ASSERT in a void helper leaves only the helper, so the calling test goes on
        // with a half-built order and the recorded failure.
        ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
        Documento(100, 7, 5);
        Linha(
            100,
            LinhaDoc {
                .id = 1000, .qt = 4, .valor = 16, .docOrigem = 50, .linOrigem = 500, .qtOrigem = 4, .processa = true});
        ASSERT_TRUE(Posta(100, 7, 1)) << lastMsg.toStdString();
    }
};

TEST_P(CloseOrder, ClosingALineCancelsItsOpenPartAndClosingTheOrderClosesTheRestAndTheDocument)
{
    EncomendaEntregueEmParte();
    auto antes = Snapshot();
    clsMoveStock ms(Db(), Operador());
    Linha(ms, 500, 1, 6, true);
    ASSERT_TRUE(ms.EncerrarLinhaEncomenda()) << ms.MsgErro().toStdString();
    EXPECT_EQ(Diff(antes, Snapshot()),
              (QStringList {"ArmProd[1 1].acqtenccliproduto=3", "ArmProd[1 1].qtresproduto=0",
                            "LinhaDocumento[500].dtfimenclinhadoc=2025-03-15", "LinhaDocumento[500].proclinhadoc=3",
                            "MovimentoEnc[500].identidade=<gone>", "MovimentoEnc[500].idproduto=<gone>",
                            "MovimentoEnc[500].qtmovenc=<gone>", "MovimentoEnc[500].qtprocmovenc=<gone>",
                            "MovimentoEnc[500].tipomovenc=<gone>", "Produto[1].acqtenccliproduto=3",
                            "Produto[1].qtresproduto=0", "Reservas[1 1 5 1 9999-99-99].quantidaderes=<gone>"}));

    antes = Snapshot();
    // Made for ANA while the terminal has someone else logged in: the audit row is ANA's.
    clsMoveStock todas(Db(), ContextoTrabalho {{}, QStringLiteral("ANA")});
    // Needed so the ArmProd warehouse totals move too; the expected diff includes them.
    todas.setTemArmazens(true);
    ASSERT_TRUE(todas.EncerrarEncomenda(50, 5, 1, QDate(2025, 3, 16))) << todas.MsgErro().toStdString();
    EXPECT_EQ(Diff(antes, Snapshot()),
              (QStringList {"ArmProd[1 1].acqtenccliproduto=0", "Documento[50].datafimdocumento=2025-03-16",
                            "Documento[50].japrocdoc=3", "LinhaDocumento[501].dtfimenclinhadoc=2025-03-16",
                            "LinhaDocumento[501].proclinhadoc=3", "MovimentoEnc[501].identidade=<gone>",
                            "MovimentoEnc[501].idproduto=<gone>", "MovimentoEnc[501].qtmovenc=<gone>",
                            "MovimentoEnc[501].tipomovenc=<gone>", "Produto[1].acqtenccliproduto=0"}));
    Recordset log = Db().Query(QStringLiteral("SELECT * FROM InfoBase"));
    ASSERT_EQ(log.RecordCount(), 1);
    EXPECT_EQ(log.Int(QStringLiteral("LocalST")), 1);
    EXPECT_EQ(log.Int(QStringLiteral("IdRefST")), 50);
    EXPECT_EQ(log.Int(QStringLiteral("EstadoST")), 3);
    EXPECT_EQ(log.Text(QStringLiteral("DescST")), QStringLiteral("ENCOMENDA"));
    EXPECT_EQ(log.Text(QStringLiteral("UserST")), QStringLiteral("ANA"));
}

TEST_P(CloseOrder, ClosingTheLastOpenLineClosesTheDocumentWithItsAuditRow)
{
    EncomendaEntregueEmParte();
    clsMoveStock ms(Db(), Operador());
    Linha(ms, 501, 2, 3, false);
    ASSERT_TRUE(ms.EncerrarLinhaEncomenda()) << ms.MsgErro().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT JaProcDoc FROM Documento WHERE IdDocumento = 50")), "1");
    clsMoveStock ultima(Db(), Operador());
    Linha(ultima, 500, 1, 6, true);
    ASSERT_TRUE(ultima.EncerrarLinhaEncomenda()) << ultima.MsgErro().toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT JaProcDoc FROM Documento WHERE IdDocumento = 50")), "3");
    // The end date is the DATA that Linha sets, not a date passed to a close call.
    EXPECT_EQ(Valor(QStringLiteral("SELECT DataFimDocumento FROM Documento WHERE IdDocumento = 50")), "2025-03-15");
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM InfoBase WHERE IdRefST = 50 AND EstadoST = 3")), 1);
    EXPECT_EQ(Numero(QStringLiteral("SELECT AcQtEncCliproduto + QtResProduto FROM Produto")), 0);
}

TEST_P(CloseOrder, ALineOfQuantityZeroIsClosedWithoutTouchingAFigure)
{
    Tipo(8, EncCliente);
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .qt = 0, .valor = 0});
    Linha(50, LinhaDoc {.id = 501, .num = 2, .qt = 2, .valor = 8});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    // Line 501 was delivered by hand elsewhere: only the empty line is open.
    Exec(QStringLiteral("UPDATE LinhaDocumento SET QuantGastaLinhaDoc = 2, ProcLinhaDoc = 2 WHERE IdLinhaDoc = 501"));
    const auto antes = Snapshot();
    clsMoveStock ms(Db(), ContextoTrabalho {{}, UserTarvo().CODIGO()});
    ms.setTemArmazens(true);
    ASSERT_TRUE(ms.EncerrarEncomenda(50, 5, 1, QDate(2025, 3, 16))) << ms.MsgErro().toStdString();
    EXPECT_EQ(Diff(antes, Snapshot()),
              (QStringList {"Documento[50].datafimdocumento=2025-03-16", "Documento[50].japrocdoc=3",
                            "LinhaDocumento[500].dtfimenclinhadoc=2025-03-16", "LinhaDocumento[500].proclinhadoc=3"}));
}

TEST_P(CloseOrder, ARefusedLineStopsTheOrderAfterTheLinesBeforeIt)
{
    Tipo(8, EncCliente);
    Exec(QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock) VALUES (2, 'P2', 1)"));
    Documento(50, 8, 5);
    Linha(50, LinhaDoc {.id = 500, .num = 1});
    Linha(50, LinhaDoc {.id = 501, .num = 2, .produto = 2, .ref = QStringLiteral("P2")});
    Linha(50, LinhaDoc {.id = 502, .num = 3});
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
    // Someone else's change left product 2 with less on order than its line.
    Exec(QStringLiteral("UPDATE Produto SET AcQtEncCliproduto = 1 WHERE IdProduto = 2"));
    // The transaction lets the test inspect what a refused call left and then roll it back.
    Transaction t(Db());
    clsMoveStock ms(Db(), ContextoTrabalho {{}, UserTarvo().CODIGO()});
    ms.setTemArmazens(true);
    // Lines are taken in order: 500 is closed, 501 is refused, and 502 and the document are left
    // as they were, MovimentoEnc row included.
    EXPECT_FALSE(ms.EncerrarEncomenda(50, 5, 1, QDate(2025, 3, 16)));
    EXPECT_EQ(ms.MsgErro(), QStringLiteral("Falha na actualização de Encomendas do produto [P2]"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT ProcLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 500")), "3");
    EXPECT_EQ(Valor(QStringLiteral("SELECT ProcLinhaDoc FROM LinhaDocumento WHERE IdLinhaDoc = 502")), "0");
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM MovimentoEnc WHERE IdLinhaDoc = 502")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT JaProcDoc FROM Documento WHERE IdDocumento = 50")), "0");
    t.Rollback();
}

// One refusal: how to break the order, which call to make and the exact MsgErro it must give.
struct Recusa
{
    const char *nome;
    // SQL run on the freshly built order before the close is attempted.
    const char *prepara;
    bool todas; // EncerrarEncomenda; otherwise EncerrarLinhaEncomenda of line 501 with 3 open
    const char *texto;
};

TEST_P(CloseOrder, LinesAndDocumentsThatCannotBeClosedAreRefusedWithTheirText)
{
    const QList<Recusa> casos = {
        {"line already delivered", "UPDATE LinhaDocumento SET QuantGastaLinhaDoc = 3 WHERE IdLinhaDoc = 501", false,
         "A linha Nº2 c/ informação Inválida de Processamento"},
        {"line of a document already done", "UPDATE Documento SET JaProcDoc = 2 WHERE IdDocumento = 50", false,
         "A Linha Nº 501 está a processar Documento Encerrado."},
        {"line without its order row", "DELETE FROM MovimentoEnc WHERE IdLinhaDoc = 501", false,
         "Falha ao eliminar o registo de encomenda do produto [P1]"},
        {"order already closed", "UPDATE Documento SET JaProcDoc = 3 WHERE IdDocumento = 50", true,
         "Falhou o encerramento final da encomenda."},
        {"order without product lines", "UPDATE LinhaDocumento SET IdProduto = 0", true,
         "Falhou o encerramento final da encomenda."},
    };
    for (const Recusa &c : casos) {
        SCOPED_TRACE(c.nome);
        // Rebuilt for each case, so the broken row of one case never reaches the next.
        Reset();
        EncomendaEntregueEmParte();
        Exec(QString::fromUtf8(c.prepara));
        // The snapshot includes the prepared damage, so only the refused call's own writes can
        // show up in the diff.
        const auto antes = Snapshot();
        Transaction t(Db());
        clsMoveStock ms(Db(), ContextoTrabalho {{}, UserTarvo().CODIGO()});
        bool r;
        if (c.todas) {
            ms.setTemArmazens(true);
            r = ms.EncerrarEncomenda(50, 5, 1, QDate(2025, 3, 16));
        } else {
            Linha(ms, 501, 2, 3, false);
            r = ms.EncerrarLinhaEncomenda();
        }
        EXPECT_FALSE(r);
        EXPECT_EQ(ms.MsgErro(), QString::fromUtf8(c.texto));
        t.Rollback();
        // The diff must be empty after the rollback, so anything the refused call wrote before
        // failing has to sit inside t.
        EXPECT_EQ(Diff(antes, Snapshot()), QStringList());
    }
}

VORTA_INSTANTIATE_ENGINES(CloseOrder);

} // namespace
