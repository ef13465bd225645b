#include "platform/ui/ScreenCapture.h"
#include "platform/ui/Twips.h"
#include "touch/ui/frmMain.h"

#include <QApplication>
#include <QSettings>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vorta %s\n", VORTA_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorta"));
    QApplication::setOrganizationName(QStringLiteral("Marovell"));
    QApplication::setApplicationVersion(QStringLiteral(VORTA_VERSION));

    Twips::LoadScale(*frmMain::OpenSettings());
    frmMain window;
    window.show();

    ScreenCapture::ArmFromEnvironment();
    return app.exec();
}
