/*
 * Checks the file-name helpers, the disc search functions, the report-table name builder and the
 * text-block log. The FileSearch fixture fills a temporary folder with files the search tests look
 * for. The log tests pin both the program folder and the clock, so each log lands in a known
 * folder with a fixed timestamp; TearDown resets both because they are process-wide.
 * TabelaListagens reads AppID and the SQL engine from the shared DadosEmpresa object, so its test
 * saves both and restores them at the end.
 */
#include "QtPrinters.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FileNames, ExtensaoFicheiro)
{
    // The extension is what follows the last dot, even past a backslash: 'C:\a.b\file' gives
    // 'b\file'. A trailing dot or no dot gives empty, and '.cfs' gives 'cfs'.
    const std::pair<const char *, const char *> cases[] = {
        {"report.final.pdf", "pdf"},  {"README", ""}, {"name.", ""},
        {"C:\\a.b\\file", "b\\file"}, {"", ""},       {".cfs", "cfs"}};
    for (const auto &[name, extension] : cases)
        EXPECT_EQ(ExtensaoFicheiro(QString::fromLatin1(name)), QString::fromLatin1(extension)) << name;
}

TEST(FileNames, NomeFicheiroValidoReplacesOnlyTheFiveCharacters)
{
    // '/', '&', '<', '>' and '*' become '_'; the second case shows ':' and '?' are kept.
    EXPECT_EQ(NomeFicheiroValido(QStringLiteral("A/B & C<1>*")), QStringLiteral("A_B _ C_1__"));
    EXPECT_EQ(NomeFicheiroValido(QStringLiteral("Ordem 12:3?.pdf")), QStringLiteral("Ordem 12:3?.pdf"));
}

TEST(FileNames, ExtraiNomePicksADescriptionAndPatternPair)
{
    const QChar nul(0);
    // A Windows-style filter list in which description and pattern alternate, each ended by a NUL,
    // with one more NUL closing the list.
    const QString list = QStringLiteral("A") + nul + QStringLiteral("*.a") + nul + QStringLiteral("B") + nul +
        QStringLiteral("*.b") + nul + nul;
    // The index is 1-based and picks a pair, returned with its inner NUL. An index past the end,
    // zero or negative, an empty list or a text without NULs gives an empty string.
    EXPECT_EQ(ExtraiNome(list, 1), QStringLiteral("A") + nul + QStringLiteral("*.a"));
    EXPECT_EQ(ExtraiNome(list, 2), QStringLiteral("B") + nul + QStringLiteral("*.b"));
    EXPECT_EQ(ExtraiNome(list, 3), QString());
    EXPECT_EQ(ExtraiNome(list, 0), QString());
    EXPECT_EQ(ExtraiNome(list, -2), QString());
    EXPECT_EQ(ExtraiNome(QString(), 1), QString());
    EXPECT_EQ(ExtraiNome(QStringLiteral("no separators"), 1), QString());
    // A list without its closing NULs still gives its last pair.
    EXPECT_EQ(ExtraiNome(QStringLiteral("A") + nul + QStringLiteral("*.a"), 1),
              QStringLiteral("A") + nul + QStringLiteral("*.a"));
}

// ---- QuebraLinhas geometry ---------------------------------------------------------------

TEST(QuebraLinhas, CutsIntoLinesOfTheWidth)
{
    // 170 characters at width 80 give lines of 80, 80 and 10, joined by CR LF.
    const QString text = QString(80, QLatin1Char('a')) + QString(80, QLatin1Char('b')) + QString(10, QLatin1Char('c'));
    const QStringList lines = QuebraLinhas(text, 80).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QString(80, QLatin1Char('a')));
    EXPECT_EQ(lines.at(1), QString(80, QLatin1Char('b')));
    EXPECT_EQ(lines.at(2), QString(10, QLatin1Char('c')));

    EXPECT_EQ(QuebraLinhas(QString(), 80), QString());
    // Exactly 160 characters give two lines with no trailing empty one, and exactly 80 gives no
    // break at all.
    EXPECT_EQ(QuebraLinhas(QString(160, QLatin1Char('x')), 80).split(QStringLiteral("\r\n")).size(), 2);
    EXPECT_EQ(QuebraLinhas(QString(80, QLatin1Char('x')), 80), QString(80, QLatin1Char('x')));
    EXPECT_EQ(QuebraLinhas(QStringLiteral("abc"), 1), QStringLiteral("a\r\nb\r\nc"));
    // Line breaks count as characters: nothing is re-flowed.
    EXPECT_EQ(QuebraLinhas(QStringLiteral("ab\ncd"), 3), QStringLiteral("ab\n\r\ncd"));
    EXPECT_THROW(QuebraLinhas(QStringLiteral("abc"), 0), RuntimeError);
}

