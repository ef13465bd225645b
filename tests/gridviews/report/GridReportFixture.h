#pragma once

#include "gridviews/report/GridPrintSource.h"

#include <QString>

class Connection;

// A grid view over a small table of orders: grouped by client and then by state (a coded
// column with a value list), with a count and a sum, printed with grand totals, both group
// footers, the first level repeated on following pages and the SQL condition shown.
struct GridReportFixture
{
    // Creates and fills table Encomendas: 3 clients x 2 states x 12 rows, except client
    // "Cliente C" in state 2, which has two rows of 0.0625 (a subtotal of exactly 0.125).
    static void CreateOrders(Connection &db);
    static GridPrintSource Grid();
    // The list SQL, split over lines as the screens write it.
    static QString Sql();
    static GridReportContext Context(const QString &connection, const QString &sql);
};
