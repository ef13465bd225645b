/*
 * Runs a PostgreSQL server of the test's own, built with the highest installed version's programs
 * in a temporary folder. The constructor picks the program folder. Start creates the data folder
 * with initdb and starts the server through pg_ctl, listening only on a Unix socket in that
 * folder. ConnectionText then creates databases on it. Restart and Stop also go through pgCtl, and
 * every command runs through run, which switches to the postgres user when the process is root.
 */
#include "PrivateCluster.h"

#include "TestPace.h"

#include "platform/db/Connection.h"

#include <QCollator>
#include <QDir>
#include <QProcess>

#include <algorithm>

#include <unistd.h>

PrivateCluster::PrivateCluster()
{
    // Numeric collation sorts version folder "9" before "16", so the last entry is the highest.
    // m_bin stays empty when there is none.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    if (!versions.isEmpty())
        m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versions.last());
}

PrivateCluster::~PrivateCluster()
{
    Stop();
}

// True only if the program exits normally with code 0 within a paced 90 s. Output and errors are
// merged and read after it ends.
bool PrivateCluster::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (geteuid() == 0)
        p.start(QStringLiteral("runuser"),
                QStringList {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                    arguments);
    else
        p.start(program, arguments);
    const bool ok = p.waitForFinished(PacedMs(90000)) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

bool PrivateCluster::pgCtl(const QStringList &arguments)
{
    // The -t wait comes from a paced 60 s, kept below run's 90 s, so pg_ctl gives up before run
    // does.
    return run(m_bin + QStringLiteral("/pg_ctl"),
               QStringList {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                            m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"),
                            // pg_ctl's own wait for the server, within the wait for pg_ctl.
                            QStringLiteral("-t"), QString::number(PacedMs(60000) / 1000)} +
                   arguments);
}

bool PrivateCluster::Start(QString &why)
{
    if (m_bin.isEmpty() || !QFile::exists(m_bin + QStringLiteral("/initdb"))) {
        why = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql");
        return false;
    }
    // Owner full access, others read and enter, so the postgres user can reach the folder when run
    // as root.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::ExeOther);
    if (geteuid() == 0 &&
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), m_dir.path()}) != 0) {
        why = QStringLiteral("cannot hand the folder to the postgres user");
        return false;
    }
    QString out;
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
              QStringLiteral("-U"), QStringLiteral("postgres")},
             &out)) {
        why = QStringLiteral("initdb failed: ") + out;
        return false;
    }
    // Committed work must outlive a restart: the commit waits for its log on disk.
    m_running = pgCtl({QStringLiteral("-o"),
                       QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=on "
                                      "-c synchronous_commit=on -c max_connections=100")
                           .arg(m_dir.path()),
                       QStringLiteral("start")});
    if (!m_running)
        why = QStringLiteral("the server did not start");
    return m_running;
}

QString PrivateCluster::ConnectionText(const QString &database)
{
    const QString admin =
        QStringLiteral("Driver=PostgreSQL;Server=%1;Database=postgres;UID=postgres").arg(m_dir.path());
    {
        Connection server(admin);
        server.Open();
        if (server.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {database}).toInt() ==
            0)
            server.Execute(QStringLiteral("CREATE DATABASE ") + database);
    }
    return QStringLiteral("Driver=PostgreSQL;Server=%1;Database=%2;UID=postgres").arg(m_dir.path(), database);
}

bool PrivateCluster::Restart()
{
    // Fast mode ends every session and shuts down cleanly, so committed work survives.
    return pgCtl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("restart")});
}

// Immediate mode. Clearing m_running makes the destructor's second call do nothing.
void PrivateCluster::Stop()
{
    if (m_running)
        pgCtl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
    m_running = false;
}
