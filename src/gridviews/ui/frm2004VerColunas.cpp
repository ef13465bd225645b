/*
 * A dialog that edits a grid's layout: per-column settings in a table, page and print options,
 * fonts and colours, and import or export of the layout to a .CFS file. Form_Load, run once on the
 * first show, copies the grid's current layout into the Linha records of m_linhas_ and into the
 * widgets. ConfiguraColunas builds the table from those records, either as rows or as cards, and
 * leTabela reads the edits back. Fonts are held in the GrelhaLogo() draft layout and m_cor until
 * botao_Click applies everything. botao_Click walks the columns in display order, pairing the
 * listed ones with m_linhas_ by position.
 */
#include "frm2004VerColunas.h"

#include "gridviews/GrelhaRascunho.h"
#include "gridviews/MV2004RotinasGrelha.h"
#include "gridviews/cls2004ViewGrelha.h"

#include "base/Currency.h"
#include "base/DestinoExportacao.h"
#include "base/MV2004CommonDlg.h"
#include "base/MV2004RotinasBase.h"
#include "base/Prompter.h"
#include "base/RegionalSettings.h"
#include "platform/grid/GridView.h"
#include "platform/system/FontFamilies.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"
#include "terminal/MsgBoxToque.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TecladoCampo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A height in twips as every number of the terminal is shown: through the regional settings
// (decimal comma, dot grouping), not Qt's own locale, which a machine under LANG=C gives a
// decimal point.
class SpinRegional : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    // Numbers are written with the regional decimal and grouping marks, at the spin box's number
    // of decimals.
    QString textFromValue(double value) const override { return RegionalSettings::Current().Number(value, decimals()); }
    // The text is first brought to C form by Normal; any text that still does not read as a number
    // gives 0.
    double valueFromText(const QString &text) const override
    {
        bool ok = false;
        const double v = Normal(text).toDouble(&ok);
        return ok ? v : 0;
    }
    // An empty text or a lone "-" is Intermediate so that typing can begin. A number outside the
    // range is also Intermediate, not Invalid: with a range of 0–5000, "6000" is held but not
    // accepted.
    QValidator::State validate(QString &text, int &) const override
    {
        const QString n = Normal(text);
        if (n.isEmpty() || n == QLatin1String("-"))
            return QValidator::Intermediate;
        bool ok = false;
        const double v = n.toDouble(&ok);
        if (!ok)
            return QValidator::Invalid;
        return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }

private:
    // Drops the prefix, the suffix and every group mark, then turns the decimal mark into '.'.
    // With a dot for grouping and a comma for decimals, "1.234,5" becomes "1234.5".
    QString Normal(QString text) const
    {
        const RegionalSettings r = RegionalSettings::Current();
        for (const QString &parte : {prefix(), suffix()})
            if (!parte.isEmpty())
                text.remove(parte);
        text.remove(r.groupMark);
        text.replace(r.decimalMark, QLatin1Char('.'));
        return text.trimmed();
    }
};

// The order is the column order of the row form. In the card form, cColuna becomes each card's
// header and every other setting c sits on table row c - 1.
enum Col { cColuna, cVer, cTitulo, cFormato, cPrefixo, cFuncao, cTotais, cGrupo, cCab, cConteudo };
// This must equal the number of Col values and the length of Legendas, Dicas and Larguras, which
// are all indexed by Col.
constexpr int NumCols = 10;

const char *const Legendas[NumCols] = {"Descrição da Coluna", "Ver",     "Titulo",         "Formato Coluna",
                                       "Prefixo Grupo",       "Funções", "Formato Totais", "Formato Grupo",
                                       "Cabeçalho",           "Conteúdo"};
const char *const Dicas[NumCols] = {"",
                                    "Visível (Sim/Não)",
                                    "Titulo da Coluna",
                                    "Formato de Valores na Coluna",
                                    "Texto para Prefixo de Grupo",
                                    "Função para Totais de Grupo",
                                    "Formato de Valores de Totais",
                                    "Formato para Valor de Grupo",
                                    "Alinhamento do Titulo da Coluna",
                                    "Alinhamento dos Dados da Coluna"};
// Design widths in twips. ConfiguraColunas widens each by 1.5 and never goes below LarguraMinima.
const int Larguras[NumCols] = {3250, 400, 1200, 1200, 1200, 900, 1200, 1200, 900, 900};
// A card's width: the widest field of a row.
constexpr int LarguraCartao = 2400;

// A code that the list does not show (a total function 6, an alignment 3 set elsewhere)
// leaves the list on no entry, and the code is kept unless the operator picks one.
QComboBox *ListaValores(const QList<frm2004VerColunas::ValorLista> &entradas, int codigo)
{
    // Each entry carries its code as item data, so the list's order may differ from the codes'
    // order.
    auto *cb = new QComboBox;
    for (const frm2004VerColunas::ValorLista &e : entradas)
        cb->addItem(e.texto, e.codigo);
    // findData gives -1 for a code not in the list, which sets no current entry.
    cb->setCurrentIndex(cb->findData(codigo));
    return cb;
}

// The widget must be a combo made by ListaValores. With no entry chosen, the code from before is
// returned unchanged.
int CodigoEscolhido(QWidget *lista, int antes)
{
    const auto *cb = static_cast<QComboBox *>(lista);
    return cb->currentIndex() < 0 ? antes : cb->currentData().toInt();
}

