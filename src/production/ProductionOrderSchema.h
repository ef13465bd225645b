#pragma once

#include <QString>

class SchemaCatalogue;
class cls2004MotorSQL;

// The production orders with their phases and cut lists, the route templates and the
// production groups, as sending an order to production reads and writes them. Added after
// the engine's own tables, these full definitions replace the few columns the engine
// declares; the posts (WorkPT) and products (Produto) keep every column a lower subsystem
// gave them and gain the ones the generation reads.
void AddProductionOrderTables(SchemaCatalogue &catalogue);

// An order whose end date is not a ten-character 'yyyy-MM-dd' text (blank, or written
// shorter or longer): the condition of the partial index that finds such orders, which a
// query repeats word for word to be read through it.
QString FimOrdemIrregular(const cls2004MotorSQL &motor);
