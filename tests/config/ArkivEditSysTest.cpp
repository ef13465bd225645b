/*
 * Tests ClsArkivEditSys, once for each engine. It fetches stored drawings, documents, templates
 * and versions, writes them to temporary files, opens them through the desktop, and records
 * versions. The fixture wires the SQL motor into ClsArkivTabelas and that into the editor, and
 * makes the test folder the editor's temporary folder; temporary files are written only inside
 * that folder and are listed in FicheirosTemporarios for RemoveAllFiles. The helpers insert rows
 * directly, zipped or not. ShowDrawing follows the screens' path: GetDocumento, then
 * EditarDocumento writing a read-only file. ShellOpen's starter is faked where programs would be
 * launched, and TearDown resets it.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"

#include "config/ArkivSchema.h"
#include "config/ArkivVersaoSchema.h"
#include "config/ClsArkivEditSys.h"
#include "config/ClsArkivTabelas.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/system/ShellOpen.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Binary content (a NUL inside): its length is the literal's, never a number typed beside it.
const char PdfBytes[] = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n\xff\xfe\x00\x01 trailer\n";
// sizeof counts the literal's closing NUL, hence the minus 1; a strlen-based length would stop at
// the embedded NUL.
const QByteArray Pdf(PdfBytes, sizeof PdfBytes - 1);

// The document store either in a store database of its own ("Docs": an attached file on
// SQLite, a schema on PostgreSQL) or in the ERP database itself.
class ArkivEditSysTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        motor.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        // The editor reaches table names only through tabelas, which builds them through motor, so
        // both must be set before any fetch.
        tabelas.setMotor(&motor);
        edit.setTArkiv(&tabelas);
        edit.setDirTmp(Folder()); // as the screens do: the program folder of this test
    }
    void TearDown() override
    {
        // An empty starter restores normal launching, so one test's fake cannot leak into the
        // next.
        ShellOpen::SetStarter({});
        EngineTest::TearDown();
    }

    void UseErpDatabase()
    {
        SchemaCatalogue catalogue;
        AddArkivTables(catalogue);
        AddArkivVersaoTables(catalogue);
        catalogue.Create(Db(), motor);
    }
    void UseSeparateStore()
    {
        CriaBaseArkiv(ConnectionText(), QStringLiteral("Docs"));
        tabelas.setBD(QStringLiteral("Docs"));
    }

    qint32 AddDrawing(const QVariant &content, int zip)
    {
        // The store link is made on the test connection before inserting, so Desenhos() resolves
        // for the separate store too.
        ClsArkivTabelas::LigaArkiv(Db(), tabelas.BD());
        // InsertReturningId returns the new IdGLin; zip 1 marks the content as an archive to
        // unpack on reading.
        return qint32(Db().InsertReturningId(QStringLiteral("INSERT INTO ") + tabelas.Desenhos() +
                                                 QStringLiteral(" (NomeGLin, ObjGLin, ZipObjGLin) VALUES ('d', ?, ?)"),
                                             {content, zip}, QStringLiteral("IdGLin")));
    }
    qint32 AddDocument(const QByteArray &content)
    {
        return qint32(Db().InsertReturningId(QStringLiteral("INSERT INTO ") + tabelas.Arquivo() +
                                                 QStringLiteral(" (ObjArkiv, ZipArkiv) VALUES (?, 0)"),
                                             {content}, QStringLiteral("IdArkiv")));
    }
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    static QByteArray Zipped(const QByteArray &bytes, const QString &member)
    {
        QByteArray archive;
        EXPECT_TRUE(ZipArchive::Pack(member, bytes, archive));
        return archive;
    }
    QStringList FilesInFolder() const
    {
        // The pattern matches both DOC_TMP_ and TMP_PRD_ names, sorted by name, so tests can
        // compare exact lists.
        return QDir(Folder()).entryList({QStringLiteral("*TMP_*")}, QDir::Files, QDir::Name);
    }
    // The screens' road: fetch the drawing and write it read-only for the viewer.
    bool ShowDrawing(qint32 id, QByteArray &bytes)
    {
        if (!edit.GetDocumento(Db(), ClsArkivEditSys::TipoDesenho, id, bytes, false, false))
            return false;
        // If either step fails, Mensagem holds the reason and false is returned.
        return edit.EditarDocumento(true, true, PdfName(id), bytes, false, true, false);
    }
    QString PdfName(qint32 id) const { return QDir(Folder()).filePath(QStringLiteral("DOC_TMP_%1.pdf").arg(id)); }
    static QByteArray Read(const QString &file)
    {
        QFile f(file);
        // A marker text instead of empty bytes keeps a missing file from equalling empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    cls2004MotorSQL motor;
    // Declared after motor, which it points to, so motor is built first.
    ClsArkivTabelas tabelas {&motor};
    ClsArkivEditSys edit;
};

TEST_P(ArkivEditSysTest, PlainAndZippedDrawingsReachTheViewerFileReadOnly)
{
    UseSeparateStore();
    const qint32 plain = AddDrawing(Pdf, 0);
    const qint32 zipped = AddDrawing(Zipped(Pdf, QStringLiteral("planta.pdf")), 1);

    for (qint32 id : {plain, zipped}) {
        QByteArray bytes;
        ASSERT_TRUE(ShowDrawing(id, bytes)) << edit.Mensagem().toStdString();
        EXPECT_EQ(bytes, Pdf);
        EXPECT_EQ(Read(PdfName(id)), Pdf);
        // The written copy lacks owner-write permission.
        EXPECT_FALSE(QFile::permissions(PdfName(id)) & QFile::WriteOwner);
    }
    // The zipped drawing went through its archive and unpacked item, both registered.
    EXPECT_EQ(
        FilesInFolder(),
        (QStringList {QStringLiteral("DOC_TMP_%1.pdf").arg(plain), QStringLiteral("DOC_TMP_%1.pdf").arg(zipped),
                      QStringLiteral("TMP_PRD_%1.txt").arg(zipped), QStringLiteral("TMP_PRD_%1.zip").arg(zipped)}));
    EXPECT_EQ(edit.FicheirosTemporarios().size(), 4);

    // RemoveAllFiles must also delete the read-only copies.
    edit.RemoveAllFiles();
    EXPECT_TRUE(FilesInFolder().isEmpty()) << FilesInFolder().join(' ').toStdString();
}

TEST_P(ArkivEditSysTest, SecondFetchRewritesTheReadOnlyFileAndRegistersItOnce)
{
    UseErpDatabase();
    const qint32 id = AddDrawing(QByteArray("first version, rather long"), 0);
    QByteArray bytes;
    ASSERT_TRUE(ShowDrawing(id, bytes)) << edit.Mensagem().toStdString();
    // The new content is shorter, so reading exactly "second" shows that the read-only file was
    // rewritten as a whole, not partly overwritten.
    Db().Execute(QStringLiteral("UPDATE ArkivLinha SET ObjGLin = ? WHERE IdGLin = ?"), {QByteArray("second"), id});
    ASSERT_TRUE(ShowDrawing(id, bytes)) << edit.Mensagem().toStdString();
    EXPECT_EQ(Read(PdfName(id)), QByteArray("second"));
    EXPECT_FALSE(QFile::permissions(PdfName(id)) & QFile::WriteOwner);
    // A name differing only in case is the same entry, overwritten by the newest spelling.
    edit.AddToDelete(PdfName(id).replace(QStringLiteral("DOC_TMP_"), QStringLiteral("doc_tmp_")));
    EXPECT_EQ(edit.FicheirosTemporarios(),
              QStringList {PdfName(id).replace(QStringLiteral("DOC_TMP_"), QStringLiteral("doc_tmp_"))});
}

TEST_P(ArkivEditSysTest, UnknownIdIsRefusedWithItsMessageAndWritesNothing)
{
    UseSeparateStore();
    QByteArray bytes("kept");
    // 4711 is an id never inserted.
    EXPECT_FALSE(ShowDrawing(4711, bytes));
    EXPECT_EQ(edit.Mensagem(), QStringLiteral("Documento/Anexo não encontrado"));
    // On failure the caller's buffer keeps its content and no file is written.
    EXPECT_EQ(bytes, QByteArray("kept"));
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_P(ArkivEditSysTest, ZipFlagOtherThanOneAndNullContent)
{
    UseErpDatabase();
    const QByteArray archive = Zipped(Pdf, QStringLiteral("x.txt"));
    struct Case
    {
        int flag;
        bool ignora, last;
        bool unpacked;
    };
    // Each row gives the flag, ignora, last and whether the bytes come back unpacked: flag 1 alone
    // unpacks, flags 2, -1 and 0 keep the archive, ignora with last unpacks a flag-0 row, and
    // ignora without last returns a flag-1 row as stored.
    const Case cases[] = {{2, false, false, false}, {-1, false, false, false}, {0, false, false, false},
                          {1, false, false, true},  {0, true, true, true},     {1, true, false, false}};
    for (const Case &c : cases) {
        const qint32 id = AddDrawing(archive, c.flag);
        QByteArray bytes;
        ASSERT_TRUE(edit.GetDocumento(Db(), ClsArkivEditSys::TipoDesenho, id, bytes, c.ignora, c.last))
            << c.flag << " " << edit.Mensagem().toStdString();
        EXPECT_EQ(bytes, c.unpacked ? Pdf : archive) << "flag " << c.flag << " ignora " << c.ignora;
    }
    // Templates have no flag: stored as they are unless the caller says otherwise.
    const qint32 modelo = qint32(Db().InsertReturningId(
        QStringLiteral("INSERT INTO ArkivModelo (ObjModelo) VALUES (?)"), {archive}, QStringLiteral("IdModelo")));
    QByteArray bytes;
    // Kind 9 is the one used here for the ArkivModelo row; with both options false the archive
    // comes back as stored, and with both true it is unpacked.
    ASSERT_TRUE(edit.GetDocumento(Db(), 9, modelo, bytes, false, false));
    EXPECT_EQ(bytes, archive);
    ASSERT_TRUE(edit.GetDocumento(Db(), 9, modelo, bytes, true, true)) << edit.Mensagem().toStdString();
    EXPECT_EQ(bytes, Pdf);

    // A NULL blob reads as empty bytes, replacing what the buffer held before.
    const qint32 vazio = AddDrawing(QVariant(QMetaType(QMetaType::QByteArray)), 0);
    bytes = "old";
    ASSERT_TRUE(edit.GetDocumento(Db(), ClsArkivEditSys::TipoDesenho, vazio, bytes, false, false));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_P(ArkivEditSysTest, BrokenArchiveAndMissingTableNamesFailWithReadMessage)
{
    UseErpDatabase();
    const qint32 id = AddDrawing(QByteArray("not an archive"), 1);
    QByteArray bytes;
    // Content flagged as zipped that is not an archive fails with the read message.
    EXPECT_FALSE(edit.GetDocumento(Db(), ClsArkivEditSys::TipoDesenho, id, bytes, false, false));
    EXPECT_TRUE(edit.Mensagem().startsWith(QStringLiteral("FALHA A LER FICHEIRO:"))) << edit.Mensagem().toStdString();

    // An editor with no ClsArkivTabelas set fails with the same message instead of returning
    // content.
    ClsArkivEditSys semTabelas;
    EXPECT_FALSE(semTabelas.GetDocumento(Db(), ClsArkivEditSys::TipoDesenho, id, bytes, false, false));
    EXPECT_TRUE(semTabelas.Mensagem().startsWith(QStringLiteral("FALHA A LER FICHEIRO:")));
}

TEST_P(ArkivEditSysTest, RemoveAllFilesGoesOnPastMissingFiles)
{
    QStringList names;
    for (const char *n : {"TMP_DOC_1.txt", "TMP_DOC_2.txt", "TMP_DOC_3.txt"}) {
        names << QDir(Folder()).filePath(QString::fromLatin1(n));
        ASSERT_TRUE(edit.WriteFicheiro(names.last(), "x", true)) << edit.Mensagem().toStdString();
    }
    // The first file is made writable again and deleted behind the editor's back, so
    // RemoveAllFiles meets a registered file that is missing.
    QFile::setPermissions(names[0], QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::remove(names[0]));
    edit.RemoveAllFiles();
    EXPECT_TRUE(FilesInFolder().isEmpty());
    edit.RemoveAllFiles(); // everything missing now: nothing to complain about
    // All three names stay registered after removal, so RemoveAllFiles deletes the files without
    // clearing the list.
    EXPECT_EQ(edit.FicheirosTemporarios(), names);
}

TEST_P(ArkivEditSysTest, TemporaryFilesOutsideTheProgramFolderAreRefused)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("precious.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // Writing outside the temporary folder is refused with the write message, and the existing
    // file keeps its content.
    EXPECT_FALSE(edit.WriteFicheiro(victim, "overwritten", false));
    EXPECT_TRUE(edit.Mensagem().startsWith(QStringLiteral("FALHA AO GRAVAR FICHEIRO:")));
    // A path that climbs out of the folder with .. is refused by EditarDocumento too.
    EXPECT_FALSE(edit.EditarDocumento(true, true, QDir(Folder()).filePath(QStringLiteral("../DOC_TMP_1.pdf")), "x",
                                      false, true, false));
    EXPECT_TRUE(edit.Mensagem().startsWith(QStringLiteral("FALHA GRAVE A EDITAR FICHEIRO\r\n(")));
    // A file registered from outside the folder is neither deleted nor kept in the list.
    edit.AddToDelete(victim);
    edit.RemoveAllFiles();
    EXPECT_EQ(Read(victim), QByteArray("keep me"));
    EXPECT_TRUE(edit.FicheirosTemporarios().isEmpty());
}

TEST_P(ArkivEditSysTest, VersionsAreNumberedPerDocumentAndKeepTheirContent)
{
    UseErpDatabase();
    const qint32 doc = AddDocument(Pdf);
    const qint32 other = AddDocument("other");
    // Versions are numbered per document: the other document's only version is 1, while doc's run
    // from 1 to 4.
    ASSERT_TRUE(edit.Versionar(Db(), other, false, QStringLiteral("pdf"), QString())) << edit.Mensagem().toStdString();
    ASSERT_TRUE(edit.Versionar(Db(), doc, false, QStringLiteral("pdf"), QStringLiteral("primeira")))
        << edit.Mensagem().toStdString();
    // Only the last call, with i == 2, asks for the version to be stored zipped.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(edit.Versionar(Db(), doc, i == 2, QStringLiteral("pdf"), QString()))
            << edit.Mensagem().toStdString();

    Recordset rs =
        Db().Query(QStringLiteral("SELECT IdVersao, NumVersao, ZipObjVersao, ObsVersao, TipoObjVersao, DtVersao, "
                                  "ControloHora, ControloUser FROM ArkivVersao WHERE IdArkiv = ? ORDER BY IdVersao"),
                   {doc});
    QList<qint64> numbers;
    for (; !rs.IsEOF(); rs.MoveNext())
        numbers << rs.Int(QStringLiteral("NumVersao"));
    EXPECT_EQ(numbers, (QList<qint64> {1, 2, 3, 4}));
    rs.MoveFirst();
    EXPECT_EQ(rs.Text(QStringLiteral("ObsVersao")), QStringLiteral("primeira"));
    EXPECT_EQ(rs.Text(QStringLiteral("TipoObjVersao")), QStringLiteral("pdf"));
    // The date is stored as a 10-character text and the hour as a 5-character one.
    EXPECT_EQ(rs.Text(QStringLiteral("DtVersao")).size(), 10);
    EXPECT_EQ(rs.Text(QStringLiteral("ControloHora")).size(), 5);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT NumVersao FROM ArkivVersao WHERE IdArkiv = ?"), {other}).toInt(), 1);

    // The last one is stored zipped, and comes back as the document through the version kind.
    rs.Move(3);
    EXPECT_EQ(rs.Int(QStringLiteral("ZipObjVersao")), 1);
    QByteArray bytes;
    // TipoVersao reads the row by IdVersao and unpacks the zipped copy back to the original bytes.
    ASSERT_TRUE(edit.GetDocumento(Db(), ClsArkivEditSys::TipoVersao, qint32(rs.Int(QStringLiteral("IdVersao"))), bytes,
                                  false, false))
        << edit.Mensagem().toStdString();
    EXPECT_EQ(bytes, Pdf);
    // Move(0) returns to the first, unzipped version, which must give the same bytes.
    rs.Move(0);
    ASSERT_TRUE(edit.GetDocumento(Db(), ClsArkivEditSys::TipoVersao, qint32(rs.Int(QStringLiteral("IdVersao"))), bytes,
                                  false, false));
    EXPECT_EQ(bytes, Pdf);
}

TEST_P(ArkivEditSysTest, VersionThatCannotBePackedIsRolledBack)
{
    UseErpDatabase();
    const qint32 doc = AddDocument(Pdf);
    QTemporaryDir outside;
    edit.setDirTmp(outside.path()); // packing needs a temporary file, refused there
    EXPECT_FALSE(edit.Versionar(Db(), doc, true, QStringLiteral("pdf"), QString()));
    EXPECT_TRUE(edit.Mensagem().startsWith(QStringLiteral("FALHA COMPRIMIR FICHEIRO:")))
        << edit.Mensagem().toStdString();
    // The failed pack leaves no ArkivVersao row and no open transaction, so the insert was rolled
    // back.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM ArkivVersao")).toInt(), 0);
    EXPECT_FALSE(Db().InTransaction());

    // An unknown document id fails with the not-found message and no version is made.
    EXPECT_FALSE(edit.Versionar(Db(), 999, false, QStringLiteral("pdf"), QString()));
    EXPECT_EQ(edit.Mensagem(), QStringLiteral("Documento/Anexo não encontrado"));
}

TEST_P(ArkivEditSysTest, OpeningGoesToTheDesktopProgramAndFailuresGetTheirText)
{
    QStringList started;
    bool starts = true;
    // The fake records each launch as program and arguments and returns starts, so the test
    // chooses whether the desktop launch succeeds.
    ShellOpen::SetStarter([&](const QString &program, const QStringList &args) {
        started << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        return starts;
    });
    const QString file = QDir(Folder()).filePath(QStringLiteral("DOC_TMP_5.pdf"));
    ASSERT_TRUE(edit.EditarDocumento(true, true, file, Pdf, false, true, true)) << edit.Mensagem().toStdString();
    ASSERT_TRUE(edit.EditarDocumento(false, false, file, {}, true, false, true));
    // The first call opens the file with xdg-open; the second launches lp, the print command, for
    // the same file.
    EXPECT_EQ(started, (QStringList {QStringLiteral("xdg-open ") + file, QStringLiteral("lp ") + file}));

    starts = false;
    // When the starter fails, the message says no application is associated; a missing file gets a
    // message of its own.
    EXPECT_FALSE(edit.EditarDocumento(false, false, file, {}, false, false, true));
    EXPECT_EQ(edit.Mensagem(), QStringLiteral("Não existe nenhuma aplicação associada a este tipo de ficheiro."));
    EXPECT_FALSE(edit.EditarDocumento(false, false, file + QStringLiteral(".gone"), {}, false, false, true));
    EXPECT_EQ(edit.Mensagem(), QStringLiteral("O ficheiro indicado não foi encontrado."));
    // With the final argument false, the call returns true even for a path that does not exist.
    EXPECT_TRUE(edit.EditarDocumento(false, false, QStringLiteral("/no/such/file"), {}, false, false, false));

    // MensagemShell maps 32 to a text of its own; codes without one, such as 1 or -4, get a
    // generic text with the number.
    EXPECT_EQ(ClsArkivEditSys::MensagemShell(32),
              QStringLiteral("A DLL especificada ou necessária não foi encontrada."));
    EXPECT_EQ(ClsArkivEditSys::MensagemShell(1), QStringLiteral("Erro nº 1: Falha ao carregar o ficheiro."));
    EXPECT_EQ(ClsArkivEditSys::MensagemShell(-4), QStringLiteral("Erro nº -4: Falha ao carregar o ficheiro."));
}

TEST_P(ArkivEditSysTest, ExportAndZipHelpers)
{
    UseErpDatabase();
    const qint32 id = AddDrawing(Zipped(Pdf, QStringLiteral("a")), 1);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("planta.pdf"));
    // Export writes the unpacked content to a path outside the program folder and does not
    // register it for removal.
    ASSERT_TRUE(edit.ExportDocumento(Db(), ClsArkivEditSys::TipoDesenho, id, target)) << edit.Mensagem().toStdString();
    EXPECT_EQ(Read(target), Pdf);
    EXPECT_FALSE(edit.FicheirosTemporarios().contains(target));

    QByteArray bytes("abc");
    // With the first argument false nothing is packed and the bytes stay; with true they become an
    // archive whose single member is TMP_VER_1.txt, after the id 1.
    EXPECT_FALSE(edit.GeraFicheiroZip(false, 1, 0, bytes));
    EXPECT_EQ(bytes, QByteArray("abc"));
    ASSERT_TRUE(edit.GeraFicheiroZip(true, 1, 0, bytes));
    QByteArray back;
    ASSERT_TRUE(ZipArchive::Unpack(bytes, QStringLiteral("TMP_VER_1.txt"), back));
    EXPECT_EQ(ZipArchive::MemberNames(bytes), QStringList {QStringLiteral("TMP_VER_1.txt")});
    EXPECT_EQ(back, QByteArray("abc"));

    // ReadFicheiroZip reads the file and packs it under TMP_PRD_8.txt, after the id 8, for the
    // drawing kind.
    ASSERT_TRUE(edit.ReadFicheiroZip(true, 8, ClsArkivEditSys::TipoDesenho, target, bytes));
    EXPECT_EQ(ZipArchive::MemberNames(bytes), QStringList {QStringLiteral("TMP_PRD_8.txt")});
    EXPECT_FALSE(edit.ReadFicheiroZip(true, 8, 0, target + QStringLiteral(".none"), bytes));
    // The reason in the terminal's words, whatever language the machine runs in.
    EXPECT_EQ(edit.Mensagem(), QStringLiteral("FALHA AO LER FICHEIRO:o ficheiro ou a pasta não existe"));
}

// Runs every test above once for each supported engine.
VORTA_INSTANTIATE_ENGINES(ArkivEditSysTest);

} // namespace
