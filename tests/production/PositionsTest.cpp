#include "PlantFixture.h"

#include "production/ClsProdItens.h"
#include "production/EstadosTrabalho.h"

#include "base/cls2004MotorSQL.h"
#include "terminal/Principal.h"

namespace {

class PositionsTest : public PlantTest
{
protected:
    void SetUp() override
    {
        PlantTest::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 3"));
        ClsProdItens put(ContextoTrabalhoTerminal());
        put.setAdoCn(&Db());
        ASSERT_TRUE(put.ColocarEncomendaLinha(doc, mont, 2));
    }

    bool Register(qint32 line, qint32 position, qint16 op, double qt, qint32 history = -1, bool shipping = false,
                  qint32 order = 0)
    {
        engine = std::make_unique<ClsProdItens>(ContextoTrabalhoTerminal());
        engine->setAdoCn(&Db());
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
    qint32 LastEntry(qint32 p)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT MAX(IdWHT) FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ?"), {p})
            .toInt();
    }
    QString TodayText()
    {
        return Db().Scalar(QStringLiteral("SELECT ") + cls2004MotorSQL::For(Db()).ServerDateText()).toString();
    }

    std::unique_ptr<ClsProdItens> engine;
};

TEST_P(PositionsTest, AProductionRegistrationCopiesThePositionStateOntoItsSteps)
{
    const qint32 sameLine = AddProductionOrder(doc, line1, 3);
    AddStep(sameLine, mont, 1, 0, 2);

    ASSERT_TRUE(Register(line1, pos1, 1, 1)) << Message().toStdString();
    EXPECT_EQ(PositionState(pos1), 1);
    EXPECT_EQ(StepState(op1, mont), 1);
    EXPECT_EQ(StepState(sameLine, mont), 1);
    EXPECT_EQ(StepState(op2, mont), 0);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ? AND OpWHT = 1"), {pos1}),
        1);

    ASSERT_TRUE(Register(line1, pos1, 0, 0));
    EXPECT_EQ(PositionState(pos1), 3);
    EXPECT_EQ(StepState(op1, mont), 3) << "an annulled position annuls its step";

    ASSERT_TRUE(Register(line1, pos1, 2, 0, LastEntry(pos1))) << Message().toStdString();
    EXPECT_EQ(PositionState(pos1), 1);
    EXPECT_EQ(StepState(op1, mont), 1);
}

TEST_P(PositionsTest, TheLastPositionDoneLeavesTheFinalPostWithNothingToAdvance)
{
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
        EXPECT_FALSE(Register(c.line, c.position, c.op, c.qt, -1, false, c.order));
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE Estado <> 0 OR QtFeito <> 0")), 0);
    }

    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0 WHERE IdOrdem = ?"), {op2});
    EXPECT_FALSE(Register(line1, pos1, 1, 1));
    EXPECT_EQ(Message(), QStringLiteral("Existem ordens em estado inválido para esta operação"));
}

TEST_P(PositionsTest, TheShippingVariantStampsAndClearsTheShippingDate)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 0")); // production orders are not looked at
    const QString today = TodayText();

    ASSERT_TRUE(Register(line1, pos1, 0, 0, -1, true)) << Message().toStdString();
    EXPECT_EQ(PositionState(pos1), 3);
    EXPECT_EQ(ShippingDate(pos1), QString()) << "nothing shipped: no date";
    ASSERT_TRUE(Register(line1, pos1, 2, 0, LastEntry(pos1), true));

    ASSERT_TRUE(Register(line1, pos1, 1, 1, -1, true, 555)) << "the order is not used";
    EXPECT_EQ(PositionState(pos1), 1);
    EXPECT_EQ(ShippingDate(pos1), today);
    EXPECT_EQ(StepState(op1, mont), 0) << "no step is touched";

    ASSERT_TRUE(Register(line1, pos1, 0, 0, -1, true));
    EXPECT_EQ(PositionState(pos1), 3);
    EXPECT_EQ(ShippingDate(pos1), today) << "something shipped keeps its date";

    const qint32 quantityEntry =
        Db().Scalar(QStringLiteral("SELECT IdWHT FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ? AND OpWHT = 1"), {pos1})
            .toInt();
    ASSERT_TRUE(Register(line1, pos1, 1, -1, quantityEntry, true)) << Message().toStdString();
    EXPECT_EQ(PositionState(pos1), 0);
    EXPECT_EQ(ShippingDate(pos1), QString());
}

TEST_P(PositionsTest, TheScratchCopyOfPositionsFollows)
{
    Db().Execute(
        QStringLiteral("CREATE TABLE Z_WorkPeca_3 (IdWPeca INTEGER, IdDoc INTEGER, IdLinha INTEGER, IdWPT INTEGER, "
                       "Estado INTEGER, Qt NUMERIC(19,4), QtFeito NUMERIC(19,4), DataExp VARCHAR(10))"));
    Db().Execute(
        QStringLiteral("INSERT INTO Z_WorkPeca_3 SELECT IdWPeca, IdDoc, IdLinha, IdWPT, Estado, Qt, QtFeito, DataExp "
                       "FROM WorkPeca"));
    ClsProdItens e(ContextoTrabalhoTerminal());
    e.setAdoCn(&Db());
    e.setTabelaProduto(QStringLiteral("Z_WorkPeca_3"));
    ASSERT_TRUE(e.RegistarPoduto(doc, line1, mont, pos1, 1, Currency(2.0), -1)) << e.Mensagem().toStdString();
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Estado FROM Z_WorkPeca_3 WHERE IdWPeca = ?"), {pos1}).toInt(), 2);
    ASSERT_TRUE(e.RegistoSimplesProduto(doc, line2, mont, pos2, 0, Currency(), -1));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Estado FROM Z_WorkPeca_3 WHERE IdWPeca = ?"), {pos2}).toInt(), 3);
}

VORTA_INSTANTIATE_ENGINES(PositionsTest);

} // namespace
