/*
 * Tests MudaEstadoOrdem, the fixture's routine that moves a production order from one state to
 * another. One test tries every pair of states from 0–6 to -1–7 against the allowed-transition
 * set, and another tries pairs outside that range. Table-driven cases check the specific refusals
 * and their texts. Further tests follow the side effects: the phase plan scaled by the order
 * factor on confirmation and scaled back on return, internal consumption, refusals that come after
 * the state is written, and what concluding or going back to 2 does to phases and stock. Most
 * cases run inside a Transaction that is rolled back, so each one starts from the fixture's data.
 */
#include "StockPlantFixture.h"

#include "config/ConfigBase.h"
#include "platform/db/Transaction.h"

#include <QSet>

namespace {

// The text expected for any pair the transition table does not allow.
const QString InvalidTransition = QStringLiteral("Transição de Estado Inválida na Ordem de Produção.");

class OrderStatesTest : public StockPlantTest
{
protected:
    void SetUp() override
    {
        StockPlantTest::SetUp();
        if (IsSkipped())
            return;
        // Setting StatusOrdem to 1 makes an order count as sent, which some transitions refuse;
        // clearing it on every order gives each test an unsent baseline.
        Db().Execute(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = 0"));
    }

    // Passes the test's fixed date. The factor defaults to 1, which confirmation accepts, while a
    // factor of 0 is refused.
    bool Change(int from, int to, qint32 order, double factor = 1, bool ignoreSent = false)
    {
        return poster->MudaEstadoOrdem(from, to, order, factor, date, false, false, ignoreSent);
    }
    // Writes EstadoOrdem directly, skipping every check, so a case can start from any state,
    // including ones outside the table.
    void SetState(qint32 order, int state)
    {
        Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = ? WHERE IdOrdem = ?"), {state, order});
    }
    // InfoBase rows at LocalST 10 are the audit trail of state changes. A refused transition must
    // leave none.
    int AuditRows(qint32 order)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM InfoBase WHERE LocalST = 10 AND IdRefST = ?"), {order});
    }
    // A single movement row referring to the order. This is enough for the transitions that refuse
    // orders with stock movements.
    void AddMovement(qint32 order)
    {
        Db().Execute(
            QStringLiteral("INSERT INTO Movimento (IdEntidade, TipoEntMov, TipoOpMov, IdProduto) VALUES (?, 4, 5, ?)"),
            {order, mdf});
    }

    const QDate date {2026, 12, 14};
};

TEST_P(OrderStatesTest, EveryPairOfStatesPassesOrIsRefusedAsTheTransitionTableSays)
{
    // Each allowed pair is coded as from*10+to. So 1 is 0→1, 32 is 3→2 and 63 is 6→3.
    const QSet<int> allowed = {1, 2, 10, 12, 13, 20, 32, 34, 35, 36, 43, 53, 63};
    for (int from = 0; from <= 6; ++from) {
        for (int to = -1; to <= 7; ++to) {
            SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(from).arg(to).toStdString());
            Transaction t(Db());
            SetState(op1, from);
            // The range check comes first, because -1 and 7 are not states even where from*10+to
            // is a valid number.
            const bool passes = to >= 0 && to <= 6 && allowed.contains(from * 10 + to);
            EXPECT_EQ(Change(from, to, op1), passes) << poster->MsgErro().toStdString();
            if (passes) {
                EXPECT_EQ(OrderState(op1), to);
                EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM InfoBase WHERE LocalST = 10 AND IdRefST = ? "
                                               "AND EstadoST = ? AND DescST = 'NOVO ESTADO'"),
                                {op1, to}),
                          1);
                // The end date is filled only for the target states 5 and 6; every other allowed
                // target leaves it empty.
                const QString end =
                    Db().Scalar(QStringLiteral("SELECT DtFimOrdem FROM OrdemProducao WHERE IdOrdem = ?"), {op1})
                        .toString();
                EXPECT_EQ(end.isEmpty(), to != 5 && to != 6) << end.toStdString();
            } else {
                EXPECT_EQ(poster->MsgErro(), InvalidTransition);
                EXPECT_EQ(OrderState(op1), from);
                EXPECT_EQ(AuditRows(op1), 0);
            }
            // Rolling back restores the state and removes the audit row before the next pair is
            // tried.
            t.Rollback();
        }
    }
}

