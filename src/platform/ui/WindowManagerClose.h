#pragma once

#include <functional>

class QWidget;

// The window manager's close (the X11 WM_DELETE_WINDOW message) of a window that a modal
// window blocks: Qt drops it without a close event, so a program that runs its screens as
// modal dialogs over one main window would never hear that the main window was closed while
// a screen shows. This hands it to `onClose` instead (and Qt drops it as before). A close
// while no modal window blocks the window still reaches it as its close event.
//
// Watches on the X11 platform only (elsewhere nothing is installed); the watch ends with the
// window. User-interface thread only.
void OnBlockedWindowManagerClose(QWidget *window, std::function<void()> onClose);
