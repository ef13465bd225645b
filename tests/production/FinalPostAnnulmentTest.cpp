// A position annulled at the last station of its route is not made there: concluding the
// order at that station posts the production of the other positions and leaves the
// annulled one's production order in production, until the annulment is taken back and the
// position is registered; the next conclusion posts it.
#include "StockPlantFixture.h"

#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

namespace {

class FinalPostAnnulmentTest : public StockPlantTest
{
protected:
    void SetUp() override
    {
        StockPlantTest::SetUp();
        if (IsSkipped())
            return;
        // MONT is the last station of both routes.
        CutEverything();
    }

    // One write of a terminal in its own transaction; the engine's text on a refusal.
    bool Write(const std::function<bool(ClsProdItens &)> &work)
    {
        ClsProdItens engine(Db(), ContextoTrabalho {workDate, QStringLiteral("ANA"), 1});
        const bool done = InTransaction([&] { return work(engine); });
        message = engine.Mensagem();
        return done;
    }
    bool Register(qint32 line, qint32 position, qint16 operation, double q, qint32 history = -1)
    {
        return Write([&](ClsProdItens &e) {
            return e.RegistarPoduto(doc, line, mont, position, operation, Currency(q), history);
        });
    }
    // What the position screen does with the conclusion tick at the final station.
    bool Conclude()
    {
        return Write([&](ClsProdItens &e) {
            const bool concluded = e.ConcluirTodosProdutos(doc, mont, false, false) || e.Tudofeito();
            return concluded && e.ProcessarStockEncomenda(doc, workDate);
        });
    }
    qint32 Annulment(qint32 position)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT IdWHT FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ? AND OpWHT = 0"),
                    {position})
            .toInt();
    }
    int Documents(const char *code)
    {
        return Count(
            QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDTipoDoc = (SELECT IdTipoDoc FROM TipoDocumento "
                           "WHERE CodTipoDoc = ?)"),
            {QString::fromLatin1(code)});
    }
    // Every figure the posting moves: the production orders' states, their documents, the
    // cabinets in the finished-goods warehouse and the inputs they consume, the positions.
    QString Figures()
    {
        return QStringLiteral("op1 %1 op2 %2 | CPR %3 EPR %4 | cabinets %5 | MDF19 %6 ORL22 %7 DOB35 %8 | "
                              "pos1 %9/%10 pos2 %11/%12")
            .arg(OrderState(op1))
            .arg(OrderState(op2))
            .arg(Documents("CPR"))
            .arg(Documents("EPR"))
            .arg(Stock(armario, QStringLiteral("QtStockProduto"), 2))
            .arg(Stock(mdf))
            .arg(Stock(orla))
            .arg(Stock(dobradica))
            .arg(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1))
            .arg(Done(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1))
            .arg(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2))
            .arg(Done(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2));
    }
    // The figures before any posting, with the inputs' stock as the fixture holds it.
    QString Expected(int op1State, int op2State, int cpr, int epr, double cabinets, double mdfUsed, double orlaUsed,
                     double dobradicaUsed, const QString &positions)
    {
        return QStringLiteral("op1 %1 op2 %2 | CPR %3 EPR %4 | cabinets %5 | MDF19 %6 ORL22 %7 DOB35 %8 | %9")
            .arg(op1State)
            .arg(op2State)
            .arg(cpr)
            .arg(epr)
            .arg(cabinetsBefore + cabinets)
            .arg(mdfBefore - mdfUsed)
            .arg(orlaBefore - orlaUsed)
            .arg(dobradicaBefore - dobradicaUsed)
            .arg(positions);
    }
    void KeepStock()
    {
        cabinetsBefore = Stock(armario, QStringLiteral("QtStockProduto"), 2);
        mdfBefore = Stock(mdf);
        orlaBefore = Stock(orla);
        dobradicaBefore = Stock(dobradica);
    }

    const QDate workDate {2026, 12, 15};
    QString message;
    double cabinetsBefore = 0, mdfBefore = 0, orlaBefore = 0, dobradicaBefore = 0;
};

// Registered in part, annulled, then the order concluded: only the other position's
// production enters stock. The annulment taken back and the position registered whole, the
// next conclusion posts the rest.
TEST_P(FinalPostAnnulmentTest, AnAnnulledPositionIsPostedOnlyOnceItIsRegisteredAgain)
{
    KeepStock();
    ASSERT_TRUE(Register(line1, pos1, 1, 1)) << message.toStdString();
    ASSERT_TRUE(Register(line1, pos1, 0, 0)) << message.toStdString();
    ASSERT_TRUE(Conclude()) << message.toStdString();
    EXPECT_EQ(Figures(), Expected(3, 5, 1, 1, 1, 0, 10, 4, QStringLiteral("pos1 3/1 pos2 2/1")));

    // Nothing else to post while the position stays annulled.
    const QString posted = Snapshot();
    EXPECT_FALSE(Conclude());
    EXPECT_EQ(message, QStringLiteral("Não existem posições para processar nesta encomenda."));
    EXPECT_EQ(Snapshot(), posted);

    ASSERT_GT(Annulment(pos1), 0);
    ASSERT_TRUE(Register(line1, pos1, 2, 0, Annulment(pos1))) << message.toStdString();
    ASSERT_TRUE(Register(line1, pos1, 1, 1)) << message.toStdString();
    ASSERT_TRUE(Conclude()) << message.toStdString();
    EXPECT_EQ(Figures(), Expected(5, 5, 2, 2, 3, 3, 10, 4, QStringLiteral("pos1 2/2 pos2 2/1")));
}

// Registered, annulled and registered again before the conclusion: the whole order posts.
TEST_P(FinalPostAnnulmentTest, AnAnnulmentTakenBackBeforeTheConclusionPostsEverything)
{
    KeepStock();
    ASSERT_TRUE(Register(line1, pos1, 1, 1)) << message.toStdString();
    ASSERT_TRUE(Register(line1, pos1, 0, 0)) << message.toStdString();
    ASSERT_TRUE(Register(line1, pos1, 2, 0, Annulment(pos1))) << message.toStdString();
    ASSERT_TRUE(Register(line1, pos1, 1, 1)) << message.toStdString();
    ASSERT_TRUE(Conclude()) << message.toStdString();
    EXPECT_EQ(Figures(), Expected(5, 5, 2, 2, 3, 3, 10, 4, QStringLiteral("pos1 2/2 pos2 2/1")));
}

// Every position annulled: nothing to post, the order's refusal, nothing written.
TEST_P(FinalPostAnnulmentTest, AnOrderAnnulledWholeHasNothingToPost)
{
    ASSERT_TRUE(Register(line1, pos1, 0, 0)) << message.toStdString();
    ASSERT_TRUE(Register(line2, pos2, 0, 0)) << message.toStdString();
    const QString before = Snapshot();
    EXPECT_FALSE(Conclude());
    EXPECT_EQ(message, QStringLiteral("Não existem posições para processar nesta encomenda."));
    EXPECT_EQ(Snapshot(), before);
}

VORTA_INSTANTIATE_ENGINES(FinalPostAnnulmentTest);

} // namespace
