#pragma once

class SchemaCatalogue;

// The tables of the production work engine: the route steps (WorkOrdem), the position and
// piece work items (WorkPeca, WorkPecaLinha) and the registration history (WorkHist), with
// the columns of the production orders and phases (OrdemProducao, OrdemFase, PrdGrupo)
// that the engine reads. The full definitions of those last tables, added after this one,
// replace these few columns; Documento is added only when no lower subsystem defined it.
void AddProductionTables(SchemaCatalogue &catalogue);
