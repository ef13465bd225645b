/*
 * Tests the admin command-line tool through its Run entry point, capturing its output and error
 * lines and feeding its standard input from a list. Commands are driven end to end: init-demo
 * builds a program folder with a SQLite plant and connection files, export-listing and
 * import-listing move saved listings between plants, add-user writes a user, and create-schema
 * builds or extends the schema. EngineTest fixtures run on each engine that
 * VORTA_INSTANTIATE_ENGINES lists, taking their connection from ConnectionText; the other tests
 * work in a temporary folder.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"

#include "admin/AdminTool.h"
#include "base/cls2004MotorSQL.h"
#include "listings/ArmazemListagem.h"
#include "listings/ListagensGuardadas.h"
#include "listings/ListingsDemo.h"
#include "listings/cls2004ListaProp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "platform/system/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The tool's output and errors, with standard input made of `input`, one line per read.
struct Captured
{
    // out and err collect each line the tool writes; input is consumed from the front, one element
    // per read, and an empty list reads as an empty string.
    QStringList out, err, input;
    // The lambdas capture this, so a Captured must stay where it was built while the tool runs; a
    // copy would carry lambdas that still point at the original object.
    AdminTool tool {[this](const QString &s) { out << s; }, [this](const QString &s) { err << s; },
                    [this] { return input.isEmpty() ? QString() : input.takeFirst(); }};
};

// init-demo on a fresh folder writes plant.db and an InstMV.txt whose single CRLF-ended line
// points at the plant by a relative name.
TEST(AdminTool, InitDemoMakesAProgramFolderWithPlantAndConnectionFile)
{
    QTemporaryDir dir;
    Captured c;
    const QString folder = dir.filePath(QStringLiteral("demo"));
    ASSERT_EQ(c.tool.Run({QStringLiteral("init-demo"), folder}), 0) << c.err.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/plant.db")));
    QFile inst(folder + QStringLiteral("/InstMV.txt"));
    ASSERT_TRUE(inst.open(QIODevice::ReadOnly));
    EXPECT_EQ(inst.readAll(), QByteArray("Driver=SQLite3;Database=plant.db\r\n"));

    // A second run keeps the plant unless told otherwise.
    EXPECT_NE(c.tool.Run({QStringLiteral("init-demo"), folder}), 0);
    // Exactly one error line, and it names --force so the operator knows how to overwrite.
    ASSERT_EQ(c.err.size(), 1);
    EXPECT_TRUE(c.err.first().contains(QStringLiteral("--force")));
    EXPECT_EQ(c.tool.Run({QStringLiteral("init-demo"), QStringLiteral("--force"), folder}), 0);
    // Clears the program folder that init-demo set, so later tests start without one.
    ProgramFolder::SetPath({});
}

// Exports listing 240102 from one demo plant and imports it into another, then walks the refusals
// for an existing number, a missing listing and a file holding no definition.
TEST(AdminTool, ListingsMoveBetweenPlantsThroughAFile)
{
    QTemporaryDir dir;
    Captured c;
    const QString origem = dir.filePath(QStringLiteral("a")), destino = dir.filePath(QStringLiteral("b"));
    ASSERT_EQ(c.tool.Run({QStringLiteral("init-demo"), origem}), 0) << c.err.join(u'\n').toStdString();
    ASSERT_EQ(c.tool.Run({QStringLiteral("init-demo"), destino}), 0) << c.err.join(u'\n').toStdString();
    const QString ficheiro = dir.filePath(QStringLiteral("mapa.json"));
    ASSERT_EQ(c.tool.Run({QStringLiteral("export-listing"), QStringLiteral("--folder"), origem,
                          QStringLiteral("240102"), ficheiro}),
              0)
        << c.err.join(u'\n').toStdString();
    {
        // The block ends this Connection before the tool opens the same SQLite file again.
        Connection db(QStringLiteral("Driver=SQLite3;Database=") + destino + QStringLiteral("/plant.db"));
        db.Open();
        // Both plants were seeded alike by init-demo, so the listing is removed from the target to
        // let the first import go through without a clash.
        db.Execute(QStringLiteral("DELETE FROM Listagens WHERE NumListagem = 240102"));
    }
    ASSERT_EQ(c.tool.Run({QStringLiteral("import-listing"), QStringLiteral("--folder"), destino, ficheiro}), 0)
        << c.err.join(u'\n').toStdString();
    EXPECT_TRUE(c.out.last().contains(QStringLiteral("240102")));
    // The listing is there now: it is replaced only when asked, wherever the flag stands.
    c.err.clear();
    EXPECT_EQ(c.tool.Run({QStringLiteral("import-listing"), QStringLiteral("--folder"), destino, ficheiro}), 1);
    ASSERT_EQ(c.err.size(), 1);
    EXPECT_TRUE(c.err.first().contains(QStringLiteral("--replace"))) << c.err.first().toStdString();
    EXPECT_FALSE(c.err.first().contains(u'\n'));
    // With the flag placed after the file path, the replace is still accepted.
    ASSERT_EQ(c.tool.Run({QStringLiteral("import-listing"), QStringLiteral("--folder"), destino, ficheiro,
                          QStringLiteral("--replace")}),
              0)
        << c.err.join(u'\n').toStdString();
    // A missing listing and a file that is not a definition are refused with a reason.
    EXPECT_NE(c.tool.Run({QStringLiteral("export-listing"), QStringLiteral("--folder"), origem, QStringLiteral("7"),
                          ficheiro}),
              0);
    // Overwrites the exported file with an empty JSON object, which parses but holds no listing.
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{}");
    f.close();
    EXPECT_NE(c.tool.Run({QStringLiteral("import-listing"), QStringLiteral("--folder"), destino, ficheiro}), 0);
    EXPECT_FALSE(c.err.last().isEmpty());
    ProgramFolder::SetPath({});
}

// Runs the tool on each engine with the connection read from standard input, keeping the latest
// run's output and errors for the test to inspect.
class ImportListingTest : public EngineTest
{
protected:
    void TearDown() override
    {
        ProgramFolder::SetPath({});
        EngineTest::TearDown();
    }
    // Each call builds a fresh Captured whose only input line is the connection, which commands
    // given "-" read; out and err are replaced, not appended, by every call.
    int Run(QStringList arguments)
    {
        // The connection on standard input, as an administrator gives one with a password.
        Captured t;
        t.input << ConnectionText();
        const int rc = t.tool.Run(arguments);
        out = t.out, err = t.err;
        return rc;
    }
    // Returns the stored description and configuration of a listing, or an empty list when no row
    // has that number.
    QStringList Row(qint32 numero)
    {
        const Recordset r = Db().Query(
            QStringLiteral("SELECT DescListagem, ConfListagem FROM Listagens WHERE NumListagem = ?"), {numero});
        return r.IsEOF() ? QStringList()
                         : QStringList {r.Text(QStringLiteral("DescListagem")), r.Text(QStringLiteral("ConfListagem"))};
    }
    QStringList out, err;
};

// A plant that already holds the listing keeps its own version unless the import is told to
// replace it, and never takes a file whose report is cut: each refusal is one line, a
// non-zero exit and the stored row as it was.
TEST_P(ImportListingTest, AnExistingListingOrACutReportIsRefusedInOneLineAndNothingChanges)
{
    // Builds the schema on the empty database; every later Run reads its connection the same way.
    ASSERT_EQ(Run({QStringLiteral("create-schema"), QStringLiteral("-")}), 0) << err.join(u'\n').toStdString();
    cls2004ListaProp d;
    d.Numero = DemoListagens::MapaEncomenda;
    d.Titulo = QStringLiteral("Mapa da encomenda");
    d.Versao = QStringLiteral("1.00.0001");
    d.DATA = QDate(2026, 1, 5);
    d.cmdSQL = ScriptMapaEncomenda();
    QString erro;
    // Saves the order-map listing together with its design, so the export has a full definition to
    // write.
    ASSERT_TRUE(ListagensGuardadas::Gravar(Db(), d, DesenhoMapaEncomenda(), &erro)) << erro.toStdString();
    const QString numero = QString::number(d.Numero);
    const QString ficheiro = Folder() + QStringLiteral("/mapa.vlst");
    ASSERT_EQ(Run({QStringLiteral("export-listing"), QStringLiteral("-"), numero, ficheiro}), 0)
        << err.join(u'\n').toStdString();
    // Snapshot of the row as exported; the UPDATE below then makes a local edit, so a refused
    // import can be told apart from one that wrote.
    const QStringList exportada = Row(d.Numero);
    Db().Execute(QStringLiteral("UPDATE Listagens SET DescListagem = 'Editada aqui' WHERE NumListagem = ?"),
                 {d.Numero});
    const QStringList local = Row(d.Numero);
    // The stored definition, read back once; each cut case copies and trims its own copy.
    const ArmazemListagem inteira = *ListagensGuardadas::Ler(Db(), d.Numero);

    // motivo is a fragment that the single error line must contain for the case to pass.
    struct Caso
    {
        const char *nome;
        std::function<void(ArmazemListagem &)> cortar; // none: the whole file
        bool substituir;
        QString motivo;
    };
    const Caso casos[] = {
        {"the same number without --replace", {}, false, QStringLiteral("--replace")},
        {"three of the eleven sections and no object", [](ArmazemListagem &a) { a.Colunas.resize(3); }, true,
         QStringLiteral("3 das 11")},
        {"an object without its dimensions",
         [](ArmazemListagem &a) { a.Colunas.last().propriedades.remove(QStringLiteral("GroupPrefix")); }, true,
         QStringLiteral("medidas")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A case without cortar imports the whole exported file, and without --replace it must be
        // refused for the existing number.
        QString caminho = ficheiro;
        if (c.cortar) {
            ArmazemListagem a = inteira;
            c.cortar(a);
            // Trimmed definitions go to a separate file, so the whole export stays intact for the
            // final replace.
            caminho = Folder() + QStringLiteral("/cortada.vlst");
            QFile f(caminho);
            // Truncate ensures that a shorter second cut leaves no tail bytes from the first.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(a.ParaTexto().toUtf8());
        }
        QStringList args {QStringLiteral("import-listing"), QStringLiteral("-"), caminho};
        // Cut cases pass --replace, placed right after the command, so their refusal must come
        // from the cut itself and not from the existing number.
        if (c.substituir)
            args.insert(1, QStringLiteral("--replace"));
        EXPECT_EQ(Run(args), 1);
        ASSERT_EQ(err.size(), 1);
        EXPECT_FALSE(err.first().contains(u'\n'));
        EXPECT_TRUE(err.first().contains(c.motivo)) << err.first().toStdString();
        EXPECT_TRUE(out.isEmpty());
        // Every refusal leaves the locally edited row exactly as it was.
        EXPECT_EQ(Row(d.Numero), local);
    }

    // Asked to, the whole file replaces the local edit with the version it carries.
    ASSERT_EQ(Run({QStringLiteral("import-listing"), QStringLiteral("-"), ficheiro, QStringLiteral("--replace")}), 0)
        << err.join(u'\n').toStdString();
    // After the replace the row equals the export again, and the "Editada aqui" edit is gone.
    EXPECT_EQ(Row(d.Numero), exportada);
}

VORTA_INSTANTIATE_ENGINES(ImportListingTest);

// name becomes the generated test's suffix; arguments go to Run as given, with no standard input.
struct BadInput
{
    const char *name;
    QStringList arguments;
};

class AdminToolBadInput : public ::testing::TestWithParam<BadInput>
{
};

// Each bad command line must exit non-zero with a non-empty first error line, and no error may
// echo the password hunter2 that some cases carry.
TEST_P(AdminToolBadInput, ExitsNonZeroWithOneLineReason)
{
    Captured c;
    EXPECT_NE(c.tool.Run(GetParam().arguments), 0);
    ASSERT_FALSE(c.err.isEmpty());
    // Only the first line of the first message is checked, so a message may continue after it.
    EXPECT_FALSE(c.err.first().split(u'\n').first().isEmpty());
    EXPECT_FALSE(c.err.join(u' ').contains(QStringLiteral("hunter2")));
}

// The name lambda turns each case's name into its test name, which GoogleTest requires to be
// distinct and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdminToolBadInput,
    ::testing::Values(
        BadInput {"no_command", {}}, BadInput {"unknown_command", {QStringLiteral("frobnicate")}},
        BadInput {"create_schema_without_string", {QStringLiteral("create-schema")}},
        BadInput {"unknown_driver", {QStringLiteral("create-schema"), QStringLiteral("Driver=Nope;PWD=hunter2")}},
        BadInput {"unreachable_server",
                  {QStringLiteral("create-schema"),
                   QStringLiteral("Driver=PostgreSQL;Server=127.0.0.1;Port=1;Database=x;UID=u")}},
        BadInput {"password_on_the_command_line",
                  {QStringLiteral("create-schema"),
                   QStringLiteral("Driver=PostgreSQL;Server=db;Database=x;UID=u;Password=hunter2")}},
        BadInput {"add_user_password_on_the_command_line",
                  {QStringLiteral("add-user"), QStringLiteral("Driver=PostgreSQL;Server=db;PWD=hunter2"),
                   QStringLiteral("ANA"), QStringLiteral("Ana"), QStringLiteral("0")}},
        BadInput {"folder_without_key_file",
                  {QStringLiteral("create-schema"), QStringLiteral("--folder"), QStringLiteral("/nonexistent/folder")}},
        BadInput {"folder_flag_without_folder", {QStringLiteral("create-schema"), QStringLiteral("--folder")}},
        BadInput {"init_demo_without_folder", {QStringLiteral("init-demo")}}),
    [](const auto &p) { return std::string(p.param.name); });

} // namespace

namespace {

// Besides CFGVORTA.txt, init-demo seeds users, work stations and one Config row, and adds an
// expedicao terminal folder that shares the parent's plant.
TEST(AdminTool, InitDemoSeedsThePlantThroughTheSystemsClasses)
{
    QTemporaryDir dir;
    Captured c;
    ASSERT_EQ(c.tool.Run({QStringLiteral("init-demo"), dir.path()}), 0) << c.err.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("CFGVORTA.txt"))));
    Connection db(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("plant.db")));
    // Users and work stations are lower bounds; Config must hold exactly one row.
    EXPECT_GE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 3);
    EXPECT_GE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPT")).toInt(), 4);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Config")).toInt(), 1);
    // The shipping terminal's folder: EXPED ships what EMBAL packs, on the same plant.
    QFile cfg(dir.filePath(QStringLiteral("expedicao/CFGVORTA.txt")));
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    const QByteArray texto = cfg.readAll();
    EXPECT_TRUE(texto.contains("EXPP=1")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("CODE=EMBAL")) << texto.toStdString();
    QFile inst(dir.filePath(QStringLiteral("expedicao/InstMV.txt")));
    ASSERT_TRUE(inst.open(QIODevice::ReadOnly));
    // Trimmed, so the check holds whatever line ending the file has; ../plant.db makes both
    // folders open one plant.
    EXPECT_EQ(inst.readAll().trimmed(), QByteArray("Driver=SQLite3;Database=../plant.db"));
    ProgramFolder::SetPath({});
}

TEST(AdminTool, AddUserReadsThePasswordFromInputAndNeverStoresItInClear)
{
    QTemporaryDir dir;
    QStringList out, err;
    QString input = QStringLiteral("s3gr3do\n");
    // The input hands out its whole text once and empty strings afterwards, so only the first
    // add-user finds a password.
    AdminTool tool([&](const QString &s) { out << s; }, [&](const QString &s) { err << s; },
                   [&] { return std::exchange(input, QString()); });
    ASSERT_EQ(tool.Run({QStringLiteral("init-demo"), dir.path()}), 0) << err.join(u'\n').toStdString();
    const QString cs = QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("plant.db"));
    // The code is given as lowercase zeca and is found below as ZECA, so the stored code is upper
    // case.
    ASSERT_EQ(tool.Run({QStringLiteral("add-user"), cs, QStringLiteral("zeca"), QStringLiteral("José Silva"),
                        QStringLiteral("0"), QStringLiteral("443,445,452")}),
              0)
        << err.join(u'\n').toStdString();
    Connection db(cs);
    const Recordset rs = db.Query(QStringLiteral("SELECT * FROM Users WHERE CodUsr = 'ZECA'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    // Every column of the new row is searched, ignoring case, for the password text.
    for (const QString &field : rs.FieldNames())
        EXPECT_FALSE(rs.Text(field).contains(QStringLiteral("s3gr3do"), Qt::CaseInsensitive)) << field.toStdString();

    // Nothing left on the input: refused, nothing written.
    EXPECT_NE(tool.Run({QStringLiteral("add-user"), cs, QStringLiteral("OUTRO"), QStringLiteral("Outro"),
                        QStringLiteral("0")}),
              0);
    // The second run found no password on input and so wrote no OUTRO row.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE CodUsr = 'OUTRO'")).toInt(), 0);
    // A taken code is refused with a reason.
    input = QStringLiteral("x\n");
    // The input is refilled so this run is refused for the taken code rather than for a missing
    // password.
    EXPECT_NE(tool.Run({QStringLiteral("add-user"), cs, QStringLiteral("ZECA"), QStringLiteral("Outro"),
                        QStringLiteral("0")}),
              0);
    ProgramFolder::SetPath({});
}

// A schema that fails half way (here an index name already taken, as a full disk fails a
// later table) leaves no table of it behind, says which table failed, and a second run
// after the cause is gone makes the whole schema.
class CreateSchemaTest : public EngineTest
{
protected:
    // Counts user tables other than Stray; on SQLite the internal sqlite_ tables are left out, and
    // elsewhere only the current schema counts, with the name lowered before comparing.
    int TablesBesidesStray()
    {
        const QString sql = Engine() == TestEngine::SQLite
            ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name <> 'Stray' "
                             "AND name NOT LIKE 'sqlite_%'")
            : QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                             "AND LOWER(table_name) <> 'stray'");
        return Db().Scalar(sql).toInt();
    }
};

TEST_P(CreateSchemaTest, AFailureHalfWayLeavesNoTableAndNamesTheTable)
{
    // Stray takes the name IX_Layout_Form first, so the run fails when it reaches the Layout
    // table.
    Db().Execute(QStringLiteral("CREATE TABLE Stray (a INT)"));
    Db().Execute(QStringLiteral("CREATE INDEX IX_Layout_Form ON Stray (a)"));
    Captured c;
    EXPECT_EQ(c.tool.Run({QStringLiteral("create-schema"), ConnectionText()}), 1);
    ASSERT_EQ(c.err.size(), 1);
    EXPECT_TRUE(c.err.first().startsWith(QStringLiteral("cannot create table Layout: ")))
        << c.err.first().toStdString();
    EXPECT_TRUE(c.out.isEmpty());
    // Zero means every table the failed run made before Layout was removed again.
    EXPECT_EQ(TablesBesidesStray(), 0);

    Db().Execute(QStringLiteral("DROP TABLE Stray"));
    Captured again;
    ASSERT_EQ(again.tool.Run({QStringLiteral("create-schema"), ConnectionText()}), 0)
        << again.err.join(u'\n').toStdString();
    // The success line's count must equal the tables now present, so it counts every table the
    // second run made.
    EXPECT_EQ(again.out, QStringList {QStringLiteral("created %1 tables").arg(TablesBesidesStray())});
}

// A plant's database made before the shipping date and the direct-send index: create-schema
// gives the existing table both and says so, and the shipping list's advice holds.
TEST_P(CreateSchemaTest, AnOlderDatabaseGainsTheColumnsAndIndexesAddedSince)
{
    Captured first;
    ASSERT_EQ(first.tool.Run({QStringLiteral("create-schema"), ConnectionText()}), 0)
        << first.err.join(u'\n').toStdString();
    // Dropping this index and WorkPeca.DataExp makes the database look like one created before
    // they were added.
    Db().Execute(QStringLiteral("DROP INDEX IX_WorkPeca_Origem"));
    Db().Execute(QStringLiteral("ALTER TABLE WorkPeca DROP COLUMN DataExp"));

    Captured again;
    ASSERT_EQ(again.tool.Run({QStringLiteral("create-schema"), ConnectionText()}), 0)
        << again.err.join(u'\n').toStdString();
    // A second run creates no table, then lists each added column as Table.Column and each added
    // index by name, all on one line.
    EXPECT_EQ(again.out,
              QStringList({QStringLiteral("created 0 tables"),
                           QStringLiteral("added to existing tables: WorkPeca.DataExp, IX_WorkPeca_Origem")}));
    // The engine helper confirms that both the column and the index now exist.
    const cls2004MotorSQL m = cls2004MotorSQL::For(Db());
    EXPECT_TRUE(m.ColumnExists(Db(), QStringLiteral("WorkPeca"), QStringLiteral("DataExp")));
    EXPECT_TRUE(m.IndexExists(Db(), QStringLiteral("IX_WorkPeca_Origem")));
}

VORTA_INSTANTIATE_ENGINES(CreateSchemaTest);

} // namespace

// init-demo stores two Layout rows for user ACMV, one for form 305001 and one for form 305010.
TEST(AdminTool, InitDemoWritesTheSystemViewsOfTheGroupLists)
{
    QTemporaryDir dir;
    Captured c;
    ASSERT_EQ(c.tool.Run({QStringLiteral("init-demo"), dir.path()}), 0) << c.err.join(u'\n').toStdString();
    Connection db(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("plant.db")));
    EXPECT_EQ(
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Layout WHERE CodUsr = 'ACMV' AND IdForm IN (305001, 305010)"))
            .toInt(),
        2);
    ProgramFolder::SetPath({});
}
