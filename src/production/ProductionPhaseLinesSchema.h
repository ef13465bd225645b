#pragma once

#include <functional>

class SchemaCatalogue;
class TableDef;
class QString;

// What the production side of the stock poster reads and writes of a production order's
// phases: the posting columns of the input lines (OrdemFase_In), the output lines
// (OrdemFase_Out), the people and equipment lines it probes (OrdemFase_Pessoa,
// OrdemFase_Equip) and the start dates of OrdemProducao and OrdemFase. Columns are added
// only where the catalogue does not hold them yet, so a fuller definition stays as it is.
void AddPhaseLineTables(SchemaCatalogue &catalogue);

// Adds to the catalogue's table `name` the columns and indexes that `columns` defines and the
// table lacks; a missing table is made with `key` as its identity.
void CompletaTabela(SchemaCatalogue &catalogue, const QString &name, const QString &key,
                    const std::function<void(TableDef &)> &columns);
