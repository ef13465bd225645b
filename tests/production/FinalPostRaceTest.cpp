// Two terminals at the final post conclude the same order with its production at the same
// moment, each on its own connection: one set of production documents and one stock
// posting come of it, and the other terminal is refused and keeps nothing.
#include "StockPlantFixture.h"

#include "production/ClsProdItens.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <future>

namespace {

struct Outcome
{
    bool done = false;
    QString message;
};

class FinalPostRaceTest : public StockPlantTest
{
protected:
    void SetUp() override
    {
        StockPlantTest::SetUp();
        if (IsSkipped())
            return;
        // Confirmed orders scheduled, every piece cut: the orders are in production and the
        // final post MONT has the order in line.
        for (qint32 op : {op1, op2}) {
            qint32 order = op;
            ASSERT_TRUE(InTransaction([&] { return poster.AgendarTodasFases(order); })) << poster.MsgErro().toStdString();
        }
        ClsProdItens engine;
        engine.setAdoCn(&Db());
        ASSERT_TRUE(engine.ColocarEncomendaLinha(doc, corte, 0)) << engine.Mensagem().toStdString();
        ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodasPecas(0, doc, 0, corte); })) << engine.Mensagem().toStdString();
        ASSERT_EQ(OrderState(op1), 3);
    }

    // What the position screen does with the conclusion tick at the final post.
    bool Conclude(ClsProdItens &e)
    {
        const bool concluded = e.ConcluirTodosProdutos(doc, mont, false, false) || e.Tudofeito();
        return concluded && e.ProcessarStockEncomenda(doc, workDate);
    }

    // The first terminal concludes and holds its transaction open; the second starts the
    // same conclusion on its own connection and thread and must be held up by the first
    // (on SQLite at its begin, on the server at a row); then the first commits.
    using Work = std::function<bool(ClsProdItens &)>;
    Outcome Race(const Work &work)
    {
        ClsProdItens first;
        first.setAdoCn(&Db());
        Db().BeginTrans();
        EXPECT_TRUE(work(first)) << first.Mensagem().toStdString();

        const QString text = ConnectionText();
        auto other = std::async(std::launch::async, [text, work] {
            Outcome out;
            Connection db(text);
            db.Open();
            db.BeginTrans();
            ClsProdItens second;
            second.setAdoCn(&db);
            out.done = work(second);
            out.message = second.Mensagem();
            if (out.done)
                db.CommitTrans();
            else
                db.RollbackTrans();
            return out;
        });
        if (Engine() == TestEngine::PostgreSQL) {
            Connection watcher(text);
            watcher.Open();
            QElapsedTimer clock;
            clock.start();
            bool waiting = false;
            while (!waiting && clock.elapsed() < 20000) {
                waiting = watcher.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                        "WHERE datname = current_database() AND wait_event_type = 'Lock'"))
                              .toInt()
                    > 0;
                if (!waiting)
                    QThread::msleep(20);
            }
            EXPECT_TRUE(waiting) << "the second terminal never waited";
        } else {
            EXPECT_EQ(other.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
                << "the second terminal got in beside the first";
        }
        Db().CommitTrans();
        return other.get();
    }

    int Documents(const char *code)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDTipoDoc = (SELECT IdTipoDoc FROM TipoDocumento "
                                    "WHERE CodTipoDoc = ?)"),
                     {QString::fromLatin1(code)});
    }

    void ExpectOnePosting(bool concludedBefore, const Work &work)
    {
        const double mdfBefore = Stock(mdf), cabinetsBefore = Stock(armario, QStringLiteral("QtStockProduto"), 2);
        const int history = Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist"));

        const Outcome second = Race(work);

        EXPECT_FALSE(second.done);
        EXPECT_EQ(second.message, QStringLiteral("Não existem posições para processar nesta encomenda."));
        for (qint32 op : {op1, op2})
            EXPECT_EQ(OrderState(op), 5);
        EXPECT_EQ(Documents("CPR"), 2);
        EXPECT_EQ(Documents("EPR"), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE TipoEntMov = 4 AND TipoOpMov = 5")), 3);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE TipoEntMov = 4 AND TipoOpMov = 2")), 2);
        EXPECT_DOUBLE_EQ(Stock(mdf), mdfBefore - 3);
        EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtStockProduto"), 2), cabinetsBefore + 3);
        // The positions' registrations of the first terminal only.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), history + (concludedBefore ? 0 : 2));
    }

    const QDate workDate{2026, 12, 15};
};

TEST_P(FinalPostRaceTest, OfTwoConclusionsOfAnOrderWithOpenPositionsExactlyOneIsPosted)
{
    ExpectOnePosting(false, [this](ClsProdItens &e) { return Conclude(e); });
}

// Nothing left to conclude: the positions' rows no longer hold the second terminal up,
// only the production orders themselves can.
TEST_P(FinalPostRaceTest, OfTwoConclusionsOfAnOrderWithItsPositionsDoneExactlyOneIsPosted)
{
    ClsProdItens engine;
    engine.setAdoCn(&Db());
    ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodosProdutos(doc, mont, false, false); })) << engine.Mensagem().toStdString();
    ExpectOnePosting(true, [this](ClsProdItens &e) { return Conclude(e); });
}

// The production registration on its own, as a caller without the conclusion may ask it:
// the second terminal is refused with the registration's own text, not with a failure of
// the document writer.
TEST_P(FinalPostRaceTest, OfTwoProductionRegistrationsOfAnOrderExactlyOneIsPosted)
{
    ClsProdItens engine;
    engine.setAdoCn(&Db());
    ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodosProdutos(doc, mont, false, false); })) << engine.Mensagem().toStdString();
    ExpectOnePosting(true, [this](ClsProdItens &e) { return e.ProcessarStockEncomenda(doc, workDate); });
}

VORTA_INSTANTIATE_ENGINES(FinalPostRaceTest);

} // namespace
