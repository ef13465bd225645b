/*
 * Bulk-loads finished production history into a seeded plant so terminal timings can be taken
 * against large tables. AddFinishedWork first looks up the seeded cutting station, the two
 * products, the first route and the first piece, and takes new key bases 1000 above each table's
 * current maximum. Inside one transaction, it writes documents, order lines, production orders,
 * phases, route steps, positions, piece lines and history with set-based INSERT ... SELECT
 * statements driven by the counter from numbers(). Later statements find the rows just written by
 * keys above those bases, so the bases must be read before anything is inserted.
 */
#include "FinishedWork.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QStringList>

namespace {

// The load is sized in whole orders: 1000005 piece lines gives 50000 orders and 1000000 piece
// lines.
constexpr qint64 PiecesPerOrder = 20;

// Rows 1..n of a counter, in front of an INSERT ... SELECT on every engine.
QString numbers(qint64 n)
{
    // Yields one row per i from 1 to n; prefixed to an INSERT, it makes the SELECT produce n rows
    // numbered by i.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

// COALESCE turns an empty table's NULL maximum into 0, so the first new key there is 1001.
qint64 largest(Connection &db, const char *key, const char *table)
{
    return db
        .Scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(QLatin1String(key), QLatin1String(table)))
        .toLongLong();
}

qint64 idOf(Connection &db, const QString &sql, const QString &code)
{
    return db.Scalar(sql, {code}).toLongLong();
}

} // namespace

