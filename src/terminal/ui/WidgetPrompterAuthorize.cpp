// The supervisor authorisation.
#include "WidgetPrompter.h"

AuthorizationAnswer WidgetPrompter::Authorize(const AuthorizationRequest &)
{
    return {};
}
