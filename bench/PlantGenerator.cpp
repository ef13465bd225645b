/*
 * Builds benchmark plants on an empty database in two ways. Generate writes a fixed plant
 * directly, with set INSERTs driven by a recursive counter. GenerateRealistic draws a seeded shape
 * and loads it into the scratch table BenchShape. It derives documents, production orders and
 * pieces from that table in SQL, then either writes the work rows the same way (Bulk) or sends
 * each order through ClsProdItens (Send). Both generators create the tables first, run the index
 * statements after the rows, and analyze. WorkRows dumps the work tables as sorted text so that
 * plants can be compared.
 */
#include "PlantGenerator.h"

#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "production/ProductionSchema.h"
#include "terminal/TerminalSchema.h"
#include "terminal/Principal.h"

#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Rows 1..n of a counter, in front of an INSERT ... SELECT on every engine.
QString numbers(qint64 n)
{
    // For n = 3 the counter yields 1, 2, 3. An n below 1 still yields the single row 1, because
    // the anchor SELECT has no condition.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

// The operation log, terminal and production tables: the schema that both generators create and
// that advanceSequences walks.
SchemaCatalogue engineCatalogue()
{
    SchemaCatalogue catalogue;
    AddOperationLogTables(catalogue);
    AddTerminalTables(catalogue);
    AddProductionTables(catalogue);
    return catalogue;
}

// Creates the tables and returns the statements that make their indexes.
QStringList createTables(Connection &db, const SchemaCatalogue &catalogue)
{
    const cls2004MotorSQL dialect = cls2004MotorSQL::For(db);
    QStringList indexes;
    for (const TableDef &t : catalogue.Tables()) {
        // The first statement of each table is taken to be its CREATE TABLE. The rest are held
        // back so that the caller runs them after the bulk rows.
        const QStringList statements = t.CreateStatements(dialect);
        db.Execute(statements.first());
        indexes << statements.mid(1);
    }
    return indexes;
}

// Rows written with their keys leave PostgreSQL's sequences behind; the next row a
// benchmark inserts must not take a key that is in use.
void advanceSequences(Connection &db, const SchemaCatalogue &catalogue)
{
    // Only PostgreSQL's serial columns are moved; on SQLite nothing is done.
    if (!cls2004MotorSQL::For(db).IsPostgreSQL())
        return;
    for (const TableDef &t : catalogue.Tables()) {
        for (const ColumnDef &c : t.Columns()) {
            // With false as the third argument, setval makes MAX + 1 the next value handed out. On
            // an empty table COALESCE gives 0, so the next key is 1. Names are lowered to match
            // how the server keeps unquoted names.
            if (c.type == ColumnType::Identity)
                db.Scalar(
                    QStringLiteral(
                        "SELECT setval(pg_get_serial_sequence('%1', '%2'), COALESCE(MAX(%2), 0) + 1, false) FROM %1")
                        .arg(t.Name().toLower(), c.name.toLower()));
        }
    }
}

// One position of the realistic plant: order line `number` of customer order `order`.
struct Position
{
    // id numbers the position across the whole plant from 1 and number numbers it within its order
    // from 1. pieces is its count of piece lines at CORTE, steps its route length (3..5), and
    // quantity its order-line quantity (1..3).
    qint64 id, order, number, pieces, steps, quantity;
};

std::vector<Position> drawShape(qint64 pieceLines)
{
    // A fixed seed, so the same pieceLines draws the same shape on each run. A pieceLines of zero
    // or less draws no positions at all.
    std::mt19937 random(19);
    auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Position> positions;
    qint64 left = pieceLines, order = 0;
    while (left > 0) {
        ++order;
        // Each order gets 5..50 positions, unless the piece lines run out first.
        const int count = between(5, 50);
        for (int number = 1; number <= count && left > 0; ++number) {
            // The last position is clipped to what is left: with 7 left and a draw of 12 it gets
            // 7, so the pieces add up to exactly pieceLines.
            const qint64 pieces = std::min<qint64>(between(2, 20), left);
            left -= pieces;
            // Inside a braced list the draws are made left to right, so steps is always drawn
            // before quantity and the random sequence stays fixed.
            positions.push_back({qint64(positions.size()) + 1, order, number, pieces, between(3, 5), between(1, 3)});
        }
    }
    return positions;
}

// The posts of the realistic plant; a route of n steps is route n.
struct Post
{
    qint32 id;
    const char *code;
    // TipoWPT: 0 for the pieces-only post, 2 for the posts that take positions.
    int type;
};
// writeSource sets FinalWPT only on id 5, EXPED.
constexpr Post Posts[] = {{1, "CORTE", 0}, {2, "MONT", 2}, {3, "TEMP", 2}, {4, "EMBAL", 2}, {5, "EXPED", 2}};
// Each route is keyed by its step count, which also becomes its IdWFL. A position with Passos 4
// goes CORTE, MONT, TEMP, EXPED.
const std::vector<std::pair<int, std::vector<qint32>>> Routes = {
    {3, {1, 2, 5}}, {4, {1, 2, 3, 5}}, {5, {1, 2, 3, 4, 5}}};

// The sent flag sets both StatusOrdem and IdWPrio of the production orders to 1; without it both
// are 0.
void writeSource(Connection &db, const std::vector<Position> &positions, bool sent)
{
    const cls2004MotorSQL d = cls2004MotorSQL::For(db);
    for (const Post &p : Posts)
        db.Execute(
            QStringLiteral(
                "INSERT INTO WorkPT (IdWPT, CodWPT, DescWPT, TipoWPT, ActivoWPT, FinalWPT) VALUES (?, ?, ?, ?, 1, ?)"),
            {p.id, QString::fromLatin1(p.code), QString::fromLatin1(p.code), p.type, p.id == 5 ? 1 : 0});
    for (const auto &[steps, posts] : Routes) {
        db.Execute(QStringLiteral("INSERT INTO WorkFL (IdWFL, DescWFL) VALUES (?, ?)"),
                   {steps, QStringLiteral("Rota %1").arg(steps)});
        // OrdWFLPT counts 1 upwards along each route, so CORTE is always step 1.
        int step = 0;
        for (qint32 post : posts)
            db.Execute(QStringLiteral("INSERT INTO WorkFLPT (IdWFL, IdWPT, OrdWFLPT, NotasWFLPT) VALUES (?, ?, ?, '')"),
                       {steps, post, ++step});
    }
    db.Execute(QStringLiteral("INSERT INTO WorkPrio (IdWPrio, DescWPrio, OrdWPrio) VALUES (1, 'Normal', 1)"));
    // Ids come out as 1..5 in this order. LinhaDocumento's 3 + IdPos % 3 therefore picks among
    // products 3, 4 and 5, and the pieces use 1 and 2.
    const std::pair<const char *, int> products[] = {
        {"MDF19", 0}, {"MDF16", 0}, {"ROUP2P", 1}, {"COM4G", 1}, {"ARM60", 1}};
    int product = 0;
    for (const auto &[ref, produced] : products)
        db.Execute(QStringLiteral(
                       "INSERT INTO Produto (IdProduto, RefProduto, DescProduto, TipoProdProduto) VALUES (?, ?, ?, ?)"),
                   {++product, QString::fromLatin1(ref), QString::fromLatin1(ref), produced});

    // The drawn shape goes in as literal rows, a thousand a statement; everything else is
    // derived from it in SQL.
    db.Execute(QStringLiteral("CREATE TABLE BenchShape (IdPos INTEGER, IdDoc INTEGER, NumLinha INTEGER, Pecas INTEGER, "
                              "Passos INTEGER, Qt INTEGER)"));
    // Rows go in batches of a thousand: 2500 positions take three statements, of 1000, 1000 and
    // 500 rows.
    for (size_t first = 0; first < positions.size(); first += 1000) {
        QStringList rows;
        for (size_t i = first; i < std::min(positions.size(), first + 1000); ++i) {
            const Position &p = positions[i];
            rows << QStringLiteral("(%1, %2, %3, %4, %5, %6)")
                        .arg(p.id)
                        .arg(p.order)
                        .arg(p.number)
                        .arg(p.pieces)
                        .arg(p.steps)
                        .arg(p.quantity);
        }
        db.Execute(QStringLiteral("INSERT INTO BenchShape (IdPos, IdDoc, NumLinha, Pecas, Passos, Qt) VALUES ") +
                   rows.join(QLatin1Char(',')));
    }
    db.Execute(QStringLiteral("CREATE TABLE BenchN (i INTEGER)"));
    // BenchN holds 1..20, the most pieces a position can draw. Joining it on i <= Pecas later
    // gives one row per piece.
    db.Execute(numbers(20) + QStringLiteral("INSERT INTO BenchN (i) SELECT i FROM n"));

    // DISTINCT makes one document per drawn order, carrying the order's own number as its id.
    db.Execute(QStringLiteral("INSERT INTO Documento (IdDocumento, TxtNumDocumento, DataCarga, JaProcDoc) "
                              "SELECT DISTINCT IdDoc, %1, '2026-12-21', 0 FROM BenchShape")
                   .arg(d.Concat({QStringLiteral("'ENC '"), QStringLiteral("CAST(IdDoc AS VARCHAR(10))")})));
    db.Execute(QStringLiteral(
        "INSERT INTO LinhaDocumento (IdLinhaDoc, IdDocumento, NumLinhaDoc, IdProduto, DesProduto, QuantLinhaDoc, "
        "IdCCustoLinhaDoc) SELECT IdPos, IdDoc, NumLinha, 3 + IdPos % 3, 'Movel', Qt, 0 FROM BenchShape"));
    // IdWFL takes Passos, so each production order follows the route of its position's step count.
    // IdEntidade holds the document.
    db.Execute(
        QStringLiteral(
            "INSERT INTO OrdemProducao (IdOrdem, CodOrdem, DescOrdem, TipoDestOrdem, IdEntidade, IdLinhaDoc, "
            "IdProduto, "
            "IdGrupo, EstadoOrdem, StatusOrdem, IdWPrio, IdWFL, SetWorkOrdem, QtOrdem, FactorOrdem, IdGLin) "
            "SELECT IdPos, 'OP', '', 2, IdDoc, IdPos, 3 + IdPos % 3, 0, 1, %1, %2, Passos, 1, Qt, 1, 0 FROM BenchShape")
            .arg(sent ? 1 : 0)
            .arg(sent ? 1 : 0));
    // Phase ids equal position ids, so OrdemFase_In and the later joins line up one to one.
    db.Execute(QStringLiteral("INSERT INTO OrdemFase (IdFase, IdOrdem, NumFase, DescFase, SituacaoFase) "
                              "SELECT IdPos, IdPos, 1, 'Corte e montagem', 1 FROM BenchShape"));
    // Pieces differ within an order (by piece and length), so each is a piece line of its
    // own at CORTE.
    db.Execute(QStringLiteral(
        "INSERT INTO OrdemFase_In (IdFase, IdProduto, IdPeca, TipoFaseIN, QtuFaseIN, CompFaseIn, LargFaseIn, "
        "AltuFaseIn, tCFaseIn, tLFaseIn, tAFaseIn, OrC1FaseIn, OrC2FaseIn, OrL1FaseIn, OrL2FaseIn, ObsIN) "
        "SELECT S.IdPos, 1 + (S.IdPos + N.i) % 2, N.i, 1, 1 + N.i % 4, 250 + 10 * S.NumLinha + N.i, "
        "300 + 20 * (N.i % 5), 19, 2, 2, 0, 1, 0, 1, 0, '' "
        "FROM BenchShape AS S INNER JOIN BenchN AS N ON N.i <= S.Pecas"));
}

// What sending every order whole leaves, written set by set.
void writeWork(Connection &db)
{
    // Makes one WorkOrdem row per production order and route step, joined through WorkFLPT.
    // ControloUser is bound to the current user's code, and both dates come from the server.
    const cls2004MotorSQL d = cls2004MotorSQL::For(db);
    // The first step of each route, at CORTE, is in line; the later ones wait.
    db.Execute(
        QStringLiteral(
            "INSERT INTO WorkOrdem (IdOrdem, IdWPT, OrdWork, NotasWork, ActivoWork, EstadoWork, TipoWork, Registo, "
            "ControloUser, ControloData) "
            "SELECT P.IdOrdem, M.IdWPT, M.OrdWFLPT, M.NotasWFLPT, 1, CASE WHEN M.OrdWFLPT = 1 THEN 0 ELSE -1 END, "
            "R.TipoWPT, %1, ?, %1 FROM OrdemProducao AS P INNER JOIN WorkFLPT AS M ON P.IdWFL = M.IdWFL "
            "INNER JOIN WorkPT AS R ON M.IdWPT = R.IdWPT")
            .arg(d.ServerDateText()),
        {UserTarvo().CODIGO()});
    // Only posts of type 2 get WorkPeca rows, so CORTE has none. Each later step gets one waiting
    // position per order line, ordered by post and then line.
    db.Execute(QStringLiteral(
        "INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, IdGlin) "
        "SELECT M.IdWPT, L.IdDocumento, L.IdLinhaDoc, L.IdProduto, 2, -1, L.QuantLinhaDoc, 0, L.DesProduto, 0 "
        "FROM OrdemProducao AS P INNER JOIN LinhaDocumento AS L ON P.IdLinhaDoc = L.IdLinhaDoc "
        "INNER JOIN WorkFLPT AS M ON P.IdWFL = M.IdWFL INNER JOIN WorkPT AS R ON M.IdWPT = R.IdWPT "
        "WHERE R.TipoWPT = 2 ORDER BY M.IdWPT, L.IdLinhaDoc"));
    // Piece lines go only to post 1. The cut size is the finished size plus the trim minus the
    // edges: length 282 + 2 - 1 - 0 = 283, width 340 + 2 - 1 - 0 = 341, and height 19 + 0.
    db.Execute(QStringLiteral(
        "INSERT INTO WorkPecaLinha (IdGrp, IdOrd, IdDoc, IdWPT, IdProd, IdPeca, Accao, Tipo, Estado, Qt, QtFeito, "
        "Notas, CompFaseIn, LargFaseIn, AltuFaseIn, CompCorte, LargCorte, AltuCorte, tC, tL, tA, "
        "OrC1, OrC2, OrL1, OrL2, Info, IdGlin, Programa, Pintura, Ctr, IdWPeca) "
        "SELECT 0, 0, P.IdEntidade, 1, FI.IdProduto, FI.IdPeca, 0, 0, 0, FI.QtuFaseIN, 0, FI.ObsIN, "
        "FI.CompFaseIn, FI.LargFaseIn, FI.AltuFaseIn, "
        "FI.CompFaseIn + FI.tCFaseIn - FI.OrC1FaseIn - FI.OrC2FaseIn, "
        "FI.LargFaseIn + FI.tLFaseIn - FI.OrL1FaseIn - FI.OrL2FaseIn, FI.AltuFaseIn + FI.tAFaseIn, "
        "FI.tCFaseIn, FI.tLFaseIn, FI.tAFaseIn, FI.OrC1FaseIn, FI.OrC2FaseIn, FI.OrL1FaseIn, FI.OrL2FaseIn, "
        "'', 0, '', '', 0, 0 "
        "FROM OrdemProducao AS P INNER JOIN OrdemFase AS F ON (P.IdOrdem = F.IdOrdem AND F.NumFase = 1) "
        "INNER JOIN OrdemFase_In AS FI ON F.IdFase = FI.IdFase ORDER BY P.IdEntidade, FI.IdPeca"));
}

} // namespace

