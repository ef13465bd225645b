/*
 * Tests the admin tool's set-connection command, which writes a connection string into InstMV.txt
 * in the given folder. Tool feeds each run its standard input from a list, readAll and ownerOnly
 * check the file left behind, and startUpReads reads that file the way the terminal's start-up
 * does. Together they check the round trip of a password written in marked form, the owner-only
 * mode, and refused input that writes nothing and never repeats the password. They also check that
 * a link at the key file is refused and that a write cut short leaves the old file as it was.
 */
#include "DiskFault.h"
#include "QtPrinters.h"

#include "admin/AdminTool.h"

#include "base/MV2004RotinasBaseLigacao.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tool with standard input made of `input`, one line per read.
struct Tool
{
    // out and err collect the tool's two output channels, and input holds the lines still to be
    // read.
    QStringList out, err, input;
    // The third callback hands out one queued line per read and an empty QString once the list is
    // used up.
    AdminTool tool {[this](const QString &s) { out << s; }, [this](const QString &s) { err << s; },
                    [this] { return input.isEmpty() ? QString() : input.takeFirst(); }};
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that is missing or can't be opened reads as an empty array, so tests that must tell a
    // missing file from an empty one use QFileInfo::exists instead.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mode 0600: the owner reads and writes, nobody else does anything.
bool ownerOnly(const QString &path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    // Every group and other bit, so one mask test covers all six.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The owner exec bit must also be off, so only rw------- passes among the nine permission
    // bits.
    return (p & others) == 0 && p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner) &&
        !p.testFlag(QFileDevice::ExeOwner);
}

// What the terminal's start-up makes of the folder's InstMV.txt.
QString startUpReads(const QString &folder)
{
    // The program folder is set for the whole process, and it is cleared again before returning so
    // that later reads don't look in this test's temporary folder.
    ProgramFolder::SetPath(folder);
    const QString line = LerFicheiroChave(QStringLiteral("OBDC"), QString());
    ProgramFolder::SetPath({});
    // Decoding turns the marked PWD value back into the plain password, as the expected strings of
    // the tests below show.
    return DescodificaSenhaLigacao(line);
}

TEST(SetConnection, WritesAMarkedPasswordThatTheTerminalReadsBack)
{
    QTemporaryDir dir;
    Tool t;
    const QString folder = dir.filePath(QStringLiteral("prog"));
    // The password uses a lower-case key, sits in the middle of the string and holds non-ASCII
    // letters, so the test sees the key rewritten, moved to the end and marked.
    t.input << QStringLiteral("Driver=PostgreSQL;Server=db;pwd=Ação hunter2;Database=Produção;UID=ops");
    // The argument "-" makes the tool read the string from standard input, here the Tool's input
    // list.
    ASSERT_EQ(t.tool.Run({QStringLiteral("set-connection"), folder, QStringLiteral("-")}), 0)
        << t.err.join(u'\n').toStdString();

    const QString path = folder + QStringLiteral("/InstMV.txt");
    const QByteArray bytes = readAll(path);
    // The non-ASCII letters of the database name are expected as one byte each, not as UTF-8
    // pairs.
    EXPECT_TRUE(bytes.startsWith("Driver=PostgreSQL;Server=db;Database=Produ\xE7\xE3o;UID=ops;PWD=[MV]"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The file holds exactly one CRLF-ended line.
    EXPECT_EQ(bytes.count('\n'), 1);
    EXPECT_FALSE(bytes.contains("hunter2"));
    EXPECT_TRUE(ownerOnly(path));
    // Neither output channel may repeat the password.
    EXPECT_FALSE((t.out + t.err).join(u' ').contains(QStringLiteral("hunter2")));

    EXPECT_EQ(startUpReads(folder),
              QStringLiteral("Driver=PostgreSQL;Server=db;Database=Produção;UID=ops;PWD=Ação hunter2"));
}

TEST(SetConnection, ReplacingAReadableFileMakesItPrivate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("InstMV.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
        // Group and others get read access, so the test can see that replacing the file takes
        // those bits away.
        f.setPermissions(f.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    }
    Tool t;
    t.input << QStringLiteral("DSN=erp;UID=sa;PWD=x");
    ASSERT_EQ(t.tool.Run({QStringLiteral("set-connection"), dir.path(), QStringLiteral("-")}), 0);
    EXPECT_TRUE(ownerOnly(path));
    EXPECT_EQ(startUpReads(dir.path()), QStringLiteral("DSN=erp;UID=sa;PWD=x"));
}

TEST(SetConnection, AStringWithoutPasswordIsWrittenAsGiven)
{
    QTemporaryDir dir;
    Tool t;
    ASSERT_EQ(
        t.tool.Run({QStringLiteral("set-connection"), dir.path(), QStringLiteral("Driver=SQLite3;Database=plant.db")}),
        0);
    // With no password there is nothing to mark, so the string is written unchanged with a CRLF
    // ending.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("InstMV.txt"))), QByteArray("Driver=SQLite3;Database=plant.db\r\n"));
}

struct BadCase
{
    // name becomes the suffix of each generated test's name through the lambda passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char *name;
    QString connection;
};

class SetConnectionRefuses : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(SetConnectionRefuses, WritesNothing)
{
    QTemporaryDir dir;
    Tool t;
    t.input << GetParam().connection;
    // Each bad string must give a non-zero exit, an error message without the password, and no key
    // file at all.
    EXPECT_NE(t.tool.Run({QStringLiteral("set-connection"), dir.path(), QStringLiteral("-")}), 0);
    ASSERT_FALSE(t.err.isEmpty());
    EXPECT_FALSE(t.err.join(u' ').contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("InstMV.txt"))));
}

// The cases are an unknown driver, a character outside the file's code page in the password or in
// another item, a braced value, and a password that already carries the mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetConnectionRefuses,
    ::testing::Values(BadCase {"unknown_driver", QStringLiteral("Driver=Nope;PWD=hunter2")},
                      BadCase {"password_outside_the_code_page", QStringLiteral("DSN=erp;PWD=hunter2密")},
                      BadCase {"item_outside_the_code_page", QStringLiteral("DSN=erp密;PWD=hunter2")},
                      BadCase {"braced_value", QStringLiteral("DSN=erp;PWD={hunter2;x}")},
                      BadCase {"already_marked", QStringLiteral("DSN=erp;PWD=[MV]abc")}),
    [](const auto &p) { return std::string(p.param.name); });

