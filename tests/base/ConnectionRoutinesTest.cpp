/*
 * Tests the connection routines. It covers key-file lookup, the "[MV]" marking and decoding of
 * passwords in connection strings, splitting and rewriting connection strings, schema probes and
 * drops on each engine, and the connection test with its progress window and time-out. Key-file
 * tests point the program folder at a temporary directory through ProgramFolderScope, so each read
 * sees only the files the test wrote. Marked-password tests build their expected ciphers with
 * innerText and cipher2001 and set them against MarkConnectionPassword and
 * DescodificaSenhaLigacao. The probe and connection suites run once per engine through
 * VORTA_INSTANTIATE_ENGINES, and SilentServer supplies a port that never answers.
 */
#include "EngineFixture.h"

#include "base/Cls2001Criptar.h"
#include "base/CriptarComum.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "base/cls0000Criptar.h"
#include "base/cls07Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A temporary program folder for the key files.
class ProgramFolderScope
{
public:
    // The path is set when the scope is built and cleared when it ends, so only the test holding
    // the scope resolves key files in the temporary directory.
    ProgramFolderScope() { ProgramFolder::SetPath(m_dir.path()); }
    ~ProgramFolderScope() { ProgramFolder::SetPath({}); }
    // ASSERT_TRUE in a void helper ends only this helper, not the calling test, which then runs on
    // and finds no file.
    void Write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private:
    // The member is destroyed after the destructor body runs, so the program folder path is
    // already cleared when the directory and its files are removed.
    QTemporaryDir m_dir;
};

// --- Key files ---------------------------------------------------------------------------

struct KeyCase
{
    const char *key;
    const char *file;
};

class KeyFiles : public ::testing::TestWithParam<KeyCase>
{
};

// Both lines of the file have padding and CRLF endings. The reader must return only the first
// line, trimmed, and FicheiroDaChave must map the key back to the same file name.
TEST_P(KeyFiles, EachKeyReadsTheFirstLineOfItsFile)
{
    ProgramFolderScope folder;
    // The file name is taken as Latin-1 because the table holds plain ASCII literals.
    folder.Write(QString::fromLatin1(GetParam().file), QByteArray("  first line  \r\nsecond line\r\n"));
    EXPECT_EQ(LerFicheiroChave(QString::fromLatin1(GetParam().key), QString()), QStringLiteral("first line"));
    // Keys compare in upper case.
    EXPECT_EQ(LerFicheiroChave(QString::fromLatin1(GetParam().key).toLower(), QString()), QStringLiteral("first line"));
    EXPECT_EQ(FicheiroDaChave(QString::fromLatin1(GetParam().key)), QString::fromLatin1(GetParam().file));
}

// Each instance is named after its key, so a failing mapping names the key that broke.
INSTANTIATE_TEST_SUITE_P(AllThirteen, KeyFiles,
                         ::testing::Values(KeyCase {"OBDC", "InstMV.txt"}, KeyCase {"BACKUP", "BackupMV.txt"},
                                           KeyCase {"LIGAR", "ExternalMV.txt"}, KeyCase {"GRUPO", "GrupoMV.txt"},
                                           KeyCase {"OLDCTB", "OldCtbMV.txt"}, KeyCase {"PATH", "DirEmpMV.txt"},
                                           KeyCase {"EXPORT", "MasterMV.txt"}, KeyCase {"QUILDRA", "InfoMV.txt"},
                                           KeyCase {"GESTAO", "GestaoMV.txt"}, KeyCase {"POSTOTARVO", "PostoMV.txt"},
                                           KeyCase {"SEDETARVO", "SedeMV.txt"}, KeyCase {"ORIGEM", "OrigemMV.txt"},
                                           KeyCase {"IMPORT", "ImportMV.txt"}),
                         [](const auto &p) { return std::string(p.param.key); });

struct ReadCase
{
    const char *name;
    const char *key;
    QByteArray bytes; // content of InstMV.txt; "<none>" for no file
    const char *password;
    QString expected;
};

