#pragma once

#include <functional>

class Connection;
struct ContextoTrabalho;

// The demo plant's customer orders in production: products made by production orders with
// their cut lists, routes over the demo stations (CORTE -> MONT -> TEMP or TEMPP -> EMBAL,
// where production ends; the shipping station EXPED is on no route) and an accessory line
// that goes to the stations without a production order, each
// order sent to production through the work engine: the first stations have work in
// line, the later ones work waiting. Needs the demo stations. Throws
// RuntimeError when the engine refuses an order. The orders are sent in the caller's work
// context; the work already done is registered by the demo's supervisor "SUP" on its date.
// The wardrobes' production orders carry the demo's drawing (SeedDemoDesenho), which their
// positions list at every station of their route.
void SeedDemoProduction(Connection &db, const ContextoTrabalho &contexto);

class ClsProdItens;
// One registration of the demo in the given work context, in its own transaction as the
// work screens make it; a refusal throws RuntimeError with the engine's text.
void RegistarDemo(Connection &db, const ContextoTrabalho &contexto, const std::function<bool(ClsProdItens &)> &accao);
