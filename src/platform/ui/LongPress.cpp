#include "LongPress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

namespace {

class LongPressFilter : public QObject
{
public:
    explicit LongPressFilter(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        connect(&m_timer, &QTimer::timeout, this, [this] { held(); });
        widget->installEventFilter(this);
    }

protected:
    // The press is seen on the widget; the moves and the lift are seen application-wide while
    // the finger is down, since a widget that ignores the press (a label) does not get them.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (watched == m_widget && me->button() == Qt::LeftButton && !m_synthesising && !m_down) {
                m_at = me->position();
                m_global = me->globalPosition();
                m_swallowRelease = false;
                m_down = true;
                qApp->installEventFilter(this);
                m_timer.start();
            }
            return false;
        }
        case QEvent::MouseMove: {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (m_down && m_timer.isActive() &&
                (me->globalPosition() - m_global).manhattanLength() > QGuiApplication::styleHints()->startDragDistance())
                m_timer.stop();
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const auto *me = static_cast<QMouseEvent *>(event);
            if (!m_down || me->button() != Qt::LeftButton || m_synthesising)
                return false;
            m_timer.stop();
            // The window always gets the lift (it ends the press there); after a right click
            // the widget does not, so that the lift is no left click.
            if (!m_swallowRelease) {
                lifted();
                return false;
            }
            if (!watched->isWidgetType())
                return false;
            m_swallowRelease = false;
            lifted();
            return true;
        }
        case QEvent::Hide:
            if (watched == m_widget) {
                m_swallowRelease = false;
                lifted();
            }
            return false;
        default:
            return false;
        }
    }

private:
    void held()
    {
        QPointer<QWidget> w = m_widget;
        if (!w || !w->isVisible())
            return;
        m_swallowRelease = true;
        m_synthesising = true;
        // The left press ends away from the widget first, as a finger sliding off does: a
        // button pressed by it comes up without a click.
        const QPointF away(-1, -1);
        QMouseEvent off(QEvent::MouseButtonRelease, away, w->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(w, &off);
        if (!w)
            return;
        QMouseEvent press(QEvent::MouseButtonPress, m_at, m_global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        if (w) {
            QMouseEvent release(QEvent::MouseButtonRelease, m_at, m_global, Qt::RightButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(w, &release);
        }
        if (w)
            m_synthesising = false;
        // The lift is still to come; the finger is down until then.
    }

    void lifted()
    {
        m_timer.stop();
        m_down = false;
        qApp->removeEventFilter(this);
    }

    QWidget *m_widget;
    QTimer m_timer;
    QPointF m_at;
    QPointF m_global;
    bool m_swallowRelease = false;
    bool m_synthesising = false;
    bool m_down = false;
};

} // namespace

void RightClickOnLongPress(QWidget *widget)
{
    if (widget)
        new LongPressFilter(widget);
}
