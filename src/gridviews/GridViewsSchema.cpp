/*
 * Registers two table definitions with the catalogue, Layout and Modelos, each built by chaining
 * column calls on a TableDef and handed whole to Add.
 */
#include "GridViewsSchema.h"

#include "base/SchemaCatalogue.h"

void AddGridViewTables(SchemaCatalogue &catalogue)
{
    // IdLayout is the identity and key; the index on IdForm then CodUsr matches the lookups of a
    // screen's views by form and owner. TxtLayout holds the stored layout as bytes.
    catalogue.Add(TableDef(QStringLiteral("Layout"))
                      .Identity(QStringLiteral("IdLayout"))
                      .Int(QStringLiteral("IdForm"))
                      .SmallInt(QStringLiteral("UsoLayout"))
                      .Text(QStringLiteral("CodUsr"), 25)
                      .Text(QStringLiteral("DescLayout"), 50)
                      .Blob(QStringLiteral("TxtLayout"))
                      .Key({QStringLiteral("IdLayout")})
                      .Index(QStringLiteral("IX_Layout_Form"), {QStringLiteral("IdForm"), QStringLiteral("CodUsr")}));
    // Modelos has no identity column: CodModelo is its key, the code a model row is read by.
    catalogue.Add(TableDef(QStringLiteral("Modelos"))
                      .Text(QStringLiteral("CodModelo"), 20, false)
                      .Text(QStringLiteral("DescModelo"), 60)
                      .Text(QStringLiteral("MInfModelo"), 20)
                      .Text(QStringLiteral("MTopModelo"), 20)
                      .Text(QStringLiteral("MEsqModelo"), 20)
                      .Text(QStringLiteral("MDirModelo"), 20)
                      .Int(QStringLiteral("TipoModelo"), true)
                      .Text(QStringLiteral("ImpressoraModelo"), 100)
                      .Memo(QStringLiteral("ConfModelo"))
                      .Key({QStringLiteral("CodModelo")}));
}
