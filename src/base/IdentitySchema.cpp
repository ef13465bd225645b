#include "IdentitySchema.h"

#include "SchemaCatalogue.h"

#include "platform/db/Connection.h"

TableDef ConfigTable()
{
    // The first columns belong to the ERP; their sizes are the ones its databases carry.
    // The last four may be missing from an older database: the identity adds them.
    return TableDef(QStringLiteral("Config"))
        .Int(QStringLiteral("Id"))
        .Text(QStringLiteral("NomeEmpresa"), 100)
        .Text(QStringLiteral("MoradaEmpresa"), 100)
        .Text(QStringLiteral("CodPostalEmpresa"), 100)
        .Text(QStringLiteral("NumCtrEmpresa"), 20)
        .Text(QStringLiteral("CapitalSocial"), 50)
        .Text(QStringLiteral("Conservatoria"), 100)
        .Text(QStringLiteral("Telefones"), 100)
        .Text(QStringLiteral("Observacoes"), 250)
        .Text(QStringLiteral("Localidade"), 150)
        .Text(QStringLiteral("Actividade"), 150)
        .Text(QStringLiteral("CAE"), 150)
        .Text(QStringLiteral("NSS"), 150)
        .Key({QStringLiteral("Id")});
}

TableDef InfoBaseTable()
{
    // No key and no index besides the identity column: rows are only ever appended.
    return TableDef(QStringLiteral("InfoBase"))
        .Identity(QStringLiteral("IdST"))
        .Text(QStringLiteral("DataST"), 10)
        .Text(QStringLiteral("UserST"), 10)
        .Text(QStringLiteral("HoraST"), 10)
        .SmallInt(QStringLiteral("LocalST"), true)
        .Int(QStringLiteral("IdRefST"), true)
        .Text(QStringLiteral("DescST"), 50)
        .SmallInt(QStringLiteral("EstadoST"), true)
        .Money(QStringLiteral("ValorST"), true)
        .Text(QStringLiteral("ObsST"), 250);
}

TableDef OrdemProducaoLogColumnsTable()
{
    return TableDef(QStringLiteral("OrdemProducao"))
        .Int(QStringLiteral("IdOrdem"))
        .SmallInt(QStringLiteral("EstadoOrdem"))
        .SmallInt(QStringLiteral("TipodestOrdem"))
        .Int(QStringLiteral("IdEntidade"))
        .Key({QStringLiteral("IdOrdem")});
}

void AddIdentityTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(ConfigTable());
}

void AddOperationLogTables(SchemaCatalogue &catalogue)
{
    catalogue.Add(InfoBaseTable());
    // The production subsystem's full definition, added later, replaces this one.
    if (!catalogue.Find(QStringLiteral("OrdemProducao")))
        catalogue.Add(OrdemProducaoLogColumnsTable());
}

void SeedDemoCompany(Connection &db)
{
    // The identity never writes Config (the ERP does), so the demo row goes in directly.
    if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Config WHERE Id = 2")).toInt() > 0)
        return;
    db.Execute(QStringLiteral("INSERT INTO Config (Id, NomeEmpresa, MoradaEmpresa, CodPostalEmpresa, NumCtrEmpresa, "
                              "CapitalSocial, Conservatoria, Telefones, Observacoes, Localidade, Actividade, CAE, NSS) "
                              "VALUES (2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("Carpintaria Demo, Lda"), QStringLiteral("Rua das Oficinas, 27 - Zona Industrial"),
                QStringLiteral("4470-605 Maia"), QStringLiteral("509999990"),
                QStringLiteral("Capital social 50.000,00 €"), QStringLiteral("C.R.C. Maia n.º 509999990"),
                QStringLiteral("229 000 000 / 912 000 000"), QStringLiteral("Carpintaria e mobiliário por medida"),
                QStringLiteral("Maia"), QStringLiteral("Fabricação de mobiliário"), QStringLiteral("31091"),
                QStringLiteral("20009999990")});
}
