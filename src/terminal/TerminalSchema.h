#pragma once

class SchemaCatalogue;

// The tables of the terminal frame: WorkPT (the work stations) and WorkUserPT (which
// operators may work at which station).
void AddTerminalTables(SchemaCatalogue &catalogue);