GridFont ParaGridFont(const QFont &f, const GridFont &antes)
{
    GridFont g = antes; // character set and weight are not the dialog's
    g.name = f.family();
    g.size = f.pointSizeF();
    g.bold = f.bold();
    g.italic = f.italic();
    g.underline = f.underline();
    g.strikeout = f.strikeOut();
    return g;
}

// The family goes through MetricFontFamily, so the font drawn may carry a different name than
// g.name.
QFont ParaQFont(const GridFont &g)
{
    QFont f(MetricFontFamily(g.name));
    f.setPointSizeF(g.size);
    f.setBold(g.bold);
    f.setItalic(g.italic);
    f.setUnderline(g.underline);
    f.setStrikeOut(g.strikeout);
    return f;
}

// A text colour as the grid draws it: the palette's (-1) is the system's window text.
QColor CorTexto(qint32 v, const QPalette &palette)
{
    return OleColor::ToColor(v == -1 ? OleColor::WindowText : v, palette);
}

} // namespace

// Codes are 0 left, 1 centred, 2 right; "Centrado" is listed first.
QList<frm2004VerColunas::ValorLista> frm2004VerColunas::ListaAlinhamentoCab()
{
    return {{1, QStringLiteral("Centrado")}, {0, QStringLiteral("Esquerda")}, {2, QStringLiteral("Direita")}};
}

QList<frm2004VerColunas::ValorLista> frm2004VerColunas::ListaAlinhamentoConteudo()
{
    return ListaAlinhamentoCab();
}

// Seven functions are offered, with codes 0–5 and 7; code 6 is not in the list.
QList<frm2004VerColunas::ValorLista> frm2004VerColunas::ListaFuncoes()
{
    return {{0, QStringLiteral("Nenhuma")}, {2, QStringLiteral("Soma")},   {3, QStringLiteral("Média")},
            {1, QStringLiteral("Contar")},  {5, QStringLiteral("Máximo")}, {4, QStringLiteral("Mínimo")},
            {7, QStringLiteral("Conta")}};
}

// Minimum pixel width of a row-form column. cVer gets 1.5 touch targets. The three list columns
// get their widest entry text plus two touch targets. Every other column gets 600 twips.
int frm2004VerColunas::LarguraMinima(int coluna) const
{
    // The tick and the drop-down lists are touched: a finger's width and room for their texts.
    const int alvo = Twips::ToPixels(Twips::MinTouchTarget);
    QList<ValorLista> lista;
    switch (coluna) {
    case cVer: return alvo + alvo / 2;
    case cFuncao: lista = ListaFuncoes(); break;
    case cCab: lista = ListaAlinhamentoCab(); break;
    case cConteudo: lista = ListaAlinhamentoConteudo(); break;
    default: return Twips::ToPixels(600);
    }
    int texto = 0;
    for (const ValorLista &v : lista)
        texto = std::max(texto, fontMetrics().horizontalAdvance(v.texto));
    return texto + 2 * alvo;
}

