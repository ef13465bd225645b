#pragma once

#include <initializer_list>

#include "PlantFixture.h"

#include "production/clsMoveStockProducao.h"

#include <QDate>
#include <QStringList>

// Records the stock poster's events, one text per event ("B:3", "E:Validar...", "S",
// "BD:5", "ED:...", "SD").
class PosterEvents : public clsMoveStockEventos
{
public:
    void OnBegin(qint32 &n) override { events << QStringLiteral("B:%1").arg(n); }
    void OnStop() override { events << QStringLiteral("S"); }
    void OnExecute(QString &t) override { events << QStringLiteral("E:") + t; }
    void OnBeginDetail(qint32 &n) override { events << QStringLiteral("BD:%1").arg(n); }
    void OnStopDetail() override { events << QStringLiteral("SD"); }
    void OnExecuteDetail(QString &t) override { events << QStringLiteral("ED:") + t; }

    QStringList events;
};

// The plant of PlantTest with stock and documents under it: the demo warehouses (1 general,
// 2 finished goods), document types (CPR consumption, EPR entry, VSP and VEP valuations)
// and products (MDF19, ORL22, DOB35 in stock in warehouse 1, the cabinet ARM-COZ60), the
// configuration naming those types, and the real phase change of the stock poster in the
// engine. The two production orders of PlantTest make the cabinet (2 and 1 in warehouse 2)
// from panels and edging, one phase each, still launched (situation 0); op1's phase takes
// 3 MDF19, op2's phase takes 10 ORL22 and 4 DOB35, all from warehouse 1.
class StockPlantTest : public PlantTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    void AddTables(SchemaCatalogue &catalogue) override;

    qint32 mdf = 0, orla = 0, dobradica = 0, armario = 0; // products
    qint32 phase1 = 0, phase2 = 0; // the phases of op1 and op2

    std::optional<clsMoveStockProducao> poster;
    PosterEvents posterEvents;

    qint32 Product(const QString &ref);
    qint32 AddInput(qint32 phase, qint32 product, double qt, qint32 warehouse = 1, int origin = 0, double real = 0);
    void AddOutput(qint32 phase, qint32 product, double qt, qint32 warehouse = 2, double real = 0);
    // One figure of a row, as a double.
    double Figure(const QString &table, const QString &column, const QString &where, const QVariantList &values = {});
    double Stock(qint32 product, const QString &column = QStringLiteral("QtStockProduto"), qint32 warehouse = 0);
    int OrderState(qint32 productionOrder);
    int Situation(qint32 phase);
    void SetSituation(qint32 phase, int situation);

    // Confirmed orders scheduled and every piece cut at CORTE: both production orders are in
    // production and the final post MONT has the order's positions to conclude.
    void CutEverything();

    // Every row of the tables the production side, the stock poster and the document writer
    // change, as text, to compare what a rolled-back attempt left.
    QString Snapshot();
    // The rows of each query in the order it gives them, as text, each query's ended by "--".
    QString Rows(std::initializer_list<const char *> queries);
    // The totals, the ledger and the document lines, without the keys a rolled-back
    // sequence moves on (PostgreSQL), in the order written.
    QString TotalsRows();
    // The production orders' and phases' states, the history and the work items' states.
    QString WorkRows();
};
