// The invariant checker of the load harness. It reads the work tables whole and judges
// them with the rules stated afresh here, not with the engine's own routines, so that a
// fault in those routines shows.
#include "LoadRun.h"

#include "base/MV2004RotinasBase.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

struct Item
{
    // For a piece line, position is the id of the position that owns it (0 for a loose line) and
    // group is its IdGrp; for a position, line is the order's document line.
    qint32 id = 0, doc = 0, post = 0, position = 0, group = 0, line = 0;
    int state = 0;
    Currency qt, done;
};

// One WorkOrdem row: a post on a production order's route, where ordWork ranks the steps and state
// -1 means the step still waits.
struct Step
{
    qint32 order = 0, post = 0;
    int ordWork = 0, state = 0;
};

// An OrdemProducao row: doc is its IdEntidade (the order document), line its IdLinhaDoc and group
// its IdGrupo, which itemsOfStep uses to pick its items.
struct ProductionOrder
{
    qint32 doc = 0, line = 0, group = 0;
    int state = 0;
};

// A tally of item states; state 1 and unknown states count only in all.
struct Counts
{
    int e0 = 0, e2 = 0, e3 = 0, all = 0, waiting = 0;
    void Add(int state)
    {
        ++all;
        e0 += state == 0;
        e2 += state == 2;
        e3 += state == 3;
        waiting += state == -1;
    }
    // True only for a non-empty set in which every item is 2 or 3: {2,3,3} is complete, {2,-1} is
    // not, and an empty set never is.
    bool Complete() const { return all > 0 && e2 + e3 == all; }
    // A route step from the items of its post.
    int StepState() const { return Complete() ? 2 : (e0 == all ? 0 : 1); }
    // A position from its piece lines.
    int PositionState() const { return e3 == all ? 3 : StepState(); }
};

// Derives 0, 1 or 2 from the quantities alone: qt 5 with done 0 gives 0, done 3 gives 1, done 5
// gives 2; qt 0 with done 0 gives 0.
int stateFromQuantities(const Item &i)
{
    if (i.done == Currency())
        return 0;
    return i.done == i.qt ? 2 : 1;
}

// Sums QtWHT per IdTipo over history rows of one kind with OpWHT = 1; rows with any other OpWHT
// are ignored, and an id without rows is absent and reads as zero through value().
QHash<qint32, Currency> history(Connection &db, int kind)
{
    QHash<qint32, Currency> sums;
    Recordset r =
        db.Query(QStringLiteral("SELECT IdTipo, QtWHT FROM WorkHist WHERE TipoWHT = ? AND OpWHT = 1"), {kind});
    for (; !r.IsEOF(); r.MoveNext())
        sums[qint32(r.Int(QStringLiteral("IdTipo")))] += TextoParaValor(r.Text(QStringLiteral("QtWHT")));
    return sums;
}

// Both queries alias their columns to one set, so a single loop fills Item from either table and
// writes 0 where a column does not exist in that table.
QList<Item> items(Connection &db, bool pieces)
{
    const QString sql = pieces
        ? QStringLiteral("SELECT IdWPecaLin AS Id, IdDoc, IdWPT, IdWPeca, IdGrp, 0 AS IdLinha, Estado, Qt, "
                         "QtFeito FROM WorkPecaLinha")
        : QStringLiteral("SELECT IdWPeca AS Id, IdDoc, IdWPT, 0 AS IdWPeca, 0 AS IdGrp, IdLinha, Estado, Qt, "
                         "QtFeito FROM WorkPeca");
    QList<Item> out;
    for (Recordset r = db.Query(sql); !r.IsEOF(); r.MoveNext()) {
        Item i;
        i.id = qint32(r.Int(QStringLiteral("Id")));
        i.doc = qint32(r.Int(QStringLiteral("IdDoc")));
        i.post = qint32(r.Int(QStringLiteral("IdWPT")));
        i.position = qint32(r.Int(QStringLiteral("IdWPeca")));
        i.group = qint32(r.Int(QStringLiteral("IdGrp")));
        i.line = qint32(r.Int(QStringLiteral("IdLinha")));
        i.state = int(r.Int(QStringLiteral("Estado")));
        i.qt = TextoParaValor(r.Text(QStringLiteral("Qt")));
        i.done = TextoParaValor(r.Text(QStringLiteral("QtFeito")));
        out << i;
    }
    return out;
}

