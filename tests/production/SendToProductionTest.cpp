/*
 * Tests how ClsProdItens sends customer orders to production, takes them or single lines back out,
 * sends production groups and direct orders, and refuses bad sends. SetUp clears the work tables
 * and builds one four-line order whose two production orders share a four-post route. It then
 * creates the engine and points its events at a recorder. Each test calls the engine inside
 * InTransaction and compares what it wrote against expected texts. Rows turns query results into
 * sorted "a|b|c" lines, so row order never matters. The phase map links each production order to
 * its phase, so AddOrderFor must run before AddPiece for the same order.
 */
#include "PlantFixture.h"

#include "production/ClsProdItens.h"
#include "production/EstadosTrabalho.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "terminal/Principal.h"

#include <QHash>

#include <functional>
#include <optional>

namespace {

// A customer order of four lines: product A (with a text line after it) and product B made
// by production orders over the route CORTE -> MONT -> TEMP -> EXPED, and an accessory
// that goes straight to EXPED. The cut lists share one piece, so CORTE sums it.
class SendTest : public PlantTest
{
protected:
    // Nothing after the base SetUp runs when it marks the test skipped, so no test body should
    // rely on these ids without the same guard.
    void SetUp() override
    {
        PlantTest::SetUp();
        if (IsSkipped())
            return;
        // The standard plant's work rows are not ours.
        for (const char *table : {"WorkOrdem", "WorkPeca", "WorkPecaLinha"})
            Db().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // The engine is emplaced only here because it needs the database and work context that the
        // base SetUp provides.
        engine.emplace(Db(), WorkContext());
        // The first test checks the recorder for the "2:Colocar Encomenda em Linha" event.
        engine->setEventos(&recorder);

        // The second argument to AddPost matches the type the send writes for that post: TEMP gets
        // Tipo and TipoWork 1 and EXPED gets 2, as the first test expects.
        temp = AddPost(QStringLiteral("TEMP"), 1);
        exped = AddPost(QStringLiteral("EXPED"), 2);
        // The list order becomes the route's step order: CORTE 1, MONT 2, TEMP 3, EXPED 4, which
        // the tests read back as OrdWork.
        route = AddRoute({corte, mont, temp, exped});
        // The second argument is TipoProdProduto. The MDF material and the accessory are 0, and
        // the two made products are 1.
        material = AddProduct(QStringLiteral("MDF"), 0);
        productA = AddProduct(QStringLiteral("ROUPEIRO"), 1);
        productB = AddProduct(QStringLiteral("COMODA"), 1);
        accessory = AddProduct(QStringLiteral("PUXADOR"), 0);

        order = AddCustomerOrder(QStringLiteral("ENC 7"));
        lineA = AddLine(order, 1, productA, QStringLiteral("Roupeiro 2 portas"), 2);
        AddLine(order, 2, 0, QStringLiteral("Lacado branco"), 0);
        lineB = AddLine(order, 3, productB, QStringLiteral("Cómoda"), 1);
        // The accessory line names EXPED as its post (IdCCustoLinhaDoc) and has no production
        // order.
        lineC = AddLine(order, 4, accessory, QStringLiteral("Puxador"), 5, exped);
        // State 1 is the EstadoOrdem a send accepts. The refused-send cases show 0 gives "ordens
        // em aberto" and 2 gives the "não permitem o envio" message.
        opA = AddOrderFor(order, lineA, 1);
        opB = AddOrderFor(order, lineB, 1);
        // Piece 1 appears in both production orders (2 here and 1 for B), so the whole send
        // expects one CORTE row with Qt 3.
        AddPiece(opA, 1, 2, 600, 400);
        // Piece 2 has allowance 2 and edge 1, and the first test expects it with CompFaseIn 300
        // but CompCorte 301.
        AddPiece(opA, 2, 4, 300, 400, 2, 1);
        AddPiece(opB, 1, 1, 600, 400);
    }

