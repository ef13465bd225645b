#pragma once

class SchemaCatalogue;

// What the order lists read beyond the production tables: the order's extension row
// U_Documento (the final client), the priorities' code and number, the production groups'
// code and control date. Columns are added where the catalogue lacks them, so a fuller
// definition of another subsystem stays as it is.
void AddOrderListTables(SchemaCatalogue &catalogue);
