#pragma once

class Connection;

// A few demo products for the production main road: two raw materials and a fitting in
// the general warehouse and one finished cabinet, with their per-warehouse rows.
// Throws DbError.
void SeedDemoProducts(Connection &db);
