/*
 * Checks ZipArchive, whose Pack builds a one-member archive in memory, MemberNames lists it and
 * Unpack reads it back. Failure is reported through a bool and an optional error string. Contents
 * range from empty to 300 KiB of seeded random bytes. Broken input must be refused without
 * touching the output buffer. The result must be readable by the system unzip tool when one is
 * installed.
 */
#include "QtPrinters.h"
#include "TestPace.h"

#include "platform/zip/ZipArchive.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Seeded with 42, so every run yields the same bytes and a failing case can be repeated.
QByteArray randomBytes(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (auto &c : b)
        c = char(gen.bounded(256));
    return b;
}

struct RoundTrip
{
    const char *name;
    QByteArray data;
};

class ZipRoundTrip : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(ZipRoundTrip, PackedBytesComeBackUnchanged)
{
    const RoundTrip &c = GetParam();
    QByteArray archive;
    QString error;
    ASSERT_TRUE(ZipArchive::Pack(QStringLiteral("TMP_VER_7.txt"), c.data, archive, &error)) << error.toStdString();
    // Every zip local file header starts with the bytes P, K, 3, 4.
    EXPECT_TRUE(archive.startsWith("PK\x03\x04"));
    EXPECT_EQ(ZipArchive::MemberNames(archive), QStringList {QStringLiteral("TMP_VER_7.txt")});
    QByteArray back;
    ASSERT_TRUE(ZipArchive::Unpack(archive, QStringLiteral("TMP_VER_7.txt"), back, &error)) << error.toStdString();
    EXPECT_EQ(back, c.data);
}

// The cases are no data at all, high bytes after a PDF header, a thousand NUL bytes, and a large
// incompressible block.
INSTANTIATE_TEST_SUITE_P(Contents, ZipRoundTrip,
                         ::testing::Values(RoundTrip {"empty", QByteArray()},
                                           RoundTrip {"pdf_header", QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")},
                                           RoundTrip {"nul_bytes", QByteArray(1000, '\0')},
                                           RoundTrip {"binary_300k", randomBytes(300 * 1024)}),
                         [](const ::testing::TestParamInfo<RoundTrip> &p) { return std::string(p.param.name); });

TEST(ZipArchive, SingleMemberIsTakenWhateverItsName)
{
    QByteArray archive;
    ASSERT_TRUE(ZipArchive::Pack(QStringLiteral("desenho 12.pdf"), "conteudo", archive));
    QByteArray back;
    // The requested name differs from the stored one, yet Unpack returns the archive's only
    // member.
    ASSERT_TRUE(ZipArchive::Unpack(archive, QStringLiteral("TMP_PRD_12.txt"), back));
    EXPECT_EQ(back, QByteArray("conteudo"));
}

TEST(ZipArchive, BrokenArchiveIsRefusedAndOutputKept)
{
    QByteArray archive;
    ASSERT_TRUE(ZipArchive::Pack(QStringLiteral("a.txt"), randomBytes(5000), archive));
    QByteArray out("untouched");
    QString error;
    EXPECT_FALSE(ZipArchive::Unpack(QByteArray("not a zip at all"), QStringLiteral("a.txt"), out, &error));
    EXPECT_FALSE(error.isEmpty());
    // Half an archive is refused as well; after both failures out still holds its original bytes.
    EXPECT_FALSE(ZipArchive::Unpack(archive.left(archive.size() / 2), QStringLiteral("a.txt"), out, &error));
    EXPECT_EQ(out, QByteArray("untouched"));
    // MemberNames signals an unreadable archive only by returning an empty list.
    EXPECT_TRUE(ZipArchive::MemberNames("garbage").isEmpty());
}

TEST(ZipArchive, ReadableByTheStandardUnzip)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // Skipped rather than failed where no unzip executable is on the path.
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip not installed";
    QTemporaryDir dir;
    QByteArray archive;
    ASSERT_TRUE(ZipArchive::Pack(QStringLiteral("x.txt"), "hello", archive));
    QFile f(dir.filePath(QStringLiteral("a.zip")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(archive);
    f.close();
    QProcess p;
    // unzip -p writes the named member to standard output, so the content is read back from the
    // process.
    p.start(unzip, {QStringLiteral("-p"), f.fileName(), QStringLiteral("x.txt")});
    ASSERT_TRUE(p.waitForFinished(PacedMs(30000)));
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("hello"));
}

} // namespace
