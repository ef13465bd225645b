#pragma once

#include <QtGlobal>

class Connection;

namespace ListPlant {

// How many orders at the end of the plant are still in work: half at MONT, half in line.
constexpr qint64 OpenOrders = 40;

// The tables and columns the order lists read beyond the engine's, on a plant made by
// PlantGenerator::Generate with `orders` orders: a client and a final client for every
// order, the orders dated, and MONT's history concluded (every order but the last
// OpenOrders done there, its production ended over the year before the benchmarks' today).
void Complete(Connection &db, qint64 orders);

} // namespace ListPlant
