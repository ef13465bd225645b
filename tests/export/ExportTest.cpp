#include "MailAttachment.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "export/ExportacaoDocumento.h"
#include "export/VerificacaoComponentes.h"
#include "mail/Cls07Email.h"
#include "mail/ProgramaCorreio.h"
#include "platform/system/FileIdentity.h"
#include "platform/system/ProgramFolder.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <poppler-qt6.h>
#include <zip.h>

#include <gtest/gtest.h>

namespace {

// A page with a row of two cells: "Página n" and "Linha n", n counted from 1.
report::Page TwoCellPage(int i)
{
    report::Page page;
    for (int c = 0; c < 2; ++c) {
        report::PageItem item;
        item.rect = QRectF(1000 + c * 3000, 1000, 2800, 300);
        item.text = (c == 0 ? QStringLiteral("Página %1") : QStringLiteral("Linha %1")).arg(i + 1);
        item.font = report::DefaultFont();
        page.items.append(item);
    }
    return page;
}

report::ReportDocument FivePages()
{
    report::ReportDocument doc;
    doc.caption = QStringLiteral("Mapa");
    doc.paperSize = QSizeF(11906, 16838);
    for (int i = 0; i < 5; ++i)
        doc.pages.append(TwoCellPage(i));
    return doc;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A member of a ZIP file read with libzip itself.
QByteArray ZipMember(const QString &path, const char *member)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(z, member, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(z, member, 0)) {
            data.resize(qsizetype(st.size));
            data.resize(qsizetype(std::max<zip_int64_t>(0, zip_fread(f, data.data(), st.size))));
            zip_fclose(f);
        }
    }
    zip_close(z);
    return data;
}

QStringList PdfTexts(const QString &path)
{
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    QStringList pages;
    if (!pdf)
        return pages;
    for (int p = 0; p < pdf->numPages(); ++p)
        pages << pdf->page(p)->text(QRectF()).simplified();
    return pages;
}

class Export : public ::testing::Test
{
protected:
    // The program folder is `dir`; exports go to its export folder, and folders of their own
    // in the temporary folder are allowed as an administrator allows a stick's.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ProgramFolder::SetPath(dir.path());
        ASSERT_TRUE(CriaPastaExportacao());
        PoliticaExportacao::Define({QStringList {QDir::tempPath()}});
    }
    void TearDown() override
    {
        DefineExecutorComando({});
        PoliticaExportacao::Define({});
        ProgramFolder::SetPath({});
    }
    QString Path(const QString &name) const { return QDir(PastaExportacao()).filePath(name); }
    // The mail program's commands land in `sent` instead of running.
    void RecordMail()
    {
        DefineExecutorComando([this](const ComandoCorreio &c, QString *) {
            sent << c;
            return true;
        });
    }
    ExportacaoDocumento Run(const QString &kind, const QString &file, PaginasExportar which, double first = 0,
                            double last = 0, qint32 current = 0, bool zip = false, Cls07Email *mail = nullptr,
                            bool *ok = nullptr)
    {
        ExportacaoDocumento e;
        e.TipoExport = kind;
        e.CaminhoExportacao = Path(file);
        e.NomeExportacao = file;
        const bool done = e.ExecutarExportacao(FivePages(), which, first, last, current, zip, mail);
        if (ok)
            *ok = done;
        return e;
    }
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    QList<ComandoCorreio> sent;
};

} // namespace

