#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One running copy of a program per user: the first copy holds a lock file and listens on a
// local socket; a later copy finds the lock held, asks the first (over the socket) to come
// to the front, and ends. The lock is what decides; the socket only carries the request,
// so a copy that crashed leaves a stale lock that the next start takes over.
//
// Both files live in `folder` under names made from `key`. Whoever can write that folder
// decides whether the program starts, so only a folder of this user's that no other user
// may enter is used (the default one, or one given): a folder that is a link, belongs to
// another user or lets others in is refused, and TryRun says why. The object must live as
// long as the copy runs. User-interface thread only.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &key, const QString &folder = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The key of a program's instance: one per executable file and program folder, so two
    // installations, or two stations run from one executable with their own program folders,
    // run side by side, while a second start in the same folder is refused. The relaunch
    // program computes the same key.
    static QString KeyForExecutable(const QString &executablePath, const QString &programFolder);
    // The default folder of the lock and the socket: the session's runtime folder
    // (XDG_RUNTIME_DIR, read from the environment) when it names a folder of this user's
    // that no one else may enter; else "vorta-<uid>" in the temporary folder (TMPDIR, else
    // /tmp), which TryRun makes. Never the shared temporary folder itself, where any user
    // could make the lock first. The relaunch program computes the same folder.
    static QString DefaultFolder();

    // True when this is the first copy: it now holds the lock and listens for the
    // requests of later copies (activationRequested). False when another copy holds it,
    // or when the lock cannot be taken at all (FailureReason says why). Makes the folder
    // (mode 0700) when it is missing. Calling it again after success answers true.
    bool TryRun();
    bool IsRunning() const { return m_running; }
    // Why the last TryRun answered false, in Portuguese for the operator: "" when another
    // copy holds the lock (the refusal the lock is for); else the folder is not this
    // user's alone ("<folder>: a pasta não pertence a este utilizador ...") or the lock
    // could not be made in it.
    QString FailureReason() const { return m_failure; }

    // Asks the copy that holds the lock to come to the front; true when the request was
    // delivered within `timeoutMs`. Never blocks longer than that. False at once when the
    // folder is not this user's alone: a socket there may be anyone's.
    bool ActivateRunning(int timeoutMs = 2000) const;

    // Waits until no copy holds the lock of `key` in `folder` ("" the default folder),
    // polling, for at most `timeoutMs`; true when it was free (or became free) in that
    // time. A folder that is missing or not this user's alone holds no lock of ours (the
    // program refuses to run from it), so it is free.
    static bool WaitUntilFree(const QString &key, const QString &folder, int timeoutMs);

    QString LockPath() const;
    QString ServerPath() const;

signals:
    // A later copy asked this one to come to the front.
    void activationRequested();

private:
    void onNewConnection();

    QString m_key;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_running = false;
    QString m_failure;
};
