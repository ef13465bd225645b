/*
 * Shared setup for the production-plant tests. SetUp creates operation-log, terminal and
 * production tables and registers the operator and working date from WorkContext. It installs a
 * factory so that each MovimentoProducao made during a test is a FakePhaseChange, then builds two
 * posts and one customer order with two production orders. Each production order gets one phase
 * and two steps, and the order gets three piece lines and two positions. Helpers insert rows and
 * read states back. InTransaction, OnAnotherTerminal, SomeoneWaitsForALock and Race run
 * ClsProdItens on a second connection and check that it is held up until the first commits.
 * TearDown clears the factory and user hooks.
 */
#include "PlantFixture.h"
#include "TestPace.h"

#include "base/IdentitySchema.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "writers/general/ClsAutoDoc.h"
#include "writers/production/ClsAutoDocProd.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "production/ProductionSchema.h"
#include "production/clsMoveStockProducao.h"
#include "terminal/Principal.h"
#include "terminal/TerminalSchema.h"

#include <QDeadlineTimer>
#include <QThread>

#include <type_traits>

// Nothing that writes work, stock or documents can be made without knowing who works and on
// which date.
static_assert(!std::is_default_constructible_v<ClsProdItens>);
static_assert(!std::is_default_constructible_v<clsMoveStock>);
static_assert(!std::is_default_constructible_v<clsMoveStockProducao>);
static_assert(!std::is_default_constructible_v<ClsAutoDoc>);
static_assert(!std::is_default_constructible_v<ClsAutoDocProd>);

namespace {

// Stands in for the phase poster. It logs each call as "order/phase state:from->to date", fires an
// execute, a detail and a begin event, then either refuses with "Fase bloqueada." while *refuse is
// set or applies the move. The connection, events, flag and log belong to the fixture and must
// outlive it.
class FakePhaseChange : public MovimentoProducao
{
public:
    FakePhaseChange(Connection &db, clsMoveStockEventos *events, bool *refuse, QStringList *log)
        : m_db(db)
        , m_events(events)
        , m_refuse(refuse)
        , m_log(log)
    {
    }

    bool MudaSituacaoFase(qint32 estadoOrdem, qint32 actual, qint32 nova, qint32, qint32 idFase, qint32 idOrdem,
                          const QDate &data, bool, bool) override
    {
        *m_log << QStringLiteral("%1/%2 %3:%4->%5 %6")
                      .arg(idOrdem)
                      .arg(idFase)
                      .arg(estadoOrdem)
                      .arg(actual)
                      .arg(nova)
                      .arg(data.toString(Qt::ISODate));
        QString validating = QStringLiteral("Validar a mudança de estado.");
        m_events->OnExecute(validating);
        QString detail = QStringLiteral("Registar data da Produção");
        m_events->OnExecuteDetail(detail);
        qint32 steps = 3;
        m_events->OnBegin(steps); // not one of the relayed events
        if (*m_refuse) {
            m_msg = QStringLiteral("Fase bloqueada.");
            return false;
        }
        // The situation changes only if the phase is still in `actual`, but the call returns true
        // either way.
        m_db.Execute(QStringLiteral("UPDATE OrdemFase SET SituacaoFase = ? WHERE IdFase = ? AND SituacaoFase = ?"),
                     {nova, idFase, actual});
        // Moves the order from state 1 to 2 on any accepted change; other order states are left as
        // they are.
        m_db.Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 2 WHERE IdOrdem = ? AND EstadoOrdem = 1"),
                     {idOrdem});
        return true;
    }
    QString MsgErro() const override { return m_msg; }

private:
    Connection &m_db;
    clsMoveStockEventos *m_events;
    bool *m_refuse;
    QStringList *m_log;
    QString m_msg;
};

} // namespace

