/*
 * Tests RegistarPecaPeca, which records a done quantity on a piece line, annuls the line or
 * corrects a history entry. It keeps WorkHist in step and rolls the line's state up onto its
 * position, its steps and the next post. SetUp puts the fixture's order in line at CORTE, so every
 * test starts with piece lines in state 0. Register builds a new engine with the event recorder
 * for each call and runs it in its own transaction, as one work screen would, so a refused call's
 * changes are rolled back before the assertions. Some tests swap the phase-change factory or give
 * the engine a scratch copy table.
 */
#include "PlantFixture.h"
#include "QtMessageGuard.h"

#include "production/ClsProdItens.h"
#include "production/EstadosTrabalho.h"
#include "production/MovimentoProducao.h"
#include "platform/db/DbError.h"
#include "terminal/Principal.h"

#include <QRegularExpression>

#include <memory>

namespace {

class RegisterPiecesTest : public PlantTest
{
protected:
    // A skipped engine returns before the put-in-line, which needs the database that the fixture's
    // SetUp prepares.
    void SetUp() override
    {
        PlantTest::SetUp();
        if (IsSkipped())
            return;
        // A separate engine does the put-in-line, so engine stays null until the first Register.
        ClsProdItens put(Db(), ContextoTrabalhoTerminal());
        ASSERT_TRUE(put.ColocarEncomendaLinha(doc, corte, 0));
    }

    // One registration of a piece line at CORTE as a work screen makes it: a fresh engine,
    // its own transaction.
    bool Register(qint32 line, qint16 op, double qt, qint32 history = -1, qint32 position = 0, qint32 group = 0,
                  qint32 post = 0)
    {
        // A new engine for every call, so nothing from the previous registration, such as its
        // message, carries over into this one.
        engine = std::make_unique<ClsProdItens>(Db(), ContextoTrabalhoTerminal());
        engine->setEventos(&recorder);
        return InTransaction([&] {
            // A post of 0 means CORTE. A history of -1 makes a new registration, while reversals
            // (op 1 with a negative quantity) and reopenings (op 2) pass the id of the entry they
            // correct.
            return engine->RegistarPecaPeca(position, group, doc, post ? post : corte, line, op, Currency(qt), history);
        });
    }
    QString Message() const { return engine->Mensagem(); }
    int PieceState(qint32 line) { return State(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), line); }
    double PieceDone(qint32 line) { return Done(QStringLiteral("WorkPecaLinha"), QStringLiteral("IdWPecaLin"), line); }
    // Counts a piece line's history rows of type 0 for one operation. The tests use op 1 for
    // quantities and op 0 for annulments.
    int Entries(qint32 line, int op)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 0 AND IdTipo = ? AND OpWHT = ?"),
                     {line, op});
    }
    // The piece line's newest history entry, by highest IdWHT. With no entry, MAX gives NULL,
    // which toInt turns into 0.
    qint32 LastEntry(qint32 line)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT MAX(IdWHT) FROM WorkHist WHERE TipoWHT = 0 AND IdTipo = ?"), {line})
            .toInt();
    }

    // Set by Register or directly by a test. Message() reads through it, so one must exist first.
    std::unique_ptr<ClsProdItens> engine;
    // Collects the events raised by each engine that Register builds, in order, and keeps them
    // across calls until a test clears them.
    EventRecorder recorder;
};

