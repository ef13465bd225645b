#pragma once

// Registers the position screen (frmListaPecaPos) with the terminal's screen factory
// (RegistaEcra). Called once from the program's main() before the terminal starts.
void RegistaEcrasPecaPos();
