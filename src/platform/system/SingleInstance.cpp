#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");

QString folderOrDefault(const QString &folder)
{
    return folder.isEmpty() ? SingleInstance::DefaultFolder() : folder;
}

QString lockPathFor(const QString &key, const QString &folder)
{
    return QDir(folderOrDefault(folder)).filePath(key + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_folder(folderOrDefault(folder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstance::KeyForExecutable(const QString &executablePath, const QString &programFolder)
{
    const auto canonical = [](const QString &path) {
        const QFileInfo info(path);
        return info.canonicalFilePath().isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : info.canonicalFilePath();
    };
    const QByteArray identity = (canonical(executablePath) + QChar(0) + canonical(programFolder)).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(12);
    return QFileInfo(executablePath).completeBaseName() + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString SingleInstance::DefaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString SingleInstance::LockPath() const
{
    return lockPathFor(m_key, m_folder);
}

QString SingleInstance::ServerPath() const
{
    return QDir(m_folder).filePath(m_key + QStringLiteral(".socket"));
}

bool SingleInstance::TryRun()
{
    if (m_running)
        return true;
    QDir().mkpath(m_folder);
    auto lock = std::make_unique<QLockFile>(LockPath());
    // The terminal runs for days: the lock must never be taken over as "old"; only a lock
    // whose process is gone is stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    m_running = true;

    // We hold the lock, so a socket file left behind belongs to a copy that is gone.
    QLocalServer::removeServer(ServerPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(ServerPath()))
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    else
        qWarning("single instance: cannot listen on %s: %s", qPrintable(ServerPath()),
                 qPrintable(m_server->errorString()));
    return true;
}

bool SingleInstance::ActivateRunning(int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(ServerPath());
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(ActivateRequest);
    const bool sent = socket.waitForBytesWritten(int(deadline.remainingTime()));
    socket.disconnectFromServer();
    return sent;
}

bool SingleInstance::WaitUntilFree(const QString &key, const QString &folder, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QLockFile lock(lockPathFor(key, folder));
    lock.setStaleLockTime(0);
    forever
    {
        if (lock.tryLock(0)) {
            lock.unlock();
            return true;
        }
        // No lock file and no way to create one (the folder is gone): nobody holds it.
        if (lock.error() == QLockFile::PermissionError || lock.error() == QLockFile::UnknownError)
            return !QFileInfo::exists(lockPathFor(key, folder));
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readRequests = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == ActivateRequest)
                    emit activationRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        // A request that arrived with the connection is already buffered.
        readRequests();
    }
}
