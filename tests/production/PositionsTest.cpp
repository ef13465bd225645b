/*
 * Tests, for each database engine, how positions are registered at the final post MONT. It covers
 * production registrations (RegistarPoduto) and shipping ones (RegistoSimplesProduto), annulments
 * and reopenings tied to history entries, refusals that must leave WorkHist and WorkPeca
 * untouched, a correction another terminal made first, and scratch copies of the position and
 * piece tables given to the engine. SetUp puts the customer order in line at MONT after moving
 * every production order to state 3. Each Register builds a fresh engine and runs one call in a
 * transaction that commits on true, so Message() reads that call's text.
 */
#include "PlantFixture.h"

#include "production/ClsProdItens.h"
#include "production/EstadosTrabalho.h"

#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "terminal/Principal.h"

#include <QMap>

namespace {

class PositionsTest : public PlantTest
{
protected:
    void SetUp() override
    {
        PlantTest::SetUp();
        if (IsSkipped())
            return;
        // State 3 is a state the registrations accept; RefusalsLeaveNothingBehind sets op2 to 0 to
        // show that any other state is refused.
        Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
        ClsProdItens put(Db(), ContextoTrabalhoTerminal());
        // The 2 matches the type MONT is made with; afterwards every position is at state 0 with
        // nothing done, which the refusal test checks for.
        ASSERT_TRUE(put.ColocarEncomendaLinha(doc, mont, 2));
    }

    // `op` is 1 to register a quantity, 0 to annul and 2 to reopen; a correction names its history
    // entry in `history`, and -1 names none. An `order` of 0 stands for the fixture's customer
    // order.
    bool Register(qint32 line, qint32 position, qint16 op, double qt, qint32 history = -1, bool shipping = false,
                  qint32 order = 0)
    {
        // A new engine per call, kept in `engine`, so Message() gives this call's text; calling
        // Message() before any Register would dereference an empty pointer.
        engine = std::make_unique<ClsProdItens>(Db(), ContextoTrabalhoTerminal());
        return InTransaction([&] {
            return shipping
                ? engine->RegistoSimplesProduto(order ? order : doc, line, mont, position, op, Currency(qt), history)
                : engine->RegistarPoduto(order ? order : doc, line, mont, position, op, Currency(qt), history);
        });
    }
    QString Message() const { return engine->Mensagem(); }
    int PositionState(qint32 p) { return State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), p); }
    QString ShippingDate(qint32 p)
    {
        return Db().Scalar(QStringLiteral("SELECT DataExp FROM WorkPeca WHERE IdWPeca = ?"), {p}).toString();
    }
    // Newest type-1 history entry of the position, which a correction must name; with no entry,
    // MAX is NULL and toInt gives 0.
    qint32 LastEntry(qint32 p)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT MAX(IdWHT) FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ?"), {p})
            .toInt();
    }
    // The server's own date text, in the form the shipping date is compared with.
    QString TodayText()
    {
        return Db().Scalar(QStringLiteral("SELECT ") + cls2004MotorSQL::For(Db()).ServerDateText()).toString();
    }

    std::unique_ptr<ClsProdItens> engine;
};

TEST_P(PositionsTest, AProductionRegistrationCopiesThePositionStateOntoItsSteps)
{
    // A second production order on line1 with its own MONT step, so the test can see the state
    // copied to every step of that line and to none of line2's.
    const qint32 sameLine = AddProductionOrder(doc, line1, 3);
    AddStep(sameLine, mont, 1, 0, 2);

    // Registering 1 of pos1's Qt 2 leaves the position partly done, state 1.
    ASSERT_TRUE(Register(line1, pos1, 1, 1)) << Message().toStdString();
    EXPECT_EQ(PositionState(pos1), 1);
    EXPECT_EQ(StepState(op1, mont), 1);
    EXPECT_EQ(StepState(sameLine, mont), 1);
    EXPECT_EQ(StepState(op2, mont), 0);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ? AND OpWHT = 1"), {pos1}),
        1);

    // Annulling (op 0, qt 0) moves the position to 3.
    ASSERT_TRUE(Register(line1, pos1, 0, 0));
    EXPECT_EQ(PositionState(pos1), 3);
    EXPECT_EQ(StepState(op1, mont), 3) << "an annulled position annuls its step";

    // Reopening names the annulment's entry and brings back the state before it.
    ASSERT_TRUE(Register(line1, pos1, 2, 0, LastEntry(pos1))) << Message().toStdString();
    EXPECT_EQ(PositionState(pos1), 1);
    EXPECT_EQ(StepState(op1, mont), 1);
}

