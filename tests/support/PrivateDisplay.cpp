/*
 * Starts Xvfb as a child process, learns which display it took, and opens xcb clients on that
 * display. Start() must return true before Name() or Connect() name a usable display. The
 * destructor ends the process in every case, first with terminate and, if that is not enough, with
 * kill.
 */
#include "PrivateDisplay.h"

#include "TestPace.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

bool PrivateDisplay::Start(int width, int height)
{
    // findExecutable searches PATH and returns an empty string when Xvfb is absent, which makes
    // Start() false so the test skips.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    // With -displayfd 1, Xvfb chooses a free display and writes its number and a newline to its
    // standard output, which the loop below reads. -nolisten tcp keeps the server local, and the
    // screen string comes out as, for example, 1024x768x24.
    m_process.start(xvfb,
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(width).arg(height)});
    if (!m_process.waitForStarted(PacedMs(5000)))
        return false;
    QByteArray out;
    const QDeadlineTimer deadline(PacedMs(15000));
    // Output may arrive in pieces, so it is read in 200 ms slices until a whole line is in or the
    // deadline passes.
    while (!out.contains('\n') && !deadline.hasExpired()) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
    }
    if (!out.contains('\n'))
        return false;
    // A reply of "7\n" becomes ":7".
    m_name = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    return true;
}

PrivateDisplay::~PrivateDisplay()
{
    m_process.terminate();
    // A busy machine may take Xvfb a while to end; it is ended for sure.
    if (!m_process.waitForFinished(PacedMs(30000))) {
        m_process.kill();
        m_process.waitForFinished(PacedMs(30000));
    }
}

XConnection PrivateDisplay::Connect() const
{
    const QByteArray name = m_name.toLocal8Bit();
    // The unique_ptr calls xcb_disconnect when the connection goes out of scope.
    return XConnection(xcb_connect(name.constData(), nullptr), &xcb_disconnect);
}

xcb_atom_t PrivateDisplay::Atom(xcb_connection_t *c, const char *name)
{
    // With only_if_exists set to 0 the server creates the atom if it is missing. xcb allocates the
    // reply with malloc, hence std::free, and a null reply gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}