void PlantTest::SetUp()
{
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    SchemaCatalogue catalogue;
    AddTables(catalogue);
    catalogue.Create(Db(), cls2004MotorSQL::For(Db()));

    // The operator, log user and working date are set before any writer is made, since none can be
    // built without knowing who works and on which date.
    UserTarvo().setCODIGO(WorkContext().Operador);
    DefineCodigoUtilizadorLog([] { return WorkContext().Operador; });
    DataTrabalho = WorkContext().DataTrabalho;
    // The factory captures `this`, so it must be cleared in TearDown before the fixture is
    // destroyed. Tests steer it through refuseChange and read phaseChanges.
    MovimentoProducao::DefineFabrica([this](Connection &db, clsMoveStockEventos *events, const ContextoTrabalho &) {
        return std::make_unique<FakePhaseChange>(db, events, &refuseChange, &phaseChanges);
    });

    // CORTE is a post of type 0 and MONT one of type 2; each production order gets a step on each
    // in order 1 then 2, both with state -1.
    corte = AddPost(QStringLiteral("CORTE"), 0);
    mont = AddPost(QStringLiteral("MONT"), 2);
    doc = AddOrder();
    op1 = AddProductionOrder(doc, line1, 1, 0, QStringLiteral("OP1 "));
    op2 = AddProductionOrder(doc, line2, 1, 0, QStringLiteral("OP2"));
    AddPhase(op1, 1);
    AddPhase(op2, 1);
    for (qint32 op : {op1, op2}) {
        AddStep(op, corte, 1, -1, 0);
        AddStep(op, mont, 2, -1, 2);
    }
    // Three piece lines of 4, 2 and 1 at CORTE hang on the customer order. A MONT position is made
    // for each line, with quantities 2 and 1.
    piece1 = AddPieceLine(doc, corte, 4);
    piece2 = AddPieceLine(doc, corte, 2);
    piece3 = AddPieceLine(doc, corte, 1);
    pos1 = AddPosition(doc, line1, mont, 2);
    pos2 = AddPosition(doc, line2, mont, 1);
}

// A fixed operator and working date make logged users and dates predictable in every test.
ContextoTrabalho PlantTest::WorkContext()
{
    return ContextoTrabalho {QDate(2026, 12, 14), QStringLiteral("ANA")};
}

void PlantTest::AddTables(SchemaCatalogue &catalogue)
{
    AddOperationLogTables(catalogue);
    AddTerminalTables(catalogue);
    AddProductionTables(catalogue);
}

void PlantTest::TearDown()
{
    // Every global hook set in SetUp is reset, so a later test or suite never gets the fake poster
    // or this operator.
    MovimentoProducao::DefineFabrica({});
    DefineCodigoUtilizadorLog({});
    UserTarvo().setCODIGO({});
    EngineTest::TearDown();
}

qint32 PlantTest::AddPost(const QString &code, int type)
{
    return qint32(Db().InsertReturningId(
        QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, ActivoWPT) VALUES (?, ?, ?, 1)"),
        {code, code, type}, QStringLiteral("IdWPT")));
}

qint32 PlantTest::AddOrder(const QString &date)
{
    return qint32(Db().InsertReturningId(QStringLiteral("INSERT INTO Documento (DataCarga) VALUES (?)"), {date},
                                         QStringLiteral("IDDocumento")));
}

qint32 PlantTest::AddProductionOrder(qint32 order, qint32 line, int state, qint32 group, const QString &code)
{
    return qint32(Db().InsertReturningId(
        QStringLiteral(
            "INSERT INTO OrdemProducao (CodOrdem, TipoDestOrdem, IdEntidade, IdLinhaDoc, IdGrupo, EstadoOrdem) "
            "VALUES (?, 2, ?, ?, ?, ?)"),
        {code, order, line, group, state}, QStringLiteral("IdOrdem")));
}

qint32 PlantTest::AddPhase(qint32 productionOrder, int situation, int number)
{
    return qint32(Db().InsertReturningId(
        QStringLiteral("INSERT INTO OrdemFase (IdOrdem, NumFase, SituacaoFase) VALUES (?, ?, ?)"),
        {productionOrder, number, situation}, QStringLiteral("IdFase")));
}

void PlantTest::AddStep(qint32 productionOrder, qint32 post, int ordWork, int state, int type)
{
    Db().Execute(QStringLiteral("INSERT INTO WorkOrdem (IdOrdem, IdWPT, OrdWork, ActivoWork, EstadoWork, TipoWork) "
                                "VALUES (?, ?, ?, 1, ?, ?)"),
                 {productionOrder, post, ordWork, state, type});
}

