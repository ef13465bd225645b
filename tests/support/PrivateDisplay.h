#pragma once

#include <QProcess>
#include <QString>

#include <xcb/xcb.h>

#include <memory>

using XConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// A private X server for a test: Xvfb on a free display, which it writes back to us. Start()
// is false where Xvfb is not installed or did not come up (the test then skips).
class PrivateDisplay
{
public:
    bool Start(int width = 1024, int height = 768);
    ~PrivateDisplay();
    // ":N", for DISPLAY or xcb_connect.
    QString Name() const { return m_name; }
    // A client of its own on the display, as a window manager or a program would be.
    XConnection Connect() const;
    // The atom of `name` on connection c (XCB_ATOM_NONE when the server does not answer).
    static xcb_atom_t Atom(xcb_connection_t *c, const char *name);

private:
    QProcess m_process;
    QString m_name;
};
