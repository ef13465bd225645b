#pragma once

#include <QStringList>
#include <QtGlobal>

class Connection;

// Plants of production work for measurements. The database must be empty; the schema of
// the engine is created first.
struct PlantGenerator
{
    // --- The fixed plant of the engine's operation benchmarks ---------------------------
    // `pieceLines` piece lines in orders of PiecesPerOrder lines each. Every order has two
    // lines, one production order per line (in production, one phase), the route CORTE
    // (post 1, pieces only) -> MONT (post 2, positions only, final), its piece lines at
    // CORTE and one position per line at MONT, all waiting as the generation leaves them.
    // Ids are fixed: order o has production orders and lines 2o-1 and 2o, positions 2o-1
    // and 2o, and piece lines (o-1)*PiecesPerOrder+1 onwards.
    static constexpr int PiecesPerOrder = 20;
    static constexpr qint32 Corte = 1;
    static constexpr qint32 Mont = 2;

    static qint32 Orders(qint64 pieceLines) { return qint32(pieceLines / PiecesPerOrder); }
    static void Generate(Connection &db, qint64 pieceLines);

    // --- A plant shaped like a real one --------------------------------------------------
    // Customer orders of 5 to 50 positions; each position an order line with its confirmed
    // production order (one phase) whose cut list has 2 to 20 pieces, over a route of 3 to
    // 5 steps: CORTE (pieces only) -> MONT -> [TEMP] -> [EMBAL] -> EXPED (positions only).
    // Every order has been sent to production whole, so CORTE has each order's pieces in
    // line and every later post its positions waiting. The shape is drawn from a fixed
    // seed, so a size always gives the same plant; the last position is cut short so that
    // the plant has exactly `pieceLines` piece lines.
    //
    // Filling::Send makes the orders and sends each through the work engine, one
    // transaction per order. Filling::Bulk writes the same rows with a few set statements
    // (and the indexes afterwards), which is how the large plants are made; it writes no
    // operation-log entries.
    enum class Filling { Send, Bulk };
    struct Shape
    {
        qint64 orders = 0;
        qint64 positions = 0;
        qint64 pieceLines = 0;
        qint64 steps = 0;
    };
    static Shape GenerateRealistic(Connection &db, qint64 pieceLines, Filling filling);

    // The work rows of a plant as sorted texts without their generated keys, so that two
    // plants made differently can be compared.
    static QStringList WorkRows(Connection &db);
};
