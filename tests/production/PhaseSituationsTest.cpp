/*
 * Exercises the poster's phase-situation move on every engine. It checks which moves between
 * situations 0 to 5 are refused and with which message. It checks how scheduling reserves and
 * launching releases input stock, how entering and leaving production move the planned outputs and
 * the order state, and how concluding closes the order. Each test calls the fixture's Move helper,
 * which looks up the phase's number and order and calls MudaSituacaoFase with one fixed date, then
 * reads situations and stock columns back from the database. AgendarTodasFases and
 * MudaAgendadasLancadas are tested as whole-order moves.
 */
#include "StockPlantFixture.h"

#include "platform/db/Transaction.h"

namespace {

// NotAllowed is the message for a '2' cell of the transition table below and InvalidForSituation
// the one for a '1' cell; other tests reuse NotAllowed for refusals from the same check.
const QString NotAllowed = QStringLiteral("FASE EM SITUAÇÃO QUE NÃO LHE PERMITE ESTA OPERAÇÃO.");
const QString InvalidForSituation = QStringLiteral("Operação inválida para a Situação actual da Fase.");

class PhaseSituationsTest : public StockPlantTest
{
protected:
    // The order is op1 for phase1 and op2 for anything else, so the helper fits only the fixture's
    // two phases. NumFase is read from the row so the poster gets the phase's stored number.
    // orderState is the order state the poster checks (1 by default), and internal and optional go
    // through unchanged as the last two arguments.
    bool Move(qint32 phase, int from, int to, int orderState = 1, bool internal = false, bool optional = false)
    {
        const qint32 order = phase == phase1 ? op1 : op2;
        const int number =
            Db().Scalar(QStringLiteral("SELECT NumFase FROM OrdemFase WHERE IdFase = ?"), {phase}).toInt();
        return poster->MudaSituacaoFase(orderState, from, to, number, phase, order, date, internal, optional);
    }
    // With the default warehouse 0 the tests read the product-wide reservation, and with a
    // warehouse number that warehouse's line. After scheduling, both readings of orla give 10.
    double Reserved(qint32 product, qint32 warehouse = 0)
    {
        return Stock(product, QStringLiteral("QtResProdProduto"), warehouse);
    }
    double InProduction(qint32 product, qint32 warehouse = 0)
    {
        return Stock(product, QStringLiteral("QtEmProdProduto"), warehouse);
    }

    // Every move uses this date, and the conclusion test expects it back as the phase's real end
    // date, 2026-12-11.
    const QDate date {2026, 12, 11};
};

TEST_P(PhaseSituationsTest, RefusedMovesChangeNothingAndSayWhy)
{
    // Current situation (row) to new situation (column): '1' and '2' the two refusals,
    // '.' a move that passes the check (its work is tested below).
    const char *const table[] = {"1.1111", ".2..22", "2.2...", "222222", "2...2.", "222222"};
    // Example: table[2][0] is '2', so moving from 2 to 0 must fail with NotAllowed, as the
    // production test below also sees. table[0][1] is '.', so scheduling from 0 is skipped here.
    for (int from = 0; from <= 5; ++from) {
        for (int to = 0; to <= 5; ++to) {
            const char cell = table[from][to];
            if (cell == '.')
                continue;
            SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(from).arg(to).toStdString());
            SetSituation(phase1, from);
            EXPECT_FALSE(Move(phase1, from, to));
            EXPECT_EQ(poster->MsgErro(), cell == '1' ? InvalidForSituation : NotAllowed);
            EXPECT_EQ(Situation(phase1), from);
        }
    }
    // These are refusals outside the table. Order states 0, 2 and 5 give the order message. Order
    // state 7 and target situation 6 fail with an empty message. A source situation of 6 is
    // reported as an invalid situation. Each case tries 0 to 1, so a zero mdf reservation
    // afterwards shows that no refused scheduling reserved anything.
    struct
    {
        int orderState, from, to;
        QString message;
    } const others[] = {
        {0, 0, 1, QStringLiteral("Operação inválida face ao estado actual da Ordem.")},
        {2, 0, 1, QStringLiteral("Operação inválida face ao estado actual da Ordem.")},
        {5, 0, 1, QStringLiteral("Operação inválida face ao estado actual da Ordem.")},
        {7, 0, 1, QString()},
        {1, 6, 1, QStringLiteral("Situação inválida na Fase.")},
        {1, 0, 6, QString()},
    };
    for (const auto &o : others) {
        SCOPED_TRACE(QStringLiteral("order %1, %2 -> %3").arg(o.orderState).arg(o.from).arg(o.to).toStdString());
        SetSituation(phase1, 0);
        EXPECT_FALSE(Move(phase1, o.from, o.to, o.orderState));
        EXPECT_EQ(poster->MsgErro(), o.message);
        EXPECT_EQ(Situation(phase1), 0);
        EXPECT_DOUBLE_EQ(Reserved(mdf), 0);
    }
}

