#pragma once

class SchemaCatalogue;

// The stored listings (Listagens, and Mapas, the report-definitions table of this
// application) and the production-sheet tables the requirements calculation reads, with
// the columns it needs of the production orders and products.
void AddListingTables(SchemaCatalogue &catalogue);
