#pragma once

#include <QString>
#include <QStringList>

class SchemaCatalogue;
class cls2004MotorSQL;

// The document store's content tables (documents, attachments, drawings, templates), as
// far as this system reads them. They live in the store's database; when the store is the
// ERP database itself they belong to its catalogue.
void AddArkivTables(SchemaCatalogue &catalogue);

// The store's own configuration and user tables (ConfigBase, ConfigParam, ConfigBIG,
// Users) as a separate store database holds them. Not for the ERP catalogue: the ERP has
// tables of the same names.
void AddArkivStoreTables(SchemaCatalogue &catalogue);

// Makes a separate store named `bd` beside the ERP database of `ligacao` (a file
// "<bd>.db" beside the ERP file on SQLite, a schema on PostgreSQL; on SQL Server the
// database must exist) and creates there every table of AddArkivTables and
// AddArkivStoreTables that is missing. Returns the names created. Throws RuntimeError for
// a `bd` that is not a plain name, DbError on failure.
QStringList CriaBaseArkiv(const QString &ligacao, const QString &bd);