TEST_P(PositionsTest, TheLastPositionDoneLeavesTheFinalPostWithNothingToAdvance)
{
    // pos1 is done with 2 of 2 and pos2 with 1 of 1, so every position at MONT is finished and
    // both steps end at 2.
    ASSERT_TRUE(Register(line1, pos1, 1, 2));
    ASSERT_TRUE(Register(line2, pos2, 1, 1)) << Message().toStdString();
    EXPECT_EQ(StepState(op1, mont), 2);
    EXPECT_EQ(StepState(op2, mont), 2);
}

TEST_P(PositionsTest, RefusalsLeaveNothingBehind)
{
    struct Case
    {
        const char *name;
        qint32 line, position, order;
        qint16 op;
        double qt;
        QString message;
    };
    const QString tooMuch = QStringLiteral("Quantidade indicada superior à que pode ser registada.");
    // pos1 has Qt 2, so 2.5 is too much; an unknown line, order or a position of another line
    // finds nothing left to register and gets the same text.
    const Case cases[] = {
        {"above Qt", line1, pos1, 0, 1, 2.5, tooMuch},
        {"below zero", line1, pos1, 0, 1, -0.5, QStringLiteral("FALHA AO INSERIR REGISTO HISTÓRICO")},
        {"unknown line", 999, pos1, 0, 1, 1, tooMuch},
        {"position of another line", line2, pos1, 0, 1, 1, tooMuch},
        {"unknown position annulled", line1, pos1 + 100, 0, 0, 0, QStringLiteral("Falha ao anular esta posição!")},
        {"unknown order", line1, pos1, 999, 1, 1, tooMuch},
        {"reopen without annulment", line1, pos1, 0, 2, 0, QStringLiteral("FALHA AO INSERIR REGISTO HISTÓRICO")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs on a fresh engine and must write neither a history row nor a state or
        // quantity on any position.
        EXPECT_FALSE(Register(c.line, c.position, c.op, c.qt, -1, false, c.order));
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE Estado <> 0 OR QtFeito <> 0")), 0);
    }

    // With op2 in state 0 even a registration on line1 is refused; `Register` itself takes nothing
    // from op2.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0 WHERE IdOrdem = ?"), {op2});
    EXPECT_FALSE(Register(line1, pos1, 1, 1));
    EXPECT_EQ(Message(), QStringLiteral("Existem ordens em estado inválido para esta operação"));
}

// The other terminal reopened (or reversed) the position's entry first: this one's
// correction is refused with what happened, in both variants, and writes nothing.
TEST_P(PositionsTest, ACorrectionOfAnEntryAnotherTerminalTookAwayFirstSaysTheLineChangedThere)
{
    for (const bool shipping : {false, true}) {
        // op 0 annuls and is then corrected by a reopening (2); op 1 registers 1 and is then
        // corrected by a reversal (1, quantity -1).
        for (const qint16 op : {qint16(0), qint16(1)}) {
            SCOPED_TRACE(std::string(shipping ? "shipping " : "production ") + (op == 0 ? "reopen" : "reversal"));
            // Each pass starts from an empty history and pos1 back at state 0 with nothing done.
            Db().Execute(QStringLiteral("DELETE FROM WorkHist"));
            Db().Execute(QStringLiteral("UPDATE WorkPeca SET Estado = 0, QtFeito = 0 WHERE IdWPeca = ?"), {pos1});
            const double qt = op == 0 ? 0 : 1;
            ASSERT_TRUE(Register(line1, pos1, op, qt, -1, shipping)) << Message().toStdString();
            const qint32 entry = LastEntry(pos1);
            const qint16 correction = op == 0 ? 2 : 1;
            // The other terminal commits the same correction on the same entry first; that leaves
            // no history row, so the count of 0 below also shows this terminal wrote none.
            const Outcome other =
                OnAnotherTerminal([&](ClsProdItens &e) {
                    return shipping ? e.RegistoSimplesProduto(doc, line1, mont, pos1, correction, Currency(-qt), entry)
                                    : e.RegistarPoduto(doc, line1, mont, pos1, correction, Currency(-qt), entry);
                }).get();
            ASSERT_TRUE(other.done) << other.message.toStdString();

            EXPECT_FALSE(Register(line1, pos1, correction, -qt, entry, shipping));
            EXPECT_EQ(Message(), ClsProdItens::TextoAlteradaNoutroTerminal());
            EXPECT_EQ(PositionState(pos1), 0);
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);
        }
    }
}

