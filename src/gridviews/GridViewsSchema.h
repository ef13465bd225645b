#pragma once

class SchemaCatalogue;

// Table Layout (the stored grid views) and the columns of Modelos that the print-model
// settings read.
void AddGridViewTables(SchemaCatalogue &catalogue);
