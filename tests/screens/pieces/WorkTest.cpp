#include "PecaPosPlant.h"

#include "screens/pieces/ListaPecaPosListas.h"
#include "screens/pieces/ListaPecaPosTrabalho.h"

#include "platform/db/Recordset.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

#include <future>

namespace {

class PositionWorkTest : public PecaPosPlant
{
protected:
    ContextoEcraPecaPos At(qint32 station, qint16 type, bool inLine = true, Connection *cn = nullptr)
    {
        ContextoEcraPecaPos c;
        c.cn = cn ? cn : &Db();
        c.tabelaPecas = QStringLiteral("Z_PTPE00000001");
        c.tabelaProduto = QStringLiteral("Z_PTGR00000001");
        c.tipo = type;
        c.idPosto = station;
        c.docId = enc1;
        c.emLinha = inLine;
        c.trabalho = ContextoTrabalhoTerminal();
        MakeLists(c);
        return c;
    }
    // The screen's two lists, which the engine repeats its updates on: they exist on the
    // screen's connection from its load on.
    static void MakeLists(const ContextoEcraPecaPos &c)
    {
        PedidoPosicoes p;
        p.tabela = c.tabelaProduto;
        p.docId = c.docId;
        p.tipo = c.tipo;
        p.idPosto = c.idPosto;
        CarregarTabelaPosicoes(*c.cn, p);
        PedidoPecas q;
        q.tabela = c.tabelaPecas;
        q.tipo = c.tipo;
        q.idPosto = c.idPosto;
        CarregarTabelaPecas(*c.cn, q);
    }
    qint32 Line(const QString &product)
    {
        return Db()
            .Scalar(
                QStringLiteral(
                    "SELECT L.IdLinhaDoc FROM LinhaDocumento AS L INNER JOIN Produto AS P ON L.IdProduto = P.IdProduto "
                    "WHERE L.IdDocumento = ? AND P.RefProduto = ?"),
                {enc1, product})
            .toInt();
    }
    qint32 Position(qint32 line, qint32 station)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdLinha = ? AND IdWPT = ?"), {line, station})
            .toInt();
    }
    QString Item(qint32 line, qint32 station, const QString &table = QStringLiteral("WorkPeca"))
    {
        Recordset r =
            Db().Query(QStringLiteral("SELECT Estado, QtFeito FROM %1 WHERE IdLinha = ? AND IdWPT = ?").arg(table),
                       {line, station});
        return r.IsEmpty()
            ? QString()
            : QStringLiteral("%1/%2").arg(r.Int(QStringLiteral("Estado"))).arg(r.Double(QStringLiteral("QtFeito")));
    }
    int InLine(qint32 station)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? AND Estado = -1"),
                     {enc1, station});
    }
    double Stock(const QString &product, int warehouse)
    {
        return Db()
            .Scalar(
                QStringLiteral("SELECT COALESCE(SUM(A.QtStockProduto), 0) FROM ArmProd AS A INNER JOIN Produto AS P "
                               "ON A.IdProduto = P.IdProduto WHERE P.RefProduto = ? AND A.IdArmazem = ?"),
                {product, warehouse})
            .toDouble();
    }
};

