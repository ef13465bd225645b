#pragma once

#include "base/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

class Connection;

// The plant the load runs on: customer orders of two lines, each line made by a production
// order along the route
// CORTE (pieces only) -> MONT (positions with their pieces) -> EMBAL (positions only, the
// final post). CORTE has the order's pieces summed, MONT one position per line with its
// pieces, EMBAL one position per line; everything waits (-1) as the generation leaves it,
// and CORTE is put in line through the engine, as the send does for a route's first post.
// The materials (MDF19, DOB35) are bought in while the terminals work, at changing prices
// (purchase receipts of type CF from supplier 1 into the general warehouse), so that their
// average costs move under the production that issues them.
struct LoadPlant
{
    int orders = 40;
    int piecesPerOrder = 6; // at CORTE
    double pieceQt = 2; // of each CORTE piece
    int piecesPerPosition = 2; // at MONT, Qt 1 each

    static constexpr const char *Corte = "CORTE";
    static constexpr const char *Mont = "MONT";
    static constexpr const char *Embal = "EMBAL";
    // The post of a terminal that receives the materials: on no route.
    static constexpr const char *Compras = "COMPRAS";
    // The purchase receipt's document type.
    static constexpr const char *Compra = "CF";

    // Creates the schema on an empty database and the plant's rows.
    void Build(Connection &db) const;
    // The configuration the production registration reads (the document types it writes
    // with, warehouses in use): each process that works on the plant sets it once.
    static void Configure();
    // The work date the terminals register with.
    static QDate WorkDate() { return QDate(2026, 12, 15); }
    // The materials the production orders issue and the receipts bring in.
    static QList<qint32> Materials(Connection &db);
    // Receives `qt` of `product` at `price` a unit: a purchase receipt numbered and posted
    // on `db`, in the caller's transaction. False with the refusal in `message`.
    static bool Receive(Connection &db, qint32 product, Currency qt, Currency price, QString &message);
};
