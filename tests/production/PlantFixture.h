#pragma once

#include "EngineFixture.h"

#include "production/ClsProdItensEventos.h"
#include "base/ContextoTrabalho.h"
#include "production/MovimentoProducao.h"

#include <QStringList>

class ClsProdItens;
class SchemaCatalogue;

#include <functional>
#include <future>

// What a terminal's action on a connection of its own came to.
struct Outcome
{
    bool done = false;
    QString message;
};

// Records every event of the engine as one text per event ("1:5", "2:Colocar...", "5").
class EventRecorder : public ClsProdItensEventos
{
public:
    void OnComeca(qint16 maximo) override { events << QStringLiteral("1:%1").arg(maximo); }
    void OnExecute(const QString &t) override { events << QStringLiteral("2:") + t; }
    void OnMensagem(const QString &t) override { events << QStringLiteral("3:") + t; }
    void OnFim() override { events << QStringLiteral("5"); }
    void OnInicio() override { events << QStringLiteral("6"); }
    void OnGroupBegin(qint32 maximo) override { events << QStringLiteral("7:%1").arg(maximo); }
    void OnGroupDo(const QString &t) override { events << QStringLiteral("8:") + t; }
    void OnGroupStop() override { events << QStringLiteral("9"); }

    QStringList events;
};

// A small plant: a cutting post (pieces only, type 0) and an assembly post (positions only,
// type 2, the final post), a customer order of two lines, one production order per line
// with one phase and the route CORTE -> MONT, three piece lines at CORTE and one position
// per line at MONT, everything waiting (-1) as the generation leaves it.
//
// The phase change of the stock poster is a fake that moves the phase into production
// and its order to state 2, unless `refuseChange` is set; it raises the stock poster's
// OnExecute "Validar a mudança de estado.", OnExecuteDetail "Registar data da Produção"
// and OnBegin, of which the engine relays the first two.
class PlantTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The operator and work date SetUp logs in (ANA, 2026-12-14).
    static ContextoTrabalho WorkContext();
    // The tables the plant is made in; a fixture that needs more adds them here.
    virtual void AddTables(SchemaCatalogue &catalogue);

    // Rows of the standard plant.
    qint32 corte = 0, mont = 0; // posts
    qint32 doc = 0; // customer order
    qint32 line1 = 101, line2 = 102; // order lines
    qint32 op1 = 0, op2 = 0; // production orders
    qint32 piece1 = 0, piece2 = 0, piece3 = 0; // piece lines at CORTE (Qt 4, 2, 1)
    qint32 pos1 = 0, pos2 = 0; // positions at MONT (Qt 2, 1)

    bool refuseChange = false;
    QStringList phaseChanges; // "order/phase" of every change asked

    // Builders for fixtures of their own.
    qint32 AddPost(const QString &code, int type);
    qint32 AddOrder(const QString &date = QStringLiteral("2026-12-20"));
    qint32 AddProductionOrder(qint32 order, qint32 line, int state, qint32 group = 0, const QString &code = QString());
    qint32 AddPhase(qint32 productionOrder, int situation, int number = 1);
    void AddStep(qint32 productionOrder, qint32 post, int ordWork, int state, int type);
    qint32 AddPieceLine(qint32 order, qint32 post, double qt, int type = 0, qint32 position = 0, qint32 group = 0,
                        int state = -1);
    qint32 AddPosition(qint32 order, qint32 line, qint32 post, double qt, int type = 2, int state = -1);

    // Reads one value.
    int State(const QString &table, const QString &key, qint32 id);
    double Done(const QString &table, const QString &key, qint32 id);
    int StepState(qint32 productionOrder, qint32 post);
    int Count(const QString &sql, const QVariantList &values = {});

    // Runs `work` in a transaction and commits on true, rolls back on false, as callers do.
    bool InTransaction(const std::function<bool()> &work);

    using Work = std::function<bool(ClsProdItens &)>;
    // Runs `work` as another terminal does: on a connection and a thread of its own, in a
    // transaction committed on true and rolled back on false.
    std::future<Outcome> OnAnotherTerminal(const Work &work);
    // Waits, at most 20 s, until a session of the test database waits for a lock (PostgreSQL).
    bool SomeoneWaitsForALock();
    // Two terminals: the first does its work and holds its transaction open, the second
    // starts its own and must be held up by the first (on SQLite at its begin, on the
    // server at a row); then the first commits, and the second's outcome is returned.
    Outcome Race(const Work &first, const Work &second);
};
