#pragma once

// Deadlines that follow the machine. A test that waits for another process, a display, a
// server or a timer gives it what a quiet machine needs times the pace of this machine, so
// that a busy machine (the rest of the suite beside it, other work) or a small or slow one
// (a sanitizer build) does not miss the deadline, and a quiet one waits no longer than it
// did.

// How many times slower than a quiet machine this one runs, never below 1.
// VORTA_TEST_TIME_SCALE sets it (a decimal number; 4 for a machine four times slower).
// Without it, the first call measures it for the life of the process: the slower of how
// long this test program takes to start and end again (a program of the project's own
// size, its libraries loaded; the median of three starts; only in a program whose main
// asks IsPaceProbe()), against a quiet machine's time, and how many runnable tasks the load
// average gives each core.
double TestPace();

// `quietMs`, what a quiet machine is given, times TestPace().
int PacedMs(int quietMs);

// The first thing a test program's main asks: true when the program was started only to be
// timed by TestPace(); main then returns at once.
bool IsPaceProbe();
