// The supervisor authorisation.
#include "WidgetPrompter.h"

#include "frmAutoriza.h"

// Pede gets no owner here, so the dialog opens over the main window.
AuthorizationAnswer WidgetPrompter::Authorize(const AuthorizationRequest &request)
{
    return frmAutoriza::Pede(request);
}
