#pragma once

class Connection;
class SchemaCatalogue;
class TableDef;

// The ERP configuration tables: the single row of ConfigBase (IdConf = 1) and the
// key/value tables ConfigParam (values up to 20 characters) and ConfigBIG (up to 500).
TableDef ConfigBaseTable();
TableDef ConfigParamTable();
TableDef ConfigBIGTable();
void AddConfigTables(SchemaCatalogue &catalogue);

// The demo plant's configuration: the ConfigBase row and the key/value rows, written through
// ConfigBase::SaveConfig on a private configuration object built from `db`'s connection
// string. Throws RuntimeError when the save fails.
void SeedDemoConfig(Connection &db);