TEST_P(PhaseSituationsTest, SchedulingReservesTheOpenExternalInputsAndLaunchingReleasesThem)
{
    // The comment marks this input as fully consumed, so it must add nothing to the reservation.
    AddInput(phase2, mdf, 2, 1, 0, 2); // already consumed
    Db().Execute(QStringLiteral("UPDATE OrdemFase_In SET QtReal = 1.5 WHERE IdFase = ? AND IdProduto = ?"),
                 {phase2, dobradica});
    // OffStFaseIN = 1 marks the input as kept off stock, which must also reserve nothing.
    const qint32 offStock = AddInput(phase2, mdf, 7);
    Db().Execute(QStringLiteral("UPDATE OrdemFase_In SET OffStFaseIN = 1 WHERE IdFaseIn = ?"), {offStock});
    AddInput(phase2, mdf, 9, 1, 2); // made by a phase 2

    // Events are cleared so the comparison below sees only this move: a begin with 3 steps, two
    // step messages and the final entry.
    posterEvents.events.clear();
    ASSERT_TRUE(Move(phase2, 0, 1)) << poster->MsgErro().toStdString();
    EXPECT_EQ(Situation(phase2), 1);
    EXPECT_DOUBLE_EQ(Reserved(orla), 10);
    EXPECT_DOUBLE_EQ(Reserved(orla, 1), 10);
    EXPECT_DOUBLE_EQ(Reserved(dobradica), 2.5);
    EXPECT_DOUBLE_EQ(Reserved(dobradica, 1), 2.5);
    EXPECT_DOUBLE_EQ(Reserved(mdf), 0) << "consumed, off-stock and internal inputs reserve nothing";
    EXPECT_EQ(posterEvents.events,
              (QStringList {QStringLiteral("B:3"), QStringLiteral("E:Validar a mudança de estado."),
                            QStringLiteral("E:Actualizar Situaçao da Fase."), QStringLiteral("S")}));

    // Going back to launched must release every reservation it made, both product-wide and in
    // warehouse 1.
    ASSERT_TRUE(Move(phase2, 1, 0)) << poster->MsgErro().toStdString();
    EXPECT_EQ(Situation(phase2), 0);
    EXPECT_DOUBLE_EQ(Reserved(orla), 0);
    EXPECT_DOUBLE_EQ(Reserved(dobradica, 1), 0);
}

TEST_P(PhaseSituationsTest, AReservationLineThatCannotBeWrittenFailsTheMove)
{
    // An input from no warehouse has no stock row to reserve on.
    Db().Execute(QStringLiteral("UPDATE OrdemFase_In SET IdArmazem = 0 WHERE IdFase = ?"), {phase1});
    // With no warehouse the reservation line has no stock row to write. The move fails with the
    // reservation message and the phase stays launched, so nothing of the move is kept.
    EXPECT_FALSE(Move(phase1, 0, 1));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("FALHA AO LANÇAR QUANTIDADES RESERVADAS PARA PRODUÇÃO"));
    EXPECT_EQ(Situation(phase1), 0);
}

TEST_P(PhaseSituationsTest, ReleasingMoreThanIsReservedFailsThatLineAndReleasesTheOthers)
{
    // Scheduling reserves 10 of orla. Lowering the product-wide figure to 6 makes releasing 10
    // exceed what is there.
    ASSERT_TRUE(Move(phase2, 0, 1)) << poster->MsgErro().toStdString();
    Db().Execute(QStringLiteral("UPDATE Produto SET QtResProdProduto = 6 WHERE IdProduto = ?"), {orla});
    poster->setProduto(77);
    poster->setArmazemID(78);

    // The orla line fails and stays at 6, but dobradica is still released to 0. The move as a
    // whole fails and the phase stays scheduled.
    EXPECT_FALSE(Move(phase2, 1, 0));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("FALHA AO ANULAR QUANTIDADES RESERVADAS PARA PRODUÇÃO"));
    EXPECT_DOUBLE_EQ(Reserved(orla), 6) << "never below zero";
    EXPECT_DOUBLE_EQ(Reserved(dobradica), 0);
    EXPECT_EQ(Situation(phase2), 1);
    EXPECT_EQ(poster->Produto(), 77) << "the release puts the current line back";
    EXPECT_EQ(poster->ArmazemID(), 78);
}

