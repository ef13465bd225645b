#pragma once

class Connection;
class SchemaCatalogue;

// Every table of every subsystem linked into the administrator's tool.
SchemaCatalogue FullCatalogue();

// Seeds the demo plant on a database whose tables FullCatalogue() made: company, ERP
// configuration, documents, products, users, stations, orders in production and the
// system views, each through the system's own classes. Throws RuntimeError.
void SeedDemoPlant(Connection &db);