// What a position with piece lines has done: the units whose every piece not annulled is
// done (whole units when it counts whole ones), as a piece registration leaves it.
QHash<qint32, Currency> doneFromPieces(const QList<Item> &positions, const QList<Item> &lines)
{
    // Per position, the smallest unit share given by any of its counted lines; the optional tells
    // "no line seen yet" apart from a real share of zero.
    QHash<qint32, std::optional<qint64>> least;
    QHash<qint32, qint64> total;
    for (const Item &p : positions)
        total.insert(p.id, p.qt.raw());
    for (const Item &l : lines) {
        // Skips loose lines, annulled lines (state 3), lines with no positive Qt (which also
        // guards the division below) and positions with no positive Qt; a position whose lines are
        // all skipped gets no entry in the result.
        if (l.position <= 0 || l.state == 3 || l.qt.raw() <= 0 || total.value(l.position) <= 0)
            continue;
        // A line registered beyond its Qt counts as fully done, and a negative done as none.
        const qint64 done = std::clamp(l.done.raw(), qint64(0), l.qt.raw());
        // The position's Qt scaled by the line's done fraction, multiplied in 128 bits so large
        // raw values cannot overflow; for a position of 3 units and a line with 2 of 4 done, the
        // share is 1.5 units.
        const qint64 share = qint64(static_cast<__int128>(total.value(l.position)) * done / l.qt.raw());
        std::optional<qint64> &m = least[l.position];
        // Taking the minimum means a unit counts only as far as every counted line has reached it.
        m = m ? std::min(*m, share) : share;
    }
    QHash<qint32, Currency> out;
    for (auto it = least.cbegin(); it != least.cend(); ++it) {
        qint64 units = it.value().value_or(0);
        // When the position's Qt is a whole number of units, the result is cut down to whole
        // units: the 1.5 from the example becomes 1.
        if (total.value(it.key()) % Currency::Scale == 0)
            units -= units % Currency::Scale;
        out.insert(it.key(), Currency::FromRaw(units));
    }
    return out;
}

// `rolledUp`: items whose state follows their piece lines, not their own quantities; their
// done quantity is their history's or, after a piece registration, what their pieces give.
void checkItems(const QList<Item> &list, const QHash<qint32, Currency> &sums, const QString &what, QStringList &out,
                const QSet<qint32> &rolledUp = {}, const QHash<qint32, Currency> &fromPieces = {})
{
    for (const Item &i : list) {
        const QString name = QStringLiteral("%1 %2").arg(what).arg(i.id);
        // A rolled-up item may differ from its history only if its done quantity equals exactly
        // what its pieces give.
        const bool byPieces = rolledUp.contains(i.id) && fromPieces.contains(i.id) && i.done == fromPieces.value(i.id);
        if (i.done != sums.value(i.id) && !byPieces)
            out << name +
                    QStringLiteral(": QtFeito %1 but its history sums to %2")
                        .arg(i.done.ToString(), sums.value(i.id).ToString());
        // Checked for every item, rolled up or not.
        if (i.done < Currency() || i.done > i.qt)
            out << name + QStringLiteral(": QtFeito %1 outside 0..Qt %2").arg(i.done.ToString(), i.qt.ToString());
        // States outside -1..3 are reported as unknown; a waiting item must have nothing done;
        // states 0 to 2 must match the quantities unless the item is rolled up; state 3 is never
        // compared with the quantities.
        if (i.state < -1 || i.state > 3)
            out << name + QStringLiteral(": unknown state %1").arg(i.state);
        else if (i.state == -1 && i.done != Currency())
            out << name + QStringLiteral(": waiting with %1 done").arg(i.done.ToString());
        else if (i.state >= 0 && i.state <= 2 && !rolledUp.contains(i.id) && i.state != stateFromQuantities(i))
            out << name + QStringLiteral(": state %1, its quantities give %2").arg(i.state).arg(stateFromQuantities(i));
    }
}

