#pragma once

class SchemaCatalogue;
class TableDef;

// The stock tables the poster reads and writes: Produto, ArmProd, ProdutoComposto,
// Movimento, MovimentoEnc, Reservas, EncomendaProduto, FornecedorProduto, FornecedorCompra,
// ProdutoLinear, ProdutoLote, ArmazemLote, MovimentoLote, Processa, ProcessoREQ,
// ProcessoOUT and ProcessoIN, with an index on every key the postings filter or join on.
void AddStockTables(SchemaCatalogue &catalogue);

TableDef ProdutoTable();
TableDef MovimentoTable();