TEST_P(PositionsTest, TheShippingVariantStampsAndClearsTheShippingDate)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0")); // production orders are not looked at
    const QString today = TodayText();

    // An annulment with nothing shipped sets state 3 and no date; the reopening then clears it for
    // the next step.
    ASSERT_TRUE(Register(line1, pos1, 0, 0, -1, true)) << Message().toStdString();
    EXPECT_EQ(PositionState(pos1), 3);
    EXPECT_EQ(ShippingDate(pos1), QString()) << "nothing shipped: no date";
    ASSERT_TRUE(Register(line1, pos1, 2, 0, LastEntry(pos1), true));

    // Order 555 does not exist, yet the shipping variant accepts it.
    ASSERT_TRUE(Register(line1, pos1, 1, 1, -1, true, 555)) << "the order is not used";
    EXPECT_EQ(PositionState(pos1), 1);
    EXPECT_EQ(ShippingDate(pos1), today);
    EXPECT_EQ(StepState(op1, mont), 0) << "no step is touched";

    ASSERT_TRUE(Register(line1, pos1, 0, 0, -1, true));
    EXPECT_EQ(PositionState(pos1), 3);
    EXPECT_EQ(ShippingDate(pos1), today) << "something shipped keeps its date";

    // The entry of the quantity 1 shipped, looked up by operation so the annulment's entry is not
    // taken.
    const qint32 quantityEntry =
        Db().Scalar(QStringLiteral("SELECT IdWHT FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ? AND OpWHT = 1"), {pos1})
            .toInt();
    // Reversing that quantity returns the position to 0 and clears the date even after the
    // annulment.
    ASSERT_TRUE(Register(line1, pos1, 1, -1, quantityEntry, true)) << Message().toStdString();
    EXPECT_EQ(PositionState(pos1), 0);
    EXPECT_EQ(ShippingDate(pos1), QString());
}

TEST_P(PositionsTest, TheScratchCopyOfPositionsFollows)
{
    // The copy holds WorkPeca's columns and rows; an empty TabelaPecas leaves the piece table
    // unreplaced.
    Db().Execute(
        QStringLiteral("CREATE TABLE Z_WorkPeca_3 (IdWPeca INTEGER, IdDoc INTEGER, IdLinha INTEGER, IdWPT INTEGER, "
                       "Estado INTEGER, Qt NUMERIC(19,4), QtFeito NUMERIC(19,4), DataExp VARCHAR(10))"));
    Db().Execute(
        QStringLiteral("INSERT INTO Z_WorkPeca_3 SELECT IdWPeca, IdDoc, IdLinha, IdWPT, Estado, Qt, QtFeito, DataExp "
                       "FROM WorkPeca"));
    ClsProdItens e(Db(), ContextoTrabalhoTerminal(),
                   {.TabelaProduto = QStringLiteral("Z_WorkPeca_3"), .TabelaPecas = {}});
    ASSERT_TRUE(e.RegistarPoduto(doc, line1, mont, pos1, 1, Currency(2.0), -1)) << e.Mensagem().toStdString();
    // Registering 2 of Qt 2 shows as state 2 in the copy.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Estado FROM Z_WorkPeca_3 WHERE IdWPeca = ?"), {pos1}).toInt(), 2);
    ASSERT_TRUE(e.RegistoSimplesProduto(doc, line2, mont, pos2, 0, Currency(), -1));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Estado FROM Z_WorkPeca_3 WHERE IdWPeca = ?"), {pos2}).toInt(), 3);
}

