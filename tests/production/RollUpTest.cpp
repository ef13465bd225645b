#include "PlantFixture.h"

#include "production/ClsProdItens.h"
#include "production/EstadosTrabalho.h"
#include "terminal/Principal.h"

namespace {

// --- The rules themselves ---------------------------------------------------------------

struct RuleCase
{
    const char *name;
    ContagemEstados counts;
    qint16 position;
    qint16 step;
};

class RollUpRules : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(RollUpRules, PositionAndStepFromTheirPieceLines)
{
    EXPECT_EQ(EstadoPosicaoDasPecas(GetParam().counts), GetParam().position);
    EXPECT_EQ(EstadoPassoDasPecas(GetParam().counts), GetParam().step);
}

// counts: e0, e1, e2, e3, all (waiting lines count in `all` only)
INSTANTIATE_TEST_SUITE_P(Cases, RollUpRules,
                         ::testing::Values(RuleCase {"all_in_line", {3, 0, 0, 0, 3}, 0, 0},
                                           RuleCase {"one_partial", {2, 1, 0, 0, 3}, 1, 1},
                                           RuleCase {"one_done", {2, 0, 1, 0, 3}, 1, 1},
                                           RuleCase {"all_done", {0, 0, 3, 0, 3}, 2, 2},
                                           RuleCase {"done_and_annulled", {0, 0, 2, 1, 3}, 2, 2},
                                           RuleCase {"all_annulled", {0, 0, 0, 3, 3}, 3, 2},
                                           RuleCase {"in_line_and_waiting", {2, 0, 0, 0, 3}, 1, 1},
                                           RuleCase {"done_and_waiting", {0, 0, 2, 0, 3}, 1, 1}),
                         [](const auto &c) { return std::string(c.param.name); });

// --- The same through registrations on a post with positions and pieces ----------------

class RollUpTest : public PlantTest
{
};

TEST_P(RollUpTest, ARegisteredPieceRollsUpOntoItsPositionAndItsStep)
{
    // Three pieces of line 1's position at a post with positions and pieces; the state each
    // ends in before the last registration, then that registration.
    struct Case
    {
        const char *name;
        int states[3]; // pieces 0 and 1 set directly, piece 2 registered below
        qint16 op; // on piece 2
        double qt; // piece 2 has Qt 2
        int position, step;
    };
    const Case cases[] = {
        {"first piece partly", {0, 0, 0}, 1, 1, 1, 1}, {"zero on a line in line", {0, 0, 0}, 1, 0, 0, 0},
        {"last piece done", {2, 2, 0}, 1, 2, 2, 2},    {"last piece annulled, others done", {2, 3, 0}, 0, 0, 2, 2},
        {"all annulled", {3, 3, 0}, 0, 0, 3, 2},       {"one still waiting", {-1, 2, 0}, 1, 2, 1, 1},
    };
    const qint32 post = AddPost(QStringLiteral("PECAS"), 1);
    const qint32 op = AddProductionOrder(doc, 301, 3);
    const qint32 sameLine = AddProductionOrder(doc, 301, 3);
    const qint32 otherLine = AddProductionOrder(doc, 302, 3);
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
    for (qint32 o : {op, sameLine, otherLine})
        AddStep(o, post, 1, 0, 1);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 position = AddPosition(doc, 301, post, 1, 1, 0);
        qint32 pieces[3];
        for (int i = 0; i < 3; ++i)
            pieces[i] = AddPieceLine(doc, post, 2, 1, position, 0, c.states[i]);
        ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
        ASSERT_TRUE(InTransaction([&] {
            return engine.RegistarPecaPeca(position, 0, doc, post, pieces[2], c.op, Currency(c.qt), -1);
        })) << engine.Mensagem().toStdString();
        EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), position), c.position);
        EXPECT_EQ(StepState(op, post), c.step);
        EXPECT_EQ(StepState(sameLine, post), c.step) << "every production order of the line";
        EXPECT_EQ(StepState(otherLine, post), 0) << "never another line's";
        // Each case stands alone.
        Db().Execute(QStringLiteral("DELETE FROM WorkPecaLinha WHERE IdWPeca = ?"), {position});
        Db().Execute(QStringLiteral("DELETE FROM WorkPeca WHERE IdWPeca = ?"), {position});
        Db().Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = 0 WHERE IdWPT = ?"), {post});
    }
}

