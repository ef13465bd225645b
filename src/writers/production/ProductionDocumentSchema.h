#pragma once

class SchemaCatalogue;

// What the production document writer reads and writes beyond the document and stock
// tables: the phase inputs and outputs it consumes and produces, the people and equipment
// time of a phase with their hourly rates, and the few product and header columns of its
// totals. Tables another subsystem defines already are completed with the missing columns
// only, so the catalogue may gather the subsystems in any order.
void AddProductionDocumentTables(SchemaCatalogue &catalogue);