// A product registered at a station where the order is still in line: put at the station
// and registered in one transaction, the scratch copy updated with the table; a refusal
// leaves the order in line, so the next registration puts it at the station again.
TEST_P(PositionWorkTest, ProductRegistrationPutsTheOrderAtTheStationOnlyWhenItCommits)
{
    ContextoEcraPecaPos c = At(embal, 3);
    const qint32 chest = Line(QStringLiteral("COM4G"));
    const int waiting = InLine(embal);
    ASSERT_GT(waiting, 0);

    ResultadoTrabalho r = GravarRegistoProduto(c, enc1, chest, embal, Position(chest, embal), Currency(2.0), 1);
    EXPECT_FALSE(r.feito);
    EXPECT_FALSE(r.colocou);
    EXPECT_EQ(r.mensagem, QStringLiteral("Quantidade indicada superior à que pode ser registada."));
    EXPECT_EQ(InLine(embal), waiting);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ?"),
                    {Position(chest, embal)}),
              0);

    r = GravarRegistoProduto(c, enc1, chest, embal, Position(chest, embal), Currency(1.0), 1);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_TRUE(r.colocou);
    EXPECT_EQ(InLine(embal), 0);
    EXPECT_EQ(Item(chest, embal), QStringLiteral("2/1"));
    EXPECT_EQ(Item(chest, embal, c.tabelaProduto), QStringLiteral("2/1")) << "the screen's copy";
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ? AND ControloUser = 'ANA'"),
              {Position(chest, embal)}),
        1);

    // Annulled afterwards (the order now at the station).
    c.emLinha = false;
    const qint32 wardrobe = Line(QStringLiteral("ROUP2P"));
    r = GravarRegistoProduto(c, enc1, wardrobe, embal, Position(wardrobe, embal), Currency(), 0);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_FALSE(r.colocou);
    EXPECT_EQ(Item(wardrobe, embal), QStringLiteral("3/0"));
}

// Piece lines at a type-1 station: registered, annulled, and all of a position concluded.
TEST_P(PositionWorkTest, PieceLinesAreRegisteredAnnulledAndConcludedOnThePositionsStation)
{
    ContextoEcraPecaPos c = At(mont, 1, false);
    const qint32 chest = Line(QStringLiteral("COM4G"));
    PedidoPecas p;
    p.tabela = c.tabelaPecas;
    p.idLinha = chest;
    p.tipo = 1;
    p.idPosto = mont;
    Recordset pieces = CarregarTabelaPecas(Db(), p);
    ASSERT_GE(pieces.RecordCount(), 2);
    const qint32 first = qint32(pieces.Int(QStringLiteral("IdWPecaLin")));
    const qint32 position = qint32(pieces.Int(QStringLiteral("IdWPeca")));
    pieces.MoveNext();
    const qint32 second = qint32(pieces.Int(QStringLiteral("IdWPecaLin")));

    ResultadoTrabalho r = GravarRegisto(c, position, 0, enc1, mont, first, Currency(1.0), 1);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(
        Db().Scalar(QStringLiteral("SELECT QtFeito FROM Z_PTPE00000001 WHERE IdWPecaLin = ?"), {first}).toDouble(), 1);
    r = GravarRegisto(c, position, 0, enc1, mont, second, Currency(), 0);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Estado FROM WorkPecaLinha WHERE IdWPecaLin = ?"), {second}).toInt(),
              3);

    r = ConcluirTudo(c, mont, chest);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdWPeca = ? AND Estado IN (0, 1)"), {position}),
        0);
    // Nothing open any more: refused, nothing written.
    r = ConcluirTudo(c, mont, chest);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, QStringLiteral("Não existem trabalhos para concluir."));
}

// At the last station of the order's routes the conclusion registers what is open and the
// order's production: the consumption and entry documents, the stock, the production orders
// finished; all in the one transaction.
TEST_P(PositionWorkTest, TheConclusionAtTheFinalStationWritesTheProductionDocumentsAndPostsStock)
{
    ASSERT_EQ(PostoFinalDaEncomenda(Db(), ContextoTrabalhoTerminal(), enc1), embal);
    const double wardrobes = Stock(QStringLiteral("ROUP2P"), 2), chests = Stock(QStringLiteral("COM4G"), 2);
    const int cpr = Documents(QStringLiteral("CPR")), epr = Documents(QStringLiteral("EPR"));

    ResultadoTrabalho r = ConcluirEncomenda(At(embal, 3), true);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_TRUE(r.fechar);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? AND Estado < 2"),
                    {enc1, embal}),
              0);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE IdEntidade = ? AND EstadoOrdem = 5"), {enc1}),
        2);
    // One entry per production order; the demo's phases have nothing left to consume.
    EXPECT_EQ(Documents(QStringLiteral("EPR")), epr + 2);
    EXPECT_EQ(Documents(QStringLiteral("CPR")), cpr);
    EXPECT_DOUBLE_EQ(Stock(QStringLiteral("ROUP2P"), 2), wardrobes + 1);
    EXPECT_DOUBLE_EQ(Stock(QStringLiteral("COM4G"), 2), chests + 1);

    // Concluded again (another terminal's list still showing it): nothing to process.
    r = ConcluirEncomenda(At(embal, 3, false), true);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, QStringLiteral("Não existem posições para processar nesta encomenda."));
    EXPECT_EQ(Documents(QStringLiteral("EPR")), epr + 2);
}