void AddFinishedWork(Connection &db, qint64 pieceLines)
{
    // Fewer than 20 piece lines make zero orders, and nothing is written.
    const qint64 orders = pieceLines / PiecesPerOrder;
    if (orders <= 0)
        return;
    const cls2004MotorSQL d = cls2004MotorSQL::For(db);
    const qint64 corte = idOf(db, QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), QStringLiteral("CORTE"));
    const qint64 mdf =
        idOf(db, QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"), QStringLiteral("MDF19"));
    const qint64 cabinet =
        idOf(db, QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"), QStringLiteral("ROUP2P"));
    const qint64 route = db.Scalar(QStringLiteral("SELECT MIN(IdWFL) FROM WorkFL")).toLongLong();
    const qint64 piece = db.Scalar(QStringLiteral("SELECT MIN(IdPeca) FROM TabPrdPeca")).toLongLong();
    // The new rows' keys follow the plant's own.
    const qint64 doc = largest(db, "IdDocumento", "Documento") + 1000;
    const qint64 line = largest(db, "IdLinhaDoc", "LinhaDocumento") + 1000;
    const qint64 order = largest(db, "IdOrdem", "OrdemProducao") + 1000;
    const qint64 phase = largest(db, "IdFase", "OrdemFase") + 1000;
    const qint64 pieceLine = largest(db, "IdWPecaLin", "WorkPecaLinha") + 1000;
    // Each document gets two order lines, and each line gets its own production order.
    const qint64 productionOrders = 2 * orders;

    Transaction t(db);
    // Document i gets key doc + i and the text "ENC 2025/" followed by i, built with the engine's
    // own concatenation.
    db.Execute(numbers(orders) +
               QStringLiteral("INSERT INTO Documento (IdDocumento, NumDocumento, TxtNumDocumento, RefIntDocumento, "
                              "NomeCliente, DataCarga, JaProcDoc) SELECT %1 + i, 10000 + i, %2, 'S23', 'Cliente', "
                              "'2025-06-02', 1 FROM n")
                   .arg(doc)
                   .arg(d.Concat({QStringLiteral("'ENC 2025/'"), QStringLiteral("CAST(i AS VARCHAR(10))")})));
    // Integer division pairs lines with documents: i = 1, 2 give doc + 1, and i = 3, 4 give doc +
    // 2. The expression 2 - i % 2 numbers them 1 then 2.
    db.Execute(
        numbers(productionOrders) +
        QStringLiteral("INSERT INTO LinhaDocumento (IdLinhaDoc, IdDocumento, NumLinhaDoc, IdProduto, DesProduto, "
                       "QuantLinhaDoc, IdCCustoLinhaDoc) SELECT %1 + i, %2 + (i + 1) / 2, 2 - i % 2, %3, "
                       "'Roupeiro 2 portas', 1, 0 FROM n")
            .arg(line)
            .arg(doc)
            .arg(cabinet));
    // Production order i points at line i and at that line's document, so orders, lines and
    // documents stay in step.
    db.Execute(numbers(productionOrders) +
               QStringLiteral("INSERT INTO OrdemProducao (IdOrdem, CodOrdem, TipoDestOrdem, IdEntidade, IdLinhaDoc, "
                              "IdProduto, EstadoOrdem, StatusOrdem, IdWFL, SetWorkOrdem, IdGrupo) "
                              "SELECT %1 + i, 'OP', 2, %2 + (i + 1) / 2, %3 + i, %4, 5, 1, %5, 1, 0 FROM n")
                   .arg(order)
                   .arg(doc)
                   .arg(line)
                   .arg(cabinet)
                   .arg(route));
    db.Execute(numbers(productionOrders) +
               QStringLiteral("INSERT INTO OrdemFase (IdFase, IdOrdem, NumFase, DescFase, SituacaoFase) "
                              "SELECT %1 + i, %2 + i, 1, 'Corte e montagem', 2 FROM n")
                   .arg(phase)
                   .arg(order));
    // Every step of the route done; every position of it concluded.
    db.Execute(QStringLiteral("INSERT INTO WorkOrdem (IdOrdem, IdWPT, OrdWork, NotasWork, ActivoWork, EstadoWork, "
                              "TipoWork, Registo, ControloUser, ControloData) "
                              "SELECT P.IdOrdem, M.IdWPT, M.OrdWFLPT, '', 1, 2, R.TipoWPT, '2025-06-02', 'SUP', "
                              "'2025-06-20' FROM OrdemProducao AS P INNER JOIN WorkFLPT AS M ON P.IdWFL = M.IdWFL "
                              "INNER JOIN WorkPT AS R ON M.IdWPT = R.IdWPT WHERE P.IdOrdem > %1")
                   .arg(order));
    // Only route steps whose station type is 2 get a position row. IdDoc is taken from the order's
    // IdEntidade, which holds the document key.
    db.Execute(QStringLiteral("INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, "
                              "IdGlin, Directa, IdPrio, Ctr) "
                              "SELECT M.IdWPT, P.IdEntidade, P.IdLinhaDoc, P.IdProduto, 2, 2, 1, 1, '', 0, 0, 0, 0 "
                              "FROM OrdemProducao AS P INNER JOIN WorkFLPT AS M ON P.IdWFL = M.IdWFL "
                              "INNER JOIN WorkPT AS R ON M.IdWPT = R.IdWPT WHERE P.IdOrdem > %1 AND R.TipoWPT = 2")
                   .arg(order));
    // Piece line i belongs to document doc + (i - 1) / 20 + 1: i = 1..20 go to doc + 1, and i = 21
    // starts doc + 2.
    db.Execute(numbers(orders * PiecesPerOrder) +
               QStringLiteral(
                   "INSERT INTO WorkPecaLinha (IdWPecaLin, IdGrp, IdOrd, IdDoc, IdWPT, IdProd, IdPeca, Accao, Tipo, "
                   "Estado, Qt, QtFeito, Notas, CompFaseIn, LargFaseIn, AltuFaseIn, CompCorte, LargCorte, AltuCorte, "
                   "tC, tL, tA, OrC1, OrC2, OrL1, OrL2, Info, IdGlin, Programa, Pintura, Ctr, IdWPeca) "
                   "SELECT %1 + i, 0, 0, %2 + (i - 1) / %3 + 1, %4, %5, %6, 0, 0, 2, 1, 1, '', 600, 400, 19, "
                   "602, 402, 19, 2, 2, 0, 1, 1, 0, 0, '', 0, '', '', 0, 0 FROM n")
                   .arg(pieceLine)
                   .arg(doc)
                   .arg(PiecesPerOrder)
                   .arg(corte)
                   .arg(mdf)
                   .arg(piece));
    // One registration of each piece line and of each position.
    db.Execute(QStringLiteral("INSERT INTO WorkHist (TipoWHT, IdTipo, OpWHT, QtWHT, ControloUser, ControloData, "
                              "ControloHora) SELECT 0, IdWPecaLin, 1, 1, 'RUI', '2025-06-10', '10:00' "
                              "FROM WorkPecaLinha WHERE IdWPecaLin > %1")
                   .arg(pieceLine));
    // IdDoc > doc limits the history to the positions of the new documents.
    db.Execute(QStringLiteral("INSERT INTO WorkHist (TipoWHT, IdTipo, OpWHT, QtWHT, ControloUser, ControloData, "
                              "ControloHora) SELECT 1, IdWPeca, 1, 1, 'ANA', '2025-06-12', '11:00' "
                              "FROM WorkPeca WHERE IdDoc > %1")
                   .arg(doc));
    t.Commit();
    // Rows written with their keys leave PostgreSQL's sequences behind.
    if (d.IsPostgreSQL()) {
        // Only tables whose keys were written explicitly are listed. WorkOrdem, WorkPeca and
        // WorkHist took generated keys. The names are lowercased because unquoted identifiers fold
        // to lower case in PostgreSQL.
        const std::pair<const char *, const char *> keys[] = {{"Documento", "IdDocumento"},
                                                              {"LinhaDocumento", "IdLinhaDoc"},
                                                              {"OrdemProducao", "IdOrdem"},
                                                              {"OrdemFase", "IdFase"},
                                                              {"WorkPecaLinha", "IdWPecaLin"}};
        // setval with false makes the next generated key exactly MAX + 1.
        for (const auto &[table, key] : keys)
            db.Scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), MAX(%2) + 1, false) FROM %1")
                          .arg(QString::fromLatin1(table).toLower(), QString::fromLatin1(key).toLower()));
    }
    // Refreshes planner statistics after the bulk load, so the timed queries see the new row
    // counts.
    db.Execute(QStringLiteral("ANALYZE"));
}
