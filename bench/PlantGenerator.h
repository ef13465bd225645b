#pragma once

#include <QtGlobal>

class Connection;

// A plant of production work for measurements: `pieceLines` piece lines in orders of
// PiecesPerOrder lines each. Every order has two lines, one production order per line (in
// production, one phase), the route CORTE (post 1, pieces only) -> MONT (post 2, positions
// only, final), its piece lines at CORTE and one position per line at MONT, all waiting
// as the generation leaves them. Ids are fixed: order o has production orders and lines
// 2o-1 and 2o, positions 2o-1 and 2o, and piece lines (o-1)*PiecesPerOrder+1 onwards.
// The schema of the engine is created first; the database must be empty.
struct PlantGenerator
{
    static constexpr int PiecesPerOrder = 20;
    static constexpr qint32 Corte = 1;
    static constexpr qint32 Mont = 2;

    static qint32 Orders(qint64 pieceLines) { return qint32(pieceLines / PiecesPerOrder); }
    static void Generate(Connection &db, qint64 pieceLines);
};
