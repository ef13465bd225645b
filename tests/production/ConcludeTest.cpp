/*
 * Drives ClsProdItens's bulk conclusions through the plant fixture on each database engine.
 * ConcluirTodasPecas closes the pieces of an order, group or position at a post, and
 * ConcluirTodosProdutos the positions of an order or production group. PostoFinal finds an order's
 * last post. Writing calls run inside InTransaction, and outcomes are read back as row states and
 * as the events the engine reports. Mensagem carries the refusal text, and Tudofeito tells the
 * screens whether nothing was left.
 */
#include "PlantFixture.h"
#include "StatementLog.h"

#include "production/ClsProdItens.h"
#include "production/EstadosTrabalho.h"
#include "terminal/Principal.h"

#include <QRegularExpression>
#include <optional>

namespace {

class ConcludeTest : public PlantTest
{
protected:
    void SetUp() override
    {
        PlantTest::SetUp();
        if (IsSkipped())
            return;
        // Built only when the base setup did not skip the test; std::optional defers construction
        // until then.
        engine.emplace(Db(), WorkContext());
        // The engine's events land in recorder.events as strings the tests filter, such as 7:3.
        engine->setEventos(&recorder);
    }
    std::optional<ClsProdItens> engine;
    EventRecorder recorder;
};

TEST_P(ConcludeTest, AllPiecesOfAnOrderAtThePostThenTheNextPostIsInLine)
{
    // Puts the order into line at the cutting post first; waiting pieces are never concluded, as
    // WaitingPiecesAreNotConcluded checks.
    ASSERT_TRUE(engine->ColocarEncomendaLinha(doc, corte, 0));
    ASSERT_TRUE(
        InTransaction([&] { return engine->RegistarPecaPeca(0, 0, doc, corte, piece1, 1, Currency(1.0), -1); }));
    // Clearing here leaves only the conclusion's events to compare.
    recorder.events.clear();

    ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodasPecas(0, doc, 0, corte); }))
        << engine->Mensagem().toStdString();
    for (qint32 piece : {piece1, piece2, piece3})
        EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece), 2);
    EXPECT_DOUBLE_EQ(Done(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece1), 4)
        << "the rest, not the whole";
    // With cutting done, the order's step at mont and position pos2 go to state 0, ready at the
    // next post.
    EXPECT_EQ(StepState(op1, mont), 0);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2), 0);

    // Keeps only group events: 7 opens a group with its count, each 8 names a line processed, 9
    // closes it.
    const QStringList group = recorder.events.filter(QRegularExpression(QStringLiteral("^[789]")));
    EXPECT_EQ(group,
              (QStringList {QStringLiteral("7:3"), QStringLiteral("8:Processar a Linha %1").arg(piece1),
                            QStringLiteral("8:Processar a Linha %1").arg(piece2),
                            QStringLiteral("8:Processar a Linha %1").arg(piece3), QStringLiteral("9")}));

    // A second run finds nothing; unlike ConcluirTodosProdutos, this refusal leaves Tudofeito
    // false.
    EXPECT_FALSE(engine->ConcluirTodasPecas(0, doc, 0, corte));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Não existem trabalhos para concluir."));
    EXPECT_FALSE(engine->Tudofeito());
}

TEST_P(ConcludeTest, WaitingPiecesAreNotConcluded)
{
    // Without ColocarEncomendaLinha the pieces are still waiting: nothing is concluded and no
    // WorkHist row is written.
    EXPECT_FALSE(engine->ConcluirTodasPecas(0, doc, 0, corte));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Não existem trabalhos para concluir."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);
}

TEST_P(ConcludeTest, ThePiecesOfAGroupOrOfAPositionOnly)
{
    // Order state 3 is admitted by the conclusion, whereas state 0 is refused, as
    // APositionRefusedStopsTheLoopButEndsTheGroup shows.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
    const qint32 inGroup = AddPieceLine(doc, corte, 2, 0, 0, 6, 0);
    const qint32 post1 = AddPost(QStringLiteral("PECAS"), 1);
    const qint32 position = AddPosition(doc, line1, post1, 1, 1, 0);
    const qint32 ofPosition = AddPieceLine(doc, post1, 3, 1, position, 0, 0);
    const qint32 ofOtherLine = AddPieceLine(doc, post1, 3, 1, AddPosition(doc, line2, post1, 1, 1, 0), 0, 0);

    // A non-zero first argument selects group 6 alone: the piece added with that group is
    // concluded, piece1 outside it keeps -1.
    ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodasPecas(6, 0, 0, corte); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), inGroup), 2);
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece1), -1);

    // With order, line and post given, only pieces of line1's position at post1 conclude, and the
    // position itself reaches state 2; the piece on line2's position stays 0.
    ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodasPecas(0, doc, line1, post1); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), ofPosition), 2);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), position), 2);
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), ofOtherLine), 0);
}

