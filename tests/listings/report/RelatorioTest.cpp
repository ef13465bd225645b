/*
 * Renders listings end to end through ar2004ListaCfg and reads the results back. Desenho and the
 * tests build a layout in an ArmazemListagem with DesenhoListagem. Correr turns a script into
 * final SQL with FiltroListagem, hands ar2004ListaCfg the layout, the properties, the database and
 * a cls2004ListaFazSQL, and runs it into a report::ReportDocument. That document is checked as
 * page items, as PDF text and pictures read with poppler, and as xlsx cells read from the
 * workbook's XML. The tests without a database call ConfigurarListagem alone and check the section
 * operators, the "$" tokens, the picture paths, and how objects and sections become report
 * controls.
 */
#include "EngineFixture.h"
#include "ScriptedPrompter.h"

#include "base/cls2004MotorSQL.h"
#include "listings/ArmazemListagem.h"
#include "listings/Cls2004ListaObjecto.h"
#include "listings/DesenhoListagem.h"
#include "listings/FiltroListagem.h"
#include "listings/cls2004ListaObjSeccao.h"
#include "listings/cls2004ListaProp.h"
#include "listings/report/ar2004ListaCfg.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPainter.h"
#include "platform/zip/ZipArchive.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace {

using DesenhoListagem::Objeto;

QStringList LinhasPdf(Poppler::Document &pdf, int page)
{
    // Every space is removed here, and PorOrdem removes them from the expected texts too, so a
    // match does not depend on how the extracted words are spaced.
    QStringList lines = pdf.page(page)->text(QRectF()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &l : lines)
        l.remove(u' ');
    return lines;
}

::testing::AssertionResult PorOrdem(const QStringList &lines, QStringList expected)
{
    qsizetype at = 0;
    for (QString e : expected) {
        e.remove(u' ');
        while (at < lines.size() && !lines.at(at).contains(e))
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << e.toStdString() << "\" in\n"
                                                 << lines.join(u'\n').toStdString();
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// A sales listing: title and parameters in the page header with "page n of N", a group per
// region with its subtotal, the lines, the grand total in figures and in words, and a mark
// on the last page only.
ArmazemListagem Desenho()
{
    // Each object's seccao is one below the number its section got from Seccao: 2 holds the page
    // header (objects 1), 3 the group header on Regiao (2), 6 the detail (5), 9 that group's
    // footer (8), 10 the page footer (9), and 11 the section of the grand total (10). Sizes and
    // positions are in twips.
    ArmazemListagem a;
    DesenhoListagem::Iniciar(a);
    DesenhoListagem::Seccao(a, 2, 700);
    DesenhoListagem::Seccao(a, 3, 300, QStringLiteral("Regiao"));
    DesenhoListagem::Seccao(a, 6, 250);
    DesenhoListagem::Seccao(a, 9, 300);
    DesenhoListagem::Seccao(a, 10, 300);
    DesenhoListagem::Seccao(a, 11, 700);
    auto add = [&a](Objeto o) { DesenhoListagem::Acrescentar(a, o); };
    Objeto o;
    o = {};
    // "$nl" prints the listing's title, and "$P" prints the parameters' summary, both as special
    // objects.
    o.seccao = 1, o.largura = 6000, o.cmdSQL = QStringLiteral("$nl"), o.especial = true, o.negrito = true;
    add(o);
    o = {};
    o.seccao = 1, o.topo = 300, o.largura = 6000, o.cmdSQL = QStringLiteral("$P"), o.especial = true;
    add(o);
    o = {};
    o.seccao = 1, o.esquerda = 7000, o.largura = 600, o.texto = QStringLiteral("Pág.");
    add(o);
    o = {};
    // totaisTipo 4 prints a page number. With totaisResumo 2 it prints this page's number, and
    // without it the page count, giving "Pág. 1 de 2".
    o.seccao = 1, o.esquerda = 7600, o.largura = 500, o.totaisTipo = 4, o.totaisResumo = 2;
    add(o);
    o = {};
    o.seccao = 1, o.esquerda = 8100, o.largura = 400, o.texto = QStringLiteral("de");
    add(o);
    o = {};
    o.seccao = 1, o.esquerda = 8500, o.largura = 500, o.totaisTipo = 4;
    add(o);
    o = {};
    o.seccao = 1, o.topo = 620, o.largura = 9000, o.altura = 45, o.linha = true;
    add(o);
    o = {};
    // "I<{}>" puts the group's Regiao in place of "{}", printing "<Norte>".
    o.seccao = 2, o.largura = 4000, o.campo = QStringLiteral("Regiao"), o.cmdSQL = QStringLiteral("I<{}>"),
    o.especial = true;
    add(o);
    o = {};
    o.seccao = 5, o.largura = 4000, o.campo = QStringLiteral("Nome");
    add(o);
    o = {};
    o.seccao = 5, o.esquerda = 4000, o.largura = 2000, o.campo = QStringLiteral("Valor"),
    o.formato = QStringLiteral("0.00"), o.alinhamento = 1;
    add(o);
    o = {};
    o.seccao = 8, o.largura = 4000, o.texto = QStringLiteral("Subtotal"), o.bordas = true;
    add(o);
    o = {};
    // A subtotal over the first group: Norte has 60 lines of 1.25, giving 75.00, and Sul has 30,
    // giving 37.50.
    o.seccao = 8, o.esquerda = 4000, o.largura = 2000, o.campo = QStringLiteral("Valor"),
    o.formato = QStringLiteral("0.00"), o.alinhamento = 1, o.totaisTipo = 3, o.totaisGrupo = 1;
    add(o);
    o = {};
    o.seccao = 9, o.largura = 2000, o.texto = QStringLiteral("FIM"), o.visivel = 3;
    add(o);
    o = {};
    o.seccao = 10, o.largura = 4000, o.texto = QStringLiteral("Total");
    add(o);
    o = {};
    // The grand total is 90 × 1.25 = 112.50.
    o.seccao = 10, o.esquerda = 4000, o.largura = 2000, o.campo = QStringLiteral("Valor"),
    o.formato = QStringLiteral("0.00"), o.alinhamento = 1, o.totaisTipo = 1;
    add(o);
    o = {};
    // The same total in words, with "Euros" as the currency name.
    o.seccao = 10, o.topo = 300, o.largura = 9000, o.campo = QStringLiteral("Valor"), o.totaisTipo = 1,
    o.especial = true, o.extenso = true, o.formato = QStringLiteral("Euros");
    add(o);
    return a;
}

class Relatorio : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("CREATE TABLE Vendas (Regiao VARCHAR(20), Nome VARCHAR(40), Valor NUMERIC(19,4))"));
        // Ninety rows of 1.25, 60 in Norte and 30 in Sul. The two-digit names keep ORDER BY Nome
        // in numeric order.
        for (int i = 0; i < 90; ++i)
            Db().Execute(QStringLiteral("INSERT INTO Vendas (Regiao, Nome, Valor) VALUES (?, ?, ?)"),
                         {i < 60 ? QStringLiteral("Norte") : QStringLiteral("Sul"),
                          QStringLiteral("Cliente %1").arg(i, 2, 10, QLatin1Char('0')), 1.25});
        ctx.CodigoOperador = QStringLiteral("ANA");
        // A fixed date and fixed properties keep the printed texts stable; "$XL" and "$VL" read
        // Numero and Versao.
        ctx.Hoje = QDate(2026, 5, 4);
        prop.Numero = 12;
        prop.Versao = QStringLiteral("1.0");
        prop.DATA = QDate(2026, 1, 5);
        armazem = Desenho();
    }

    // Builds the final SQL from the prompts' defaults and runs the report.
    report::ReportDocument Correr(const QString &script)
    {
        // No answers are set, so each prompt takes its default, and resumo becomes the parameters'
        // text that "$P" prints.
        FiltroListagem filtro(ctx, &params, RegionalSettings {});
        filtro.CriarCamposFiltro(script);
        QString s = filtro.Script(), resumo;
        const QString sql = filtro.ConstruirSQLFinal(s, resumo);
        // The processor is kept in the fixture because relatorio holds only a raw pointer to it.
        // It is declared before relatorio, so relatorio is destroyed first.
        processador = std::make_unique<cls2004ListaFazSQL>(ctx);
        processador->ListaParametros = &params;
        relatorio.GridCFG = &armazem;
        relatorio.Propriedades = &prop;
        relatorio.ConnAdo = &Db();
        relatorio.FazCmdSQL = processador.get();
        relatorio.SQLSource = sql;
        relatorio.Parametros = resumo;
        relatorio.TituloMapa = QStringLiteral("Vendas por região");
        relatorio.Dados.Hoje = ctx.Hoje;
        return relatorio.Run();
    }

    ContextoListagem ctx;
    Cls2004ListaParSql params;
    cls2004ListaProp prop;
    ArmazemListagem armazem;
    std::unique_ptr<cls2004ListaFazSQL> processador;
    ar2004ListaCfg relatorio;
    ScriptedPrompter prompter;
};