    // Inserts a WorkFL header and then one WorkFLPT row per post, with OrdWFLPT counting up from 1
    // in list order.
    qint32 AddRoute(const QList<qint32> &posts)
    {
        const qint32 id = qint32(Db().InsertReturningId(QStringLiteral("INSERT INTO WorkFL (DescWFL) VALUES ('R')"), {},
                                                        QStringLiteral("IdWFL")));
        int step = 0;
        for (qint32 post : posts)
            Db().Execute(
                QStringLiteral("INSERT INTO WorkFLPT (IdWFL, IdWPT, OrdWFLPT, NotasWFLPT) VALUES (?, ?, ?, '')"),
                {id, post, ++step});
        return id;
    }
    // The reference is used as both code and description. The produced flag is stored in
    // TipoProdProduto.
    qint32 AddProduct(const QString &ref, int produced)
    {
        return qint32(
            Db().InsertReturningId(QStringLiteral("INSERT INTO Produto (RefProduto, DescProduto, TipoProdProduto) "
                                                  "VALUES (?, ?, ?)"),
                                   {ref, ref, produced}, QStringLiteral("IdProduto")));
    }
    // The processed value goes to JaProcDoc. The direct-order test sets it to 2 to make removal
    // fail.
    qint32 AddCustomerOrder(const QString &number, int processed = 0)
    {
        return qint32(
            Db().InsertReturningId(QStringLiteral("INSERT INTO Documento (DataCarga, TxtNumDocumento, JaProcDoc) "
                                                  "VALUES ('2026-12-20', ?, ?)"),
                                   {number, processed}, QStringLiteral("IDDocumento")));
    }
    // The post goes to IdCCustoLinhaDoc, where 0 means no post. A product of 0 makes a text-only
    // line.
    qint32 AddLine(qint32 idDoc, int number, qint32 product, const QString &text, double qt, qint32 post = 0)
    {
        return qint32(Db().InsertReturningId(
            QStringLiteral(
                "INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, DesProduto, QuantLinhaDoc, "
                "IdCCustoLinhaDoc) VALUES (?, ?, ?, ?, ?, ?)"),
            {idDoc, number, product, text, qt, post}, QStringLiteral("IdLinhaDoc")));
    }
    // Creates a production order in the given state and gives it a route, the fixture route unless
    // withRoute is 0 or more. It sets SetWorkOrdem to 1 and StatusOrdem to 0, the not-yet-sent
    // value the tests reset to before a re-send. It also records phase 1 in the phase map.
    qint32 AddOrderFor(qint32 idDoc, qint32 line, int state, qint32 withRoute = -1)
    {
        const qint32 op = AddProductionOrder(idDoc, line, state);
        Db().Execute(
            QStringLiteral("UPDATE OrdemProducao SET IdWFL = ?, SetWorkOrdem = 1, StatusOrdem = 0 WHERE IdOrdem = ?"),
            {withRoute < 0 ? route : withRoute, op});
        phase[op] = AddPhase(op, 1);
        return op;
    }
    // Adds one cut-list row (TipoFaseIN 1) of the MDF material to the order's phase, with
    // AltuFaseIn fixed at 18. A production order missing from the phase map gets IdFase 0 through
    // QHash::value.
    void AddPiece(qint32 op, qint32 piece, double qt, double length, double width, double allowance = 0,
                  double edge = 0)
    {
        Db().Execute(
            QStringLiteral(
                "INSERT INTO OrdemFase_In (IdFase, IdProduto, IdPeca, TipoFaseIN, QtuFaseIN, CompFaseIn, "
                "LargFaseIn, AltuFaseIn, tCFaseIn, OrC1FaseIn, ObsIN) VALUES (?, ?, ?, 1, ?, ?, ?, 18, ?, ?, '')"),
            {phase.value(op), material, piece, qt, length, width, allowance, edge});
    }

    // Rows of a query as "a|b|c" texts, sorted.
    QStringList Rows(const QString &sql, const QVariantList &values = {})
    {
        Recordset r = Db().Query(sql, values);
        QStringList rows;
        for (; !r.IsEOF(); r.MoveNext()) {
            QStringList fields;
            for (int c = 0; c < r.FieldCount(); ++c) {
                // Any field that parses as a double is printed again with QString::number, so a
                // stored 600.0 compares equal to "600". Non-numeric text such as "Cómoda" stays as
                // it is.
                bool number = false;
                const double d = r.Text(c).toDouble(&number);
                fields << (number ? QString::number(d) : r.Text(c));
            }
            rows << fields.join(QLatin1Char('|'));
        }
        // Sorting makes the result independent of database row order, so expected lists must be
        // sorted the same way before comparing.
        rows.sort();
        return rows;
    }
    // Counts every work row that belongs to the order. WorkOrdem has no IdDoc, so it is matched
    // through the production orders whose IdEntidade is the order. A result of 0 means the order
    // left nothing in the three tables.
    int WorkRows(qint32 idDoc)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ?"), {idDoc}) +
            Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdDoc = ?"), {idDoc}) +
            Count(QStringLiteral("SELECT COUNT(*) FROM WorkOrdem WHERE IdOrdem IN "
                                 "(SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = ?)"),
                  {idDoc});
    }

