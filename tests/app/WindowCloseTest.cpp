/*
 * Runs the real terminal on a private X display, waits until both its main window and its access
 * screen are shown, and then plays the window manager by sending the main window a close request.
 * The test passes only if the terminal then ends by itself with exit value 0. property and
 * shownWindow find the windows by walking the root window's children and reading their titles. A
 * Stop guard kills the process if an assertion ends the test early.
 */
#include "PrivateDisplay.h"
#include "QtPrinters.h"
#include "TestPace.h"

#include "admin/AdminTool.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QByteArray property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    QByteArray value;
    if (r)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    // The reply is freed whether or not it arrived, and std::free does nothing with a null
    // pointer.
    std::free(r);
    return value;
}

// The shown top-level window of that title (no window manager runs: the top-level windows
// are the root's children), or 0.
xcb_window_t shownWindow(xcb_connection_t *c, const QByteArray &title)
{
    // This is the root of the display's first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return 0;
    xcb_window_t found = 0;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    // The loop stops at the first match.
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        if (property(c, children[i], XCB_ATOM_WM_NAME) != title)
            continue;
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        // A window with the title that isn't mapped and viewable doesn't count.
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
            found = children[i];
        std::free(a);
    }
    std::free(tree);
    return found;
}

// The real terminal on an X display with its access screen up; the window manager (the test
// plays it) closes the main window, as the operator's close button or a session's end does.
// Qt drops that close for a window blocked by a modal screen, so the terminal used to keep
// showing the access screen; it is a quit request: the program ends with exit value 0.
TEST(WindowClose, TheWindowManagersCloseOfTheMainWindowEndsTheTerminalWhileTheAccessScreenShows)
{
    PrivateDisplay display;
    // The test is skipped instead of failed when no X server can be started.
    if (!display.Start())
        GTEST_SKIP() << "Xvfb is not available";
    QTemporaryDir home;
    QTemporaryDir runtime;
    QStringList out;
    AdminTool tool([&](const QString &s) { out << s; }, [&](const QString &s) { out << s; });
    ASSERT_EQ(tool.Run({QStringLiteral("init-demo"), home.path()}), 0) << out.join(u'\n').toStdString();
    // The runtime folder is made owner-only, and it gives this terminal its own single-instance
    // lock.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORTA_HOME"), home.path());
    // Without a screenshot variable the terminal doesn't quit on its own, so only the close
    // request can end it.
    env.remove(QStringLiteral("VORTA_SCREENSHOT"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.Name());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess terminal;
    terminal.setProcessEnvironment(env);
    terminal.setProcessChannelMode(QProcess::MergedChannels);
    terminal.start(QStringLiteral(VORTA_PROGRAM), {});
    ASSERT_TRUE(terminal.waitForStarted(PacedMs(30000))) << terminal.errorString().toStdString();
    // If an ASSERT returns early, the guard kills a terminal that is still running so that it
    // doesn't outlive the test.
    struct Stop
    {
        QProcess &p;
        ~Stop()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(PacedMs(30000));
            }
        }
    } stop {terminal};

    const XConnection wm = display.Connect();
    ASSERT_FALSE(xcb_connection_has_error(wm.get()));
    xcb_window_t main = 0;
    xcb_window_t access = 0;
    const QDeadlineTimer shown(PacedMs(120000));
    // Polling every 100 ms stops early if the terminal has already exited, and the assertion below
    // then reports its output.
    while (!(main && access) && !shown.hasExpired() && terminal.state() == QProcess::Running) {
        main = shownWindow(wm.get(), "VORTA");
        access = shownWindow(wm.get(), "Acesso");
        QThread::msleep(100);
    }
    ASSERT_TRUE(main && access) << "the access screen never showed\n" << terminal.readAll().toStdString();

    // This is the standard delete-window client message: type WM_PROTOCOLS, first datum
    // WM_DELETE_WINDOW, second a timestamp.
    xcb_client_message_event_t close = {};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = main;
    close.type = PrivateDisplay::Atom(wm.get(), "WM_PROTOCOLS");
    close.data.data32[0] = PrivateDisplay::Atom(wm.get(), "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask and propagation off, the X server sends the event only to the client that
    // created the main window.
    xcb_send_event(wm.get(), 0, main, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&close));
    // xcb keeps requests in a buffer, so without the flush the close would never reach the server.
    xcb_flush(wm.get());

    const bool ended = terminal.waitForFinished(PacedMs(60000));
    const std::string output = terminal.readAll().toStdString();
    ASSERT_TRUE(ended) << "the terminal kept running after its main window was closed\n" << output;
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(terminal.exitCode(), 0) << output;
}

} // namespace
