#pragma once

// The position work screen lives above the terminal library, so the main loop cannot make
// it itself: this registers how to make it, and how it runs the terminal's listings.
// Called once at start-up, before the main loop runs.
void RegistaEcrasPecaPos();