frm2004VerColunas::frm2004VerColunas(QWidget *parent)
    : DialogoGrelha(parent, 10030)
{
    setWindowTitle(QStringLiteral(" Configurar grelha"));
    // The font question is a replaceable member; by default it goes to the Prompter. The answer is
    // turned back into a QFont, and the title is kept. A cancelled question gives nullopt, which
    // cmdfont_Click treats as no change.
    PerguntaFonte = [this](const Fonte &actual) -> std::optional<Fonte> {
        FontRequest pedido;
        pedido.Title = actual.titulo;
        pedido.Font = {actual.font.family(),    actual.font.pointSizeF(), actual.font.bold(), actual.font.italic(),
                       actual.font.underline(), actual.font.strikeOut(),  actual.cor};
        pedido.Owner = this;
        const FontAnswer r = Prompter::Current().AskFont(pedido);
        if (!r.Ok)
            return std::nullopt;
        QFont f(r.Font.Name);
        f.setPointSizeF(r.Font.Size);
        f.setBold(r.Font.Bold);
        f.setItalic(r.Font.Italic);
        f.setUnderline(r.Font.Underline);
        f.setStrikeOut(r.Font.Strikeout);
        return Fonte {f, r.Font.Colour, actual.titulo};
    };
    auto *top = new QVBoxLayout(this);
    Cabecalho(top, QStringLiteral("Configuração da Grelha de Dados"));
    m_tabs = new QTabWidget(this);
    top->addWidget(m_tabs, 1);

    // Columns
    auto *t0 = new QWidget;
    auto *l0 = new QVBoxLayout(t0);
    m_table = new QTableWidget(0, NumCols, t0);
    TouchScrollBars(m_table);
    // Rows are a touch target tall plus 2 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(Twips::ToPixels(Twips::MinTouchTarget) + 2);
    m_table->setCornerButtonEnabled(false);
    // 285 / 15 is 19 in integer division; plus 10, the header is fixed at 29 pixels.
    m_table->horizontalHeader()->setFixedHeight(285 / 15 + 10);
    l0->addWidget(m_table, 1);
    auto *r0 = new QHBoxLayout;
    m_btTab = Botao(QStringLiteral("Cartão"));
    connect(m_btTab, &TouchButton::clicked, this, [this] { btTab_Click(); });
    auto *todas = Botao(QStringLiteral("Seleccionar todas as colunas"));
    // btSel_Click(1) ticks every listed column; btSel_Click(0) unticks them all.
    connect(todas, &TouchButton::clicked, this, [this] { btSel_Click(1); });
    auto *nenhuma = Botao(QStringLiteral("Anular a Selecção em todas as colunas"));
    connect(nenhuma, &TouchButton::clicked, this, [this] { btSel_Click(0); });
    r0->addWidget(m_btTab);
    r0->addWidget(todas);
    r0->addWidget(nenhuma);
    l0->addLayout(r0);
    auto *r1 = new QHBoxLayout;
    r1->addWidget(new QLabel(QStringLiteral(" Colunas Fixas"), t0));
    m_colunas = new QSpinBox(t0);
    // The spin box counts visible frozen columns, not all frozen ones. botao_Click converts this
    // count back to the layout's frozenColumns.
    m_colunas->setRange(0, GridLayout::MaxColumns);
    r1->addWidget(m_colunas);
    auto *linhas = new QGroupBox(QStringLiteral("Linhas na Grelha"), t0);
    auto *ll = new QHBoxLayout(linhas);
    // Radio order maps to the gridLines codes -1, 0, 2, 1, both in Form_Load and in botao_Click.
    const QStringList lt = {"Todas", "Nenhuma", "Horizontal", "Vertical"};
    for (int i = 0; i < 4; ++i) {
        m_linhas[i] = new QRadioButton(lt.at(i), linhas);
        ll->addWidget(m_linhas[i]);
    }
    r1->addWidget(linhas);
    m_total = new QCheckBox(QStringLiteral("Ver Totais "), t0);
    r1->addWidget(m_total);
    l0->addLayout(r1);
    m_tabs->addTab(t0, QStringLiteral("C&olunas"));

    // Page and fonts
    auto *t1 = new QWidget;
    auto *g1 = new QGridLayout(t1);
    g1->addWidget(new QLabel(QStringLiteral("TITULO (Cabeçalho-Centrado)"), t1), 0, 0);
    g1->addWidget(new QLabel(QStringLiteral("TITULO (Cabeçalho-Esquerda)"), t1), 0, 1);
    for (int i = 0; i < 2; ++i) {
        m_titulo[i] = new QLineEdit(t1);
        EnterComoTab(m_titulo[i]);
        g1->addWidget(m_titulo[i], 1, i);
    }
    // The centred title takes up to 60 characters and the left title up to 30.
    m_titulo[0]->setMaxLength(60);
    m_titulo[0]->setAlignment(Qt::AlignHCenter);
    m_titulo[1]->setMaxLength(30);
    m_titulo[1]->setAlignment(Qt::AlignRight);
    const QStringList frames = {"Títulos Colunas", "Linhas de dados "};
    for (int i = 0; i < 2; ++i) {
        auto *f = new QGroupBox(frames.at(i), t1);
        auto *fl = new QGridLayout(f);
        auto *b = Botao(QStringLiteral("Tipo Letra..."));
        b->setObjectName(QStringLiteral("cmdfont%1").arg(i));
        connect(b, &TouchButton::clicked, this, [this, i] { cmdfont_Click(i); });
        m_sample[i] = new QLabel(QStringLiteral("Tipo de letra actual"), f);
        fl->addWidget(b, 0, 0);
        fl->addWidget(m_sample[i], 0, 1);
        fl->addWidget(new QLabel(QStringLiteral("  Altura "), f), 1, 0);
        // The heights are in twips, 0–5000, stepping by 15, with one decimal. botao_Click rounds
        // them half-even before storing.
        auto *h = new SpinRegional(f);
        h->setRange(0, 5000);
        h->setDecimals(1);
        h->setSingleStep(15);
        fl->addWidget(h, 1, 1);
        // The first group holds the header height and the header visibility tick; the second holds
        // the data row height.
        if (i == 0) {
            m_altCol = h;
            m_header = new QCheckBox(QStringLiteral("Titulos Colunas Visíveis"), f);
            fl->addWidget(m_header, 2, 0, 1, 2);
        } else {
            m_altRow = h;
        }
        g1->addWidget(f, 2, i);
    }
    auto *ori = new QGroupBox(QStringLiteral("ORIENTAÇÃO DA PÁGINA"), t1);
    auto *ol = new QHBoxLayout(ori);
    m_ori[0] = new QRadioButton(QStringLiteral("Vertical"), ori);
    m_ori[1] = new QRadioButton(QStringLiteral("Horizontal"), ori);
    ol->addWidget(m_ori[0]);
    ol->addWidget(m_ori[1]);
    g1->addWidget(ori, 3, 0);
    auto *imp = new QGroupBox(QStringLiteral("IMPRIMIR"), t1);
    auto *il = new QGridLayout(imp);
    m_grelha = new QCheckBox(QStringLiteral("Linhas de Grelha"), imp);
    m_icons = new QCheckBox(QStringLiteral("Icons"), imp);
    m_limites = new QCheckBox(QStringLiteral("Limites em SQL"), imp);
    // m_grp[0] is the option spanning every page. m_grp[1..4] are the per-group ticks on grid rows
    // 4 to 7.
    m_grp[0] = new QCheckBox(QStringLiteral("1º Grupo em Todas as Páginas e Salto de Página"), imp);
    m_resumo = new QCheckBox(QStringLiteral("Só o Resumo (Grupos)"), imp);
    m_totais = new QCheckBox(QStringLiteral("Totais Gerais"), imp);
    il->addWidget(m_grelha, 0, 0);
    il->addWidget(m_icons, 0, 1);
    il->addWidget(m_limites, 0, 2);
    il->addWidget(m_grp[0], 1, 0, 1, 3);
    il->addWidget(m_resumo, 2, 0);
    il->addWidget(m_totais, 2, 1);
    il->addWidget(new QLabel(QStringLiteral("Junto c/ Detalhes"), imp), 3, 1);
    il->addWidget(new QLabel(QStringLiteral("Roda-pé"), imp), 3, 2);
    il->addWidget(new QLabel(QStringLiteral("Linhas"), imp), 3, 3);
    for (int g = 1; g <= 4; ++g) {
        il->addWidget(new QLabel(QStringLiteral(" %1º Grupo ").arg(g), imp), 3 + g, 0);
        m_grp[g] = new QCheckBox(imp);
        m_roda[g] = new QCheckBox(imp);
        m_lin[g] = new QCheckBox(imp);
        il->addWidget(m_grp[g], 3 + g, 1);
        il->addWidget(m_roda[g], 3 + g, 2);
        il->addWidget(m_lin[g], 3 + g, 3);
    }
    // Index 0 of m_roda and m_lin is null; every loop over them starts at 1.
    m_roda[0] = m_lin[0] = nullptr;
    // Only m_grp[0] and m_grp[1] are wired, and chkGrp_Click keeps them exclusive.
    connect(m_grp[0], &QCheckBox::clicked, this, [this] { chkGrp_Click(0); });
    connect(m_grp[1], &QCheckBox::clicked, this, [this] { chkGrp_Click(1); });
    g1->addWidget(imp, 3, 1, 2, 1);
    // Taller than a small screen leaves room for: the page scrolls.
    auto *s1 = new QScrollArea;
    TouchScrollBars(s1);
    s1->setWidget(t1);
    s1->setWidgetResizable(true);
    s1->setFrameShape(QFrame::NoFrame);
    m_tabs->addTab(s1, QStringLiteral("&Outros"));

    // Tools
    auto *t2 = new QWidget;
    auto *l2 = new QVBoxLayout(t2);
    l2->addWidget(new QLabel(QStringLiteral(" Comando SQL de suporte á lista de dados"), t2));
    m_sql = new QPlainTextEdit(t2);
    TouchScrollBars(m_sql);
    m_sql->setReadOnly(true);
    l2->addWidget(m_sql, 1);
    auto *r2 = new QHBoxLayout;
    auto *importar = Botao(QStringLiteral("Importar Configuração"));
    importar->setObjectName(QStringLiteral("ImportVista"));
    connect(importar, &TouchButton::clicked, this, [this] { ImportVista_Click(); });
    auto *exportar = Botao(QStringLiteral("Exportar Configuração"));
    exportar->setObjectName(QStringLiteral("ExportarVista"));
    connect(exportar, &TouchButton::clicked, this, [this] { ExportarVista_Click(); });
    r2->addWidget(importar);
    r2->addWidget(exportar);
    l2->addLayout(r2);
    m_tabs->addTab(t2, QStringLiteral("F&erramentas"));
    // The frame of the tab left is disabled, the one shown enabled.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int shown) {
        for (int i = 0; i < m_tabs->count(); ++i)
            m_tabs->widget(i)->setEnabled(i == shown);
    });

    auto *buttons = new QHBoxLayout;
    m_aplicar = Botao(QStringLiteral("&Aplicar"));
    m_guardar = Botao(QStringLiteral("&Guardar"));
    m_cancelar = Botao(QStringLiteral("Cancelar"));
    // botao_Click takes 0 to apply, 4 to save and 1 to cancel; the same numbers select the button
    // in botao().
    connect(m_aplicar, &TouchButton::clicked, this, [this] { botao_Click(0); });
    connect(m_guardar, &TouchButton::clicked, this, [this] { botao_Click(4); });
    connect(m_cancelar, &TouchButton::clicked, this, [this] { botao_Click(1); });
    buttons->addWidget(m_aplicar);
    buttons->addWidget(m_guardar);
    buttons->addWidget(m_cancelar);
    top->addLayout(buttons);
    resize(Twips::ToPixels(QSizeF(18750, 9900)));
    // The titles and the columns' captions, formats and prefixes are typed on the on-screen
    // keyboard, which comes up over the dialog when one is touched.
    m_teclado = TecladoAoToque(this);
}

