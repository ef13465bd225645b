#pragma once

class Connection;
class SchemaCatalogue;

// Every table of every subsystem linked into the administrator's tool.
SchemaCatalogue FullCatalogue();

// The demo plant's rows, on a database that has the full catalogue's tables, through the
// system's own classes. Throws RuntimeError when a step fails.
void SeedDemoPlant(Connection &db);