TEST_P(PhaseSituationsTest, APhaseFeedingAScheduledPhaseCannotGoBackToLaunched)
{
    // A scheduled phase number 2 of op1 gets an input made by phase 1. That ties phase1's outputs
    // to it and blocks phase1 from going back to launched.
    const qint32 later = AddPhase(op1, 1, 2);
    AddInput(later, armario, 2, 2, 1);
    ASSERT_TRUE(Move(phase1, 0, 1)) << poster->MsgErro().toStdString();
    EXPECT_FALSE(Move(phase1, 1, 0));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("SAÍDAS DESTA FASE SÃO ENTRADAS DE FASE(S) SEGUINTE(S)."));
    EXPECT_EQ(Situation(phase1), 1);

    // Once the consuming phase is back to launched, the dependency no longer holds and the move
    // passes.
    SetSituation(later, 0);
    EXPECT_TRUE(Move(phase1, 1, 0)) << poster->MsgErro().toStdString();
}

TEST_P(PhaseSituationsTest, ADependencySearchThatFailsRefusesTheMove)
{
    SetSituation(phase1, 1);
    // Without OrdemFase_In the dependency query fails. The error message is then the fixed text,
    // "\r(", the database's own text, and the process number 6014, which Erro() also returns.
    Db().Execute(QStringLiteral("DROP TABLE OrdemFase_In"));
    EXPECT_FALSE(Move(phase1, 1, 0));
    EXPECT_TRUE(poster->MsgErro().startsWith(QStringLiteral("Falha pesquisar dependências.\r(")))
        << poster->MsgErro().toStdString();
    EXPECT_TRUE(poster->MsgErro().endsWith(QStringLiteral("Processo da produção Nº 6014")));
    EXPECT_EQ(poster->Erro(), 6014);
    EXPECT_EQ(Situation(phase1), 1);
}

TEST_P(PhaseSituationsTest, EnteringAndLeavingProductionMoveThePlannedOutputsAndTheOrder)
{
    // Entering production (1 to 2) sets op1 to state 3 and puts phase1's planned output of 2
    // armario in production in warehouse 2.
    ASSERT_TRUE(Move(phase1, 0, 1)) << poster->MsgErro().toStdString();
    ASSERT_TRUE(Move(phase1, 1, 2)) << poster->MsgErro().toStdString();
    EXPECT_EQ(Situation(phase1), 2);
    EXPECT_EQ(OrderState(op1), 3);
    EXPECT_DOUBLE_EQ(InProduction(armario), 2);
    EXPECT_DOUBLE_EQ(InProduction(armario, 2), 2);

    // Leaving production with order state 3 takes the output out again, and op1 falls back to 1
    // because no phase of it is left in production.
    ASSERT_TRUE(Move(phase1, 2, 1, 3)) << poster->MsgErro().toStdString();
    EXPECT_EQ(Situation(phase1), 1);
    EXPECT_EQ(OrderState(op1), 1) << "its only phase left production";
    EXPECT_DOUBLE_EQ(InProduction(armario, 2), 0);

    // With internal set the table check is not what refuses; the move itself rejects 2 to 0 with
    // its own message.
    EXPECT_FALSE(Move(phase1, 2, 0, 3)) << "refused by the check";
    EXPECT_EQ(poster->MsgErro(), NotAllowed);
    EXPECT_FALSE(Move(phase1, 2, 0, 3, true)) << "and by the move itself";
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("Alteraçao de situação inválida."));
}