TouchButton *frm2004VerColunas::botao(int i) const
{
    // Any index other than 0 or 4 gives the cancel button.
    return i == 0 ? m_aplicar : (i == 4 ? m_guardar : m_cancelar);
}

void frm2004VerColunas::showEvent(QShowEvent *event)
{
    // m_carregado is set at the start of Form_Load, so loading runs on the first show only, even
    // when no grid is found.
    if (!m_carregado)
        Form_Load();
    DialogoGrelha::showEvent(event);
}

bool frm2004VerColunas::Listada(const GridColumnLayout &c)
{
    // Only a column with a width and a non-blank caption gets a row. botao_Click uses the same
    // test, so the k-th listed column pairs with the k-th record.
    return c.width > 0 && !c.caption.trimmed().isEmpty();
}

QString frm2004VerColunas::LegendaFonte(double size, const QString &name)
{
    // The size is rounded half-even: 10.5 shows as 10 and 11.5 as 12.
    return QString::number(qint64(Currency::RoundHalfEven(size))) + QStringLiteral(" pt. ") + name;
}

void frm2004VerColunas::Form_Load()
{
    m_carregado = true;
    // Whichever of grid and Obj is set fills the other. If neither is set, nothing is loaded.
    if (!grid)
        grid = Obj;
    if (!Obj)
        Obj = grid;
    if (!grid)
        return;
    GridLayout l = grid->CurrentLayout();
    m_tabs->setCurrentIndex(0);
    m_tabs->widget(1)->setEnabled(false);
    m_linhas_.clear();
    int fixasVisiveis = 0;
    // i is 1-based so that it can be compared with frozenColumns: the first i display positions.
    const auto ordem = l.InDisplayOrder();
    bool descricoes = false;
    for (int i = 1; i <= ordem.size(); ++i) {
        GridColumnLayout *c = l.ColumnByIndex(ordem.at(i - 1)->index);
        if (Listada(*c)) {
            // Loading already gives a column without a description its caption.
            if (c->description.isEmpty()) {
                c->description = c->caption;
                descricoes = true;
            }
            Linha r;
            r.coluna = c->index;
            r.descricao = c->description;
            r.ver = c->visible ? 1 : 0;
            r.titulo = c->caption;
            r.cab = c->headerAlignment;
            r.conteudo = c->textAlignment;
            r.prefixo = c->groupPrefix;
            r.funcao = c->totalFunction;
            r.formato = c->format;
            r.totais = c->totalFormat;
            r.grupo = c->groupFormat;
            m_linhas_.append(r);
        }
        // Counts visible columns among the first frozenColumns in display order, whether listed or
        // not. With 3 frozen columns that are visible, hidden, visible, the spin box shows 2.
        if (i <= l.frozenColumns && c->visible)
            ++fixasVisiveis;
    }
    // The grid is updated only when some description was filled in, so that the descriptions stay
    // stored.
    if (descricoes)
        grid->ApplyLayout(l);
    m_sql->setPlainText(grid->SourceText());
    ConfiguraColunas();
    m_colunas->setValue(fixasVisiveis);
    switch (l.gridLines) {
    case -1: m_linhas[0]->setChecked(true); break;
    case 0: m_linhas[1]->setChecked(true); break;
    case 2: m_linhas[2]->setChecked(true); break;
    case 1: m_linhas[3]->setChecked(true); break;
    // An unknown code leaves no radio checked. Auto-exclusivity is switched off around each
    // uncheck because an exclusive group will not let its checked button be cleared.
    default:
        for (QRadioButton *b : m_linhas) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
    m_total->setChecked(l.totalsRow == 2);

    // Page tab
    m_titulo[1]->setText(l.print.printerStrings[2]);
    QString t0 = l.print.printerStrings[0];
    if (t0.startsWith(QChar(13)))
        t0.remove(0, 1);
    m_titulo[0]->setText(t0);
    // printerStrings[1] is a string of flags read by position. 1 is landscape, 2 the first group
    // on every page, 3–6 the groups, and 9 the grid lines. 10 is the summary, 11 the totals, 12–15
    // the group lines, 18 the SQL limits, 19 the icons and 20–23 the footers.
    const QString opcoes = l.print.printerStrings[1];
    for (QCheckBox *b : {m_grp[0], m_totais, m_resumo, m_grelha, m_limites, m_icons})
        b->setChecked(false);
    for (int g = 1; g <= 4; ++g) {
        m_grp[g]->setChecked(false);
        m_lin[g]->setChecked(false);
        m_roda[g]->setChecked(false);
    }
    (OpcaoActiva(opcoes, 1) ? m_ori[1] : m_ori[0])->setChecked(true);
    m_grp[0]->setChecked(OpcaoActiva(opcoes, 2));
    for (int g = 1; g <= 4; ++g) {
        m_grp[g]->setChecked(OpcaoActiva(opcoes, 2 + g));
        m_lin[g]->setChecked(OpcaoActiva(opcoes, 11 + g));
        m_roda[g]->setChecked(OpcaoActiva(opcoes, 19 + g));
    }
    m_grelha->setChecked(OpcaoActiva(opcoes, 9));
    m_resumo->setChecked(OpcaoActiva(opcoes, 10));
    m_totais->setChecked(OpcaoActiva(opcoes, 11));
    m_limites->setChecked(OpcaoActiva(opcoes, 18));
    m_icons->setChecked(OpcaoActiva(opcoes, 19));
    m_altRow->setValue(l.rowHeight);
    m_altCol->setValue(l.headerHeight);
    m_header->setChecked(l.headersVisible);
    // The fonts are copied into the draft layout, where cmdfont_Click edits them.
    GetFontesGrid();
    // "Guardar" is shown only when the dialog was opened with Operacao equal to 1.
    m_guardar->setVisible(Operacao == 1);
}

// In the row form a cell is (listed row, setting). In the card form it is transposed to (setting -
// 1, card), and cColuna is the card's header item.
QTableWidgetItem *frm2004VerColunas::Celula(int linha, int coluna) const
{
    if (!m_cartao)
        return m_table->item(linha, coluna);
    return coluna == cColuna ? m_table->horizontalHeaderItem(linha) : m_table->item(coluna - 1, linha);
}

QWidget *frm2004VerColunas::WidgetCelula(int linha, int coluna) const
{
    // The same transposition as Celula, for the combo widgets of the list columns.
    return m_cartao ? m_table->cellWidget(coluna - 1, linha) : m_table->cellWidget(linha, coluna);
}

void frm2004VerColunas::ConfiguraColunas()
{
    // Rows: a row per listed column, the ten settings across. Cards: a card per listed
    // column, titled with its description, its nine settings one under the other.
    const QSignalBlocker block(m_table);
    m_table->clear();
    const int n = int(m_linhas_.size());
    QStringList legendas;
    for (const char *l : Legendas)
        legendas << QString::fromUtf8(l);
    if (m_cartao) {
        m_table->setColumnCount(n);
        m_table->setRowCount(NumCols - 1);
        // The nine setting captions, without the description, label the card rows.
        m_table->setVerticalHeaderLabels(legendas.mid(1));
        for (int r = 0; r < n; ++r) {
            m_table->setHorizontalHeaderItem(r, new QTableWidgetItem(m_linhas_.at(r).descricao));
            m_table->setColumnWidth(r, Twips::ToPixels(LarguraCartao));
        }
        for (int c = 1; c < NumCols; ++c)
            m_table->verticalHeaderItem(c - 1)->setToolTip(QString::fromUtf8(Dicas[c]));
    } else {
        m_table->setRowCount(n);
        m_table->setColumnCount(NumCols);
        m_table->setHorizontalHeaderLabels(legendas);
        m_table->setVerticalHeaderLabels({});
        for (int c = 0; c < NumCols; ++c) {
            m_table->horizontalHeaderItem(c)->setToolTip(QString::fromUtf8(Dicas[c]));
            // The design widths were for a small font; the touch font needs more room.
            m_table->setColumnWidth(c, std::max(LarguraMinima(c), Twips::ToPixels(Larguras[c] * 1.5)));
        }
    }
    // poe and poeLista place a cell by (listed row, setting) in either form, so the fill below is
    // written once for both.
    auto poe = [this](int r, int c, QTableWidgetItem *item) {
        if (m_cartao)
            m_table->setItem(c - 1, r, item);
        else
            m_table->setItem(r, c, item);
    };
    auto poeLista = [this](int r, int c, QWidget *lista) {
        if (m_cartao)
            m_table->setCellWidget(c - 1, r, lista);
        else
            m_table->setCellWidget(r, c, lista);
    };
    for (int r = 0; r < n; ++r) {
        const Linha &l = m_linhas_.at(r);
        // Every text cell is editable except the description in the row form.
        auto texto = [&](int c, const QString &t, bool editavel = true) {
            auto *item = new QTableWidgetItem(t);
            if (!editavel)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            poe(r, c, item);
        };
        // In the card form the description is the card's header, set above, so it has no cell.
        if (!m_cartao)
            texto(cColuna, l.descricao, false);
        auto *ver = new QTableWidgetItem;
        ver->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // The record's ver is 0 or 1 from loading, or 0 or 1 read back by leTabela.
        ver->setCheckState(std::abs(l.ver) == 1 ? Qt::Checked : Qt::Unchecked);
        poe(r, cVer, ver);
        texto(cTitulo, l.titulo);
        texto(cFormato, l.formato);
        texto(cPrefixo, l.prefixo);
        texto(cTotais, l.totais);
        texto(cGrupo, l.grupo);
        poeLista(r, cFuncao, ListaValores(ListaFuncoes(), l.funcao));
        poeLista(r, cCab, ListaValores(ListaAlinhamentoCab(), l.cab));
        poeLista(r, cConteudo, ListaValores(ListaAlinhamentoConteudo(), l.conteudo));
        pintaLinha(r);
    }
    // The grid is filled again on every load: connect once (Qt cannot keep a lambda's
    // connection unique by itself).
    if (!m_pintaLigada) {
        connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            // The item's position is mapped back to (listed row, setting) for the current form.
            const int linha = m_cartao ? item->column() : item->row();
            const int coluna = m_cartao ? item->row() + 1 : item->column();
            if (coluna == cVer)
                pintaLinha(linha);
        });
        m_pintaLigada = true;
    }
}

