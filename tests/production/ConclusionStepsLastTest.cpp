// The final post's conclusion with its production registers the production first and
// concludes the positions after it: the same rows, figures, numbers and refusal texts as the
// written order, on every road, and the order's steps at the post stay free while the
// production's documents are written.
#include "StockPlantFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

#include <functional>
#include <utility>
#include <vector>
#include <optional>

namespace {

class ConclusionStepsLastTest : public StockPlantTest
{
protected:
    void SetUp() override
    {
        StockPlantTest::SetUp();
        if (IsSkipped())
            return;
        engine.emplace(Db(), WorkContext());
    }

    bool Conclude(ClsProdItens &e) { return e.ConcluirEProcessarStock(doc, mont, workDate); }
    bool Position(ClsProdItens &e, qint32 line, qint32 position, qint16 operation, double qt)
    {
        return e.RegistarPoduto(doc, line, mont, position, operation, Currency(qt), -1);
    }

    // Every row the conclusion and the registration write, without the keys a rolled-back
    // sequence moves on (PostgreSQL), in the order written.
    QString Rows()
    {
        return StockPlantTest::Rows(
                   {"SELECT IdTipoDoc, NumDocumento, TxtNumDocumento, IdEntidade, DataEmiDocumento, "
                    "MeioExpDocumento FROM Documento ORDER BY IdDocumento",
                    "SELECT * FROM TipoDocumento ORDER BY IdTipoDoc",
                    "SELECT IdFase, IdProduto, Qt, QtReal FROM OrdemFase_In ORDER BY IdFase, IdProduto",
                    "SELECT IdFase, IdProduto, Qt, QtReal FROM OrdemFase_Out ORDER BY IdFase, IdProduto"}) +
            TotalsRows() + WorkRows();
    }

    struct Result
    {
        bool ok = false, allDone = false;
        QString message, rows;
    };
    using Step = std::function<bool(ClsProdItens &)>;
    // `prepare` and the steps in one transaction, stopping at the first refusal; what they
    // wrote is read and rolled back.
    Result Run(const std::function<void()> &prepare, const std::vector<Step> &steps, bool stepsLast)
    {
        ClsProdItens e(Db(), WorkContext(), {}, {.passosNoFim = stepsLast});
        Result r;
        Db().BeginTrans();
        prepare();
        r.ok = true;
        for (const Step &s : steps) {
            if (!s(e)) {
                r.ok = false;
                break;
            }
        }
        r.allDone = e.Tudofeito();
        r.message = e.Mensagem();
        r.rows = Rows();
        Db().RollbackTrans();
        return r;
    }

