/*
 * Registers the tables and columns that the general document writer reads beyond the document
 * tables. Produto and Documento are passed to Complete with only their extra columns. The three
 * entity tables share one layout built by entidade, and they and PedidoAssistencia are passed to
 * Add. Because the Documento columns go through Complete, the header asks that this run after
 * AddDocumentTables.
 */
#include "GeneralDocumentSchema.h"

#include "base/SchemaColumns.h"

namespace {

// Builds one entity table named `nome`: its id, two codes, name and address texts, three flag
// columns and the audit columns. It is keyed on IdEntidade and indexed on CodEntidade, and the
// index name is built from the table name, so "Cliente" gives IX_Cliente_Codigo.
TableDef entidade(const char *nome)
{
    TableDef t(QString::fromLatin1(nome));
    t.Int(QStringLiteral("IdEntidade"));
    t.Text(QStringLiteral("CodEntidade"), 20).Text(QStringLiteral("CodOutraEntidade"), 20);
    AddTextColumns(t, 100, {"NomeEntidade", "MoraEntidade", "LocaEntidade"});
    AddTextColumns(t, 20, {"CPostalEntidade", "NCtrEntidade"});
    // ActivaEntidade: a document type's entity filter is checked with an UPDATE of it.
    AddColumns(t, ColumnType::SmallInt, {"IvaIsentoEntidade", "MercCEEEntidade", "ActivaEntidade"});
    AddAuditColumns(t);
    t.Key({QStringLiteral("IdEntidade")})
        .Index(QStringLiteral("IX_") + QString::fromLatin1(nome) + QStringLiteral("_Codigo"),
               {QStringLiteral("CodEntidade")});
    return t;
}

} // namespace

void AddGeneralDocumentTables(SchemaCatalogue &catalogue)
{
    // Weight, area and volume per unit: the writer sums them over a document's lines.
    catalogue.Complete(TableDef(QStringLiteral("Produto"))
                           .Float(QStringLiteral("PesoUnidProduto"))
                           .Float(QStringLiteral("DimYProduto"))
                           .Float(QStringLiteral("DimZProduto")));
    catalogue.Complete(TableDef(QStringLiteral("Documento"))
                           .Money(QStringLiteral("TotalComiDoc"))
                           .SmallInt(QStringLiteral("PagasComiDoc"))
                           .SmallInt(QStringLiteral("EstadoComissaoDoc"))
                           .Int(QStringLiteral("TipoOriDocumento"))
                           .Int(QStringLiteral("IdOriDocumento")));
    catalogue.Add(entidade("Entidade"));
    catalogue.Add(entidade("Cliente"));
    catalogue.Add(entidade("Fornecedor"));
    // Assistance requests are keyed by NumPedido and indexed on both the entity and the supplier
    // ids, with who closed or resolved each one and when.
    TableDef t(QStringLiteral("PedidoAssistencia"));
    AddColumns(t, ColumnType::Int, {"NumPedido", "IdEntidade", "IdFornecedor"});
    AddColumns(t, ColumnType::SmallInt, {"EstadoPedido", "SituacaoPedido", "GarantiaPedido"});
    AddTextColumns(t, 10, {"EncerradoUser", "ResolvidoUser"});
    AddColumns(t, ColumnType::Date, {"EncerradoData", "ResolvidoData"});
    AddAuditColumns(t);
    t.Key({QStringLiteral("NumPedido")})
        .Index(QStringLiteral("IX_PedidoAssistencia_Entidade"), {QStringLiteral("IdEntidade")})
        .Index(QStringLiteral("IX_PedidoAssistencia_Fornecedor"), {QStringLiteral("IdFornecedor")});
    catalogue.Add(t);
}