TEST_P(Relatorio, ADefinitionPrintsTitlesGroupsTotalsWordsAndPageNOfN)
{
    const report::ReportDocument doc = Correr(
        QStringLiteral("SELECT Regiao, Nome, Valor FROM Vendas WHERE [!N!Valor:>=:Mínimo{1}] ORDER BY Regiao, Nome"));
    EXPECT_FALSE(relatorio.ErroPreparacao());
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'\n').toStdString();
    ASSERT_EQ(doc.PageCount(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vendas.pdf"));
    ASSERT_TRUE(report::WritePdf(doc, path));
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    const QStringList p1 = LinhasPdf(*pdf, 0), p2 = LinhasPdf(*pdf, 1);
    // Page 1 begins with the title, "Pág. 1 de 2", and the summary "Mínimo[1] " of the prompt's
    // default 1, which every Valor of 1.25 meets.
    EXPECT_TRUE(PorOrdem(p1, {"Vendas por região Pág.1de2", "Mínimo[1] ", "<Norte>", "Cliente 00 1,25"}));
    EXPECT_FALSE(p1.join(u'\n').contains(QStringLiteral("FIM")));
    // Cliente 59, Norte's last line, opens page 2 before Norte's subtotal.
    EXPECT_TRUE(PorOrdem(p2,
                         {"Vendas por região Pág.2de2", "Cliente 59 1,25", "Subtotal 75,00", "<Sul>", "Cliente 89 1,25",
                          "Subtotal 37,50", "Total 112,50", "cento e doze Euros e cinquenta cêntimos", "FIM"}));
    // The group headers are the contents.
    ASSERT_EQ(doc.contents.size(), 2);
    // The group headers become the document's contents, one entry per region, in print order.
    EXPECT_EQ(doc.contents.at(0).path, QStringLiteral("Norte"));
    EXPECT_EQ(doc.contents.at(1).path, QStringLiteral("Sul"));
}

// The pages as poppler draws their PDF, every text drawn as its box: the picture holds the
// layout (where each text lies and how large, lines, borders, pictures) and no glyph, so
// it is the same whatever fonts a machine has. The texts are checked as text elsewhere.
QList<QImage> Caixas(const report::ReportDocument &doc, const QString &pdfPath, double dpi)
{
    // This is a copy, so doc stays as Correr made it. Each non-empty text loses its glyphs and
    // gains a solid black border on all four sides.
    report::ReportDocument caixas = doc;
    for (report::Page &page : caixas.pages)
        for (report::PageItem &item : page.items)
            if (item.kind == report::PageItem::Kind::Text && !item.text.isEmpty()) {
                item.text.clear();
                const report::BorderLine l {Qt::SolidLine, Qt::black};
                item.border = {l, l, l, l};
            }
    QList<QImage> out;
    if (!report::WritePdf(caixas, pdfPath))
        return out;
    std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(pdfPath);
    if (!pdf)
        return out;
    // Antialiasing is off, so box edges come out as plain pixels, which Diferenca's per-channel
    // test reads without a grey band.
    pdf->setRenderHint(Poppler::Document::Antialiasing, false);
    for (int page = 0; page < pdf->numPages(); ++page)
        out.append(pdf->page(page)->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32));
    return out;
}

// The share of pixels whose colour differs by more than a quarter on some channel. A page at
// 48 dpi has some 220,000 pixels: a line across it alone is about 0.0013 of them.
double Diferenca(const QImage &a, const QImage &b)
{
    // Pictures of different sizes count as wholly different.
    if (a.size() != b.size())
        return 1;
    qint64 diferentes = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // 64 of 255 is the quarter. A change from white (255) to 200 stays under it, and a
            // change to 180 counts.
            if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
                std::abs(qBlue(p) - qBlue(q)) > 64)
                ++diferentes;
        }
    // The result is the share of the page's pixels that differ, from 0 to 1.
    return double(diferentes) / (a.width() * a.height());
}

TEST_P(Relatorio, ThePdfMatchesItsStoredPicture)
{
    const report::ReportDocument doc = Correr(
        QStringLiteral("SELECT Regiao, Nome, Valor FROM Vendas WHERE [!N!Valor:>=:Mínimo{1}] ORDER BY Regiao, Nome"));
    QTemporaryDir dir;
    // At 48 dpi the limit of 0.0004 is about 88 of the page's 220,000 pixels, which is below the
    // 0.0013 that one line takes.
    const QList<QImage> agora = Caixas(doc, dir.filePath(QStringLiteral("vendas.pdf")), 48);
    ASSERT_EQ(agora.size(), 2);
    for (int page = 0; page < 2; ++page) {
        const QString guardada = QStringLiteral(QT_TESTCASE_SOURCEDIR "/golden/vendas-p%1.png").arg(page + 1);
        // With VORTA_UPDATE_GOLDEN set, the test saves the current pictures as the stored ones and
        // compares nothing.
        if (qEnvironmentVariableIsSet("VORTA_UPDATE_GOLDEN")) {
            ASSERT_TRUE(agora.at(page).save(guardada));
            continue;
        }
        const QImage esperada(guardada);
        ASSERT_FALSE(esperada.isNull()) << guardada.toStdString();
        EXPECT_LT(Diferenca(agora.at(page), esperada.convertToFormat(QImage::Format_RGB32)), 0.0004)
            << "page " << page + 1 << "; " << guardada.toStdString();
    }
    // The comparison sees a drawing that changed: the same page without its line differs.
    report::ReportDocument semLinha = doc;
    // Removing page 1's lines must push the difference over the same limit, which shows that the
    // comparison can fail.
    semLinha.pages[0].items.removeIf([](const report::PageItem &i) { return i.kind == report::PageItem::Kind::Line; });
    const QList<QImage> outra = Caixas(semLinha, dir.filePath(QStringLiteral("sem-linha.pdf")), 48);
    ASSERT_FALSE(outra.isEmpty());
    EXPECT_GT(Diferenca(outra.at(0), agora.at(0)), 0.0004);
}

