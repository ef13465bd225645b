// The touch message box.
#include "WidgetPrompter.h"

#include "frmMsgBox.h"

int WidgetPrompter::TouchMessage(const QString &prompt, int flags, const QString &title)
{
    return frmMsgBox::Mostra(prompt, flags, title);
}
