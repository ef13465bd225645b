#pragma once

#include "ArmazemListagem.h"

class Connection;
class QString;

// The demo plant's listings, written through the definition classes: the order map of
// every station type (240010 + type) that the work screens open, a product list with
// prompts, a label list with temporary tables and a command block, and the requirements
// of a demo production sheet (PRODUÇÃO), with the sheets it explodes. Runs after the
// products are seeded.
void SeedDemoListings(Connection &db);

// The order map's script: the order's product lines (parameter 1, the document) with the
// free text that follows each.
QString ScriptMapaEncomenda();

// The order map's report layout: title, "$RL", page n of N, the lines and the total quantity.
ArmazemListagem DesenhoMapaEncomenda();

// The numbers of the demo listings.
namespace DemoListagens {
constexpr int MapaEncomenda = 240010; // + the station type, 0 to 3
constexpr int ListaProdutos = 240100;
constexpr int Etiquetas = 240101;
constexpr int Necessidades = 240102;
} // namespace DemoListagens
