// The touch message box.
#include "WidgetPrompter.h"

#include <QMessageBox>

int WidgetPrompter::TouchMessage(const QString &prompt, int flags, const QString &title)
{
    const bool yesNo = (flags & 7) == 3 || (flags & 7) == 4;
    if (yesNo)
        return QMessageBox::question(nullptr, title, prompt) == QMessageBox::Yes ? 6 : 7;
    QMessageBox::information(nullptr, title, prompt);
    return 1;
}
