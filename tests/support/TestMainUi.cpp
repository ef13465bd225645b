#include "QtMessageGuard.h"
#include "TestPace.h"

#include "platform/ui/PlainTextLabels.h"
#include "platform/ui/QtTranslations.h"

#include <QApplication>

#include <gtest/gtest.h>

// Test main for widget tests: a QApplication on the offscreen platform unless the caller
// chose another one, so that test discovery at build time needs no display. Qt warnings
// fail the running test. Labels show their texts as plain text and Qt's own texts are
// Portuguese, as in the terminal.
int main(int argc, char **argv)
{
    if (IsPaceProbe())
        return 0;
    InstallQtMessageGuard();
    UsePrivateRuntimeFolder();
    UsePrivateProgramFolder();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the terminal's start-up does: labels show their texts as plain text, and Qt's own
    // texts are Portuguese.
    InstallPlainTextLabels();
    InstallQtTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