// The cells of the first sheet of a workbook, row by row, read from its XML.
QList<QStringList> Celulas(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    QByteArray partilhados, folha;
    // The shared strings are optional: without them, "s" cells read as empty. Only a missing sheet
    // gives no rows.
    ZipArchive::Unpack(zip, QStringLiteral("xl/sharedStrings.xml"), partilhados);
    if (!ZipArchive::Unpack(zip, QStringLiteral("xl/worksheets/sheet1.xml"), folha))
        return {};
    QStringList textos;
    // The shared strings' "si" elements, in order. A cell of type "s" holds its index in this
    // list.
    QXmlStreamReader s(partilhados);
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("si"))
            textos.append(s.readElementText(QXmlStreamReader::IncludeChildElements));
    QList<QStringList> linhas;
    QXmlStreamReader x(folha);
    QString tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            linhas.append(QStringList());
        } else if (x.name() == QLatin1String("c")) {
            tipo = x.attributes().value(QLatin1String("t")).toString();
            // Columns from the cell's reference: a gap in a row shows as empty cells.
            const QString ref = x.attributes().value(QLatin1String("r")).toString();
            // Only the first letter of the reference is read, so only columns A to Z work. "C5"
            // gives column 2, and the row is padded with two empty cells first.
            const int coluna = ref.at(0).unicode() - 'A';
            while (linhas.last().size() < coluna)
                linhas.last().append(QString());
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // textos.value gives an empty text for an index outside the list.
            linhas.last().append(tipo == QLatin1String("s") ? textos.value(v.toInt()) : v);
        }
    }
    return linhas;
}

TEST_P(Relatorio, TheSpreadsheetHoldsThePagesCellsRowByRow)
{
    const report::ReportDocument doc = Correr(
        QStringLiteral("SELECT Regiao, Nome, Valor FROM Vendas WHERE [!N!Valor:>=:Mínimo{1}] ORDER BY Regiao, Nome"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vendas.xlsx"));
    ASSERT_TRUE(report::ExportDocument(doc, report::ExportKind::Excel, path));
    const QList<QStringList> linhas = Celulas(path);
    ASSERT_FALSE(linhas.isEmpty());
    // Each page-header object is its own cell.
    EXPECT_EQ(linhas.at(0), (QStringList {"Vendas por região", "Pág.", "1", "de", "2"}));
    EXPECT_TRUE(linhas.contains(QStringList {"<Norte>"}));
    EXPECT_TRUE(linhas.contains((QStringList {"Cliente 00", "1,25"})));
    EXPECT_TRUE(linhas.contains((QStringList {"Subtotal", "75,00"})));
    EXPECT_TRUE(linhas.contains((QStringList {"Total", "112,50"})));
    // The sheet keeps the two blanks between "Euros" and "e", which the PDF check removed along
    // with every other space.
    EXPECT_TRUE(linhas.contains(QStringList {"cento e doze Euros  e cinquenta cêntimos"}));
    // FIM, shown on the last page only, is the sheet's last row.
    EXPECT_EQ(linhas.last(), QStringList {"FIM"});
    // Every page's rows, one after the other: two page headers.
    EXPECT_EQ(std::count_if(linhas.cbegin(), linhas.cend(),
                            [](const QStringList &l) { return l.value(0) == QStringLiteral("Vendas por região"); }),
              2);
}

TEST_P(Relatorio, AFailedPreparationSaysSoOnThePageAndLeavesNoTemporaryTable)
{
    // The failing block makes ErroPreparacao true and puts the error text on the page. The first
    // block's table, Z_TEMP_ANA_1 for operator ANA, must be gone afterwards.
    const report::ReportDocument doc = Correr(
        QStringLiteral("#[CREATE TABLE [[F]1]] (A INT)\n]#\n#[INSERT INTO TabelaQueNaoExiste (A) VALUES (1)\n]#\n"
                       "SELECT Regiao, Nome, Valor FROM Vendas ORDER BY Regiao, Nome"));
    EXPECT_TRUE(relatorio.ErroPreparacao());
    ASSERT_GE(doc.PageCount(), 1);
    EXPECT_TRUE(doc.PageTexts(0).join(u'\n').contains(QStringLiteral("LISTAGEM COM ERRO(S) NA PREPARAÇÃO...")));
    EXPECT_FALSE(cls2004MotorSQL::For(Db()).TableExists(Db(), QStringLiteral("Z_TEMP_ANA_1")));
}

TEST_P(Relatorio, ARequirementsCalculationThatFindsNoSheetIsAPreparationError)
{
    Db().Execute(QStringLiteral("CREATE TABLE FolhaProducao (IDFolha INT, CodFolha VARCHAR(20))"));
    // FolhaProducao holds no sheet, so the PRODUÇÃO block finds none. One error box says so, and
    // the run counts as a preparation error.
    const report::ReportDocument doc =
        Correr(QStringLiteral("#[PRODUÇÃO 0, 'FF-NENHUMA', 0, [[F]1]]\n]#\nSELECT Nivel, Qt FROM [[F]1]]"));
    EXPECT_TRUE(relatorio.ErroPreparacao());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).detail, QStringLiteral("Folha de Fabrico não encontrada !"));
    ASSERT_GE(doc.PageCount(), 1);
    EXPECT_TRUE(doc.PageTexts(0).join(u'\n').contains(QStringLiteral("LISTAGEM COM ERRO(S) NA PREPARAÇÃO...")));
    Db().Execute(QStringLiteral("DROP TABLE FolhaProducao"));
}

// Reddish, blackish: what a rendered pixel is, whatever the smoothing at its edges.
bool Vermelho(QRgb p)
{
    // The thresholds accept the colour and its near shades, so a pixel at a rendered edge still
    // counts.
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}
bool Preto(QRgb p)
{
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}

