#pragma once

class SchemaCatalogue;

// What the group lists read beyond the engine's tables: the group's code and control date
// (PrdGrupo), the priority's code and number (WorkPrio), the order's final client
// (U_Documento), and the indexes that let a station's list read that station's work only.
// Columns are added only where the catalogue lacks them.
void AddGroupListTables(SchemaCatalogue &catalogue);
