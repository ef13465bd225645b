/*
 * Tests the single-instance lock and the relaunch helper that waits on it. Two SingleInstance
 * objects made in one process act as two copies. TryRun takes the lock for a key in a lock folder,
 * and a second object with the same key is refused. ActivateRunning reaches the holder, which
 * emits activationRequested. The SharedTemporaryFolder fixture imitates a session with no
 * XDG_RUNTIME_DIR and a shared sticky TMPDIR, so the default lock folder must be a private one
 * that other users did not make or spoil; parts that chown files to "nobody" are skipped unless
 * run as root. The relaunch tests drive RunRelaunch through recording seams, then check the
 * default wait against a real lock.
 */
#include "QtPrinters.h"
#include "TestPace.h"

#include "platform/system/ProgramFolder.h"
#include "platform/system/Relaunch.h"
#include "platform/system/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(SingleInstance, SecondCopyIsRefusedAndBringsTheFirstForward)
{
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("vorta-test"), folder.path());
    ASSERT_TRUE(first.TryRun());
    // The spy is attached before the second copy asks, so the single signal that asking causes is
    // counted.
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second(QStringLiteral("vorta-test"), folder.path());
    EXPECT_FALSE(second.TryRun());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(second.ActivateRunning());
    // The signal comes back through the event loop, which activated.wait runs until it arrives or
    // the paced timeout passes.
    EXPECT_TRUE(activated.wait(PacedMs(2000)));
    EXPECT_EQ(activated.count(), 1);
}

TEST(SingleInstance, OtherKeysAndAFinishedCopyDoNotBlock)
{
    QTemporaryDir folder;
    {
        SingleInstance first(QStringLiteral("a"), folder.path());
        ASSERT_TRUE(first.TryRun());
        SingleInstance other(QStringLiteral("b"), folder.path());
        EXPECT_TRUE(other.TryRun());
        // While "a" is held, WaitUntilFree gives up after the given wait and reports false rather
        // than blocking.
        EXPECT_FALSE(SingleInstance::WaitUntilFree(QStringLiteral("a"), folder.path(), 200));
    }
    // Both objects were destroyed at the end of the scope, releasing the lock, so a zero wait
    // already finds it free.
    EXPECT_TRUE(SingleInstance::WaitUntilFree(QStringLiteral("a"), folder.path(), 0));
    SingleInstance again(QStringLiteral("a"), folder.path());
    EXPECT_TRUE(again.TryRun());
}

TEST(SingleInstance, ActivationWithoutARunningCopyFailsQuickly)
{
    QTemporaryDir folder;
    SingleInstance alone(QStringLiteral("nobody"), folder.path());
    // With no holder to answer, activation fails within the given wait.
    EXPECT_FALSE(alone.ActivateRunning(300));
}

