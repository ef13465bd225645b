#pragma once

#include <functional>

class Connection;

// The demo plant's customer orders in production: products made by production orders with
// their cut lists, routes over the demo stations (CORTE -> MONT -> TEMP or TEMPP -> EMBAL ->
// EXPED) and an accessory line that goes to the stations without a production order, each
// order sent to production through the work engine: the first stations have work in
// line, the later ones work waiting. Needs the demo stations. Throws
// RuntimeError when the engine refuses an order.
void SeedDemoProduction(Connection &db);

class ClsProdItens;
// One registration of the demo, in its own transaction as the work screens make it; a
// refusal throws RuntimeError with the engine's text.
void RegistarDemo(Connection &db, const std::function<bool(ClsProdItens &)> &accao);
