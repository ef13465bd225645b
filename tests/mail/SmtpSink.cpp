/*
 * Runs a one-connection SMTP responder on its own thread. The constructor starts the thread. run()
 * binds a loopback port and publishes it through m_port, and Port() polls until that value leaves
 * -1. The loop reads CRLF-terminated lines, answers each command, and stores the sender,
 * recipients, decoded AUTH PLAIN and message body in public fields, which the test reads after
 * WaitDone() has joined the thread.
 */
#include "SmtpSink.h"

#include "TestPace.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

SmtpSink::SmtpSink(bool rejectRecipients)
    : m_reject(rejectRecipients)
{
    start();
}

SmtpSink::~SmtpSink()
{
    wait(QDeadlineTimer(PacedMs(60000)));
}

quint16 SmtpSink::Port()
{
    // m_port starts at -1, and run() sets it to the bound port or to 0 when listening fails, so
    // this loop ends either way.
    while (m_port.load() < 0)
        QThread::msleep(5);
    return quint16(m_port.load());
}

bool SmtpSink::WaitDone()
{
    return wait(QDeadlineTimer(PacedMs(60000)));
}

void SmtpSink::run()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        m_port = 0;
        return;
    }
    m_port = server.serverPort();
    // When no client connects in time, run() returns and every captured field stays empty.
    if (!server.waitForNewConnection(PacedMs(60000)))
        return;
    QTcpSocket *s = server.nextPendingConnection();
    auto say = [s](const char *line) {
        s->write(line);
        s->write("\r\n");
        s->waitForBytesWritten(PacedMs(5000));
    };
    QByteArray buffer;
    // Reads socket data into buffer until a CRLF is held, hands back the text before it, and keeps
    // the rest for the next call. It returns false when no data arrives within the timeout.
    auto readLine = [&](QByteArray &line) {
        while (!buffer.contains("\r\n")) {
            if (!s->waitForReadyRead(PacedMs(30000)))
                return false;
            buffer += s->readAll();
        }
        const qsizetype end = buffer.indexOf("\r\n");
        line = buffer.left(end);
        buffer.remove(0, end + 2);
        return true;
    };
    say("220 sink ESMTP");
    QByteArray line;
    while (readLine(line)) {
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("EHLO") || upper.startsWith("HELO")) {
            say("250-sink");
            say("250-AUTH PLAIN");
            say("250 8BITMIME");
        } else if (upper.startsWith("AUTH PLAIN")) {
            // mid(10) skips the ten characters of "AUTH PLAIN". With no initial response, the
            // client is prompted with 334 and the token comes on the next line.
            QByteArray token = line.mid(10).trimmed();
            if (token.isEmpty()) {
                say("334 ");
                readLine(token);
            }
            // mid(1) drops the leading NUL of an empty authorization identity, so "\0user\0pw" is
            // stored as "user\0pw".
            AuthPlain = QString::fromUtf8(QByteArray::fromBase64(token).mid(1));
            say("235 ok");
        } else if (upper.startsWith("MAIL FROM:")) {
            MailFrom = QString::fromUtf8(line.mid(10).trimmed());
            say("250 ok");
        } else if (upper.startsWith("RCPT TO:")) {
            Recipients << QString::fromUtf8(line.mid(8).trimmed());
            say(m_reject ? "550 no such user" : "250 ok");
        } else if (upper == "DATA") {
            say("354 go on");
            QByteArray l;
            while (readLine(l) && l != ".")
                Data += (l.startsWith("..") ? l.mid(1) : l) + "\r\n";
            say("250 queued");
        } else if (upper == "QUIT") {
            say("221 bye");
            break;
        } else {
            say("250 ok");
        }
    }
    s->disconnectFromHost();
    if (s->state() != QAbstractSocket::UnconnectedState)
        s->waitForDisconnected(PacedMs(5000));
}
