/*
 * Connects to an X display, interns the four atoms it needs, then searches each screen's root for
 * a window whose title matches exactly, repeating until one is found or the deadline passes. On a
 * match it sends a _NET_ACTIVE_WINDOW client message to that root, then waits for a round trip
 * before the connection closes. The helpers wrap every xcb reply so it is freed on every return.
 * An absent or failed reply becomes an empty result, which the search treats as no match.
 */
#include "WindowActivation.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Owns an xcb reply, which xcb allocates with malloc, so std::free releases it; a null reply stays
// null and frees nothing.
template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
Reply<T> reply(T *r)
{
    return Reply<T>(r, &std::free);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // only_if_exists is 0, so a missing atom is created; a failed reply gives XCB_ATOM_NONE.
    auto r = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    // Reads at most 4096 32-bit units (16384 bytes) from offset 0, so a longer value is cut short;
    // a missing property, or one of another type, yields an empty array.
    auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 4096), nullptr));
    if (!r || r->type == XCB_ATOM_NONE)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(r.get())),
                      xcb_get_property_value_length(r.get()));
}

struct Atoms
{
    xcb_atom_t netWmName, utf8, clientList, activeWindow;
};

// An empty _NET_WM_NAME counts as missing, so such a window is matched on its WM_NAME instead.
QString titleOf(xcb_connection_t *c, const Atoms &a, xcb_window_t w)
{
    const QByteArray net = property(c, w, a.netWmName, a.utf8);
    if (!net.isEmpty())
        return QString::fromUtf8(net);
    return QString::fromLatin1(property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
}

QList<xcb_window_t> children(xcb_connection_t *c, xcb_window_t w)
{
    QList<xcb_window_t> out;
    // A failed query, such as for a window destroyed meanwhile, gives no children and ends that
    // branch.
    auto r = reply(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!r)
        return out;
    const xcb_window_t *ws = xcb_query_tree_children(r.get());
    for (int i = 0; i < xcb_query_tree_children_length(r.get()); ++i)
        out << ws[i];
    return out;
}

// The managed windows when a window manager lists them, else every window of the tree.
xcb_window_t find(xcb_connection_t *c, const Atoms &a, xcb_window_t root, const QString &title)
{
    // The client list is an array of 32-bit window ids: 12 bytes give 3 windows. When the list
    // exists but holds no match, the tree is not searched.
    const QByteArray list = property(c, root, a.clientList, XCB_ATOM_WINDOW);
    QList<xcb_window_t> pending;
    if (!list.isEmpty()) {
        const auto *ws = reinterpret_cast<const xcb_window_t *>(list.constData());
        for (qsizetype i = 0; i < list.size() / qsizetype(sizeof(xcb_window_t)); ++i)
            pending << ws[i];
        for (xcb_window_t w : pending) {
            if (titleOf(c, a, w) == title)
                return w;
        }
        return XCB_WINDOW_NONE;
    }
    // takeFirst plus appending children gives a breadth-first walk; the root itself is never
    // compared.
    pending = children(c, root);
    while (!pending.isEmpty()) {
        const xcb_window_t w = pending.takeFirst();
        if (titleOf(c, a, w) == title)
            return w;
        pending << children(c, w);
    }
    return XCB_WINDOW_NONE;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool ActivateWindowByTitle(const QString &title, int waitMs, const QString &display, QString *error)
{
    const QByteArray name = display.toLocal8Bit();
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> conn(
        xcb_connect(display.isEmpty() ? nullptr : name.constData(), &screenNumber), &xcb_disconnect);
    xcb_connection_t *c = conn.get();
    // xcb_connect returns an error connection rather than null on failure, so the error flag must
    // be checked too.
    if (!c || xcb_connection_has_error(c))
        return fail(error, QStringLiteral("no X display to find the window \"%1\" on").arg(title));

    const Atoms a {atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), atom(c, "_NET_CLIENT_LIST"),
                   atom(c, "_NET_ACTIVE_WINDOW")};
    // A waitMs of 0 means already expired (one pass); a negative one never expires, so the loop
    // runs until the window appears.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        // The first screen with a match wins; later screens are not searched.
        for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
            const xcb_window_t root = it.data->root;
            const xcb_window_t w = find(c, a, root, title);
            if (w == XCB_WINDOW_NONE)
                continue;
            // Source 2: a pager's request, which window managers honour without focus-stealing
            // checks; the time is "now".
            xcb_client_message_event_t ev {};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = w;
            ev.type = a.activeWindow;
            ev.data.data32[0] = 2;
            ev.data.data32[1] = XCB_CURRENT_TIME;
            // Sent to the root with the substructure masks, where a window manager listens for
            // such requests.
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&ev));
            // A round trip before the connection closes: a request still in flight when the
            // socket closes may be dropped by the server.
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            return !xcb_connection_has_error(c) || fail(error, QStringLiteral("the X connection failed"));
        }
        // Checked after a full pass, so at least one search runs. With waitMs 1000 and 50 ms
        // sleeps, that is about 20 passes, fewer when searches are slow.
        if (deadline.hasExpired())
            break;
        QThread::msleep(50);
    }
    return fail(error, QStringLiteral("no window titled \"%1\"").arg(title));
}