// The password would be in every user's view (ps, /proc/<pid>/cmdline).
TEST(SetConnection, APasswordOnTheCommandLineIsRefused)
{
    QTemporaryDir dir;
    Tool t;
    // A password given as an argument is refused with exit value 2 before anything is written.
    EXPECT_EQ(t.tool.Run({QStringLiteral("set-connection"), dir.path(), QStringLiteral("DSN=erp;UID=sa;PWD=hunter2")}),
              2);
    ASSERT_EQ(t.err.size(), 1);
    EXPECT_FALSE(t.err.first().contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("InstMV.txt"))));
}

// A link at InstMV.txt is not followed: neither the file it names nor its mode changes, and
// a dangling one does not make the file it names.
TEST(SetConnection, ALinkAtTheKeyFileIsRefused)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me\n");
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QString folder = dir.filePath(QStringLiteral("prog"));
    QDir().mkpath(folder);
    const QString link = folder + QStringLiteral("/InstMV.txt");
    // InstMV.txt is a symbolic link to a file that others can read, so the test can check that
    // neither the target's contents nor its mode change.
    ASSERT_TRUE(QFile::link(target, link));
    Tool t;
    t.input << QStringLiteral("DSN=erp;UID=sa;PWD=hunter2");
    EXPECT_NE(t.tool.Run({QStringLiteral("set-connection"), folder, QStringLiteral("-")}), 0);
    EXPECT_EQ(t.err.size(), 1);
    EXPECT_EQ(readAll(target), QByteArray("keep me\n"));
    EXPECT_TRUE(QFileInfo(target).permissions().testFlag(QFileDevice::ReadOther));
    // The link itself is left where it was.
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    ASSERT_TRUE(QFile::remove(link));
    // A dangling link must not make the tool create the file it names.
    ASSERT_TRUE(QFile::link(missing, link));
    t.input << QStringLiteral("DSN=erp;UID=sa;PWD=hunter2");
    EXPECT_NE(t.tool.Run({QStringLiteral("set-connection"), folder, QStringLiteral("-")}), 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(SetConnection, NeedsFolderAndString)
{
    Tool t;
    // Only the folder is given, with no connection string.
    EXPECT_NE(t.tool.Run({QStringLiteral("set-connection"), QStringLiteral("/tmp")}), 0);
    EXPECT_TRUE(AdminTool::Usage().contains(QStringLiteral("set-connection")));
}

// A disk that refuses the write part way: the tool says which file and why, exits non-zero,
// and the old key file stays as it was (a first one is not left empty).
TEST(SetConnection, AWriteRefusedPartWayKeepsTheOldFileAndFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("InstMV.txt"));
    Tool first;
    first.input << QStringLiteral("Driver=SQLite3;Database=plant.db");
    ASSERT_EQ(first.tool.Run({QStringLiteral("set-connection"), dir.path(), QStringLiteral("-")}), 0);
    const QByteArray before = readAll(path);
    // The 4000-character password makes the line far longer than the 1024-byte limit set below.
    const QString longer =
        QStringLiteral("Driver=PostgreSQL;Server=db;Database=plant;UID=ops;PWD=") + QString(4000, u'k');
    // The first pass replaces an existing file, and the second has no file at all before the run.
    for (const bool existing : {true, false}) {
        if (!existing) {
            ASSERT_TRUE(QFile::remove(path));
        }
        Tool t;
        t.input << longer;
        int rc = 0;
        {
            // The limit is meant to hold only for this scope, so the Run call's write fails part
            // way while the test's own reads afterwards are not cut short.
            FileSizeLimit limit(rlim_t(1024));
            rc = t.tool.Run({QStringLiteral("set-connection"), dir.path(), QStringLiteral("-")});
        }
        EXPECT_NE(rc, 0);
        EXPECT_TRUE(t.out.isEmpty()) << t.out.join(u'\n').toStdString();
        ASSERT_EQ(t.err.size(), 1);
        // The single error line names the file and the system's reason.
        EXPECT_TRUE(t.err.first().contains(path + QStringLiteral(": erro do sistema: File too large"))) << t.err.first().toStdString();
        if (existing)
            EXPECT_EQ(readAll(path), before);
        else
            EXPECT_FALSE(QFileInfo::exists(path)) << "no empty key file left";
    }
}

} // namespace
