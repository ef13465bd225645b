// The text viewer.
#include "WidgetPrompter.h"

#include <QMessageBox>

void WidgetPrompter::ShowText(const QString &text, int, qint32)
{
    QMessageBox::information(nullptr, QString(), text);
}
