// Opening a group list: the statement of frmListaGrpEnc (CORTE, pieces, with its groups and
// MONT's orders as twin work) and of frmListaGrpPos (EMBAL as a type-3 station with groups),
// run and read into the screen's recordset, beside plain Qt SQL running the same text and
// reading every field of every row. Plants of VORTA_BENCH_PLANT_LINES piece lines
// (comma-separated, default 10000), made in bulk; SQLite, and PostgreSQL with VORTA_BENCH_PG
// set to an administrator's connection string.
//
// The plant generator's posts are all of type 0 or 2; for the lists MONT becomes type 1 (the
// twin select's kind), EMBAL type 3, and a third of the orders form ten production groups,
// whose pieces at CORTE form the same ten piece groups.
#include "PlantGenerator.h"
#include "RatioReporter.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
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

// What the lists read beyond the generator's tables, and the plant reshaped for the lists.
void prepareLists(Connection &db)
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
            if (i.name == QLatin1String("IX_WorkPecaLinha_Posto") || i.name == QLatin1String("IX_WorkPeca_Posto"))
                db.Execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(i.name, t.Name(), i.columns.join(u',')));
        }
    }
    db.Execute(QStringLiteral("UPDATE WorkPT SET TipoWPT = 1 WHERE CodWPT = 'MONT'"));
    db.Execute(QStringLiteral("UPDATE WorkPT SET TipoWPT = 3 WHERE CodWPT = 'EMBAL'"));
    db.Execute(
        QStringLiteral("UPDATE WorkPeca SET Tipo = 1 WHERE IdWPT IN (SELECT IdWPT FROM WorkPT WHERE CodWPT = 'MONT')"));
    db.Execute(QStringLiteral(
        "UPDATE WorkPeca SET Tipo = 3 WHERE IdWPT IN (SELECT IdWPT FROM WorkPT WHERE CodWPT = 'EMBAL')"));
    db.Execute(QStringLiteral("UPDATE OrdemProducao SET IdGrupo = 1 + IdEntidade % 10 WHERE IdEntidade % 3 = 0"));
    db.Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdGrp = 1 + IdDoc % 10 WHERE IdDoc % 3 = 0"));
    for (int g = 1; g <= 10; ++g)
        db.Execute(QStringLiteral("INSERT INTO PrdGrupo (CodGrupo, DescGrupo, ActivoGrupo) VALUES (?, ?, 2)"),
                   {QStringLiteral("G%1").arg(g), QStringLiteral("Grupo %1").arg(g)});
    if (d.IsPostgreSQL())
        db.Execute(QStringLiteral("ANALYZE"));
}

qint32 post(Connection &db, const char *code)
{
    return db.Scalar(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {QString::fromLatin1(code)}).toInt();
}

struct Plant
{
    std::unique_ptr<Connection> db;
    QString enc, pos;
    QVariantList encValues, posValues;
};

std::map<std::string, Plant> g_plants;

void ours(benchmark::State &state, const std::string &key, bool pieces)
{
    Plant &p = g_plants.at(key);
    qint64 rows = 0;
    for (auto _ : state) {
        ParametrosListaGrupos par;
        par.mostraGrupo = true;
        par.modo = ModoListaGrupos::Posto;
        par.juntaPostoLinha = true;
        QVariantList values;
        const cls2004MotorSQL d = cls2004MotorSQL::For(*p.db);
        par.idPosto = pieces ? post(*p.db, "CORTE") : post(*p.db, "EMBAL");
        par.idAss = pieces ? post(*p.db, "MONT") : 0;
        const QString sql = pieces ? SQLListaGrpEnc(d, par, values) : SQLListaGrpPos(d, par, values);
        const Recordset r = p.db->Query(sql, values);
        rows = r.RecordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void plain(benchmark::State &state, const std::string &key, bool pieces)
{
    Plant &p = g_plants.at(key);
    QSqlDatabase qdb = p.db->Database();
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(qdb);
        q.setForwardOnly(true);
        q.prepare(pieces ? p.enc : p.pos);
        for (const QVariant &v : pieces ? p.encValues : p.posValues)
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
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));
    std::vector<qint64> sizes;
    for (const QString &s :
         qEnvironmentVariable("VORTA_BENCH_PLANT_LINES", QStringLiteral("10000")).split(u',', Qt::SkipEmptyParts))
        sizes.push_back(s.trimmed().toLongLong());
    std::vector<std::string> engines {"SQLite"};
    if (!qEnvironmentVariable("VORTA_BENCH_PG").isEmpty())
        engines.push_back("PostgreSQL");

    for (const std::string &engine : engines) {
        for (qint64 lines : sizes) {
            const std::string key = engine + "/" + std::to_string(lines);
            Plant p;
            p.db = PlantGenerator::FreshDatabase(engine, dir.path(), QStringLiteral("vorta_lists_%1").arg(lines));
            PlantGenerator::GenerateRealistic(*p.db, lines, PlantGenerator::Filling::Bulk);
            prepareLists(*p.db);
            ParametrosListaGrupos par;
            par.mostraGrupo = true;
            par.juntaPostoLinha = true;
            const cls2004MotorSQL d = cls2004MotorSQL::For(*p.db);
            par.idPosto = post(*p.db, "CORTE");
            par.idAss = post(*p.db, "MONT");
            p.enc = SQLListaGrpEnc(d, par, p.encValues);
            par.idPosto = post(*p.db, "EMBAL");
            par.idAss = 0;
            p.pos = SQLListaGrpPos(d, par, p.posValues);
            g_plants[key] = std::move(p);
            for (bool pieces : {true, false}) {
                const std::string list = pieces ? "frmListaGrpEnc" : "frmListaGrpPos";
                benchmark::RegisterBenchmark((key + "/" + list + "/ours").c_str(), [=](benchmark::State &s) {
                    ours(s, key, pieces);
                })->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark((key + "/" + list + "/plain Qt SQL").c_str(), [=](benchmark::State &s) {
                    plain(s, key, pieces);
                })->Unit(benchmark::kMillisecond);
            }
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOpening a group list (ms), ours against plain Qt SQL\n%-30s %-16s %10s %10s %7s\n", "plant", "list",
                "ours", "plain", "ratio");
    for (const auto &[key, plant] : g_plants) {
        for (const char *list : {"frmListaGrpEnc", "frmListaGrpPos"}) {
            const std::string a = key + "/" + list + "/ours", b = key + "/" + list + "/plain Qt SQL";
            std::printf("%-30s %-16s %10.1f %10.1f %7.2f\n", key.c_str(), list, reporter.Time(a), reporter.Time(b),
                        reporter.Ratio(a, b));
        }
    }
    g_plants.clear();
    benchmark::Shutdown();
    return 0;
}
