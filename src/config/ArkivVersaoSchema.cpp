/*
 * Registers the ArkivVersao table in a schema catalogue: one row per stored version of a document,
 * keyed by the identity IdVersao and indexed on IdArkiv so that the versions of one document are
 * found without a scan.
 */
#include "ArkivVersaoSchema.h"

#include "base/SchemaCatalogue.h"

void AddArkivVersaoTables(SchemaCatalogue &catalogue)
{
    // ZipObjVersao is the small integer flag that GetDocumento reads as 1 for a zipped ObjVersao.
    // ControloHora holds five characters.
    catalogue.Add(TableDef(QStringLiteral("ArkivVersao"))
                      .Identity(QStringLiteral("IdVersao"))
                      .Int(QStringLiteral("IdArkiv"))
                      .Int(QStringLiteral("NumVersao"))
                      .Blob(QStringLiteral("ObjVersao"))
                      .SmallInt(QStringLiteral("ZipObjVersao"))
                      .Text(QStringLiteral("TipoObjVersao"), 50)
                      .Memo(QStringLiteral("ObsVersao"))
                      .Date(QStringLiteral("DtVersao"))
                      .Date(QStringLiteral("Registo"))
                      .Date(QStringLiteral("ControloData"))
                      .Text(QStringLiteral("ControloHora"), 5)
                      .Text(QStringLiteral("ControloUser"), 10)
                      .Key({QStringLiteral("IdVersao")})
                      .Index(QStringLiteral("IX_ArkivVersao_IdArkiv"), {QStringLiteral("IdArkiv")}));
}
