// Opening a group list in mode POSTO: the statement of frmListaGrpEnc (CORTE, pieces, with
// its groups, with and without MONT's orders as twin work) and of frmListaGrpPos (EMBAL as a
// type-3 station with groups), run and read into the screen's recordset, beside plain Qt SQL
// running the same text and reading every field of every row. The screens read the keys of the
// unfinished rows first and bind them into the list's statement; the former single statement
// that looks them up itself runs beside it. Plants of
// VORTA_BENCH_PLANT_LINES piece lines (comma-separated, default 10000), made in bulk; SQLite,
// and PostgreSQL with VORTA_BENCH_PG set to an administrator's connection string. With two
// sizes or more the end compares the largest plant with the smallest.
//
// By default the plants have a history: all orders but the newest thirty are done, so that a
// larger plant has more history and the same open work. VORTA_BENCH_SHAPE=open leaves every
// order open as the generator makes it (the list then grows with the plant).
//
// The plant generator's posts are all of type 0 or 2; for the lists MONT becomes type 1 (the
// twin select's kind), EMBAL type 3, and a third of the orders form ten production groups,
// whose pieces at CORTE form the same ten piece groups.
#include "BasesBench.h"
#include "PlantGenerator.h"
#include "RatioReporter.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/system/ProgramFolder.h"
#include "production/ProductionSchema.h"
#include "screens/orders/ConsultaListaGrupos.h"
#include "screens/orders/GroupListsSchema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the lists read beyond the generator's tables, and the plant reshaped for the lists;
// `historia` closes all orders but the newest, as in a plant that has run for years.
// The orders a plant with history leaves open.
constexpr qint64 Abertas = 30;

void prepareLists(Connection &db, bool historia)
{
    const cls2004MotorSQL d = cls2004MotorSQL::For(db);
    SchemaCatalogue base;
    AddProductionTables(base);
    SchemaCatalogue lists = base;
    AddGroupListTables(lists);
    for (const TableDef &t : lists.Tables()) {
        if (!d.TableExists(db, t.Name())) {
            for (const QString &s : t.CreateStatements(d))
                db.Execute(s);
            continue;
        }
        for (const ColumnDef &c : t.Columns()) {
            if (!d.ColumnExists(db, t.Name(), c.name))
                db.Execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(t.Name(), TableDef::ColumnSql(c, d)));
        }
        for (const IndexDef &i : t.Indexes()) {
            if (i.name.startsWith(QLatin1String("IX_WorkPecaLinha_Posto")) ||
                i.name.startsWith(QLatin1String("IX_WorkPeca_Posto")) ||
                i.name == QLatin1String("IX_OrdemProducao_GrupoEntidade"))
                db.Execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(i.name, t.Name(), i.columns.join(u',')));
        }
    }
    db.Execute(QStringLiteral("UPDATE WorkPT SET TipoWPT = 1 WHERE CodWPT = 'MONT'"));
    db.Execute(QStringLiteral("UPDATE WorkPT SET TipoWPT = 3 WHERE CodWPT = 'EMBAL'"));
    db.Execute(
        QStringLiteral("UPDATE WorkPeca SET Tipo = 1 WHERE IdWPT IN (SELECT IdWPT FROM WorkPT WHERE CodWPT = 'MONT')"));
    db.Execute(QStringLiteral(
        "UPDATE WorkPeca SET Tipo = 3 WHERE IdWPT IN (SELECT IdWPT FROM WorkPT WHERE CodWPT = 'EMBAL')"));
    // A plant's history: all but the newest orders are done, their production orders concluded,
    // and their groups were batches of thirty orders. The newest are open, in ten groups.
    const qint64 corte = db.Scalar(QStringLiteral("SELECT MAX(IdDoc) FROM WorkPecaLinha")).toLongLong() - Abertas;
    if (historia) {
        db.Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 5 WHERE IdEntidade <= ?"), {corte});
        db.Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 2 WHERE IdDoc <= ?"), {corte});
        db.Execute(QStringLiteral("UPDATE WorkPeca SET Estado = 2 WHERE IdDoc <= ?"), {corte});
    }
    db.Execute(QStringLiteral("UPDATE OrdemProducao SET IdGrupo = CASE WHEN IdEntidade > ? THEN 1 + IdEntidade % 10 "
                              "ELSE 11 + IdEntidade / 30 END WHERE IdEntidade % 3 = 0"),
               {corte});
    db.Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdGrp = CASE WHEN IdDoc > ? THEN 1 + IdDoc % 10 "
                              "ELSE 11 + IdDoc / 30 END WHERE IdDoc % 3 = 0"),
               {corte});
    for (int g = 1; g <= 10; ++g)
        db.Execute(QStringLiteral("INSERT INTO PrdGrupo (CodGrupo, DescGrupo, ActivoGrupo) VALUES (?, ?, 2)"),
                   {QStringLiteral("G%1").arg(g), QStringLiteral("Grupo %1").arg(g)});
    if (d.IsPostgreSQL())
        BasesBench::Estatisticas(db);
}

