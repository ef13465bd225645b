/*
 * Builds, fits and runs the grid-view print. The constructor builds a fixed design in twips: a
 * page header, six hidden group levels, a detail, a page footer and a report footer. PrinterDevice
 * then fits it to the chosen printer's paper and to the grid: ConstroiGrupos fills up to four
 * group levels and adds the ORDER BY, and ConstroiColunas lays out the cells, headers, pictures
 * and totals from the left edge that the group indents leave. Run calls PrinterDevice with the
 * default printer when no one has, opens the context's connection and feeds the rows to the
 * engine. While the engine prints, GroupHeader_Format and Linhas_Format rewrite value-list codes,
 * pictures and colours. The options string (the grid's second printer string) drives most choices
 * through Opcao.
 */
#include "gridviews/report/ar2004Mapas.h"

#include "base/Cls2004AnoTarvo.h"
#include "base/Cls2004DadosEmpresa.h"
#include "base/Currency.h"
#include "base/FormatoPadrao.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "config/ConfigBase.h"
#include "gridviews/GrelhaRascunho.h"
#include "gridviews/MV2004RotinasGrelha.h"
#include "platform/system/Printers.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportEngine.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"
#include "terminal/Principal.h"
#include "base/RegionalSettings.h"

#include <QFontMetricsF>

#include <algorithm>

using namespace report;

namespace {

// The design has six group levels, but only MaxNiveis of them are ever filled from the grid's
// groups.
constexpr int NiveisDesenho = 6;
constexpr int MaxNiveis = 4;
// A value-list column beyond the tenth that fits is left out of the print entirely.
constexpr int MaxCamposLista = 10;
const QColor Vermelho(255, 0, 0);

// Positions of the design, per group level 1 to 6.
constexpr double LinhaGH[NiveisDesenho] = {285, 135, 135, 90, 135, 135};
// Design positions per level, indexed by level minus one, in twips.
constexpr double EsqGR[NiveisDesenho] = {1440, 1485, 1365, 1125, 1170, 1170};
constexpr double TopoGR[NiveisDesenho] = {0, 60, 0, 0, 0, 0};
constexpr double EsqContGR[NiveisDesenho] = {9450, 9315, 9360, 9315, 9315, 9345};
constexpr double TopoContGR[NiveisDesenho] = {135, 15, 45, 45, 30, 45};

Control Etiqueta(const QString &nome, double x, double y, double w, double h, const QString &texto)
{
    Control c;
    c.name = nome;
    c.kind = ControlKind::Label;
    c.rect = QRectF(x, y, w, h);
    c.text = texto;
    return c;
}

Control Campo(const QString &nome, double x, double y, double w, double h, const QString &texto)
{
    Control c = Etiqueta(nome, x, y, w, h, texto);
    c.kind = ControlKind::Field;
    return c;
}

Control Linha(const QString &nome, double x1, double y1, double x2, double y2)
{
    Control c;
    c.name = nome;
    c.kind = ControlKind::Line;
    c.line = QLineF(x1, y1, x2, y2);
    return c;
}

BorderLine Solida(QColor cor)
{
    return BorderLine {Qt::SolidLine, cor};
}

// Grid alignment (0 left, 1 centre, 2 right) in the report's terms; false for other values.
bool Alinhamento(int grelha, Align *a)
{
    switch (grelha) {
    case 0: *a = Align::Left; return true;
    case 1: *a = Align::Center; return true;
    case 2: *a = Align::Right; return true;
    default: return false;
    }
}

// The grid's total function as the report's summary; false where the report leaves the
// engine's default.
bool FuncaoTotal(int funcao, SummaryFunc *f)
{
    switch (funcao) {
    case 1: *f = SummaryFunc::Count; return true;
    case 2: *f = SummaryFunc::Sum; return true;
    case 3: *f = SummaryFunc::Average; return true;
    case 4: *f = SummaryFunc::Minimum; return true;
    case 5: *f = SummaryFunc::Maximum; return true;
    case 7: *f = SummaryFunc::DistinctCount; return true;
    default: return false;
    }
}

// Decimal places a number pattern shows in its first section; -1 for no pattern.
int CasasDecimais(const QString &padrao)
{
    // A blank pattern gives -1, which makes AcumuladorMoeda leave its result unrounded.
    if (padrao.trimmed().isEmpty())
        return -1;
    int casas = 0;
    bool aspas = false, depois = false;
    // Quoted text is skipped, a backslash skips the next character, and the scan ends at the first
    // ';' (end of the positive section) or an exponent. For example "#,##0.00;(#,##0.00)" gives 2
    // and "0.0E+00" gives 1.
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (c == u'"') {
            aspas = !aspas;
        } else if (aspas) {
            continue;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u';') {
            break;
        } else if (c == u'.') {
            depois = true;
        } else if (depois && (c == u'0' || c == u'#')) {
            ++casas;
        } else if (c == u'E' || c == u'e') {
            break;
        }
    }
    return casas;
}

// Sums and averages of money and quantities: added exactly in ten-thousandths and rounded
// half to even to the places the total's pattern shows, so that a column of halves does not
// drift upwards as rounding half away from zero would make it.
class AcumuladorMoeda : public SummaryAccumulator
{
public:
    // Built by the design's accumulator factory for every Sum or Average control, with the places
    // of that control's output format.
    AcumuladorMoeda(SummaryFunc f, int casas)
        : m_media(f == SummaryFunc::Average)
        , m_casas(casas)
    {
    }

