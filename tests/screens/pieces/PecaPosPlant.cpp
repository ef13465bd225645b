/*
 * Builds the demo plant on the test's database through the system's own seeding classes, then
 * loads the global configuration and logs ANA in at the work date. SetUp's order matters: tables
 * are created before any seed, stations and documents are seeded before production refers to them,
 * and ids are read only after seeding. Count, Documents, Station and Order are single-value
 * queries for assertions. Snapshot turns the production-related tables into sorted text, so two
 * snapshots match exactly when the tables hold the same rows.
 */
#include "PecaPosPlant.h"

#include "admin/Catalogue.h"
#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/ConfigSchema.h"
#include "config/CriaUtilizador.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "documents/DocumentDemo.h"
#include "platform/db/Recordset.h"
#include "production/ProductionDemo.h"
#include "production/clsMoveStockProducao.h"
#include "stock/StockDemo.h"
#include "terminal/Principal.h"
#include "terminal/TerminalDemo.h"

#include <QStringList>

void PecaPosPlant::SetUp()
{
    EngineTest::SetUp();
    // This is installed before the skip check, so it runs for skipped tests too.
    clsMoveStockProducao::Instala();
    if (IsSkipped())
        return;
    UseGlobalDialect();
    // Every table of the full catalogue is created with the SQL motor for this connection, because
    // each seed below inserts into them.
    FullCatalogue().Create(Db(), cls2004MotorSQL::For(Db()));
    SeedDemoCompany(Db());
    SeedDemoConfig(Db());
    SeedDemoDocuments(Db());
    SeedDemoProducts(Db());
    SeedDemoUsers(Db());
    SeedDemoStations(Db());
    SeedDemoStationUsers(Db());
    // Production is seeded last, as SUP on the work date, once the stations, documents and
    // products it uses exist.
    SeedDemoProduction(Db(), ContextoTrabalho {workDate, QStringLiteral("SUP"), 0});
    // The global configuration is pointed at the test's connection before LoadConfig reads from
    // it.
    ConfigGlobal().setAdoConnection(ConnectionText());
    ConfigGlobal().LoadConfig();
    UserTarvo().setCODIGO(QStringLiteral("ANA"));
    DataTrabalho = workDate;
    // The ids are cached only after seeding, since the stations and orders exist only then.
    mont = Station(QStringLiteral("MONT"));
    embal = Station(QStringLiteral("EMBAL"));
    enc1 = Order(QStringLiteral("ENC 2026/1"));
    enc2 = Order(QStringLiteral("ENC 2026/2"));
}

void PecaPosPlant::TearDown()
{
    UserTarvo().setCODIGO({});
    DataTrabalho = DataTrabalhoVazia();
    EngineTest::TearDown();
}

qint32 PecaPosPlant::Station(const QString &code)
{
    return Db().Scalar(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {code}).toInt();
}

qint32 PecaPosPlant::Order(const QString &number)
{
    return Db().Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE TxtNumDocumento = ?"), {number}).toInt();
}

int PecaPosPlant::Count(const QString &sql, const QVariantList &values)
{
    // This returns the first value of the query as an int, which suits COUNT queries.
    return Db().Scalar(sql, values).toInt();
}

int PecaPosPlant::Documents(const QString &code)
{
    // The subquery turns the type code into its id, so an unknown code counts 0 documents.
    return Count(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IDTipoDoc = (SELECT IdTipoDoc FROM TipoDocumento "
                                "WHERE CodTipoDoc = ?)"),
                 {code});
}

QString PecaPosPlant::Snapshot()
{
    QStringList out;
    for (const char *table :
         {"WorkPeca", "WorkPecaLinha", "WorkOrdem", "WorkHist", "OrdemProducao", "OrdemFase", "OrdemFase_In",
          "OrdemFase_Out", "Documento", "LinhaDocumento", "Produto", "ArmProd", "Movimento", "TipoDocumento"}) {
        // SELECT * takes every column, and the cells are read by position, so no column names are
        // needed.
        Recordset r = Db().Query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        QStringList rows;
        for (; !r.IsEOF(); r.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < r.FieldCount(); ++c)
                cells << r.Text(c);
            rows << cells.join(u'|');
        }
        // Rows are sorted so that the order they come back in cannot make equal tables compare
        // unequal.
        rows.sort();
        // Each table's name comes before its rows, so an empty table adds only its name and rows
        // cannot shift between tables unnoticed.
        out << QLatin1String(table) << rows;
    }
    return out.join(u'\n');
}