TEST_P(ConcludeTest, AllPositionsIncludingWaitingOnesThenNothingIsLeft)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
    const qint32 post1 = AddPost(QStringLiteral("PECAS"), 1);
    const qint32 typeOne = AddPosition(doc, line1, post1, 1, 1, 0);

    ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodosProdutos(doc, mont, false, false); }))
        << engine->Mensagem().toStdString();
    // A successful conclusion leaves Tudofeito false although nothing remains; only the next,
    // empty call sets it.
    EXPECT_FALSE(engine->Tudofeito());
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 2);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2), 2);
    EXPECT_EQ(StepState(op1, mont), 2);

    EXPECT_FALSE(engine->ConcluirTodosProdutos(doc, mont, false, false));
    EXPECT_TRUE(engine->Tudofeito()) << "the screens take that as done";
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Não existem Produtos para concluir."));

    // A position added as typeOne was is skipped, so the call finds nothing and it keeps state 0.
    EXPECT_FALSE(engine->ConcluirTodosProdutos(doc, post1, false, false)) << "a position of type 1 never counts";
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), typeOne), 0);
}

// Concluding all registers the positions one after the other in one transaction: the
// order's steps at the post are claimed once for all of them, as for one registration, and
// claimed anew by the next transaction.
TEST_P(ConcludeTest, ConcludingAllClaimsTheStepsOnceAsOneRegistrationDoes)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
    // Counts row claims on the steps: the no-op EstadoWork update and SELECT ... FOR UPDATE both
    // lock the rows they touch.
    const auto claims = [](const StatementLog &log) {
        return log.Count(QStringLiteral("EstadoWork = EstadoWork")) + log.Count(QStringLiteral("FOR UPDATE"));
    };
    int one = 0;
    {
        // The inner scope ends this log before the second starts, so each counts one transaction's
        // statements.
        const StatementLog log;
        ASSERT_TRUE(InTransaction([&] { return engine->RegistarPoduto(doc, line1, mont, pos1, 1, Currency(1.0), -1); }))
            << engine->Mensagem().toStdString();
        one = claims(log);
    }
    EXPECT_GT(one, 0);
    const StatementLog log;
    ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodosProdutos(doc, mont, false, false); }))
        << engine->Mensagem().toStdString();
    // Concluding pos1 and pos2 together must claim exactly as often as registering pos1 alone.
    EXPECT_EQ(claims(log), one);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 2);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2), 2);
}

TEST_P(ConcludeTest, APositionRefusedStopsTheLoopButEndsTheGroup)
{
    // op2 in state 0 makes the second position's conclusion refused.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0 WHERE IdOrdem = ?"), {op2});
    EXPECT_FALSE(InTransaction([&] { return engine->ConcluirTodosProdutos(doc, mont, false, false); }));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Existem ordens em estado inválido para esta operação"));
    // The group opens with 2 positions and pos1 is processed; the refusal stops the loop, yet
    // event 9 still closes the group.
    EXPECT_EQ(
        recorder.events.filter(QRegularExpression(QStringLiteral("^[789]"))),
        (QStringList {QStringLiteral("7:2"), QStringLiteral("8:Processar a Linha %1").arg(pos1), QStringLiteral("9")}));
    // InTransaction rolls back on refusal, undoing pos1's conclusion.
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), -1) << "rolled back";
}

TEST_P(ConcludeTest, TheOpenPositionsOfAProductionGroupAtAShippingPost)
{
    Db().Execute(QStringLiteral("INSERT INTO PrdGrupo DEFAULT VALUES"));
    // The new group's id is taken as the highest IdGrupo straight after the insert.
    const qint32 group = Db().Scalar(QStringLiteral("SELECT MAX(IdGrupo) FROM PrdGrupo")).toInt();
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET IdGrupo = ? WHERE IdOrdem = ?"), {group, op1});

    // With both flags true the first argument is a production group; only op1 belongs to it, so
    // only pos1 concludes.
    ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodosProdutos(group, mont, true, true); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 2);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2), -1);
    EXPECT_EQ(StepState(op1, mont), -1) << "shipping touches no step";
    // A group with no open positions concludes nothing, and Tudofeito then reports true.
    EXPECT_FALSE(engine->ConcluirTodosProdutos(group + 1, mont, true, true));
    EXPECT_TRUE(engine->Tudofeito());
}

TEST_P(ConcludeTest, TheFinalPostIsTheHighestRoutePositionThenTheHighestPost)
{
    // Order doc's route ends at mont; an order without route steps gives 0.
    EXPECT_EQ(engine->PostoFinal(doc), mont);
    EXPECT_EQ(engine->PostoFinal(AddOrder()), 0) << "no route step";

    AddStep(op2, corte, 3, -1, 0);
    // A step at route position 3 outranks the others whatever the post ids, so corte becomes
    // final.
    EXPECT_EQ(engine->PostoFinal(doc), corte) << "position in the route, not the post id";
    const qint32 embal = AddPost(QStringLiteral("EMBAL"), 2);
    // A second step at position 3 on a higher post wins the tie.
    AddStep(op1, embal, 3, -1, 2);
    EXPECT_EQ(engine->PostoFinal(doc), embal) << "of the steps at that position, the highest post";

    // With the route table dropped the query fails: PostoFinal returns -1 and Mensagem carries the
    // error prefix.
    Db().Execute(QStringLiteral("DROP TABLE WorkOrdem"));
    EXPECT_EQ(engine->PostoFinal(doc), -1);
    EXPECT_TRUE(engine->Mensagem().startsWith(QStringLiteral("(ER)POSTO FINAL:")));
}

// Instantiates the suite through the fixture's engine macro, which supplies the TEST_P parameter.
VORTA_INSTANTIATE_ENGINES(ConcludeTest);

} // namespace
