// The access screen at plant scale, SQLite and PostgreSQL side by side in one run: a plant
// of 10,000 operators linked to 500 stations, a terminal that lists all 500 stations. Two
// things are timed on each engine: the login check of one operator (code, password, seal,
// station link) and the load of the operator list; and, on its own, the list handed to the
// screen's model and view. A last run shows the login on PostgreSQL
// with the plain index on the code that the catalogue used to declare, which the
// case-insensitive comparison cannot use.
//
// PostgreSQL comes from VORTA_BENCH_PG, else VORTA_TEST_PG (a connection string to a server
// where databases may be created); without either only SQLite runs.
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/CriaUtilizador.h"
#include "config/UserSchema.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "terminal/AcessoUtilizador.h"
#include "terminal/TerminalSchema.h"
#include "terminal/ui/ListaUtilizadoresModel.h"

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>

#include "BasesBench.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Operators = 10000;
constexpr int Stations = 500;
const QString Probe = QStringLiteral("OP05000"); // the one operator with a real password

QStringList g_postos;
std::unique_ptr<Connection> g_sqlite;
std::unique_ptr<Connection> g_pg;

void seed(Connection &db)
{
    const cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    SchemaCatalogue catalogue;
    AddUserTables(catalogue);
    AddTerminalTables(catalogue);
    catalogue.Create(db, motor);

    db.BeginTrans();
    for (int s = 0; s < Stations; ++s)
        db.Execute(QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, IdAssWPT, FinalWPT, ActivoWPT)"
                                  " VALUES (?, ?, 1, 0, 0, 1)"),
                   {g_postos.at(s), QStringLiteral("Posto %1").arg(s)});
    // Operators with rights 443 and 452; their ciphers are of no interest but one's.
    const QString direitos = cls2004UserTarvo::DireitosCompletos(TextoDireitos({443, 452}));
    for (int i = 0; i < Operators; ++i) {
        const QString code = QStringLiteral("OP%1").arg(i, 5, 10, QLatin1Char('0'));
        if (code == Probe)
            continue;
        db.Execute(QStringLiteral("INSERT INTO Users (CodUsr, NomeUsr, PasswordUsr, NivelUsr, CtrlUsr, Permissoes,"
                                  " ActivoUsr, LivrePwdUsr) VALUES (?, ?, 'x', 'x', '', ?, 1, 1)"),
                   {code, QStringLiteral("Operador %1").arg(i), direitos});
    }
    db.CommitTrans();
    QString error;
    CriaUtilizador(db, Probe, QStringLiteral("Operador de prova"), QStringLiteral("1234"), 0, TextoDireitos({443, 452}),
                   true, &error);
    // Each operator works at two stations.
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO WorkUserPT (IdWUser, IdWPT) SELECT U.IdUsr, P.IdWPT FROM Users U, WorkPT P"
                              " WHERE P.IdWPT = 1 + (U.IdUsr % %1)")
                   .arg(Stations));
    db.Execute(QStringLiteral("INSERT INTO WorkUserPT (IdWUser, IdWPT) SELECT U.IdUsr, P.IdWPT FROM Users U, WorkPT P"
                              " WHERE P.IdWPT = 1 + ((U.IdUsr + 7) % %1)")
                   .arg(Stations));
    db.CommitTrans();
    db.Execute(QStringLiteral("ANALYZE"));
}

Connection *engine(benchmark::State &state, bool pg)
{
    Connection *db = pg ? g_pg.get() : g_sqlite.get();
    if (!db)
        state.SkipWithError("PostgreSQL not available: set VORTA_BENCH_PG or VORTA_TEST_PG");
    return db;
}

