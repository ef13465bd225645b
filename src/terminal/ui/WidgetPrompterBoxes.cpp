// The error box and the information box.
#include "WidgetPrompter.h"

#include "base/ui/frm2004Info.h"
#include "base/ui/frm2004Msg.h"

#include <QApplication>
#include <QWidget>

namespace {

// The boxes belong to the main window; before it exists, to whatever window is active.
QWidget *mainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == QLatin1String("frmMain"))
            return w;
    }
    return QApplication::activeWindow();
}

} // namespace

bool WidgetPrompter::ErrorBox(const QString &message, int number, const QString &description, bool canQuit)
{
    return frm2004Msg::Mostra(message, number, description, canQuit, mainWindow());
}

bool WidgetPrompter::InfoBox(const QString &message, const QString &title, int kind, int helpId, QWidget *owner)
{
    return frm2004Info::Mostra(kind, message, helpId, title, owner ? owner : mainWindow());
}