// A position of a post with pieces is done in the units whose every piece is done: the least
// share done among its lines that are not annulled, in whole units when the position counts
// whole ones. Registered, reversed and registered again, step by step.
TEST_P(RollUpTest, APositionCountsTheUnitsWhoseEveryPieceIsDone)
{
    const qint32 post = AddPost(QStringLiteral("PECAS"), 1);
    const qint32 op = AddProductionOrder(doc, 301, 3);
    AddStep(op, post, 1, 0, 1);
    struct Step
    {
        const char *name;
        int piece; // 0 the sides (4 for the position's 2), 1 the tops (2)
        qint16 op; // 1 register, -1 reverse the piece's newest entry, 0 annul
        double qt;
        double done; // the position's QtFeito afterwards
        int state;
    };
    const Step steps[] = {
        {"half the sides", 0, 1, 2, 0, 1},
        {"one top: one unit whole", 1, 1, 1, 1, 1},
        {"a third side: still one", 0, 1, 1, 1, 1},
        {"the last side", 0, 1, 1, 1, 1},
        {"the last top: both units", 1, 1, 1, 2, 2},
        {"the last top taken back", 1, -1, 1, 1, 1},
        {"and registered again", 1, 1, 1, 2, 2},
        {"a side taken back", 0, -1, 1, 1, 1},
        {"the tops annulled: the sides count", 1, 0, 0, 1, 1},
    };
    const qint32 position = AddPosition(doc, 301, post, 2, 1, 0);
    const qint32 pieces[2] = {AddPieceLine(doc, post, 4, 1, position, 0, 0),
                              AddPieceLine(doc, post, 2, 1, position, 0, 0)};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        const qint32 piece = pieces[s.piece];
        const qint32 entry = s.op >= 0
            ? -1
            : Db().Scalar(QStringLiteral("SELECT MAX(IdWHT) FROM WorkHist WHERE TipoWHT = 0 AND IdTipo = ? "
                                         "AND OpWHT = 1"),
                          {piece})
                  .toInt();
        ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
        ASSERT_TRUE(InTransaction([&] {
            return engine.RegistarPecaPeca(position, 0, doc, post, piece, s.op < 0 ? 1 : s.op,
                                           Currency(s.op < 0 ? -s.qt : s.qt), entry);
        })) << engine.Mensagem().toStdString();
        EXPECT_DOUBLE_EQ(Done(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), position), s.done);
        EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), position), s.state);
    }

    // A quantity that is not whole counts its share as it is.
    const qint32 metres = AddPosition(doc, 301, post, 1.5, 1, 0);
    const qint32 cut = AddPieceLine(doc, post, 3, 1, metres, 0, 0);
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(InTransaction([&] { return engine.RegistarPecaPeca(metres, 0, doc, post, cut, 1, Currency(1.0), -1); }))
        << engine.Mensagem().toStdString();
    EXPECT_DOUBLE_EQ(Done(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), metres), 0.5);
}

TEST_P(RollUpTest, APieceOfAGroupRollsUpOntoTheStepsOfThatGroupOnly)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3, IdGrupo = 4 WHERE IdOrdem = ?"), {op1});
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3 WHERE IdOrdem = ?"), {op2});
    Db().Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = 0 WHERE IdWPT = ?"), {corte});
    const qint32 grouped = AddPieceLine(doc, corte, 1, 0, 0, 4, 0);

    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    ASSERT_TRUE(engine.RegistarPecaPeca(0, 4, doc, corte, grouped, 1, Currency(1.0), -1))
        << engine.Mensagem().toStdString();
    EXPECT_EQ(StepState(op1, corte), 2) << "all pieces of group 4 are done";
    EXPECT_EQ(StepState(op2, corte), 0) << "group 0 is another group";
}

VORTA_INSTANTIATE_ENGINES(RollUpTest);

} // namespace
