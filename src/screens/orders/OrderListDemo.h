#pragma once

class Connection;
struct ContextoTrabalho;

// What the demo plant needs for its order lists to show its orders: a client for each
// order (Cliente, Documento.IdEntidade), the orders' extension rows with a final client
// (U_Documento), order numbers, issue dates and week references, the priority's code and
// number, the first order's chest of drawers assembled at MONT (MONT has it done, TEMP at the
// station), the second order cut whole (MONT has it at the station) and its delivery date
// moved today through the order-change saving (its rows show the "recently changed" styles). Needs the demo
// production (SeedDemoProduction). The registrations are the demo's supervisor "SUP"'s, in the
// caller's work context otherwise. Throws RuntimeError when the engine refuses.
void SeedDemoOrderList(Connection &db, const ContextoTrabalho &contexto);