void frm2004VerColunas::pintaLinha(int r)
{
    const bool visto = Celula(r, cVer) && Celula(r, cVer)->checkState() == Qt::Checked;
    // setBackground itself emits itemChanged, so without the block each repaint would start the
    // handler again.
    const QSignalBlocker block(m_table);
    for (int c = 0; c < NumCols; ++c) {
        QTableWidgetItem *item = Celula(r, c);
        if (!item)
            continue;
        // "VER" grey on the first cell, "VISTO" yellow on the row of a shown column.
        if (c == cColuna)
            item->setBackground(QColor(192, 192, 192));
        else
            item->setBackground(visto ? QColor(255, 255, 0) : QColor(Qt::white));
    }
}

void frm2004VerColunas::leTabela()
{
    // The table must have been built from m_linhas_ in the current form, since each cell is read
    // through Celula and WidgetCelula.
    for (int r = 0; r < m_linhas_.size(); ++r) {
        Linha &l = m_linhas_[r];
        l.ver = Celula(r, cVer)->checkState() == Qt::Checked ? 1 : 0;
        l.titulo = Celula(r, cTitulo)->text();
        l.formato = Celula(r, cFormato)->text();
        l.prefixo = Celula(r, cPrefixo)->text();
        l.totais = Celula(r, cTotais)->text();
        l.grupo = Celula(r, cGrupo)->text();
        l.funcao = CodigoEscolhido(WidgetCelula(r, cFuncao), l.funcao);
        l.cab = CodigoEscolhido(WidgetCelula(r, cCab), l.cab);
        l.conteudo = CodigoEscolhido(WidgetCelula(r, cConteudo), l.conteudo);
    }
}

