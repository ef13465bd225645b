#include "platform/ui/ScreenCapture.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("vorta"));
    auto *label = new QLabel(QStringLiteral("vorta %1").arg(QStringLiteral(VORTA_VERSION)));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 768);
    window.show();

    ScreenCapture::ArmFromEnvironment();
    return app.exec();
}