void checkDocumentsAndStock(Connection &db, const QMap<qint32, double> &opening, QStringList &out)
{
    // Production documents (TipoDestDocumento 4) must be unique per document type, order
    // (IDEntidade) and phase (IdVendedor); any group with more than one row is reported.
    for (Recordset r =
             db.Query(QStringLiteral("SELECT IdTipoDoc, IDEntidade, IdVendedor, COUNT(*) AS N FROM Documento "
                                     "WHERE TipoDestDocumento = 4 GROUP BY IdTipoDoc, IDEntidade, IdVendedor"));
         !r.IsEOF(); r.MoveNext()) {
        if (r.Int(QStringLiteral("N")) > 1)
            out << QStringLiteral("production order %1, phase %2: %3 documents of type %4")
                       .arg(r.Text(QStringLiteral("IDEntidade")), r.Text(QStringLiteral("IdVendedor")),
                            r.Text(QStringLiteral("N")), r.Text(QStringLiteral("IdTipoDoc")));
    }
    // Every order in state 5 must have at least one production document that names it.
    for (Recordset r =
             db.Query(QStringLiteral("SELECT P.IdOrdem FROM OrdemProducao AS P WHERE P.EstadoOrdem = 5 AND NOT EXISTS "
                                     "(SELECT 1 FROM Documento AS D WHERE D.TipoDestDocumento = 4 "
                                     "AND D.IDEntidade = P.IdOrdem)"));
         !r.IsEOF(); r.MoveNext())
        out << QStringLiteral("production order %1: concluded without production documents")
                   .arg(r.Text(QStringLiteral("IdOrdem")));
    // Within each document type, numbers must be unique and without gaps: 1,2,4 gives N 3 but
    // Hi-Lo+1 4, and 1,2,2 gives only 2 distinct numbers, so both are reported.
    for (Recordset r = db.Query(QStringLiteral("SELECT IdTipoDoc, COUNT(*) AS N, COUNT(DISTINCT NumDocumento) AS D, "
                                               "MIN(NumDocumento) AS Lo, MAX(NumDocumento) AS Hi FROM Documento "
                                               "WHERE IdTipoDoc > 0 GROUP BY IdTipoDoc"));
         !r.IsEOF(); r.MoveNext()) {
        const qint64 n = r.Int(QStringLiteral("N"));
        if (r.Int(QStringLiteral("D")) != n || r.Int(QStringLiteral("Hi")) - r.Int(QStringLiteral("Lo")) + 1 != n)
            out << QStringLiteral("document type %1: %2 documents numbered %3..%4 with %5 distinct numbers")
                       .arg(r.Text(QStringLiteral("IdTipoDoc")), r.Text(QStringLiteral("N")),
                            r.Text(QStringLiteral("Lo")), r.Text(QStringLiteral("Hi")), r.Text(QStringLiteral("D")));
    }
    // Net movement per product: each row's incoming quantity minus its outgoing quantity, summed.
    QHash<qint32, Currency> moved;
    for (Recordset r = db.Query(QStringLiteral("SELECT IdProduto, QtInMov, QtOutMov FROM Movimento")); !r.IsEOF();
         r.MoveNext())
        moved[qint32(r.Int(QStringLiteral("IdProduto")))] +=
            TextoParaValor(r.Text(QStringLiteral("QtInMov"))) - TextoParaValor(r.Text(QStringLiteral("QtOutMov")));
    for (Recordset r = db.Query(QStringLiteral("SELECT IdProduto, QtStockProduto FROM Produto")); !r.IsEOF();
         r.MoveNext()) {
        const qint32 id = qint32(r.Int(QStringLiteral("IdProduto")));
        const Currency stock = TextoParaValor(r.Text(QStringLiteral("QtStockProduto")));
        // A product without opening figures starts from zero, and one without movements adds
        // nothing.
        const Currency expected = Currency(opening.value(id)) + moved.value(id);
        if (stock != expected)
            out << QStringLiteral("product %1: stock %2, opening and movements give %3")
                       .arg(id)
                       .arg(stock.ToString(), expected.ToString());
    }
}