// ---- searching the disc ------------------------------------------------------------------

class FileSearch : public ::testing::Test
{
protected:
    // Builds two visible .cfs files that differ in extension case, a hidden dot-file and a folder
    // whose name matches '*.cfs', so each test can tell which entries the search counts.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        touch(QStringLiteral("vista1.CFS"));
        touch(QStringLiteral("vista2.cfs"));
        touch(QStringLiteral(".escondido.cfs"));
        QDir(dir.path()).mkdir(QStringLiteral("pasta.cfs"));
    }
    void touch(const QString &name)
    {
        QFile f(dir.filePath(name));
        // The QFile closes when it leaves scope, leaving an empty file behind.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Joins a name or wildcard onto the temporary folder.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(FileSearch, FindsNormalFilesByNameOrWildcard)
{
    EXPECT_TRUE(ExisteFicheiro(path("vista1.CFS")));
    EXPECT_TRUE(ExisteFicheiro(path("*.cfs")));
    EXPECT_TRUE(ExisteFicheiro(path("vista?.CFS")));
    // ProcuraFicheiro returns the bare name of the match, not the full path.
    EXPECT_EQ(ProcuraFicheiro(path("*.CFS")), QStringLiteral("vista1.CFS"));
    EXPECT_EQ(ProcuraFicheiro(path("vista2*")), QStringLiteral("vista2.cfs"));
}

TEST_F(FileSearch, HiddenFilesFoldersAndMissingPathsAreNotFound)
{
    // Hidden files and folders are not found, even when the name or a wildcard matches them; a
    // missing folder, an empty path or a blank path also give false.
    EXPECT_FALSE(ExisteFicheiro(path(".escondido.cfs")));
    EXPECT_FALSE(ExisteFicheiro(path("pasta.cfs")));
    EXPECT_FALSE(ExisteFicheiro(path("pasta*")));
    EXPECT_FALSE(ExisteFicheiro(path("nada.txt")));
    EXPECT_FALSE(ExisteFicheiro(path("no/such/folder/*.cfs")));
    EXPECT_FALSE(ExisteFicheiro(QString()));
    EXPECT_FALSE(ExisteFicheiro(QStringLiteral("   ")));
    // An empty string means no match.
    EXPECT_EQ(ProcuraFicheiro(path("no/such/folder/*")), QString());
    EXPECT_EQ(ProcuraFicheiro(path("pasta*")), QString());
}

TEST_F(FileSearch, AFailedSearchLeavesTheCallersFilesOpen)
{
    // Opens a file of its own first, to check that a failing search leaves other open files
    // untouched.
    QFile log(dir.filePath(QStringLiteral("aberto.txt")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Text));
    EXPECT_FALSE(ExisteFicheiro(QStringLiteral("/no/such/drive/\x01*")));
    EXPECT_TRUE(log.isOpen());
    EXPECT_EQ(log.write("still open\n"), 11);
}

// ---- report-definitions table -----------------------------------------------------------

TEST(TabelaListagens, NamesTheTableOfTheApplication)
{
    // Saves the shared company object's AppID and engine so they can be restored at the end.
    Cls2004DadosEmpresa &empresa = DadosEmpresa();
    const qint16 appId = empresa.AppID();
    const auto motor = empresa.Motor();

    // Each AppID picks its table name: 28 gives Listagens, 24 Mapas, 6 ListaMapas, 10 ListaCFG. A
    // non-blank database name is prefixed as '[db]..', and a blank one gives the bare table.
    empresa.setAppID(28);
    EXPECT_EQ(TabelaListagens(QStringLiteral("Empresa")), QStringLiteral("[Empresa]..Listagens"));
    EXPECT_EQ(TabelaListagens(QStringLiteral("  ")), QStringLiteral("Listagens"));
    empresa.setAppID(24);
    EXPECT_EQ(TabelaListagens(QStringLiteral("Empresa")), QStringLiteral("[Empresa]..Mapas"));
    EXPECT_EQ(TabelaListagens(QString()), QStringLiteral("Mapas"));
    empresa.setAppID(6);
    EXPECT_EQ(TabelaListagens(QString()), QStringLiteral("ListaMapas"));
    empresa.setAppID(10);
    EXPECT_EQ(TabelaListagens(QString()), QStringLiteral("ListaCFG"));

    // The name lands in SQL: anything but a plain name is refused.
    EXPECT_THROW(TabelaListagens(QStringLiteral("x];DROP TABLE Users;--")), RuntimeError);

    // Engines without "[db].." reach the other database their own way.
    cls2004MotorSQL sqlite;
    // Installs a second engine started with 101; with it the database prefix becomes 'db.' instead
    // of '[db]..'.
    sqlite.Iniciar(101);
    empresa.setMotor(&sqlite);
    empresa.setAppID(28);
    EXPECT_EQ(TabelaListagens(QStringLiteral("Empresa")), QStringLiteral("Empresa.Listagens"));

    // Restores the engine and AppID; other tests read the same object.
    empresa.setMotor(motor);
    empresa.setAppID(appId);
}

// ---- the text-block log -----------------------------------------------------------------

class TextLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramFolder::SetPath(dir.path());
        // A fixed clock makes the fourth block line predictable: month, day, year and time run
        // together with no separator between date and time.
        Clock::SetSource([] { return QDateTime(QDate(2012, 7, 9), QTime(17, 51, 33)); });
    }
    void TearDown() override
    {
        Clock::SetSource({});
        ProgramFolder::SetPath({});
    }
    QByteArray read(const char *name) const
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The log is expected in windows-1252, so header strings are encoded the same way before
    // comparing.
    static QByteArray ansi(const QString &text)
    {
        QStringEncoder encode("windows-1252");
        return encode(text);
    }

    QTemporaryDir dir;
};

