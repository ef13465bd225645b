#pragma once

class SchemaCatalogue;

// The production orders with their phases and cut lists, the route templates and the
// production groups, as sending an order to production reads and writes them. Added after
// the engine's own tables, these full definitions replace the few columns the engine
// declares; the posts (WorkPT) and products (Produto) keep every column a lower subsystem
// gave them and gain the ones the generation reads.
void AddProductionOrderTables(SchemaCatalogue &catalogue);
