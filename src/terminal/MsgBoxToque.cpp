/*
 * Hands the touch message box to the current Prompter.
 */
#include "MsgBoxToque.h"

#include "base/Prompter.h"

int MsgBoxToque(const QString &prompt, int flags, const QString &title)
{
    return Prompter::Current().TouchMessage(prompt, flags, title);
}