TEST_F(TextLog, WritesOneBlockInLinesOf80)
{
    // 85 characters wrap into lines of 80 and 5. The block is: bar, title, holder, timestamp, bar,
    // text lines, bar, then an empty line, each ended by CR LF.
    const QString text = QString(80, QLatin1Char('a')) + QString(5, QLatin1Char('b'));
    RegistaTexto(text, QStringLiteral("LOG_AUTODOC_ERR"));
    // Splitting on LF leaves a CR at each line end and one empty piece after the last CR LF.
    const QList<QByteArray> lines = read("LOG_AUTODOC_ERR.txt").split('\n');
    const QByteArray bar = QByteArray(80, 'x') + '\r';
    ASSERT_EQ(lines.size(), 10); // nine lines and what follows the last CR LF
    EXPECT_EQ(lines.at(0), bar);
    EXPECT_EQ(lines.at(1), ansi(DadosEmpresa().AppTitulo()) + '\r');
    EXPECT_EQ(lines.at(2), ansi(DadosEmpresa().AppTitular()) + '\r');
    EXPECT_EQ(lines.at(3), QByteArray("07-09-201217:51:33\r"));
    EXPECT_EQ(lines.at(4), bar);
    EXPECT_EQ(lines.at(5), QByteArray(80, 'a') + '\r');
    EXPECT_EQ(lines.at(6), QByteArray("bbbbb\r"));
    EXPECT_EQ(lines.at(7), bar);
    EXPECT_EQ(lines.at(8), QByteArray("\r"));
    EXPECT_EQ(lines.at(9), QByteArray());
}

TEST_F(TextLog, HeaderIsThatOfTheErrorLogAndBlocksAreAppended)
{
    // An empty text still writes a full eight-line block. The second call appends instead of
    // overwriting, hence 2×8 lines plus the trailing piece.
    RegistaTexto(QString(), QStringLiteral("LOG_A"));
    RegistaTexto(QStringLiteral("segundo"), QStringLiteral("LOG_A"));
    const QList<QByteArray> lines = read("LOG_A.txt").split('\n');
    ASSERT_EQ(lines.size(), 17); // two blocks of eight lines
    // The first four lines are the same header CabecalhoLog gives the error log.
    const QStringList header = CabecalhoLog();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines.at(i), ansi(header.at(i)) + '\r') << i;
    EXPECT_EQ(lines.at(5), QByteArray("\r")); // the empty text is one empty line
    // Index 8 is the first bar of the second block, which shows the file was appended to.
    EXPECT_EQ(lines.at(8), QByteArray(80, 'x') + '\r');
    EXPECT_EQ(lines.at(13), QByteArray("segundo\r"));
}

TEST_F(TextLog, AnUnwritableLogLosesTheBlockSilently)
{
    // Points the program folder at a folder that does not exist; RegistaTexto must return normally
    // and create nothing.
    ProgramFolder::SetPath(dir.filePath(QStringLiteral("no/such/folder")));
    RegistaTexto(QStringLiteral("perdido"), QStringLiteral("LOG_X"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no/such/folder/LOG_X.txt"))));
}

} // namespace
