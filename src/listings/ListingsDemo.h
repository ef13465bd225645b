#pragma once

#include "ArmazemListagem.h"

class Connection;
class QString;

// The demo plant's listings, written through the definition classes: the order map of
// every station type (240010 + type) that the work screens open, the maps of a group and of
// an order that the group lists' VER opens at the station types that show a group list (0
// and 3: 240001 + type and 240002 + type), a product list that asks its prompts (a text,
// a number and a date) before it runs, a label list with temporary tables and a command block, and the requirements
// of a demo production sheet (PRODUÇÃO), with the sheets it explodes. Runs after the
// products are seeded.
void SeedDemoListings(Connection &db);

// The order map's script: the order's product lines (parameter 1, the document) with the
// free text that follows each.
QString ScriptMapaEncomenda();

// The order map's report layout: title, "$RL", page n of N, the lines and the total quantity.
ArmazemListagem DesenhoMapaEncomenda();

// The group map's script: the product lines of every order made in the production group
// (parameter 1), each with its order's number where the order map has the line's text.
QString ScriptMapaGrupo();

// The product list's script: the products from a reference on, of a type or above, each
// with the quantity of its order lines loading up to a date.
QString ScriptListaProdutos();

// The numbers of the demo listings.
namespace DemoListagens {
constexpr int MapaEncomenda = 240010; // + the station type, 0 to 3
// VER of a group list (station types 0 and 3): a group row's map and an order row's.
constexpr int MapaGrupoLista = 240001; // + the station type
constexpr int MapaEncomendaLista = 240002; // + the station type
constexpr int ListaProdutos = 240100; // also the terminal demo's DemoListaProdutos
constexpr int Etiquetas = 240101;
constexpr int Necessidades = 240102;
} // namespace DemoListagens
