/*
 * Seeds the demo plant by calling each subsystem's seeding step in turn on the one connection,
 * ending with RecriaVistasSistema. A RuntimeError from any step propagates, and the steps after it
 * do not run.
 */
#include "Catalogue.h"

#include "base/IdentitySchema.h"
#include "config/ConfigSchema.h"
#include "config/CriaUtilizador.h"
#include "documents/DocumentDemo.h"
#include "gridviews/VistasSistema.h"
#include "listings/ListingsDemo.h"
#include "production/ProductionDemo.h"
#include "screens/orders/OrderListDemo.h"
#include "screens/shipping/ShippingDemo.h"
#include "stock/StockDemo.h"
#include "terminal/Principal.h"
#include "terminal/TerminalDemo.h"

void SeedDemoPlant(Connection &db)
{
    SeedDemoCompany(db);
    SeedDemoConfig(db);
    SeedDemoDocuments(db);
    SeedDemoProducts(db);
    SeedDemoUsers(db);
    SeedDemoStations(db);
    SeedDemoStationUsers(db);
    // Each of these three steps gets its own default-constructed ContextoTrabalhoTerminal.
    SeedDemoProduction(db, ContextoTrabalhoTerminal());
    SeedDemoListings(db);
    SeedDemoOrderList(db, ContextoTrabalhoTerminal());
    SeedDemoShipping(db, ContextoTrabalhoTerminal());
    RecriaVistasSistema(db);
}
