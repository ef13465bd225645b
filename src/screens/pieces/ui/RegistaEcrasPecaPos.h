#pragma once

// The position work screen for the terminal's screen factory. The terminal sits below the
// screen libraries and cannot name their screens itself, so main() hands this one over once,
// before the main loop starts.
void RegistaEcrasPecaPos();