    // The engine is optional so it can be built in SetUp, after the base fixture has a database.
    std::optional<ClsProdItens> engine;
    EventRecorder recorder;
    qint32 temp = 0, exped = 0, route = 0;
    qint32 material = 0, productA = 0, productB = 0, accessory = 0;
    qint32 order = 0, lineA = 0, lineB = 0, lineC = 0, opA = 0, opB = 0;
    // Maps each production order id to the phase that AddOrderFor created for it.
    QHash<qint32, qint32> phase;
};

TEST_P(SendTest, SendingAWholeOrderGeneratesItsRoutesPositionsAndPieces)
{
    // The third argument true sends the whole order with priority 7.
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, true); }))
        << engine->Mensagem().toStdString();

    // Both production orders are expected to be marked sent (StatusOrdem 1) and to carry priority
    // 7 in IdWPrio.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdOrdem, StatusOrdem, IdWPrio FROM OrdemProducao WHERE IdEntidade = ?"), {order}),
        (QStringList {QStringLiteral("%1|1|7").arg(opA), QStringLiteral("%1|1|7").arg(opB)}));

    // The first post of each route is in line; every later step waits for the advance.
    QStringList steps;
    for (qint32 op : {opA, opB}) {
        // Expected row: order, post, step, EstadoWork, TipoWork. CORTE is step 1 with state 0, and
        // MONT, TEMP and EXPED are steps 2 to 4 with state -1.
        steps << QStringLiteral("%1|%2|1|0|0").arg(op).arg(corte) << QStringLiteral("%1|%2|2|-1|2").arg(op).arg(mont)
              << QStringLiteral("%1|%2|3|-1|1").arg(op).arg(temp) << QStringLiteral("%1|%2|4|-1|2").arg(op).arg(exped);
    }
    steps.sort();
    EXPECT_EQ(Rows(QStringLiteral(
                       "SELECT IdOrdem, IdWPT, OrdWork, EstadoWork, TipoWork FROM WorkOrdem WHERE IdOrdem IN (?, ?)"),
                   {opA, opB}),
              steps);

    // Positions: MONT and EXPED take every line, the accessory too (it has no production
    // order); TEMP a position per produced line. The text line joins the notes of A.
    const QString notesA = QStringLiteral("Roupeiro 2 portas\r\nLacado branco");
    QStringList positions;
    for (qint32 post : {mont, exped}) {
        // Expected row: post, line, Tipo 2, state -1, quantity, notes. The quantities come from
        // the lines: A 2, B 1, accessory 5.
        positions << QStringLiteral("%1|%2|2|-1|2|%3").arg(post).arg(lineA).arg(notesA)
                  << QStringLiteral("%1|%2|2|-1|1|Cómoda").arg(post).arg(lineB)
                  << QStringLiteral("%1|%2|2|-1|5|Puxador").arg(post).arg(lineC);
    }
    // TEMP is Tipo 1 and only gets the two lines that have production orders, not the accessory.
    positions << QStringLiteral("%1|%2|1|-1|2|%3").arg(temp).arg(lineA).arg(notesA)
              << QStringLiteral("%1|%2|1|-1|1|Cómoda").arg(temp).arg(lineB);
    positions.sort();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdWPT, IdLinha, Tipo, Estado, Qt, Notas FROM WorkPeca WHERE IdDoc = ?"), {order}),
        positions);

    // CORTE sums the shared piece over the order and is in line; TEMP keeps each
    // production order's pieces under its position, waiting.
    const qint32 tempA =
        Count(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdWPT = ? AND IdLinha = ?"), {temp, lineA});
    const qint32 tempB =
        Count(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdWPT = ? AND IdLinha = ?"), {temp, lineB});
    const QStringList pieces {
        QStringLiteral("%1|0|0|1|0|0|3|600|600|0").arg(corte),
        QStringLiteral("%1|0|0|2|0|0|4|300|301|0").arg(corte),
        QStringLiteral("%1|%2|%3|1|1|-1|2|600|600|0").arg(temp).arg(opA).arg(tempA),
        QStringLiteral("%1|%2|%3|2|1|-1|4|300|301|0").arg(temp).arg(opA).arg(tempA),
        QStringLiteral("%1|%2|%3|1|1|-1|1|600|600|0").arg(temp).arg(opB).arg(tempB),
    };
    QStringList expected = pieces;
    expected.sort();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdWPT, IdOrd, IdWPeca, IdPeca, Tipo, Estado, Qt, CompFaseIn, CompCorte, IdGrp "
                            "FROM WorkPecaLinha WHERE IdDoc = ?"),
             {order}),
        expected);

    // The send is expected to write exactly one InfoBase audit row described as 'PRODUÇÃO'.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM InfoBase WHERE DescST = 'PRODUÇÃO'")), 1);
    EXPECT_TRUE(recorder.events.contains(QStringLiteral("2:Colocar Encomenda em Linha")));
    // After a successful whole send FoiEnviada returns false. After a withdrawal the later test
    // expects true.
    EXPECT_FALSE(engine->FoiEnviada(order));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Existem ordens enviadas para produção."));
    EXPECT_EQ(engine->GetPrioridade(order), 7);
}