    void Add(const QVariant &v) override
    {
        if (v.isNull())
            return;
        bool ok = false;
        // The value is read through its text with a '.' decimal point; a value that does not parse
        // is neither added nor counted, so it does not lower an average.
        const double x = Recordset::ToText(v).trimmed().toDouble(&ok);
        if (!ok)
            return;
        m_soma += Currency(x);
        ++m_n;
    }

    QVariant Result() const override
    {
        // An average of no values is null and prints blank.
        if (m_media && m_n == 0)
            return {};
        Currency r = m_media ? m_soma / double(m_n) : m_soma;
        // Only 0 to 3 places are rounded; -1 or 4 and more keep the exact ten-thousandths. With 2
        // places, passo is 100: a raw 12350 gives 123.5, which rounds to 124 and prints 1.24,
        // while a raw 12250 gives 122.5, which rounds to 122 and prints 1.22.
        if (m_casas >= 0 && m_casas < 4) {
            qint64 passo = 1;
            for (int i = m_casas; i < 4; ++i)
                passo *= 10;
            const double q = Currency::RoundHalfEven(double(r.raw()) / double(passo));
            r = Currency::FromRaw(qint64(q) * passo);
        }
        return r.toDouble();
    }

    void Reset() override
    {
        m_soma = Currency();
        m_n = 0;
    }

private:
    bool m_media;
    int m_casas;
    Currency m_soma;
    qint64 m_n = 0;
};

// Builds per-level names such as "GroupHeader3"; sections and controls are later found by these
// names.
QString Nivel(const char *nome, int nivel)
{
    return QString::fromLatin1(nome) + QString::number(nivel);
}

} // namespace

// Only the fixed design is built here; PrinterDevice does the fitting to printer and grid.
ar2004Mapas::ar2004Mapas(GridPrintSource grelha, GridReportContext contexto)
    : m_grelha(std::move(grelha))
    , m_ctx(std::move(contexto))
{
    ConstroiDesenho();
}

ar2004Mapas::~ar2004Mapas() = default;

