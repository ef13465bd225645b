// The month calendar and the work-date dialog.
#include "WidgetPrompter.h"

#include "touch/ui/frmDataToutch.h"
#include "touch/ui/frmMain.h"
#include "touch/ui/frmVerMes.h"

#include <QApplication>

namespace {

// A new dialog stacks over any modal dialog already open, otherwise over the main window.
QWidget *Owner()
{
    if (QWidget *active = QApplication::activeModalWidget())
        return active;
    return frmMain::Instance();
}

} // namespace

DateAnswer WidgetPrompter::AskMonthDate(const QDate &current)
{
    // The month view is shown through its own OpenForm, not through exec.
    frmVerMes dialog(Owner());
    dialog.CurrentDate = current;
    dialog.OpenForm(Owner());
    // When the dialog is not confirmed, the date passed in comes back with the flag false.
    if (!dialog.bOk)
        return {false, current};
    return {true, dialog.CurrentDate};
}

DateAnswer WidgetPrompter::AskWorkDate(const QDate &current)
{
    frmDataToutch dialog(Owner());
    dialog.DataIndicada = current;
    dialog.exec();
    if (!dialog.Ok)
        return {false, current};
    return {true, dialog.DataIndicada};
}