// The send's audit row is the operator's the engine was made for (ANA), whoever the
// terminal has logged in meanwhile.
TEST_P(SendTest, TheSendIsLoggedAsTheEnginesOperator)
{
    // The terminal user and the log-user callback are both switched to another code, but the
    // expected UserST stays the code the engine was created with.
    UserTarvo().setCODIGO(QStringLiteral("RUI"));
    DefineCodigoUtilizadorLog([] { return QStringLiteral("RUI"); });
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, true); }))
        << engine->Mensagem().toStdString();
    // The single audit row is expected with LocalST 1, the order id and EstadoST 8.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LocalST, IdRefST, EstadoST, DescST, UserST FROM InfoBase")),
              QStringList {QStringLiteral("1|%1|8|PRODUÇÃO|ANA").arg(order)});
}

TEST_P(SendTest, FinishingTheFirstPostPutsTheNextOneInLine)
{
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, true); }))
        << engine->Mensagem().toStdString();
    // Completing all pieces at CORTE for the order moves both production orders' MONT steps to
    // state 0. TEMP stays waiting until MONT is done.
    ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodasPecas(0, order, 0, corte); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(StepState(opA, mont), 0) << "the route goes on after CORTE";
    EXPECT_EQ(StepState(opB, mont), 0);
    EXPECT_EQ(StepState(opA, temp), EstadoTrabalho::Espera);
}

TEST_P(SendTest, WithdrawingLeavesNothingBehind)
{
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, true); }))
        << engine->Mensagem().toStdString();
    // Work registered before the withdrawal: its history is the plant's record and stays.
    const qint32 piece = Count(QStringLiteral("SELECT MIN(IdWPecaLin) FROM WorkPecaLinha WHERE IdDoc = ?"), {order});
    const qint32 position = Count(QStringLiteral("SELECT MIN(IdWPeca) FROM WorkPeca WHERE IdDoc = ?"), {order});
    Db().Execute(
        QStringLiteral("INSERT INTO WorkHist (TipoWHT, IdTipo, OpWHT, QtWHT) VALUES (0, ?, 1, 1), (1, ?, 1, 1)"),
        {piece, position});

    // The withdrawal itself is expected to succeed even though its final message reads "Não estão
    // definidas operações".
    ASSERT_TRUE(InTransaction([&] { return engine->RetirarEncomenda(order); })) << engine->Mensagem().toStdString();
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Não estão definidas operações"));
    EXPECT_EQ(WorkRows(order), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 2) << "the record of work done stays";
    // Withdrawal must reset every production order of the order to StatusOrdem 0 and IdWPrio 0.
    EXPECT_EQ(
        Count(QStringLiteral(
                  "SELECT COUNT(*) FROM OrdemProducao WHERE IdEntidade = ? AND (StatusOrdem <> 0 OR IdWPrio <> 0)"),
              {order}),
        0);
    EXPECT_TRUE(engine->FoiEnviada(order));

    // And it can be sent again; the history still stays.
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 3, true); }))
        << engine->Mensagem().toStdString();
    // A second send rebuilds the same five piece rows as the first one: two summed CORTE rows and
    // three TEMP rows.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdDoc = ?"), {order}), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 2);
}

