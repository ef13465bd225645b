/*
 * Checks that a Connection to a PostgreSQL server that stops answering ends with a lost-connection
 * DbError and does not hang. SilentProxy listens on a free loopback TCP port and relays bytes to
 * and from the cluster's Unix socket on its own thread. GoSilent makes that thread stop accepting
 * and reading while every socket stays open. The fixture builds the proxy from VORTA_TEST_PG and a
 * connection string that points at the proxy's port, so each test reaches the real cluster only
 * through the proxy. A test calls GoSilent either after a first query has succeeded or before
 * Open.
 */
#include "QtPrinters.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A TCP front for the test cluster's Unix socket that can go silent: it then stops passing
// anything on while keeping every connection open, as a stopped server process or a dead
// network does (the peer's kernel still acknowledges, nothing ever comes back).
class SilentProxy
{
public:
    explicit SilentProxy(const QString &unixPath)
        : m_unixPath(unixPath.toStdString())
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Value-initialised, so sin_port is 0 and bind asks the kernel for a free port;
        // getsockname then reads the chosen port back.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listen, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The relay thread is started last because run uses m_listen at once.
        m_thread = std::thread([this] { run(); });
    }
    ~SilentProxy()
    {
        // With m_stop set, run leaves its loop within one 50 ms poll. Joining before closing means
        // the thread never polls a closed descriptor, and m_pairs, which only that thread changes,
        // is read here only after it has finished.
        m_stop = true;
        m_thread.join();
        for (const auto &[client, server] : m_pairs) {
            ::close(client);
            ::close(server);
        }
        ::close(m_listen);
    }

    int Port() const { return m_port; }
    void GoSilent() { m_silent = true; }

private:
    int connectServer() const
    {
        // Each accepted TCP client gets its own new connection to the cluster's socket. Returns -1
        // when that socket cannot be reached, and the caller then records no pair.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The copy is bounded to one byte short of the buffer, so the zero left by
        // value-initialisation always ends the path.
        std::strncpy(address.sun_path, m_unixPath.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void run()
    {
        // m_pairs is used only on this thread. m_silent and m_stop are atomics because the test
        // thread sets them.
        while (!m_stop) {
            std::vector<pollfd> fds;
            // Silent: nothing is accepted or read, the kernel's backlog and buffers hold it all.
            if (!m_silent) {
                fds.push_back({m_listen, POLLIN, 0});
                for (const auto &[client, server] : m_pairs) {
                    fds.push_back({client, POLLIN, 0});
                    fds.push_back({server, POLLIN, 0});
                }
            }
            ::poll(fds.data(), fds.size(), 50);
            // Checked again after poll because GoSilent may have been called during the wait;
            // events already reported are then dropped unread.
            if (m_silent)
                continue;
            for (const pollfd &p : fds) {
                // POLLHUP is included so that a closed peer is read, and its zero-byte read
                // forwards nothing.
                if (!(p.revents & (POLLIN | POLLHUP)))
                    continue;
                if (p.fd == m_listen) {
                    const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                    const int server = connectServer();
                    if (client >= 0 && server >= 0)
                        m_pairs.emplace_back(client, server);
                    continue;
                }
                int other = -1;
                // Finds the other end of p.fd's pair. The nested conditional keeps an earlier
                // match when a pair does not hold p.fd, so other stays -1 only if no pair holds
                // it.
                for (const auto &[client, server] : m_pairs)
                    other = p.fd == client ? server : p.fd == server ? client : other;
                char buffer[8192];
                // At most 8192 bytes per ready descriptor on each pass. Because poll is
                // level-triggered, any remainder is picked up on the next pass.
                const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
                if (n > 0 && other >= 0) [[maybe_unused]]
                    const ssize_t w = ::write(other, buffer, static_cast<size_t>(n));
            }
        }
    }

    std::string m_unixPath;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_silent {false};
    std::atomic<bool> m_stop {false};
    std::vector<std::pair<int, int>> m_pairs;
    std::thread m_thread;
};

class SilentServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skips unless the variable names a PostgreSQL cluster whose Server is an absolute
        // directory, since the proxy needs the Unix socket path.
        const ConnectionString pg = ConnectionString::Parse(qEnvironmentVariable("VORTA_TEST_PG"));
        if (pg.engine() != ConnectionString::Engine::PostgreSQL || !pg.value({"Server"}).startsWith(u'/'))
            GTEST_SKIP() << "VORTA_TEST_PG does not name a PostgreSQL cluster on a Unix socket";
        // The socket file is <Server>/.s.PGSQL.<Port>. With Server=/tmp and no Port this gives
        // /tmp/.s.PGSQL.5432.
        const QString port = pg.value({"Port"}).isEmpty() ? QStringLiteral("5432") : pg.value({"Port"});
        m_proxy = std::make_unique<SilentProxy>(pg.value({"Server"}) + QStringLiteral("/.s.PGSQL.") + port);
        // Only Server and Port change, so the client reaches the same database as the same user,
        // but through the proxy.
        m_text = QStringLiteral("Driver=PostgreSQL;Server=127.0.0.1;Port=%1;Database=%2;UID=%3")
                     .arg(m_proxy->Port())
                     .arg(pg.value({"Database"}), pg.value({"UID"}));
    }

    std::unique_ptr<SilentProxy> m_proxy;
    QString m_text;
};

// The client keeps to its own limits: the smallest time-out libpq takes.
constexpr int Timeout = 2;

TEST_F(SilentServer, AStatementThatNeverComesBackEndsAsALostConnection)
{
    Connection cn(m_text, Timeout);
    cn.Open();
    // The first answer shows the path through the proxy works, so the later failure comes from the
    // silence alone.
    EXPECT_EQ(cn.Scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    m_proxy->GoSilent();
    try {
        // The request sits in the proxy's kernel buffers and is never read, so only the client's
        // own time-out can end this call.
        cn.Scalar(QStringLiteral("SELECT 2"));
        FAIL() << "a statement came back from a server that sends nothing";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.IsConnectionLost()) << e.Text().toStdString();
    }
}

TEST_F(SilentServer, ConnectingToAServerThatNeverAnswersEndsAsALostConnection)
{
    // Silent before Open: the TCP handshake still completes through the listen backlog, but the
    // startup exchange never gets a reply.
    m_proxy->GoSilent();
    Connection cn(m_text, Timeout);
    try {
        cn.Open();
        FAIL() << "a connection opened on a server that sends nothing";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.IsConnectionLost()) << e.Text().toStdString();
    }
    // A failed Open must leave the connection closed.
    EXPECT_FALSE(cn.IsOpen());
}

} // namespace
