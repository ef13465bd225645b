#pragma once

#include "base/ContextoTrabalho.h"

#include <QtGlobal>

#include <utility>
#include <vector>

class Connection;

// What the benchmarks that conclude an order with its production registration build on a
// realistic plant (PlantGenerator::GenerateRealistic): the rest of the system's tables and
// the demo's company, configuration and document types, and one order of a given number of
// positions, each with what its phase makes, waiting at the last step of its route.
struct ProductionPlant
{
    static constexpr qint32 Exped = 5; // the last step of every route of the realistic plant

    // Adds the tables and columns the generator does not make, seeds the demo's company,
    // configuration and document types, and loads the ERP configuration from `db`.
    static void CompleteSchema(Connection &db);

    struct Order
    {
        qint32 id = 0;
        std::vector<std::pair<qint32, qint32>> positions; // IdLinha, IdWPeca at Exped
    };
    // Gives the first `positions` order lines from the middle of the plant to one order and
    // puts that order in line at Exped, as the order list hands it over. Exits the program
    // when the engine refuses.
    static Order OrderAtTheLastStep(Connection &db, int positions, const ContextoTrabalho &contexto);
};