QPageSize ar2004Mapas::PapelDe(const Printers::Paper &papel)
{
    // The paper's size divided by 20 is taken as points, so it is read in twips; FuzzyMatch lets a
    // size close to a standard one become that standard.
    return QPageSize(papel.paper / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

// Collects the running terminal's values. The paper stays A4 when the print system knows no paper
// for the default printer.
GridReportContext ar2004Mapas::ContextoTerminal(const QString &sqlLista)
{
    GridReportContext c;
    c.connectionString = TextoLigacao;
    c.sql = sqlLista;
    c.empresa = DadosEmpresa().AppEmpresa();
    c.programa = DadosEmpresa().AppNome();
    c.fabricante = DadosEmpresa().AppTitular();
    c.ano = AnoTarvo().Ano();
    c.nomeMoeda = AnoTarvo().NomeMoeda();
    c.utilizador = UserTarvo().CODIGO();
    c.dataTrabalho = DataTrabalho;
    c.agora = Clock::Now();
    const ConfigBase &cfg = ConfigGlobal();
    c.margens = QMarginsF(cfg.LeftMargin(), cfg.TopMargin(), cfg.RightMargin(), cfg.BottomMargin());
    c.impressoraPadrao = Printers::Current().Default();
    if (const auto papel = Printers::Current().PaperOf(c.impressoraPadrao))
        c.papel = PapelDe(*papel);
    return c;
}

// No pictures are passed, so Image answers null for every key and value-list pictures print empty.
GridPrintSource ar2004Mapas::GrelhaTerminal(const QString &layoutLista)
{
    // Read as a stored layout is, into a scratch grid of this print's own.
    GrelhaRascunho grelha;
    grelha.CarregaTexto(layoutLista);
    return GridPrintSource::FromLayout(grelha.Layout());
}

QString ar2004Mapas::Caption() const
{
    return m_def.caption;
}

bool ar2004Mapas::Opcao(int n) const
{
    return OpcaoActiva(m_opcoes, n);
}

// Builds the design once. Widths and positions set here are placeholders for the ones
// PrinterDevice sets from the print width.
void ar2004Mapas::ConstroiDesenho()
{
    m_def.caption = QStringLiteral("Visualizar Diário");
    m_def.designPrintWidth = m_larguraImpressao;
    m_def.formatter = [](const QVariant &v, const QString &padrao) { return FormatValue(v, padrao); };
    // Sums and averages go through AcumuladorMoeda; every other function takes the engine's
    // default accumulator.
    m_def.accumulatorFactory = [](const Control &c) -> std::unique_ptr<SummaryAccumulator> {
        if (c.summaryFunc == SummaryFunc::Sum || c.summaryFunc == SummaryFunc::Average)
            return std::make_unique<AcumuladorMoeda>(c.summaryFunc, CasasDecimais(c.outputFormat));
        return MakeDefaultAccumulator(c.summaryFunc);
    };

    m_def.reportHeader.height = 270;

    Section &ph = m_def.pageHeader;
    ph.height = 1650;
    ph.Add(Etiqueta(QStringLiteral("Empresa"), 0, 0, 5669, 283, QStringLiteral("Empresa")));
    Control titulo = Etiqueta(QStringLiteral("txtTitulo"), 0, 450, 10350, 375, QStringLiteral("TITULO DA LISTAGEM"));
    titulo.font.setPointSizeF(12);
    titulo.font.setBold(true);
    titulo.alignment = Align::Center;
    ph.Add(titulo);
    // Image1 and lblRef stay hidden: lblRef is only a template whose top, colours and border
    // ConstroiColunas copies into the header strip and the column headings.
    Control imagem = Etiqueta(QStringLiteral("Image1"), 1305, 1335, 435, 315, QString());
    imagem.kind = ControlKind::Image;
    imagem.visible = false;
    ph.Add(imagem);
    ph.Add(Etiqueta(QStringLiteral("txtEsq"), 5700, 15, 4725, 255, QStringLiteral("Label10")));
    ph.Add(Campo(QStringLiteral("txtLimites"), 0, 945, 5055, 240, QStringLiteral("Field1")));
    Control ref = Etiqueta(QStringLiteral("lblRef"), 0, 1260, 540, 210, QStringLiteral("Label10"));
    ref.visible = false;
    ref.backColor = QColor(0xE0, 0xE0, 0xE0);
    ref.opaque = true;
    ref.border = Border {Solida(Qt::black), Solida(Qt::black), Solida(Qt::black), Solida(Qt::black)};
    ref.foreColor = Qt::black;
    ph.Add(ref);

    m_def.groups.resize(NiveisDesenho);
    // Each level gets a header line, a hidden fdGR field that receives the group value, the lblGR
    // label that shows it, and a "(Continuação)" label that GroupHeader_Format shows only on
    // repeated headers.
    for (int n = 1; n <= NiveisDesenho; ++n) {
        Section &gh = m_def.groups[n - 1].header;
        gh.name = Nivel("GroupHeader", n);
        gh.kind = SectionKind::GroupHeader;
        gh.height = 360;
        gh.visible = false;
        gh.Add(Linha(Nivel("LineGH", n), 0, LinhaGH[n - 1], 10470, LinhaGH[n - 1]));
        Control fd = Campo(Nivel("fdGR", n), 0, 0, 1095, 225, QStringLiteral("Field1"));
        fd.visible = false;
        gh.Add(fd);
        gh.Add(Etiqueta(Nivel("lblGR", n), EsqGR[n - 1], TopoGR[n - 1], 1245, 195, Nivel("lblGR", n)));
        Control cont = Etiqueta(Nivel("lblContGR", n), EsqContGR[n - 1], TopoContGR[n - 1], 960, 180,
                                QStringLiteral("(Continuação)"));
        cont.font.setPointSizeF(6);
        cont.alignment = Align::Right;
        gh.Add(cont);
        // Maps each level to its own handler; n is captured by value, so each header calls the
        // handler of its own level.
        static constexpr void (ar2004Mapas::*Handlers[NiveisDesenho])(FormatEvent &) = {
            &ar2004Mapas::GroupHeader1_Format, &ar2004Mapas::GroupHeader2_Format, &ar2004Mapas::GroupHeader3_Format,
            &ar2004Mapas::GroupHeader4_Format, &ar2004Mapas::GroupHeader5_Format, &ar2004Mapas::GroupHeader6_Format};
        gh.onFormat = [this, n](FormatEvent &e) { (this->*Handlers[n - 1])(e); };

        Section &gf = m_def.groups[n - 1].footer;
        gf.name = Nivel("GroupFooter", n);
        gf.kind = SectionKind::GroupFooter;
        gf.height = 360;
        gf.visible = false;
        const double y = n == 3 ? 0 : 45;
        gf.Add(Linha(Nivel("LineGF", n), 0, y, 10470, y));
    }

    Section &d = m_def.detail;
    d.name = QStringLiteral("Linhas");
    d.height = 840;
    // fBase never prints; it only holds the grey borders that cells copy when grid lines are on.
    Control base = Campo(QStringLiteral("fBase"), 120, 120, 840, 180, QString());
    base.visible = false;
    const BorderLine cinza = Solida(QColor(0xC0, 0xC0, 0xC0));
    base.border = Border {cinza, cinza, cinza, cinza};
    d.Add(base);
    // Bound to VerCorLetra; Linhas_Format reads its value on each row to choose the text colour.
    Control cor = Campo(QStringLiteral("txtCorLetra"), 2010, 405, 840, 180, QString());
    cor.visible = false;
    cor.dataField = QStringLiteral("VerCorLetra");
    d.Add(cor);
    d.onFormat = [this](FormatEvent &e) { Linhas_Format(e); };

    Section &pf = m_def.pageFooter;
    pf.height = 855;
    pf.Add(Etiqueta(QStringLiteral("Programa"), 0, 75, 5670, 225, QStringLiteral("Programa")));
    pf.Add(Etiqueta(QStringLiteral("Fabricante"), 0, 294, 5669, 284, QStringLiteral("fabricante")));
    pf.Add(Etiqueta(QStringLiteral("Emissao"), 6024, 71, 1913, 283, QStringLiteral("Emitido")));
    pf.Add(Linha(QStringLiteral("LineF"), 0, 30, 10400, 30));
    pf.Add(Campo(QStringLiteral("Pagina"), 8685, 75, 660, 285, QStringLiteral("Pág.")));
    Control pag = Campo(QStringLiteral("txtPag"), 9345, 75, 435, 285, QString());
    pag.pageField = PageField::PageNumber;
    pf.Add(pag);
    pf.Add(Etiqueta(QStringLiteral("lbla"), 9795, 75, 210, 255, QStringLiteral("de")));
    Control total = Campo(QStringLiteral("txtTotpag"), 10005, 75, 435, 300, QStringLiteral("9999"));
    total.pageField = PageField::PageCount;
    pf.Add(total);

    Section &rf = m_def.reportFooter;
    rf.height = 360;
    rf.Add(Linha(QStringLiteral("LineH"), 0, 15, 10395, 15));
    rf.Add(Linha(QStringLiteral("LineFooter"), 0, 45, 10395, 45));
}

// The steps run in order: paper and margins before PrintWidth, and ConstroiGrupos before
// ConstroiColunas, which starts columns at the indent the groups leave and adds subtotals to the
// m_numGrupos levels they set. A blank printer name means the context's default printer.
void ar2004Mapas::PrinterDevice(const QString &nome)
{
    m_configurado = true;
    m_nomeImpressora = nome.trimmed().isEmpty() ? m_ctx.impressoraPadrao : nome;
    m_opcoes = m_grelha.printerStrings[1];
    QString sql = m_ctx.sql;
    // Line breaks become spaces so that the keyword searches, which need a blank on each side ("
    // FROM ", " WHERE "), also find keywords that stand at a line's end.
    LimpaQuebrasLinha(sql);
    m_sqlRelatorio = ConstroiGrupos(sql);

    Section &ph = m_def.pageHeader;
    ph.Find(QStringLiteral("Empresa"))->text = m_ctx.empresa;
    Section &pf = m_def.pageFooter;
    pf.Find(QStringLiteral("Programa"))->text = m_ctx.programa;
    pf.Find(QStringLiteral("Fabricante"))->text = m_ctx.fabricante;
    pf.Find(QStringLiteral("Emissao"))->text =
        QStringLiteral("Emitido: ") + RegionalSettings::Current().Date(m_ctx.dataTrabalho);

    // Option 1 prints in landscape; option 10 hides the detail rows, leaving only group lines and
    // totals.
    m_def.landscape = Opcao(1);
    // The paper the chosen printer holds; a printer the print system does not know prints on
    // the context's paper.
    const auto papel = Printers::Current().PaperOf(m_nomeImpressora);
    m_def.pageSize = papel ? PapelDe(*papel) : m_ctx.papel;
    m_def.margins = m_ctx.margens;
    m_def.detail.visible = !Opcao(10);
    // The header ends just below the column headings: with headerHeight 285 it is 1260 + 285 + 10
    // = 1555.
    ph.height = ph.Find(QStringLiteral("lblRef"))->rect.top() + m_grelha.headerHeight + 10;
    m_larguraImpressao = m_def.PrintWidth();
    const double largura = m_larguraImpressao;

    ph.Find(QStringLiteral("txtTitulo"))->rect.setWidth(largura);
    ph.Find(QStringLiteral("txtLimites"))->rect.setWidth(largura);
    Control *esq = ph.Find(QStringLiteral("txtEsq"));
    esq->rect.moveLeft(largura - esq->rect.width());
    auto fimLinha = [largura](Control *c) {
        if (c)
            c->line.setP2(QPointF(largura, c->line.y2()));
    };
    fimLinha(pf.Find(QStringLiteral("LineF")));
    fimLinha(m_def.reportFooter.Find(QStringLiteral("LineH")));
    fimLinha(m_def.reportFooter.Find(QStringLiteral("LineFooter")));
    // Read after ConstroiGrupos, so with a first group this is rowHeight + 5 (290 for a row height
    // of 285); otherwise it is the design's 285. Each level's continuation label sits with its
    // bottom on that height at the right edge.
    const double alturaLinha = m_def.groups[0].header.Find(QStringLiteral("LineGH1"))->line.y1();
    for (int n = 1; n <= NiveisDesenho; ++n) {
        GroupLevel &g = m_def.groups[n - 1];
        Control *gh = g.header.Find(Nivel("LineGH", n));
        Control *gf = g.footer.Find(Nivel("LineGF", n));
        fimLinha(gh);
        fimLinha(gf);
        if (n <= MaxNiveis) {
            // Options 12 to 15 show or hide the header and footer lines of levels 1 to 4.
            gh->visible = gf->visible = Opcao(11 + n);
            Control *cont = g.header.Find(Nivel("lblContGR", n));
            cont->rect.moveTo(largura - cont->rect.width(), alturaLinha - cont->rect.height());
        }
    }
    Control *pagina = pf.Find(QStringLiteral("Pagina"));
    Control *txtPag = pf.Find(QStringLiteral("txtPag"));
    Control *lbla = pf.Find(QStringLiteral("lbla"));
    Control *totPag = pf.Find(QStringLiteral("txtTotpag"));
    // The four page-number controls are packed right to left, ending at the print width. With a
    // width of 9000 they start at 7260, 7920, 8355 and 8565.
    pagina->rect.moveLeft(largura - txtPag->rect.width() - lbla->rect.width() - totPag->rect.width() -
                          pagina->rect.width());
    txtPag->rect.moveLeft(pagina->rect.left() + pagina->rect.width());
    lbla->rect.moveLeft(txtPag->rect.left() + txtPag->rect.width());
    totPag->rect.moveLeft(lbla->rect.left() + lbla->rect.width());
    // "de" fills its label: the count starts a blank further on, or the block reads "de2".
    const QFontMetricsF metricas(totPag->font);
    // The width of a blank in pixels, converted to twips at 1440 per inch; moving only the left
    // edge keeps the right edge where it was.
    const double branco = metricas.horizontalAdvance(QLatin1Char(' ')) * 1440.0 / metricas.fontDpi();
    totPag->rect.setLeft(totPag->rect.left() + branco);

    ConstroiColunas();
    // ExtraiCondicao trims the text it is given, so it works on a copy. Option 18 prints the
    // report's WHERE condition under the title.
    QString fonte = m_sqlRelatorio;
    ph.Find(QStringLiteral("txtLimites"))->text = Opcao(18) ? ExtraiCondicao(fonte) : QString();
}

// Resets all six levels, then fills one level per grid group in order, up to four. A group whose
// column is missing is skipped without using a level. Each level indents the next one and the
// columns by 150 twips, starting from 1.
QString ar2004Mapas::ConstroiGrupos(const QString &sql)
{
    m_tabelaAlias = ConstroiAlias(sql);
    m_posicaoX = 1;
    for (GroupLevel &g : m_def.groups) {
        g.header.visible = false;
        g.header.groupField.clear();
        g.footer.visible = false;
    }
    m_numGrupos = 0;
    const double altura = m_grelha.rowHeight;
    for (const GridPrintKey &grupo : m_grelha.groups) {
        if (m_numGrupos == MaxNiveis)
            break;
        const GridPrintColumn *col = m_grelha.ColumnByIndex(grupo.columnIndex);
        if (!col)
            continue;
        const int n = ++m_numGrupos;
        GroupLevel &g = m_def.groups[n - 1];
        g.header.visible = true;
        g.header.groupField = col->dataField;
        g.header.height = altura + 30;
        // Level 1 repeats on each page when option 2 or 3 is on, and levels 2 to 4 when options 4
        // to 6 are. Option 2 also starts a new page before each level-1 group; options 20 to 23
        // show the footers of levels 1 to 4.
        g.header.repeat =
            (n == 1 ? (Opcao(2) || Opcao(3)) : Opcao(n + 2)) ? report::GroupRepeat::OnPage : report::GroupRepeat::None;
        g.header.newPageBefore = n == 1 && Opcao(2);
        g.footer.visible = Opcao(19 + n);

        Control *fd = g.header.Find(Nivel("fdGR", n));
        fd->dataField = col->dataField;
        fd->outputFormat = col->groupFormat;
        Control *lbl = g.header.Find(Nivel("lblGR", n));
        // The tag keeps the column index so GroupHeader_Format can find the column's value list.
        lbl->tag = col->index;
        lbl->rect = QRectF(m_posicaoX, 10, 2 * m_larguraImpressao, altura);
        lbl->font = m_grelha.dataFont;
        lbl->font.setBold(true);
        lbl->visible = true;
        lbl->verticalCenter = true;
        Control *gh = g.header.Find(Nivel("LineGH", n));
        gh->line = QLineF(m_posicaoX, altura + 5, gh->line.x2(), altura + 5);
        Control *gf = g.footer.Find(Nivel("LineGF", n));
        gf->line = QLineF(m_posicaoX + 150, 10, gf->line.x2(), 10);
        m_posicaoX += 150;
        g.footer.height = altura + 30;
    }
    // The list's SQL with an ORDER BY that sorts rows by the group columns first, as the engine's
    // grouping needs.
    return sql + ClausulaOrdem(m_grelha, m_tabelaAlias);
}

// Group keys come first (at most four), then the sort keys whose column is not any group's. Keys
// without a column are skipped, and no keys give "". For example, a descending group on T.DATA and
// a sort key on NUM give " ORDER BY T.DATA DESC , NUM".
QString ar2004Mapas::ClausulaOrdem(const GridPrintSource &grelha, const QList<QPair<QString, QString>> &tabela)
{
    QString ordem;
    auto termo = [&](const GridPrintKey &k) {
        const GridPrintColumn *col = grelha.ColumnByIndex(k.columnIndex);
        if (!col)
            return;
        ordem += (ordem.isEmpty() ? QStringLiteral(" ORDER BY ") : QStringLiteral(", ")) +
            CampoQualificado(tabela, col->sqlQualifier, col->dataField);
        if (k.order == -1)
            ordem += QStringLiteral(" DESC ");
    };
    for (qsizetype i = 0; i < grelha.groups.size() && i < MaxNiveis; ++i)
        termo(grelha.groups.at(i));
    for (const GridPrintKey &k : grelha.sortKeys) {
        bool deGrupo = false;
        for (const GridPrintKey &g : grelha.groups)
            deGrupo = deGrupo || g.columnIndex == k.columnIndex;
        if (!deGrupo)
            termo(k);
    }
    return ordem;
}

// Places the visible columns left to right by display position, starting at the group indent. Each
// placed column gets a detail cell, a heading, and when it has one, a picture slot and totals. The
// indexes of the cells go to m_camposDetalhe for colouring, and the value-list slots go to
// m_camposLista.
void ar2004Mapas::ConstroiColunas()
{
    m_camposLista.clear();
    Section &d = m_def.detail;
    d.height = m_grelha.rowHeight;
    // Option 11 shows the report footer with its grand totals.
    m_def.reportFooter.visible = Opcao(11);

    Section &ph = m_def.pageHeader;
    QString titulo = m_grelha.printerStrings[0];
    // A title that starts with a carriage return loses it.
    if (titulo.startsWith(QChar(13)))
        titulo.remove(0, 1);
    ph.Find(QStringLiteral("txtTitulo"))->text = SubstituiConstantes(titulo);
    ph.Find(QStringLiteral("txtEsq"))->text = SubstituiConstantes(m_grelha.printerStrings[2]);

    const Control ref = *ph.Find(QStringLiteral("lblRef"));
    // A strip spanning the whole print width, so the heading band keeps its colour to the right of
    // the last column.
    Control faixa = Etiqueta(QString(), 0, ref.rect.top(), m_larguraImpressao, m_grelha.headerHeight, QString());
    faixa.font = m_grelha.headerFont;
    faixa.backColor = ref.backColor;
    faixa.opaque = ref.opaque;
    faixa.border = ref.border;
    ph.Add(faixa);

    m_camposDetalhe.clear();
    const Control base = *d.Find(QStringLiteral("fBase"));
    for (int posicao = 1; posicao <= m_grelha.columns.size(); ++posicao) {
        const GridPrintColumn *col = m_grelha.ColumnAtPosition(posicao);
        // A column must end strictly before the print width: from 151 with width 9000, a column of
        // 8849 is skipped. Later, narrower columns can still be placed.
        if (!col || !col->visible || !(m_posicaoX + col->width < m_larguraImpressao))
            continue;
        Control celula;
        celula.kind = ControlKind::Field;
        int imagem = -1;
        if (col->type == 3) {
            celula.kind = ControlKind::CheckBox;
        } else if (col->hasValueList) {
            if (m_camposLista.size() == MaxCamposLista)
                continue;
            Control foto;
            foto.kind = ControlKind::Image;
            // The picture is added before its cell, and both indexes are kept for Linhas_Format.
            d.Add(foto);
            imagem = int(d.controls.size()) - 1;
            // Type 1 columns show only their pictures; their cell stays hidden.
            celula.visible = col->type != 1;
            celula.verticalCenter = true;
        } else {
            celula.outputFormat = col->format;
            Alinhamento(col->textAlignment, &celula.alignment);
            celula.verticalCenter = true;
        }
        Control cabecalho;
        cabecalho.kind = ControlKind::Label;
        Alinhamento(col->headerAlignment, &cabecalho.alignment);

        celula.tag = col->index;
        celula.dataField = col->dataField;
        celula.font = m_grelha.dataFont;
        celula.rect = QRectF(m_posicaoX, 0, col->width, m_grelha.rowHeight);
        // Option 9 draws cell borders from fBase: gridLines -1 gives all four sides, 2 top and
        // bottom, 1 left and right, and 0 none.
        if (Opcao(9) && m_grelha.gridLines != 0) {
            if (m_grelha.gridLines == 2 || m_grelha.gridLines == -1) {
                celula.border.top = base.border.top;
                celula.border.bottom = base.border.bottom;
            }
            if (m_grelha.gridLines == 1 || m_grelha.gridLines == -1) {
                celula.border.left = base.border.left;
                celula.border.right = base.border.right;
            }
        }
        d.Add(celula);
        const int indiceCelula = int(d.controls.size()) - 1;
        m_camposDetalhe.append(indiceCelula);

        SummaryFunc funcao = SummaryFunc::Sum;
        if (col->totalFunction != 0) {
            Control total;
            total.kind = ControlKind::Field;
            // The total uses the column's format when it has no total format of its own.
            total.outputFormat = col->totalFormat.trimmed().isEmpty() ? col->format : col->totalFormat;
            Alinhamento(col->textAlignment, &total.alignment);
            total.dataField = col->dataField;
            total.summaryType = SummaryType::GrandTotal;
            if (FuncaoTotal(col->totalFunction, &funcao))
                total.summaryFunc = funcao;
            total.font = m_grelha.dataFont;
            total.verticalCenter = true;
            const double linhaRodape = m_def.reportFooter.Find(QStringLiteral("LineFooter"))->line.y1();
            total.rect = QRectF(m_posicaoX, linhaRodape + 30, col->width, m_grelha.rowHeight);
            m_def.reportFooter.Add(total);
            // The report footer grows to hold a row of totals 30 twips below LineFooter.
            m_def.reportFooter.height = linhaRodape + m_grelha.rowHeight + 30;
            // Each used group level gets a copy of the total as a subtotal of that level, near the
            // top of its footer.
            for (int g = 1; g <= m_numGrupos; ++g) {
                Control sub = total;
                sub.summaryType = SummaryType::SubTotal;
                sub.summaryGroup = g - 1;
                sub.rect.moveTop(20);
                m_def.groups[g - 1].footer.Add(sub);
            }
        }
        if (imagem >= 0) {
            Control &foto = d.controls[imagem];
            foto.rect = QRectF(m_posicaoX, 0, col->width, d.height);
            m_camposLista.append({indiceCelula, imagem, m_posicaoX, col->width});
        }
        cabecalho.font = m_grelha.headerFont;
        cabecalho.backColor = ref.backColor;
        cabecalho.opaque = ref.opaque;
        cabecalho.verticalCenter = true;
        cabecalho.border = ref.border;
        cabecalho.text = col->caption;
        cabecalho.foreColor = ref.foreColor;
        cabecalho.rect = QRectF(m_posicaoX, ref.rect.top(), col->width, m_grelha.headerHeight);
        ph.Add(cabecalho);
        m_posicaoX += col->width;
    }
}

// A repeated or hidden header only shows "(Continuação)". A fresh header turns a value-list code
// into its text, adds a contents entry and sets the label to the column's prefix plus the value.
void ar2004Mapas::GroupHeader_Format(int nivel, FormatEvent &e)
{
    Section &s = e.section;
    Control *cont = s.Find(Nivel("lblContGR", nivel));
    if (!s.visible || e.repeated) {
        if (cont)
            cont->visible = true;
        return;
    }
    Control *fd = s.Find(Nivel("fdGR", nivel));
    Control *lbl = s.Find(Nivel("lblGR", nivel));
    if (!fd || !lbl)
        return;
    const GridPrintColumn *col = m_grelha.ColumnByIndex(lbl->tag.toInt());
    if (col && col->hasValueList) {
        const QString valor = fd->text.trimmed();
        for (const GridPrintValue &v : col->valueList)
            if (QString::number(v.value) == valor) {
                fd->text = v.text;
                break;
            }
    }
    QStringList caminho;
    // The contents entry is the path of every level's current value down to this one, blanks as
    // "(n/a)": for example "Norte\(n/a)\Lisboa".
    for (int n = 1; n <= nivel; ++n) {
        const Control *campo = m_def.groups[n - 1].header.Find(Nivel("fdGR", n));
        caminho.append(TextoOuNA(campo ? campo->text : QString()));
    }
    e.addContents(caminho.join(u'\\'));
    lbl->text = (col ? col->groupPrefix : QString()) + fd->text;
    if (cont)
        cont->visible = false;
}

// Runs for every row. Each value-list cell's leading number, as an integer, picks the entry whose
// text the cell shows. With option 19 the picture keeps a square of the row's height on the left;
// without it, the picture is hidden.
void ar2004Mapas::Linhas_Format(FormatEvent &e)
{
    Section &d = e.section;
    const bool icones = Opcao(19);
    for (const SlotLista &slot : m_camposLista) {
        Control &campo = d.controls[slot.campo];
        Control &foto = d.controls[slot.imagem];
        const GridPrintColumn *col = m_grelha.ColumnByIndex(campo.tag.toInt());
        qint64 codigo = 0;
        try {
            codigo = RoundedInteger<qint64>(LeadingNumber(campo.text));
        } catch (...) {
            // A cell that is no number shows the value list's entry for 0, or none.
            codigo = 0;
        }
        const GridPrintValue *entrada = col ? col->Entry(codigo) : nullptr;
        if (icones) {
            // With esquerda 1000, largura 1200 and height 285, the text moves to 1285 with a width
            // of 915.
            campo.rect.setLeft(slot.esquerda + d.height);
            campo.rect.setWidth(slot.largura - d.height);
            if (entrada) {
                foto.picture = m_grelha.Image(entrada->imageKey);
                campo.text = entrada->text;
            }
        } else {
            foto.visible = false;
            if (entrada)
                campo.text = entrada->text;
        }
    }
    const Control *cor = d.Find(QStringLiteral("txtCorLetra"));
    double n = 0;
    try {
        n = cor ? LeadingNumber(cor->text) : 0;
    } catch (...) {
        // No colour number: the default colour.
        n = 0;
    }
    // A colour value of 1 turns every detail cell red; any other value gives the colour of
    // txtCorLetra itself.
    for (int i : m_camposDetalhe)
        d.controls[i].foreColor = n == 1 ? Vermelho : (cor ? cor->foreColor : QColor(Qt::black));
}

report::ReportDocument ar2004Mapas::Run()
{
    // Runs without a page callback.
    return RunShowingPages({});
}

report::ReportDocument ar2004Mapas::RunShowingPages(const report::PageReady &pageReady)
{
    ActiveReport_DataInitialize();
    Recordset linhas;
    try {
        Connection cn(m_ctx.connectionString);
        cn.Open();
        linhas = cn.Query(m_sqlRelatorio);
        // The connection is opened here for this run only, from the context's connection string.
        return RunReport(m_def, linhas, pageReady);
    } catch (const RuntimeError &erro) {
        // A database failure, or a total beyond the range of money: the error box says which,
        // and the preview still opens on the pages of the report without rows.
        MostraErro(QStringLiteral("FALHA AO LER OS DADOS DA LISTAGEM"), 0, erro.Number(), erro.Description());
    }
    return RunReport(m_def, Recordset());
}

void ar2004Mapas::ActiveReport_DataInitialize()
{
    // Fits the design to the default printer when no printer was chosen, so a report always runs
    // on a fitted design.
    if (!m_configurado)
        PrinterDevice(m_ctx.impressoraPadrao);
}

void ar2004Mapas::LimpaQuebrasLinha(QString &texto)
{
    // Each character is replaced in place, so the text keeps its length.
    for (QChar &c : texto)
        if (c == QChar(13) || c == QChar(10))
            c = u' ';
}

// Reads the select list of the upper-cased SQL: for each " AS ", the expression runs back to the
// previous comma outside parentheses and the alias runs on to the next comma. "SELECT A.X + 1 AS
// TOTAL, SUM(B.Y) AS S FROM T" gives TOTAL → "(A.X + 1)" and S → "(SUM(B.Y))". SQL without " FROM
// " gives an empty table.
QList<QPair<QString, QString>> ar2004Mapas::ConstroiAlias(const QString &sql)
{
    QList<QPair<QString, QString>> tabela;
    const QString u = sql.trimmed().toUpper();
    const qsizetype from = u.indexOf(QLatin1String(" FROM "));
    if (from < 0)
        return tabela;
    QString resto = u.left(from);
    if (resto.contains(QLatin1String("SELECT")))
        resto.remove(0, 6);
    qsizetype inicio = 0;
    while (inicio < resto.size() - 1) {
        const qsizetype as = resto.indexOf(QLatin1String(" AS "), inicio);
        if (as < 0)
            break;
        qsizetype expInicio = inicio;
        int nivel = 0;
        // Walking backwards, a ')' opens a level and a '(' closes it, so commas inside function
        // arguments do not end the expression.
        for (qsizetype i = as - 1; i >= inicio; --i) {
            const QChar c = resto.at(i);
            if (c == u',' && nivel == 0) {
                expInicio = i + 1;
                break;
            }
            if (c == u')')
                ++nivel;
            else if (c == u'(')
                --nivel;
        }
        const qsizetype virgula = resto.indexOf(u',', as + 4);
        const QString alias = resto.mid(as + 4, virgula < 0 ? -1 : virgula - as - 4).trimmed();
        QString expressao = resto.mid(expInicio, as - expInicio).trimmed();
        if (!expressao.startsWith(u'('))
            expressao = u'(' + expressao + u')';
        tabela.append({alias, expressao});
        inicio = virgula < 0 ? resto.size() : virgula + 1;
    }
    return tabela;
}

// Names match trimmed and in upper case, as the table's aliases are stored; a miss clears the
// expression.
bool ar2004Mapas::ProcuraAlias(const QList<QPair<QString, QString>> &tabela, const QString &nome, QString &expressao)
{
    const QString chave = nome.trimmed().toUpper();
    for (const auto &[alias, exp] : tabela)
        if (alias == chave) {
            expressao = exp;
            return true;
        }
    expressao.clear();
    return false;
}

// For a blank qualifier, a field that names a select-list alias orders by that alias's expression
// (TOTAL → "(A.X + 1)"); a bracketed qualifier is the whole expression, and any other qualifier
// gives "T.CAMPO".
QString ar2004Mapas::CampoQualificado(const QList<QPair<QString, QString>> &tabela, const QString &qualificador,
                                      const QString &campo)
{
    const QString q = qualificador.trimmed();
    // "-" only keeps a column out of the filter dialog; as a table alias the database would
    // refuse the whole report, so such a column orders like one without a qualifier.
    if (q.isEmpty() || q == QLatin1String("-")) {
        QString expressao;
        return ProcuraAlias(tabela, campo, expressao) ? expressao : campo.trimmed();
    }
    if (q.startsWith(u'('))
        return q;
    return q + u'.' + campo;
}

// The text between " WHERE " and " ORDER BY ", or else " HAVING ", or else the end. "... WHERE A =
// 1 ORDER BY B" gives "A = 1", and SQL without a WHERE gives "". Only the WHERE search ignores
// case.
QString ar2004Mapas::ExtraiCondicao(QString &sql)
{
    sql = sql.trimmed();
    const qsizetype where = sql.toUpper().indexOf(QLatin1String(" WHERE "));
    if (where < 0)
        return {};
    const qsizetype inicio = where + 7;
    qsizetype fim = sql.indexOf(QLatin1String(" ORDER BY "), where);
    if (fim < 0)
        fim = sql.indexOf(QLatin1String(" HAVING "), where);
    if (fim < 0)
        fim = sql.size();
    // The qMax keeps the length from going negative when an end keyword comes right after WHERE.
    return sql.mid(inicio, qMax<qsizetype>(0, fim - inicio)).trimmed();
}

QString ar2004Mapas::TextoOuNA(const QString &texto)
{
    // Used for blank group values in contents entries.
    return texto.trimmed().isEmpty() ? QStringLiteral("(n/a)") : texto;
}

// With utilizador "ABC" and nomeMoeda " Euro ", "Vendas em ![m] por ![U]" becomes "Vendas em Euro
// por ABC". A second occurrence of a key stays as written.
QString ar2004Mapas::SubstituiConstantes(const QString &texto) const
{
    const QList<QPair<QString, QString>> constantes = {
        {QStringLiteral("![A]"), m_ctx.ano},
        {QStringLiteral("![D]"), m_ctx.dataTrabalho.toString(QStringLiteral("dd-MM-yyyy"))},
        {QStringLiteral("![S]"), m_ctx.agora.date().toString(QStringLiteral("dd-MM-yyyy"))},
        {QStringLiteral("![H]"), m_ctx.agora.time().toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("![U]"), m_ctx.utilizador},
        {QStringLiteral("![M]"), m_ctx.nomeMoeda.trimmed()},
    };
    // The first occurrence of each key (in any case) in the title as written, all replaced in
    // one pass: a value is never searched again, so a user code holding "![M]" stays as it is.
    QList<std::pair<qsizetype, qsizetype>> lugares; // position in the title, key
    for (qsizetype k = 0; k < constantes.size(); ++k) {
        const qsizetype i = texto.indexOf(constantes.at(k).first, 0, Qt::CaseInsensitive);
        if (i >= 0)
            lugares.append({i, k});
    }
    std::sort(lugares.begin(), lugares.end());
    QString r;
    qsizetype de = 0;
    for (const auto &[i, k] : lugares) {
        r += QStringView(texto).mid(de, i - de) + constantes.at(k).second;
        // Every key is four characters long.
        de = i + 4;
    }
    return r + QStringView(texto).mid(de);
}
