#pragma once

// When a modal window closes, the window beneath it (the modal window now on top, else the
// window that owned the closed one) is made the active window again, as a window manager
// does. A kiosk runs without one: there X hands the keyboard focus to no window of the
// program once the window that had it is gone, and a window becomes active only when a
// press on it comes back from the X server as focus, which may be after the press's own
// click was handled (a quick finger, a busy machine). The on-screen keyboards type into
// the focused window, so the first key tapped after a dialog closed (F6 on the access
// screen, a digit) went to no window at all. Installed on the application once, at
// start-up. User-interface thread only.
void ReturnFocusAfterModalWindows();
