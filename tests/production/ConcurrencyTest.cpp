#include "PlantFixture.h"

#include "platform/db/DbError.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

namespace {

// Two terminals on two connections: the first registers and holds its transaction open,
// the second registers on its own thread and must wait for it; the first then commits.
class ConcurrencyTest : public PlantTest
{
protected:
    void SetUp() override
    {
        PlantTest::SetUp();
        if (IsSkipped())
            return;
        if (Engine() != TestEngine::PostgreSQL)
            GTEST_SKIP() << "SQLite lets one writer at a time in: nothing runs side by side";
        Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
        ClsProdItens put(Db(), ContextoTrabalhoTerminal());
        ASSERT_TRUE(put.ColocarEncomendaLinha(doc, corte, 0));
    }
};

TEST_P(ConcurrencyTest, OfTwoRegistrationsOfTheLastPiecesOfALineExactlyOneGetsThrough)
{
    auto rest = [&](ClsProdItens &e) { return e.RegistarPecaPeca(0, 0, doc, corte, piece1, 1, Currency(4.0), -1); };
    const Outcome second = Race(rest, rest);
    EXPECT_FALSE(second.done);
    EXPECT_EQ(second.message, QStringLiteral("Quantidade indicada superior à que pode ser registada."));
    EXPECT_DOUBLE_EQ(Done(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece1), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 1);
}

// Two terminals reopen the same annulled line at once: the second finds the annulment entry
// gone once the first commits, and says that the line was changed at another terminal.
TEST_P(ConcurrencyTest, OfTwoReopeningsOfOneLineTheSecondSaysTheLineChangedAtAnotherTerminal)
{
    ClsProdItens annul(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(InTransaction([&] { return annul.RegistarPecaPeca(0, 0, doc, corte, piece1, 0, Currency(), -1); }));
    const qint32 entry = Db().Scalar(QStringLiteral("SELECT MAX(IdWHT) FROM WorkHist")).toInt();
    auto reopen = [&](ClsProdItens &e) { return e.RegistarPecaPeca(0, 0, doc, corte, piece1, 2, Currency(), entry); };
    const Outcome second = Race(reopen, reopen);
    EXPECT_FALSE(second.done);
    EXPECT_EQ(second.message, ClsProdItens::TextoAlteradaNoutroTerminal());
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece1), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);
}

TEST_P(ConcurrencyTest, TheSecondOfTwoLastLinesSeesTheFirstAndCompletesThePost)
{
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 2, QtFeito = Qt WHERE IdWPecaLin = ?"), {piece3});
    const Outcome second =
        Race([&](ClsProdItens &e) { return e.RegistarPecaPeca(0, 0, doc, corte, piece1, 1, Currency(4.0), -1); },
             [&](ClsProdItens &e) { return e.RegistarPecaPeca(0, 0, doc, corte, piece2, 1, Currency(2.0), -1); });
    ASSERT_TRUE(second.done) << second.message.toStdString();
    EXPECT_EQ(StepState(op1, corte), 2) << "counted with the first terminal's line done";
    EXPECT_EQ(StepState(op1, mont), 0) << "and so put the next post in line";
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 0);
}

// Concluding all reads what remains of each open item: it waits for a registration of the
// same order at the post to commit first, and concludes what is left after it (it was
// refused with "Quantidade indicada superior..." when it read before waiting).
TEST_P(ConcurrencyTest, ConcludingAllWaitsForARegistrationOfTheOrderAtThePostAndConcludesWhatIsLeft)
{
    struct Case
    {
        const char *what;
        std::function<void()> prepare;
        Work registration, conclusion;
        std::function<double()> done;
        double whole;
    };
    const QList<Case> cases {
        {"pieces", [] {},
         [&](ClsProdItens &e) { return e.RegistarPecaPeca(0, 0, doc, corte, piece1, 1, Currency(1.0), -1); },
         [&](ClsProdItens &e) { return e.ConcluirTodasPecas(0, doc, 0, corte); },
         [&] { return Done(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece1); }, 4},
        // Concluding CORTE above put MONT in line.
        {"positions", [&] { ASSERT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 0); },
         [&](ClsProdItens &e) { return e.RegistarPoduto(doc, line1, mont, pos1, 1, Currency(1.0), -1); },
         [&](ClsProdItens &e) { return e.ConcluirTodosProdutos(doc, mont, false, false); },
         [&] { return Done(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1); }, 2},
    };
    for (const Case &c : cases) {
        c.prepare();
        const Outcome second = Race(c.registration, c.conclusion);
        EXPECT_TRUE(second.done) << c.what << ": " << second.message.toStdString();
        EXPECT_DOUBLE_EQ(c.done(), c.whole) << c.what;
    }
}

// A registration claims the order's steps at the post in the order of its production
// orders, wherever the table holds them: two terminals claiming the same steps then never
// hold one each while waiting for the other's (they did, under fifty terminals, and one of
// them was ended by the server's deadlock detection). Op1 is moved away from the order and
// back first, so that the table and its index of the order's production orders hold it
// after op2; a third terminal holds op2's step.
TEST_P(ConcurrencyTest, ARegistrationClaimsTheOrdersStepsInTheOrderOfItsProductionOrders)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET IdEntidade = 0 WHERE IdOrdem = ?"), {op1});
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET IdEntidade = ? WHERE IdOrdem = ?"), {doc, op1});
    const QString text = ConnectionText();
    Connection holder(text);
    holder.Open();
    holder.BeginTrans();
    holder.Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = EstadoWork WHERE IdOrdem = ? AND IdWPT = ?"),
                   {op2, corte});

    auto registration = OnAnotherTerminal(
        [&](ClsProdItens &e) { return e.RegistarPecaPeca(0, 0, doc, corte, piece1, 1, Currency(1.0), -1); });
    EXPECT_TRUE(SomeoneWaitsForALock());
    Connection watcher(text);
    watcher.Open();
    // Waiting for op2's step, the registration already holds op1's.
    EXPECT_THROW(watcher.Execute(
                     QStringLiteral("SELECT IdOrdem FROM WorkOrdem WHERE IdOrdem = ? AND IdWPT = ? FOR UPDATE NOWAIT"),
                     {op1, corte}),
                 DbError);
    holder.RollbackTrans();
    const Outcome out = registration.get();
    EXPECT_TRUE(out.done) << out.message.toStdString();
}

VORTA_INSTANTIATE_ENGINES(ConcurrencyTest);

} // namespace
