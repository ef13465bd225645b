#include "PecaPosPlant.h"

#include "screens/pieces/ListaPecaPosListas.h"
#include "screens/pieces/ListaPecaPosTrabalho.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Recordset.h"
#include "production/ClsProdItens.h"
#include "screens/orders/ConsultaListaEnc.h"
#include "screens/orders/ConsultaListaGrupos.h"
#include "screens/orders/OrderListDemo.h"
#include "terminal/Principal.h"

#include <future>

namespace {

class PositionWorkTest : public PecaPosPlant
{
protected:
    ContextoEcraPecaPos At(qint32 station, qint16 type, bool inLine = true, Connection *cn = nullptr, qint32 order = 0)
    {
        ContextoEcraPecaPos c;
        c.cn = cn ? cn : &Db();
        c.tabelaPecas = QStringLiteral("Z_PTPE00000001");
        c.tabelaProduto = QStringLiteral("Z_PTGR00000001");
        c.tipo = type;
        c.idPosto = station;
        c.docId = order > 0 ? order : enc1;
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
    qint32 Line(const QString &product, qint32 order = 0)
    {
        return Db()
            .Scalar(
                QStringLiteral(
                    "SELECT L.IdLinhaDoc FROM LinhaDocumento AS L INNER JOIN Produto AS P ON L.IdProduto = P.IdProduto "
                    "WHERE L.IdDocumento = ? AND P.RefProduto = ?"),
                {order > 0 ? order : enc1, product})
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
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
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

// The second order made along its routes by the main road's stations: cut at CORTE, each
// position's pieces assembled at MONT, then concluded with its production at EMBAL, the last
// station, without TEMP or TEMPP having touched it. A position of a station of pieces is done
// in what its pieces are done; the stations the order passed over keep their items and steps
// as the advance left them (at the station, nothing done): the production orders, finished,
// say the order is done, so those stations' lists show it among the finished and no more
// among the open.
TEST_P(PositionWorkTest, AnOrderConcludedAtItsLastStationLeavesTheStationsItPassedOverAsTheyWere)
{
    const qint32 corte = Station(QStringLiteral("CORTE")), temp = Station(QStringLiteral("TEMP")),
                 tempp = Station(QStringLiteral("TEMPP"));
    const qint32 wardrobe = Line(QStringLiteral("ROUP2P"), enc2), chest = Line(QStringLiteral("COM4G"), enc2);
    // "Estado/QtFeito of each position, Estado of each piece line, EstadoWork of each step" at a station.
    const auto at = [&](qint32 station) {
        QStringList out;
        for (Recordset r = Db().Query(QStringLiteral("SELECT Estado, QtFeito, Qt FROM WorkPeca WHERE IdDoc = ? AND "
                                                     "IdWPT = ? ORDER BY IdLinha"),
                                      {enc2, station});
             !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("%1/%2 of %3")
                       .arg(r.Int(QStringLiteral("Estado")))
                       .arg(r.Double(QStringLiteral("QtFeito")))
                       .arg(r.Double(QStringLiteral("Qt")));
        QStringList pieces, steps;
        for (Recordset r = Db().Query(QStringLiteral("SELECT DISTINCT Estado FROM WorkPecaLinha WHERE IdDoc = ? AND "
                                                     "IdWPT = ? ORDER BY Estado"),
                                      {enc2, station});
             !r.IsEOF(); r.MoveNext())
            pieces << r.Text(QStringLiteral("Estado"));
        for (Recordset r = Db().Query(QStringLiteral("SELECT DISTINCT W.EstadoWork FROM WorkOrdem AS W INNER JOIN "
                                                     "OrdemProducao AS P ON W.IdOrdem = P.IdOrdem WHERE "
                                                     "P.IdEntidade = ? AND W.IdWPT = ? ORDER BY W.EstadoWork"),
                                      {enc2, station});
             !r.IsEOF(); r.MoveNext())
            steps << r.Text(QStringLiteral("EstadoWork"));
        return QStringLiteral("positions %1 | pieces %2 | steps %3")
            .arg(out.join(u','), pieces.join(u','), steps.join(u','));
    };
    // The order's row on the station's own list (TEMP lists positions, TEMPP its pieces by
    // order), "MyState StatusOrdem"; empty when not listed.
    const auto listed = [&](qint32 station, int subset) {
        Recordset r;
        if (station == temp) {
            FiltroListaEnc f;
            f.tipoPosto = 2;
            f.idPosto = station;
            f.subconjunto = SubconjuntoEnc(subset);
            f.hoje = workDate;
            r = Db().Query(SQLListaEnc(f, cls2004MotorSQL::For(Db())));
        } else {
            ParametrosListaGrupos p;
            p.idPosto = station;
            p.modo = ModoListaGrupos(subset);
            p.hoje = workDate;
            r = AbreListaGrupos(Db(), ListaGrupos::Pecas, p);
        }
        QStringList out;
        for (; !r.IsEOF(); r.MoveNext())
            if (r.Int(QStringLiteral("IdDoc")) == enc2)
                out << QStringLiteral("%1 %2").arg(r.Text(QStringLiteral("MyState")),
                                                   r.Text(QStringLiteral("StatusOrdem")));
        return out.join(u'|');
    };

    // The demo as its lists show it: the second order cut whole at CORTE.
    SeedDemoOrderList(Db(), ContextoTrabalho {workDate, QStringLiteral("SUP"), 0});
    ASSERT_EQ(at(corte), QStringLiteral("positions  | pieces 2 | steps 2"));
    for (qint32 line : {wardrobe, chest}) {
        const ResultadoTrabalho r = ConcluirTudo(At(mont, 1, false, nullptr, enc2), mont, line);
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    }
    EXPECT_EQ(at(mont), QStringLiteral("positions 2/2 of 2,2/1 of 1 | pieces 2 | steps 2"));
    const QString temps[] = {at(temp), at(tempp)};
    EXPECT_EQ(temps[0], QStringLiteral("positions 0/0 of 2,0/0 of 8 | pieces  | steps 0"));
    EXPECT_EQ(temps[1], QStringLiteral("positions  | pieces 0 | steps 0"));

    ASSERT_EQ(PostoFinalDaEncomenda(Db(), ContextoTrabalhoTerminal(), enc2), embal);
    const ResultadoTrabalho r = ConcluirEncomenda(At(embal, 3, true, nullptr, enc2), true);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_TRUE(r.fechar);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE IdEntidade = ? AND EstadoOrdem <> 5"), {enc2}),
        0);
    // A position registration leaves the position's pieces as they were.
    EXPECT_EQ(at(embal), QStringLiteral("positions 2/2 of 2,2/1 of 1 | pieces 0 | steps 2"));
    EXPECT_EQ(at(mont), QStringLiteral("positions 2/2 of 2,2/1 of 1 | pieces 2 | steps 2"));
    EXPECT_EQ(at(temp), temps[0]);
    EXPECT_EQ(at(tempp), temps[1]);
    for (qint32 station : {temp, tempp}) {
        SCOPED_TRACE(station == temp ? "TEMP" : "TEMPP");
        EXPECT_EQ(listed(station, 0), QString()) << "at the station";
        EXPECT_EQ(listed(station, 1), QString()) << "in line";
        EXPECT_EQ(listed(station, 2), QStringLiteral("2 1")) << "done";
    }
}

VORTA_INSTANTIATE_ENGINES(PositionWorkTest);

} // namespace