TEST_P(SendTest, AReSendOfOneLineKeepsTheHistoryOfItsWork)
{
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, true); }))
        << engine->Mensagem().toStdString();
    const qint32 tempB =
        Count(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdWPT = ? AND IdLinha = ?"), {temp, lineB});
    const qint32 tempPiece = Count(QStringLiteral("SELECT IdWPecaLin FROM WorkPecaLinha WHERE IdWPeca = ?"), {tempB});
    Db().Execute(
        QStringLiteral("INSERT INTO WorkHist (TipoWHT, IdTipo, OpWHT, QtWHT) VALUES (0, ?, 1, 1), (1, ?, 1, 1)"),
        {tempPiece, tempB});
    // ColocarPosicao is only expected to work once the line's production order is back at
    // StatusOrdem 0.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = 0 WHERE IdOrdem = ?"), {opB});
    qint32 group = 0;
    // The group is passed by reference, and the engine may overwrite it. A later test starts it at
    // 9 and expects 0 afterwards.
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarPosicao(group, order, lineB); }))
        << engine->Mensagem().toStdString();
    // Both history rows, for B's TEMP piece and its position, are expected to survive the re-send
    // with their ids unchanged.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TipoWHT, IdTipo FROM WorkHist")),
              (QStringList {QStringLiteral("0|%1").arg(tempPiece), QStringLiteral("1|%1").arg(tempB)}));
}

// The accessory line (no production order) at the position-only posts of the route.
TEST_P(SendTest, APartialSendGivesEveryLineOneItemAtEachPositionOnlyPost)
{
    // The third argument false requests a partial send.
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, false); }))
        << engine->Mensagem().toStdString();
    // Each line, the accessory included, is expected to have exactly one Tipo 2 item at MONT and
    // one at EXPED.
    const QStringList onePerPost {QStringLiteral("%1|1").arg(mont), QStringLiteral("%1|1").arg(exped)};
    for (qint32 line : {lineA, lineB, lineC}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(
            Rows(QStringLiteral("SELECT IdWPT, COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ? AND Tipo = 2 "
                                "GROUP BY IdWPT"),
                 {order, line}),
            onePerPost);
    }
    // A line sent after the others adds nothing to the accessory either.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = 0 WHERE IdOrdem = ?"), {opB});
    qint32 group = 0;
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarPosicao(group, order, lineB); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdWPT, COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ? GROUP BY IdWPT"),
             {order, lineC}),
        onePerPost);
}

TEST_P(SendTest, TheItemOfALineWithoutAProductionOrderGoesInLineWithTheOrderAndThePostCompletes)
{
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, true); }))
        << engine->Mensagem().toStdString();
    // Finishing CORTE puts MONT in line. The accessory's MONT item then goes to state 0, while its
    // EXPED item waits.
    ASSERT_TRUE(InTransaction([&] { return engine->ConcluirTodasPecas(0, order, 0, corte); }))
        << engine->Mensagem().toStdString();
    auto item = [&](qint32 line) {
        return Count(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? AND IdLinha = ?"),
                     {order, mont, line});
    };
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), item(lineC)), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Estado FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? AND IdLinha = ?"),
                    {order, exped, lineC}),
              EstadoTrabalho::Espera)
        << "the later post's item waits for its turn";
    // The quantities match each line's QuantLinhaDoc, so every MONT item, the accessory's
    // included, is registered in full.
    const struct
    {
        qint32 line;
        double qt;
    } work[] = {{lineA, 2}, {lineB, 1}, {lineC, 5}};
    for (const auto &w : work) {
        ASSERT_TRUE(InTransaction([&] {
            return engine->RegistarPoduto(order, w.line, mont, item(w.line), 1, Currency(w.qt), -1);
        })) << engine->Mensagem().toStdString();
    }
    // TEMP is only expected to come into line after all three lines' MONT items are registered.
    EXPECT_EQ(StepState(opA, temp), 0) << "MONT is complete and the route goes on";
    EXPECT_EQ(StepState(opB, temp), 0);
}

