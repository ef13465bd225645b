#pragma once

// Registers the shipping screens (frmListaEncExp and frmListaPecaExp) with the main loop's
// screen factory; main() calls it before the terminal starts.
void RegistaEcrasExpedicao();
