// The file choice, the printing, the colour and the font: touch dialogs of ours.
#include "WidgetPrompter.h"

#include "platform/system/ProgramFolder.h"
#include "touch/ui/TouchColourDialog.h"
#include "touch/ui/TouchFileDialog.h"
#include "touch/ui/TouchFontDialog.h"
#include "touch/ui/TouchPrintDialog.h"
#include "touch/ui/frmMain.h"

namespace {

// The dialog over the request's owner (the main window when it names none); the answer
// after a confirm, the empty answer otherwise.
template<typename Dialog, typename Request, typename... Extra>
auto Ask(const Request &request, Extra &&...extra)
{
    Dialog dlg(request, std::forward<Extra>(extra)..., request.Owner ? request.Owner : frmMain::Instance());
    if (dlg.exec() != QDialog::Accepted)
        return decltype(dlg.Answer()) {};
    return dlg.Answer();
}

} // namespace

FileDialogAnswer WidgetPrompter::AskFile(const FileDialogRequest &request)
{
    return Ask<TouchFileDialog>(request, ProgramFolder::Path());
}

PrintAnswer WidgetPrompter::AskPrint(const PrintRequest &request)
{
    return Ask<TouchPrintDialog>(request);
}

ColourAnswer WidgetPrompter::AskColour(const ColourRequest &request)
{
    return Ask<TouchColourDialog>(request);
}

FontAnswer WidgetPrompter::AskFont(const FontRequest &request)
{
    return Ask<TouchFontDialog>(request);
}
