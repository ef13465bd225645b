// The file choice and the printing: touch dialogs of ours.
#include "WidgetPrompter.h"

#include "platform/system/ProgramFolder.h"
#include "touch/ui/TouchFileDialog.h"
#include "touch/ui/TouchPrintDialog.h"
#include "touch/ui/frmMain.h"

FileDialogAnswer WidgetPrompter::AskFile(const FileDialogRequest &request)
{
    TouchFileDialog dlg(request, ProgramFolder::Path(), request.Owner ? request.Owner : frmMain::Instance());
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.Answer();
}

PrintAnswer WidgetPrompter::AskPrint(const PrintRequest &request)
{
    TouchPrintDialog dlg(request, request.Owner ? request.Owner : frmMain::Instance());
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.Answer();
}
