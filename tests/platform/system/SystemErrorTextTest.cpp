/*
 * Checks that SystemErrorText turns common errno values into fixed Portuguese phrases and any
 * other value into "erro do sistema: " followed by the system's own text. It then checks that
 * ReadRegularFile's reason for a missing file is the path, a colon and that same phrase.
 */
#include "platform/system/RegularFile.h"
#include "platform/system/SystemErrorText.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <clocale>

#include <gtest/gtest.h>

namespace {

// A kiosk runs under LANG=C as often as not: the system's texts are English there, and the
// operator reads the terminal's Portuguese instead.
TEST(SystemErrorText, TheCommonReasonsArePortugueseAndTheRestKeepTheSystemsTextBehindALead)
{
    // Under the C locale the system's text for EIO is the English one that the table below
    // expects.
    std::setlocale(LC_ALL, "C");
    struct Case
    {
        int error;
        const char *text;
    };
    const Case cases[] = {
        {ENOENT, "o ficheiro ou a pasta não existe"},
        {EACCES, "sem permissão"},
        {EPERM, "sem permissão"},
        {ENOSPC, "o disco está cheio"},
        {EROFS, "o disco só permite leitura"},
        {ELOOP, "é uma ligação simbólica, que não é seguida"},
        {EEXIST, "já existe"},
        {EIO, "erro do sistema: Input/output error"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SystemErrorText(c.error), QString::fromUtf8(c.text)) << c.error;

    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("CFGVORTA.txt"));
    QByteArray bytes;
    QString why;
    EXPECT_FALSE(ReadRegularFile(missing, 1024, bytes, &why));
    EXPECT_EQ(why, missing + QStringLiteral(": o ficheiro ou a pasta não existe"));
}

} // namespace
