#include "ProductionPlant.h"

#include "admin/Catalogue.h"
#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/ConfigSchema.h"
#include "documents/DocumentDemo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

void ProductionPlant::CompleteSchema(Connection &db)
{
    const cls2004MotorSQL d = cls2004MotorSQL::For(db);
    const SchemaCatalogue catalogo = FullCatalogue();
    for (const TableDef &t : catalogo.Tables()) {
        if (!d.TableExists(db, t.Name())) {
            for (const QString &sql : t.CreateStatements(d))
                db.Execute(sql);
            continue;
        }
        for (ColumnDef c : t.Columns())
            if (!d.ColumnExists(db, t.Name(), c.name)) {
                // Added to rows that exist: a column that may stay empty.
                c.nullable = true;
                db.Execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(t.Name(), TableDef::ColumnSql(c, d)));
            }
        // The generated tables get the catalogue's indexes too, as a real plant has them
        // (the generator makes the documents' tables bare): the plain ones, where missing.
        for (const QString &sql : t.CreateStatements(d))
            if (sql.startsWith(QStringLiteral("CREATE INDEX ")))
                db.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + sql.mid(13));
    }
    db.Execute(QStringLiteral("ANALYZE"));
    SeedDemoCompany(db);
    SeedDemoConfig(db);
    SeedDemoDocuments(db);
    // The production document types come from the ERP configuration.
    ConfigGlobal().setAdoConnection(db.Settings().text());
    ConfigGlobal().LoadConfig();
}

ProductionPlant::Order ProductionPlant::OrderAtTheLastStep(Connection &db, int positions,
                                                           const ContextoTrabalho &contexto)
{
    Order order;
    const qint32 first = db.Scalar(QStringLiteral("SELECT MAX(IdDocumento) FROM Documento")).toInt() / 2;
    order.id = first;
    const QString linhas =
        QStringLiteral("SELECT IdLinhaDoc FROM LinhaDocumento WHERE IdDocumento >= %1 ORDER BY IdLinhaDoc").arg(first);
    Recordset r = db.Query(cls2004MotorSQL::For(db).SelectTop(positions, linhas.mid(7)));
    QStringList ids;
    for (; !r.IsEOF(); r.MoveNext())
        ids << r.Text(QStringLiteral("IdLinhaDoc"));
    const QString lista = ids.join(QLatin1Char(','));
    db.BeginTrans();
    db.Execute(QStringLiteral("UPDATE LinhaDocumento SET IdDocumento = ? WHERE IdLinhaDoc IN (%1)").arg(lista),
               {first});
    db.Execute(QStringLiteral("UPDATE WorkPeca SET IdDoc = ? WHERE IdLinha IN (%1)").arg(lista), {first});
    db.Execute(QStringLiteral("UPDATE OrdemProducao SET IdEntidade = ? WHERE IdLinhaDoc IN (%1)").arg(lista), {first});
    // What each phase of the order makes, into the finished-goods warehouse, as the demo's.
    db.Execute(QStringLiteral(
                   "INSERT INTO OrdemFase_Out (IdFase, NumFase, NumLinha, IdProduto, IdArmazem, Qt) "
                   "SELECT F.IdFase, 1, 1, P.IdProduto, 2, P.QtOrdem FROM OrdemFase AS F INNER JOIN OrdemProducao AS P "
                   "ON F.IdOrdem = P.IdOrdem WHERE P.IdEntidade = ?"),
               {first});
    db.CommitTrans();
    db.Execute(QStringLiteral("ANALYZE"));

    // The order at the last station, as the order list hands it over once it is there.
    ClsProdItens engine(db, contexto);
    Transaction t(db);
    if (!engine.ColocarEncomendaLinha(first, Exped, 2)) {
        std::fprintf(stderr, "put in line failed: %s\n", qPrintable(engine.Mensagem()));
        std::exit(1);
    }
    t.Commit();
    Recordset p =
        db.Query(QStringLiteral("SELECT IdLinha, IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? ORDER BY IdLinha"),
                 {first, Exped});
    for (; !p.IsEOF(); p.MoveNext())
        order.positions.emplace_back(qint32(p.Int(QStringLiteral("IdLinha"))),
                                     qint32(p.Int(QStringLiteral("IdWPeca"))));
    return order;
}
