#pragma once

#include <QString>
#include <QTemporaryDir>

// A PostgreSQL cluster of a test's own (a temporary folder, Unix socket only), for faults
// that strike the whole server, such as a restart. Run as root, the cluster belongs to the
// postgres user, as the test command's does.
class PrivateCluster
{
public:
    PrivateCluster();
    ~PrivateCluster();

    // Creates and starts it; false with the reason in `why` when it cannot.
    bool Start(QString &why);
    // The connection string of one of its databases (created when missing).
    QString ConnectionText(const QString &database);
    // A fast restart: every connection is ended, committed work stays.
    bool Restart();
    void Stop();

private:
    bool pgCtl(const QStringList &arguments);
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_running = false;
};