// piece1 has Qt 4. Registering 1.5 makes it partial (state 1) and makes both ungrouped cutting
// steps partial. Another 2.5 brings done to 4, so the line is done (state 2), but the step stays
// partial while piece2 and piece3 are open.
TEST_P(RegisterPiecesTest, PartlyThenFullyKeepsHistoryAndRollsTheStepsUp)
{
    ASSERT_TRUE(Register(piece1, 1, 1.5)) << Message().toStdString();
    EXPECT_EQ(PieceState(piece1), 1);
    EXPECT_DOUBLE_EQ(PieceDone(piece1), 1.5);
    EXPECT_EQ(StepState(op1, corte), 1);
    EXPECT_EQ(StepState(op2, corte), 1) << "both production orders are in no group";
    // The first registration also moves the two production orders into production, one phase
    // change each. The second registration finds them already there and changes none.
    EXPECT_EQ(phaseChanges.size(), 2) << "the confirmed orders entered production first";
    EXPECT_TRUE(phaseChanges.first().endsWith(QStringLiteral("1:1->2 2026-12-14")))
        << phaseChanges.first().toStdString();

    // The single history row carries the operation, the quantity, the context's user, a yyyy-MM-dd
    // date and an HH:mm time.
    Recordset entry =
        Db().Query(QStringLiteral("SELECT OpWHT, QtWHT, ControloUser, ControloData, ControloHora FROM WorkHist"));
    ASSERT_EQ(entry.RecordCount(), 1);
    EXPECT_EQ(entry.Int(QStringLiteral("OpWHT")), 1);
    EXPECT_DOUBLE_EQ(entry.Double(QStringLiteral("QtWHT")), 1.5);
    EXPECT_EQ(entry.Text(QStringLiteral("ControloUser")), QStringLiteral("ANA"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$"))
                    .match(entry.Text(QStringLiteral("ControloData")))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
                    .match(entry.Text(QStringLiteral("ControloHora")))
                    .hasMatch());

    ASSERT_TRUE(Register(piece1, 1, 2.5)) << Message().toStdString();
    EXPECT_EQ(PieceState(piece1), 2);
    EXPECT_DOUBLE_EQ(PieceDone(piece1), 4);
    EXPECT_EQ(StepState(op1, corte), 1) << "other lines are still open";
    EXPECT_EQ(StepState(op1, mont), EstadoTrabalho::Espera);
    EXPECT_EQ(phaseChanges.size(), 2) << "orders already in production are not touched again";
}

// Zero is accepted: the line keeps state 0 and still gets a history entry.
TEST_P(RegisterPiecesTest, ZeroLeavesTheQuantityAndWritesAnEntry)
{
    ASSERT_TRUE(Register(piece2, 1, 0)) << Message().toStdString();
    EXPECT_EQ(PieceState(piece2), 0);
    EXPECT_EQ(Entries(piece2, 1), 1);
}

// After 1 of piece1's 4 is registered, at most 3 remains, so 3.0001 is refused. Neither QtFeito
// nor the history moves.
TEST_P(RegisterPiecesTest, QuantitiesOutsideZeroToQtAreRefusedAndLeaveNothing)
{
    ASSERT_TRUE(Register(piece1, 1, 1));
    const QString tooMuch = QStringLiteral("Quantidade indicada superior à que pode ser registada.");
    EXPECT_FALSE(Register(piece1, 1, 3.0001)) << "above what remains";
    EXPECT_EQ(Message(), tooMuch);
    EXPECT_DOUBLE_EQ(PieceDone(piece1), 1);
    EXPECT_EQ(Entries(piece1, 1), 1);

    // A reversal of more than is registered (the line was changed behind the history's back).
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET QtFeito = 0.5 WHERE IdWPecaLin = ?"), {piece1});
    // With QtFeito forced to 0.5, reversing the entry of 1 would leave -0.5. It is refused with
    // the same text.
    EXPECT_FALSE(Register(piece1, 1, -1, LastEntry(piece1))) << "below zero";
    EXPECT_EQ(Message(), tooMuch);
    EXPECT_DOUBLE_EQ(PieceDone(piece1), 0.5);
    EXPECT_EQ(Entries(piece1, 1), 1) << "the entry deleted on the way is back after the rollback";
}

// Annulling (op 0) sets state 3 and writes an annulment entry. Reopening with that entry's id
// removes it and recomputes the state from the quantities, here 1 of 4, which gives state 1. A
// reversal of the quantity entry on a line annulled again removes that entry and the annulment
// too, leaving no history and state 0. Any correction whose entry is gone gives the
// changed-on-another-terminal text.
TEST_P(RegisterPiecesTest, AnnulReverseAndReopenKeepTheHistoryStraight)
{
    ASSERT_TRUE(Register(piece1, 1, 1));
    const qint32 quantityEntry = LastEntry(piece1);

    ASSERT_TRUE(Register(piece1, 0, 0)) << Message().toStdString();
    EXPECT_EQ(PieceState(piece1), 3);
    EXPECT_EQ(Entries(piece1, 0), 1);
    const qint32 annulment = LastEntry(piece1);

    ASSERT_TRUE(Register(piece1, 2, 0, annulment)) << "reopen: " << Message().toStdString();
    EXPECT_EQ(PieceState(piece1), 1) << "back to the state of its quantities";
    EXPECT_EQ(Entries(piece1, 0), 0);
    EXPECT_EQ(Entries(piece1, 1), 1) << "the quantity entry is kept";

    EXPECT_FALSE(Register(piece1, 2, 0, annulment)) << "that entry is gone";
    EXPECT_EQ(Message(), ClsProdItens::TextoAlteradaNoutroTerminal());

    ASSERT_TRUE(Register(piece1, 0, 0));
    ASSERT_TRUE(Register(piece1, 1, -1, quantityEntry)) << "reverse: " << Message().toStdString();
    EXPECT_EQ(PieceState(piece1), 0) << "the reversal undoes the annulment too";
    EXPECT_DOUBLE_EQ(PieceDone(piece1), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE IdTipo = ?"), {piece1}), 0);

    EXPECT_FALSE(Register(piece1, 1, -1, quantityEntry)) << "a second reversal of the same entry";
    EXPECT_EQ(Message(), ClsProdItens::TextoAlteradaNoutroTerminal());
}

// Two terminals show the same history entry; the other one reopens or reverses it first.
// This one's correction then finds the entry gone: it is refused with what happened (not
// that the history could not be written), and nothing of it stays.
TEST_P(RegisterPiecesTest, ACorrectionOfAnEntryAnotherTerminalTookAwayFirstSaysTheLineChangedThere)
{
    struct Case
    {
        const char *what;
        qint16 first; // the registration the entry comes from
        double qt;
        qint16 correction; // and how it is corrected (with the entry's quantity negated)
        int state; // the line's state after the other terminal's correction
    };
    const Case cases[] = {
        {"reopening an annulment", 0, 0, 2, 1},
        {"reversing a quantity", 1, 1, 1, 0},
        {"reversing a registration of nothing", 1, 0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty history and piece1 in line with nothing done.
        Db().Execute(QStringLiteral("DELETE FROM WorkHist"));
        Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 0, QtFeito = 0 WHERE IdWPecaLin = ?"), {piece1});
        // An annulment is made on a line that already has 1 registered, so reopening it lands on
        // state 1.
        if (c.first == 0) {
            ASSERT_TRUE(Register(piece1, 1, 1)) << Message().toStdString();
        }
        ASSERT_TRUE(Register(piece1, c.first, c.qt)) << Message().toStdString();
        const qint32 entry = LastEntry(piece1); // as both screens read it
        const int entries = Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist"));

        // The other terminal's correction is made and checked first, and it removes the entry.
        const Outcome other =
            OnAnotherTerminal([&](ClsProdItens &e) {
                return e.RegistarPecaPeca(0, 0, doc, corte, piece1, c.correction, Currency(-c.qt), entry);
            }).get();
        ASSERT_TRUE(other.done) << other.message.toStdString();
        ASSERT_EQ(PieceState(piece1), c.state);

        // This terminal's identical correction finds the entry gone and is refused. The history
        // keeps one row fewer than before, the one the other terminal removed.
        EXPECT_FALSE(Register(piece1, c.correction, -c.qt, entry));
        EXPECT_EQ(Message(), ClsProdItens::TextoAlteradaNoutroTerminal());
        EXPECT_EQ(PieceState(piece1), c.state) << "as the other terminal left it";
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), entries - 1);
    }
}

// piece1 cannot use an entry of piece2. The reversal fails with the history-insert text, reopening
// with a quantity entry is refused, and piece2's entry survives both.
TEST_P(RegisterPiecesTest, AHistoryEntryOfAnotherLineIsNeverTouched)
{
    ASSERT_TRUE(Register(piece2, 1, 1));
    const qint32 entryOfPiece2 = LastEntry(piece2);
    ASSERT_TRUE(Register(piece1, 1, 1));

    EXPECT_FALSE(Register(piece1, 1, -1, entryOfPiece2));
    EXPECT_EQ(Message(), QStringLiteral("FALHA AO INSERIR REGISTO HISTÓRICO"));
    EXPECT_EQ(Entries(piece2, 1), 1);
    EXPECT_FALSE(Register(piece1, 2, 0, entryOfPiece2)) << "a quantity entry is no annulment";
    EXPECT_EQ(Entries(piece2, 1), 1);
}

// Registering 4 and 2 completes piece1 and piece2. Annulling piece3 also completes it, so both
// cutting steps become done (2), the assembly steps go to 0, and both positions are put in line.
TEST_P(RegisterPiecesTest, TheLastPieceDonePutsTheNextPostInLine)
{
    ASSERT_TRUE(Register(piece1, 1, 4));
    ASSERT_TRUE(Register(piece2, 1, 2));
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), -1);
    ASSERT_TRUE(Register(piece3, 0, 0)) << "annulling the last open line completes the post";
    for (qint32 op : {op1, op2}) {
        EXPECT_EQ(StepState(op, corte), 2);
        EXPECT_EQ(StepState(op, mont), 0);
    }
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 0);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2), 0);
}

