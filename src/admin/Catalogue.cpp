#include "Catalogue.h"

#include "base/SchemaCatalogue.h"

SchemaCatalogue FullCatalogue()
{
    SchemaCatalogue catalogue;
    // Each subsystem adds its tables here as it is built, lowest first.
    return catalogue;
}