void frm2004VerColunas::btSel_Click(int index)
{
    // Each setCheckState emits itemChanged, so every row is repainted yellow or white.
    for (int r = 0; r < m_linhas_.size(); ++r)
        Celula(r, cVer)->setCheckState(index == 1 ? Qt::Checked : Qt::Unchecked);
}

void frm2004VerColunas::btTab_Click()
{
    // The edits so far go with the table into its other form.
    leTabela();
    m_cartao = !m_cartao;
    m_btTab->setCaption(m_cartao ? QStringLiteral("Linhas") : QStringLiteral("Cartão"));
    ConfiguraColunas();
    m_table->setFocus();
}

void frm2004VerColunas::chkGrp_Click(int index)
{
    // The every-page option and the first group's tick cannot both be checked; ticking one clears
    // the other.
    if (index == 0 && m_grp[0]->isChecked())
        m_grp[1]->setChecked(false);
    if (index == 1 && m_grp[1]->isChecked())
        m_grp[0]->setChecked(false);
}

void frm2004VerColunas::GetFontesGrid()
{
    const GridLayout l = grid->CurrentLayout();
    // The GrelhaLogo() draft holds the fonts being edited and m_cor the colours, until
    // SEtFontesGrid writes them to the grid.
    GridLayout &rascunho = GrelhaLogo().Layout();
    rascunho.headerFont = l.headerFont;
    rascunho.dataFont = l.dataFont;
    m_cor[0] = l.headerColor;
    m_cor[1] = l.dataColor;
    MostraFontes();
}