TEST_P(SendTest, APartialSendOfAnOrderWithAllItsProductionOrdersOnOneLineIsSent)
{
    // Removing B leaves line A with two production orders.
    Db().Execute(QStringLiteral("DELETE FROM OrdemProducao WHERE IdOrdem = ?"), {opB});
    Db().Execute(QStringLiteral("DELETE FROM LinhaDocumento WHERE IdLinhaDoc = ?"), {lineB});
    // The second production order carries its own piece 3, so it has a cut list like opA.
    const qint32 secondOnA = AddOrderFor(order, lineA, 1);
    AddPiece(secondOnA, 3, 1, 500, 300);

    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, false); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdOrdem, StatusOrdem, IdWPrio FROM OrdemProducao WHERE IdEntidade = ?"), {order}),
        (QStringList {QStringLiteral("%1|1|7").arg(opA), QStringLiteral("%1|1|7").arg(secondOnA)}));
    EXPECT_EQ(StepState(opA, corte), 0);
    EXPECT_EQ(StepState(secondOnA, corte), 0);
    // Line A is expected to get 3 items, the same count the whole send gives it in the first test.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ?"), {order, lineA}),
              3);
}

TEST_P(SendTest, RefusedSendsWriteNothing)
{
    // Each case holds a name for the trace, a change applied to the fixture and the message the
    // refused send must leave.
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        QString text;
    };
    const Case cases[] = {
        {"no production orders",
         [&] { Db().Execute(QStringLiteral("UPDATE OrdemProducao SET IdEntidade = 0 WHERE IdEntidade = ?"), {order}); },
         QStringLiteral("Ordem(s) de produção em falta para a encomenda")},
        {"a launched production order",
         [&] { Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0 WHERE IdOrdem = ?"), {opB}); },
         QStringLiteral("Encomenda indicada tem ordens em aberto")},
        {"no confirmed lines",
         [&] {
             // Reopening every production order gives the same message as reopening just one.
             Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0 WHERE IdEntidade = ?"), {order});
         },
         QStringLiteral("Encomenda indicada tem ordens em aberto")},
        {"beyond confirmed",
         [&] { Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 2 WHERE IdOrdem = ?"), {opA}); },
         QStringLiteral("Encomenda indicada já tem ordens em estado(s) que não permitem o envio")},
        {"already sent",
         [&] { Db().Execute(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = 1 WHERE IdOrdem = ?"), {opA}); },
         QStringLiteral("Encomenda com Ordens já enviadas")},
        {"a route through a post that does not exist",
         [&] {
             // Adds a fifth step to the shared route for a post id that has no row.
             Db().Execute(QStringLiteral("INSERT INTO WorkFLPT (IdWFL, IdWPT, OrdWFLPT) VALUES (?, 9999, 5)"), {route});
         },
         QStringLiteral("Circuito de trabalho com posto de trabalho inexistente")},
        {"a cut list with a zero quantity", [&] { AddPiece(opB, 3, 0, 100, 100); },
         QStringLiteral("Lista de corte com quantidades a zero")},
        {"a production order on a line without a product",
         [&] { Db().Execute(QStringLiteral("UPDATE LinhaDocumento SET IdProduto = 0 WHERE IdLinhaDoc = ?"), {lineB}); },
         QStringLiteral("GERAR POSIÇÃO: Falha ao obter ID do registo")},
    };
    // Each case runs inside a Transaction that is rolled back, so the next case starts again from
    // the fixture rows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            Transaction t(Db());
            c.prepare();
            EXPECT_FALSE(engine->ColocarEncomenda(order, 7, true));
            EXPECT_EQ(engine->Mensagem(), c.text);
            t.Rollback();
        }
        // After the rollback no work rows may be left and no production order may be marked sent.
        EXPECT_EQ(WorkRows(order), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE StatusOrdem <> 0 AND IdEntidade = ?"),
                        {order}),
                  0);
    }
    // With no production orders and no produced products the order fails with a different message
    // than the first case, where the products still need production.
    Db().Execute(QStringLiteral("DELETE FROM OrdemProducao WHERE IdEntidade = ?"), {order});
    Db().Execute(QStringLiteral("UPDATE Produto SET TipoProdProduto = 0"));
    EXPECT_FALSE(engine->ColocarEncomenda(order, 7, true));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Encomenda indicada não tem ordens associadas"));
}

