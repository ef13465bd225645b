/*
 * Describes the terminal's two tables to the schema catalogue: WorkPT holds one row per work
 * station, keyed by its identity, with a code that must be unique regardless of case.
 */
#include "TerminalSchema.h"

#include "base/SchemaCatalogue.h"

void AddTerminalTables(SchemaCatalogue &catalogue)
{
    // TipoWPT: 0 parts only, 1 and 3 position with its parts, 2 position only.
    // IdAssWPT names the associated (twin) station, another row; 0 for none.
    catalogue.Add(TableDef(QStringLiteral("WorkPT"))
                      .Identity(QStringLiteral("IdWPT"))
                      .Text(QStringLiteral("CodWPT"), 20, false, QStringLiteral("''"))
                      .Text(QStringLiteral("DescWPT"), 50)
                      .SmallInt(QStringLiteral("TipoWPT"))
                      .Int(QStringLiteral("IdAssWPT"))
                      .SmallInt(QStringLiteral("FinalWPT"))
                      .SmallInt(QStringLiteral("ActivoWPT"))
                      .Key({QStringLiteral("IdWPT")})
                      .IndexNoCase(QStringLiteral("IX_WorkPT_CodWPT"), {QStringLiteral("CodWPT")}, true));

    // The composite key allows one link per operator and station, so a second insert of the same
    // pair fails. The index on IdWPT serves lookups by station alone.
    catalogue.Add(TableDef(QStringLiteral("WorkUserPT"))
                      .Int(QStringLiteral("IdWUser"))
                      .Int(QStringLiteral("IdWPT"))
                      .DateTime(QStringLiteral("Registo"))
                      .Key({QStringLiteral("IdWUser"), QStringLiteral("IdWPT")})
                      .Index(QStringLiteral("IX_WorkUserPT_IdWPT"), {QStringLiteral("IdWPT")}));
}