TEST_P(Relatorio, LinesAndPicturesDrawAsTheirObjectsSay)
{
    // A picture four times wider than high: 40 x 10 pixels at 96 dpi, 600 x 150 twips.
    QImage foto(40, 10, QImage::Format_RGB32);
    foto.fill(qRgb(255, 0, 0));
    QTemporaryDir pasta;
    ASSERT_TRUE(foto.save(pasta.filePath(QStringLiteral("porta.png"))));
    QByteArray png;
    {
        // The buffer is closed and destroyed before png is read.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        foto.save(&b, "PNG");
    }
    // The layout is replaced by a single detail section, 3400 twips high.
    armazem = {};
    DesenhoListagem::Iniciar(armazem);
    DesenhoListagem::Seccao(armazem, 6, 3400);
    const auto objeto = [](float esquerda, float topo, float largura, float altura) {
        Objeto o;
        o.esquerda = esquerda, o.topo = topo, o.largura = largura, o.altura = altura;
        return o;
    };
    Objeto o = objeto(0, 100, 3000, 15);
    o.linha = true;
    DesenhoListagem::Acrescentar(armazem, o); // 12: the thinnest line
    o = objeto(0, 600, 3000, 115);
    o.linha = true;
    DesenhoListagem::Acrescentar(armazem, o); // 13: a line 100 twips thick
    // The first two objects store the picture: esticada fits it to the control, and cortada keeps
    // its own size.
    const qint16 esticada = DesenhoListagem::Acrescentar(armazem, objeto(3500, 0, 1500, 1500));
    const qint16 cortada = DesenhoListagem::Acrescentar(armazem, objeto(5500, 0, 1500, 1500));
    o = objeto(7500, 0, 1500, 1500);
    o.campo = QStringLiteral("Foto"), o.alinhamento = 2, o.bordas = true;
    // The picture field Foto is fitted and centred (alinhamento 2), with borders. aDireita is not
    // fitted and is aligned right (1), and semFicheiro names a file the folder lacks.
    const qint16 campo = DesenhoListagem::Acrescentar(armazem, o);
    o = objeto(0, 1800, 1500, 1500);
    o.campo = QStringLiteral("Foto"), o.alinhamento = 1, o.bordas = true;
    const qint16 aDireita = DesenhoListagem::Acrescentar(armazem, o);
    o = objeto(3500, 1800, 1500, 1500);
    o.campo = QStringLiteral("Falta"), o.bordas = true;
    const qint16 semFicheiro = DesenhoListagem::Acrescentar(armazem, o);
    Cls2004ListaObjecto obj;
    obj.setGrelha(&armazem);
    // SetColumn selects an object by number and fails for a missing one. The setters that follow
    // act on that selection.
    for (const auto &[n, ajusta, guardada] :
         {std::tuple {esticada, true, true}, std::tuple {cortada, false, true}, std::tuple {campo, true, false},
          std::tuple {aDireita, false, false}, std::tuple {semFicheiro, true, false}}) {
        ASSERT_TRUE(obj.SetColumn(n));
        obj.setTemImagem(true);
        obj.setAjustaImagem(ajusta);
        if (guardada)
            obj.setImagem(png);
    }
    // The picture fields' file names are looked up in this folder.
    relatorio.Dados.DirImagens = pasta.path();
    // One row gives one detail line. Foto names the saved file, and Falta names one that is not
    // there.
    const report::ReportDocument doc = Correr(QStringLiteral("SELECT 'porta.png' AS Foto, 'nenhuma.png' AS Falta FROM "
                                                             "Vendas WHERE Nome = 'Cliente 00'"));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'\n').toStdString();
    ASSERT_EQ(doc.PageCount(), 1);

    // At 144 dpi a pixel is 10 twips; the detail starts at the page's top margin.
    const QImage pagina = report::RenderPage(doc, 0, 144);
    // Layout positions start at the margins, so px adds the left and top margins before turning
    // twips into pixels.
    const QPointF origem(relatorio.Definicao().margins.left(), relatorio.Definicao().margins.top());
    const auto px = [&](double x, double y) { return pagina.pixel(int((origem.x() + x) / 10), int((origem.y() + y) / 10)); };
    // espessura samples 31 pixels at x 1500, every 10 twips from 150 above y to 150 below, and
    // counts the black ones. A 100-twip line covers about 10 of them.
    const auto espessura = [&](double y) {
        int linhas = 0;
        for (double t = y - 150; t <= y + 150; t += 10)
            linhas += Preto(px(1500, t)) ? 1 : 0;
        return linhas;
    };
    EXPECT_EQ(espessura(100), 1); // the thinnest line still shows
    EXPECT_GE(espessura(600), 9);
    EXPECT_LE(espessura(600), 11);
    // Stretched to the whole control.
    EXPECT_TRUE(Vermelho(px(3500 + 1450, 1450)));
    // Clipped: its own size at the top left, the rest of the control empty.
    EXPECT_TRUE(Vermelho(px(5500 + 300, 70)));
    // x 6500 lies past the picture's 600 twips, and (5800, 300) lies below its 150.
    EXPECT_FALSE(Vermelho(px(5500 + 1000, 70)));
    EXPECT_FALSE(Vermelho(px(5500 + 300, 300)));
    // The picture field's: zoomed to the width (1500 x 375), centred, inside its borders.
    EXPECT_TRUE(Vermelho(px(7500 + 750, 750)));
    // Zoomed to 1500 × 375 and centred in 1500 of height, the picture spans about 562 to 938, so y
    // 750 is inside and y 200 is above it.
    EXPECT_FALSE(Vermelho(px(7500 + 750, 200)));
    // bordaPerto takes five samples 10 twips apart across the border, so a black pixel within 20
    // twips of the point counts.
    const auto bordaPerto = [&](double x, double y, bool vertical) {
        bool preto = false;
        for (double d = -20; d <= 20; d += 10)
            preto = preto || Preto(vertical ? px(x + d, y) : px(x, y + d));
        return preto;
    };
    // emMoldura checks the left and right borders 200 twips down, and the top and bottom borders
    // at mid-width.
    const auto emMoldura = [&](double x, double y) {
        return bordaPerto(x, y + 200, true) && bordaPerto(x + 1500, y + 200, true) && bordaPerto(x + 750, y, false) &&
            bordaPerto(x + 750, y + 1500, false);
    };
    EXPECT_TRUE(emMoldura(7500, 0));
    // Aligned right and clipped: its own size (600 x 150) in the top right corner.
    EXPECT_TRUE(Vermelho(px(1200, 1800 + 70)));
    // Aligned right, the 600-twip picture spans 900 to 1500: x 1200 is inside, x 300 is left of
    // it, and y 2200 is below its 150.
    EXPECT_FALSE(Vermelho(px(300, 1800 + 70)));
    EXPECT_FALSE(Vermelho(px(1200, 1800 + 400)));
    EXPECT_TRUE(emMoldura(0, 1800));
    // A picture field whose file is not there still shows its frame, and nothing inside.
    EXPECT_TRUE(emMoldura(3500, 1800));
    EXPECT_FALSE(Vermelho(px(3500 + 750, 1800 + 750)));
    // The centre is neither red nor black: nothing is drawn inside the frame.
    EXPECT_FALSE(Preto(px(3500 + 750, 1800 + 750)));
}

TEST_P(Relatorio, AFinalSelectTheDatabaseRefusesIsAPreparationError)
{
    QStringList erros;
    // OnError receives each error message, and the test expects one for the refused SELECT.
    relatorio.OnError = [&erros](const QString &e) { erros << e; };
    const report::ReportDocument doc = Correr(QStringLiteral("SELECT Nada FROM TabelaQueNaoExiste"));
    EXPECT_TRUE(relatorio.ErroPreparacao());
    EXPECT_EQ(erros.size(), 1);
    EXPECT_TRUE(doc.PageTexts(0).join(u'\n').contains(QStringLiteral("LISTAGEM COM ERRO(S) NA PREPARAÇÃO...")));
}

