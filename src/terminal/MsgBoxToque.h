#pragma once

#include <QString>

// The touch message box (frmMsgBox): standard message-box flags in (button group in the low
// bits), result code out (1 OK, 2 cancel, 6 yes, 7 no). An empty title shows the program
// name. Goes through the Prompter, so tests answer it with the scripted prompter.
int MsgBoxToque(const QString &prompt, int flags = 0, const QString &title = {});
