#pragma once

// Registers the position work screen with the terminal's screen factory. Called once at
// start-up, before the main loop: the terminal
// itself does not link the screen libraries, so it cannot make the screen on its own.
void RegistaEcrasPecaPos();
