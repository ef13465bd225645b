/*
 * Tests WriteWholeFile, which replaces a file's contents in one step. A write refused by a full
 * disk or a size limit must leave the old contents and give a reason that starts with the path,
 * and no temporary file may stay behind. A symbolic link is written through to its target, while a
 * link to nothing is refused. A folder or a missing folder is refused with the name. Each test
 * first writes known old contents with writeOld, so reading the file back shows whether a failed
 * write touched it.
 */
#include "DiskFault.h"

#include "platform/system/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns a marker rather than empty bytes when the file cannot be opened, so a deleted file never
// compares equal to empty contents.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeOld(const QString &path)
{
    ASSERT_TRUE(WriteWholeFile(path, "old complete contents\r\n"));
}

// 64 KB: more than a full disk or the size limit takes, and more than one buffer, so the
// refusal comes part way through, not at the first byte.
const QByteArray Large(64 * 1024, 'n');

TEST(WholeFile, OnAFullDiskTheOldFileStaysAndTheReasonNamesFileAndDisk)
{
    SmallDisk disk;
    // SmallDisk may be refused by the machine running the tests, and the test is then skipped
    // rather than failed.
    if (!disk.Ready())
        GTEST_SKIP() << "this test may not mount a small disk";
    const QString path = disk.FilePath(QStringLiteral("CFGVORTA.txt"));
    writeOld(path);
    disk.Fill();
    QString why;
    EXPECT_FALSE(WriteWholeFile(path, Large, &why));
    EXPECT_EQ(contents(path), QByteArray("old complete contents\r\n"));
    EXPECT_TRUE(why.startsWith(path + QStringLiteral(": "))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("o disco está cheio"))) << why.toStdString();
    // A small write that the disk refuses only when its buffer is flushed is caught too.
    EXPECT_FALSE(WriteWholeFile(path, "x", &why));
    EXPECT_EQ(contents(path), QByteArray("old complete contents\r\n"));
}

TEST(WholeFile, AWriteRefusedPartWayLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("InstMV.txt"));
    writeOld(path);
    QString why;
    {
        // The limit holds only inside these braces, so the second write below runs without it.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(WriteWholeFile(path, Large, &why));
    }
    EXPECT_EQ(contents(path), QByteArray("old complete contents\r\n"));
    EXPECT_TRUE(why.startsWith(path + QStringLiteral(": "))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("File too large"))) << why.toStdString();
    // QDir::Hidden makes a dot-named temporary file count as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("InstMV.txt")})
        << "no temporary file left behind";
    // And once there is room, the same write goes through whole.
    ASSERT_TRUE(WriteWholeFile(path, Large, &why)) << why.toStdString();
    EXPECT_EQ(contents(path), Large);
}

TEST(WholeFile, ALinkIsWrittenThroughAndALinkToNothingIsRefused)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    writeOld(target);
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(WriteWholeFile(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays";
    EXPECT_EQ(contents(target), QByteArray("new"));

    const QString dangling = dir.filePath(QStringLiteral("dangling.txt"));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    ASSERT_TRUE(QFile::link(missing, dangling));
    QString why;
    EXPECT_FALSE(WriteWholeFile(dangling, "new", &why));
    EXPECT_TRUE(why.contains(QStringLiteral("missing file"))) << why.toStdString();
    // The refused write must not create the file that the link points to.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
}

TEST(WholeFile, AFolderOrAMissingFolderIsRefusedWithTheFileName)
{
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(WriteWholeFile(dir.path(), "x", &why));
    EXPECT_TRUE(why.startsWith(dir.path())) << why.toStdString();
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    EXPECT_FALSE(WriteWholeFile(nowhere, "x", &why));
    EXPECT_TRUE(why.startsWith(nowhere + QStringLiteral(": "))) << why.toStdString();
}

} // namespace