TEST_P(OrderStatesTest, StatesOutsideTheTableAreRefusedEvenWhereTheirDigitsReadAsAnAllowedPair)
{
    // Combined as from*10+to, several of these land on allowed codes: 1→-8 gives 2, -1→12 gives 2,
    // 1→22 gives 32 and 0→34 gives 34. All of them must still be refused.
    const int pairs[][2] = {{0, 12}, {0, 13}, {1, -8}, {-1, 12}, {0, 34}, {1, 22}, {3, 15}, {7, 0}};
    for (const auto &pair : pairs) {
        const int from = pair[0], to = pair[1];
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(from).arg(to).toStdString());
        Transaction t(Db());
        SetState(op1, from);
        EXPECT_FALSE(Change(from, to, op1));
        EXPECT_EQ(poster->MsgErro(), InvalidTransition);
        EXPECT_EQ(OrderState(op1), from);
        EXPECT_EQ(AuditRows(op1), 0);
        t.Rollback();
    }
}

// What a case changes in the plant before the transition.
enum class Given { NoInputLines, Sent, PhaseScheduled, StockMovement };

// One row of the table-driven cases: what to change in the plant, the transition to try, the
// ignore-sent flag and the expected refusal text.
struct Condition
{
    const char *name;
    Given given;
    int from, to;
    bool ignoreSent;
    const char *message; // nullptr: the transition passes
};

TEST_P(OrderStatesTest, EachConditionOfTheTableRefusesWithItsText)
{
    // A sent order may go from 1 to 0 only when the caller asks to ignore sending, while from 2
    // the flag makes no difference. A scheduled phase blocks both 1→0 and 1→2 whatever the flag
    // says.
    const Condition cases[] = {
        {"confirming without input lines", Given::NoInputLines, 0, 1, false,
         "Ordem sem desdobramento ou dados na entrada"},
        {"launching a sent order", Given::Sent, 1, 0, false, "Ordem já enviada para produção"},
        {"launching a sent order when told to ignore it", Given::Sent, 1, 0, true, nullptr},
        {"launching from 2 a sent order, whatever the caller says", Given::Sent, 2, 0, true,
         "Ordem já enviada para produção"},
        {"launching with a phase scheduled", Given::PhaseScheduled, 1, 0, true,
         "Transição só autorizada quando todas as fases estão como lançadas."},
        {"to 2 with a phase scheduled", Given::PhaseScheduled, 1, 2, false,
         "Transição só autorizada quando todas as fases estão como lançadas."},
        {"3 to 2 with stock movements", Given::StockMovement, 3, 2, false,
         "Ordem de Produção com Movimentos de Stock."},
        {"5 to 3 with stock movements", Given::StockMovement, 5, 3, false,
         "Ordem de Produção com Movimentos de Stock."},
        {"6 to 3 with stock movements", Given::StockMovement, 6, 3, false,
         "Ordem de Produção com Movimentos de Stock."},
    };
    for (const Condition &c : cases) {
        SCOPED_TRACE(c.name);
        Transaction t(Db());
        switch (c.given) {
        // Deletes the input lines of every phase, not just op1's.
        case Given::NoInputLines: Db().Execute(QStringLiteral("DELETE FROM OrdemFase_In")); break;
        case Given::Sent: Db().Execute(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = 1")); break;
        case Given::PhaseScheduled: SetSituation(phase1, 1); break;
        case Given::StockMovement: AddMovement(op1); break;
        }
        SetState(op1, c.from);
        const bool ok = Change(c.from, c.to, op1, 1, c.ignoreSent);
        if (c.message) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(poster->MsgErro(), QString::fromUtf8(c.message));
            // For these checks the refusal comes before any write, so no rollback is needed to see
            // the old state.
            EXPECT_EQ(OrderState(op1), c.from) << "the state row is not touched when the check fails";
            EXPECT_EQ(AuditRows(op1), 0);
        } else {
            EXPECT_TRUE(ok) << poster->MsgErro().toStdString();
            EXPECT_EQ(OrderState(op1), c.to);
        }
        t.Rollback();
    }
}

