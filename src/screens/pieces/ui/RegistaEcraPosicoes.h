#pragma once

// Lets the main loop open the position work screen. The loop lives in a library that cannot
// see the screens, so main() calls this once at start-up, beside the other screen libraries.
void RegistaEcraPosicoes();
