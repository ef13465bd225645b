/*
 * Tests the ways ClsProdItens puts work in line against the plant fixture's database:
 * ColocarEncomendaLinha for one order at one post, the two group variants, and ColocarEmLinha.
 * Each test gets a fresh engine from SetUp, calls one of these, and reads the state columns of
 * WorkPecaLinha, WorkPeca and WorkOrdem through the fixture's helpers. In these tests, -1 is the
 * waiting state rows start in and 0 is in line. The tests also check what the engine leaves in
 * Mensagem() after a success, a miss or a database failure.
 */
#include "PlantFixture.h"

#include "production/ClsProdItens.h"
#include "production/EstadosTrabalho.h"
#include "terminal/Principal.h"
#include <optional>

namespace {

class PutInLineTest : public PlantTest
{
protected:
    // The fixture's SetUp must run first because the engine is built over its Db() and
    // WorkContext(). That is why the engine is held in an optional and emplaced only afterwards.
    void SetUp() override
    {
        PlantTest::SetUp();
        engine.emplace(Db(), WorkContext());
    }
    // Emplaced again for every test, so a message left by one test never reaches the next.
    std::optional<ClsProdItens> engine;
};

// At the cutting post with type 0, the order's three piece lines and both cutting steps go from
// waiting to 0. The assembly steps are expected at Espera. pos1 stays at -1 because this post
// takes piece lines, not positions.
TEST_P(PutInLineTest, AnOrderAtAPiecesOnlyPostTakesItsPiecesAndStepsThereOnly)
{
    // Setting a text beforehand shows whether the call writes its message. A success must leave
    // the text untouched.
    engine->setMensagem(QStringLiteral("older text"));
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomendaLinha(doc, corte, 0); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("older text")) << "success leaves the text as it was";

    for (qint32 piece : {piece1, piece2, piece3})
        EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece), 0);
    for (qint32 op : {op1, op2}) {
        EXPECT_EQ(StepState(op, corte), 0);
        EXPECT_EQ(StepState(op, mont), EstadoTrabalho::Espera) << "the next post waits";
    }
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), -1);

    // The second call finds no line still waiting at that post, so it fails with the not-found
    // text instead of redoing the work.
    EXPECT_FALSE(engine->ColocarEncomendaLinha(doc, corte, 0)) << "nothing waits there any more";
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Não foi encontrada a encomenda na Linha!"));
}

// At the assembly post with type 2, both waiting positions and both assembly steps go to 0. The
// cutting step, which the call does not name, stays at -1.
TEST_P(PutInLineTest, AnOrderAtAPositionPostTakesEveryWaitingPosition)
{
    ASSERT_TRUE(engine->ColocarEncomendaLinha(doc, mont, 2)) << engine->Mensagem().toStdString();
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 0);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2), 0);
    EXPECT_EQ(StepState(op1, mont), 0);
    EXPECT_EQ(StepState(op2, mont), 0);
    EXPECT_EQ(StepState(op1, corte), -1);
}

// Each case misses in a different way, and all three must give the same not-found text. The final
// count shows that no WorkOrdem row left the waiting state.
TEST_P(PutInLineTest, UnknownOrderPostOrTypeFindsNothingAndChangesNothing)
{
    struct Case
    {
        const char *name;
        qint32 order;
        qint32 post;
        qint16 type;
    };
    // The third case pairs the assembly post with type 3, while the other tests use it with type
    // 2.
    const Case cases[] = {
        {"unknown order", doc + 99, corte, 0},
        {"unknown post", doc, mont + 99, 2},
        {"type of another post", doc, mont, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(engine->ColocarEncomendaLinha(c.order, c.post, c.type));
        EXPECT_EQ(engine->Mensagem(), QStringLiteral("Não foi encontrada a encomenda na Linha!"));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkOrdem WHERE EstadoWork <> -1")), 0);
}

// A repeat call after registrations must still succeed. It puts the piece line added later into
// state 0, but keeps piece1 partial with 1 done, keeps piece2 annulled, and keeps the partial
// cutting step at 1.
TEST_P(PutInLineTest, PuttingInLineAgainNeverResetsRegisteredOrAnnulledWork)
{
    ASSERT_TRUE(engine->ColocarEncomendaLinha(doc, corte, 0));
    // These rows are set directly to stand for work registered on a terminal after the first
    // put-in-line.
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 1, QtFeito = 1 WHERE IdWPecaLin = ?"), {piece1});
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 3 WHERE IdWPecaLin = ?"), {piece2});
    Db().Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = 1 WHERE IdWPT = ?"), {corte});
    const qint32 added = AddPieceLine(doc, corte, 5); // a piece added to the order later

    ASSERT_TRUE(engine->ColocarEncomendaLinha(doc, corte, 0)) << engine->Mensagem().toStdString();
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece1), 1);
    EXPECT_EQ(Done(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece1), 1.0);
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece2), 3);
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), added), 0);
    EXPECT_EQ(StepState(op1, corte), 1) << "a partial step stays partial";
}

