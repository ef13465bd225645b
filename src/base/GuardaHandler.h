#pragma once

#include <QString>

#include <functional>

// The guard around every event handler of every screen: runs `work`; an exception is shown
// in the error box with the handler's context text and the error's number and description
// (and so written to the error log), and the screen stays as it was, open and usable. A
// lost connection is shown the same way; the screen's next database work reopens it.
// No exception leaves it, not even one of the error box itself. User-interface thread only.
void GuardaHandler(const QString &contexto, const std::function<void()> &work);