// The copies of a work screen are named after their tables ("Z_WorkPeca_3" holds "WorkPeca",
// "WorkPeca" begins "WorkPecaLinha"): each copy takes its own table's changes and nothing
// else, whichever registration runs.
TEST_P(PositionsTest, EachScratchCopyFollowsItsOwnTableOnly)
{
    {
        ClsProdItens put(Db(), ContextoTrabalhoTerminal());
        // Puts the order in line at CORTE too, so piece1 can be registered there.
        ASSERT_TRUE(put.ColocarEncomendaLinha(doc, corte, 0)) << put.Mensagem().toStdString();
    }
    Db().Execute(QStringLiteral("CREATE TABLE Z_WorkPeca_3 (IdWPeca INTEGER, IdDoc INTEGER, IdLinha INTEGER, "
                                "IdWPT INTEGER, Estado INTEGER, Qt NUMERIC(19,4), QtFeito NUMERIC(19,4), "
                                "DataExp VARCHAR(10))"));
    Db().Execute(QStringLiteral("INSERT INTO Z_WorkPeca_3 SELECT IdWPeca, IdDoc, IdLinha, IdWPT, Estado, Qt, QtFeito, "
                                "DataExp FROM WorkPeca"));
    Db().Execute(QStringLiteral("CREATE TABLE Z_WorkPecaLinha_7 (IdWPecaLin INTEGER, IdGrp INTEGER, IdDoc INTEGER, "
                                "IdWPT INTEGER, IdWPeca INTEGER, Estado INTEGER, Qt NUMERIC(19,4), "
                                "QtFeito NUMERIC(19,4))"));
    Db().Execute(QStringLiteral("INSERT INTO Z_WorkPecaLinha_7 SELECT IdWPecaLin, IdGrp, IdDoc, IdWPT, IdWPeca, "
                                "Estado, Qt, QtFeito FROM WorkPecaLinha"));
    // "state done" of every row of a table, by key.
    const auto rows = [&](const QString &table, const QString &key) {
        QMap<qint32, QString> r;
        for (Recordset rs = Db().Query(QStringLiteral("SELECT %1, Estado, QtFeito FROM %2").arg(key, table));
             !rs.IsEOF(); rs.MoveNext())
            r.insert(rs.Int(key),
                     rs.Text(QStringLiteral("Estado")) + u' ' +
                         QString::number(TextoParaValor(rs.Text(QStringLiteral("QtFeito"))).toDouble()));
        return r;
    };
    // A key absent from `before` compares as an empty text, so a new row counts as changed.
    const auto changed = [](const QMap<qint32, QString> &before, const QMap<qint32, QString> &after) {
        QList<qint32> ids;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                ids << it.key();
        return ids;
    };
    const QString positions = QStringLiteral("IdWPeca"), pieces = QStringLiteral("IdWPecaLin");
    const auto positionsCopy = rows(QStringLiteral("Z_WorkPeca_3"), positions);
    const auto piecesCopy = rows(QStringLiteral("Z_WorkPecaLinha_7"), pieces);

    ClsProdItens e(
        Db(), ContextoTrabalhoTerminal(),
        {.TabelaProduto = QStringLiteral("Z_WorkPeca_3"), .TabelaPecas = QStringLiteral("Z_WorkPecaLinha_7")});
    // Registering 4 of piece1's Qt 4, then 2 of pos1's Qt 2: each copy must change in that one row
    // and end equal to its own table.
    ASSERT_TRUE(InTransaction([&] { return e.RegistarPecaPeca(0, 0, doc, corte, piece1, 1, Currency(4.0), -1); }))
        << e.Mensagem().toStdString();
    ASSERT_TRUE(InTransaction([&] { return e.RegistarPoduto(doc, line1, mont, pos1, 1, Currency(2.0), -1); }))
        << e.Mensagem().toStdString();

    EXPECT_EQ(changed(piecesCopy, rows(QStringLiteral("Z_WorkPecaLinha_7"), pieces)), QList<qint32> {piece1});
    EXPECT_EQ(rows(QStringLiteral("Z_WorkPecaLinha_7"), pieces).value(piece1),
              rows(QStringLiteral("WorkPecaLinha"), pieces).value(piece1));
    EXPECT_EQ(changed(positionsCopy, rows(QStringLiteral("Z_WorkPeca_3"), positions)), QList<qint32> {pos1});
    EXPECT_EQ(rows(QStringLiteral("Z_WorkPeca_3"), positions).value(pos1),
              rows(QStringLiteral("WorkPeca"), positions).value(pos1));

    // A statement on WorkPeca that also reads WorkPecaLinha: the copy's run changes the copy
    // of WorkPeca and still reads WorkPecaLinha itself (replacing the table's name inside
    // the text made it read "Z_WorkPeca_3Linha").
    const auto positionsBefore = rows(QStringLiteral("Z_WorkPeca_3"), positions);
    const auto piecesBefore = rows(QStringLiteral("Z_WorkPecaLinha_7"), pieces);
    // The fragment updates WorkPeca and reads WorkPecaLinha; the returned count of 1 and the
    // checks below show the copy of WorkPeca changed at pos2 while the piece copy stayed as it
    // was.
    EXPECT_EQ(ClsProdItens::ActualizarComCopia(Db(), QStringLiteral("WorkPeca"), QStringLiteral("Z_WorkPeca_3"),
                                               QStringLiteral("Estado = 3 WHERE IdWPeca = ? AND (SELECT COUNT(*) "
                                                              "FROM WorkPecaLinha WHERE IdWPecaLin = ?) = 1"),
                                               {pos2, piece1}),
              1);
    EXPECT_EQ(changed(positionsBefore, rows(QStringLiteral("Z_WorkPeca_3"), positions)), QList<qint32> {pos2});
    EXPECT_EQ(rows(QStringLiteral("Z_WorkPeca_3"), positions).value(pos2),
              rows(QStringLiteral("WorkPeca"), positions).value(pos2));
    EXPECT_TRUE(rows(QStringLiteral("Z_WorkPeca_3"), positions).value(pos2).startsWith(u'3'));
    EXPECT_EQ(rows(QStringLiteral("Z_WorkPecaLinha_7"), pieces), piecesBefore);
}

// Runs every test above once per engine the instantiation covers.
VORTA_INSTANTIATE_ENGINES(PositionsTest);

} // namespace