// The pieces variant refuses types 1 to 3, and the position variant refuses types 0 to 2. Both
// give their usage text even though group 1 is never looked at.
TEST_P(PutInLineTest, GroupVariantsRefuseTheWrongPostTypeBeforeReadingAnything)
{
    for (qint16 type : {1, 2, 3}) {
        EXPECT_FALSE(engine->ColocarGrupoPecasLinha(1, corte, type));
        EXPECT_EQ(engine->Mensagem(), QStringLiteral("Utilização inválida - Colocar Grupo em Linha"));
    }
    for (qint16 type : {0, 1, 2}) {
        EXPECT_FALSE(engine->ColocarGrupoPosicaoLinha(1, mont, type));
        EXPECT_EQ(engine->Mensagem(), QStringLiteral("Utilização inválida - Colocar Grupo Posição em Linha"));
    }
}

// Group 7 tags a line of doc, and group 8 tags a line of another order. Putting group 7 in line
// takes every line of doc at the post, including the ungrouped piece1, and leaves the other
// order's line waiting. Group 9 tags nothing, so it gives the group-not-found text.
TEST_P(PutInLineTest, AGroupOfPiecesPutsTheWholeOrderInLineAtThePost)
{
    const qint32 other = AddOrder();
    const qint32 grouped = AddPieceLine(doc, corte, 3, 0, 0, 7);
    const qint32 otherOrder = AddPieceLine(other, corte, 3, 0, 0, 8);

    EXPECT_FALSE(engine->ColocarGrupoPecasLinha(9, corte, 0));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Grupo não encontrado para colocar em Linha!"));

    ASSERT_TRUE(engine->ColocarGrupoPecasLinha(7, corte, 0)) << engine->Mensagem().toStdString();
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), grouped), 0);
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), piece1), 0)
        << "of the same order, in no group";
    EXPECT_EQ(State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), otherOrder), -1);
}

// Two production orders of one order share a type-3 post, and each has a position there. Only opA
// is in group 5, so group 5 puts in line only posA and opA's step, and leaves opB's step and posB
// waiting.
TEST_P(PutInLineTest, AGroupOfPositionsPutsTheLinesOfItsProductionOrdersInLine)
{
    const qint32 post3 = AddPost(QStringLiteral("TEMP"), 3);
    const qint32 order = AddOrder();
    const qint32 opA = AddProductionOrder(order, 201, 2, 5);
    const qint32 opB = AddProductionOrder(order, 202, 2, 6);
    AddStep(opA, post3, 1, -1, 3);
    AddStep(opB, post3, 1, -1, 3);
    const qint32 posA = AddPosition(order, 201, post3, 1, 3);
    const qint32 posB = AddPosition(order, 202, post3, 1, 3);

    EXPECT_FALSE(engine->ColocarGrupoPosicaoLinha(99, post3, 3));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Grupo de posição não encontrado para colocar em Linha!"));

    ASSERT_TRUE(engine->ColocarGrupoPosicaoLinha(5, post3, 3)) << engine->Mensagem().toStdString();
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), posA), 0);
    EXPECT_EQ(StepState(opA, post3), 0);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), posB), -1) << "its line is of another group";
    EXPECT_EQ(StepState(opB, post3), -1);
}

// ColocarEmLinha takes the post as its last argument. It moves both assembly steps to 0 but,
// unlike ColocarEncomendaLinha with type 2, leaves pos1 waiting.
TEST_P(PutInLineTest, TheWholeOrderAtAPositionPostTakesStepsButNoPosition)
{
    ASSERT_TRUE(engine->ColocarEmLinha(doc, 0, 2, mont));
    EXPECT_EQ(StepState(op1, mont), 0);
    EXPECT_EQ(StepState(op2, mont), 0);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), -1);
}

// Without WorkOrdem the database call fails. The failure comes back as false, with the text
// prefixed by the put-in-line label.
TEST_P(PutInLineTest, AFailureCarriesTheLabelOfThePutInLine)
{
    Db().Execute(QStringLiteral("DROP TABLE WorkOrdem"));
    EXPECT_FALSE(engine->ColocarEncomendaLinha(doc, mont, 2));
    EXPECT_TRUE(engine->Mensagem().startsWith(QStringLiteral("(ER) COLOCAR EM LINHA:")))
        << engine->Mensagem().toStdString();
}

// An engine over a connection that was never opened fails with the finder's own label and the
// no-connection text, not with the put-in-line label.
TEST_P(PutInLineTest, WithoutAConnectionTheFinderFailsWithItsLabel)
{
    Connection notOpen(ConnectionText());
    ClsProdItens alone(notOpen, ContextoTrabalhoTerminal());
    EXPECT_FALSE(alone.ColocarEncomendaLinha(doc, mont, 2));
    EXPECT_EQ(alone.Mensagem(), QStringLiteral("(ER)ENCOMEDA EM LINHA:Ligação à base de dados não estabelecida."));
}

VORTA_INSTANTIATE_ENGINES(PutInLineTest);

} // namespace