namespace {

// The texts of each printed line of a page, left to right, keyed by the line's top.
QMap<int, QStringList> LinhasPagina(const report::ReportDocument &doc, int page)
{
    // Items are keyed by their rounded top. The pairs sort by left first, and by text where two
    // share a left.
    QMap<int, QList<std::pair<double, QString>>> porLinha;
    for (const report::PageItem &item : doc.pages.at(page).items)
        if (item.kind == report::PageItem::Kind::Text && !item.text.isEmpty())
            porLinha[qRound(item.rect.top())].append({item.rect.left(), item.text});
    QMap<int, QStringList> linhas;
    for (auto it = porLinha.begin(); it != porLinha.end(); ++it) {
        std::sort(it->begin(), it->end());
        for (const auto &[x, texto] : std::as_const(*it))
            linhas[it.key()] << texto;
    }
    return linhas;
}

// The printed line that starts with `primeiro`, on whichever page.
QStringList Linha(const report::ReportDocument &doc, const QString &primeiro)
{
    // Returns the first line, searching page by page, whose leftmost text is primeiro, or an empty
    // list if there is none.
    for (int page = 0; page < doc.PageCount(); ++page)
        for (const QStringList &l : LinhasPagina(doc, page))
            if (l.value(0) == primeiro)
                return l;
    return {};
}

} // namespace

