/*
 * Describes the Users table with the TableDef builder, chaining its columns, key and
 * case-insensitive CodUsr index in order, and registers it in a SchemaCatalogue.
 */
#include "UserSchema.h"

#include "cls2004UserTarvo.h"

#include "base/SchemaCatalogue.h"

TableDef UsersTable()
{
    TableDef t(QStringLiteral("Users"));
    // Permissoes takes its width from TamanhoDireitos (1000), the length DireitosCompletos pads
    // to, so the column and the padded rights text stay the same size.
    t.Identity(QStringLiteral("IdUsr"))
        .Text(QStringLiteral("CodUsr"), 10, false)
        .Text(QStringLiteral("NomeUsr"), 50)
        .Text(QStringLiteral("PasswordUsr"), 50)
        .Text(QStringLiteral("NivelUsr"), 30)
        .Text(QStringLiteral("CtrlUsr"), 10)
        .Text(QStringLiteral("Permissoes"), cls2004UserTarvo::TamanhoDireitos)
        .SmallInt(QStringLiteral("ActivoUsr"))
        .SmallInt(QStringLiteral("LivrePwdUsr"))
        .Text(QStringLiteral("EmailUsr"), 100)
        .Text(QStringLiteral("ObsUsr"), 255)
        .Float(QStringLiteral("MarginLeft"))
        .Float(QStringLiteral("MarginRight"))
        .Float(QStringLiteral("MarginTop"))
        .Float(QStringLiteral("MarginBottom"))
        .Key({QStringLiteral("IdUsr")})
        .IndexNoCase(QStringLiteral("IX_Users_CodUsr"), {QStringLiteral("CodUsr")}, true);
    return t;
}

void AddUserTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(UsersTable());
}
