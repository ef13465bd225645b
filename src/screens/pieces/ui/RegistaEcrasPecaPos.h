#pragma once

// Hands the position screen's maker to the terminal's loop, which opens screens by their
// kind: the terminal's library does not link the screens, so vorta's main() calls this once
// before the first login.
void RegistaEcrasPecaPos();