// backToWaiting sets the assembly step and every position back to -1 after the post completes. Any
// later move to 0 would then come from the correction under test.
TEST_P(RegisterPiecesTest, ReversalsAndReopeningsNeverAdvance)
{
    auto backToWaiting = [&] {
        Db().Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = -1 WHERE IdWPT = ?"), {mont});
        Db().Execute(QStringLiteral("UPDATE WorkPeca SET Estado = -1"));
    };
    ASSERT_TRUE(Register(piece1, 1, 4));
    ASSERT_TRUE(Register(piece2, 1, 2));
    ASSERT_TRUE(Register(piece3, 1, 1));
    backToWaiting();

    ASSERT_TRUE(Register(piece3, 1, -1, LastEntry(piece3)));
    EXPECT_EQ(StepState(op1, mont), -1) << "after a reversal";

    ASSERT_TRUE(Register(piece3, 1, 1));
    ASSERT_TRUE(Register(piece3, 0, 0));
    backToWaiting();
    // Reopening the annulment brings piece3 back to done, since its quantity 1 still counts, yet
    // the assembly step stays waiting.
    ASSERT_TRUE(Register(piece3, 2, 0, LastEntry(piece3)));
    EXPECT_EQ(PieceState(piece3), 2) << "the reopened line is done again, and the post complete";
    EXPECT_EQ(StepState(op1, mont), -1) << "but a reopening does not advance";
}

