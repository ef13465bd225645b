#pragma once

// Hands the main loop its position work screen (frmListaPecaPos) and gives that screen its
// way of running stored listings. main() calls it once, before the loop starts.
void RegistaEcrasPecaPos();