TEST_P(SendTest, APartialSendTakesTheConfirmedLinesOfThatOrderOnly)
{
    // opB is reopened with priority 4, so a partial send can only take opA.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0, IdWPrio = 4 WHERE IdOrdem = ?"), {opB});
    // A production order of another customer order that names the same line id.
    const qint32 other = AddProductionOrder(order + 1000, lineA, 1);

    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, false); }))
        << engine->Mensagem().toStdString();
    // opA gets priority 4 from the order's other line instead of the 7 passed in. opB stays
    // unsent, and the other customer order's production order is untouched.
    EXPECT_EQ(Rows(QStringLiteral("SELECT IdOrdem, StatusOrdem, IdWPrio FROM OrdemProducao WHERE IdOrdem IN (?, ?, ?)"),
                   {opA, opB, other}),
              (QStringList {QStringLiteral("%1|1|4").arg(opA), QStringLiteral("%1|0|4").arg(opB),
                            QStringLiteral("%1|0|0").arg(other)}))
        << "the line takes the priority of the order's other lines";
    EXPECT_EQ(StepState(opA, corte), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkOrdem WHERE IdOrdem = ?"), {opB}), 0);
    // CORTE only gets A's two pieces, with nothing summed in from B.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdDoc = ? AND IdWPT = ?"), {order, corte}),
              2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ?"), {order, lineB}),
              0);
}

TEST_P(SendTest, AProductionGroupSendsEveryOrderOrNone)
{
    const qint32 group =
        qint32(Db().InsertReturningId(QStringLiteral("INSERT INTO PrdGrupo (DescGrupo, ActivoGrupo) VALUES ('G', 1)"),
                                      {}, QStringLiteral("IdGrupo")));
    const qint32 second = AddCustomerOrder(QStringLiteral("ENC 8"));
    const qint32 secondLine = AddLine(second, 1, productA, QStringLiteral("Roupeiro"), 1);
    // The second order's production order is created open (state 0), which makes the whole group
    // fail.
    const qint32 secondOp = AddOrderFor(second, secondLine, 0);
    AddPiece(secondOp, 1, 1, 600, 400);
    for (qint32 op : {opA, opB, secondOp})
        Db().Execute(QStringLiteral("INSERT INTO PrdGrupoDetail (IdGrupo, IdOrdem) VALUES (?, ?)"), {group, op});

    // The refused group send must leave no work rows for the first order either.
    EXPECT_FALSE(InTransaction([&] { return engine->ColocarGrupo(group, 5); }));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Encomenda indicada tem ordens em aberto"));
    EXPECT_EQ(WorkRows(order), 0);

    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 1 WHERE IdOrdem = ?"), {secondOp});
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarGrupo(group, 5); })) << engine->Mensagem().toStdString();
    // A successful group send is expected to set ActivoGrupo to 2.
    EXPECT_EQ(Count(QStringLiteral("SELECT ActivoGrupo FROM PrdGrupo WHERE IdGrupo = ?"), {group}), 2);
    // Piece 1 is summed per customer order, not across the group: 3 for the first order and 1 for
    // the second, each tagged with the group id.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdDoc, IdGrp, Qt FROM WorkPecaLinha WHERE IdWPT = ? AND IdPeca = 1"), {corte}),
        (QStringList {QStringLiteral("%1|%2|3").arg(order).arg(group),
                      QStringLiteral("%1|%2|1").arg(second).arg(group)}));

    // A group id with no PrdGrupoDetail rows is refused.
    EXPECT_FALSE(engine->ColocarGrupo(group + 1, 5));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Grupo sem Ordens associadas."));
}

