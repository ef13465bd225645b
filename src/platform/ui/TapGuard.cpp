#include "TapGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputEvent>
#include <QLoggingCategory>
#include <QSettings>
#include <QWidget>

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

bool TapGuard::bounced(quint64 timestamp) const
{
    if (!m_closed || m_bounceMs == 0)
        return false;
    if (m_clock() - m_closedAt < m_bounceMs)
        return true;
    // Queued behind the work the dialog's answer started: its own time tells.
    return timestamp != 0 && m_closingRelease != 0 && timestamp >= m_closingRelease &&
        timestamp - m_closingRelease < quint64(m_bounceMs);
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
    const bool begins =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin;
    const bool ends = type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd || type == QEvent::TouchCancel;
    // Each touch is judged at its beginning, whatever became of the one before (its end may
    // have gone to a window the busy hold holds).
    if (begins) {
        const bool wasSwallowing = m_swallowing;
        m_swallowing = bounced(input->timestamp());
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
    if (begins || ends)
        m_lastRelease = input->timestamp();
    return false;
}
