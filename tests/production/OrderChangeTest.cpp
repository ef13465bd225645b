/*
 * Tests the order-change routines of the production engine: changing an order's priority and
 * delivery date, writing the log row for each kind of change, and GravarAlteracaoEncomenda, which
 * does all three at once or none of them. Each test calls a ClsProdItens built in SetUp over the
 * plant fixture's database. The helpers then read back the production orders' priority, the
 * order's delivery date and the InfoBase log rows.
 */
#include "PlantFixture.h"

#include "production/AlteracaoEncomenda.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"
#include <optional>

namespace {

class OrderChangeTest : public PlantTest
{
protected:
    void SetUp() override
    {
        PlantTest::SetUp();
        // PlantTest::SetUp runs first, so the engine is built over the fixture's database and work
        // context, and every test starts with a fresh one.
        engine.emplace(Db(), WorkContext());
    }
    int Priority(qint32 op)
    {
        return Db().Scalar(QStringLiteral("SELECT IdWPrio FROM OrdemProducao WHERE IdOrdem = ?"), {op}).toInt();
    }
    QString Delivery(qint32 order)
    {
        return Db().Scalar(QStringLiteral("SELECT DataCarga FROM Documento WHERE IDDocumento = ?"), {order}).toString();
    }
    QStringList LogTexts()
    {
        QStringList out;
        // Ordering by IdST keeps the list in the order the rows were given ids, so a test can
        // compare the whole sequence or take its last entry.
        Recordset r = Db().Query(QStringLiteral("SELECT DescST, EstadoST, IdRefST FROM InfoBase ORDER BY IdST"));
        // Each row reads as "ref state text", for example "<doc> 10 MUDOU PRIORIDADE".
        for (; !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.Text(QStringLiteral("IdRefST")), r.Text(QStringLiteral("EstadoST")),
                            r.Text(QStringLiteral("DescST")));
        return out;
    }
    // The optional lets SetUp construct the engine only after the fixture's database exists.
    std::optional<ClsProdItens> engine;
};

TEST_P(OrderChangeTest, PriorityGoesToProductionOrdersAndDirectItems)
{
    const qint32 direct = AddPosition(doc, 150, mont, 1);
    // Only a position flagged Directa takes the order's priority, so pos1, which is not flagged,
    // is expected to keep 0.
    Db().Execute(QStringLiteral("UPDATE WorkPeca SET Directa = 1 WHERE IdWPeca = ?"), {direct});

    ASSERT_TRUE(engine->AlterarPrioEncomenda(doc, 4)) << engine->Mensagem().toStdString();
    EXPECT_EQ(Priority(op1), 4);
    EXPECT_EQ(Priority(op2), 4);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT IdPrio FROM WorkPeca WHERE IdWPeca = ?"), {direct}).toInt(), 4);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT IdPrio FROM WorkPeca WHERE IdWPeca = ?"), {pos1}).toInt(), 0);

    // Both kinds of change refuse an order they cannot update with the same text: here a newly
    // added order, and below an id 50 past the fixture's order.
    EXPECT_FALSE(engine->AlterarPrioEncomenda(AddOrder(), 4));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Encomenda a actualizar não existe"));
    EXPECT_FALSE(engine->AlterarDataEncomenda(doc + 50, QDate(2027, 1, 5)));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Encomenda a actualizar não existe"));

    ASSERT_TRUE(engine->AlterarDataEncomenda(doc, QDate(2027, 1, 5)));
    // The date comes back as ISO text, so 5 January 2027 reads "2027-01-05".
    EXPECT_EQ(Delivery(doc), QStringLiteral("2027-01-05"));
}

TEST_P(OrderChangeTest, TheLogTextFollowsTheKind)
{
    // Kind 0 logs a priority change, 1 a delivery change and 2 both; kind 5 produces the same text
    // as 1.
    for (qint16 kind : {0, 1, 2, 5})
        ASSERT_TRUE(engine->RegistarLogAlteracao(doc, kind)) << engine->Mensagem().toStdString();
    const QString id = QString::number(doc);
    EXPECT_EQ(LogTexts(),
              (QStringList {id + QStringLiteral(" 10 MUDOU PRIORIDADE"), id + QStringLiteral(" 10 MUDOU ENTREGA"),
                            id + QStringLiteral(" 10 MUDOU ENTR+PRIO"), id + QStringLiteral(" 10 MUDOU ENTREGA")}));
}

TEST_P(OrderChangeTest, PriorityDateAndLogChangeTogetherOrNotAtAll)
{
    // Priority 7 and 1 February 2027 together leave a single log row of the combined kind.
    ASSERT_TRUE(GravarAlteracaoEncomenda(*engine, doc, 7, QDate(2027, 2, 1))) << engine->Mensagem().toStdString();
    EXPECT_EQ(Priority(op1), 7);
    EXPECT_EQ(Delivery(doc), QStringLiteral("2027-02-01"));
    EXPECT_EQ(LogTexts(), QStringList {QString::number(doc) + QStringLiteral(" 10 MUDOU ENTR+PRIO")});

    // An order with production orders but whose header is gone: the date is refused, and
    // the priority already set goes back with it.
    const qint32 orphan = doc + 70;
    // This production order belongs to an id with no Documento row. The priority step can reach
    // it, but the date step finds no order, and the whole change is undone.
    const qint32 op = AddProductionOrder(orphan, 900, 2);
    EXPECT_FALSE(GravarAlteracaoEncomenda(*engine, orphan, 9, QDate(2027, 3, 1)));
    EXPECT_EQ(engine->Mensagem(), QStringLiteral("Encomenda a actualizar não existe"));
    EXPECT_EQ(Priority(op), 0);
    EXPECT_EQ(LogTexts().size(), 1);
    // The failed change must not leave a transaction open on the connection.
    EXPECT_FALSE(Db().InTransaction());

    // With no priority, only the date is written and logged, and the earlier priority 7 stays.
    ASSERT_TRUE(GravarAlteracaoEncomenda(*engine, doc, std::nullopt, QDate(2027, 4, 1)));
    EXPECT_EQ(LogTexts().last(), QString::number(doc) + QStringLiteral(" 10 MUDOU ENTREGA"));
    EXPECT_EQ(Priority(op1), 7);
}

// Instantiates the parameterised tests for the database engines this macro names.
VORTA_INSTANTIATE_ENGINES(OrderChangeTest);

} // namespace