void frm2004VerColunas::MostraFontes()
{
    const GridLayout &r = GrelhaLogo().Layout();
    const GridFont *fontes[] = {&r.headerFont, &r.dataFont};
    for (int i = 0; i < 2; ++i) {
        QFont f = ParaQFont(*fontes[i]);
        // The sample keeps its own point size and takes only the family and style; its text gives
        // the real size and name.
        f.setPointSizeF(m_sample[i]->font().pointSizeF());
        m_sample[i]->setFont(f);
        m_sample[i]->setText(LegendaFonte(fontes[i]->size, fontes[i]->name));
        m_sample[i]->setStyleSheet(QStringLiteral("color: %1;").arg(CorTexto(m_cor[i], palette()).name()));
    }
}

void frm2004VerColunas::cmdfont_Click(int index)
{
    GridLayout &r = GrelhaLogo().Layout();
    // The font picked goes straight into the draft layout; the grid changes only when the dialog
    // is applied.
    GridFont &g = index == 0 ? r.headerFont : r.dataFont;
    const QString titulo = QStringLiteral("TIPO DE LETRA: ") +
        (index == 0 ? QStringLiteral("TÍTULOS DAS COLUNAS") : QStringLiteral("LINHAS DE DADOS"));
    // The question starts from the name the layout stores, not the twin the screen draws it
    // with, so that confirming without a change leaves the stored name as it was.
    QFont actual = ParaQFont(g);
    actual.setFamily(g.name);
    // The palette's colour is asked as the system's window text, the colour it is drawn in; an
    // answer of the colour asked leaves the stored value as it was.
    const qint32 cor = m_cor[index] == -1 ? OleColor::WindowText : m_cor[index];
    // With no question set, nothing changes.
    const auto escolha = PerguntaFonte ? PerguntaFonte(Fonte {actual, cor, titulo}) : std::nullopt;
    if (!escolha)
        return;
    // Character set and weight are kept from the stored font.
    g = ParaGridFont(escolha->font, g);
    // A palette colour of -1 is offered as WindowText. It is replaced only when the answer
    // differs, so confirming keeps -1.
    if (escolha->cor != cor)
        m_cor[index] = escolha->cor;
    MostraFontes();
}

void frm2004VerColunas::SEtFontesGrid()
{
    // The layout is read again from the grid so that only fonts and colours change, on top of what
    // botao_Click has just applied.
    GridLayout l = grid->CurrentLayout();
    l.headerFont = GrelhaLogo().Layout().headerFont;
    l.dataFont = GrelhaLogo().Layout().dataFont;
    l.headerColor = m_cor[0];
    l.dataColor = m_cor[1];
    grid->ApplyLayout(l);
}