// What the ledger brought in of each product: quantity and value.
QHash<qint32, QPair<Currency, Currency>> broughtIn(Connection &db)
{
    QHash<qint32, QPair<Currency, Currency>> in;
    for (Recordset r = db.Query(QStringLiteral("SELECT IdProduto, QtInMov, ValInMov FROM Movimento "
                                               "WHERE QtInMov <> 0 OR ValInMov <> 0"));
         !r.IsEOF(); r.MoveNext()) {
        // Indexing creates a zero pair the first time a product appears, so the sums start from
        // zero.
        auto &[qt, value] = in[qint32(r.Int(QStringLiteral("IdProduto")))];
        qt += TextoParaValor(r.Text(QStringLiteral("QtInMov")));
        value += TextoParaValor(r.Text(QStringLiteral("ValInMov")));
    }
    return in;
}

// Compares the average-cost accumulators with opening plus ledger inflows, then the stored average
// cost with value over quantity, then every document line with the ledger rows that name it.
void checkCosts(Connection &db, const QMap<qint32, QPair<double, double>> &opening, QStringList &out)
{
    const QHash<qint32, QPair<Currency, Currency>> in = broughtIn(db);
    for (Recordset r = db.Query(QStringLiteral("SELECT IdProduto, PMCProduto, QtAcIniPMC + QtAcCompPMC AS Q, "
                                               "ValAcIniPMC + ValAcCompPMC AS V, QtPorValProduto FROM Produto"));
         !r.IsEOF(); r.MoveNext()) {
        const qint32 id = qint32(r.Int(QStringLiteral("IdProduto")));
        // Only products the ledger has brought something in for are checked.
        if (!in.contains(id))
            continue;
        const Currency qt = TextoParaValor(r.Text(QStringLiteral("Q")));
        const Currency value = TextoParaValor(r.Text(QStringLiteral("V")));
        // The accumulators are compared only for products that have opening figures; the average
        // cost below is checked either way.
        if (opening.contains(id)) {
            const Currency expectedQt = Currency(opening[id].first) + in[id].first;
            const Currency expectedValue = Currency(opening[id].second) + in[id].second;
            if (qt != expectedQt || value != expectedValue)
                out << QStringLiteral("product %1: average cost figures %2 for %3, opening and movements give %4 "
                                      "for %5")
                           .arg(id)
                           .arg(value.ToString(), qt.ToString(), expectedValue.ToString(), expectedQt.ToString());
        }
        // The quantity that bears the value is the accumulated quantity minus QtPorValProduto;
        // when it rounds to zero at four places the cost is skipped, which avoids a division by
        // zero.
        const double divisor = (qt - TextoParaValor(r.Text(QStringLiteral("QtPorValProduto")))).toDouble();
        if (qRound64(divisor * 10000) == 0)
            continue;
        const double cost = r.Text(QStringLiteral("PMCProduto")).toDouble();
        // Value 100 over a divisor of 3 gives 33.333333; a stored 33.3333 differs by 0.0000333,
        // which lies within half a unit of the fourth place.
        const double expected = value.toDouble() / divisor;
        // As a column of four places keeps it.
        if (std::abs(cost - expected) > 0.00005 + 1e-9)
            out << QStringLiteral("product %1: average cost %2, its figures give %3")
                       .arg(id)
                       .arg(cost, 0, 'f', 6)
                       .arg(expected, 0, 'f', 6);
    }
    // A document line carries what the ledger rows that name it moved.
    for (const auto &[kind, columns] :
         {std::pair {QStringLiteral("quantity"),
                     QStringLiteral("QuantLinhaDoc, (SELECT SUM(M.QtInMov + M.QtOutMov) "
                                    "FROM Movimento AS M WHERE M.IdLinDocQtMov = L.IdLinhaDoc)")},
          std::pair {QStringLiteral("value"),
                     QStringLiteral("LiquidoLinhaDoc, (SELECT SUM(M.ValInMov + M.ValOutMov) FROM Movimento AS M "
                                    "WHERE M.IdLinDocValMov = L.IdLinhaDoc)")}}) {
        // The second column is the line's own quantity or value and Ledger is the sum of its rows,
        // in a single query per kind.
        for (Recordset r = db.Query(QStringLiteral("SELECT L.IdLinhaDoc, ") + columns +
                                    QStringLiteral(" AS Ledger FROM LinhaDocumento AS L"));
             !r.IsEOF(); r.MoveNext()) {
            // Only lines with a ledger sum are compared.
            if (r.Text(QStringLiteral("Ledger")).isEmpty())
                continue;
            // Column 1 is read by position because its name differs between the two kinds.
            const Currency line = TextoParaValor(r.Text(1)), ledger = TextoParaValor(r.Text(QStringLiteral("Ledger")));
            if (line != ledger)
                out << QStringLiteral("document line %1: %2 %3, its ledger rows give %4")
                           .arg(r.Text(0), kind, line.ToString(), ledger.ToString());
        }
    }
}

} // namespace

