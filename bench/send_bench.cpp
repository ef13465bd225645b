// What sending one customer order to production costs: an order of 50 positions, each with
// its production order, a cut list of 10 pieces and the route CORTE (pieces) -> MONT
// (position and pieces) -> TEMP (position) -> EXPED (position), sent whole. Each run sends
// it in a transaction that is rolled back, on SQLite and (with VORTA_BENCH_PG set to a
// connection string) on PostgreSQL, side by side.
#include "BasesBench.h"
#include "RatioReporter.h"

#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/ProgramFolder.h"
#include "production/clsMoveStockProducao.h"
#include "production/ClsProdItens.h"
#include "production/ProductionSchema.h"
#include "terminal/TerminalSchema.h"
#include "terminal/Principal.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int Positions = 50;
constexpr int PiecesPerPosition = 10;

qint32 insert(Connection &db, const QString &sql, const QVariantList &values, const QString &key)
{
    // Narrows the 64-bit id to qint32.
    return qint32(db.InsertReturningId(sql, values, key));
}

// The schema and one order ready to send; returns the order.
qint32 makeOrder(Connection &db)
{
    // Drops the tables of an earlier run on this database so that Create below builds every one
    // afresh.
    for (const char *table :
         {"WorkHist", "WorkPecaLinha", "WorkPeca", "WorkOrdem", "OrdemFase_In", "OrdemFase", "OrdemProducao",
          "LinhaDocumento", "Documento", "Produto", "WorkFLPT", "WorkFL", "WorkPT", "InfoBase"})
        db.Execute(cls2004MotorSQL::For(db).DropTableIfExists(QString::fromLatin1(table)));
    SchemaCatalogue catalogue;
    AddOperationLogTables(catalogue);
    AddTerminalTables(catalogue);
    AddProductionTables(catalogue);
    // Create uses each engine's own SQL dialect.
    catalogue.Create(db, cls2004MotorSQL::For(db));

    // All fixture rows are committed together, so the timed runs start from the same order.
    Transaction t(db);
    const qint32 route =
        insert(db, QStringLiteral("INSERT INTO WorkFL (DescWFL) VALUES ('R')"), {}, QStringLiteral("IdWFL"));
    int step = 0;
    // The four posts get TipoWPT 0, 1, 2, 2. The pre-increment links them to the route as steps 1
    // to 4 in this order.
    for (const auto &[code, type] :
         {std::pair {"CORTE", 0}, std::pair {"MONT", 1}, std::pair {"TEMP", 2}, std::pair {"EXPED", 2}}) {
        const qint32 post =
            insert(db, QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, ActivoWPT) VALUES (?, ?, ?, 1)"),
                   {QString::fromLatin1(code), QString::fromLatin1(code), type}, QStringLiteral("IdWPT"));
        db.Execute(QStringLiteral("INSERT INTO WorkFLPT (IdWFL, IdWPT, OrdWFLPT) VALUES (?, ?, ?)"),
                   {route, post, ++step});
    }
    const qint32 material =
        insert(db, QStringLiteral("INSERT INTO Produto (RefProduto, TipoProdProduto) VALUES ('MDF', 0)"), {},
               QStringLiteral("IdProduto"));
    const qint32 product =
        insert(db, QStringLiteral("INSERT INTO Produto (RefProduto, TipoProdProduto) VALUES ('MOVEL', 1)"), {},
               QStringLiteral("IdProduto"));
    // The returned document id is the order that sendOrder sends, and it is also stored as
    // IdEntidade in each production order.
    const qint32 order = insert(db, QStringLiteral("INSERT INTO Documento (TxtNumDocumento) VALUES ('ENC 1')"), {},
                                QStringLiteral("IdDocumento"));
    // Each position gets one document line, one production order on the route, one phase and ten
    // pieces, which makes 50 lines, 50 orders, 50 phases and 500 pieces in total.
    for (int p = 1; p <= Positions; ++p) {
        const qint32 line =
            insert(db,
                   QStringLiteral("INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, DesProduto, "
                                  "QuantLinhaDoc) VALUES (?, ?, ?, 'Movel', 1)"),
                   {order, p, product}, QStringLiteral("IdLinhaDoc"));
        const qint32 op =
            insert(db,
                   QStringLiteral("INSERT INTO OrdemProducao (TipoDestOrdem, IdEntidade, IdLinhaDoc, EstadoOrdem, "
                                  "StatusOrdem, IdWFL, SetWorkOrdem) VALUES (2, ?, ?, 1, 0, ?, 1)"),
                   {order, line, route}, QStringLiteral("IdOrdem"));
        const qint32 phase =
            insert(db, QStringLiteral("INSERT INTO OrdemFase (IdOrdem, NumFase, SituacaoFase) VALUES (?, 1, 1)"), {op},
                   QStringLiteral("IdFase"));
        // Lengths vary by piece and by position: position 1, piece 1 gives 311, and position 3,
        // piece 10 gives 400.
        for (int piece = 1; piece <= PiecesPerPosition; ++piece)
            db.Execute(QStringLiteral(
                           "INSERT INTO OrdemFase_In (IdFase, IdProduto, IdPeca, TipoFaseIN, QtuFaseIN, CompFaseIn, "
                           "LargFaseIn, AltuFaseIn) VALUES (?, ?, ?, 1, 1, ?, 400, 19)"),
                       {phase, material, piece, 300 + 10 * piece + p % 3});
    }
    t.Commit();
    return order;
}

void sendOrder(benchmark::State &state, Connection *db, qint32 order)
{
    for (auto _ : state) {
        // The transaction opens before the engine is built, and its rollback undoes the send, so
        // every iteration sends the same unsent order.
        Transaction t(*db);
        ClsProdItens engine(*db, ContextoTrabalhoTerminal());
        // Only the ColocarEncomenda call lies between start and the reading taken by Segundos.
        const auto start = std::chrono::steady_clock::now();
        const bool sent = engine.ColocarEncomenda(order, 1, true);
        state.SetIterationTime(Segundos(start));
        // The rollback happens before the result is checked, so a refused send also leaves the
        // database unchanged. The return then ends this benchmark.
        t.Rollback();
        if (!sent) {
            state.SkipWithError(engine.Mensagem().toStdString().c_str());
            return;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Instala runs before any engine object exists.
    clsMoveStockProducao::Instala();
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));

    const BasesBench bases(dir);
    // The benchmark lambdas capture raw pointers into this vector, so the connections must outlive
    // RunSpecifiedBenchmarks. They are released only after it.
    std::vector<std::unique_ptr<Connection>> connections;
    for (const auto &[name, text] : bases.Ligacoes()) {
        connections.push_back(std::make_unique<Connection>(text));
        Connection *db = connections.back().get();
        db->Open();
        // Each database gets its own fixture, and the order id returned for it is bound into that
        // database's benchmark.
        const qint32 order = makeOrder(*db);
        RegistaCronometrado(name + "/send 50 positions x 10 pieces", 10,
                            [db, order](benchmark::State &s) { sendOrder(s, db, order); });
    }
    benchmark::RunSpecifiedBenchmarks();
    connections.clear();
    benchmark::Shutdown();
    return 0;
}