// op2's assembly step is Inactivo before the post completes. Completion moves only op1's waiting
// step to 0 and leaves op2's step and pos2 as they were.
TEST_P(RegisterPiecesTest, ANextStepNotWaitingIsLeftAlone)
{
    Db().Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = ? WHERE IdOrdem = ? AND IdWPT = ?"),
                 {int(EstadoTrabalho::Inactivo), op2, mont});
    ASSERT_TRUE(Register(piece1, 1, 4));
    ASSERT_TRUE(Register(piece2, 1, 2));
    ASSERT_TRUE(Register(piece3, 1, 1));
    EXPECT_EQ(StepState(op1, mont), 0);
    EXPECT_EQ(StepState(op2, mont), EstadoTrabalho::Inactivo);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2), -1);
}

// Events are recorded as kind:text. Between the opening and closing events, each of the two
// production orders entering production adds a validation event and a production-date event,
// followed by the history, line and upper-record stages.
TEST_P(RegisterPiecesTest, EventsComeInOrderWithTheirTexts)
{
    ASSERT_TRUE(Register(piece1, 1, 1));
    EXPECT_EQ(
        recorder.events,
        (QStringList {QStringLiteral("1:5"), QStringLiteral("2:Colocar em produção..."),
                      QStringLiteral("3:Validar a mudança de estado."), QStringLiteral("3:Registar data da Produção"),
                      QStringLiteral("3:Validar a mudança de estado."), QStringLiteral("3:Registar data da Produção"),
                      QStringLiteral("2:Verificar se estão em produção..."),
                      QStringLiteral("2:Manutenção do histórico..."), QStringLiteral("2:Actualizar registo..."),
                      QStringLiteral("2:Actualizar registo superiores..."), QStringLiteral("5")}));

    recorder.events.clear();
    // Refusing 99 stops after the line-update stage and skips the upper records, but the closing
    // event is still raised.
    EXPECT_FALSE(Register(piece1, 1, 99));
    EXPECT_EQ(recorder.events,
              (QStringList {QStringLiteral("1:5"), QStringLiteral("2:Colocar em produção..."),
                            QStringLiteral("2:Verificar se estão em produção..."),
                            QStringLiteral("2:Manutenção do histórico..."), QStringLiteral("2:Actualizar registo..."),
                            QStringLiteral("5")}))
        << "a refusal stops the stages, the end is always raised";
}