TEST_P(OrderStatesTest, ConfirmingScalesThePlanByTheFactorAndReturningTakesItOff)
{
    // A second orla input on phase1 with 5 per piece, marked fixed, and 1 already consumed.
    const qint32 fixed = AddInput(phase1, orla, 5);
    Db().Execute(QStringLiteral("UPDATE OrdemFase_In SET FixaFaseIn = 1, QtReal = 1 WHERE IdFaseIn = ?"), {fixed});
    // Equipment time of 1.5 planned and 0.5 real, and people time of 3 for 2 people, so the test
    // can show which figures are scaled.
    Db().Execute(QStringLiteral("INSERT INTO OrdemFase_Equip (IdFase, Tempo, TempoReal) VALUES (?, 1.5, 0.5)"),
                 {phase1});
    Db().Execute(QStringLiteral("INSERT INTO OrdemFase_Pessoa (IdFase, Tempo, Quantidade) VALUES (?, 3, 2)"), {phase1});
    SetState(op1, 0);

    // With factor 2, phase1's mdf goes from 3 to 6 in both Qt and QtuFaseIN. Orla's Qt goes from 5
    // to 10, but its fixed QtuFaseIN stays 5 and QtReal stays 1. The output goes from 2 to 4, the
    // equipment Tempo from 1.5 to 3 and the people Tempo from 3 to 6. Real time and head count
    // stay as they were.
    ASSERT_TRUE(Change(0, 1, op1, 2)) << poster->MsgErro().toStdString();
    EXPECT_EQ(OrderState(op1), 1);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemProducao"), QStringLiteral("FactorOrdem"), QStringLiteral("IdOrdem = ?"), {op1}),
        2);
    EXPECT_FALSE(Db().Scalar(QStringLiteral("SELECT DtConfirmacaoOrdem FROM OrdemProducao WHERE IdOrdem = ?"), {op1})
                     .toString()
                     .isEmpty());
    auto inQt = [&](qint32 product, const char *column) {
        return Figure(QStringLiteral("OrdemFase_In"), QString::fromLatin1(column),
                      QStringLiteral("IdFase = ? AND IdProduto = ?"), {phase1, product});
    };
    EXPECT_DOUBLE_EQ(inQt(mdf, "Qt"), 6);
    EXPECT_DOUBLE_EQ(inQt(mdf, "QtuFaseIN"), 6);
    EXPECT_DOUBLE_EQ(inQt(orla, "Qt"), 10);
    EXPECT_DOUBLE_EQ(inQt(orla, "QtuFaseIN"), 5) << "a fixed piece quantity is not scaled";
    EXPECT_DOUBLE_EQ(inQt(orla, "QtReal"), 1) << "what was really consumed is not scaled";
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Out"), QStringLiteral("Qt"), QStringLiteral("IdFase = ?"), {phase1}), 4);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Equip"), QStringLiteral("Tempo"), QStringLiteral("IdFase = ?"), {phase1}), 3);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Equip"), QStringLiteral("TempoReal"), QStringLiteral("IdFase = ?"), {phase1}),
        0.5);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Pessoa"), QStringLiteral("Tempo"), QStringLiteral("IdFase = ?"), {phase1}), 6);
    EXPECT_DOUBLE_EQ(Figure(QStringLiteral("OrdemFase_Pessoa"), QStringLiteral("Quantidade"),
                            QStringLiteral("IdFase = ?"), {phase1}),
                     2);
    EXPECT_DOUBLE_EQ(Figure(QStringLiteral("OrdemSaidas_Finais"), QStringLiteral("Qt"),
                            QStringLiteral("IdOrdem = ? AND IdProduto = ?"), {op1, armario}),
                     4);
    // phase2 belongs to another order, so its two input lines and its orla 10 must not be scaled.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OrdemFase_In WHERE IdFase = ?"), {phase2}), 2);
    EXPECT_DOUBLE_EQ(Figure(QStringLiteral("OrdemFase_In"), QStringLiteral("Qt"),
                            QStringLiteral("IdFase = ? AND IdProduto = ?"), {phase2, orla}),
                     10)
        << "another order's phases keep their plan";

    // Returning with the same factor divides it back out: mdf 6/2 = 3, output 4/2 = 2, equipment
    // 3/2 = 1.5. The confirmation date is cleared.
    ASSERT_TRUE(Change(1, 0, op1, 2)) << poster->MsgErro().toStdString();
    EXPECT_EQ(OrderState(op1), 0);
    EXPECT_DOUBLE_EQ(inQt(mdf, "Qt"), 3);
    EXPECT_DOUBLE_EQ(inQt(orla, "QtuFaseIN"), 5);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Out"), QStringLiteral("Qt"), QStringLiteral("IdFase = ?"), {phase1}), 2);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Equip"), QStringLiteral("Tempo"), QStringLiteral("IdFase = ?"), {phase1}),
        1.5);
    EXPECT_EQ(
        Db().Scalar(QStringLiteral("SELECT DtConfirmacaoOrdem FROM OrdemProducao WHERE IdOrdem = ?"), {op1}).toString(),
        QString());
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemProducao"), QStringLiteral("FactorOrdem"), QStringLiteral("IdOrdem = ?"), {op1}), 2)
        << "the stored factor stays";
}

