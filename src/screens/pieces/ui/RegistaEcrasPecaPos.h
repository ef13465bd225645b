#pragma once

// Lets the main loop open the position screen. The main loop lives in a library that cannot
// see the screens, so vorta's main() calls this once at start-up.
void RegistaEcrasPecaPos();
