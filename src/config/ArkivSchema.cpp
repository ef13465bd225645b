/*
 * Declares the document store's tables in a SchemaCatalogue and creates them. AddArkivTables adds
 * four tables, each keyed by an identity column and holding a blob. AddArkivStoreTables adds the
 * configuration and user tables. CriaBaseArkiv checks the name, fills one catalogue with both sets
 * and creates it in one of three places depending on the engine behind the connection: a separate
 * SQLite file, a schema inside the same database, or another database. It returns what
 * catalogue.Create returns.
 */
#include "ArkivSchema.h"

#include "ClsArkivTabelas.h"
#include "cls2004UserTarvo.h"

#include "base/MV2004RotinasBaseLigacao.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

void AddArkivTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(TableDef(QStringLiteral("Arkiv"))
                      .Identity(QStringLiteral("IdArkiv"))
                      .Blob(QStringLiteral("ObjArkiv"))
                      .SmallInt(QStringLiteral("ZipArkiv"))
                      .Key({QStringLiteral("IdArkiv")}));
    catalogue.Add(TableDef(QStringLiteral("ArkivAnexo"))
                      .Identity(QStringLiteral("IdAnexo"))
                      .Blob(QStringLiteral("ObjAnexo"))
                      .SmallInt(QStringLiteral("ZipObjAnexo"))
                      .Key({QStringLiteral("IdAnexo")}));
    // These columns match the insert done by SeedDemoDesenho.
    catalogue.Add(TableDef(QStringLiteral("ArkivLinha"))
                      .Identity(QStringLiteral("IdGLin"))
                      .Text(QStringLiteral("NomeGLin"), 100)
                      .Text(QStringLiteral("ObsGLin"), 255)
                      .Blob(QStringLiteral("ObjGLin"))
                      .SmallInt(QStringLiteral("ZipObjGLin"))
                      .Key({QStringLiteral("IdGLin")}));
    // Unlike the other three tables, ArkivModelo has no compression column.
    catalogue.Add(TableDef(QStringLiteral("ArkivModelo"))
                      .Identity(QStringLiteral("IdModelo"))
                      .Blob(QStringLiteral("ObjModelo"))
                      .Key({QStringLiteral("IdModelo")}));
}

void AddArkivStoreTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(TableDef(QStringLiteral("ConfigBase"))
                      .Int(QStringLiteral("IdConf"))
                      .Int(QStringLiteral("NumMapa"))
                      .Key({QStringLiteral("IdConf")}));
    // Both tables share one shape keyed by FieldCFG and differ only in ValueCFG's width: 255 for
    // ConfigParam and 500 for ConfigBIG.
    for (const auto &[nome, largura] : {std::pair {"ConfigParam", 255}, std::pair {"ConfigBIG", 500}}) {
        catalogue.Add(TableDef(QString::fromLatin1(nome))
                          .Text(QStringLiteral("FieldCFG"), 20, false)
                          .Text(QStringLiteral("ValueCFG"), largura)
                          .Text(QStringLiteral("RegistoCFG"), 10)
                          .Text(QStringLiteral("UserCFG"), 10)
                          .Key({QStringLiteral("FieldCFG")}));
    }
    catalogue.Add(TableDef(QStringLiteral("Users"))
                      .Identity(QStringLiteral("IdUsr"))
                      .Text(QStringLiteral("CodUsr"), 10, false)
                      .Text(QStringLiteral("NumUsr"), 50)
                      .Text(QStringLiteral("NomeUsr"), 50)
                      .Text(QStringLiteral("NivelUsr"), 30)
                      .Text(QStringLiteral("CtrlUsr"), 10)
                      .Text(QStringLiteral("Permissoes"), cls2004UserTarvo::TamanhoDireitos)
                      .Float(QStringLiteral("MarginLeft"))
                      .Float(QStringLiteral("MarginRight"))
                      .Float(QStringLiteral("MarginTop"))
                      .Float(QStringLiteral("MarginBottom"))
                      .Key({QStringLiteral("IdUsr")})
                      .Index(QStringLiteral("IX_ArkivUsers_CodUsr"), {QStringLiteral("CodUsr")}, true));
}

QStringList CriaBaseArkiv(const QString &ligacao, const QString &bd)
{
    // The name is trimmed before the check, and only the trimmed name is used afterwards. The
    // check comes before any connection is made, since the name ends up in SQL or a file path.
    const QString nome = bd.trimmed();
    if (!cls2004MotorSQL::IsPlainName(nome))
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Invalid database name \"%1\".").arg(nome));

    SchemaCatalogue catalogue;
    AddArkivTables(catalogue);
    AddArkivStoreTables(catalogue);

    // This connection is only opened in the schema branch; in the file branch it serves to find
    // the engine and the store's file.
    Connection erp(ligacao);
    cls2004MotorSQL motor = cls2004MotorSQL::For(erp);
    // With file-based engines the tables go into the store's own file, created if it is missing.
    if (motor.OtherDatabasesAreFiles()) {
        // The store's file is a database of its own: its tables are made there under their
        // plain names, and the terminal attaches it when it needs it.
        Connection store(QStringLiteral("Driver=SQLite3;Database=") + ClsArkivTabelas::StoreFile(erp, nome),
                         Connection::DefaultTimeout, Connection::Create::IfMissing);
        store.Open();
        return catalogue.Create(store, motor);
    }
    // An empty result from CreateSchema means the engine takes the third path, a database of its
    // own.
    if (const QString schema = motor.CreateSchema(nome); !schema.isEmpty()) {
        erp.Open();
        erp.Execute(schema);
        // This connection is dropped afterwards, so its search path may point at the store.
        erp.Execute(motor.UseSchema(nome));
        return catalogue.Create(erp, motor);
    }
    // The last case connects to the store through DefineBaseDados(ligacao, nome) and creates the
    // tables there.
    Connection store(DefineBaseDados(ligacao, nome));
    store.Open();
    return catalogue.Create(store, motor);
}
