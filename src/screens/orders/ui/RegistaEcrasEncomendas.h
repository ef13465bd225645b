#pragma once

// Registers the order-list screens of this library with the terminal's screen factory
// (RegistaEcra). Called once from the program's main() before the terminal starts; each
// screen of the library adds its own RegistaEcra line to it.
void RegistaEcrasEncomendas();