// With 1010 pieceLines, Orders gives 50 orders (the remainder is dropped), hence 100 production
// orders and 1000 piece lines. (i + 1) / 2 maps production orders 1 and 2 to order 1, and 3 and 4
// to order 2.
void PlantGenerator::Generate(Connection &db, qint64 pieceLines)
{
    // Indexes are made after the rows, which is how a large plant is loaded fastest.
    const QStringList indexes = createTables(db, engineCatalogue());

    const qint64 orders = Orders(pieceLines);
    const qint64 productionOrders = 2 * orders;
    // All rows and indexes go in one transaction, and ANALYZE runs only after the commit.
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO WorkPT (IdWPT, CodWPT, DescWPT, TipoWPT, ActivoWPT, FinalWPT) VALUES "
                              "(1, 'CORTE', 'Corte', 0, 1, 0)"));
    db.Execute(QStringLiteral("INSERT INTO WorkPT (IdWPT, CodWPT, DescWPT, TipoWPT, ActivoWPT, FinalWPT) VALUES "
                              "(2, 'MONT', 'Montagem', 2, 1, 1)"));
    db.Execute(numbers(orders) +
               QStringLiteral("INSERT INTO Documento (IDDocumento, DataCarga) SELECT i, '2026-12-20' FROM n"));
    db.Execute(numbers(productionOrders) +
               QStringLiteral(
                   "INSERT INTO OrdemProducao (IdOrdem, CodOrdem, DescOrdem, TipoDestOrdem, IdEntidade, IdLinhaDoc, "
                   "IdGrupo, EstadoOrdem, IdWPrio, FactorOrdem, Registo) "
                   "SELECT i, 'OP', '', 2, (i + 1) / 2, i, 0, 3, 0, 1, '2026-12-01' FROM n"));
    db.Execute(numbers(productionOrders) +
               QStringLiteral("INSERT INTO OrdemFase (IdFase, IdOrdem, NumFase, DescFase, SituacaoFase) "
                              "SELECT i, i, 1, '', 2 FROM n"));
    // The route: step 1 at CORTE (type 0), step 2 at MONT (type 2).
    for (const auto &[post, type] : {std::pair {Corte, 0}, std::pair {Mont, 2}}) {
        db.Execute(numbers(productionOrders) +
                   QStringLiteral("INSERT INTO WorkOrdem (IdOrdem, IdWPT, OrdWork, NotasWork, ActivoWork, EstadoWork, "
                                  "TipoWork, Registo, ControloUser, ControloData) "
                                  "SELECT i, %1, %1, '', 1, -1, %2, '2026-12-01', 'SYS', '2026-12-01' FROM n")
                       .arg(post)
                       .arg(type));
    }
    // Positions exist only at MONT (post 2), one per production order.
    db.Execute(numbers(productionOrders) +
               QStringLiteral(
                   "INSERT INTO WorkPeca (IdWPeca, IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, "
                   "IdGlin, Directa, IdPrio, Ctr, DataExp) "
                   "SELECT i, 2, (i + 1) / 2, i, 0, 2, -1, 1, 0, '', 0, 0, 0, 0, '' FROM n"));
    db.Execute(numbers(orders * PiecesPerOrder) +
               QStringLiteral(
                   "INSERT INTO WorkPecaLinha (IdWPecaLin, IdGrp, IdOrd, IdDoc, IdWPT, IdProd, IdPeca, Accao, Tipo, "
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

// The totals come from the drawn positions before anything is written. orders is the last
// position's order, because orders are numbered up from 1 as they are drawn.
PlantGenerator::Shape PlantGenerator::GenerateRealistic(Connection &db, qint64 pieceLines, Filling filling)
{
    const std::vector<Position> positions = drawShape(pieceLines);
    Shape shape;
    shape.positions = qint64(positions.size());
    shape.orders = positions.empty() ? 0 : positions.back().order;
    for (const Position &p : positions) {
        shape.pieceLines += p.pieces;
        shape.steps += p.steps;
    }

    const SchemaCatalogue catalogue = engineCatalogue();
    const QStringList indexes = createTables(db, catalogue);
    // The Bulk flag also serves as writeSource's sent flag, so the orders carry the sent state
    // only when the work rows are written here.
    const bool bulk = filling == Filling::Bulk;
    {
        Transaction t(db);
        writeSource(db, positions, bulk);
        if (bulk)
            writeWork(db);
        for (const QString &index : indexes)
            db.Execute(index);
        // The scratch tables are dropped inside the same transaction, so the committed plant holds
        // only the engine's tables.
        db.Execute(QStringLiteral("DROP TABLE BenchShape"));
        db.Execute(QStringLiteral("DROP TABLE BenchN"));
        t.Commit();
    }
    // Sequences are moved after the commit and before any Send, so rows the work engine inserts
    // take fresh keys.
    advanceSequences(db, catalogue);
    db.Execute(QStringLiteral("ANALYZE"));
    if (bulk)
        return shape;

    // Each order gets its own transaction and its own ClsProdItens. A refused send throws with the
    // engine's message before Commit is reached.
    for (qint64 order = 1; order <= shape.orders; ++order) {
        Transaction t(db);
        ClsProdItens engine(db, ContextoTrabalhoTerminal());
        if (!engine.ColocarEncomenda(qint32(order), 1, true))
            throw std::runtime_error(
                QStringLiteral("order %1 not sent: %2").arg(order).arg(engine.Mensagem()).toStdString());
        t.Commit();
    }
    // The analysis runs again, since sending wrote the work rows after the first ANALYZE.
    db.Execute(QStringLiteral("ANALYZE"));
    return shape;
}

// Each row becomes table|field|... text. Numeric text passes through QString::number, so a value
// read as 2.0 on one engine and 2 on another compares equal.
QStringList PlantGenerator::WorkRows(Connection &db)
{
    QStringList rows;
    const std::pair<const char *, const char *> tables[] = {
        {"WorkOrdem",
         "IdOrdem, IdWPT, OrdWork, NotasWork, ActivoWork, EstadoWork, TipoWork, Registo, ControloUser, ControloData"},
        {"WorkPeca",
         "IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, IdGlin, Origem, Directa, IdPrio, Ctr, "
         "DataExp"},
        {"WorkPecaLinha",
         "IdGrp, IdOrd, IdDoc, IdWPT, IdProd, IdPeca, Accao, Tipo, Estado, Qt, QtFeito, Notas, CompFaseIn, "
         "LargFaseIn, AltuFaseIn, CompCorte, LargCorte, AltuCorte, tC, tL, tA, OrC1, OrC2, OrL1, OrL2, Info, "
         "IdGlin, Programa, Pintura, Ctr, IdWPeca"},
        {"OrdemProducao", "IdOrdem, EstadoOrdem, StatusOrdem, IdWPrio"},
    };
    for (const auto &[table, columns] : tables) {
        Recordset r = db.Query(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(columns), QLatin1String(table)));
        for (; !r.IsEOF(); r.MoveNext()) {
            QStringList fields {QLatin1String(table)};
            for (int c = 0; c < r.FieldCount(); ++c) {
                bool number = false;
                const double value = r.Text(c).toDouble(&number);
                fields << (number ? QString::number(value) : r.Text(c));
            }
            rows << fields.join(QLatin1Char('|'));
        }
    }
    // Sorting removes insertion and scan order, so plants with equal rows give equal lists.
    rows.sort();
    return rows;
}