TEST(SingleInstance, KeyIsPerExecutableAndProgramFolder)
{
    // Two stations on one machine run one executable with two program folders (the demo's
    // main and shipping terminals); each is its own copy. The same pair is one copy.
    const QString exe = QStringLiteral("/opt/plant A/vorta");
    const QString a = SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo"));
    // A trailing slash and a ".." part name the same folder, so the key is built from the cleaned
    // folder path.
    EXPECT_EQ(a, SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/")));
    EXPECT_EQ(a, SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/expedicao/..")));
    EXPECT_NE(a, SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/expedicao")));
    EXPECT_NE(a, SingleInstance::KeyForExecutable(QStringLiteral("/opt/plant B/vorta"), QStringLiteral("/srv/demo")));
    // The key starts with the executable's name and has no space even though the executable's
    // folder does.
    EXPECT_TRUE(a.startsWith(QStringLiteral("vorta-")));
    EXPECT_FALSE(a.contains(QLatin1Char(' ')));
}

TEST(SingleInstance, TwoProgramFoldersRunSideBySideAndASecondStartInOneIsRefused)
{
    QTemporaryDir locks;
    const QString exe = QStringLiteral("/opt/vorta/vorta");
    SingleInstance main(SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo")), locks.path());
    ASSERT_TRUE(main.TryRun());
    SingleInstance shipping(SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/expedicao")), locks.path());
    EXPECT_TRUE(shipping.TryRun());
    SingleInstance again(SingleInstance::KeyForExecutable(exe, QStringLiteral("/srv/demo/expedicao")), locks.path());
    // Same executable and folder as shipping, so the same key, and shipping already holds it.
    EXPECT_FALSE(again.TryRun());
}

// --- Where the lock lives ----------------------------------------------------------------

// Environment variables set for one test, put back as they were when it ends.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
    // Each variable touched through Set or Unset goes back to its value before the first change,
    // or is unset again if it was unset.
    ~ScopedEnvironment()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    void Set(const char *name, const QString &value)
    {
        save(name);
        qputenv(name, QFile::encodeName(value));
    }
    void Unset(const char *name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    void save(const char *name)
    {
        // Only the first save of a name is kept, so a variable changed several times in one test
        // is restored to its value from before the test, not to an intermediate one.
        if (!m_saved.contains(name))
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    // Keyed by name; nullopt records that the variable was unset.
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

const passwd *Nobody()
{
    // Null when the system has no such user; CanActAsAnotherUser and GiveToNobody both check for
    // it.
    return ::getpwnam("nobody");
}

// Makes `path` another user's, as if that user had made it.
bool GiveToNobody(const QString &path)
{
    const passwd *nobody = Nobody();
    // lchown changes a symbolic link itself, not what it points to, so a link handed over stays
    // pointing at this user's folder.
    return nobody && ::lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

bool SetMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A kiosk session: no runtime folder, and a temporary folder shared by every user of the
// machine (a fresh one per test, sticky and open to all like /tmp).
class SharedTemporaryFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_shared.isValid());
        // 01777 is sticky and writable by all, as /tmp is, so the code under test sees a folder
        // shared with every user.
        ASSERT_TRUE(SetMode(m_shared.path(), 01777));
        m_env.Unset("XDG_RUNTIME_DIR");
        // With XDG_RUNTIME_DIR gone, the default lock folder must be looked for under this TMPDIR.
        m_env.Set("TMPDIR", m_shared.path());
    }
    // Parts that make files another user's need root (the tests run as root in CI).
    static bool CanActAsAnotherUser() { return ::geteuid() == 0 && Nobody(); }
    QString Shared(const QString &name) const { return m_shared.filePath(name); }
    // The name of the private folder the terminal makes in the temporary folder.
    static QString PrivateName() { return QStringLiteral("vorta-%1").arg(::geteuid()); }

    QTemporaryDir m_shared;
    ScopedEnvironment m_env;
};

TEST_F(SharedTemporaryFolder, AnotherUsersLockThereDoesNotStopTheStart)
{
    if (!CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to make files another user's";
    // Another local user computes the lock's name and makes it first, held by a live
    // process as QLockFile writes it, and spoils the runtime folder Qt would fall back on.
    const QString key = QStringLiteral("vorta-0123456789ab");
    const QString foreign = Shared(key + QStringLiteral(".lock"));
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written in QLockFile's layout of process id, program name and host name, with this
        // process's own id, so QLockFile takes the lock as held by a live process and not stale.
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        f.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QFileInfo(exe).fileName().toUtf8() +
                '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    }
    ASSERT_TRUE(GiveToNobody(foreign));
    // Named runtime-<this user's name> in TMPDIR and owned by another user, so any use of that
    // folder by the start would fail.
    const QString runtime =
        Shared(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_TRUE(GiveToNobody(runtime));
    {
        QLockFile probe(foreign);
        // A stale time of 0 with a failed tryLock shows the foreign lock is taken as held, so the
        // start can succeed only by putting its lock elsewhere.
        probe.setStaleLockTime(0);
        ASSERT_FALSE(probe.tryLock(0)) << "the other user's lock is not seen as held";
    }

    // The default must be a private folder, never TMPDIR itself where the foreign lock sits.
    EXPECT_NE(QDir::cleanPath(SingleInstance::DefaultFolder()), QDir::cleanPath(m_shared.path()));
    SingleInstance first(key);
    ASSERT_TRUE(first.TryRun()) << first.FailureReason().toStdString();
    EXPECT_NE(first.LockPath(), foreign);
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second(key);
    EXPECT_FALSE(second.TryRun());
    // An empty reason separates a refusal because the lock is held from one because the lock
    // folder was refused.
    EXPECT_EQ(second.FailureReason(), QString()) << "refused because the first holds the lock";
    EXPECT_TRUE(second.ActivateRunning());
    EXPECT_TRUE(activated.wait(PacedMs(2000)));
}

// The private folder in the temporary folder (or a folder given) made or spoiled by someone
// else beforehand: refused with the reason, and nothing made in it.
struct SpoiledFolder
{
    const char *name;
    // The Given kinds pass a folder to SingleInstance explicitly; the others leave it empty so the
    // private folder in TMPDIR is used.
    enum { AnotherUsers, OpenToOthers, LinkToAnotherUsers, File, GivenOpenToOthers, GivenLinkWithSlash } kind;
    const char *reason; // part of the reason given
    // Set for the kinds that must make a file another user's, which the test skips without root.
    bool needsRoot;
};

// Used by gtest to show the parameter in messages; only the name is printed.
void PrintTo(const SpoiledFolder &c, std::ostream *os)
{
    *os << c.name;
}

class SpoiledLockFolder : public SharedTemporaryFolder, public ::testing::WithParamInterface<SpoiledFolder>
{
};

TEST_P(SpoiledLockFolder, IsRefusedWithTheReason)
{
    const SpoiledFolder &c = GetParam();
    if (c.needsRoot && !CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to make files another user's";
    QString folder = Shared(PrivateName());
    // folder is the path the reason must start with; inside is where a lock file would land, which
    // differs from folder when folder is a link.
    QString inside = folder; // where a lock would land
    switch (c.kind) {
    case SpoiledFolder::AnotherUsers:
        ASSERT_TRUE(QDir().mkdir(folder) && SetMode(folder, 0700) && GiveToNobody(folder));
        break;
    case SpoiledFolder::OpenToOthers: ASSERT_TRUE(QDir().mkdir(folder) && SetMode(folder, 0777)); break;
    case SpoiledFolder::LinkToAnotherUsers:
        inside = Shared(QStringLiteral("alheia"));
        ASSERT_TRUE(QDir().mkdir(inside) && SetMode(inside, 0700));
        // Without root the target stays this user's, so the link alone must be enough for the
        // refusal.
        if (CanActAsAnotherUser()) {
            ASSERT_TRUE(GiveToNobody(inside));
        }
        ASSERT_TRUE(QFile::link(inside, folder));
        break;
    case SpoiledFolder::File: ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly)); break;
    case SpoiledFolder::GivenOpenToOthers:
        folder = inside = Shared(QStringLiteral("bloqueios"));
        ASSERT_TRUE(QDir().mkdir(folder) && SetMode(folder, 0777));
        break;
    case SpoiledFolder::GivenLinkWithSlash:
        // "link/" names the folder the link leads to, not the link.
        inside = Shared(QStringLiteral("alheia"));
        ASSERT_TRUE(QDir().mkdir(inside) && SetMode(inside, 0700));
        folder = Shared(QStringLiteral("bloqueios"));
        // The link is passed with a trailing slash, under which a path lookup follows the link to
        // its target.
        ASSERT_TRUE(QFile::link(inside, folder));
        break;
    }

    const bool given = c.kind == SpoiledFolder::GivenOpenToOthers || c.kind == SpoiledFolder::GivenLinkWithSlash;
    // An empty folder selects the default private folder in TMPDIR.
    SingleInstance instance(QStringLiteral("vorta-test"), given ? folder + QLatin1Char('/') : QString());
    EXPECT_FALSE(instance.TryRun());
    EXPECT_TRUE(instance.FailureReason().startsWith(folder + QStringLiteral(": ")))
        << instance.FailureReason().toStdString();
    EXPECT_TRUE(instance.FailureReason().contains(QString::fromUtf8(c.reason)))
        << instance.FailureReason().toStdString();
    // With the lock folder refused, activation also fails rather than looking for a holder there.
    EXPECT_FALSE(instance.ActivateRunning(300));
    // inside may be missing or a plain file (the File kind), so emptiness is checked only for a
    // folder.
    if (QFileInfo(inside).isDir()) {
        EXPECT_TRUE(QDir(inside).isEmpty()) << "something was made in a folder that is not ours alone";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SingleInstance, SpoiledLockFolder,
    ::testing::Values(SpoiledFolder {"AnotherUsers", SpoiledFolder::AnotherUsers,
                                     "a pasta não pertence a este utilizador (pertence a nobody)", true},
                      SpoiledFolder {"OpenToOthers", SpoiledFolder::OpenToOthers,
                                     "a pasta não é só deste utilizador (modo 0777", false},
                      SpoiledFolder {"LinkToAnotherUsersFolder", SpoiledFolder::LinkToAnotherUsers,
                                     "é uma ligação simbólica", false},
                      SpoiledFolder {"AFileInItsPlace", SpoiledFolder::File, "não é uma pasta", false},
                      SpoiledFolder {"GivenFolderOpenToOthers", SpoiledFolder::GivenOpenToOthers,
                                     "a pasta não é só deste utilizador", false},
                      SpoiledFolder {"GivenLinkWithATrailingSlash", SpoiledFolder::GivenLinkWithSlash,
                                     "é uma ligação simbólica", false}),
    [](const ::testing::TestParamInfo<SpoiledFolder> &i) { return std::string(i.param.name); });

TEST_F(SharedTemporaryFolder, RuntimeFolderIsUsedOnlyWhenItIsThisUsersAlone)
{
    const QString privateFolder = Shared(PrivateName());
    const QString own = Shared(QStringLiteral("run-own"));
    ASSERT_TRUE(QDir().mkdir(own) && SetMode(own, 0700));
    const QString open = Shared(QStringLiteral("run-open"));
    ASSERT_TRUE(QDir().mkdir(open) && SetMode(open, 0755));
    const QString link = Shared(QStringLiteral("run-link"));
    ASSERT_TRUE(QFile::link(own, link));

    // Each case sets XDG_RUNTIME_DIR and names the folder DefaultFolder must return.
    struct Case
    {
        const char *name;
        std::optional<QString> runtime; // XDG_RUNTIME_DIR; none: unset
        QString expected;
    };
    // Only an existing absolute folder of this user's alone, mode 0700 and not a link, is used;
    // unset, empty, relative, missing, open, linked and another user's all fall back to the
    // private folder in TMPDIR.
    std::vector<Case> cases = {
        {"Unset", std::nullopt, privateFolder},
        {"Empty", QString(), privateFolder},
        {"OwnPrivateFolder", own, own},
        {"OpenToOthers", open, privateFolder},
        {"LinkToOwnFolder", link, privateFolder},
        {"Relative", QStringLiteral("run-own"), privateFolder},
        {"Missing", Shared(QStringLiteral("nada")), privateFolder},
    };
    // A folder of another user's can be made only as root, so that case is added just then.
    if (CanActAsAnotherUser()) {
        const QString others = Shared(QStringLiteral("run-nobody"));
        ASSERT_TRUE(QDir().mkdir(others) && SetMode(others, 0700) && GiveToNobody(others));
        cases.push_back({"AnotherUsers", others, privateFolder});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime)
            m_env.Set("XDG_RUNTIME_DIR", *c.runtime);
        else
            m_env.Unset("XDG_RUNTIME_DIR");
        // Each case compares the path alone; whether the folder exists is checked after the start
        // below.
        EXPECT_EQ(SingleInstance::DefaultFolder(), c.expected);
    }

    // Made by the start, private; and Qt's fallback runtime folder is never made in the
    // shared folder on the way.
    m_env.Unset("XDG_RUNTIME_DIR");
    SingleInstance instance(QStringLiteral("vorta-test"));
    ASSERT_TRUE(instance.TryRun()) << instance.FailureReason().toStdString();
    // The lock file sits directly in the private folder made by TryRun.
    EXPECT_EQ(QFileInfo(instance.LockPath()).absolutePath(), privateFolder);
    struct stat state = {};
    ASSERT_EQ(::lstat(QFile::encodeName(privateFolder).constData(), &state), 0);
    EXPECT_TRUE(S_ISDIR(state.st_mode));
    // Masking with 07777 keeps the setuid, setgid and sticky bits too, so the folder must be
    // exactly 0700 with none of them.
    EXPECT_EQ(state.st_mode & 07777, 0700u);
    // No runtime-* entry in the shared folder shows Qt's fallback runtime folder was never made
    // there.
    EXPECT_EQ(QDir(m_shared.path()).entryList({QStringLiteral("runtime-*")}, QDir::AllEntries), QStringList());
}

// --- Relaunch -------------------------------------------------------------------------------

TEST(Relaunch, FolderWithSpacesGivesAnArgumentListWithoutQuotes)
{
    // The command runs CallMV from the executable's folder, with the executable and each argument
    // as separate items, so spaces need no quoting.
    const RelaunchCommand cmd = RelaunchCommandFor(QStringLiteral("/opt/Chão de Fábrica/bin/vorta"),
                                                   {QStringLiteral("--posto"), QStringLiteral("linha 2")});
    EXPECT_EQ(cmd.program, QStringLiteral("/opt/Chão de Fábrica/bin/CallMV"));
    EXPECT_EQ(cmd.arguments,
              (QStringList {QStringLiteral("/opt/Chão de Fábrica/bin/vorta"), QStringLiteral("--posto"),
                            QStringLiteral("linha 2")}));
}

TEST(Relaunch, NoArgumentsGiveOnlyTheExecutable)
{
    const RelaunchCommand cmd = RelaunchCommandFor(QStringLiteral("/opt/vorta/vorta"), {});
    // The executable is always the first argument to CallMV, even with nothing after it.
    EXPECT_EQ(cmd.arguments, QStringList {QStringLiteral("/opt/vorta/vorta")});
}

// Records every seam call in events, in call order, and answers with ended and starts as the test
// set them, so RunRelaunch runs without real processes.
struct FakeRelaunch
{
    QStringList events;
    bool ended = true;
    bool starts = true;
    QString program;
    QStringList arguments;
    QStringList reports;

    // The seams capture this, so the FakeRelaunch must outlive every use of them.
    RelaunchSeams seams()
    {
        RelaunchSeams s;
        s.waitForEnd = [this](const QString &exe) {
            events << QStringLiteral("wait ") + exe;
            return ended;
        };
        s.start = [this](const QString &p, const QStringList &args) {
            events << QStringLiteral("start ") + p;
            program = p;
            arguments = args;
            return starts;
        };
        s.report = [this](const QString &m) { reports << m; };
        return s;
    }
};

TEST(CallMV, WaitsForTheTerminalThenStartsItWithTheSameArguments)
{
    FakeRelaunch fake;
    const QStringList args {QStringLiteral("/opt/my plant/vorta"), QStringLiteral("a b"), QString()};
    // The first argument is the executable to wait for and start; the rest, the empty one
    // included, are passed on unchanged.
    EXPECT_EQ(RunRelaunch(args, fake.seams()), 0);
    EXPECT_EQ(fake.events,
              (QStringList {QStringLiteral("wait /opt/my plant/vorta"), QStringLiteral("start /opt/my plant/vorta")}));
    EXPECT_EQ(fake.arguments, (QStringList {QStringLiteral("a b"), QString()}));
    EXPECT_TRUE(fake.reports.isEmpty());
}

TEST(CallMV, TerminalStillRunningIsNotStartedTwice)
{
    FakeRelaunch fake;
    fake.ended = false;
    // Exit value 3 when the terminal never ends; start is not called.
    EXPECT_EQ(RunRelaunch({QStringLiteral("/opt/vorta/vorta")}, fake.seams()), 3);
    EXPECT_EQ(fake.events, QStringList {QStringLiteral("wait /opt/vorta/vorta")});
    EXPECT_EQ(fake.reports.size(), 1);
}

TEST(CallMV, FailedStartIsReported)
{
    FakeRelaunch fake;
    fake.starts = false;
    // Exit value 1 when the start fails, with one report.
    EXPECT_EQ(RunRelaunch({QStringLiteral("/opt/vorta/vorta")}, fake.seams()), 1);
    EXPECT_EQ(fake.reports.size(), 1);
}

TEST(CallMV, WithoutATerminalNothingHappens)
{
    FakeRelaunch fake;
    // Exit value 2 with no arguments, returned before any wait or start.
    EXPECT_EQ(RunRelaunch({}, fake.seams()), 2);
    EXPECT_TRUE(fake.events.isEmpty());
}

TEST(CallMV, DefaultWaitFollowsTheTerminalsLock)
{
    // The real wait is on the terminal's single-instance lock: free once the copy is gone.
    QTemporaryDir folder;
    const QString exe = folder.filePath(QStringLiteral("vorta"));
    const QString key = SingleInstance::KeyForExecutable(exe, folder.path());
    // Held through a pointer so reset can release the lock partway through the test.
    auto running = std::make_unique<SingleInstance>(key, folder.path());
    ASSERT_TRUE(running->TryRun());
    // The holder is alive, so a 150 ms wait times out.
    EXPECT_FALSE(SingleInstance::WaitUntilFree(key, folder.path(), 150));
    running.reset();
    EXPECT_TRUE(SingleInstance::WaitUntilFree(key, folder.path(), 150));
}

TEST_F(SharedTemporaryFolder, RelaunchWaitsOnTheLockInTheTerminalsOwnFolder)
{
    // The relaunch program finds the terminal's lock where the terminal put it.
    QTemporaryDir program;
    // DefaultRelaunchSeams finds the lock through the program folder set here, as the terminal's
    // own key uses it; it is cleared at the end for other tests.
    ProgramFolder::SetPath(program.path());
    const QString exe = program.filePath(QStringLiteral("vorta"));
    auto running = std::make_unique<SingleInstance>(SingleInstance::KeyForExecutable(exe, program.path()));
    ASSERT_TRUE(running->TryRun()) << running->FailureReason().toStdString();
    // The argument is the wait's limit; while the terminal's copy holds its lock, the wait ends
    // without success.
    EXPECT_FALSE(DefaultRelaunchSeams(150).waitForEnd(exe));
    running.reset();
    EXPECT_TRUE(DefaultRelaunchSeams(150).waitForEnd(exe));
    ProgramFolder::SetPath({});
}

} // namespace
