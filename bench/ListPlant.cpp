/*
 * Adds to a generated plant the tables, columns and rows that the order lists read. Complete
 * creates Cliente and U_Documento from their catalogues and adds any list column the engine's
 * schema lacks. It then indexes WorkPeca by post and state, gives every order the one client, and
 * splits MONT's positions and production orders into finished history and open orders. It runs
 * after PlantGenerator::Generate, because its updates change the rows that generation wrote.
 */
#include "ListPlant.h"

#include "PlantGenerator.h"

#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "documents/GeneralDocumentSchema.h"
#include "platform/db/Connection.h"
#include "screens/orders/OrderListSchema.h"

#include <QDate>

void ListPlant::Complete(Connection &db, qint64 orders)
{
    SchemaCatalogue extra;
    AddOperationLogTables(extra);
    AddGeneralDocumentTables(extra);
    SchemaCatalogue lista;
    AddOrderListTables(lista);
    const cls2004MotorSQL dialect = cls2004MotorSQL::For(db);
    // Only these two tables are taken from the catalogues, and every statement each one yields is
    // run. Both names must be present, because the found definition is dereferenced.
    for (const TableDef *def : {extra.Find(QStringLiteral("Cliente")), lista.Find(QStringLiteral("U_Documento"))})
        for (const QString &sql : def->CreateStatements(dialect))
            db.Execute(sql);
    // The lists' columns that the engine's schema may lack.
    const char *const colunas[][3] = {{"Documento", "IdEntidade", "INTEGER"},
                                      {"Documento", "NomeCliente", "VARCHAR(100)"},
                                      {"Documento", "NumDocumento", "INTEGER"},
                                      {"Documento", "RefIntDocumento", "VARCHAR(50)"},
                                      {"Documento", "DataEmiDocumento", "VARCHAR(10)"},
                                      {"WorkPrio", "CodWPrio", "VARCHAR(10)"},
                                      {"WorkPrio", "NumWPrio", "INTEGER"}};
    // A column is added only where ColumnExistsQuery counts none of that table and name, so a
    // schema that already has the column is left as it is.
    for (const auto &c : colunas)
        if (db.Scalar(dialect.ColumnExistsQuery(), {QString::fromLatin1(c[0]), QString::fromLatin1(c[1])}).toInt() == 0)
            db.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                           .arg(QLatin1String(c[0]), QLatin1String(c[1]), QLatin1String(c[2])));
    db.Execute(QStringLiteral("CREATE INDEX IX_WorkPeca_PostoEstado ON WorkPeca (IdWPT, Estado)"));
    db.Execute(
        QStringLiteral("INSERT INTO Cliente (IdEntidade, CodEntidade, NomeEntidade) VALUES (1, 'C1', 'Cliente')"));
    db.Execute(
        QStringLiteral("UPDATE Documento SET IdEntidade = 1, NomeCliente = 'Cliente', NumDocumento = IdDocumento, "
                       "TxtNumDocumento = 'ENC', DataEmiDocumento = '2026-11-01', DataCarga = '2026-12-20'"));
    db.Execute(
        QStringLiteral("INSERT INTO U_Documento (IdDocumento, NomeSubCli) SELECT IdDocumento, 'Final' FROM Documento"));
    // With 500 orders, history is 460. Orders 1..460 end done at MONT, 461..480 are put in line
    // (Estado 0), and 481..500 keep the waiting state that generation gave them.
    const qint64 history = orders - OpenOrders;
    db.Execute(QStringLiteral("UPDATE WorkPeca SET Estado = 2, QtFeito = Qt WHERE IdWPT = ? AND IdDoc <= ?"),
               {PlantGenerator::Mont, history});
    db.Execute(QStringLiteral("UPDATE WorkPeca SET Estado = 0 WHERE IdWPT = ? AND IdDoc > ? AND IdDoc <= ?"),
               {PlantGenerator::Mont, history, history + OpenOrders / 2});
    // Ended on 280 days of the year before the benchmarks' today, a few orders a day.
    db.Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 5 WHERE IdEntidade <= ?"), {history});
    const QDate first(2026, 1, 5);
    // IdEntidade % 280 spreads the history's production orders over the 280 days from first.
    // IdEntidade 280 takes day 0, while 1 and 281 both take day 1.
    for (int dia = 0; dia < 280; ++dia)
        db.Execute(
            QStringLiteral("UPDATE OrdemProducao SET DtFimOrdem = ? WHERE IdEntidade <= ? AND IdEntidade % 280 = ?"),
            {first.addDays(dia).toString(Qt::ISODate), history, dia});
}
