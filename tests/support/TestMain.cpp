#include "QtMessageGuard.h"
#include "TestPace.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Test main for the headless libraries. Widget tests have their own main that creates a
// QApplication on the offscreen platform. Qt warnings fail the running test.
int main(int argc, char **argv)
{
    if (IsPaceProbe())
        return 0;
    InstallQtMessageGuard();
    UsePrivateRuntimeFolder();
    UsePrivateProgramFolder();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
