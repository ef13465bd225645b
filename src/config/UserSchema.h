#pragma once

class SchemaCatalogue;
class TableDef;

// Table Users: one row per operator, with the enciphered password and level and the row
// seal CtrlUsr.
TableDef UsersTable();
void AddUserTables(SchemaCatalogue &catalogue);
