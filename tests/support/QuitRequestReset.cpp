#include "QuitRequestReset.h"

#include "platform/system/QuitRequest.h"

#include <QCoreApplication>
#include <QTimer>

void ResetQuitRequest()
{
    QuitRequest::Reset();
    // exec() clears the "quit now" state of the thread's event loops when it returns.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
