/*
 * Tests ActivateWindowByTitle against a private X server in which the test itself takes the window
 * manager's place. SetUp starts the display and selects substructure redirect on the root through
 * one connection. It creates the program's windows on a second connection. Each test calls
 * ActivateWindowByTitle and then reads, from the first connection, which windows a
 * _NET_ACTIVE_WINDOW client message asked for.
 */
#include "PrivateDisplay.h"
#include "TestPace.h"

#include "platform/system/WindowActivation.h"

#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Creates an unmapped 100 by 100 top-level window with the given WM_NAME and flushes it, so
// another connection can see it at once.
xcb_window_t window(xcb_connection_t *c, const char *title)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(std::strlen(title)), title);
    xcb_flush(c);
    return w;
}

// The windows that an activation request named, as the window manager receives them.
QList<xcb_window_t> activationRequests(xcb_connection_t *wm, xcb_atom_t activeWindow)
{
    QList<xcb_window_t> asked;
    const QDeadlineTimer deadline(PacedMs(2000));
    // Polls for up to the paced two seconds and returns as soon as at least one request has
    // arrived, so an empty list means none came in that time.
    while (asked.isEmpty() && !deadline.hasExpired()) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(wm)) {
            // The mask drops the high bit that X sets on events delivered through SendEvent, which
            // is how a client's activation request reaches the root.
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *m = reinterpret_cast<xcb_client_message_event_t *>(e);
                if (m->type == activeWindow)
                    asked << m->window;
            }
            std::free(e);
        }
        QThread::msleep(20);
    }
    return asked;
}

class WindowActivation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_display.Start())
            GTEST_SKIP() << "Xvfb is not available";
        // The test plays the window manager: it takes the requests sent to the root window.
        m_wm = m_display.Connect();
        ASSERT_FALSE(xcb_connection_has_error(m_wm.get()));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_wm.get())).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // Only one client at a time may select substructure redirect on the root, so a null error
        // here confirms that no other window manager holds it.
        ASSERT_EQ(xcb_request_check(m_wm.get(),
                                    xcb_change_window_attributes_checked(m_wm.get(), root, XCB_CW_EVENT_MASK, &mask)),
                  nullptr);
        m_root = root;
        m_activeWindow = PrivateDisplay::Atom(m_wm.get(), "_NET_ACTIVE_WINDOW");
        // The menu program's windows, on a connection of their own.
        m_app = m_display.Connect();
        // Only the middle window's title equals "MENU" exactly; the others extend it or differ, so
        // the first test shows that the whole title must match.
        window(m_app.get(), "MENU PRINCIPAL");
        m_menu = window(m_app.get(), "MENU");
        window(m_app.get(), "Outro");
    }

    PrivateDisplay m_display;
    XConnection m_wm {nullptr, &xcb_disconnect};
    XConnection m_app {nullptr, &xcb_disconnect};
    xcb_window_t m_root = 0;
    xcb_window_t m_menu = 0;
    xcb_atom_t m_activeWindow = 0;
};

TEST_F(WindowActivation, AsksTheWindowManagerToActivateTheWindowWithThatExactTitle)
{
    QString error;
    ASSERT_TRUE(ActivateWindowByTitle(QStringLiteral("MENU"), 0, m_display.Name(), &error)) << error.toStdString();
    EXPECT_EQ(activationRequests(m_wm.get(), m_activeWindow), QList<xcb_window_t> {m_menu});
}

TEST_F(WindowActivation, OnlyTheWindowManagersClientsCountWhenItListsThem)
{
    // A managed "MENU" among the listed clients wins over an unmanaged one in the tree.
    const xcb_window_t managed = window(m_app.get(), "MENU");
    xcb_change_property(m_wm.get(), XCB_PROP_MODE_REPLACE, m_root, PrivateDisplay::Atom(m_wm.get(), "_NET_CLIENT_LIST"),
                        XCB_ATOM_WINDOW, 32, 1, &managed);
    xcb_flush(m_wm.get());
    QString error;
    ASSERT_TRUE(ActivateWindowByTitle(QStringLiteral("MENU"), 0, m_display.Name(), &error)) << error.toStdString();
    EXPECT_EQ(activationRequests(m_wm.get(), m_activeWindow), QList<xcb_window_t> {managed});
}

TEST_F(WindowActivation, NoWindowOfThatTitleOrNoDisplayIsARefusalWithAReason)
{
    QString error;
    // The lowercase title matches none of the windows, so the match is case-sensitive.
    EXPECT_FALSE(ActivateWindowByTitle(QStringLiteral("menu"), 100, m_display.Name(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"menu\""))) << error.toStdString();
    EXPECT_TRUE(activationRequests(m_wm.get(), m_activeWindow).isEmpty());

    error.clear();
    EXPECT_FALSE(ActivateWindowByTitle(QStringLiteral("MENU"), 0, QStringLiteral(":65000"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(WindowActivation, AWindowThatAppearsWhileWaitingIsFound)
{
    std::unique_ptr<QThread> late(QThread::create([this] {
        // The window appears 300 ms after the call starts, so the call succeeds only if it keeps
        // looking at least that long.
        QThread::msleep(300);
        window(m_app.get(), "MENU TARDIO");
    }));
    late->start();
    QString error;
    EXPECT_TRUE(ActivateWindowByTitle(QStringLiteral("MENU TARDIO"), PacedMs(5000), m_display.Name(), &error))
        << error.toStdString();
    late->wait();
}

} // namespace