namespace {

// A phase change whose database fails: with a lost connection or with an ordinary error.
class FailingPhaseChange : public MovimentoProducao
{
public:
    explicit FailingPhaseChange(bool lost)
        : m_lost(lost)
    {
    }
    // Every call throws instead of answering. m_lost chooses both the connection-lost flag and the
    // SQLSTATE that goes with it.
    bool MudaSituacaoFase(qint32, qint32, qint32, qint32, qint32, qint32, const QDate &, bool, bool) override
    {
        throw DbError(QStringLiteral("server gone"), m_lost ? QStringLiteral("08006") : QStringLiteral("23505"), -1,
                      m_lost);
    }
    // An empty text, since the failure travels in the exception.
    QString MsgErro() const override { return {}; }

private:
    // Chooses between the lost-connection error and the ordinary error.
    bool m_lost;
};

} // namespace

// With a lost connection, the DbError escapes Register with IsConnectionLost true. Any other error
// is caught and turned into false. Either way the engine has already set an (ER) text that carries
// the server's message. The closing event is raised, and piece1 keeps 0 done.
TEST_P(RegisterPiecesTest, ALostConnectionReachesTheCallerAndAnyOtherErrorIsAnErText)
{
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "lost connection" : "other error");
        // The engine that Register builds gets this failing phase change from the factory.
        MovimentoProducao::DefineFabrica([lost](Connection &, clsMoveStockEventos *, const ContextoTrabalho &) {
            return std::make_unique<FailingPhaseChange>(lost);
        });
        recorder.events.clear();
        bool thrownLost = false;
        bool answer = false;
        try {
            answer = Register(piece1, 1, 1);
        } catch (const DbError &e) {
            thrownLost = e.IsConnectionLost();
        }
        EXPECT_EQ(thrownLost, lost);
        EXPECT_FALSE(answer);
        EXPECT_TRUE(Message().startsWith(QStringLiteral("(ER)"))) << Message().toStdString();
        EXPECT_TRUE(Message().contains(QStringLiteral("server gone"))) << Message().toStdString();
        EXPECT_EQ(recorder.events.last(), QStringLiteral("5")) << "the end is raised either way";
        EXPECT_EQ(PieceDone(piece1), 0.0);
    }
}

TEST_P(RegisterPiecesTest, RefusalsOfBadInput)
{
    // A second post of type 1 with one position of line1 and one piece line under it. This gives a
    // piece line that belongs to a position.
    const qint32 post1 = AddPost(QStringLiteral("PECAS"), 1);
    const qint32 position = AddPosition(doc, line1, post1, 1, 1, 0);
    const qint32 pieceOfPosition = AddPieceLine(doc, post1, 1, 1, position, 0, 0);
    struct Case
    {
        const char *name;
        qint32 line, position, group, post;
        qint16 op;
        double qt;
        QString message;
    };
    const QString tooMuch = QStringLiteral("Quantidade indicada superior à que pode ser registada.");
    const Case cases[] = {
        {"unknown line", piece1 + 1000, 0, 0, corte, 1, 1, tooMuch},
        {"unknown line annulled", piece1 + 1000, 0, 0, corte, 0, 0,
         QStringLiteral("FALHA AO ANULAR LINHA DA TABELA TIPO 1")},
        {"line of another post", piece1, 0, 0, mont, 1, 1, tooMuch},
        {"line of another group", piece1, 0, 4, corte, 1, 1, tooMuch},
        {"line of another position", pieceOfPosition, position + 1, 0, post1, 1, 1, tooMuch},
        {"a position and a group at once", pieceOfPosition, position, 3, post1, 1, 1,
         QStringLiteral("Grupo de Peças com ligação superior")},
        {"unknown operation", piece1, 0, 0, corte, 7, 1, QStringLiteral("Operação inválida.")},
    };
    // Each bad input must fail with its own message and leave no history and no line done or
    // changed in state. An unknown line, or a line of another post, group or position, finds
    // nothing to register, so it gets the too-much text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Register(c.line, c.op, c.qt, -1, c.position, c.group, c.post));
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE QtFeito <> 0 OR Estado > 0")), 0);
    }
}

