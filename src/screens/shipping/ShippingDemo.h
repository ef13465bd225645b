#pragma once

#include "base/ContextoTrabalho.h"

class Connection;

// The demo plant's shipping: three new orders routed through EMBAL alone, which the
// shipping station EXPED ships (EMBAL is its packing station). "ENC 2026/6" is packed in
// part (one of its two wardrobes; its chest of drawers whole); "ENC 2026/7" is packed whole
// and its chest of drawers shipped; "ENC 2026/8" is packed and shipped whole. Written
// through the production engine and the shipping writes. The orders of the main road are
// not touched. Needs the demo's stations, products, pieces, priority and clients.
void SeedDemoShipping(Connection &db, const ContextoTrabalho &contexto);
