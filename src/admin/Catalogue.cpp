/*
 * Builds one SchemaCatalogue holding the tables of every subsystem the administrator's tool links.
 * It does this by passing a single catalogue through each subsystem's Add function in turn and
 * returning it. Every Add call receives the same catalogue, so the call order decides which
 * definition of a shared table is the one returned.
 */
#include "Catalogue.h"

#include "base/IdentitySchema.h"
#include "config/CriaUtilizador.h"
#include "documents/DocumentDemo.h"
#include "platform/db/Connection.h"
#include "production/ProductionDemo.h"
#include "screens/orders/OrderListDemo.h"
#include "stock/StockDemo.h"
#include "gridviews/VistasSistema.h"
#include "mail/ListasEnderecos.h"
#include "terminal/TerminalDemo.h"
#include "base/SchemaCatalogue.h"
#include "config/ArkivSchema.h"
#include "config/ArkivVersaoSchema.h"
#include "config/ConfigSchema.h"
#include "config/UserSchema.h"
#include "documents/DocumentSchema.h"
#include "documents/GeneralDocumentSchema.h"
#include "writers/production/ProductionDocumentSchema.h"
#include "production/ProductionSchema.h"
#include "screens/orders/OrderListSchema.h"
#include "gridviews/GridViewsSchema.h"
#include "listings/ListingsSchema.h"
#include "screens/orders/GroupListsSchema.h"
#include "stock/StockSchema.h"
#include "terminal/TerminalSchema.h"

SchemaCatalogue FullCatalogue()
{
    // Starts empty, so any table that none of the calls below adds is absent from the result.
    SchemaCatalogue catalogue;
    // Each subsystem adds its tables here as it is built, lowest first, so that a later
    // subsystem's full definition of a table replaces the few columns a lower one reads.
    AddIdentityTables(catalogue);
    AddOperationLogTables(catalogue);
    AddConfigTables(catalogue);
    AddUserTables(catalogue);
    AddArkivTables(catalogue);
    AddArkivVersaoTables(catalogue);
    AddTerminalTables(catalogue);
    AddStockTables(catalogue);
    AddDocumentTables(catalogue);
    AddGeneralDocumentTables(catalogue);
    AddProductionTables(catalogue);
    AddProductionDocumentTables(catalogue);
    AddGridViewTables(catalogue);
    AddGroupListTables(catalogue);
    AddOrderListTables(catalogue);
    AddListingTables(catalogue);
    AddMailTables(catalogue);
    // Moving a higher subsystem's call above a lower one's would let the lower one's few columns
    // replace the full definition of a table it reads.
    return catalogue;
}
