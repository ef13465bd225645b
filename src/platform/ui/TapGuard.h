#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

class QSettings;

// One tap, one effect: a tap that closes a modal window never reaches the window beneath.
// A glove bounces, and a finger taps a confirming key twice: once the first tap has closed
// the dialog, the second would land on the screen under it and choose something there.
// Installed on the application, the guard drops the presses (mouse, touch, double click)
// that belong to the closing, and the rest of each such touch with it:
// - any press that arrives while the window closes, before the event loop runs again (it was
//   made before the screen beneath could be seen);
// - the bounce of the touch that closed it: a press within the bounce interval after that
//   touch (by the input's own time stamps; on the guard's clock for input without one) that
//   comes down within a finger's reach (9 mm) of where that touch was.
// Any other press is the operator's next tap and is taken at once, however soon it comes: a
// key of the screen beneath, a digit of the pad the answer opened. Each dropped touch counts
// in the application's "inputDropped" property, as the busy hold's do, for whoever watches
// the screen from outside. User-interface thread only.
class TapGuard : public QObject
{
public:
    // Milliseconds of a steady clock; the default is the process's monotonic clock.
    using Clock = std::function<qint64()>;

    static constexpr int DefaultBounceMs = 300;

    explicit TapGuard(int bounceMs, Clock clock = {}, QObject *parent = nullptr);

    int BounceMs() const { return m_bounceMs; }

    // The bounce interval a settings store asks for ("TapBounceMs", milliseconds, 0 turns the
    // guard off); DefaultBounceMs when it holds none or no whole number from 0 to 5000.
    static int BounceFrom(const QSettings &settings);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

    // Whether a press at `place` (global pixels) is near enough to `closing` to be its bounce.
    static bool WithinReach(const QPointF &closing, const QPointF &place);

private:
    bool bounced(quint64 timestamp, const QPointF &place) const;

    int m_bounceMs;
    Clock m_clock;
    // When the last modal window closed (clock), and the time stamp and place of the last
    // press or release taken before it, the touch that closed it (time 0: none known).
    qint64 m_closedAt = 0;
    bool m_closed = false;
    // From the closing until the event loop runs again.
    bool m_closing = false;
    quint64 m_closingRelease = 0;
    QPointF m_closingPlace;
    quint64 m_lastRelease = 0;
    QPointF m_lastPlace;
    // A dropped press: the rest of its touch goes with it.
    bool m_swallowing = false;
};