// The stock poster refuses the entry: nothing of the conclusion stays, the positions
// included; once the cause is gone the same conclusion goes through.
TEST_P(PositionWorkTest, ARefusalOfTheStockPosterRollsTheWholeConclusionBack)
{
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 10 WHERE CodTipoDoc = 'EPR'"));
    const QString before = Snapshot();
    ResultadoTrabalho r = ConcluirEncomenda(At(embal, 3), true);
    EXPECT_FALSE(r.feito);
    EXPECT_FALSE(r.colocou);
    EXPECT_FALSE(r.fechar);
    EXPECT_EQ(r.mensagem, QStringLiteral("O Documento [EPR] não regista entradas em stock."));
    EXPECT_EQ(Snapshot(), before);

    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 0 WHERE CodTipoDoc = 'EPR'"));
    r = ConcluirEncomenda(At(embal, 3), true);
    EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
}

// Without the tick, or at a station that is not the last, the positions are concluded and
// no production is registered; with nothing open the conclusion is an empty success.
TEST_P(PositionWorkTest, AConclusionWithoutProductionLeavesStockAlone)
{
    const int epr = Documents(QStringLiteral("EPR"));
    ResultadoTrabalho r = ConcluirEncomenda(At(embal, 3), false);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_TRUE(r.colocou);
    EXPECT_FALSE(r.fechar);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? AND Estado < 2"),
                    {enc1, embal}),
              0);
    r = ConcluirEncomenda(At(embal, 3, false), false);
    EXPECT_TRUE(r.feito);
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_EQ(Documents(QStringLiteral("EPR")), epr);
}

// Two terminals at the final station conclude the order at once: one set of documents.
TEST_P(PositionWorkTest, TwoTerminalsConcludingAtOnceWriteOneSetOfDocuments)
{
    // The order at the station already, as the list hands it to both.
    ClsProdItens engine(ContextoTrabalhoTerminal());
    engine.setAdoCn(&Db());
    ASSERT_TRUE(engine.ColocarEncomendaLinha(enc1, embal, 3)) << engine.Mensagem().toStdString();
    const int epr = Documents(QStringLiteral("EPR")), cpr = Documents(QStringLiteral("CPR"));
    auto terminal = [this](int) {
        Connection cn(ConnectionText());
        cn.Open();
        ContextoEcraPecaPos c = At(embal, 3, false, &cn);
        return ConcluirEncomenda(c, true);
    };
    auto one = std::async(std::launch::async, terminal, 1);
    auto two = std::async(std::launch::async, terminal, 2);
    const ResultadoTrabalho a = one.get(), b = two.get();
    EXPECT_NE(a.feito, b.feito) << a.mensagem.toStdString() << " / " << b.mensagem.toStdString();
    const ResultadoTrabalho &refused = a.feito ? b : a;
    EXPECT_EQ(refused.mensagem, QStringLiteral("Não existem posições para processar nesta encomenda."));
    EXPECT_EQ(Documents(QStringLiteral("EPR")), epr + 2);
    EXPECT_EQ(Documents(QStringLiteral("CPR")), cpr);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE IdEntidade = ? AND EstadoOrdem = 5"), {enc1}),
        2);
}

VORTA_INSTANTIATE_ENGINES(PositionWorkTest);

} // namespace