class KeyFileReading : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(KeyFileReading, GivesTheLineOrNothing)
{
    const ReadCase &c = GetParam();
    ProgramFolderScope folder;
    if (c.bytes != "<none>")
        folder.Write(QStringLiteral("InstMV.txt"), c.bytes);
    // The cases cover every line ending, Windows-1252 bytes and the lower-case key. With a
    // password, "DSN=erp  " keeps its trailing spaces and becomes "DSN=erp  ;PWD=segredo". An
    // unknown key, a missing file and an empty file all give an empty string, even when a password
    // is passed.
    EXPECT_EQ(LerFicheiroChave(QString::fromLatin1(c.key), QString::fromUtf8(c.password)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyFileReading,
                         ::testing::Values(ReadCase {"crlf", "obdc", "Driver=SQLite3;Database=a.db\r\n", "",
                                                     QStringLiteral("Driver=SQLite3;Database=a.db")},
                                           ReadCase {"lf", "OBDC", "Driver=SQLite3;Database=a.db\nx\n", "",
                                                     QStringLiteral("Driver=SQLite3;Database=a.db")},
                                           ReadCase {"no_line_end", "OBDC", "Driver=SQLite3;Database=a.db", "",
                                                     QStringLiteral("Driver=SQLite3;Database=a.db")},
                                           ReadCase {"windows_1252", "OBDC", "Database=Produ\xE7\xE3o\r\n", "",
                                                     QStringLiteral("Database=Produção")},
                                           ReadCase {"password_appended", "OBDC", "DSN=erp  \r\n", "segredo",
                                                     QStringLiteral("DSN=erp  ;PWD=segredo")},
                                           ReadCase {"unknown_key", "NOPE", "DSN=erp\r\n", "", QString()},
                                           ReadCase {"missing_file", "OBDC", "<none>", "", QString()},
                                           ReadCase {"empty_file", "OBDC", "", "x", QString()}),
                         [](const auto &p) { return std::string(p.param.name); });

// --- Marked password ---------------------------------------------------------------------

// The text inside the cipher, built as the format says, independently of the writer.
QString innerText(int number, const QByteArray &plainAnsi, const QString &filler)
{
    // Lays out the plaintext with the expected format: the number padded to two digits (7 gives
    // "07"), then each ANSI byte lowered by the number modulo MarkedPasswordShiftModulus, then the
    // filler.
    QByteArray body;
    for (const char b : plainAnsi)
        body.append(static_cast<char>(static_cast<unsigned char>(b) - number % MarkedPasswordShiftModulus));
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) + CriptarComum::FromAnsi(body) + filler;
}

QString cipher2001(const QString &inner)
{
    // The cipher uses key "qj", the same key that the decoder under test is expected to read with;
    // the other_key case below uses "zz" instead to show that a different key fails.
    Cls2001Criptar c;
    c.DoEncrypta(inner, QStringLiteral("qj"));
    // A failed encryption is reported here, but the cipher is still returned, so the calling test
    // also fails on its comparison.
    EXPECT_TRUE(c.Valido()) << c.Erro().toStdString();
    return c.Cripta();
}

TEST(MarkedPassword, TheToolsMarkReadsBackForEveryShift)
{
    // The base ends in lower-case "pwd=". Decoding is expected to rewrite that key as "PWD=",
    // which is why the expected text drops the last four characters with chopped(4).
    const QString base = QStringLiteral("Driver=PostgreSQL;Server=db;Database=erp;UID=ops;pwd=");
    // The passwords cover non-ASCII characters from the ANSI code page, the separators ';' and
    // '=', and a long run of one high character.
    for (const QString &password : {QStringLiteral("s3cret"), QStringLiteral("Ação€ £x"), QStringLiteral("a;b=c"),
                                    QStringLiteral("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~")}) {
        // Steps 0, 7, … 98 (fifteen numbers) test shifts across the two-digit range.
        for (int number = 0; number < 100; number += 7) {
            QString error;
            // The explicit form takes the number and the filler; on refusal it returns no "[MV]"
            // text and puts the reason in error, which the assertion prints.
            const QString marked = MarkConnectionPassword(password, number, QStringLiteral("Zq"), &error);
            ASSERT_TRUE(marked.startsWith(QStringLiteral("[MV]"))) << error.toStdString();
            // The plain password must not appear anywhere in the marked text.
            EXPECT_FALSE(marked.contains(password));
            EXPECT_EQ(DescodificaSenhaLigacao(base + marked), base.chopped(4) + QStringLiteral("PWD=") + password)
                << "number " << number;
        }
        // The random choice of the tool as well.
        EXPECT_EQ(DescodificaSenhaLigacao(base + MarkConnectionPassword(password)),
                  base.chopped(4) + QStringLiteral("PWD=") + password);
    }
}

TEST(MarkedPassword, TheWriterAgreesWithTheFormat)
{
    // Fixing the number at 47 and the filler at "xy" makes the output deterministic, so it can be
    // compared byte for byte with a cipher built by hand from the format.
    const QString marked = MarkConnectionPassword(QStringLiteral("abc"), 47, QStringLiteral("xy"));
    EXPECT_EQ(marked, QStringLiteral("[MV]") + cipher2001(QStringLiteral("47Z[\\xy")));
}

TEST(MarkedPassword, TheOldVariantIsAcceptedToo)
{
    cls0000Criptar old;
    // The older cipher class takes the same key and the same inner layout, and the decoder must
    // accept its output as well.
    old.DoEncrypta(innerText(23, "Velha", QStringLiteral("..")), QStringLiteral("qj"));
    ASSERT_TRUE(old.Valido());
    EXPECT_EQ(DescodificaSenhaLigacao(QStringLiteral("DSN=erp;PWD=[MV]") + old.Cripta()),
              QStringLiteral("DSN=erp;PWD=Velha"));
}

TEST(MarkedPassword, WriterRefusesWhatCannotBeStored)
{
    QString error;
    // An empty password is refused and sets error; so does text outside the ANSI code page, as the
    // next call shows.
    EXPECT_EQ(MarkConnectionPassword(QString(), &error), QString());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(MarkConnectionPassword(QStringLiteral("密码"), &error), QString());
    // A backspace (code 8) cannot be lowered by a shift of 9...
    EXPECT_EQ(MarkConnectionPassword(QStringLiteral("a\bb"), 19, QStringLiteral("xx"), &error), QString());
    // ... but the random writer picks a shift it can take.
    for (int i = 0; i < 20; ++i) {
        // The random writer must avoid any shift that would push the backspace below zero, so all
        // 20 tries have to decode back to the input.
        const QString marked = MarkConnectionPassword(QStringLiteral("a\bb"), &error);
        EXPECT_EQ(DescodificaSenhaLigacao(QStringLiteral("DSN=x;PWD=") + marked), QStringLiteral("DSN=x;PWD=a\bb"));
    }
}

struct UnchangedCase
{
    const char *name;
    const char *text;
};

class MarkedPasswordUnchanged : public ::testing::TestWithParam<UnchangedCase>
{
};

TEST_P(MarkedPasswordUnchanged, ComesBackAsGiven)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // Only an upper-case "[MV]" placed directly after "PWD=" counts as a marked password. Anything
    // else, including an empty string, must come back unchanged.
    EXPECT_EQ(DescodificaSenhaLigacao(text), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkedPasswordUnchanged,
                         ::testing::Values(UnchangedCase {"no_password", "Driver=SQLite3;Database=a.db"},
                                           UnchangedCase {"plain_password", "DSN=erp;UID=sa;PWD=plain"},
                                           UnchangedCase {"marker_in_lower_case", "DSN=erp;PWD=[mv]abc"},
                                           UnchangedCase {"marker_not_first", "DSN=erp;PWD= [MV]abc"},
                                           UnchangedCase {"empty", ""}),
                         [](const auto &p) { return std::string(p.param.name); });

struct BadMarkCase
{
    const char *name;
    QString cipher; // what follows the marker
};

class MarkedPasswordBroken : public ::testing::TestWithParam<BadMarkCase>
{
};

TEST_P(MarkedPasswordBroken, GivesAnEmptyPasswordAndDropsTheRest)
{
    // When a mark cannot be decoded, the password becomes empty and everything after it is
    // dropped. In not_a_cipher, for example, ";Database=x" is lost along with "plain".
    EXPECT_EQ(DescodificaSenhaLigacao(QStringLiteral("DSN=erp;UID=sa;PWD=[MV]") + GetParam().cipher),
              QStringLiteral("DSN=erp;UID=sa;PWD="));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkedPasswordBroken,
    ::testing::Values(
        BadMarkCase {"nothing_after_marker", QString()},
        BadMarkCase {"not_a_cipher", QStringLiteral("plain;Database=x")},
        BadMarkCase {"other_key",
                     [] {
                         // Valid inner text encrypted under a different key; the decoder must
                         // reject it.
                         Cls2001Criptar c;
                         c.DoEncrypta(QStringLiteral("10secretxx"), QStringLiteral("zz"));
                         return c.Cripta();
                     }()},
        BadMarkCase {"deciphered_text_of_three", cipher2001(QStringLiteral("10a"))},
        BadMarkCase {"deciphered_text_of_one", cipher2001(QStringLiteral("1"))},
        // 250 + 9 is beyond the code page.
        BadMarkCase {"shift_above_255", cipher2001(QStringLiteral("09") + QChar(0xFA) + QStringLiteral("xx"))},
        // A negative number lowers the code below 0.
        BadMarkCase {"shift_below_0", cipher2001(QStringLiteral("-9") + QChar(0x05) + QStringLiteral("xx"))}),
    [](const auto &p) { return std::string(p.param.name); });

// --- Connection strings ------------------------------------------------------------------

struct DecomposeCase
{
    const char *name;
    const char *text;
    const char *dataSource, *server, *database, *user, *password;
};

class Decompoe : public ::testing::TestWithParam<DecomposeCase>
{
};

TEST_P(Decompoe, FillsTheFiveParts)
{
    const DecomposeCase &c = GetParam();
    // Every output starts as "old", so the test proves that each part is overwritten, and set to
    // empty when its item is absent.
    QString ds = QStringLiteral("old"), srv = ds, db = ds, uid = ds, pwd = ds;
    // Keys match in any case. Data Source fills the first part and Server the second, and the last
    // item runs to the end of the text, spaces included. An empty string still returns true, with
    // all five parts empty.
    EXPECT_TRUE(DecompoeLigacao(QString::fromUtf8(c.text), ds, srv, db, uid, pwd));
    EXPECT_EQ(ds, QString::fromUtf8(c.dataSource));
    EXPECT_EQ(srv, QString::fromUtf8(c.server));
    EXPECT_EQ(db, QString::fromUtf8(c.database));
    EXPECT_EQ(uid, QString::fromUtf8(c.user));
    EXPECT_EQ(pwd, QString::fromUtf8(c.password));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Decompoe,
    ::testing::Values(DecomposeCase {"ole_db", "Provider=SQLOLEDB;Data Source=SRV1;Database=Prod;UID=ops", "SRV1", "",
                                     "Prod", "ops", ""},
                      DecomposeCase {"odbc_any_case", "driver=FreeTDS;server=h;uid=u;pwd=p;database=d", "", "h", "d",
                                     "u", "p"},
                      DecomposeCase {"last_item_runs_to_end", "SERVER=h;PWD=a b", "", "h", "", "", "a b"},
                      DecomposeCase {"empty", "", "", "", "", "", ""}),
    [](const auto &p) { return std::string(p.param.name); });

struct DefineCase
{
    const char *name;
    const char *text;
    const char *database;
    const char *expected;
};

class DefineBase : public ::testing::TestWithParam<DefineCase>
{
};

TEST_P(DefineBase, SetsTheDatabaseItem)
{
    const DefineCase &c = GetParam();
    // A missing item is appended as ";DATABASE=name", after surrounding spaces and a trailing
    // semicolon are trimmed. An existing item is replaced where it stands, with the key
    // upper-cased. An empty string stays empty, and a name that contains ';' (which would add an
    // item) gives an empty result.
    EXPECT_EQ(DefineBaseDados(QString::fromUtf8(c.text), QString::fromUtf8(c.database)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DefineBase,
                         ::testing::Values(DefineCase {"absent", "Provider=SQLOLEDB;Data Source=SRV1", "Docs",
                                                       "Provider=SQLOLEDB;Data Source=SRV1;DATABASE=Docs"},
                                           DefineCase {"absent_with_semicolon", " DSN=erp; ", "Docs",
                                                       "DSN=erp;DATABASE=Docs"},
                                           DefineCase {"first", "DATABASE=A;UID=u", "B", "DATABASE=B;UID=u"},
                                           DefineCase {"last_lower_case", "DSN=x;database=A", "B", "DSN=x;DATABASE=B"},
                                           DefineCase {"empty_string", "", "B", ""},
                                           DefineCase {"name_adding_an_item", "DSN=x;DATABASE=A", "B;UID=sa", ""}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(FicheiroBaseDados, ReadsDbqAndRefusesTheRest)
{
    QString file = QStringLiteral("old");
    // The DBQ item, in either case, gives the file path, and the call returns true.
    EXPECT_TRUE(FicheiroBaseDados(QStringLiteral("DBQ=C:\\dados\\base.mdb;UID=admin"), file));
    EXPECT_EQ(file, QStringLiteral("C:\\dados\\base.mdb"));
    EXPECT_TRUE(FicheiroBaseDados(QStringLiteral("Driver={Access};dbq=/d/b.mdb"), file));
    EXPECT_EQ(file, QStringLiteral("/d/b.mdb"));

    file = QStringLiteral("old");
    // With no DBQ the call returns false and also clears the output, which was set to "old"
    // beforehand.
    EXPECT_FALSE(FicheiroBaseDados(QStringLiteral("Driver=SQLite3;Database=a.db"), file));
    EXPECT_EQ(file, QString());
    // A data source that does not exist opens nothing.
    file = QStringLiteral("old");
    EXPECT_FALSE(FicheiroBaseDados(QStringLiteral("Provider=MSDASQL;Data Source=vorta_no_such_dsn"), file));
    EXPECT_EQ(file, QString());
}

// --- Probes on both engines --------------------------------------------------------------

class ConnectionProbes : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // On a skipped engine the fixture reports IsSkipped, and SetUp stops before creating any
        // table.
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("CREATE TABLE Z_Probe (Codigo INTEGER, DataExp VARCHAR(10))"));
        // Z_Keep is never dropped on purpose. The tests that pass SQL text in place of a name
        // check that it still exists.
        Db().Execute(QStringLiteral("CREATE TABLE Z_Keep (Codigo INTEGER)"));
        Db().Execute(QStringLiteral("CREATE VIEW Z_ProbeView AS SELECT Codigo FROM Z_Probe"));
    }
    // Asks whether the table has a Codigo column; here that stands in for "the table exists".
    bool Exists(const QString &name) { return ExisteCampo(QStringLiteral("Codigo"), name, Db()); }
};

TEST_P(ConnectionProbes, ExisteCampoFindsColumnsWithoutFailing)
{
    EXPECT_TRUE(ExisteCampo(QStringLiteral("DataExp"), QStringLiteral("Z_Probe"), Db()));
    // Column and table names match regardless of case.
    EXPECT_TRUE(ExisteCampo(QStringLiteral("dataexp"), QStringLiteral("z_probe"), Db()));
    EXPECT_FALSE(ExisteCampo(QStringLiteral("Nada"), QStringLiteral("Z_Probe"), Db()));
    EXPECT_FALSE(ExisteCampo(QStringLiteral("Codigo"), QStringLiteral("Z_Missing"), Db()));
    // A table name with SQL appended must be treated as a name that is not found, so the DROP is
    // never run.
    EXPECT_FALSE(ExisteCampo(QStringLiteral("Codigo"), QStringLiteral("Z_Probe; DROP TABLE Z_Keep"), Db()));
    EXPECT_TRUE(Exists(QStringLiteral("Z_Keep")));
}

TEST_P(ConnectionProbes, ApagaTabelaAndApagaVistaTellWhetherTheyRan)
{
    // Both drop routines return true only when they really dropped something; a missing object
    // gives false, not an exception.
    EXPECT_FALSE(ApagaTabela(QStringLiteral("Z_Missing"), Db()));
    EXPECT_FALSE(ApagaVista(QStringLiteral("Z_MissingView"), Db()));
    // Names are identifiers, never SQL.
    EXPECT_FALSE(ApagaTabela(QStringLiteral("Z_Missing; DROP TABLE Z_Keep"), Db()));
    EXPECT_TRUE(Exists(QStringLiteral("Z_Keep")));
    // A view is no table.
    EXPECT_FALSE(ApagaTabela(QStringLiteral("Z_ProbeView"), Db()));

    // The first drop of the view succeeds and the second finds nothing. The table can then be
    // dropped once, and it is gone afterwards.
    EXPECT_TRUE(ApagaVista(QStringLiteral("Z_ProbeView"), Db()));
    EXPECT_FALSE(ApagaVista(QStringLiteral("Z_ProbeView"), Db()));
    EXPECT_TRUE(ApagaTabela(QStringLiteral("Z_Probe"), Db()));
    EXPECT_FALSE(Exists(QStringLiteral("Z_Probe")));
    EXPECT_FALSE(ApagaTabela(QStringLiteral("Z_Probe"), Db()));
}

TEST_P(ConnectionProbes, ACallersTransactionSurvivesEveryProbe)
{
    // Every probe below fails inside an open transaction. If any of them rolled back or ended the
    // transaction, the commit would lose the inserts and the count would not be 2.
    Db().BeginTrans();
    Db().Execute(QStringLiteral("INSERT INTO Z_Keep (Codigo) VALUES (1)"));
    EXPECT_FALSE(ExisteCampo(QStringLiteral("Nada"), QStringLiteral("Z_Missing"), Db()));
    EXPECT_FALSE(ApagaTabela(QStringLiteral("Z_Missing"), Db()));
    EXPECT_FALSE(ApagaVista(QStringLiteral("Z_Missing"), Db()));
    // The drop itself fails here (DROP TABLE on a view), not only the probe before it.
    EXPECT_FALSE(ApagaTabela(QStringLiteral("Z_ProbeView"), Db()));
    EXPECT_TRUE(ApagaVista(QStringLiteral("Z_ProbeView"), Db()));
    // DataServidor is also called inside the transaction, and must leave it open as well.
    EXPECT_TRUE(DataServidor(Db()).isValid());
    Db().Execute(QStringLiteral("INSERT INTO Z_Keep (Codigo) VALUES (2)"));
    Db().CommitTrans();

    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Z_Keep")).toInt(), 2);
    // The view dropped inside the transaction stays dropped after the commit.
    EXPECT_FALSE(ApagaVista(QStringLiteral("Z_ProbeView"), Db()));
}

TEST_P(ConnectionProbes, DataServidorIsTodayOnTheServer)
{
    // The server may keep another time zone than this machine.
    const QDate server = DataServidor(Db());
    ASSERT_TRUE(server.isValid());
    // A difference of one day either way is allowed, because the server's date may differ from the
    // date on this machine.
    EXPECT_LE(std::abs(server.daysTo(QDate::currentDate())), 1);
}

TEST_P(ConnectionProbes, DataServidorReportsAFailedQuery)
{
    // The connection points at a database file that does not exist in the fixture folder.
    // DataServidor must throw DbError rather than return an invalid date.
    Connection gone(QStringLiteral("Driver=SQLite3;Database=") + Folder() + QStringLiteral("/none.db"));
    EXPECT_THROW(DataServidor(gone), DbError);
}

// --- Connection test ---------------------------------------------------------------------

// A TCP port that accepts connections and never answers: a server that hangs.
class SilentServer
{
public:
    SilentServer()
    {
        // A zeroed address leaves port 0, so bind takes a free loopback port, and getsockname then
        // reads back which port was chosen.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_fd, 4);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(m_fd); }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class ConnectionTest : public EngineTest
{
};

TEST_P(ConnectionTest, TestaLigacaoOnReachableAndUnreachableDatabases)
{
    // The fixture's own connection must pass. The failures cover an empty string, an unknown
    // driver, a missing database file and a refused port.
    EXPECT_TRUE(TestaLigacao(ConnectionText()));
    const QStringList unreachable = {
        QString(), QStringLiteral("Driver=Nope;Database=x"),
        QStringLiteral("Driver=SQLite3;Database=") + Folder() + QStringLiteral("/none.db"),
        QStringLiteral("Driver=PostgreSQL;Server=127.0.0.1;Port=1;Database=x;UID=u;PWD=p")};
    for (const QString &bad : unreachable) {
        EXPECT_FALSE(TestaLigacao(bad)) << bad.toStdString();
    }
    // Nothing was created by the test.
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/none.db")));
}

TEST_P(ConnectionTest, Cls07ConnectionReportsTheOutcome)
{
    cls07Connection test;
    // Without an argument, the time-out is 45.
    EXPECT_EQ(test.TempoLigacao(), 45);
    EXPECT_TRUE(test.ShowConnect(ConnectionText()));
    EXPECT_TRUE(test.Activa());
    EXPECT_EQ(test.MsgErro(), QStringLiteral("LIGAÇÃO ESTABELECIDA C/ SUCESSO"));

    const QString bad = QStringLiteral("Driver=PostgreSQL;Server=127.0.0.1;Port=1;Database=x;UID=u;PWD=hunter2");
    EXPECT_FALSE(test.ShowConnect(bad));
    EXPECT_FALSE(test.Activa());
    // On failure the message carries the connection string passed through ConnectionString::Mask,
    // so the password never appears in it.
    EXPECT_EQ(test.MsgErro(),
              QStringLiteral("LIGAÇÃO ESTABELECIDA N/ESTABELECIDA.\r\n(") + ConnectionString::Mask(bad) +
                  QStringLiteral(")"));
    EXPECT_FALSE(test.MsgErro().contains(QStringLiteral("hunter2")));
}

TEST_P(ConnectionTest, ShowConnectGoesThroughTheInstalledWindow)
{
    int shown = 0;
    // SetProgressShower installs a hook that applies to every instance. ShowConnect hands the
    // object to the hook, and the hook must call Connect itself for the test to run.
    cls07Connection::SetProgressShower([&shown](cls07Connection &c) {
        ++shown;
        c.Connect();
    });
    cls07Connection test;
    EXPECT_TRUE(test.ShowConnect(ConnectionText()));
    EXPECT_EQ(shown, 1);

    // A window that ends without running the test is a failed test.
    cls07Connection::SetProgressShower([](cls07Connection &) {});
    // A hook that never calls Connect gives false, and so does a hook that throws; the exception
    // does not escape ShowConnect.
    EXPECT_FALSE(test.ShowConnect(ConnectionText()));
    cls07Connection::SetProgressShower([](cls07Connection &) { throw std::runtime_error("window failed"); });
    EXPECT_FALSE(test.ShowConnect(ConnectionText()));
    // Clearing the hook brings back the default path, so later tests do not go through this
    // lambda.
    cls07Connection::SetProgressShower({});
}

VORTA_INSTANTIATE_ENGINES(ConnectionProbes);
VORTA_INSTANTIATE_ENGINES(ConnectionTest);

TEST(Cls07Connection, AHangingServerEndsAtTheGivenTimeOut)
{
    SilentServer server;
    // The constructor takes the time-out, here 2.
    cls07Connection test(2);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(test.ShowConnect(
        QStringLiteral("Driver=PostgreSQL;Server=127.0.0.1;Port=%1;Database=x;UID=u;PWD=p").arg(server.Port())));
    // The limit of 20 seconds is far below the default of 45, so passing shows that the given
    // time-out was used against a server that accepts the connection and never answers.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_FALSE(test.Activa());
}

} // namespace
