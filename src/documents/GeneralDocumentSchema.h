#pragma once

class SchemaCatalogue;

// What the general document writer and the assistance requests need besides the document
// tables: the entity tables they read (Entidade, Cliente, Fornecedor: the columns read;
// the ERP's own programs keep the rest), the assistance requests (PedidoAssistencia), and
// the header columns of Documento that the writer's totals and origin fill. Call after
// AddDocumentTables: the Documento columns are added to its table.
void AddGeneralDocumentTables(SchemaCatalogue &catalogue);
