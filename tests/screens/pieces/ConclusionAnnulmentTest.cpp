// The demo's first order concluded at its final station EMBAL after its wardrobe (ROUP2P)
// was registered in part and annulled there, through the position screen's own writes and
// its history correction. What the operator annulled at the last station was not made: the
// conclusion posts the chest of drawers alone and leaves the wardrobe's production order in
// production. Once the annulment is taken back and the wardrobe registered, it posts exactly
// as a wardrobe that was never annulled; an annulment at an earlier station of its route
// only skips that step and changes nothing at the end.
#include "PecaPosPlant.h"

#include "screens/pieces/HistoricoPecas.h"
#include "screens/pieces/ListaPecaPosListas.h"
#include "screens/pieces/ListaPecaPosTrabalho.h"

#include "platform/db/Recordset.h"
#include "terminal/Principal.h"

#include <QMap>
#include <QStringList>

#include <initializer_list>

namespace {

// What the operator does to the wardrobe, in order.
enum class Passo {
    Registar, // EDITOR: the quantity
    Anular, // EDITOR, the Anula key
    Reabrir, // EDITAR: the annulment entry reversed
    Retirar, // EDITAR: the newest quantity entry taken off again
    Concluir, // TUDO with "Concluir Encomenda" ticked: must commit and leave the screen
    ConcluirRecusado, // the same, refused: nothing left to post
};

struct Accao
{
    Passo passo;
    double quantidade = 0;
    const char *posto = "EMBAL"; // the station whose screen it is done on
};

class ConclusionAnnulmentTest : public PecaPosPlant
{
protected:
    void SetUp() override
    {
        PecaPosPlant::SetUp();
        if (IsSkipped())
            return;
        wardrobe = Line(QStringLiteral("ROUP2P"));
        startDoc = Count(QStringLiteral("SELECT COALESCE(MAX(IdDocumento), 0) FROM Documento"));
        startMov = Count(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) FROM Movimento"));
        startTotals = Totals();
    }

