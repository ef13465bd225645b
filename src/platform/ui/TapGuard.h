#pragma once

#include <QObject>

#include <functional>

class QSettings;

// One tap, one effect: a tap that closes a modal window never reaches the window beneath.
// A glove bounces, and a finger taps a confirming key twice: once the first tap has closed
// the dialog, the second would land on the screen under it and choose something there.
// Installed on the application, the guard drops every press (mouse, touch, double click)
// that comes while a modal window is closing or within the bounce interval after it, and the
// rest of that touch with it. "Within" is read on the guard's clock and, for input still
// queued while the work after the dialog ran, on the input's own time stamps against the
// touch that closed it. Each dropped touch counts in the application's "inputDropped"
// property, as the busy hold's do, for whoever watches the screen from outside.
// User-interface thread only.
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

private:
    bool bounced(quint64 timestamp) const;

    int m_bounceMs;
    Clock m_clock;
    // When the last modal window closed (clock), and the time stamp of the last press or
    // release taken before it, the touch that closed it (0: none known).
    qint64 m_closedAt = 0;
    bool m_closed = false;
    quint64 m_closingRelease = 0;
    quint64 m_lastRelease = 0;
    // A dropped press: the rest of its touch goes with it.
    bool m_swallowing = false;
};
