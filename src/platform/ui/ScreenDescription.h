#pragma once

#include <QByteArray>

// What the screen shows, described for a program that drives the terminal from outside
// through the display (the end-to-end walk), in the place of a screen reader: when
// VORTA_SCREEN_DESCRIPTION names a file, the shown windows are written there as JSON
// whenever what they show changes (looked at every 40 ms of the event loop, so also while
// a modal screen or dialog runs its own loop; VORTA_SCREEN_DESCRIPTION_MS asks for a finer
// look, down to 5 ms, when a measurement needs it). Each window has its title and, in screen
// coordinates, whether busy work holds its input ("held"), its widgets (class, object name, text, enabled, focus) and the rows an item view
// shows (the cells' texts). The file is replaced whole; "serial" grows with each change and
// "msecs" is the time of the description (ms since the epoch). Nothing is written while the
// user-interface thread works, so a description is never half-way through a change.
// "input" counts the pointer and key releases the program has taken from the display so far,
// and "dropped" those of them that busy work held back (see MVFundoStar): a driver that
// waits for "input" to pass its last touch reads no description made before that touch was
// handled.
namespace ScreenDescription {

void ArmFromEnvironment();

// The description of the shown windows, as written to the file.
QByteArray Describe();

} // namespace ScreenDescription