    const QDate workDate {2026, 12, 15};
    std::optional<ClsProdItens> engine;
};

TEST_P(ConclusionStepsLastTest, EveryFigureAndRefusalIsTheWrittenOrders)
{
    struct Road
    {
        const char *name;
        bool ok;
        const char *message; // the refusal's text; nullptr when it succeeds
        std::function<void()> prepare; // in the transaction, before the steps
        std::vector<Step> steps;
    };
    const auto stateFour = [this] {
        Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 4 WHERE IdOrdem = ?"), {op2});
    };
    const auto reserved = [this] {
        Db().Execute(QStringLiteral("UPDATE Produto SET QtResProdProduto = 1 WHERE IdProduto = ?"), {mdf});
    };
    const Step conclude = [this](ClsProdItens &e) { return Conclude(e); };
    const std::vector<Road> roads {
        {"open positions", true, nullptr, [] {}, {conclude}},
        {"every position registered one by one",
         true,
         nullptr,
         [] {},
         {[this](ClsProdItens &e) { return Position(e, line1, pos1, 1, 2); },
          [this](ClsProdItens &e) { return Position(e, line2, pos2, 1, 1); }, conclude}},
        {"one position registered in part",
         true,
         nullptr,
         [] {},
         {[this](ClsProdItens &e) { return Position(e, line1, pos1, 1, 1); }, conclude}},
        {"a position annulled at the final post",
         true,
         nullptr,
         [] {},
         {[this](ClsProdItens &e) { return Position(e, line1, pos1, 0, 0); }, conclude}},
        {"concluded twice", false, "Não existem posições para processar nesta encomenda.", [] {}, {conclude, conclude}},
        {"a production order in a state the conclusion refuses",
         false,
         "Existem ordens em estado inválido para esta operação",
         stateFour,
         {conclude}},
        {"a guard of the production's totals that fails",
         false,
         "FALHA AO ACTUALIZAR QUANTIDADE RESERVADA DO PRODUTO:MDF19",
         reserved,
         {conclude}},
        {"both refuse: the conclusion's text",
         false,
         "Existem ordens em estado inválido para esta operação",
         [&] {
             reserved();
             stateFour();
         },
         {conclude}},
    };
    CutEverything();
    const QString before = Rows();
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const Result written = Run(road.prepare, road.steps, false);
        const Result last = Run(road.prepare, road.steps, true);
        EXPECT_EQ(written.ok, road.ok) << written.message.toStdString();
        EXPECT_EQ(last.ok, written.ok);
        EXPECT_EQ(last.message, written.message);
        EXPECT_EQ(last.allDone, written.allDone);
        if (road.message) {
            EXPECT_EQ(written.message, QString::fromUtf8(road.message));
        }
        // What a refused conclusion left before its rollback is nobody's to read.
        if (road.ok) {
            EXPECT_EQ(last.rows, written.rows);
            EXPECT_NE(last.rows, before);
        }
        EXPECT_EQ(Rows(), before);
    }
}

// The order's production orders still to be put into production: the conclusion puts them
// in and the production is registered after it, as written.
TEST_P(ConclusionStepsLastTest, AnOrderNotYetInProductionIsConcludedAsWritten)
{
    for (qint32 op : {op1, op2}) {
        qint32 order = op;
        ASSERT_TRUE(InTransaction([&] { return poster->AgendarTodasFases(order); })) << poster->MsgErro().toStdString();
    }
    ASSERT_TRUE(InTransaction([&] { return engine->ColocarEncomendaLinha(doc, mont, 2); }))
        << engine->Mensagem().toStdString();
    const std::vector<Step> steps {[this](ClsProdItens &e) { return Conclude(e); }};
    const Result written = Run([] {}, steps, false);
    const Result last = Run([] {}, steps, true);
    EXPECT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_EQ(last.ok, written.ok);
    EXPECT_EQ(last.message, written.message);
    EXPECT_EQ(last.rows, written.rows);
}

// Two terminals at the final post, the first concluding the order and holding its
// transaction open: the second is refused with the text it gets when the conclusion runs as
// written, and one set of production documents comes of it.
class ConclusionStepsLastRaceTest : public ConclusionStepsLastTest
{
protected:
    void ExpectRefused(const Work &second, const char *message)
    {
        CutEverything();
        const int documents = Count(QStringLiteral("SELECT COUNT(*) FROM Documento"));
        const Outcome out = Race([this](ClsProdItens &e) { return Conclude(e); }, second);
        EXPECT_FALSE(out.done);
        EXPECT_EQ(out.message, QString::fromUtf8(message));
        // Of each production order: its consumption, its entry and their valuations.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Documento")), documents + 8);
        for (qint32 op : {op1, op2})
            EXPECT_EQ(OrderState(op), 5);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 1")), 2);
        EXPECT_DOUBLE_EQ(Done(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 2);
    }
};

TEST_P(ConclusionStepsLastRaceTest, ASecondConclusionOfTheOrder)
{
    ExpectRefused([this](ClsProdItens &e) { return Conclude(e); },
                  "Não existem posições para processar nesta encomenda.");
}

TEST_P(ConclusionStepsLastRaceTest, ARegistrationOfTheRestOfAPosition)
{
    ExpectRefused([this](ClsProdItens &e) { return Position(e, line1, pos1, 1, 2); },
                  "Quantidade indicada superior à que pode ser registada.");
}

// While the production's documents are written, another terminal can claim the order's
// steps at the post at once; from the conclusion of the positions to the commit it waits.
TEST_P(ConclusionStepsLastTest, TheStepsAreFreeWhileTheProductionIsWritten)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "SQLite's transaction holds the whole database";
    CutEverything();
    Connection other(ConnectionText());
    other.Open();
    other.Execute(QStringLiteral("SET lock_timeout = '100ms'"));
    const auto free = [&] {
        try {
            Transaction t(other);
            other.Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = EstadoWork WHERE IdWPT = ?"), {mont});
            t.Rollback();
            return true;
        } catch (const DbError &) {
            return false;
        }
    };
    struct Probe : ClsProdItensEventos
    {
        std::function<void()> atEachOrder;
        void OnGroupDo(const QString &t) override
        {
            if (t.startsWith(QStringLiteral("processar a Ordem")))
                atEachOrder();
        }
    } probe;
    int freeWhileWriting = 0, orders = 0;
    probe.atEachOrder = [&] {
        ++orders;
        freeWhileWriting += free() ? 1 : 0;
    };
    engine->setEventos(&probe);
    Db().BeginTrans();
    ASSERT_TRUE(Conclude(*engine)) << engine->Mensagem().toStdString();
    EXPECT_EQ(orders, 2);
    EXPECT_EQ(freeWhileWriting, 2);
    EXPECT_FALSE(free());
    Db().RollbackTrans();
}