TEST_P(OrderStatesTest, AFactorThatDoesNotDivideEvenlyComesBackExactly)
{
    // Whole quantities divided on SQLite must not be cut to whole numbers.
    SetState(op1, 1);
    // Taken back from state 1 with factor 4, phase1's mdf of 3 and output of 2 become 3/4 = 0.75
    // and 2/4 = 0.5. Integer division would give 0 for both.
    ASSERT_TRUE(Change(1, 0, op1, 4)) << poster->MsgErro().toStdString();
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_In"), QStringLiteral("Qt"), QStringLiteral("IdFase = ?"), {phase1}), 0.75);
    EXPECT_DOUBLE_EQ(
        Figure(QStringLiteral("OrdemFase_Out"), QStringLiteral("Qt"), QStringLiteral("IdFase = ?"), {phase1}), 0.5);
}

TEST_P(OrderStatesTest, InternalConsumptionIsWrittenOnTheOriginPhaseOrRefusedWhenItExceedsThePlan)
{
    // op1 gets a second phase that takes 5 cabinets of phase 1, which plans 8.
    const qint32 second = AddPhase(op1, 0, 2);
    // The second phase consumes phase1's product, so confirmation has to book 5 of phase1's
    // planned output as consumed.
    AddInput(second, armario, 5, 2, 1);
    AddOutput(second, dobradica, 1, 1);
    // Phase1 plans 8, so the 5 taken fit and are written on phase1 as QtConsumida, while the
    // consuming phase records 0.
    Db().Execute(QStringLiteral("UPDATE OrdemFase_Out SET Qt = 8 WHERE IdFase = ?"), {phase1});
    SetState(op1, 0);
    {
        Transaction t(Db());
        ASSERT_TRUE(Change(0, 1, op1, 1)) << poster->MsgErro().toStdString();
        EXPECT_DOUBLE_EQ(Figure(QStringLiteral("OrdemFase_Out"), QStringLiteral("QtConsumida"),
                                QStringLiteral("IdFase = ?"), {phase1}),
                         5);
        EXPECT_DOUBLE_EQ(Figure(QStringLiteral("OrdemFase_Out"), QStringLiteral("QtConsumida"),
                                QStringLiteral("IdFase = ?"), {second}),
                         0);
        t.Rollback();
    }
    // With only 4 planned, the 5 taken exceed the plan and confirmation fails.
    Db().Execute(QStringLiteral("UPDATE OrdemFase_Out SET Qt = 4 WHERE IdFase = ?"), {phase1});
    EXPECT_FALSE(Change(0, 1, op1, 1));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("Falha no registo consumos internos !"));
}

TEST_P(OrderStatesTest, ConfirmationRefusalsAfterTheStateWasWritten)
{
    SetState(op1, 0);
    // A factor of 0 is refused after the state row was already written as 1, so the state stays 1
    // until the caller rolls back.
    EXPECT_FALSE(Change(0, 1, op1, 0));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("FACTOR ORDEM (= 0) É INVÁLIDO"));
    EXPECT_EQ(OrderState(op1), 1) << "the caller rolls back";
    EXPECT_FALSE(poster->ReferenciasInvalidas());

    SetState(op1, 0);
    // With mdf named as an invalid reference, confirmation is refused and the invalid-references
    // flag is set, not the circuit flag.
    ConfigGlobal().setRefInvalida(QStringLiteral("mdf"));
    EXPECT_FALSE(Change(0, 1, op1, 1));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("Ordem de produção com referências inválidas."));
    EXPECT_TRUE(poster->ReferenciasInvalidas());
    EXPECT_FALSE(poster->CircuitoErro());

    ConfigGlobal().setRefInvalida({});
    SetState(op1, 0);
    // With the route check on and op1's WorkOrdem rows deleted, the order has no route, so the
    // circuit flag is set instead.
    Db().Execute(QStringLiteral("DELETE FROM WorkOrdem WHERE IdOrdem = ?"), {op1});
    poster->setCircuito(true);
    EXPECT_FALSE(Change(0, 1, op1, 1));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("Ordem de produção sem circuito de trabalho definido."));
    EXPECT_TRUE(poster->CircuitoErro());
    EXPECT_FALSE(poster->ReferenciasInvalidas());

    SetState(op1, 0);
    // After one route step is added, the same confirmation passes and the circuit flag clears.
    AddStep(op1, corte, 1, -1, 0);
    EXPECT_TRUE(Change(0, 1, op1, 1)) << "route steps are a circuit: " << poster->MsgErro().toStdString();
    EXPECT_FALSE(poster->CircuitoErro());

    SetState(op1, 0);
    // Without phase1's outputs, confirmation cannot build the final outputs and fails with their
    // text.
    Db().Execute(QStringLiteral("DELETE FROM OrdemFase_Out WHERE IdFase = ?"), {phase1});
    EXPECT_FALSE(Change(0, 1, op1, 1));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("Falha no acesso á tabela de saídas finais!"));
}

