#include "PlantGenerator.h"

#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "production/ProductionSchema.h"
#include "terminal/TerminalSchema.h"

#include <utility>

namespace {

// Rows 1..n of a counter, in front of an INSERT ... SELECT on every engine.
QString numbers(qint64 n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

} // namespace

void PlantGenerator::Generate(Connection &db, qint64 pieceLines)
{
    // Indexes are made after the rows, which is how a large plant is loaded fastest.
    SchemaCatalogue catalogue;
    AddOperationLogTables(catalogue);
    AddTerminalTables(catalogue);
    AddProductionTables(catalogue);
    const cls2004MotorSQL dialect = cls2004MotorSQL::For(db);
    QStringList indexes;
    for (const TableDef &t : catalogue.Tables()) {
        const QStringList statements = t.CreateStatements(dialect);
        db.Execute(statements.first());
        indexes << statements.mid(1);
    }

    const qint64 orders = Orders(pieceLines);
    const qint64 productionOrders = 2 * orders;
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO WorkPT (IdWPT, CodWPT, DescWPT, TipoWPT, ActivoWPT, FinalWPT) VALUES "
                              "(1, 'CORTE', 'Corte', 0, 1, 0)"));
    db.Execute(QStringLiteral("INSERT INTO WorkPT (IdWPT, CodWPT, DescWPT, TipoWPT, ActivoWPT, FinalWPT) VALUES "
                              "(2, 'MONT', 'Montagem', 2, 1, 1)"));
    db.Execute(numbers(orders) + QStringLiteral("INSERT INTO Documento (IDDocumento, DataCarga) SELECT i, '2026-12-20' FROM n"));
    db.Execute(numbers(productionOrders)
               + QStringLiteral("INSERT INTO OrdemProducao (IdOrdem, CodOrdem, DescOrdem, TipoDestOrdem, IdEntidade, IdLinhaDoc, "
                                "IdGrupo, EstadoOrdem, IdWPrio, FactorOrdem, Registo) "
                                "SELECT i, 'OP', '', 2, (i + 1) / 2, i, 0, 3, 0, 1, '2026-12-01' FROM n"));
    db.Execute(numbers(productionOrders)
               + QStringLiteral("INSERT INTO OrdemFase (IdFase, IdOrdem, NumFase, DescFase, SituacaoFase) "
                                "SELECT i, i, 1, '', 2 FROM n"));
    // The route: step 1 at CORTE (type 0), step 2 at MONT (type 2).
    for (const auto &[post, type] : {std::pair{Corte, 0}, std::pair{Mont, 2}}) {
        db.Execute(numbers(productionOrders)
                   + QStringLiteral("INSERT INTO WorkOrdem (IdOrdem, IdWPT, OrdWork, NotasWork, ActivoWork, EstadoWork, "
                                    "TipoWork, Registo, ControloUser, ControloData) "
                                    "SELECT i, %1, %1, '', 1, -1, %2, '2026-12-01', 'SYS', '2026-12-01' FROM n")
                         .arg(post)
                         .arg(type));
    }
    db.Execute(numbers(productionOrders)
               + QStringLiteral("INSERT INTO WorkPeca (IdWPeca, IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, "
                                "IdGlin, Directa, IdPrio, Ctr, DataExp) "
                                "SELECT i, 2, (i + 1) / 2, i, 0, 2, -1, 1, 0, '', 0, 0, 0, 0, '' FROM n"));
    db.Execute(numbers(orders * PiecesPerOrder)
               + QStringLiteral("INSERT INTO WorkPecaLinha (IdWPecaLin, IdGrp, IdOrd, IdDoc, IdWPT, IdProd, IdPeca, Accao, Tipo, "
                                "Estado, Qt, QtFeito, Notas, CompFaseIn, LargFaseIn, AltuFaseIn, CompCorte, LargCorte, AltuCorte, "
                                "tC, tL, tA, OrC1, OrC2, OrL1, OrL2, Info, IdGlin, Programa, Pintura, Ctr, IdWPeca) "
                                "SELECT i, 0, 0, (i - 1) / %1 + 1, 1, 0, i, 0, 0, -1, 2, 0, '', 600, 400, 19, 602, 402, 19, "
                                "2, 2, 0, 1, 1, 0, 0, '', 0, '', '', 0, 0 FROM n")
                     .arg(PiecesPerOrder));
    for (const QString &index : indexes)
        db.Execute(index);
    db.CommitTrans();
    // Planner statistics, as a live plant has them.
    db.Execute(QStringLiteral("ANALYZE"));
}