void frm2004VerColunas::botao_Click(int index)
{
    // Cancel sets Operacao to 0 and closes without reading the table.
    if (index == 1) {
        Operacao = 0;
        reject();
        return;
    }
    leTabela();
    bool algum = false;
    for (const Linha &l : m_linhas_)
        algum = algum || l.ver != 0;
    // At least one column must be ticked, or the dialog stays open with a warning.
    if (!algum) {
        MsgBoxToque(QStringLiteral("Tem de seleccionar, pelo menos, uma coluna."), 48, windowTitle());
        return;
    }
    GridLayout l = grid->CurrentLayout();
    const auto ordem = l.InDisplayOrder();
    int k = 0, v = 0, f = 0;
    for (const GridColumnLayout *o : ordem) {
        GridColumnLayout *c = l.ColumnByIndex(o->index);
        // The k bound stops the pairing if the grid now lists more columns than there are records.
        if (Listada(*c) && k < m_linhas_.size()) {
            const Linha &r = m_linhas_.at(k++);
            c->caption = r.titulo;
            c->groupPrefix = r.prefixo;
            c->headerAlignment = r.cab;
            c->textAlignment = r.conteudo;
            c->totalFunction = r.funcao;
            c->format = r.formato;
            c->groupFormat = r.grupo;
            c->totalFormat = r.totais;
            c->visible = r.ver != 0;
        }
        if (c->visible)
            ++v;
        // f counts display positions until more visible columns than the spin box value have
        // passed. With a value of 2 and columns visible, hidden, visible, visible, f becomes 3, so
        // the hidden column is frozen too.
        if (v <= m_colunas->value())
            ++f;
    }
    l.frozenColumns = f;
    m_colunas->setValue(f);
    // With no radio checked, gridLines keeps its stored code.
    if (m_linhas[0]->isChecked())
        l.gridLines = -1;
    else if (m_linhas[1]->isChecked())
        l.gridLines = 0;
    else if (m_linhas[2]->isChecked())
        l.gridLines = 2;
    else if (m_linhas[3]->isChecked())
        l.gridLines = 1;
    l.totalsRow = m_total->isChecked() ? 2 : 0;
    // Titles and print options.
    l.print.printerStrings[2] = m_titulo[1]->text();
    l.print.printerStrings[0] = m_titulo[0]->text();
    // The flags are set on a copy of the stored string, so positions the dialog does not show keep
    // their values.
    QString opcoes = l.print.printerStrings[1];
    DefineOpcao(opcoes, 1, m_ori[1]->isChecked());
    DefineOpcao(opcoes, 10, m_resumo->isChecked());
    DefineOpcao(opcoes, 11, m_totais->isChecked());
    DefineOpcao(opcoes, 9, m_grelha->isChecked());
    DefineOpcao(opcoes, 18, m_limites->isChecked());
    DefineOpcao(opcoes, 19, m_icons->isChecked());
    DefineOpcao(opcoes, 2, m_grp[0]->isChecked());
    for (int g = 1; g <= 4; ++g)
        DefineOpcao(opcoes, 2 + g, m_grp[g]->isChecked());
    for (int g = 1; g <= 4; ++g)
        DefineOpcao(opcoes, 11 + g, m_lin[g]->isChecked());
    for (int g = 1; g <= 4; ++g)
        DefineOpcao(opcoes, 19 + g, m_roda[g]->isChecked());
    l.print.printerStrings[1] = opcoes;
    // The order matters. The layout is applied first, because SEtFontesGrid rereads the grid's
    // layout. The layout is then read again, so setting the heights does not undo the fonts.
    grid->ApplyLayout(l);
    SEtFontesGrid();
    l = grid->CurrentLayout();
    // Heights are rounded half-even to whole twips: 292.5 becomes 292.
    l.rowHeight = Currency::RoundHalfEven(m_altRow->value());
    l.headerHeight = Currency::RoundHalfEven(m_altCol->value());
    l.headersVisible = m_header->isChecked();
    grid->ApplyLayout(l);
    // Operacao is 1 after "Guardar" and 0 after "Aplicar".
    Operacao = index == 4 ? 1 : 0;
    accept();
}

void frm2004VerColunas::ExportarVista_Click()
{
    QString caminho;
    if (!MV2004CommonDlg::GravaFicheiroCFS(caminho, this))
        return;
    // What is exported is the layout as the grid holds it, loaded into the draft; edits not yet
    // applied in the dialog are not included.
    GrelhaLogo().CarregaTexto(grid->LayoutString());
    // The file dialog gives a path without an extension; ".CFS" is added here and on import.
    const QString ficheiro = caminho + QStringLiteral(".CFS");
    QString porque;
    if (!GravaExportacao(
            ficheiro, [](const QString &f, QString *e) { return GrelhaLogo().Layout().WriteFile(f, e); }, &porque)) {
        MostraErro(QStringLiteral("FALHA AO EXPORTAR CONFIGURAÇÃO"), 0, 0, porque);
        return;
    }
    // As the export screen does: the operator is told where to find the file.
    MsgBoxToque(QStringLiteral("Exportado para ") + ficheiro, 64, windowTitle());
}

void frm2004VerColunas::ImportVista_Click()
{
    QString caminho;
    if (!MV2004CommonDlg::EscolheFicheiroCFS(caminho, this))
        return;
    QString porque;
    // A file that cannot be read as a grid layout gives no layout, and the operator is warned.
    const auto layout = GridLayout::ReadFile(caminho + QStringLiteral(".CFS"), &porque);
    if (!layout) {
        MsgBoxToque(QStringLiteral("O ficheiro não é uma configuração de grelha deste programa."), 48, windowTitle());
        return;
    }
    // The imported layout replaces the draft and is applied to the grid through cls2004ViewGrelha
    // from its text form.
    GrelhaLogo().Layout() = *layout;
    cls2004ViewGrelha vista;
    vista.setGrelha(grid);
    vista.setStringLayout(GrelhaLogo().TextoLayout());
    vista.ConfiguraGrelha();
    // The dialog closes by rejecting, so its own unapplied edits are not written over the imported
    // layout.
    reject();
}