qint32 PlantTest::AddPieceLine(qint32 order, qint32 post, double qt, int type, qint32 position, qint32 group, int state)
{
    return qint32(Db().InsertReturningId(
        QStringLiteral("INSERT INTO WorkPecaLinha (IdGrp, IdOrd, IdDoc, IdWPT, Tipo, Estado, Qt, QtFeito, IdWPeca) "
                       "VALUES (?, 0, ?, ?, ?, ?, ?, 0, ?)"),
        {group, order, post, type, state, qt, position}, QStringLiteral("IdWPecaLin")));
}

qint32 PlantTest::AddPosition(qint32 order, qint32 line, qint32 post, double qt, int type, int state)
{
    return qint32(Db().InsertReturningId(
        QStringLiteral(
            "INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, Tipo, Estado, Qt, QtFeito) VALUES (?, ?, ?, ?, ?, ?, 0)"),
        {post, order, line, type, state, qt}, QStringLiteral("IdWPeca")));
}

int PlantTest::State(const QString &table, const QString &key, qint32 id)
{
    return Db().Scalar(QStringLiteral("SELECT Estado FROM %1 WHERE %2 = ?").arg(table, key), {id}).toInt();
}

double PlantTest::Done(const QString &table, const QString &key, qint32 id)
{
    return Db().Scalar(QStringLiteral("SELECT QtFeito FROM %1 WHERE %2 = ?").arg(table, key), {id}).toDouble();
}

int PlantTest::StepState(qint32 productionOrder, qint32 post)
{
    return Db()
        .Scalar(QStringLiteral("SELECT EstadoWork FROM WorkOrdem WHERE IdOrdem = ? AND IdWPT = ?"),
                {productionOrder, post})
        .toInt();
}

int PlantTest::Count(const QString &sql, const QVariantList &values)
{
    return Db().Scalar(sql, values).toInt();
}

// Commits when the work returns true and rolls back otherwise, so a failing call leaves no partial
// writes; the work's result is returned unchanged.
bool PlantTest::InTransaction(const std::function<bool()> &work)
{
    Transaction t(Db());
    const bool ok = work();
    if (ok)
        t.Commit();
    else
        t.Rollback();
    return ok;
}

std::future<Outcome> PlantTest::OnAnotherTerminal(const Work &work)
{
    // The lambda copies the connection text and the work, and opens its own connection on the
    // async thread, so the main connection is never shared across threads.
    return std::async(std::launch::async, [text = ConnectionText(), work] {
        Outcome out;
        Connection db(text);
        db.Open();
        db.BeginTrans();
        ClsProdItens engine(db, ContextoTrabalhoTerminal());
        out.done = work(engine);
        // The message is taken before the engine and connection go out of scope, and the
        // transaction commits only when the work succeeded.
        out.message = engine.Mensagem();
        if (out.done)
            db.CommitTrans();
        else
            db.RollbackTrans();
        return out;
    });
}

bool PlantTest::SomeoneWaitsForALock()
{
    Connection watcher(ConnectionText());
    watcher.Open();
    // Polls every 20 ms for up to PacedMs(20000) for any session of this database waiting on a
    // lock. This relies on pg_stat_activity, so it works only on PostgreSQL.
    const QDeadlineTimer deadline(PacedMs(20000));
    while (!deadline.hasExpired()) {
        if (watcher
                .Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                       "WHERE datname = current_database() AND wait_event_type = 'Lock'"))
                .toInt() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The first work runs in an open transaction on the main connection, and only then does the second
// start on another terminal. The check that the second is held up comes before the commit.
Outcome PlantTest::Race(const Work &first, const Work &second)
{
    ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
    Db().BeginTrans();
    EXPECT_TRUE(first(engine)) << engine.Mensagem().toStdString();
    auto other = OnAnotherTerminal(second);
    // The second terminal must really be held up by the first before it commits.
    if (Engine() == TestEngine::PostgreSQL)
        EXPECT_TRUE(SomeoneWaitsForALock()) << "the second terminal never waited";
    else
        EXPECT_EQ(other.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
            << "the second terminal got in beside the first";
    // The commit must come before get(), because the second terminal waits on the first's locks
    // and get() would otherwise never return.
    Db().CommitTrans();
    return other.get();
}