// With refuseChange set, the phase change is refused, and its reason appears after the order's
// name. Later, op2 is taken out of production, and then every phase is set to situation 2. Each
// case refuses the registration before any history is written.
TEST_P(RegisterPiecesTest, OrdersThatCannotEnterProductionRefuseTheRegistration)
{
    refuseChange = true;
    EXPECT_FALSE(Register(piece1, 1, 1));
    EXPECT_EQ(Message(), QStringLiteral("Falha ao alterar estado da ordem [OP1]\r\n(Fase bloqueada.)"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);

    refuseChange = false;
    // Only op2 changes, so the check that all orders are in production fails for this one order.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0 WHERE IdOrdem = ?"), {op2});
    EXPECT_FALSE(Register(piece1, 1, 1));
    EXPECT_EQ(Message(), QStringLiteral("Existem ordens que não estão em produção"));

    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 1 WHERE IdOrdem = ?"), {op2});
    // With every phase at situation 2, no associated order is left to put in production.
    Db().Execute(QStringLiteral("UPDATE OrdemFase SET SituacaoFase = 2"));
    EXPECT_FALSE(Register(piece1, 1, 1));
    EXPECT_EQ(Message(), QStringLiteral("Não existem ordens associadas para colocar em produção."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);
}

// A scratch copy of WorkPecaLinha receives each change the engine makes to a line. After 2 of
// piece2's 2 are registered, the copy shows state 2 and QtFeito 2. After piece3 is annulled, the
// copy shows state 3.
TEST_P(RegisterPiecesTest, TheScratchCopyFollowsEveryChangeOfTheLine)
{
    Db().Execute(
        QStringLiteral("CREATE TABLE Z_WorkPecaLinha_7 (IdWPecaLin INTEGER, IdGrp INTEGER, IdDoc INTEGER, "
                       "IdWPT INTEGER, IdWPeca INTEGER, Estado INTEGER, Qt NUMERIC(19,4), QtFeito NUMERIC(19,4))"));
    Db().Execute(
        QStringLiteral("INSERT INTO Z_WorkPecaLinha_7 SELECT IdWPecaLin, IdGrp, IdDoc, IdWPT, IdWPeca, Estado, Qt, "
                       "QtFeito FROM WorkPecaLinha"));
    auto copyOf = [&](const char *column, qint32 line) {
        return Db().Scalar(
            QStringLiteral("SELECT %1 FROM Z_WorkPecaLinha_7 WHERE IdWPecaLin = ?").arg(QLatin1String(column)), {line});
    };
    // No product copy, only the piece-line copy, whose name is given by TabelaPecas.
    engine = std::make_unique<ClsProdItens>(
        Db(), ContextoTrabalhoTerminal(),
        ClsProdItens::Copias {.TabelaProduto = {}, .TabelaPecas = QStringLiteral("Z_WorkPecaLinha_7")});
    ASSERT_TRUE(engine->RegistarPecaPeca(0, 0, doc, corte, piece2, 1, Currency(2.0), -1)) << Message().toStdString();
    EXPECT_EQ(copyOf("Estado", piece2).toInt(), 2);
    EXPECT_DOUBLE_EQ(copyOf("QtFeito", piece2).toDouble(), 2);
    ASSERT_TRUE(engine->RegistarPecaPeca(0, 0, doc, corte, piece3, 0, Currency(), -1));
    EXPECT_EQ(copyOf("Estado", piece3).toInt(), 3);

    // A copy name that is not a plain table name makes the registration fail with the REGISTAR
    // PEÇA label. RecordedQtMessages, filtered on that label, must have caught exactly that
    // message in the Qt log.
    engine = std::make_unique<ClsProdItens>(
        Db(), ContextoTrabalhoTerminal(),
        ClsProdItens::Copias {.TabelaProduto = {}, .TabelaPecas = QStringLiteral("Z_x; DROP TABLE WorkHist")});
    const RecordedQtMessages logged(QStringLiteral("(ER)REGISTAR PEÇA:"));
    EXPECT_FALSE(engine->RegistarPecaPeca(0, 0, doc, corte, piece1, 1, Currency(1.0), -1));
    EXPECT_TRUE(Message().startsWith(QStringLiteral("(ER)REGISTAR PEÇA:"))) << Message().toStdString();
    EXPECT_EQ(logged.Messages(), QStringList {Message()}) << "the engine's failure in its log";
}

VORTA_INSTANTIATE_ENGINES(RegisterPiecesTest);

} // namespace