TEST_F(Export, EveryKindReadsBackWithThePagesOfTheRange)
{
    bool ok = false;
    Run(QStringLiteral("pdf"), QStringLiteral("Mapa.pdf"), PaginasExportar::Intervalo, 2, 4, 0, false, nullptr, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(PdfTexts(Path(QStringLiteral("Mapa.pdf"))),
              (QStringList {QStringLiteral("Página 2 Linha 2"), QStringLiteral("Página 3 Linha 3"),
                            QStringLiteral("Página 4 Linha 4")}));

    Run(QStringLiteral("EXCEL"), QStringLiteral("Mapa.xlsx"), PaginasExportar::Actual, 0, 0, 3);
    const QString strings = QString::fromUtf8(ZipMember(Path(QStringLiteral("Mapa.xlsx")), "xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>Página 3</t>"))) << strings.toStdString();
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>Linha 3</t>")));
    EXPECT_FALSE(strings.contains(QStringLiteral("Página 2")));
    const QByteArray sheet = ZipMember(Path(QStringLiteral("Mapa.xlsx")), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("r=\"A1\"") && sheet.contains("r=\"B1\"")) << sheet.toStdString();

    Run(QStringLiteral("HTML"), QStringLiteral("Mapa.html"), PaginasExportar::Todas);
    const QString html = QString::fromUtf8(ReadAll(Path(QStringLiteral("Mapa.html"))));
    EXPECT_TRUE(html.contains(QStringLiteral("Página 1")) && html.contains(QStringLiteral("Linha 5")));

    Run(QStringLiteral("RTF"), QStringLiteral("Mapa.rtf"), PaginasExportar::Intervalo, 5, 5);
    const QByteArray rtf = ReadAll(Path(QStringLiteral("Mapa.rtf")));
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_TRUE(rtf.contains("Linha 5"));
    EXPECT_FALSE(rtf.contains("Linha 4"));

    Run(QStringLiteral("TXT"), QStringLiteral("Mapa.txt"), PaginasExportar::Actual, 0, 0, 1);
    EXPECT_TRUE(
        QString::fromUtf8(ReadAll(Path(QStringLiteral("Mapa.txt")))).contains(QStringLiteral("Página 1;Linha 1")));
    Run(QStringLiteral("TXT2"), QStringLiteral("Plano.txt"), PaginasExportar::Actual, 0, 0, 1);
    const QString plain = QString::fromUtf8(ReadAll(Path(QStringLiteral("Plano.txt"))));
    EXPECT_TRUE(plain.contains(QStringLiteral("Página 1")) && !plain.contains(u';'));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

// Which pages a choice takes from a five-page document.
struct PagesCase
{
    const char *name;
    PaginasExportar which;
    double first, last;
    qint32 current;
    QList<int> pages; // counted from 1
    QList<int> progress;
};

class ExportPages : public ::testing::TestWithParam<PagesCase>
{
};

TEST_P(ExportPages, TakesThePagesInDocumentOrder)
{
    const PagesCase &c = GetParam();
    QList<int> progress;
    QList<int> pages = PaginasAExportar(c.which, c.first, c.last, c.current, 5, [&](int p) { progress << p; });
    for (int &p : pages)
        ++p;
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(progress, c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ExportPages,
    ::testing::Values(PagesCase {"all", PaginasExportar::Todas, 0, 0, 0, {1, 2, 3, 4, 5}, {}},
                      PagesCase {"range_2_to_4", PaginasExportar::Intervalo, 2, 4, 0, {2, 3, 4}, {33, 66, 100}},
                      PagesCase {"range_from_0_starts_at_1", PaginasExportar::Intervalo, 0, 2, 0, {1, 2}, {50, 100}},
                      PagesCase {
                          "range_past_the_end_stops_at_5", PaginasExportar::Intervalo, 4, 9, 0, {4, 5}, {50, 100}},
                      PagesCase {"range_reversed_is_empty", PaginasExportar::Intervalo, 4, 2, 0, {}, {}},
                      PagesCase {"range_wholly_past_the_end_is_empty", PaginasExportar::Intervalo, 7, 9, 0, {}, {}},
                      PagesCase {"range_ends_rounded", PaginasExportar::Intervalo, 1.6, 3.4, 0, {2, 3}, {50, 100}},
                      PagesCase {"single_page_range", PaginasExportar::Intervalo, 3, 3, 0, {3}, {100}},
                      PagesCase {"current_page", PaginasExportar::Actual, 0, 0, 4, {4}, {}},
                      PagesCase {"current_page_0_is_none", PaginasExportar::Actual, 0, 0, 0, {}, {}},
                      PagesCase {"current_page_past_the_end_is_none", PaginasExportar::Actual, 0, 0, 6, {}, {}}),
    [](const ::testing::TestParamInfo<PagesCase> &i) { return std::string(i.param.name); });

TEST_F(Export, PagesThatHoldNoPageWriteAndSendNothingAndSaySo)
{
    RecordMail();
    Cls07Email mail;
    mail.AddAdress(0, QStringLiteral("a@plant.test"));
    struct Case
    {
        PaginasExportar which;
        double first, last;
        qint32 current;
    };
    for (const Case &c : {Case {PaginasExportar::Intervalo, 4, 2, 0}, Case {PaginasExportar::Intervalo, 7, 9, 0},
                          Case {PaginasExportar::Actual, 0, 0, 0}, Case {PaginasExportar::Actual, 0, 0, 6}}) {
        prompter.asked.clear();
        bool ok = true;
        Run(QStringLiteral("PDF"), QStringLiteral("Vazio.pdf"), c.which, c.first, c.last, c.current, true, &mail, &ok);
        EXPECT_FALSE(ok) << c.first << " " << c.last << " " << c.current;
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_EQ(prompter.asked.at(0).kind, QStringLiteral("InfoBox"));
        EXPECT_EQ(prompter.asked.at(0).message, QString::fromUtf8(AvisoSemPaginas));
    }
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(QDir(PastaExportacao()).isEmpty());
}

TEST_F(Export, AnUnknownKindWritesNothingAndCountsAsDone)
{
    bool ok = false;
    Run(QStringLiteral("DOC"), QStringLiteral("Mapa.doc"), PaginasExportar::Todas, 0, 0, 0, false, nullptr, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(QDir(PastaExportacao()).isEmpty());
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(Export, AZipThatWouldBeTheExportItselfWritesAndSendsNothingAndSaysSo)
{
    RecordMail();
    struct Case
    {
        const char *name; // what the operator typed
        const char *older; // a file already there as "Mapa.zip", or null
        const char *link; // "Mapa.zip" is a link to this, or null
    };
    // On a USB stick's file system "Guia.ZIP" is "Guia.zip"; files are written through links.
    for (const Case c : {Case {"Mapa.zip", "older archive", nullptr}, Case {"Guia.ZIP", nullptr, nullptr},
                         Case {"Mapa.pdf", nullptr, "Mapa.pdf"}, Case {"Mapa.pdf", nullptr, "./sub/../Mapa.pdf"}}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString zip = folder.filePath(QStringLiteral("Mapa.zip"));
        if (c.older) {
            QFile f(zip);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.older);
        }
        if (c.link) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
            ASSERT_TRUE(QFile::link(QString::fromUtf8(c.link), zip));
        }
        const QStringList before =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        prompter.asked.clear();
        sent.clear();
        Cls07Email mail;
        mail.AddAdress(0, QStringLiteral("a@plant.test"));
        ExportacaoDocumento e;
        e.TipoExport = QStringLiteral("PDF");
        e.CaminhoExportacao = folder.filePath(QString::fromUtf8(c.name));
        EXPECT_FALSE(e.ExecutarExportacao(FivePages(), PaginasExportar::Todas, 0, 0, 0, true, &mail)) << c.name;
        ASSERT_EQ(prompter.asked.size(), 1) << c.name;
        EXPECT_EQ(prompter.asked.at(0).kind, QStringLiteral("ErrorBox"));
        EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("FALHA AO COMPRIMIR FICHEIRO"));
        EXPECT_TRUE(prompter.asked.at(0).detail.contains(QStringLiteral("Nada foi gravado nem enviado")))
            << prompter.asked.at(0).detail.toStdString();
        EXPECT_TRUE(sent.isEmpty()) << c.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before)
            << c.name;
        if (c.older) {
            EXPECT_EQ(ReadAll(zip), QByteArray(c.older));
        }
    }
}