    // The position screen on the order at the station as a terminal opens it now: its two
    // lists made (the engine repeats its updates on them), the order still in line there
    // until a write has put it at the station.
    ContextoEcraPecaPos Screen(qint32 station)
    {
        ContextoEcraPecaPos c;
        c.cn = &Db();
        c.tabelaPecas = QStringLiteral("Z_PTPE00000001");
        c.tabelaProduto = QStringLiteral("Z_PTGR00000001");
        c.tipo = qint16(Count(QStringLiteral("SELECT TipoWPT FROM WorkPT WHERE IdWPT = ?"), {station}));
        c.idPosto = station;
        c.docId = enc1;
        c.emLinha = Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? AND Estado = -1"),
                          {enc1, station}) > 0;
        c.trabalho = ContextoTrabalhoTerminal();
        PedidoPosicoes p;
        p.tabela = c.tabelaProduto;
        p.docId = c.docId;
        p.tipo = c.tipo;
        p.idPosto = c.idPosto;
        CarregarTabelaPosicoes(Db(), p);
        PedidoPecas q;
        q.tabela = c.tabelaPecas;
        q.tipo = c.tipo;
        q.idPosto = c.idPosto;
        CarregarTabelaPecas(Db(), q);
        return c;
    }
    qint32 Line(const QString &product)
    {
        return Count(QStringLiteral("SELECT L.IdLinhaDoc FROM LinhaDocumento AS L INNER JOIN Produto AS P ON "
                                    "L.IdProduto = P.IdProduto WHERE L.IdDocumento = ? AND P.RefProduto = ?"),
                     {enc1, product});
    }
    qint32 Position(qint32 line, qint32 station)
    {
        return Count(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdLinha = ? AND IdWPT = ?"), {line, station});
    }
    // The newest entry of the operation in the wardrobe's history, as the correction dialog
    // lists it.
    EntradaHistorico Newest(qint16 operation, const PedidoHistorico &pedido)
    {
        for (Recordset r = HistoricoPecas::Ler(Db(), pedido); !r.IsEOF(); r.MoveNext())
            if (r.Int(QStringLiteral("OpWHT")) == operation)
                return EntradaHistorico {qint32(r.Int(QStringLiteral("IdWHT"))),
                                         Currency(r.Double(QStringLiteral("QtWHT"))), operation};
        return {};
    }

    // One step; an empty text when it went as the operator expects, else what happened.
    QString Do(const Accao &a)
    {
        const qint32 station = Station(QString::fromLatin1(a.posto));
        const ContextoEcraPecaPos c = Screen(station);
        switch (a.passo) {
        case Passo::Registar:
        case Passo::Anular: {
            const bool anular = a.passo == Passo::Anular;
            const ResultadoTrabalho r =
                GravarRegistoProduto(c, enc1, wardrobe, station, Position(wardrobe, station),
                                     anular ? Currency() : Currency(a.quantidade), anular ? 0 : 1);
            return r.feito ? QString() : r.mensagem;
        }
        case Passo::Reabrir:
        case Passo::Retirar: {
            PedidoHistorico pedido;
            pedido.TipoTab = 1;
            pedido.TabID = Position(wardrobe, station);
            pedido.DocID = enc1;
            pedido.WptID = station;
            pedido.LinID = wardrobe;
            pedido.TabelaPecas = c.tabelaPecas;
            pedido.TabelaProduto = c.tabelaProduto;
            QString mensagem;
            const auto r = HistoricoPecas::Reverter(Db(), c.trabalho, pedido,
                                                    Newest(a.passo == Passo::Reabrir ? 0 : 1, pedido), mensagem);
            return r == HistoricoPecas::Resultado::Revertido ? QString() : QStringLiteral("not reversed: ") + mensagem;
        }
        case Passo::Concluir: {
            const ResultadoTrabalho r = ConcluirEncomenda(c, true);
            return r.feito && r.fechar ? QString() : QStringLiteral("not concluded: ") + r.mensagem;
        }
        case Passo::ConcluirRecusado: {
            const QString before = Snapshot();
            const ResultadoTrabalho r = ConcluirEncomenda(c, true);
            if (r.feito)
                return QStringLiteral("concluded again");
            if (r.mensagem != QStringLiteral("Não existem posições para processar nesta encomenda."))
                return r.mensagem;
            return Snapshot() == before ? QString() : QStringLiteral("refused, but something was written");
        }
        }
        return QStringLiteral("unknown step");
    }

    // Every figure of the two products and of the panel their cut lists name (stock, totals,
    // costs, last dates), by product, row and column: on Produto and on each ArmProd row.
    QMap<QString, QString> Totals()
    {
        QMap<QString, QString> out;
        auto read = [&](const QString &product, const QString &label, Recordset r) {
            for (; !r.IsEOF(); r.MoveNext())
                for (const QString &field : r.FieldNames()) {
                    const QString name = field.toLower();
                    if (name.startsWith(QLatin1String("id")) || name == QLatin1String("registo") ||
                        name.startsWith(QLatin1String("controlo")))
                        continue;
                    QString where = label;
                    if (r.FieldIndex(QStringLiteral("IdArmazem")) >= 0)
                        where += QLatin1Char('@') + r.Text(QStringLiteral("IdArmazem"));
                    const QVariant v = r.Value(field);
                    out.insert(product + QLatin1Char(' ') + where + QLatin1Char('.') + name,
                               v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDate ||
                                       v.typeId() == QMetaType::QDateTime
                                   ? r.Text(field)
                                   : QString::number(r.Double(field)));
                }
        };
        for (const char *ref : {"ROUP2P", "COM4G", "MDF19"}) {
            const QString product = QString::fromLatin1(ref);
            read(product, QStringLiteral("Produto"),
                 Db().Query(QStringLiteral("SELECT * FROM Produto WHERE RefProduto = ?"), {product}));
            read(product, QStringLiteral("ArmProd"),
                 Db().Query(QStringLiteral("SELECT A.* FROM ArmProd AS A INNER JOIN Produto AS P ON "
                                           "A.IdProduto = P.IdProduto WHERE P.RefProduto = ?"),
                            {product}));
        }
        return out;
    }

    // What the postings and the work left, against the plant as the test found it: the
    // stock figures that moved, the documents written with their lines and totals, the
    // ledger's new rows, the production orders, their phases and outputs, and the items and
    // route steps of both positions at EMBAL.
    QStringList Figures()
    {
        QStringList out;
        const QMap<QString, QString> now = Totals();
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (startTotals.value(it.key()) != it.value())
                out << QStringLiteral("%1: %2 -> %3").arg(it.key(), startTotals.value(it.key()), it.value());
        for (Recordset r = Db().Query(
                 QStringLiteral("SELECT T.CodTipoDoc, D.RefIntDocumento, D.DataEmiDocumento, D.TotIli, D.TotDoc, "
                                "L.RefProduto, L.IdArmazemLinhaDoc, L.QuantLinhaDoc, L.LiquidoLinhaDoc "
                                "FROM Documento AS D INNER JOIN TipoDocumento AS T ON D.IdTipoDoc = T.IdTipoDoc "
                                "LEFT JOIN LinhaDocumento AS L ON L.IdDocumento = D.IdDocumento "
                                "WHERE D.IdDocumento > ?"),
                 {startDoc});
             !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("document %1 %2 %3 total %4/%5 line %6@%7 %8 worth %9")
                       .arg(r.Text(QStringLiteral("CodTipoDoc")), r.Text(QStringLiteral("RefIntDocumento")),
                            r.Date(QStringLiteral("DataEmiDocumento")).toString(Qt::ISODate))
                       .arg(r.Double(QStringLiteral("TotIli")))
                       .arg(r.Double(QStringLiteral("TotDoc")))
                       .arg(r.Text(QStringLiteral("RefProduto")), r.Text(QStringLiteral("IdArmazemLinhaDoc")))
                       .arg(r.Double(QStringLiteral("QuantLinhaDoc")))
                       .arg(r.Double(QStringLiteral("LiquidoLinhaDoc")));
        for (Recordset r = Db().Query(
                 QStringLiteral("SELECT P.RefProduto, M.IdArmazemMov, M.TipoOpMov, M.DataMov, M.QtInMov, M.QtOutMov, "
                                "M.ValInMov, M.ValOutMov, T.CodTipoDoc FROM Movimento AS M "
                                "INNER JOIN Produto AS P ON M.IdProduto = P.IdProduto "
                                "LEFT JOIN Documento AS D ON M.IdDocQtMov = D.IdDocumento "
                                "LEFT JOIN TipoDocumento AS T ON D.IdTipoDoc = T.IdTipoDoc WHERE M.IdMov > ?"),
                 {startMov});
             !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("ledger %1@%2 op %3 %4 by %5 in %6 out %7 worth %8/%9")
                       .arg(r.Text(QStringLiteral("RefProduto")), r.Text(QStringLiteral("IdArmazemMov")),
                            r.Text(QStringLiteral("TipoOpMov")),
                            r.Date(QStringLiteral("DataMov")).toString(Qt::ISODate),
                            r.Text(QStringLiteral("CodTipoDoc")))
                       .arg(r.Double(QStringLiteral("QtInMov")))
                       .arg(r.Double(QStringLiteral("QtOutMov")))
                       .arg(r.Double(QStringLiteral("ValInMov")))
                       .arg(r.Double(QStringLiteral("ValOutMov")));
        for (Recordset r = Db().Query(
                 QStringLiteral(
                     "SELECT P.RefProduto, OP.EstadoOrdem, F.SituacaoFase, O.QtReal FROM OrdemProducao AS OP "
                     "INNER JOIN Produto AS P ON OP.IdProduto = P.IdProduto "
                     "INNER JOIN OrdemFase AS F ON F.IdOrdem = OP.IdOrdem "
                     "INNER JOIN OrdemFase_Out AS O ON O.IdFase = F.IdFase WHERE OP.IdEntidade = ?"),
                 {enc1});
             !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("order %1 state %2 phase %3 made %4")
                       .arg(r.Text(QStringLiteral("RefProduto")), r.Text(QStringLiteral("EstadoOrdem")),
                            r.Text(QStringLiteral("SituacaoFase")))
                       .arg(r.Double(QStringLiteral("QtReal")));
        for (Recordset r = Db().Query(
                 QStringLiteral("SELECT P.RefProduto, W.Estado, W.QtFeito, U.EstadoWork FROM WorkPeca AS W "
                                "INNER JOIN Produto AS P ON W.IdProd = P.IdProduto "
                                "INNER JOIN OrdemProducao AS OP ON OP.IdEntidade = W.IdDoc AND OP.IdLinhaDoc = "
                                "W.IdLinha INNER JOIN WorkOrdem AS U ON U.IdOrdem = OP.IdOrdem AND U.IdWPT = W.IdWPT "
                                "WHERE W.IdDoc = ? AND W.IdWPT = ?"),
                 {enc1, embal});
             !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("EMBAL %1 item %2/%3 step %4")
                       .arg(r.Text(QStringLiteral("RefProduto")), r.Text(QStringLiteral("Estado")))
                       .arg(r.Double(QStringLiteral("QtFeito")))
                       .arg(r.Text(QStringLiteral("EstadoWork")));
        out.sort();
        return out;
    }

    void Run(std::initializer_list<Accao> steps)
    {
        int n = 0;
        for (const Accao &a : steps) {
            ++n;
            ASSERT_EQ(Do(a), QString()) << "step " << n;
        }
    }

    qint32 wardrobe = 0;
    int startDoc = 0, startMov = 0;
    QMap<QString, QString> startTotals;
};

// The figures the plant ends with: the chest of drawers always posted, the wardrobe posted or
// not, and the wardrobe's item at EMBAL as `wardrobeItem` (state/done).
QStringList Expected(bool wardrobePosted, const QString &wardrobeItem)
{
    QStringList out;
    // One unit of a product in production made and entered into the finished-goods
    // warehouse 2 by the order's conclusion, on the work date, valued at the demo's prices (0).
    auto posted = [&](const QString &ref, int inProduction) {
        for (const QString &row : {QStringLiteral("ArmProd@2"), QStringLiteral("Produto")}) {
            const QString figure = ref + QLatin1Char(' ') + row + QLatin1Char('.');
            out << figure + QStringLiteral("acqtinproduto: 0 -> 1")
                << figure + QStringLiteral("dtultinproduto:  -> 2026-12-15")
                << figure + QStringLiteral("qtacinprodproduto: 0 -> 1")
                << figure + QStringLiteral("qtemprodproduto: %1 -> %2").arg(inProduction).arg(inProduction - 1)
                << figure + QStringLiteral("qtstockproduto: 0 -> 1");
        }
        // The quantity the average cost is kept over, on the product alone.
        out << ref + QStringLiteral(" Produto.qtaccomppmc: 0 -> 1");
        out << QStringLiteral("document EPR PROCESSAMENTO LOCAL 2026-12-15 total 0/0 line %1@2 1 worth 0").arg(ref)
            << QStringLiteral("document VEP  2026-12-15 total 0/0 line %1@2 1 worth 0").arg(ref)
            << QStringLiteral("ledger %1@2 op 2 2026-12-15 by EPR in 1 out 0 worth 0/0").arg(ref)
            << QStringLiteral("order %1 state 5 phase 5 made 1").arg(ref);
    };
    posted(QStringLiteral("COM4G"), 2);
    out << QStringLiteral("EMBAL COM4G item 2/1 step 2");
    if (wardrobePosted)
        posted(QStringLiteral("ROUP2P"), 3);
    else
        // Still in production: nothing entered, nothing written, the phase still open.
        out << QStringLiteral("order ROUP2P state 3 phase 2 made 0");
    // The route step at EMBAL takes the item's state.
    out << QStringLiteral("EMBAL ROUP2P item %1 step %2").arg(wardrobeItem, wardrobeItem.left(1));
    out.sort();
    return out;
}

// The wardrobe (quantity 1) at EMBAL; every conclusion is made with the tick left on.
constexpr Accao Register(double q)
{
    return {Passo::Registar, q};
}
constexpr Accao Annul {Passo::Anular};
constexpr Accao AnnulAtTemp {Passo::Anular, 0, "TEMP"};
constexpr Accao Reopen {Passo::Reabrir};
constexpr Accao TakeOff {Passo::Retirar};
constexpr Accao Conclude {Passo::Concluir};
constexpr Accao ConcludeRefused {Passo::ConcluirRecusado};

TEST_P(ConclusionAnnulmentTest, NothingAnnulledPostsBoth)
{
    ASSERT_NO_FATAL_FAILURE(Run({Register(0.5), Conclude}));
    EXPECT_EQ(Figures(), Expected(true, QStringLiteral("2/1")));
}

// Registered in part and annulled: the chest alone is posted, and a second conclusion finds
// nothing left to post and writes nothing.
TEST_P(ConclusionAnnulmentTest, RegisteredAnnulledAndConcludedPostsTheChestAlone)
{
    ASSERT_NO_FATAL_FAILURE(Run({Register(0.5), Annul, Conclude, ConcludeRefused}));
    EXPECT_EQ(Figures(), Expected(false, QStringLiteral("3/0.5")));
}

TEST_P(ConclusionAnnulmentTest, AnnulledWithNothingRegisteredIsNotPosted)
{
    ASSERT_NO_FATAL_FAILURE(Run({Annul, Conclude, ConcludeRefused}));
    EXPECT_EQ(Figures(), Expected(false, QStringLiteral("3/0")));
}

// An annulment at a station before the last one skips that step of the route; the wardrobe
// is still made at EMBAL and posted.
TEST_P(ConclusionAnnulmentTest, AnAnnulmentAtAnEarlierStationIsPosted)
{
    ASSERT_NO_FATAL_FAILURE(Run({AnnulAtTemp, Register(0.5), Conclude}));
    EXPECT_EQ(Figures(), Expected(true, QStringLiteral("2/1")));
}

// Posted without the wardrobe, the annulment taken back, concluded again: the wardrobe's
// rest is registered and it posts as if it had never been annulled.
TEST_P(ConclusionAnnulmentTest, AnAnnulmentTakenBackAfterTheConclusionPostsAtTheNextOne)
{
    ASSERT_NO_FATAL_FAILURE(Run({Register(0.5), Annul, Conclude, ConcludeRefused, Reopen, Conclude}));
    EXPECT_EQ(Figures(), Expected(true, QStringLiteral("2/1")));
}

// Registered, annulled and registered again before the conclusion, the annulment taken
// back either way the correction dialog offers: everything posts.
TEST_P(ConclusionAnnulmentTest, RegisteredAgainAfterReopeningPostsBoth)
{
    ASSERT_NO_FATAL_FAILURE(Run({Register(0.5), Annul, Reopen, Register(0.5), Conclude}));
    EXPECT_EQ(Figures(), Expected(true, QStringLiteral("2/1")));
}

TEST_P(ConclusionAnnulmentTest, RegisteredAgainAfterTakingTheQuantityOffPostsBoth)
{
    ASSERT_NO_FATAL_FAILURE(Run({Register(0.5), Annul, TakeOff, Register(1), Conclude}));
    EXPECT_EQ(Figures(), Expected(true, QStringLiteral("2/1")));
}

VORTA_INSTANTIATE_ENGINES(ConclusionAnnulmentTest);

} // namespace
