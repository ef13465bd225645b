#pragma once

#include <QString>

// Bringing another program's window to the front by its title, on X11 (through xcb and the
// window manager's _NET_ACTIVE_WINDOW request, as a pager or task bar asks for it).
//
// `display` is an X display name (":1"); empty means the one in $DISPLAY. The window is
// looked for among the window manager's client list (_NET_CLIENT_LIST) and, where there is
// none, among every window of the screens' trees; its title is _NET_WM_NAME, else WM_NAME,
// compared exactly. Polls for at most `waitMs` for the window to appear (a program just
// started needs a moment to show it).
//
// True when the request was sent to a window of that title. False with a one-line reason in
// `error` (when given): no X display, no such window. Never throws. Any thread, but it
// blocks for up to `waitMs`.
bool ActivateWindowByTitle(const QString &title, int waitMs = 0, const QString &display = {}, QString *error = nullptr);
