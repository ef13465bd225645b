#pragma once

#include <QProcess>
#include <QString>

// A private X server for a test: Xvfb on a free display, which it writes back to us. Start()
// is false where Xvfb is not installed or did not come up (the test then skips).
class PrivateDisplay
{
public:
    bool Start();
    ~PrivateDisplay();
    // ":N", for DISPLAY or xcb_connect.
    QString Name() const { return m_name; }

private:
    QProcess m_process;
    QString m_name;
};