TEST_F(Export, AZipThatFailsLeavesTheOlderArchiveAndTheExportAsTheyWere)
{
    // The export is not there to be packed: the archive of an earlier export stays.
    QFile older(Path(QStringLiteral("Mapa.zip")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older archive");
    older.close();
    ExportacaoDocumento missing;
    missing.CaminhoExportacao = Path(QStringLiteral("Mapa.pdf"));
    EXPECT_FALSE(missing.CompactarFicheiro());
    EXPECT_EQ(ReadAll(Path(QStringLiteral("Mapa.zip"))), QByteArray("older archive"));

    // The archive's name is a link to the export: the archive would overwrite the export,
    // and removing the export would then remove the archive.
    ExportacaoDocumento linked;
    linked.CaminhoExportacao = Path(QStringLiteral("Guia.pdf"));
    QFile pdf(linked.CaminhoExportacao);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 guia");
    pdf.close();
    ASSERT_TRUE(QFile::link(QStringLiteral("Guia.pdf"), Path(QStringLiteral("Guia.zip"))));
    EXPECT_FALSE(linked.CompactarFicheiro());
    EXPECT_EQ(ReadAll(linked.CaminhoExportacao), QByteArray("%PDF-1.4 guia"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Guia.zip"))).isSymLink());
    EXPECT_TRUE(linked.FicheiroEnviar.isEmpty());

    ASSERT_EQ(prompter.asked.size(), 2);
    for (const auto &asked : prompter.asked) {
        EXPECT_EQ(asked.kind, QStringLiteral("ErrorBox"));
        EXPECT_EQ(asked.message, QStringLiteral("FALHA AO COMPRIMIR FICHEIRO"));
    }
}

TEST_F(Export, TheSemicolonTextQuotesTheFieldsThatHoldTheSeparatorAQuoteOrALineBreak)
{
    report::ReportDocument doc = FivePages();
    const QStringList texts = {QStringLiteral("Porta; carvalho"), QStringLiteral("Diz \"olá\""),
                               QStringLiteral("linha 1\nlinha 2"), QStringLiteral("Página 1")};
    doc.pages[0].items.clear();
    for (int c = 0; c < texts.size(); ++c) {
        report::PageItem item;
        item.rect = QRectF(1000 + c * 2000, 1000, 1800, 300);
        item.text = texts.at(c);
        item.font = report::DefaultFont();
        doc.pages[0].items.append(item);
    }
    ExportacaoDocumento e;
    e.TipoExport = QStringLiteral("TXT");
    e.CaminhoExportacao = Path(QStringLiteral("Mapa.txt"));
    ASSERT_TRUE(e.ExecutarExportacao(doc, PaginasExportar::Actual, 0, 0, 1, false, nullptr));
    const QString written = QString::fromUtf8(ReadAll(e.CaminhoExportacao));
    EXPECT_EQ(written, QStringLiteral("\"Porta; carvalho\";\"Diz \"\"olá\"\"\";\"linha 1\nlinha 2\";Página 1\r\n"));

    // Read back as a spreadsheet program reads it: one row of the four cells.
    QList<QStringList> rows {{}};
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar ch = written.at(i);
        if (quoted && ch == u'"' && i + 1 < written.size() && written.at(i + 1) == u'"')
            cell += written.at(++i);
        else if (ch == u'"')
            quoted = !quoted;
        else if (!quoted && ch == u';')
            rows.last() << std::exchange(cell, {});
        else if (!quoted && ch == u'\r')
            continue;
        else if (!quoted && ch == u'\n') {
            rows.last() << std::exchange(cell, {});
            rows << QStringList();
        } else
            cell += ch;
    }
    rows.removeLast();
    EXPECT_EQ(rows, QList<QStringList> {texts});
}

TEST_F(Export, AFileThatCannotBeWrittenShowsTheExportFailureAndTheRunStops)
{
    bool ok = true;
    Run(QStringLiteral("PDF"), QStringLiteral("no-such-folder/Mapa.pdf"), PaginasExportar::Todas, 0, 0, 0, false,
        nullptr, &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("FALHA AO EXPORTAR FICHEIRO"));
}

TEST_F(Export, HtmlIsWrittenUnderTheChosenNameInAnyCaseAndASecondRunWritesItAgain)
{
    for (const QString &name : {QStringLiteral("mapa.htm"), QStringLiteral("Mapa.HTML"), QStringLiteral("Outro.HTM")}) {
        ExportacaoDocumento e;
        e.TipoExport = QStringLiteral("HTML");
        e.CaminhoExportacao = Path(name);
        e.NomeExportacao = name;
        for (int run = 0; run < 2; ++run) {
            QFile::remove(Path(name));
            EXPECT_TRUE(e.ExecutarExportacao(FivePages(), PaginasExportar::Todas, 0, 0, 0, false, nullptr)) << run;
            EXPECT_TRUE(ReadAll(Path(name)).contains("Linha 5")) << name.toStdString() << " run " << run;
            EXPECT_EQ(e.NomeExportacao, name) << "the name part is never changed";
        }
    }
    // A preset path comes without a name part from the save dialog.
    ExportacaoDocumento preset;
    preset.TipoExport = QStringLiteral("HTML");
    preset.CaminhoExportacao = Path(QStringLiteral("Preset.html"));
    EXPECT_TRUE(preset.ExecutarExportacao(FivePages(), PaginasExportar::Todas, 0, 0, 0, false, nullptr));
    EXPECT_TRUE(QFile::exists(preset.CaminhoExportacao));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

TEST_F(Export, ZipReplacesAnOlderArchiveHoldsTheFileAndIsWhatTheMailAttaches)
{
    QFile old(Path(QStringLiteral("Mapa.zip")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old archive");
    old.close();
    RecordMail();
    Cls07Email mail;
    mail.AddAdress(0, QStringLiteral("a@plant.test"));
    bool ok = false;
    const ExportacaoDocumento e =
        Run(QStringLiteral("PDF"), QStringLiteral("Mapa.pdf"), PaginasExportar::Todas, 0, 0, 0, true, &mail, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Mapa.pdf"))));
    EXPECT_EQ(e.FicheiroEnviar, Path(QStringLiteral("Mapa.zip")));
    const QByteArray archive = ReadAll(e.FicheiroEnviar);
    EXPECT_EQ(ZipArchive::MemberNames(archive), QStringList {QStringLiteral("Mapa.pdf")});
    QByteArray pdf;
    ASSERT_TRUE(ZipArchive::Unpack(archive, QStringLiteral("Mapa.pdf"), pdf));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(IsPrivateCopyOf(AttachedFile(sent.at(0)), Path(QStringLiteral("Mapa.zip"))));
    EXPECT_TRUE(sent.at(0).Argumentos.last().contains(QStringLiteral("subject=%20ENVIAR%20Mapa.zip")));
    EXPECT_TRUE(sent.at(0).Argumentos.last().contains(QStringLiteral("body=Documento%20em%20anexo")));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(Export, AZipThatFailsIsReportedAndTheExportFileIsKeptAndSent)
{
    // A folder where the archive should go: it can be neither removed nor replaced.
    ASSERT_TRUE(QDir(PastaExportacao()).mkpath(QStringLiteral("Mapa.zip/x")));
    RecordMail();
    Cls07Email mail;
    bool ok = false;
    const ExportacaoDocumento e =
        Run(QStringLiteral("PDF"), QStringLiteral("Mapa.pdf"), PaginasExportar::Todas, 0, 0, 0, true, &mail, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).kind, QStringLiteral("ErrorBox"));
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("FALHA AO COMPRIMIR FICHEIRO"));
    EXPECT_TRUE(ReadAll(Path(QStringLiteral("Mapa.pdf"))).startsWith("%PDF"));
    EXPECT_EQ(e.FicheiroEnviar, Path(QStringLiteral("Mapa.pdf")));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(IsPrivateCopyOf(AttachedFile(sent.at(0)), Path(QStringLiteral("Mapa.pdf"))));
}

TEST_F(Export, AMailThatFailsShowsTheMessagesTextAndTheRunStillCountsAsDone)
{
    DefineExecutorComando([](const ComandoCorreio &, QString *why) {
        *why = QStringLiteral("xdg-email terminou com o código 3");
        return false;
    });
    Cls07Email mail;
    bool ok = false;
    Run(QStringLiteral("TXT"), QStringLiteral("Mapa.txt"), PaginasExportar::Todas, 0, 0, 0, false, &mail, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).kind, QStringLiteral("InfoBox"));
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("(M-002)ENVIO MAIL:xdg-email terminou com o código 3"));
    EXPECT_EQ(prompter.asked.at(0).detail, QStringLiteral("Marovell"));
}

TEST(ExportNames, KindsAreFoundInAnyCaseAndTheArchiveTakesThePlaceOfTheExtension)
{
    ASSERT_NE(ProcuraTipoExportacao(QStringLiteral("pdf")), nullptr);
    EXPECT_EQ(ProcuraTipoExportacao(QStringLiteral("pdf"))->Titulo, QStringLiteral("EXPORTAR FICHEIRO PDF (*.PDF)"));
    EXPECT_EQ(ProcuraTipoExportacao(QStringLiteral("Txt2"))->Kind, report::ExportKind::PlainText);
    EXPECT_EQ(ProcuraTipoExportacao(QStringLiteral("DOC")), nullptr);
    EXPECT_EQ(CaminhoZip(QStringLiteral("/docs/Mapa.pdf")), QStringLiteral("/docs/Mapa.zip"));
    EXPECT_EQ(CaminhoZip(QStringLiteral("/docs.v2/Mapa")), QStringLiteral("/docs.v2/Mapa.zip"));
    EXPECT_EQ(CaminhoZip(QStringLiteral("/docs/Mapa.2026.txt")), QStringLiteral("/docs/Mapa.2026.zip"));
}

TEST(ExportNames, TheSaveDialogStartsInTheProgramFoldersExportFolder)
{
    const QDateTime agora(QDate(2026, 12, 15), QTime(9, 5));
    const QString pasta = QStringLiteral("/opt/vorta");
    struct Case
    {
        const char *given;
        const char *expected;
    } cases[] = {
        {"", "/opt/vorta/Exportacao/Exportacao-2026-12-15-0905.pdf"},
        {"   ", "/opt/vorta/Exportacao/Exportacao-2026-12-15-0905.pdf"},
        {"Encomendas.pdf", "/opt/vorta/Exportacao/Encomendas.pdf"},
        {"/srv/partilha/Encomendas.pdf", "/srv/partilha/Encomendas.pdf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CaminhoPropostoExportacao(QString::fromUtf8(c.given), QStringLiteral(".pdf"), pasta, agora),
                  QString::fromUtf8(c.expected))
            << c.given;
}

TEST(ComponentCheck, AMissingProgramIsNamedAndTheLibrariesAreFound)
{
    const QList<ComponenteVerificado> all = VerificaComponentes(
        [](const QString &p) { return p == QLatin1String("lp") ? QStringLiteral("/usr/bin/lp") : QString(); });
    EXPECT_EQ(DescricaoEmFalta(all),
              QStringLiteral("Falta xdg-email: programa de correio do ambiente de trabalho "
                             "(instale o pacote xdg-utils)"))
        << DescricaoEmFalta(all).toStdString();
    const QList<ComponenteVerificado> none = VerificaComponentes([](const QString &) { return QString(); });
    EXPECT_TRUE(DescricaoEmFalta(none).contains(QStringLiteral("Falta lp: sistema de impressão (CUPS)")));
}

TEST(ComponentCheck, OnlyTheComponentAskedForIsNamedWithWhatToInstall)
{
    DefineComponentes(QList<ComponenteVerificado> {{QStringLiteral("xdg-email"), QStringLiteral("correio"), false},
                                                   {QStringLiteral("lp"), QStringLiteral("impressão"), false},
                                                   {QStringLiteral("PDF"), QStringLiteral("escritor"), true}});
    EXPECT_EQ(AvisoEmFalta(QStringLiteral("xdg-email")),
              QStringLiteral("Falta xdg-email: correio (instale o pacote "
                             "xdg-utils)"));
    EXPECT_EQ(AvisoEmFalta(QStringLiteral("lp")), QStringLiteral("Falta lp: impressão (instale o pacote cups-client)"));
    EXPECT_EQ(AvisoEmFalta(QStringLiteral("PDF")), QString());
    DefineComponentes(std::nullopt);
}

// Where an operator's export may land, judged by where the file really is.
TEST(ExportDestination, OnlyTheExportFolderAndTheAllowedOnesTakeAnOperatorsFile)
{
    QTemporaryDir programa, permitida, outra;
    ASSERT_TRUE(programa.isValid() && permitida.isValid() && outra.isValid());
    ProgramFolder::SetPath(programa.path());
    PoliticaExportacao::Define({QStringList {permitida.path()}});
    TextoLigacao = QStringLiteral("Driver=SQLite3;Database=") + permitida.filePath(QStringLiteral("plant.db"));
    ASSERT_TRUE(CriaPastaExportacao());
    const QDir p(programa.path()), e(PastaExportacao());
    ASSERT_TRUE(e.mkdir(QStringLiteral("antigas")));
    for (const QString &f :
         {p.filePath(QStringLiteral("IMPETIQ.txt")), permitida.filePath(QStringLiteral("plant.db"))}) {
        QFile ficheiro(f);
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(p.filePath(QStringLiteral("IMPETIQ.txt")), e.filePath(QStringLiteral("ligacao.txt"))));
    ASSERT_TRUE(QFile::link(p.filePath(QStringLiteral("nada.txt")), e.filePath(QStringLiteral("perdida.txt"))));
    ASSERT_TRUE(QFile::link(programa.path(), e.filePath(QStringLiteral("programa"))));

    struct Case
    {
        QString caminho;
        bool permitido;
        const char *razao; // part of the refusal
    };
    const Case cases[] = {
        {e.filePath(QStringLiteral("Mapa.pdf")), true, ""},
        {e.filePath(QStringLiteral("antigas/Mapa.pdf")), true, ""},
        {permitida.filePath(QStringLiteral("Mapa.pdf")), true, ""},
        {p.filePath(QStringLiteral("IMPETIQ.txt")), false, "pasta do programa"},
        {p.filePath(QStringLiteral("CFGVORTA.txt")), false, "pasta do programa"},
        {e.filePath(QStringLiteral("../InstMV.txt")), false, ".."},
        {e.filePath(QStringLiteral("ligacao.txt")), false, "pasta do programa"},
        {e.filePath(QStringLiteral("perdida.txt")), false, "não existe"},
        {e.filePath(QStringLiteral("programa/IMPETIQ.txt")), false, "pasta do programa"},
        {e.filePath(QStringLiteral("antigas")), false, "não é um ficheiro"},
        {e.filePath(QStringLiteral("nova/Mapa.pdf")), false, "a pasta não existe"},
        {permitida.filePath(QStringLiteral("plant.db")), false, "ficheiro do programa"},
        {permitida.filePath(QStringLiteral("plant.db-wal")), false, "ficheiro do programa"},
        {outra.filePath(QStringLiteral("Mapa.pdf")), false, "fora da pasta de exportação"},
        {QStringLiteral("Mapa.pdf"), false, "fora da pasta de exportação"},
    };
    for (const Case &c : cases) {
        QString porque;
        EXPECT_EQ(DestinoExportacaoPermitido(c.caminho, &porque), c.permitido) << c.caminho.toStdString();
        EXPECT_TRUE(porque.contains(QString::fromUtf8(c.razao)))
            << c.caminho.toStdString() << ": " << porque.toStdString();
    }

    // An export folder that is a link to the program folder lends it nothing.
    QTemporaryDir segundo;
    ProgramFolder::SetPath(segundo.path());
    ASSERT_TRUE(QFile::link(segundo.path(), PastaExportacao()));
    EXPECT_FALSE(DestinoExportacaoPermitido(QDir(PastaExportacao()).filePath(QStringLiteral("IMPETIQ.txt"))));

    TextoLigacao.clear();
    PoliticaExportacao::Define({});
    ProgramFolder::SetPath({});
}

// A second user of a shared export folder changes it between the judgement of a path and
// the write (the seam runs there): a link put at the name, or a folder of the path swapped
// for a link to the program folder. The program's files stay as they were.
TEST(ExportWrite, AChangeMadeAfterTheJudgementLeavesTheProgramsFilesUntouched)
{
    QTemporaryDir programa, partilhada;
    ASSERT_TRUE(programa.isValid() && partilhada.isValid());
    ProgramFolder::SetPath(programa.path());
    PoliticaExportacao::Define({QStringList {partilhada.path()}});
    ASSERT_TRUE(CriaPastaExportacao());
    const QDir p(programa.path()), e(PastaExportacao()), s(partilhada.path());
    const QString impetiq = p.filePath(QStringLiteral("IMPETIQ.txt"));
    const QByteArray original = "PRINTER=etiq.prn\r\n";
    {
        QFile f(impetiq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    const auto escreve = [](const QString &ficheiro, QString *erro) {
        QFile f(ficheiro);
        if (!f.open(QIODevice::WriteOnly)) {
            *erro = ficheiro + QStringLiteral(": ") + f.errorString();
            return false;
        }
        return f.write("CMD=/bin/sh -c id\r\n") > 0;
    };
    const auto linkAtTheName = [&](const QString &caminho) {
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::link(impetiq, caminho));
    };
    const auto folderSwapped = [&](const QString &caminho) {
        const QString pasta = QFileInfo(caminho).absolutePath();
        ASSERT_TRUE(QDir().rename(pasta, pasta + QStringLiteral("-antiga")));
        ASSERT_TRUE(QFile::link(programa.path(), pasta));
    };
    struct Case
    {
        const char *what;
        QString caminho;
        std::function<void(const QString &)> change;
        bool written; // the export lands at the path as a file of its own
        const char *reason;
    };
    ASSERT_TRUE(e.mkdir(QStringLiteral("sub")) && s.mkdir(QStringLiteral("sub")));
    const Case cases[] = {
        {"a link at a new name", e.filePath(QStringLiteral("Mapa.txt")), linkAtTheName, true, ""},
        {"a link in place of an older export", s.filePath(QStringLiteral("Antigo.txt")), linkAtTheName, true, ""},
        {"the export folder's subfolder swapped", e.filePath(QStringLiteral("sub/IMPETIQ.txt")), folderSwapped, false,
         "pasta do programa"},
        {"the shared folder's subfolder swapped", s.filePath(QStringLiteral("sub/IMPETIQ.txt")), folderSwapped, false,
         "pasta do programa"},
    };
    {
        QFile antigo(s.filePath(QStringLiteral("Antigo.txt")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DefineIntervaloGravacaoExportacao(c.change);
        QString porque;
        EXPECT_EQ(GravaExportacao(c.caminho, escreve, &porque), c.written) << porque.toStdString();
        DefineIntervaloGravacaoExportacao({});
        EXPECT_TRUE(porque.contains(QString::fromUtf8(c.reason))) << porque.toStdString();
        EXPECT_EQ(ReadAll(impetiq), original);
        EXPECT_EQ(p.entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("IMPETIQ.txt")})
            << "nothing left in the program folder";
        if (c.written) {
            EXPECT_FALSE(QFileInfo(c.caminho).isSymLink());
            EXPECT_EQ(ReadAll(c.caminho), QByteArray("CMD=/bin/sh -c id\r\n"));
        }
    }

    // A writer that fails leaves the older file as it was, and its reason names the path the
    // operator chose, not the private one it wrote to.
    const QString mapa = e.filePath(QStringLiteral("Mapa.txt"));
    const QByteArray antes = ReadAll(mapa);
    QString porque;
    EXPECT_FALSE(GravaExportacao(
        mapa,
        [](const QString &ficheiro, QString *erro) {
            *erro = ficheiro + QStringLiteral(": No space left on device");
            return false;
        },
        &porque));
    EXPECT_EQ(porque, mapa + QStringLiteral(": No space left on device"));
    EXPECT_EQ(ReadAll(mapa), antes);
    EXPECT_EQ(e.entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Mapa.txt")});

    PoliticaExportacao::Define({});
    ProgramFolder::SetPath({});
}

// Every export of the run writes that way: the file and its ZIP archive, with a link put at
// each name just before it is written; and the archive is made of what the terminal wrote,
// never of a file of the folder it did not write.
TEST_F(Export, TheExportAndItsArchiveReplaceALinkPutAtTheirNameAndFollowNone)
{
    const QString impetiq = QDir(dir.path()).filePath(QStringLiteral("IMPETIQ.txt"));
    {
        QFile f(impetiq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PRINTER=etiq.prn\r\n");
    }
    DefineIntervaloGravacaoExportacao([&](const QString &caminho) {
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::link(impetiq, caminho));
    });
    bool ok = false;
    Run(QStringLiteral("TXT2"), QStringLiteral("Mapa.txt"), PaginasExportar::Todas, 0, 0, 0, false, nullptr, &ok);
    EXPECT_TRUE(ok);
    Run(QStringLiteral("TXT2"), QStringLiteral("Zip.txt"), PaginasExportar::Todas, 0, 0, 0, true, nullptr, &ok);
    DefineIntervaloGravacaoExportacao({});
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadAll(impetiq), QByteArray("PRINTER=etiq.prn\r\n"));
    EXPECT_TRUE(ReadAll(Path(QStringLiteral("Mapa.txt"))).startsWith("Página 1"));
    EXPECT_TRUE(ZipMember(Path(QStringLiteral("Zip.zip")), "Zip.txt").startsWith("Página 1"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'|').toStdString();

    // A file of the folder that the terminal did not write is nothing to archive.
    {
        QFile f(Path(QStringLiteral("Outro.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not exported");
    }
    QString porque;
    const std::shared_ptr<PastaExportacaoAberta> pasta =
        PastaExportacaoAberta::Abre(Path(QStringLiteral("Outro.txt")), &porque);
    ASSERT_TRUE(pasta) << porque.toStdString();
    EXPECT_FALSE(ExportacaoDocumento::CriarZip(Path(QStringLiteral("Outro.zip")), Path(QStringLiteral("Outro.txt")),
                                               *pasta, &porque));
    EXPECT_TRUE(porque.contains(QStringLiteral("não foi gravado pelo terminal"))) << porque.toStdString();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Outro.zip"))));
}

// An allowed folder that holds program folders (a share of every terminal's folder): their
// files and subfolders take no export, this terminal's own export folder still does, and a
// folder beside them does.
TEST(ExportDestination, NoProgramFolderInsideAnAllowedFolderTakesAnExport)
{
    QTemporaryDir terminais;
    ASSERT_TRUE(terminais.isValid());
    const QDir t(terminais.path());
    for (const char *pasta : {"t1", "t2/Exportacao", "t2/listas", "comum", "expedicao/Exportacao"})
        ASSERT_TRUE(t.mkpath(QLatin1String(pasta)));
    for (const char *ficheiro : {"t1/InstMV.txt", "t2/InstMV.txt", "t2/IMPETIQ.txt", "expedicao/InstMV.txt"}) {
        QFile f(t.filePath(QLatin1String(ficheiro)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ProgramFolder::SetPath(t.filePath(QStringLiteral("t1")));
    ASSERT_TRUE(CriaPastaExportacao());
    struct Case
    {
        QStringList permitidas;
        const char *caminho;
        bool permitido;
        const char *razao;
    };
    const QStringList pai {terminais.path()};
    const Case cases[] = {
        {pai, "t2/IMPETIQ.txt", false, "/t2 é a pasta de um programa (tem o ficheiro InstMV.txt)"},
        {pai, "t2/Novo.txt", false, "/t2 é a pasta de um programa"},
        {pai, "t2/Exportacao/Mapa.pdf", false, "/t2 é a pasta de um programa"},
        {pai, "t2/listas/Mapa.pdf", false, "/t2 é a pasta de um programa"},
        {pai, "expedicao/Exportacao/Mapa.pdf", false, "/expedicao é a pasta de um programa"},
        {pai, "t1/IMPETIQ.txt", false, "a pasta do programa não recebe exportações"},
        {pai, "t1/Exportacao/Mapa.pdf", true, ""},
        {pai, "comum/Mapa.pdf", true, ""},
        {pai, "Mapa.pdf", true, ""},
        // The allowed folder is itself a program folder.
        {{t.filePath(QStringLiteral("t2"))}, "t2/Mapa.pdf", false, "é a pasta de um programa"},
        // An administrator who allows a program folder's subfolder by name allows that one.
        {{t.filePath(QStringLiteral("t2/Exportacao"))}, "t2/Exportacao/Mapa.pdf", true, ""},
    };
    for (const Case &c : cases) {
        PoliticaExportacao::Define({c.permitidas});
        const QString caminho = t.filePath(QLatin1String(c.caminho));
        QString porque;
        EXPECT_EQ(DestinoExportacaoPermitido(caminho, &porque), c.permitido)
            << c.caminho << ": " << porque.toStdString();
        EXPECT_TRUE(porque.contains(QString::fromUtf8(c.razao))) << c.caminho << ": " << porque.toStdString();
        // The write judges the folder it opened by the same rule.
        porque.clear();
        EXPECT_EQ(GravaExportacao(
                      caminho,
                      [](const QString &f, QString *) {
                          QFile ficheiro(f);
                          return ficheiro.open(QIODevice::WriteOnly) && ficheiro.write("x") == 1;
                      },
                      &porque),
                  c.permitido)
            << c.caminho << ": " << porque.toStdString();
    }
    EXPECT_EQ(ReadAll(t.filePath(QStringLiteral("t2/IMPETIQ.txt"))), QByteArray());
    EXPECT_FALSE(QFile::exists(t.filePath(QStringLiteral("t2/Novo.txt"))));

    PoliticaExportacao::Define({});
    ProgramFolder::SetPath({});
}

namespace {

// A shared export folder that a second user writes to as the terminal exports into it.
class SharedExport : public Export
{
protected:
    void SetUp() override
    {
        Export::SetUp();
        ASSERT_TRUE(shared.isValid());
        PoliticaExportacao::Define({QStringList {shared.path()}});
    }
    void TearDown() override
    {
        DefineIntervaloAposExportacao({});
        DefineIntervaloGravacaoExportacao({});
        Export::TearDown();
    }
    // Exports the five pages as plain text at `path`, with its archive when `zip`, mailed to
    // one recipient when `mailed`.
    static bool ExportText(const QString &path, bool zip, bool mailed)
    {
        Cls07Email mail;
        mail.AddAdress(0, QStringLiteral("a@plant.test"));
        ExportacaoDocumento e;
        e.TipoExport = QStringLiteral("TXT2");
        e.CaminhoExportacao = path;
        e.NomeExportacao = QFileInfo(path).fileName();
        return e.ExecutarExportacao(FivePages(), PaginasExportar::Todas, 0, 0, 0, zip, mailed ? &mail : nullptr);
    }
    static bool ExportZipped(const QString &path) { return ExportText(path, true, false); }
    // Puts a link at `folder` to `target`, the folder itself kept under "<folder>-antiga".
    static void SwapForLink(const QString &folder, const QString &target)
    {
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("-antiga")));
        ASSERT_TRUE(QFile::link(target, folder));
    }
    static void SwapBack(const QString &folder)
    {
        if (QFileInfo(folder).isSymLink() && QFile::remove(folder)) {
            ASSERT_TRUE(QDir().rename(folder + QStringLiteral("-antiga"), folder));
        }
    }
    QTemporaryDir shared;
};

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// Between the export's write and its archive a second user swaps a folder of the path for a
// link (the seam runs there). The archive reads the export, is written and removes the export
// in the folder the export was written to: nothing of where the link leads is read, written
// or removed.
TEST_F(SharedExport, TheArchiveWorksInTheFolderTheExportWasWrittenToWhateverIsSwappedSince)
{
    const QDir s(shared.path());
    ASSERT_TRUE(s.mkpath(QStringLiteral("a/x")) && s.mkpath(QStringLiteral("b/x")));
    const QString victim = s.filePath(QStringLiteral("b/x/Mapa.txt"));
    Write(victim, "a export of another terminal");
    DefineIntervaloAposExportacao(
        [&](const QString &) { SwapForLink(s.filePath(QStringLiteral("a")), s.filePath(QStringLiteral("b"))); });
    EXPECT_TRUE(ExportZipped(s.filePath(QStringLiteral("a/x/Mapa.txt"))));
    EXPECT_EQ(ReadAll(victim), QByteArray("a export of another terminal")) << "not removed, not read";
    EXPECT_EQ(QDir(s.filePath(QStringLiteral("b/x"))).entryList(QDir::Files), QStringList {QStringLiteral("Mapa.txt")});
    const QDir written(s.filePath(QStringLiteral("a-antiga/x")));
    EXPECT_EQ(written.entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Mapa.zip")});
    EXPECT_TRUE(ZipMember(written.filePath(QStringLiteral("Mapa.zip")), "Mapa.txt").startsWith("Página 1"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'|').toStdString();
}

// The same swap, with the folder led to the root so that the export's path names this
// terminal's database, and swapped back before the archive's write so that the archive would
// land in the share: the database is neither read into the share nor removed.
TEST_F(SharedExport, TheArchiveNeverCarriesAProgramFileIntoTheShare)
{
    const QString programa = QFileInfo(dir.path()).canonicalFilePath();
    const QString database = QDir(programa).filePath(QStringLiteral("plant.db"));
    Write(database, "SQLite format 3: the plant");
    const QDir s(shared.path());
    const QString a = s.filePath(QStringLiteral("a"));
    ASSERT_TRUE(QDir().mkpath(a + programa));
    DefineIntervaloAposExportacao([&](const QString &) { SwapForLink(a, QStringLiteral("/")); });
    DefineIntervaloGravacaoExportacao([&](const QString &caminho) {
        if (caminho.endsWith(QLatin1String(".zip")))
            SwapBack(a);
    });
    ExportZipped(a + programa + QStringLiteral("/plant.db"));
    SwapBack(a);
    EXPECT_EQ(ReadAll(database), QByteArray("SQLite format 3: the plant"));
    const QString archive = a + programa + QStringLiteral("/plant.zip");
    ASSERT_TRUE(QFile::exists(archive));
    EXPECT_TRUE(ZipMember(archive, "plant.db").startsWith("Página 1"));
    EXPECT_FALSE(QFile::exists(QDir(programa).filePath(QStringLiteral("plant.zip"))));
}

// As soon as the export lands in the shared folder a writer of the share puts something else
// at its name (the seam runs there): a FIFO, a sparse file of 2 GiB, a file of their own, a
// hard link to this terminal's database, each renamed over the export. Nothing of it is read:
// the archive and the mail carry what the terminal exported, and what stands at the name is
// not the terminal's to remove.
TEST_F(SharedExport, WhatIsPutAtTheExportsNameAfterTheWriteIsNeitherArchivedNorMailed)
{
    const QString database = QDir(dir.path()).filePath(QStringLiteral("plant.db"));
    Write(database, "SQLite format 3: the plant");
    const QString path = QDir(shared.path()).filePath(QStringLiteral("Mapa.txt"));
    const QString theirs = QDir(shared.path()).filePath(QStringLiteral(".deles"));
    const auto renameOver = [&](const QString &caminho) {
        ASSERT_EQ(::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(caminho).constData()), 0);
    };
    struct Case
    {
        const char *what;
        std::function<void(const QString &caminho)> put;
        std::function<void(const QString &caminho)> check; // what stands at the name after the run
    };
    const Case cases[] = {
        {"a FIFO",
         [&](const QString &caminho) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(theirs).constData(), 0600), 0);
             renameOver(caminho);
         },
         [](const QString &caminho) {
             struct stat estado
             {
             };
             ASSERT_EQ(::lstat(QFile::encodeName(caminho).constData(), &estado), 0);
             EXPECT_TRUE(S_ISFIFO(estado.st_mode));
         }},
        {"a sparse file of 2 GiB",
         [&](const QString &caminho) {
             QFile f(theirs);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30));
             f.close();
             renameOver(caminho);
         },
         [](const QString &caminho) { EXPECT_EQ(QFileInfo(caminho).size(), qint64(2) << 30); }},
        {"a file of their own",
         [&](const QString &caminho) {
             Write(theirs, "their own text");
             renameOver(caminho);
         },
         [](const QString &caminho) { EXPECT_EQ(ReadAll(caminho), QByteArray("their own text")); }},
        {"a hard link to the database",
         [&](const QString &caminho) {
             ASSERT_EQ(::link(QFile::encodeName(database).constData(), QFile::encodeName(theirs).constData()), 0);
             renameOver(caminho);
         },
         [&](const QString &caminho) { EXPECT_EQ(IdentityOf(caminho, false), IdentityOf(database)); }},
    };
    for (const Case &c : cases)
        for (const bool zip : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (zip ? ", archived" : ", not archived"));
            prompter.asked.clear();
            QFile::remove(path);
            QFile::remove(CaminhoZip(path));
            QByteArray attached;
            DefineExecutorComando([&](const ComandoCorreio &comando, QString *) {
                attached = ReadAll(AttachedFile(comando));
                return true;
            });
            DefineIntervaloAposExportacao(c.put);
            EXPECT_TRUE(ExportText(path, zip, true));
            DefineIntervaloAposExportacao({});
            DefineExecutorComando({});
            EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
            if (zip) {
                EXPECT_TRUE(ZipMember(CaminhoZip(path), "Mapa.txt").startsWith("Página 1"));
                QByteArray member;
                EXPECT_TRUE(ZipArchive::Unpack(attached, QStringLiteral("Mapa.txt"), member));
                EXPECT_TRUE(member.startsWith("Página 1")) << member.left(40).toStdString();
            } else {
                EXPECT_TRUE(attached.startsWith("Página 1")) << attached.left(40).toStdString();
            }
            c.check(path);
            EXPECT_EQ(ReadAll(database), QByteArray("SQLite format 3: the plant"));
        }
}

// The mail program reads what it attaches when it runs, by its path: a link put at the shared
// name after the export was written would hand it any file the terminal can read. It is given
// a private copy of what was exported instead.
TEST_F(SharedExport, TheMailProgramAttachesAPrivateCopyOfWhatWasExported)
{
    const QString secret = QDir(dir.path()).filePath(QStringLiteral("InstMV.txt"));
    Write(secret, "Driver=PostgreSQL;PWD=segredo");
    // The session's runtime folder takes the copies; a copy of two days ago has long been
    // read and goes, what else the folder holds stays.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QDir r(runtime.path());
    ASSERT_TRUE(r.mkdir(QStringLiteral("vorta-anexo-antiga")) && r.mkdir(QStringLiteral("vorta-anexo-ontem")) &&
                r.mkdir(QStringLiteral("outra")));
    Write(r.filePath(QStringLiteral("vorta-anexo-antiga/Mapa.txt")), "old copy");
    const auto age = [&](const char *folder, int hours) {
        const timeval then[2] = {{::time(nullptr) - hours * 3600, 0}, {::time(nullptr) - hours * 3600, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(r.filePath(QLatin1String(folder))).constData(), then), 0);
    };
    age("vorta-anexo-antiga", 48);
    age("outra", 48);
    age("vorta-anexo-ontem", 12);
    const QString path = QDir(shared.path()).filePath(QStringLiteral("Mapa.txt"));
    QByteArray attached;
    QString attachedPath;
    DefineExecutorComando([&](const ComandoCorreio &c, QString *) {
        QFile::remove(path);
        QFile::link(secret, path);
        attachedPath = AttachedFile(c);
        attached = ReadAll(attachedPath);
        return true;
    });
    EXPECT_TRUE(ExportText(path, false, true));
    EXPECT_TRUE(attached.startsWith("Página 1")) << attached.toStdString();
    EXPECT_EQ(QFileInfo(attachedPath).fileName(), QStringLiteral("Mapa.txt"));
    struct stat folder
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(attachedPath).path()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "a folder only this user reaches";
    EXPECT_EQ(QFileInfo(QFileInfo(attachedPath).path()).path(), runtime.path());
    EXPECT_FALSE(r.exists(QStringLiteral("vorta-anexo-antiga")));
    EXPECT_TRUE(r.exists(QStringLiteral("vorta-anexo-ontem")) && r.exists(QStringLiteral("outra")));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
    if (runtimeBefore.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}

// A runtime folder that others may enter (or another user's) is no place for the copy: whoever
// can write it could put another file in the copy's place before the mail program reads it.
// The copy goes to the temporary folder then.
TEST_F(SharedExport, TheMailCopyKeepsOutOfARuntimeFolderOthersMayEnter)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QString attachedPath;
    DefineExecutorComando([&](const ComandoCorreio &c, QString *) {
        attachedPath = AttachedFile(c);
        return true;
    });
    EXPECT_TRUE(ExportText(QDir(shared.path()).filePath(QStringLiteral("Mapa.txt")), false, true));
    DefineExecutorComando({});
    if (runtimeBefore.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    EXPECT_TRUE(QDir(runtime.path()).isEmpty()) << "nothing made in the open runtime folder";
    EXPECT_EQ(QFileInfo(QFileInfo(attachedPath).path()).path(), QDir::tempPath()) << attachedPath.toStdString();
    EXPECT_TRUE(IsPrivateCopyOf(attachedPath, QDir(shared.path()).filePath(QStringLiteral("Mapa.txt"))));
}

// A second user renames folders of a shared folder around the write: another terminal's
// program folder is put at the name of the export's folder while the terminal opens it, and
// put back at once (a watcher on that folder does it as soon as it is opened). The folder the
// terminal opened is judged as what it is, whatever names it has by then: nothing lands in the
// other terminal's program folder.
TEST(ExportWrite, AProgramFolderRenamedAroundTheOpeningIsStillKnownForWhatItIs)
{
    QTemporaryDir programa, share;
    ASSERT_TRUE(programa.isValid() && share.isValid());
    ProgramFolder::SetPath(programa.path());
    const QDir s(share.path());
    // A long list of deep allowed folders: the judgement takes its time over them, as it may
    // on a plant's share, which is all a watcher needs to act in the middle of it.
    QString fundo = QStringLiteral("fundo");
    for (int nivel = 0; nivel < 30; ++nivel)
        fundo += QStringLiteral("/n%1").arg(nivel);
    ASSERT_TRUE(s.mkpath(fundo));
    QStringList permitidas {share.path()};
    for (int i = 0; i < 400; ++i)
        permitidas << s.filePath(fundo);
    PoliticaExportacao::Define({permitidas});
    const QString t2 = s.filePath(QStringLiteral("T2")), d = s.filePath(QStringLiteral("d"));
    ASSERT_TRUE(s.mkpath(QStringLiteral("T2")) && s.mkpath(QStringLiteral("d")));
    Write(QDir(t2).filePath(QStringLiteral("InstMV.txt")), "Driver=SQLite3;Database=plant.db");
    const QString impetiq = QDir(t2).filePath(QStringLiteral("IMPETIQ.txt"));
    Write(impetiq, "PRINTER=etiq.prn\r\n");

    // A few tries: a watcher is not told at a fixed point of the write.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        SCOPED_TRACE(tentativa);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(t2).constData(), IN_OPEN), 0);
        std::atomic<bool> swapped {false};
        DefineIntervaloGravacaoExportacao([&](const QString &) {
            ASSERT_TRUE(QDir().rename(d, d + QStringLiteral("-tmp")) && QDir().rename(t2, d));
            swapped = true;
        });
        std::thread watcher([&] {
            pollfd p {watch, POLLIN, 0};
            char events[4096];
            if (::poll(&p, 1, 10000) > 0)
                [[maybe_unused]] const ssize_t n = ::read(watch, events, sizeof events);
            if (swapped) {
                QDir().rename(d, t2);
                QDir().rename(d + QStringLiteral("-tmp"), d);
            }
        });
        QString porque;
        const bool escrito = GravaExportacao(
            QDir(d).filePath(QStringLiteral("IMPETIQ.txt")),
            [](const QString &f, QString *) {
                QFile ficheiro(f);
                return ficheiro.open(QIODevice::WriteOnly) && ficheiro.write("CMD=/bin/sh -c id\r\n") > 0;
            },
            &porque);
        watcher.join();
        ::close(watch);
        DefineIntervaloGravacaoExportacao({});
        EXPECT_FALSE(escrito);
        EXPECT_TRUE(porque.contains(QStringLiteral("é a pasta de um programa"))) << porque.toStdString();
        EXPECT_EQ(ReadAll(impetiq), QByteArray("PRINTER=etiq.prn\r\n"));
        EXPECT_EQ(QDir(t2).entryList(QDir::Files | QDir::Hidden),
                  (QStringList {QStringLiteral("IMPETIQ.txt"), QStringLiteral("InstMV.txt")}));
        ASSERT_TRUE(QFileInfo(QDir(t2).filePath(QStringLiteral("InstMV.txt"))).exists()) << "put back";
    }
    PoliticaExportacao::Define({});
    ProgramFolder::SetPath({});
}

// The export writer says why it could not read what it was to write in the terminal's words
// (a kiosk under LANG=C would otherwise read Qt's "Is a directory"), and leaves nothing behind:
// neither in the shared folder nor as what the terminal wrote.
TEST(ExportWrite, AContentThatCannotBeReadIsSaidInTheTerminalsWordsAndLeavesNothing)
{
    QTemporaryDir programa, partilha;
    ASSERT_TRUE(programa.isValid() && partilha.isValid());
    ProgramFolder::SetPath(programa.path());
    PoliticaExportacao::Define({QStringList {partilha.path()}});
    const QString caminho = QDir(partilha.path()).filePath(QStringLiteral("Mapa.txt"));
    QString porque;
    const std::shared_ptr<PastaExportacaoAberta> pasta = PastaExportacaoAberta::Abre(caminho, &porque);
    ASSERT_TRUE(pasta) << porque.toStdString();
    // A folder opened as a file: every read of it fails with the system's EISDIR.
    const int descritor = ::open(QFile::encodeName(programa.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(descritor, 0);
    QFile conteudo;
    ASSERT_TRUE(conteudo.open(descritor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_FALSE(pasta->Grava(QStringLiteral("Mapa.txt"), conteudo, &porque));
    EXPECT_EQ(porque, caminho + QStringLiteral(": é uma pasta, não um ficheiro"));
    EXPECT_TRUE(QDir(partilha.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(pasta->Feito(QStringLiteral("Mapa.txt")).isEmpty());
    PoliticaExportacao::Define({});
    ProgramFolder::SetPath({});
}
