#pragma once

// Hands the position work screen to the terminal, which opens it by its number: the screen
// libraries are built on top of the terminal, so the terminal cannot include them. main()
// calls this once, before the main loop starts.
void RegistaEcrasPecaPos();