// Collects one message per broken rule and returns an empty list when all of them hold; it only
// reads the tables.
QStringList CheckInvariants(Connection &db, const QMap<qint32, double> &openingStock,
                            const QMap<qint32, QPair<double, double>> &openingCosts)
{
    QStringList out;
    // Both lists are read once and stay unmodified, because the hashes below keep pointers into
    // them.
    const QList<Item> lines = items(db, true);
    const QList<Item> positions = items(db, false);
    // Positions with at least one piece line take their state and done quantity from those lines,
    // so they are checked as rolled up.
    QSet<qint32> withPieces;
    for (const Item &l : lines)
        if (l.position > 0)
            withPieces.insert(l.position);
    // Piece lines are checked against history kind 0, positions against kind 1.
    checkItems(lines, history(db, 0), QStringLiteral("piece line"), out);
    checkItems(positions, history(db, 1), QStringLiteral("position"), out, withPieces,
               doneFromPieces(positions, lines));

    // A post's type decides which items make up a step; a post missing from this table reads as
    // type 0.
    QHash<qint32, int> postType;
    for (Recordset r = db.Query(QStringLiteral("SELECT IdWPT, TipoWPT FROM WorkPT")); !r.IsEOF(); r.MoveNext())
        postType[qint32(r.Int(QStringLiteral("IdWPT")))] = int(r.Int(QStringLiteral("TipoWPT")));
    QHash<qint32, ProductionOrder> orders;
    // Only production orders with TipoDestOrdem 2 are checked as steps.
    for (Recordset r =
             db.Query(QStringLiteral("SELECT IdOrdem, IdEntidade, IdLinhaDoc, IdGrupo, EstadoOrdem FROM OrdemProducao "
                                     "WHERE TipoDestOrdem = 2"));
         !r.IsEOF(); r.MoveNext()) {
        orders[qint32(r.Int(QStringLiteral("IdOrdem")))] = {
            qint32(r.Int(QStringLiteral("IdEntidade"))), qint32(r.Int(QStringLiteral("IdLinhaDoc"))),
            qint32(r.Int(QStringLiteral("IdGrupo"))), int(r.Int(QStringLiteral("EstadoOrdem")))};
    }
    QList<Step> steps;
    for (Recordset r = db.Query(QStringLiteral("SELECT IdOrdem, IdWPT, OrdWork, EstadoWork FROM WorkOrdem"));
         !r.IsEOF(); r.MoveNext())
        steps << Step {qint32(r.Int(QStringLiteral("IdOrdem"))), qint32(r.Int(QStringLiteral("IdWPT"))),
                       int(r.Int(QStringLiteral("OrdWork"))), int(r.Int(QStringLiteral("EstadoWork")))};

    // Positions from their piece lines.
    QHash<qint32, Counts> ofPosition;
    // Every piece line of a position counts, annulled ones included.
    for (const Item &l : lines) {
        if (l.position > 0)
            ofPosition[l.position].Add(l.state);
    }
    for (const Item &p : positions) {
        const auto c = ofPosition.constFind(p.id);
        // Waiting positions are not compared. Lines {3,2} give 2, lines {3,3} give 3, and lines
        // {0,0} give 0.
        if (c != ofPosition.cend() && p.state != -1 && p.state != c->PositionState())
            out << QStringLiteral("position %1: state %2, its piece lines give %3")
                       .arg(p.id)
                       .arg(p.state)
                       .arg(c->PositionState());
    }

    // Pointers into the const lists, valid for as long as this function runs.
    QHash<qint32, const Item *> positionById;
    QMultiHash<QPair<qint32, qint32>, const Item *> linesAt, positionsAt;
    for (const Item &p : positions) {
        positionById.insert(p.id, &p);
        positionsAt.insert({p.doc, p.post}, &p);
    }
    for (const Item &l : lines)
        linesAt.insert({l.doc, l.post}, &l);

    // The items that make up a production order's step at a post.
    const auto itemsOfStep = [&](const ProductionOrder &op, qint32 post,
                                 const std::function<void(const Item &)> &visit) {
        // At a type 2 post a step is the positions for the order's line. At a type 0 post it is
        // the loose piece lines of the order's group. At any other post it is the piece lines
        // whose position belongs to the order's line.
        const int type = postType.value(post);
        if (type == 2) {
            for (const Item *p : positionsAt.values({op.doc, post}))
                if (p->line == op.line)
                    visit(*p);
            return;
        }
        for (const Item *l : linesAt.values({op.doc, post})) {
            const Item *position = positionById.value(l->position);
            if (type == 0 ? l->position == 0 && l->group == op.group : position && position->line == op.line)
                visit(*l);
        }
    };
    // The order's work at a post, as the completion of a post counts it.
    const auto orderAtPost = [&](qint32 doc, qint32 post) {
        // Unlike itemsOfStep, this counts every item of the document at the post, whatever
        // production order it belongs to.
        Counts c;
        for (const Item *i : (postType.value(post) == 2 ? positionsAt : linesAt).values({doc, post}))
            c.Add(i->state);
        return c;
    };

    for (const Step &s : std::as_const(steps)) {
        const auto op = orders.constFind(s.order);
        if (op == orders.cend())
            continue;
        const QString name = QStringLiteral("step of production order %1 at post %2").arg(s.order).arg(s.post);
        // A waiting step skips the check of its own state but still goes through the completion
        // check below.
        if (s.state >= 0) {
            Counts c;
            int positionState = -1;
            itemsOfStep(*op, s.post, [&](const Item &i) {
                c.Add(i.state);
                // At a type 2 post the expected state is that of the last position visited.
                positionState = i.state;
            });
            const int expected = postType.value(s.post) == 2 ? positionState : c.StepState();
            // No expectation is made for a step with no items, with any waiting item, or with no
            // position state; otherwise items {0,2} expect 1.
            if (c.all > 0 && expected != -1 && c.waiting == 0 && s.state != expected)
                out << name + QStringLiteral(": state %1, its items give %2").arg(s.state).arg(expected);
        }
        // A complete post has put the next step of the route in line, with its items.
        if (!orderAtPost(op->doc, s.post).Complete())
            continue;
        // The next step is the one of the same order with the smallest ordWork above this one;
        // steps without a higher ordWork have none.
        const Step *next = nullptr;
        for (const Step &n : std::as_const(steps))
            if (n.order == s.order && n.ordWork > s.ordWork && (!next || n.ordWork < next->ordWork))
                next = &n;
        if (!next)
            continue;
        if (next->state == -1)
            out << name +
                    QStringLiteral(": the order is done there, but the next step (post %1) still waits")
                        .arg(next->post);
        // Each item of the order that still waits at the next post is reported on its own.
        itemsOfStep(*op, next->post, [&](const Item &i) {
            if (i.state == -1)
                out << name +
                        QStringLiteral(": the order is done there, but item %1 at post %2 still waits")
                            .arg(i.id)
                            .arg(next->post);
        });
    }
    // Document, stock and cost messages are added after the work checks.
    checkDocumentsAndStock(db, openingStock, out);
    checkCosts(db, openingCosts, out);
    return out;
}

