#pragma once

class Connection;
class SchemaCatalogue;
class TableDef;

// The tables that the company identity and the operation log read or write.

// Config: the ERP's company table, as far as the identity reads it (row Id 2).
TableDef ConfigTable();
// InfoBase: the audit rows of the operation log. The log creates it itself when missing.
TableDef InfoBaseTable();
// OrdemProducao: only the columns the operation log reads. The production subsystem owns
// the table and replaces this definition with its full one in the catalogue.
TableDef OrdemProducaoLogColumnsTable();

// Adds Config.
void AddIdentityTables(SchemaCatalogue &catalogue);
// Adds InfoBase and the minimal OrdemProducao.
void AddOperationLogTables(SchemaCatalogue &catalogue);

// Writes the demo plant's company row (Config, Id 2) unless one is there already.
// The table must exist. Throws DbError on failure.
void SeedDemoCompany(Connection &db);
