// The month calendar and the work-date dialog.
#include "WidgetPrompter.h"

DateAnswer WidgetPrompter::AskMonthDate(const QDate &current)
{
    return {false, current};
}

DateAnswer WidgetPrompter::AskWorkDate(const QDate &current)
{
    return {false, current};
}
