#pragma once

#include "PrivateDisplay.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

// Drives a program on a private X display the way an operator does: pointer presses and
// keys through the X test extension, nothing else. What the program shows is read from the
// screen description it writes (VORTA_SCREEN_DESCRIPTION, see platform/ui/ScreenDescription.h)
// and from the display's own picture. Every wait is bounded and polls what the screen shows;
// its bound, in ms, is what a quiet machine is given, and is scaled to this one's pace
// (TestPace.h).
class TouchDriver
{
public:
    // `descriptionFile` is the file the program describes its screen in.
    TouchDriver(const PrivateDisplay &display, QString descriptionFile);

    bool IsConnected() const;

    // A tap: the pointer moves there, presses and lifts after `holdMs` (a finger's touch).
    // Returns once a description made after the program took the touch has been read, so
    // that no later wait sees the screen from before it: true then, false when the program
    // did not take it within a bound or busy work held it back (the touch did nothing).
    bool Tap(const QPoint &at, int holdMs = 40);
    // Two taps `gapMs` apart, as a glove that bounces; true once the program took the first
    // (the second, meant to do nothing, may not reach a window that takes it).
    bool DoubleTap(const QPoint &at, int gapMs);
    // When the last tap's finger left the glass (ms since the epoch, the clock of the
    // description's "msecs"); 0 before any tap.
    qint64 LastRelease() const { return m_lastRelease; }
    // A key pressed and let go, by its X key symbol (XK_Return is 0xff0d).
    void Key(quint32 keysym);

    // The last description read (empty until one was).
    QJsonObject Screen() const { return m_screen; }
    // Reads the description again; false when there is none yet.
    bool Refresh();
    // Waits up to `ms` for `ready` to hold on a fresh description; true when it did.
    bool WaitFor(const std::function<bool(const QJsonObject &screen)> &ready, int ms = 30000);

    // The window on top: the newest modal window shown, else the first window.
    static QJsonObject TopWindow(const QJsonObject &screen);
    static QString TopTitle(const QJsonObject &screen)
    {
        return TopWindow(screen).value(QStringLiteral("title")).toString();
    }
    // Waits for a window of that title on top.
    bool WaitForWindow(const QString &title, int ms = 30000);

    // A shown, enabled widget of the top window whose caption or description (else object
    // name, else tag) is `text`, surrounding blanks aside; nullopt when there is none.
    // `captionOnly`: the caption or description alone (a key of a keyboard, whose tag is
    // its class, "1" or "3").
    static std::optional<QJsonObject> FindWidget(const QJsonObject &window, const QString &text,
                                                 const QString &className = {}, bool captionOnly = false);
    // The first row of any view of the top window whose cells contain every one of `cells`.
    static std::optional<QJsonObject> FindRow(const QJsonObject &window, const QStringList &cells);
    static QRect RectOf(const QJsonObject &o);
    // False while busy work holds the top window's input (a touch then is dropped).
    static bool TakesInput(const QJsonObject &screen);

    // Waits for the widget, on a window that takes input, and taps its middle; a touch that
    // busy work held back is made again, as an operator does. False when it never showed or
    // no touch was taken.
    bool TapWidget(const QString &text, const QString &className = {}, int ms = 30000, bool captionOnly = false);
    // Waits for the row and taps it, `xFraction` across, as TapWidget does; false when it
    // never showed or no touch was taken.
    bool TapRow(const QStringList &cells, double xFraction = 0.5, int ms = 30000);

    // What the display shows where the program's windows are (as last described), saved as a PNG; false when it could not be read or written.
    bool SaveScreenshot(const QString &file) const;
    // Describes the top window in a few lines, for a failure's message.
    QString Explain() const;

private:
    struct Taken
    {
        qint64 input = 0;
        qint64 dropped = 0;
    };
    Taken taken();
    void press(const QPoint &at, int holdMs);
    // Waits until the program took `touches` more releases than `before`; false when not
    // within the bound or (unless `heldIsTaken`) when any was held back.
    bool tookSince(const Taken &before, int touches, bool heldIsTaken = false);
    // Waits for `find` to find a target on a window that takes input and taps it, again
    // while busy work holds the touch back, until `ms` ran out.
    bool tapWhenShown(const std::function<std::optional<QPoint>(const QJsonObject &)> &find, int ms);
    bool waitUntil(const std::function<bool(const QJsonObject &screen)> &ready, const QDeadlineTimer &deadline);

    quint8 keycodeOf(quint32 keysym) const;

    XConnection m_x;
    QString m_file;
    QJsonObject m_screen;
    qint64 m_lastRelease = 0;
};
