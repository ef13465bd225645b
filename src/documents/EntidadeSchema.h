#pragma once

class SchemaCatalogue;

// The entity tables the general document writer and the assistance requests read
// (Entidade, Cliente, Fornecedor: the columns they read; the ERP's own programs keep the
// rest) and the assistance requests, PedidoAssistencia.
void AddEntityTables(SchemaCatalogue &catalogue);