// Each product's accumulators minus what the ledger brought in, so that checkCosts can later
// expect opening plus inflows; a product with no inflows keeps its full accumulators.
QMap<qint32, QPair<double, double>> OpeningCosts(Connection &db)
{
    QMap<qint32, QPair<double, double>> opening;
    const QHash<qint32, QPair<Currency, Currency>> in = broughtIn(db);
    for (Recordset r = db.Query(QStringLiteral("SELECT IdProduto, QtAcIniPMC + QtAcCompPMC AS Q, "
                                               "ValAcIniPMC + ValAcCompPMC AS V FROM Produto"));
         !r.IsEOF(); r.MoveNext()) {
        const qint32 id = qint32(r.Int(QStringLiteral("IdProduto")));
        opening[id] = {(TextoParaValor(r.Text(QStringLiteral("Q"))) - in.value(id).first).toDouble(),
                       (TextoParaValor(r.Text(QStringLiteral("V"))) - in.value(id).second).toDouble()};
    }
    return opening;
}

// Each product's stock minus its net ledger movement; COALESCE keeps the full stock for a product
// without movements.
QMap<qint32, double> OpeningStock(Connection &db)
{
    QMap<qint32, double> opening;
    for (Recordset r = db.Query(
             QStringLiteral("SELECT P.IdProduto, P.QtStockProduto - COALESCE((SELECT SUM(M.QtInMov - M.QtOutMov) "
                            "FROM Movimento AS M WHERE M.IdProduto = P.IdProduto), 0) AS Abertura FROM Produto AS P"));
         !r.IsEOF(); r.MoveNext())
        opening[qint32(r.Int(QStringLiteral("IdProduto")))] =
            TextoParaValor(r.Text(QStringLiteral("Abertura"))).toDouble();
    return opening;
}

