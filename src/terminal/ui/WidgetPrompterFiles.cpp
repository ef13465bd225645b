// The open and save dialogs.
#include "WidgetPrompter.h"

FileDialogAnswer WidgetPrompter::AskFile(const FileDialogRequest &)
{
    return {};
}
