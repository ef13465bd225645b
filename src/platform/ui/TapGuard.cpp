#include "TapGuard.h"

#include "Twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputEvent>
#include <QLoggingCategory>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <cmath>

Q_LOGGING_CATEGORY(lcTapGuard, "vorta.ui.tapguard", QtWarningMsg)

namespace {

qint64 steadyMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

void countDropped()
{
    qApp->setProperty("inputDropped", qApp->property("inputDropped").toLongLong() + 1);
}

} // namespace

TapGuard::TapGuard(int bounceMs, Clock clock, QObject *parent)
    : QObject(parent)
    , m_bounceMs(std::max(0, bounceMs))
    , m_clock(clock ? std::move(clock) : Clock(steadyMs))
{
}

int TapGuard::BounceFrom(const QSettings &settings)
{
    bool ok = false;
    const int ms = settings.value(QStringLiteral("TapBounceMs")).toString().trimmed().toInt(&ok);
    return ok && ms >= 0 && ms <= 5000 ? ms : DefaultBounceMs;
}

bool TapGuard::WithinReach(const QPointF &closing, const QPointF &place)
{
    // A key is at least 9 mm wide: a glove's bounce comes down on the key it left.
    const double reach = Twips::ToPixels(510);
    return std::abs(place.x() - closing.x()) <= reach && std::abs(place.y() - closing.y()) <= reach;
}

bool TapGuard::bounced(quint64 timestamp, const QPointF &place) const
{
    if (!m_closed || m_bounceMs == 0)
        return false;
    if (m_closing)
        return true;
    // Only the touch that closed the window bounces; a window closed otherwise has none.
    if (m_closingRelease == 0 || !WithinReach(m_closingPlace, place))
        return false;
    // The input's own time tells, also for a touch queued behind the work the answer started.
    if (timestamp != 0)
        return timestamp >= m_closingRelease && timestamp - m_closingRelease < quint64(m_bounceMs);
    return m_clock() - m_closedAt < m_bounceMs;
}

bool TapGuard::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide) {
        const auto *w = qobject_cast<QWidget *>(receiver);
        if (w && w->isWindow() && w->windowModality() != Qt::NonModal) {
            m_closed = true;
            m_closedAt = m_clock();
            m_closingRelease = m_lastRelease;
            m_closingPlace = m_lastPlace;
            m_closing = true;
            // The event loop runs again: the closing is over, and what comes now was made
            // with the screen beneath in sight.
            QTimer::singleShot(0, this, [this] { m_closing = false; });
            qCInfo(lcTapGuard) << "modal window closed:" << w->metaObject()->className() << "last touch at"
                               << m_lastRelease;
        }
        return false;
    }
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: break;
    default: return false;
    }
    // Input reaches a widget through its native window first; the widget's delivery is judged.
    if (!qobject_cast<QWidget *>(receiver))
        return false;
    const auto *input = static_cast<QInputEvent *>(event);
    QPointF place;
    if (input->isPointerEvent()) {
        const auto *pointer = static_cast<const QPointerEvent *>(input);
        if (!pointer->points().isEmpty())
            place = pointer->points().constFirst().globalPosition();
    }
    const bool begins =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin;
    const bool ends = type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd || type == QEvent::TouchCancel;
    // Each touch is judged at its beginning, whatever became of the one before (its end may
    // have gone to a window the busy hold holds).
    if (begins) {
        const bool wasSwallowing = m_swallowing;
        m_swallowing = bounced(input->timestamp(), place);
        if (m_swallowing && !(wasSwallowing && type == QEvent::MouseButtonDblClick))
            qCInfo(lcTapGuard) << "touch dropped on" << receiver->metaObject()->className() << "at"
                               << input->timestamp();
    }
    if (m_swallowing) {
        // Counted at its end, where the windows count the touches they take: whoever reads
        // the two counts between a touch's beginning and its end sees neither changed.
        if (ends) {
            m_swallowing = false;
            countDropped();
        }
        return true;
    }
    // The closing touch: a key may act on its press, the dialog closing before the release.
    if (begins || ends) {
        m_lastRelease = input->timestamp();
        m_lastPlace = place;
    }
    return false;
}
