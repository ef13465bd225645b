#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <mutex>

// A mail server of the test's own: listens on 127.0.0.1 on a free port and speaks as much
// SMTP as a sender needs (EHLO, AUTH PLAIN, MAIL, RCPT, DATA, QUIT) for one connection,
// keeping what it was told. Runs on its own thread, because the sender blocks.
class SmtpSink : public QThread
{
public:
    // `rejectRecipients`: every RCPT is refused with 550.
    explicit SmtpSink(bool rejectRecipients = false);
    ~SmtpSink() override;

    // The port it listens on; waits until it does. 0 when it could not listen.
    quint16 Port();

    // What the client said, once the connection ended (waits up to a minute).
    bool WaitDone();
    QString MailFrom;
    QStringList Recipients;
    QByteArray Data; // the message as sent, dot-stuffing undone, without the final "."
    QString AuthPlain; // "user\0password" decoded, "" when none

protected:
    void run() override;

private:
    bool m_reject;
    std::atomic<int> m_port {-1};
};
