#pragma once

// Puts frmListaPecaPos into the terminal's screen factory. The terminal library is linked
// below the screen libraries and cannot construct their forms, so the program registers this
// one itself, once, at start-up.
void RegistaEcrasPecaPos();