TEST_P(OrderStatesTest, AnOrderThatDoesNotExistFailsWithoutATextOrAnAuditRow)
{
    // Order 9999 does not exist: the call fails, but writes no error text and no audit row.
    EXPECT_FALSE(Change(3, 4, 9999));
    EXPECT_EQ(poster->MsgErro(), QString());
    EXPECT_EQ(AuditRows(9999), 0);
}

TEST_P(OrderStatesTest, ReturningFrom2ResetsEveryPhaseAndNeedsAFactor)
{
    SetState(op1, 2);
    SetSituation(phase1, 3);
    // Going from 2 back to 0 divides by the factor too, so 0 is refused here just as it is on
    // confirmation.
    EXPECT_FALSE(Change(2, 0, op1, 0));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("FACTOR ORDEM (= 0) É INVÁLIDO"));

    SetState(op1, 2);
    // With a valid factor, the phase's situation 3 goes back to 0.
    ASSERT_TRUE(Change(2, 0, op1, 1)) << poster->MsgErro().toStdString();
    EXPECT_EQ(OrderState(op1), 0);
    EXPECT_EQ(Situation(phase1), 0);
}

TEST_P(OrderStatesTest, ConcludingAnOrderWithoutPhasesInProductionOnlyChangesTheOrder)
{
    SetState(op1, 3);
    // Clearing the recorded events first means only this call's events are compared.
    posterEvents.events.clear();
    ASSERT_TRUE(Change(3, 5, op1)) << poster->MsgErro().toStdString();
    // The expected events end after the phase search, and the assertions below show no phase
    // changing situation and no production document written.
    EXPECT_EQ(posterEvents.events,
              (QStringList {QStringLiteral("B:3"), QStringLiteral("E:Validar a alteração de estado."),
                            QStringLiteral("E:Registar a alteração de estado."),
                            QStringLiteral("E:Valorizar as Fases de Produção."),
                            QStringLiteral("E:Pesquisa das fases da ordem de produção"), QStringLiteral("SD"),
                            QStringLiteral("S")}));
    EXPECT_EQ(Situation(phase1), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE TipoDestDocumento = 4")), 0);
}

TEST_P(OrderStatesTest, BackTo2CancelsThePhasesInProductionAndTakesTheirQuantitiesOff)
{
    // Phase 1 in production with its reservation and its output in production.
    Db().Execute(QStringLiteral("UPDATE Produto SET QtResProdProduto = 3 WHERE IdProduto = ?"), {mdf});
    Db().Execute(QStringLiteral("UPDATE ArmProd SET QtResProdProduto = 3 WHERE IdProduto = ? AND IdArmazem = 1"),
                 {mdf});
    Db().Execute(QStringLiteral("UPDATE Produto SET QtEmProdProduto = 2 WHERE IdProduto = ?"), {armario});
    Db().Execute(QStringLiteral("UPDATE ArmProd SET QtEmProdProduto = 2 WHERE IdProduto = ? AND IdArmazem = 2"),
                 {armario});
    SetSituation(phase1, 2);
    SetState(op1, 3);

    // Going back from 3 to 2 cancels the phase (situation 3) and zeroes both quantities, in the
    // totals and per warehouse.
    ASSERT_TRUE(Change(3, 2, op1)) << poster->MsgErro().toStdString();
    EXPECT_EQ(Situation(phase1), 3);
    EXPECT_DOUBLE_EQ(Stock(mdf, QStringLiteral("QtResProdProduto")), 0);
    EXPECT_DOUBLE_EQ(Stock(mdf, QStringLiteral("QtResProdProduto"), 1), 0);
    EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtEmProdProduto")), 0);
    EXPECT_DOUBLE_EQ(Stock(armario, QStringLiteral("QtEmProdProduto"), 2), 0);
}

// Instantiates the parameterised tests for the database engines this macro names.
VORTA_INSTANTIATE_ENGINES(OrderStatesTest);

} // namespace
