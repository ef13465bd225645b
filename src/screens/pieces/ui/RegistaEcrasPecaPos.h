#pragma once

// Gives the terminal's main loop the position work screen and the way that screen runs its
// listings. The terminal links no screen library, so it is told at start-up, once, before
// its loop begins.
void RegistaEcrasPecaPos();
