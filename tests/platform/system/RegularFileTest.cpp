/*
 * Checks ReadRegularFile against one Case per kind of path. Each Case makes something at a path in
 * a fresh temporary folder, and the parameterised test reads it with a 16-byte bound. On success
 * it compares the bytes read; on refusal it checks the reason and checks that the output buffer
 * was left as it was. Regular files, empty files, files exactly at the bound and links to regular
 * files are read; a file one byte over, a FIFO, a link to /dev/zero, a folder, a missing path and
 * a dangling link are refused.
 */
#include "platform/system/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Small enough that the bound is crossed by a 17-byte file, so both sides of it are tested without
// large files.
constexpr qint64 Limit = 16;

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // ASSERT inside a void helper only returns from the helper; the failure is still recorded, and
    // the Case's make goes on without a complete file.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct Case
{
    // Becomes the test name's suffix through the name generator of INSTANTIATE_TEST_SUITE_P, so it
    // must be letters and digits only.
    const char *name;
    // Makes the file at the path; the test reads it.
    std::function<void(const QString &path)> make;
    bool read;
    QByteArray bytes; // what a read gives
};

class RegularFile : public ::testing::TestWithParam<Case>
{
};

TEST_P(RegularFile, ReadsOnlyRegularFilesWithinTheBoundAndNamesTheFileItRefuses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("impfifo.txt"));
    GetParam().make(path);
    // Seeded with a known value so that a refused read can be shown to leave the caller's buffer
    // unchanged.
    QByteArray bytes("untouched");
    QString why;
    // A FIFO or a device read whole would hang or fill the memory here: the check comes first.
    const bool read = ReadRegularFile(path, Limit, bytes, &why);
    EXPECT_EQ(read, GetParam().read) << why.toStdString();
    if (read) {
        EXPECT_EQ(bytes, GetParam().bytes);
    } else {
        // The reason names the path as given, not a link's target, followed by ": ".
        EXPECT_TRUE(why.startsWith(path + QStringLiteral(": "))) << why.toStdString();
        EXPECT_EQ(bytes, QByteArray("untouched"));
    }
}

// Exactly Limit bytes: the AtTheBound case reads 16 bytes, and Full + 'x' gives the 17-byte case
// one past the bound.
const QByteArray Full(Limit, 'x');

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFile,
    ::testing::Values(Case {"Regular", [](const QString &p) { write(p, "PRINTER=a\r\n"); }, true, "PRINTER=a\r\n"},
                      Case {"Empty", [](const QString &p) { write(p, {}); }, true, {}},
                      Case {"AtTheBound", [](const QString &p) { write(p, Full); }, true, Full},
                      Case {"LinkToARegularFile",
                            [](const QString &p) {
                                write(p + QStringLiteral(".real"), "COND=015");
                                ASSERT_TRUE(QFile::link(p + QStringLiteral(".real"), p));
                            },
                            true, "COND=015"},
                      Case {"OneBytePastTheBound", [](const QString &p) { write(p, Full + 'x'); }, false, {}},
                      Case {"Fifo",
                            [](const QString &p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
                            false,
                            {}},
                      Case {"LinkToDevZero",
                            [](const QString &p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
                            false,
                            {}},
                      Case {"Folder", [](const QString &p) { ASSERT_TRUE(QDir().mkdir(p)); }, false, {}},
                      Case {"Missing", [](const QString &) {}, false, {}},
                      Case {"LinkToNothing",
                            [](const QString &p) { ASSERT_TRUE(QFile::link(p + QStringLiteral(".gone"), p)); },
                            false,
                            {}}),
    [](const ::testing::TestParamInfo<Case> &kind) { return std::string(kind.param.name); });

TEST(RegularFileDevice, DevZeroItselfIsRefusedByName)
{
    QByteArray bytes;
    QString why;
    // Read under the program's own MaxTextFileBytes bound, so /dev/zero is refused for what it is,
    // not for its size.
    EXPECT_FALSE(ReadRegularFile(QStringLiteral("/dev/zero"), MaxTextFileBytes, bytes, &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("/dev/zero: "))) << why.toStdString();
}

} // namespace
