#include "production/clsMoveStockProducao.h"

// This test program posts production documents: it installs the production side of the
// stock poster before its tests run, as the programs do at start-up.
namespace {
const bool installed = (clsMoveStockProducao::Instala(), true);
} // namespace
