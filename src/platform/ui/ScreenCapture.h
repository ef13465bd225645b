#pragma once

#include <QString>

// When VORTA_SCREENSHOT names a file, saves what the screen shows there once the program has
// run for VORTA_SCREENSHOT_DELAY milliseconds (default 3000) and then asks the program to end (QuitRequest), with exit value 0 when
// the picture was saved and 1 when not.
// The run command uses it to show what the terminal looks like on a machine without display.
namespace ScreenCapture {

void ArmFromEnvironment();

// Saves the whole primary screen; false when nothing could be grabbed or written.
bool SaveScreen(const QString &file);

} // namespace ScreenCapture