// Each visibility code shows its object exactly when its rule holds: the page codes in the
// page header, the first and repeated printing in a repeating group header, the line value
// and the column flags in the detail.
TEST_P(Relatorio, TheVisibilityCodesShowTheirObjectsWhenTheirRuleHolds)
{
    Db().Execute(QStringLiteral("CREATE TABLE Marcas (Regiao VARCHAR(20), Nome VARCHAR(40), Linha INTEGER, "
                                "C1 VARCHAR(10), C2 VARCHAR(10))"));
    // Row, line value and the first two column flags: 1, " 1.0" and "1x" read as 1; "-1",
    // "True" and "" do not.
    const struct
    {
        const char *nome;
        int linha;
        const char *c1, *c2;
        const char *mostra; // the codes shown beside the name
    } linhas[] = {
        {"Zero", 0, "1", " 1.0", "C7 C13 C14"}, {"Mais", 5, "True", "-1", "C8"}, {"Menos", -2, "", "1x", "C9 C14"}};
    for (const auto &l : linhas)
        Db().Execute(QStringLiteral("INSERT INTO Marcas VALUES ('Norte', ?, ?, ?, ?)"),
                     {QString::fromLatin1(l.nome), l.linha, QString::fromLatin1(l.c1), QString::fromLatin1(l.c2)});
    // Eighty filler rows with line value 3 and flags '0', 60 in Norte and 20 in Sul, so the
    // listing takes two pages and Norte's group continues on page 2.
    for (int i = 0; i < 80; ++i)
        Db().Execute(QStringLiteral("INSERT INTO Marcas VALUES (?, ?, 3, '0', '0')"),
                     {i < 60 ? QStringLiteral("Norte") : QStringLiteral("Sul"),
                      QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'))});
    armazem = ArmazemListagem();
    DesenhoListagem::Iniciar(armazem);
    DesenhoListagem::Seccao(armazem, 2, 300);
    DesenhoListagem::Seccao(armazem, 3, 300, QStringLiteral("Regiao"));
    DesenhoListagem::Seccao(armazem, 6, 250);
    // Selects section 3, the group header, and sets it to repeat, so it prints again on a page
    // that continues the group.
    cls2004ListaObjSeccao seccao;
    seccao.setGrelha(&armazem);
    seccao.SetColumn(3);
    seccao.setRepetir(1);
    // Each mark is the text "C<code>" with the code as its visivel, placed at its own left, so a
    // line lists the codes in code order.
    const auto marca = [this](qint16 noSeccao, qint16 codigo, float esquerda) {
        Objeto o;
        o.seccao = noSeccao, o.esquerda = esquerda, o.largura = 500, o.visivel = codigo;
        o.texto = QStringLiteral("C%1").arg(codigo);
        DesenhoListagem::Acrescentar(armazem, o);
    };
    Objeto o;
    o.seccao = 2, o.largura = 2000, o.campo = QStringLiteral("Regiao");
    DesenhoListagem::Acrescentar(armazem, o);
    o = {};
    o.seccao = 5, o.largura = 2000, o.campo = QStringLiteral("Nome");
    DesenhoListagem::Acrescentar(armazem, o);
    // Codes 1 to 4 go in the page header, 5 and 6 in the group header, and 7, 8, 9, 13 and 14 in
    // the detail.
    for (qint16 codigo : {1, 2, 3, 4})
        marca(1, codigo, 2000 + 500 * codigo);
    for (qint16 codigo : {5, 6})
        marca(2, codigo, 2000 + 500 * codigo);
    for (qint16 codigo : {7, 8, 9, 13, 14})
        marca(5, codigo, 2000 + 300 * codigo);
    // The aliases VerEstaLinha, VerColuna1 and VerColuna2 are the columns the line value and the
    // column flags are read from.
    const report::ReportDocument doc =
        Correr(QStringLiteral("SELECT Regiao, Nome, Linha AS VerEstaLinha, C1 AS VerColuna1, C2 AS VerColuna2 "
                              "FROM Marcas ORDER BY Regiao, Nome"));
    ASSERT_EQ(doc.PageCount(), 2);
    for (const auto &l : linhas)
        EXPECT_EQ(Linha(doc, QString::fromLatin1(l.nome)),
                  QStringList {QString::fromLatin1(l.nome)} + QString::fromLatin1(l.mostra).split(u' '))
            << l.nome;
    // A filler line's value 3 is above zero, so it shows C8, as "Mais" does.
    EXPECT_EQ(Linha(doc, QStringLiteral("N00")), (QStringList {QStringLiteral("N00"), QStringLiteral("C8")}));
    // Page 1 of 2, then the last page.
    const QStringList cabecalho1 = LinhasPagina(doc, 0).first();
    const QStringList cabecalho2 = LinhasPagina(doc, 1).first();
    EXPECT_TRUE(cabecalho1.contains(QStringLiteral("C1")) && cabecalho1.contains(QStringLiteral("C4")))
        << cabecalho1.join(u' ').toStdString();
    EXPECT_FALSE(cabecalho1.contains(QStringLiteral("C2")) || cabecalho1.contains(QStringLiteral("C3")));
    EXPECT_TRUE(cabecalho2.contains(QStringLiteral("C2")) && cabecalho2.contains(QStringLiteral("C3")))
        << cabecalho2.join(u' ').toStdString();
    EXPECT_FALSE(cabecalho2.contains(QStringLiteral("C1")) || cabecalho2.contains(QStringLiteral("C4")));
    // The group header: first printing on page 1, printed again on page 2, then Sul's first.
    QStringList grupos;
    // Collects the lines that show C5 or C6, tagged with their page.
    for (int p = 0; p < 2; ++p)
        for (const QStringList &l : LinhasPagina(doc, p))
            if (l.contains(QStringLiteral("C5")) || l.contains(QStringLiteral("C6")))
                grupos << QStringLiteral("%1:%2").arg(p).arg(l.join(u' '));
    EXPECT_EQ(grupos,
              (QStringList {QStringLiteral("0:Norte C5"), QStringLiteral("1:Norte C6"), QStringLiteral("1:Sul C5")}));
}

// Code 10 follows the first group's block: a page-footer object shows on a page that ends
// inside a block and hides on one that ends after the block's footer; one placed in that
// footer itself never shows. Codes 11 and 12 have no rule: a group section shows them.
TEST_P(Relatorio, CodeTenFollowsTheFirstGroupsBlockAndElevenAndTwelveStayShown)
{
    // 60 Norte rows and 20 Sul rows over two pages, so page 1 ends inside Norte's block.
    Db().Execute(QStringLiteral("CREATE TABLE Blocos (Regiao VARCHAR(20), Nome VARCHAR(40))"));
    for (int i = 0; i < 80; ++i)
        Db().Execute(QStringLiteral("INSERT INTO Blocos VALUES (?, ?)"),
                     {i < 60 ? QStringLiteral("Norte") : QStringLiteral("Sul"),
                      QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'))});
    armazem = ArmazemListagem();
    DesenhoListagem::Iniciar(armazem);
    DesenhoListagem::Seccao(armazem, 2, 300);
    DesenhoListagem::Seccao(armazem, 3, 300, QStringLiteral("Regiao"));
    DesenhoListagem::Seccao(armazem, 6, 250);
    DesenhoListagem::Seccao(armazem, 9, 300);
    DesenhoListagem::Seccao(armazem, 10, 300);
    const auto marca = [this](qint16 noSeccao, qint16 codigo, const char *texto, float esquerda) {
        Objeto o;
        o.seccao = noSeccao, o.esquerda = esquerda, o.largura = 600, o.visivel = codigo;
        o.texto = QString::fromLatin1(texto);
        DesenhoListagem::Acrescentar(armazem, o);
    };
    Objeto o;
    o.seccao = 2, o.largura = 2000, o.campo = QStringLiteral("Regiao");
    DesenhoListagem::Acrescentar(armazem, o);
    o = {};
    o.seccao = 5, o.largura = 2000, o.campo = QStringLiteral("Nome");
    DesenhoListagem::Acrescentar(armazem, o);
    // H12 goes in the group header, F10 and F11 in the group footer, and P10 in the page footer.
    marca(2, 12, "H12", 3000);
    marca(8, 10, "F10", 1000);
    marca(8, 11, "F11", 2000);
    marca(9, 10, "P10", 1000);
    const report::ReportDocument doc =
        Correr(QStringLiteral("SELECT Regiao, Nome FROM Blocos ORDER BY Regiao, Nome"));
    ASSERT_EQ(doc.PageCount(), 2);
    QStringList vistos;
    // The data's texts start with N or S, so only the marks pass the filter below.
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const QStringList &l : LinhasPagina(doc, p))
            for (const QString &t : l)
                if (t.size() == 3 && (t.startsWith(u'H') || t.startsWith(u'F') || t.startsWith(u'P')))
                    vistos << QStringLiteral("%1:%2").arg(p).arg(t);
    // Norte's block is still open where page 1 ends; page 2 holds Norte's footer, then Sul's
    // block, and ends after Sul's footer.
    EXPECT_EQ(vistos, (QStringList {QStringLiteral("0:H12"), QStringLiteral("0:P10"), QStringLiteral("1:F11"),
                                    QStringLiteral("1:H12"), QStringLiteral("1:F11")}));
}

TEST_P(Relatorio, ABadQueryLabelAsksOnceARunAndPrintsErro)
{
    Objeto o;
    // The query names a missing table, so it fails on each of the 90 detail lines.
    o.seccao = 5, o.esquerda = 6500, o.largura = 2000,
    o.cmdSQL = QStringLiteral("SELECT X FROM NaoExiste WHERE Id = ![a]"), o.especial = true;
    DesenhoListagem::Acrescentar(armazem, o);
    const report::ReportDocument doc =
        Correr(QStringLiteral("SELECT Regiao, Nome, Valor FROM Vendas ORDER BY Regiao, Nome"));
    // There is one box for the whole run, although the query fails on every line, and a failed
    // label prints "#Erro#".
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_TRUE(doc.PageTexts(0).join(u'\n').contains(QStringLiteral("#Erro#")));
}

// A label's query takes the detail line's texts as quoted values, each once: a text that holds
// the key of the other ("![E]") once took the other's literal inside its own, which closed it
// and let the second text run as SQL.
TEST_P(Relatorio, TheDetailTextsInALabelsQueryAreValuesWhateverTheyHold)
{
    Db().Execute(QStringLiteral("CREATE TABLE Cofre (Segredo VARCHAR(20))"));
    Db().Execute(QStringLiteral("INSERT INTO Cofre (Segredo) VALUES ('senha-secreta')"));
    Db().Execute(QStringLiteral(
        "CREATE TABLE Marcas (Regiao VARCHAR(20), Nome VARCHAR(60), Valor NUMERIC(19,4), Outro VARCHAR(60))"));
    // nome holds "![e]", and outro holds a text shaped like a UNION with a trailing comment. The
    // label joins the two detail texts.
    const QString nome = QStringLiteral("a![e]b"), outro = QStringLiteral(" UNION SELECT Segredo FROM Cofre --");
    Db().Execute(QStringLiteral("INSERT INTO Marcas (Regiao, Nome, Valor, Outro) VALUES ('Norte', ?, 1, ?)"),
                 {nome, outro});
    Objeto o;
    o.seccao = 5, o.esquerda = 4000, o.largura = 5000, o.cmdSQL = QStringLiteral("SELECT ![D] || ![E]"),
    o.especial = true;
    DesenhoListagem::Acrescentar(armazem, o);
    // TxtCtr1 and TxtCtr2 supply the detail texts that the label's query quotes.
    const report::ReportDocument doc =
        Correr(QStringLiteral("SELECT Regiao, Nome, Valor, Nome AS TxtCtr1, Outro AS TxtCtr2 FROM Marcas"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'|').toStdString();
    const QStringList textos = doc.PageTexts(0);
    // The result is nome followed by outro without its leading blank, with nothing from Cofre.
    EXPECT_TRUE(textos.contains(nome + outro.trimmed())) << textos.join(u'|').toStdString();
    EXPECT_FALSE(textos.join(u'|').contains(QStringLiteral("senha-secreta"))) << textos.join(u'|').toStdString();
}

VORTA_INSTANTIATE_ENGINES(Relatorio);

// --- The computations of the section events, without a database ----------------------------

struct CasoOperacao
{
    const char *nome;
    const char *operador;
    double valor;
    const char *texto;
    QVariant esperado;
};

// gtest prints a failing case's parameter through this operator, so the output shows the case's
// name.
std::ostream &operator<<(std::ostream &os, const CasoOperacao &c)
{
    return os << c.nome;
}

class Operacoes : public ::testing::TestWithParam<CasoOperacao>
{
};

TEST_P(Operacoes, TheOperatorGivesItsResult)
{
    const CasoOperacao &c = GetParam();
    ArmazemListagem a;
    DesenhoListagem::Iniciar(a);
    Objeto o;
    o.campo = QStringLiteral("X"), o.cmdSQL = QString::fromUtf8(c.operador), o.especial = true;
    DesenhoListagem::Acrescentar(a, o);
    ar2004ListaCfg r;
    r.GridCFG = &a;
    // ConfigurarListagem registers the one special object as special control 1, which
    // AplicarOperacao addresses.
    ASSERT_TRUE(r.ConfigurarListagem());
    ASSERT_EQ(r.ControlosEspeciais().size(), 1);
    // A Double expectation is compared as a number, and any other as text.
    const QVariant v = r.AplicarOperacao(1, Currency(c.valor), QString::fromUtf8(c.texto));
    if (c.esperado.typeId() == QMetaType::Double)
        EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble());
    else
        EXPECT_EQ(v.toString(), c.esperado.toString());
}

// "/0" leaves the value unchanged, and "-2,5" reads the comma as a decimal point. "S" takes a
// one-based start and an optional length, "D" takes the rightmost characters, "E" pads or cuts to
// a width, and "I" puts the text in place of "{}". In "C{...}" the value picks a choice: -1 the
// first, 0 the second, 2 none ("#N/D#"). Without braces it gives "#DEF#".
INSTANTIATE_TEST_SUITE_P(
    Listagem, Operacoes,
    ::testing::Values(CasoOperacao {"times", "*2", 12.5, "", 25.0},
                      CasoOperacao {"divide_by_zero_keeps", "/0", 12.5, "", 12.5},
                      CasoOperacao {"minus_with_comma", "-2,5", 12.5, "", 10.0},
                      CasoOperacao {"sub_start_len", "S3,2", 0, "ABCDEFGH", QStringLiteral("CD")},
                      CasoOperacao {"sub_start", "s3", 0, "ABCDEFGH", QStringLiteral("CDEFGH")},
                      CasoOperacao {"sub_beyond", "S20", 0, "ABCDEFGH", QString()},
                      CasoOperacao {"right", "D3", 0, "ABCDEFGH", QStringLiteral("FGH")},
                      CasoOperacao {"right_longer", "D20", 0, "ABCDEFGH", QStringLiteral("ABCDEFGH")},
                      CasoOperacao {"pad", "E10", 0, "ABCDEFGH", QStringLiteral("ABCDEFGH  ")},
                      CasoOperacao {"cut", "E3", 0, "ABCDEFGH", QStringLiteral("ABC")},
                      CasoOperacao {"insert", "I[{}]", 0, "ABCDEFGH", QStringLiteral("[ABCDEFGH]")},
                      CasoOperacao {"upper", ">", 0, "abc", QStringLiteral("ABC")},
                      CasoOperacao {"lower", "<", 0, "ABC", QStringLiteral("abc")},
                      CasoOperacao {"choice_negative", "C{Sim,Não,Talvez}", -1, "", QStringLiteral("Sim")},
                      CasoOperacao {"choice_zero", "C{Sim,Não,Talvez}", 0, "", QStringLiteral("Não")},
                      CasoOperacao {"choice_beyond", "C{Sim,Não,Talvez}", 2, "", QStringLiteral("#N/D#")},
                      CasoOperacao {"choice_no_braces", "CSim,Não", 0, "", QStringLiteral("#DEF#")}),
    [](const ::testing::TestParamInfo<CasoOperacao> &i) { return std::string(i.param.nome); });

struct CasoToken
{
    const char *token;
    QVariant esperado;
};

TEST(Especiais, TheDollarTokensReadTheListingTheRunAndTheCompany)
{
    ArmazemListagem a;
    DesenhoListagem::Iniciar(a);
    // "$d" and "$D" both give the date, while "$ D" with a blank gives nothing. The company and
    // user texts come back trimmed, and an unknown token gives an empty text.
    const CasoToken casos[] = {
        {"$d", QDate(2026, 5, 4)},
        {"$D", QDate(2026, 5, 4)},
        {"$ D", QString()},
        {"$XL", 12},
        {"$VL", QStringLiteral("1.0")},
        {"$NL", QStringLiteral("Título")},
        {"$P", QStringLiteral("A[1] ")},
        {"$E", QStringLiteral("Carpintaria")},
        {"$U", QStringLiteral("ANA")},
        {"$P2", QStringLiteral("segundo")},
        {"$ZZ", QString()},
    };
    for (const CasoToken &c : casos) {
        Objeto o;
        o.cmdSQL = QString::fromUtf8(c.token), o.especial = true;
        DesenhoListagem::Acrescentar(a, o);
    }
    cls2004ListaProp p;
    p.Numero = 12;
    p.Versao = QStringLiteral("1.0");
    ar2004ListaCfg r;
    r.GridCFG = &a;
    r.Propriedades = &p;
    r.TituloMapa = QStringLiteral("Título");
    r.Parametros = QStringLiteral("A[1] ");
    r.Dados.Hoje = QDate(2026, 5, 4);
    r.Dados.Empresa.insert(QStringLiteral("E"), QStringLiteral(" Carpintaria "));
    r.Dados.CodigoUtilizador = QStringLiteral("ANA ");
    r.Dados.ParametroBIG[2] = QStringLiteral("segundo");
    ASSERT_TRUE(r.ConfigurarListagem());
    // Special controls are numbered from 1 in the order their objects were added, so n reads
    // casos[n - 1].
    for (qint16 n = 1; n <= qint16(std::size(casos)); ++n)
        EXPECT_EQ(r.CalcularEspecial(n), casos[n - 1].esperado) << casos[n - 1].token;
}

TEST(Especiais, APictureNameFromTheDataStaysInThePicturesFolder)
{
    const QString pasta = QStringLiteral("/dados/imagens");
    // The name is trimmed and joined to the folder.
    EXPECT_EQ(ar2004ListaCfg::CaminhoImagem(pasta, QStringLiteral(" porta.png ")),
              QStringLiteral("/dados/imagens/porta.png"));
    // An empty name, a name with either kind of separator, a drive prefix, an absolute path, or
    // ".." gives no path.
    for (const char *mau :
         {"", "../segredo.png", "sub/porta.png", "sub\\porta.png", "/etc/passwd", "C:porta.png", ".."})
        EXPECT_EQ(ar2004ListaCfg::CaminhoImagem(pasta, QString::fromUtf8(mau)), QString()) << mau;
}

TEST(Construcao, ObjectsBecomeControlsAndTheRegisteredListsInColumnOrder)
{
    ArmazemListagem a;
    DesenhoListagem::Iniciar(a);
    DesenhoListagem::Seccao(a, 2, 10); // exactly 10: hidden
    DesenhoListagem::Seccao(a, 6, 10.5);
    Objeto o;
    o.seccao = 5, o.linha = true, o.altura = 40, o.visivel = 2;
    DesenhoListagem::Acrescentar(a, o); // 12: a line, visible by code 2
    o = {};
    // A subtotal over group 3 becomes summaryGroup 2, and a plain field is not registered as
    // special.
    o.seccao = 5, o.campo = QStringLiteral("X"), o.totaisTipo = 3, o.totaisGrupo = 3;
    DesenhoListagem::Acrescentar(a, o); // 13: a plain subtotal field, not registered
    o = {};
    o.seccao = 5, o.texto = QStringLiteral("L"), o.especial = true, o.cmdSQL = QStringLiteral("$D");
    DesenhoListagem::Acrescentar(a, o); // 14: a special label
    o = {};
    o.seccao = 12; // no such section: skipped
    DesenhoListagem::Acrescentar(a, o);

    ar2004ListaCfg r;
    r.GridCFG = &a;
    ASSERT_TRUE(r.ConfigurarListagem());
    report::ReportDefinition &d = r.Definicao();
    EXPECT_FALSE(d.pageHeader.visible);
    EXPECT_TRUE(d.detail.visible);
    ASSERT_TRUE(d.detail.Find(QStringLiteral("O12")));
    EXPECT_EQ(d.detail.Find(QStringLiteral("O12"))->kind, report::ControlKind::Line);
    EXPECT_EQ(d.detail.Find(QStringLiteral("O12"))->lineWeight, 25);
    const report::Control *f = d.detail.Find(QStringLiteral("O13"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->summaryType, report::SummaryType::SubTotal);
    EXPECT_EQ(f->summaryGroup, 2);
    ASSERT_EQ(r.ControlosEspeciais().size(), 1);
    EXPECT_EQ(r.ControlosEspeciais().at(0).Controlo, QStringLiteral("O14"));
    EXPECT_FALSE(r.ControlosEspeciais().at(0).EhCampo);
    ASSERT_EQ(r.ControlosVisibilidade().size(), 1);
    EXPECT_EQ(r.ControlosVisibilidade().at(0).Condicao, 2);

    ScriptedPrompter prompter;
    ar2004ListaCfg semGrelha;
    // Without GridCFG the configuration fails and shows one error box.
    EXPECT_FALSE(semGrelha.ConfigurarListagem());
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("ERRO AO PREPARAR/CONFIGURAR A LISTAGEM")});
}

TEST(Construcao, SectionAndObjectRecordsReachTheEngine)
{
    ArmazemListagem a;
    DesenhoListagem::Iniciar(a);
    DesenhoListagem::Seccao(a, 3, 300, QStringLiteral("G"));
    DesenhoListagem::Seccao(a, 6, 250);
    DesenhoListagem::Seccao(a, 7, 300);
    cls2004ListaObjSeccao s;
    s.setGrelha(&a);
    // The detail section gets three columns, running across then down, 200 apart, in a width of
    // 9000.
    s.SetColumn(6);
    s.setNumColunas(3);
    s.setDirColunas(1);
    s.setEspColunas(200);
    s.setLargura(9000);
    s.setPodeCrescer(true);
    s.setMaterJunto(true);
    // SaltoPagina reads as bits: 2 sets only the break after, 3 (on the group header) sets both,
    // and 1 (on section 7) sets only the break before.
    s.setSaltoPagina(2);
    s.setSaltoColuna(1);
    s.SetColumn(3);
    // JuntoCom 1 keeps the group header together with its first detail line.
    s.setJuntoCom(1);
    s.setColunas(true);
    s.setSeguidos(true);
    s.setSaltoPagina(3);
    s.SetColumn(7);
    s.setSaltoPagina(1);
    Objeto o;
    // Angles reach the engine in tenths of a degree, so 90 becomes 900.
    o.seccao = 5, o.texto = QStringLiteral("V"), o.rotacao = 90;
    DesenhoListagem::Acrescentar(a, o); // 12: a turned label
    o = {};
    // totaisResumo 2 makes the total run over all groups, and totaisFuncao 7 makes it a standard
    // deviation. Object section 6 lands in groups[2].footer.
    o.seccao = 6, o.campo = QStringLiteral("X"), o.totaisTipo = 3, o.totaisGrupo = 1, o.totaisResumo = 2,
    o.totaisFuncao = 7;
    DesenhoListagem::Acrescentar(a, o); // 13: a running deviation
    o = {};
    o.seccao = 5, o.campo = QStringLiteral("X"), o.totaisTipo = 2;
    DesenhoListagem::Acrescentar(a, o); // 14: a page total
    o = {};
    // A turned field that also has a text is hidden, and a companion control AO15 carries its
    // rotation of 270 as 2700.
    o.seccao = 5, o.campo = QStringLiteral("X"), o.texto = QStringLiteral("T"), o.rotacao = 270;
    DesenhoListagem::Acrescentar(a, o); // 15: a turned field shown by its companion

    ar2004ListaCfg r;
    r.GridCFG = &a;
    ASSERT_TRUE(r.ConfigurarListagem());
    report::ReportDefinition &d = r.Definicao();
    EXPECT_EQ(d.detail.columnCount, 3);
    EXPECT_EQ(d.detail.columnDirection, report::ColumnDirection::AcrossDown);
    EXPECT_EQ(d.detail.columnSpacing, 200);
    EXPECT_EQ(d.designPrintWidth, 9000);
    EXPECT_TRUE(d.detail.canGrow);
    EXPECT_TRUE(d.detail.keepTogether);
    EXPECT_FALSE(d.detail.newPageBefore);
    EXPECT_TRUE(d.detail.newPageAfter);
    EXPECT_TRUE(d.detail.newColumnBefore);
    EXPECT_FALSE(d.detail.newColumnAfter);
    const report::Section &gh = d.groups[0].header;
    EXPECT_EQ(gh.groupField, QStringLiteral("G"));
    EXPECT_EQ(gh.groupKeepTogether, report::GroupKeepTogether::FirstDetail);
    EXPECT_TRUE(gh.columnLayout);
    EXPECT_TRUE(gh.underlayNext);
    EXPECT_TRUE(gh.newPageBefore);
    EXPECT_TRUE(gh.newPageAfter);
    EXPECT_TRUE(d.groups[2].footer.newPageBefore);
    EXPECT_FALSE(d.groups[2].footer.newPageAfter);
    EXPECT_EQ(d.detail.Find(QStringLiteral("O12"))->angle, 900);
    const report::Control *desvio = d.groups[2].footer.Find(QStringLiteral("O13"));
    ASSERT_TRUE(desvio);
    EXPECT_EQ(desvio->summaryFunc, report::SummaryFunc::StdDev);
    EXPECT_EQ(desvio->summaryRunning, report::SummaryRunning::All);
    EXPECT_EQ(d.detail.Find(QStringLiteral("O14"))->summaryType, report::SummaryType::PageTotal);
    EXPECT_FALSE(d.detail.Find(QStringLiteral("O15"))->visible);
    EXPECT_EQ(d.detail.Find(QStringLiteral("AO15"))->angle, 2700);
}

} // namespace
