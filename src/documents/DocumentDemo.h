#pragma once

class Connection;

// The demo plant's warehouses, currency and document types: the production types the
// demo configuration names (consumption CPR, entry EPR, valuation of consumptions VSP and
// of entries VEP) and the customer orders EC. Every type is loaded back through
// Cls2004Numeracao, so a row the record cannot read fails the seeding. Throws RuntimeError.
void SeedDemoDocuments(Connection &db);
