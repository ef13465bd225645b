#include "ScreenCapture.h"

#include "platform/system/QuitRequest.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace ScreenCapture {

bool SaveScreen(const QString &file)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    QPixmap shot = screen->grabWindow(0);
    if (shot.isNull()) {
        // Platforms without a root window (offscreen): grab the top-level windows instead.
        if (QWidget *w = QApplication::activeWindow())
            shot = w->grab();
    }
    return !shot.isNull() && shot.save(file);
}

void ArmFromEnvironment()
{
    const QString file = qEnvironmentVariable("VORTA_SCREENSHOT");
    if (file.isEmpty())
        return;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("VORTA_SCREENSHOT_DELAY", &ok);
    if (!ok || delay <= 0)
        delay = 3000;
    QTimer::singleShot(delay, qApp, [file] {
        const bool saved = SaveScreen(file);
        std::fprintf(stderr, saved ? "screenshot saved to %s\n" : "could not save screenshot to %s\n",
                     qPrintable(file));
        // A quit request, not a bare exit: the terminal's loop must end, not read the screen
        // that the exit closed as if it had answered.
        QuitRequest::Request(saved ? 0 : 1);
    });
}

} // namespace ScreenCapture
