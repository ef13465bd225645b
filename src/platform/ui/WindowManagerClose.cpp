/*
 * Installs a native X11 event filter per window. It spots the window manager's delete request for
 * that window while another modal window is active, and calls the callback. The filter object is a
 * child of the window, so Qt deletes it with the window, and its destructor unregisters it from
 * the application.
 */
#include "WindowManagerClose.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    // This is a round trip to the X server. The reply is allocated by xcb and released with free;
    // a failed lookup yields XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

class BlockedCloseWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    BlockedCloseWatch(QWidget *window, std::function<void()> onClose, xcb_connection_t *c)
        : QObject(window)
        , m_window(window)
        , m_onClose(std::move(onClose))
        , m_protocols(internAtom(c, "WM_PROTOCOLS"))
        , m_delete(internAtom(c, "WM_DELETE_WINDOW"))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~BlockedCloseWatch() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !m_window)
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        // The low seven bits are the event code; the high bit only marks events sent by another
        // client, as the window manager's are.
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *m = static_cast<const xcb_client_message_event_t *>(message);
        if (m->format != 32 || m->type != m_protocols || m->data.data32[0] != m_delete)
            return false;
        QWindow *own = m_window->windowHandle();
        // The request must name this window's X id; a window with no native handle yet is skipped.
        if (!own || m->window != xcb_window_t(own->winId()))
            return false;
        // Unblocked, Qt turns it into the window's close event as usual.
        QWindow *modal = QGuiApplication::modalWindow();
        if (!modal || modal == own)
            return false;
        m_onClose();
        // The event is never consumed, so Qt's own handling is unchanged.
        return false;
    }

private:
    // A guarded pointer: it turns null if the window is destroyed, and the filter then ignores
    // everything.
    QPointer<QWidget> m_window;
    std::function<void()> m_onClose;
    xcb_atom_t m_protocols;
    xcb_atom_t m_delete;
};

} // namespace

void OnBlockedWindowManagerClose(QWidget *window, std::function<void()> onClose)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return;
    new BlockedCloseWatch(window, std::move(onClose), x11->connection());
}
