#pragma once

#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/DocumentSchema.h"
#include "platform/db/Connection.h"
#include "production/ProductionSchema.h"
#include "stock/StockSchema.h"

// The tables a phase's stock postings touch (operation log, stock, documents, production),
// created on `db` with the names and dialect of a fresh process.
inline void CreateProductionStockSchema(Connection &db)
{
    SchemaCatalogue c;
    AddOperationLogTables(c);
    AddStockTables(c);
    AddDocumentTables(c);
    AddProductionTables(c);
    c.Create(db, cls2004MotorSQL::For(db));
}
