// Two terminals at the final post conclude the same order with its production at the same
// moment, each on its own connection: one set of production documents and one stock
// posting come of it, and the other terminal is refused and keeps nothing.
#include "StockPlantFixture.h"

#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

namespace {

class FinalPostRaceTest : public StockPlantTest
{
protected:
    void SetUp() override
    {
        StockPlantTest::SetUp();
        if (IsSkipped())
            return;
        CutEverything();
    }

    // What the position screen does with the conclusion tick at the final post.
    bool Conclude(ClsProdItens &e)
    {
        const bool concluded = e.ConcluirTodosProdutos(doc, mont, false, false) || e.Tudofeito();
        return concluded && e.ProcessarStockEncomenda(doc, workDate);
    }

    int Documents(const char *code)
    {
        return Count(
            QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDTipoDoc = (SELECT IdTipoDoc FROM TipoDocumento "
                           "WHERE CodTipoDoc = ?)"),
            {QString::fromLatin1(code)});
    }

    void ExpectOnePosting(bool concludedBefore, const Work &work)
    {
        const double mdfBefore = Stock(mdf), cabinetsBefore = Stock(armario, QStringLiteral("QtStockProduto"), 2);
        const int history = Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist"));

        const Outcome second = Race(work, work);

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

    const QDate workDate {2026, 12, 15};
};

TEST_P(FinalPostRaceTest, OfTwoConclusionsOfAnOrderWithOpenPositionsExactlyOneIsPosted)
{
    ExpectOnePosting(false, [this](ClsProdItens &e) { return Conclude(e); });
}

// Nothing left to conclude: the positions' rows no longer hold the second terminal up,
// only the production orders themselves can.
TEST_P(FinalPostRaceTest, OfTwoConclusionsOfAnOrderWithItsPositionsDoneExactlyOneIsPosted)
{
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodosProdutos(doc, mont, false, false); }))
        << engine.Mensagem().toStdString();
    ExpectOnePosting(true, [this](ClsProdItens &e) { return Conclude(e); });
}

// The production registration on its own, as a caller without the conclusion may ask it:
// the second terminal is refused with the registration's own text, not with a failure of
// the document writer.
TEST_P(FinalPostRaceTest, OfTwoProductionRegistrationsOfAnOrderExactlyOneIsPosted)
{
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(InTransaction([&] { return engine.ConcluirTodosProdutos(doc, mont, false, false); }))
        << engine.Mensagem().toStdString();
    ExpectOnePosting(true, [this](ClsProdItens &e) { return e.ProcessarStockEncomenda(doc, workDate); });
}

VORTA_INSTANTIATE_ENGINES(FinalPostRaceTest);

} // namespace
