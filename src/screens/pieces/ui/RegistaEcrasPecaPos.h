#pragma once

// Gives the main loop the position work screen (frmListaPecaPos), for stations of type 1 to
// 3 and the twin of a type-0 station. Called once by main() before the loop runs.
void RegistaEcrasPecaPos();