TEST_P(SendTest, ADirectOrderGoesStraightToItsPost)
{
    const qint32 direct = AddCustomerOrder(QStringLiteral("ENC 9"));
    const qint32 first = AddLine(direct, 1, accessory, QStringLiteral("Puxador"), 8, exped);
    // This line names CORTE as its post, and the direct send is expected to give it no item.
    AddLine(direct, 2, accessory, QStringLiteral("Puxador sem posto"), 2, corte);

    ASSERT_TRUE(InTransaction([&] { return engine->EnvioDirectoEncomenda(direct, 6); }))
        << engine->Mensagem().toStdString();
    // Only the EXPED line gets an item: Origem 1, Directa 1, priority 6, waiting state -1, and the
    // line quantity 8.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdWPT, IdLinha, Origem, Directa, IdPrio, Estado, Qt FROM WorkPeca WHERE IdDoc = ?"),
             {direct}),
        QStringList {QStringLiteral("%1|%2|1|1|6|-1|8").arg(exped).arg(first)});

    // A second direct send of the same order is refused, and so is a direct send of an order that
    // has production orders.
    EXPECT_FALSE(engine->EnvioDirectoEncomenda(direct, 6));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Encomenda já foi enviada para produção"));
    EXPECT_FALSE(engine->EnvioDirectoEncomenda(order, 6));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Encomenda com ordens de produção associadas"));

    // JaProcDoc 2 makes removal fail and leaves the item in place. Resetting it to 0 lets removal
    // go through.
    Db().Execute(QStringLiteral("UPDATE Documento SET JaProcDoc = 2 WHERE IdDocumento = ?"), {direct});
    EXPECT_FALSE(engine->RemoverEncomendaDirecta(direct));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Encomenda já foi processada"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ?"), {direct}), 1);

    Db().Execute(QStringLiteral("UPDATE Documento SET JaProcDoc = 0 WHERE IdDocumento = ?"), {direct});
    ASSERT_TRUE(engine->RemoverEncomendaDirecta(direct)) << engine->Mensagem().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ?"), {direct}), 0);
}

TEST_P(SendTest, TakingALineOutLowersTheSummedPiecesButNeverBelowWhatIsDone)
{
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomenda(order, 7, true); }))
        << engine->Mensagem().toStdString();
    // Piece 1 at CORTE sums A's 2 and B's 1; two are already cut.
    Db().Execute(
        QStringLiteral("UPDATE WorkPecaLinha SET QtFeito = 2, Estado = 1 WHERE IdDoc = ? AND IdWPT = ? AND IdPeca = 1"),
        {order, corte});
    const qint32 tempB =
        Count(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdWPT = ? AND IdLinha = ?"), {temp, lineB});
    const qint32 tempPiece = Count(QStringLiteral("SELECT IdWPecaLin FROM WorkPecaLinha WHERE IdWPeca = ?"), {tempB});
    // Only the history row of B's TEMP piece is added. The test expects it to be gone after the
    // line is taken out.
    Db().Execute(QStringLiteral("INSERT INTO WorkHist (TipoWHT, IdTipo, OpWHT, QtWHT) VALUES (0, ?, 1, 1)"),
                 {tempPiece});

    ASSERT_TRUE(InTransaction([&] { return engine->LimparPosicao(0, order, lineB); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdPeca, Qt, QtFeito, Estado FROM WorkPecaLinha WHERE IdDoc = ? AND IdWPT = ?"),
             {order, corte}),
        (QStringList {QStringLiteral("1|2|2|2"), QStringLiteral("2|4|0|0")}))
        << "B's one piece comes off; what is left is done";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ?"), {order, lineB}),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdWPeca = ?"), {tempB}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);
    // The accessory line keeps its MONT and EXPED items because the order still has items
    // generated from production orders.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ?"), {order, lineC}), 2)
        << "the order still has generated items, so its direct lines stay";

    // Sending the line again adds its piece back to the summed item.
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = 0 WHERE IdOrdem = ?"), {opB});
    qint32 group = 9;
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarPosicao(group, order, lineB); }))
        << engine->Mensagem().toStdString();
    EXPECT_EQ(group, 0);
    // Re-sending B raises piece 1 back to 3 with QtFeito still 2, and Estado returns to 1.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT IdPeca, Qt, QtFeito, Estado FROM WorkPecaLinha WHERE IdDoc = ? AND IdWPT = ?"),
             {order, corte}),
        (QStringList {QStringLiteral("1|3|2|1"), QStringLiteral("2|4|0|0")}));
    EXPECT_EQ(StepState(opB, corte), 0);
    EXPECT_EQ(StepState(opB, temp), EstadoTrabalho::Espera);
}

// TEST_P cases run only for the parameter sets this macro instantiates.
VORTA_INSTANTIATE_ENGINES(SendTest);

} // namespace
