#pragma once

// Gives the terminal's screen factory the position work screen. The terminal does not link
// the screen libraries, so the program's main() calls this once, before the main loop starts.
void RegistaEcrasPecaPos();
