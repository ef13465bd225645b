#include "platform/system/Relaunch.h"

#include <QCoreApplication>

// The relaunch helper: CallMV <terminal executable> [its arguments...]
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunRelaunch(QCoreApplication::arguments().mid(1), DefaultRelaunchSeams());
}