void Login(benchmark::State &state, bool pg)
{
    Connection *db = engine(state, pg);
    if (!db)
        return;
    cls2004UserTarvo user;
    QString message;
    for (auto _ : state) {
        const ResultadoLogin r =
            ValidaLogin(*db, QStringLiteral("op05000"), QStringLiteral("1234"), true, g_postos, user, message);
        if (r != ResultadoLogin::Aceite) {
            state.SkipWithError(qPrintable(QStringLiteral("login refused: ") + message));
            break;
        }
    }
}

void UserList(benchmark::State &state, bool pg)
{
    Connection *db = engine(state, pg);
    if (!db)
        return;
    for (auto _ : state) {
        const QList<UtilizadorLista> list = CarregaUtilizadores(*db, g_postos);
        if (list.size() != Operators) {
            state.SkipWithError("the list is not whole");
            break;
        }
    }
}

// The other half of the operator list: the list of 10,000 handed to the access screen's model
// and its list view laid out and drawn, as the screen shows it (one row per operator, rows of
// one height). The rows are read once, before the timing.
void UserListShown(benchmark::State &state)
{
    const QList<UtilizadorLista> list = CarregaUtilizadores(*g_sqlite, g_postos);
    ListaUtilizadoresModel model;
    model.setRowHeight(40);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(400, 600);
    for (auto _ : state) {
        model.setUtilizadores(list);
        benchmark::DoNotOptimize(view.grab());
    }
}

// The index the catalogue used to declare on PostgreSQL: on the column itself.
void LoginPlainIndex(benchmark::State &state)
{
    Connection *db = engine(state, true);
    if (!db)
        return;
    db->Execute(QStringLiteral("DROP INDEX IX_Users_CodUsr"));
    db->Execute(QStringLiteral("CREATE UNIQUE INDEX IX_Users_CodUsr ON Users (CodUsr)"));
    db->Execute(QStringLiteral("DROP INDEX IX_WorkPT_CodWPT"));
    db->Execute(QStringLiteral("CREATE UNIQUE INDEX IX_WorkPT_CodWPT ON WorkPT (CodWPT)"));
    db->Execute(QStringLiteral("ANALYZE"));
    Login(state, true);
}

BENCHMARK_CAPTURE(Login, SQLite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Login, PostgreSQL, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UserList, SQLite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UserList, PostgreSQL, true)->Unit(benchmark::kMillisecond);
BENCHMARK(UserListShown)->Unit(benchmark::kMillisecond);
BENCHMARK(LoginPlainIndex)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramFolder::SetPath(dir.path());
    for (int s = 0; s < Stations; ++s)
        g_postos << QStringLiteral("P%1").arg(s, 3, 10, QLatin1Char('0'));

    BasesBench bases(dir.path());
    for (const std::string &engine : BasesBench::Motores()) {
        std::unique_ptr<Connection> &db = engine == "SQLite" ? g_sqlite : g_pg;
        db = bases.Nova(engine, QStringLiteral("login"));
        seed(*db);
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto time = [&](const char *name) { return reporter.Time(name); };
    const auto ratio = [&](const char *a, const char *b) { return reporter.Ratio(a, b); };
    std::printf("\n%d operators, %d stations (ms):      SQLite   PostgreSQL   PostgreSQL / SQLite\n", Operators,
                Stations);
    std::printf("login                                  %7.3f   %10.3f   %6.2f\n", time("Login/SQLite"),
                time("Login/PostgreSQL"), ratio("Login/PostgreSQL", "Login/SQLite"));
    std::printf("operator list                          %7.3f   %10.3f   %6.2f\n", time("UserList/SQLite"),
                time("UserList/PostgreSQL"), ratio("UserList/PostgreSQL", "UserList/SQLite"));
    std::printf("operator list shown (model and list view, rows read before): %.3f ms\n", time("UserListShown"));
    std::printf("login on PostgreSQL with the plain code index: %.3f ms (%.1f x the case-insensitive index)\n",
                time("LoginPlainIndex"), ratio("LoginPlainIndex", "Login/PostgreSQL"));

    g_pg.reset();
    g_sqlite.reset();
    return 0;
}