// For each terminal, the quantities its code tagged in history (OpWHT = 1) must equal its
// committed total plus some subset of its commits in doubt.
QStringList CheckLedger(Connection &db, const QList<TerminalLog> &logs)
{
    QStringList out;
    for (const TerminalLog &log : logs) {
        const Currency stored = TextoParaValor(
            db.Scalar(
                  QStringLiteral("SELECT COALESCE(SUM(QtWHT), 0) FROM WorkHist WHERE OpWHT = 1 AND ControloUser = ?"),
                  {log.code})
                .toString());
        // Any subset of the commits in doubt may have happened.
        bool matches = false;
        // At most the first 10 commits in doubt are tried, which is up to 1024 subsets; any
        // further ones are never added.
        const int n = int(qMin<qsizetype>(log.inDoubt.size(), 10));
        // Bit b of the mask adds the b-th commit in doubt: with a total of 5 and in doubt {1,2},
        // the stored values accepted are 5, 6, 7 and 8.
        for (int mask = 0; mask < (1 << n) && !matches; ++mask) {
            Currency expected = log.ledger;
            for (int b = 0; b < n; ++b)
                if (mask & (1 << b))
                    expected += log.inDoubt.at(b);
            matches = stored == expected;
        }
        if (!matches)
            out << QStringLiteral(
                       "terminal %1: the history holds %2 of its quantities, its log committed %3 (%4 in doubt)")
                       .arg(log.code, stored.ToString(), log.ledger.ToString())
                       .arg(log.inDoubt.size());
    }
    return out;
}