qint32 post(Connection &db, const char *code)
{
    return db.Scalar(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {QString::fromLatin1(code)}).toInt();
}

// The three lists opened: the piece-group list with and without the associated station's
// orders, and the production-group list.
enum class Lista { GrpEncGemeos, GrpEnc, GrpPos };
const char *const NomesListas[] = {"frmListaGrpEnc+twin", "frmListaGrpEnc", "frmListaGrpPos"};

struct Plant
{
    std::unique_ptr<Connection> db;
    ParametrosListaGrupos par[3];
    QString sql[3];
    QVariantList values[3];
};

std::map<std::string, Plant> g_plants;

ListaGrupos kind(Lista lista)
{
    return lista == Lista::GrpPos ? ListaGrupos::Posicoes : ListaGrupos::Pecas;
}

// The statement as the screen runs it last, after its keys are read.
QString statement(Connection &db, Lista lista, ParametrosListaGrupos par, QVariantList &values)
{
    LeChavesAbertas(db, kind(lista), par);
    const cls2004MotorSQL d = cls2004MotorSQL::For(db);
    return lista == Lista::GrpPos ? SQLListaGrpPos(d, par, values) : SQLListaGrpEnc(d, par, values);
}

// As the screen opens it: the statement made and run, the rows read into its recordset.
void ours(benchmark::State &state, const std::string &key, Lista lista)
{
    Plant &p = g_plants.at(key);
    qint64 rows = 0;
    for (auto _ : state) {
        const Recordset r = AbreListaGrupos(*p.db, kind(lista), p.par[int(lista)]);
        rows = r.RecordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

// The former way, as a reference in the same run: one statement that looks the unfinished
// rows up itself.
void oneStatement(benchmark::State &state, const std::string &key, Lista lista)
{
    Plant &p = g_plants.at(key);
    const cls2004MotorSQL d = cls2004MotorSQL::For(*p.db);
    qint64 rows = 0;
    for (auto _ : state) {
        QVariantList values;
        const ParametrosListaGrupos &par = p.par[int(lista)];
        const QString sql = lista == Lista::GrpPos ? SQLListaGrpPos(d, par, values) : SQLListaGrpEnc(d, par, values);
        // With the load's statistics (VORTA_BENCH_ANALYZE=0) the former way can outlast the
        // connection's statement time-out: the reference is then left out, the run goes on.
        try {
            rows = p.db->Query(sql, values).RecordCount();
        } catch (const DbError &e) {
            state.SkipWithError(e.what());
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void plain(benchmark::State &state, const std::string &key, Lista lista)
{
    Plant &p = g_plants.at(key);
    QSqlDatabase qdb = p.db->Database();
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(qdb);
        q.setForwardOnly(true);
        q.prepare(p.sql[int(lista)]);
        for (const QVariant &v : p.values[int(lista)])
            q.addBindValue(v);
        q.exec();
        rows = 0;
        const int fields = q.record().count();
        while (q.next()) {
            for (int i = 0; i < fields; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    // VORTA_BENCH_KEEP keeps the SQLite plants (and prints the statements) for a look at the
    // query plans.
    const bool manter = BasesBench::MantemPasta(dir);
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));
    const std::vector<qint64> sizes = BasesBench::TamanhosPlanta();
    const bool historia = qEnvironmentVariable("VORTA_BENCH_SHAPE") != QLatin1String("open");
    const std::vector<std::string> engines = BasesBench::Motores();
    BasesBench bases(dir.path());

    for (const std::string &engine : engines) {
        for (qint64 lines : sizes) {
            const std::string key = engine + "/" + std::to_string(lines);
            Plant p;
            p.db = bases.Nova(engine, QStringLiteral("lists_%1").arg(lines));
            PlantGenerator::GenerateRealistic(*p.db, lines, PlantGenerator::Filling::Bulk);
            prepareLists(*p.db, historia);
            for (Lista lista : {Lista::GrpEncGemeos, Lista::GrpEnc, Lista::GrpPos}) {
                ParametrosListaGrupos &par = p.par[int(lista)];
                par.mostraGrupo = true;
                par.juntaPostoLinha = true;
                par.modo = ModoListaGrupos::Posto;
                par.idPosto = lista == Lista::GrpPos ? post(*p.db, "EMBAL") : post(*p.db, "CORTE");
                par.idAss = lista == Lista::GrpEncGemeos ? post(*p.db, "MONT") : 0;
                p.sql[int(lista)] = statement(*p.db, lista, par, p.values[int(lista)]);
                if (manter)
                    std::printf("%s %s\n%s\n", dir.path().toUtf8().constData(), NomesListas[int(lista)],
                                p.sql[int(lista)].toUtf8().constData());
            }
            g_plants[key] = std::move(p);
            for (Lista lista : {Lista::GrpEncGemeos, Lista::GrpEnc, Lista::GrpPos}) {
                const std::string name = key + "/" + NomesListas[int(lista)];
                benchmark::RegisterBenchmark((name + "/ours").c_str(), [=](benchmark::State &s) {
                    ours(s, key, lista);
                })->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark((name + "/one statement").c_str(), [=](benchmark::State &s) {
                    oneStatement(s, key, lista);
                })->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark((name + "/plain Qt SQL").c_str(), [=](benchmark::State &s) {
                    plain(s, key, lista);
                })->Unit(benchmark::kMillisecond);
            }
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOpening a group list (ms): ours (keys read ahead, then the list), one statement that looks "
                "them up itself (the former way), plain Qt SQL running our second statement\n"
                "%-24s %-20s %10s %14s %10s %7s\n",
                "plant", "list", "ours", "one statement", "plain", "ratio");
    for (const auto &[key, plant] : g_plants) {
        for (const char *list : NomesListas) {
            const std::string a = key + "/" + list + "/ours", b = key + "/" + list + "/plain Qt SQL",
                              c = key + "/" + list + "/one statement";
            std::printf("%-24s %-20s %10.1f %14.1f %10.1f %7.2f\n", key.c_str(), list, reporter.Time(a),
                        reporter.Time(c), reporter.Time(b), reporter.Ratio(a, b));
        }
    }
    // The largest plant against the smallest, per engine and list.
    if (sizes.size() >= 2) {
        const std::string small = std::to_string(sizes.front()), large = std::to_string(sizes.back());
        std::printf("\nOpening a group list (ms), %s against %s piece lines\n%-12s %-20s %10s %10s %7s\n",
                    large.c_str(), small.c_str(), "engine", "list", small.c_str(), large.c_str(), "ratio");
        for (const std::string &engine : engines) {
            for (const char *list : NomesListas) {
                const std::string a = engine + "/" + large + "/" + list + "/ours",
                                  b = engine + "/" + small + "/" + list + "/ours";
                std::printf("%-12s %-20s %10.1f %10.1f %7.2f\n", engine.c_str(), list, reporter.Time(b),
                            reporter.Time(a), reporter.Ratio(a, b));
            }
        }
    }
    g_plants.clear();
    benchmark::Shutdown();
    return 0;
}
