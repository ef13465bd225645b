#include "SingleInstance.h"

#include "FileDescriptor.h"
#include "FileIdentity.h"
#include "PrivateFolder.h"
#include "SystemErrorText.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");

// Opens `folder` when it is this user's alone, judged on the opened folder itself so that a
// link or another folder put at the name after a check never passes; with `create`, makes it
// first (mode 0700) when it is missing. On refusal answers no descriptor and says why.
FileDescriptor openPrivateFolder(const QString &folder, bool create, QString &why)
{
    const QByteArray name = QFile::encodeName(folder);
    if (create && ::mkdir(name.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(name.constData(), 0700);
    }
    FileDescriptor opened(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat state = {};
    if (opened.Get() < 0 || ::fstat(opened.Get(), &state) != 0) {
        const int error = errno;
        // A link, a file, or a folder of another user's that we may not even open: say
        // which, rather than the bare refusal of the open.
        if (::lstat(name.constData(), &state) == 0)
            why = PrivateFolderProblem(folder, state);
        if (why.isEmpty())
            why = folder + QStringLiteral(": ") + SystemErrorText(error);
        return FileDescriptor();
    }
    why = PrivateFolderProblem(folder, state);
    if (!why.isEmpty())
        return FileDescriptor();
    return opened;
}

// Whether `path` still names the folder opened as `opened`.
bool stillNamesFolder(const QString &path, const FileDescriptor &opened)
{
    const auto named = IdentityOf(path, false);
    return named && named == IdentityOf(opened.Get());
}

// Whether `path` names the very file `entry` of the folder opened as `opened`: the lock is
// made by name, and must have landed in the folder that was judged.
bool namesEntryOf(const QString &path, const FileDescriptor &opened, const QString &entry)
{
    struct stat inFolder = {};
    if (::fstatat(opened.Get(), QFile::encodeName(entry).constData(), &inFolder, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return IdentityOf(path, false) == FileIdentity::Of(inFolder);
}

// Without a trailing "/", which would make the system follow a link at the folder's name.
QString folderOrDefault(const QString &folder)
{
    return folder.isEmpty() ? SingleInstance::DefaultFolder() : QDir::cleanPath(folder);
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
    if (const QString runtime = PrivateRuntimeFolder(); !runtime.isEmpty())
        return runtime;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("vorta-%1").arg(::geteuid()));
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
    m_failure.clear();
    const FileDescriptor folder = openPrivateFolder(m_folder, true, m_failure);
    if (folder.Get() < 0)
        return false;
    auto lock = std::make_unique<QLockFile>(LockPath());
    // The terminal runs for days: the lock must never be taken over as "old"; only a lock
    // whose process is gone is stale.
    lock->setStaleLockTime(0);
    const bool locked = lock->tryLock(0);
    // The lock is made and read by name: a folder put at the name since it was judged
    // would decide in place of ours.
    if (locked ? !namesEntryOf(LockPath(), folder, m_key + QStringLiteral(".lock"))
               : !stillNamesFolder(m_folder, folder)) {
        m_failure = m_folder + QStringLiteral(": a pasta foi trocada por outra enquanto o terminal arrancava");
        return false;
    }
    if (!locked) {
        if (lock->error() != QLockFile::LockFailedError)
            m_failure = LockPath() + QStringLiteral(": não foi possível criar o bloqueio (") +
                (lock->error() == QLockFile::PermissionError ? QStringLiteral("sem permissão")
                                                             : QStringLiteral("erro desconhecido")) +
                QLatin1Char(')');
        return false;
    }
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
    QString why;
    if (openPrivateFolder(m_folder, false, why).Get() < 0)
        return false;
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
    QString why;
    if (openPrivateFolder(folderOrDefault(folder), false, why).Get() < 0)
        return true;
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