// Another terminal registers a position of the order at the post while the production is
// written, and commits: the conclusion concludes what it left, or, when it annulled the
// position, which the production registration had read as not annulled, the conclusion
// starts again in the written order and leaves that position's production order out.
class ConclusionStepsLastMeanwhileTest : public ConclusionStepsLastTest
{
protected:
    void SetUp() override
    {
        ConclusionStepsLastTest::SetUp();
        if (!IsSkipped() && Engine() != TestEngine::PostgreSQL)
            GTEST_SKIP() << "SQLite's transaction holds the whole database";
    }
    void ConcludeWhile(qint16 operation, double qt)
    {
        CutEverything();
        Connection other(ConnectionText());
        other.Open();
        other.Execute(QStringLiteral("SET lock_timeout = '5s'")); // a wait fails the test
        struct Probe : ClsProdItensEventos
        {
            std::function<void()> once;
            void OnGroupDo(const QString &t) override
            {
                if (once && t.startsWith(QStringLiteral("processar a Ordem")))
                    std::exchange(once, {})();
            }
        } probe;
        probe.once = [&] {
            ClsProdItens e(other, WorkContext());
            Transaction t(other);
            ASSERT_TRUE(e.RegistarPoduto(doc, line1, mont, pos1, operation, Currency(qt), -1))
                << e.Mensagem().toStdString();
            t.Commit();
        };
        engine->setEventos(&probe);
        ASSERT_TRUE(InTransaction([&] { return Conclude(*engine); })) << engine->Mensagem().toStdString();
    }
};

TEST_P(ConclusionStepsLastMeanwhileTest, ARegistrationOfPartOfAPosition)
{
    ConcludeWhile(1, 1);
    for (qint32 op : {op1, op2})
        EXPECT_EQ(OrderState(op), 5);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 2);
    EXPECT_DOUBLE_EQ(Done(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 1 AND IdTipo = ?"), {pos1}), 2);
}

TEST_P(ConclusionStepsLastMeanwhileTest, AnAnnulmentOfAPosition)
{
    ConcludeWhile(0, 0);
    EXPECT_EQ(OrderState(op1), 3);
    EXPECT_EQ(OrderState(op2), 5);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos1), 3);
    EXPECT_EQ(State(QStringLiteral("WorkPeca"), QStringLiteral("IdWPeca"), pos2), 2);
}

VORTA_INSTANTIATE_ENGINES(ConclusionStepsLastTest);
VORTA_INSTANTIATE_ENGINES(ConclusionStepsLastMeanwhileTest);
VORTA_INSTANTIATE_ENGINES(ConclusionStepsLastRaceTest);

} // namespace