TEST_P(PhaseSituationsTest, ConcludingTheLastOpenPhaseConcludesTheOrder)
{
    // Both phases are put in production so that concluding phase1 leaves phase2 still open.
    for (qint32 phase : {phase1, phase2}) {
        ASSERT_TRUE(Move(phase, 0, 1)) << poster->MsgErro().toStdString();
        ASSERT_TRUE(Move(phase, 1, 2)) << poster->MsgErro().toStdString();
    }
    // Nothing was consumed: concluding asks for a valuation unless it is optional.
    EXPECT_FALSE(InTransaction([&] { return Move(phase1, 2, 5, 3); }));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("Fase de produção sem consumos de material"));
    EXPECT_EQ(Situation(phase1), 2);

    posterEvents.events.clear();
    // With optional set the conclusion goes through. It stores the end date, takes phase1's
    // unproduced output out of production (armario in warehouse 2 drops from 2 to 1), and closes
    // op1 with state 5 and an end date.
    ASSERT_TRUE(Move(phase1, 2, 5, 3, false, true)) << poster->MsgErro().toStdString();
    EXPECT_EQ(Situation(phase1), 5);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT DtRealFimfase FROM OrdemFase WHERE IdFase = ?"), {phase1}).toString(),
              QStringLiteral("2026-12-11"));
    EXPECT_DOUBLE_EQ(InProduction(armario, 2), 1) << "phase 1's unproduced output is out of production";
    EXPECT_EQ(OrderState(op1), 5);
    EXPECT_FALSE(Db().Scalar(QStringLiteral("SELECT DtFimOrdem FROM OrdemProducao WHERE IdOrdem = ?"), {op1})
                     .toString()
                     .isEmpty());
    // Only the first four events are compared; the date step is checked by `contains` because its
    // place in the sequence is not pinned.
    EXPECT_EQ(posterEvents.events.mid(0, 4),
              (QStringList {QStringLiteral("B:3"), QStringLiteral("E:Validar a mudança de estado."),
                            QStringLiteral("BD:5"), QStringLiteral("ED:Anular Quantidades em produção")}));
    EXPECT_TRUE(posterEvents.events.contains(QStringLiteral("ED:Registar data da Produção")));

    // A cancellation accepts a valuation that finds nothing; another open phase keeps the
    // order in production.
    const qint32 other = AddPhase(op2, 1, 2);
    AddOutput(other, armario, 1);
    // Cancelling (situation 3) phase2 succeeds inside a transaction, and op2 stays at 3 because
    // `other` is still open.
    ASSERT_TRUE(InTransaction([&] { return Move(phase2, 2, 3, 3); })) << poster->MsgErro().toStdString();
    EXPECT_EQ(Situation(phase2), 3);
    EXPECT_EQ(OrderState(op2), 3);
}

TEST_P(PhaseSituationsTest, SchedulingEveryPhaseStopsAtOneAlreadyScheduled)
{
    // second is already scheduled and third is launched, both on op1 after phase1.
    const qint32 second = AddPhase(op1, 1, 2);
    const qint32 third = AddPhase(op1, 0, 3);
    qint32 order = op1;
    // Scheduling goes phase by phase and stops at `second` with NotAllowed. phase1 is left
    // scheduled with its mdf reservation of 3, and third is never reached.
    EXPECT_FALSE(poster->AgendarTodasFases(order));
    EXPECT_EQ(poster->MsgErro(), NotAllowed);
    EXPECT_EQ(Situation(phase1), 1);
    EXPECT_DOUBLE_EQ(Reserved(mdf), 3);
    EXPECT_EQ(Situation(third), 0) << "the phases after the refused one are not reached";

    SetSituation(second, 0);
    SetSituation(phase1, 0);
    // Both reservation columns are zeroed so that rescheduling starts from nothing.
    Db().Execute(QStringLiteral("UPDATE Produto SET QtResProdProduto = 0"));
    Db().Execute(QStringLiteral("UPDATE ArmProd SET QtResProdProduto = 0"));
    ASSERT_TRUE(poster->AgendarTodasFases(order)) << poster->MsgErro().toStdString();
    for (qint32 phase : {phase1, second, third})
        EXPECT_EQ(Situation(phase), 1);

    // A production order with no phases is refused with its own message.
    qint32 none = AddProductionOrder(doc, line1, 1);
    EXPECT_FALSE(poster->AgendarTodasFases(none));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("ORDEM DE PRODUÇÃO SEM FASES DEFINIDAS"));
}

TEST_P(PhaseSituationsTest, EveryScheduledPhaseBackToLaunchedOnlyWhenAllAreScheduled)
{
    // With no phases there is nothing to move, and the call succeeds.
    qint32 none = AddProductionOrder(doc, line1, 1);
    EXPECT_TRUE(poster->MudaAgendadasLancadas(none));

    qint32 order = op1;
    ASSERT_TRUE(poster->AgendarTodasFases(order));
    const qint32 launched = AddPhase(op1, 0, 2);
    // A single phase still launched blocks the whole order, and no scheduled phase is moved back.
    EXPECT_FALSE(poster->MudaAgendadasLancadas(order));
    EXPECT_EQ(poster->MsgErro(), QStringLiteral("Não é possível passar todas as Fases para a Situação de Lançadas."));
    EXPECT_EQ(Situation(phase1), 1);

    // When every phase is scheduled, all of them return to launched and their reservations are
    // released.
    SetSituation(launched, 1);
    ASSERT_TRUE(poster->MudaAgendadasLancadas(order)) << poster->MsgErro().toStdString();
    EXPECT_EQ(Situation(phase1), 0);
    EXPECT_EQ(Situation(launched), 0);
    EXPECT_DOUBLE_EQ(Reserved(mdf), 0);
}

// Runs every test of this suite once per configured database engine.
VORTA_INSTANTIATE_ENGINES(PhaseSituationsTest);

} // namespace
