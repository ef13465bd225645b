/*
 * Touch editor for a collection station's configuration. Five tab pages (colours, settings,
 * specials, dispatch, map lists) sit beside a panel of authorised stations and the Apply and
 * Cancel buttons. Places are computed in twips by static functions (Arrange, StackRows, SplitRow,
 * ArrangeColours, ArrangeListings), which arrangePages applies whenever the page on show changes
 * size. The first showEvent loads every control from the configuration. Aplicar writes them all
 * back in a fixed order: station list first, then settings, map lists, the file write and the
 * reload of station data. Numbers and colours are edited through the current Prompter, and Mostra
 * runs the whole dialog modally.
 */
#include "frmCFGRecolha.h"

#include "base/GuardaHandler.h"

#include "base/Currency.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchCheckBox.h"
#include "platform/ui/TouchSpinBox.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TecladoCampo.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/frmMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace {

// Title of the message boxes this editor shows.
const QString Titulo = QStringLiteral("Marovell");

// Design sizes, twips.
constexpr double HeadingRow = 420;
constexpr double FieldRow = 660;
constexpr double RowGap = 75;
constexpr double PageMargin = 150;
// Widths SplitRow gives the number and text fields, taken from the right end of their rows.
constexpr double NumberWidth = 3150;
constexpr double TextWidth = 3750;
// A touch held this long on a colour label edits the text colour, as a right click does.
constexpr int LongPressMs = 600;

// Twips::FontPoints converts the design point size; controls are bold unless told otherwise.
QFont ControlFont(double points = 11, bool bold = true)
{
    QFont f;
    f.setPointSizeF(Twips::FontPoints(points));
    f.setBold(bold);
    return f;
}

// A colour slot: its name centred in bold, in the slot's text colour on the slot's back
// colour. Keeps the stored values (a system colour stays a system colour until changed).
// The left button (or a short touch) edits the back colour; the right button or a touch
// held LongPressMs edits the text colour.
class ColourLabel : public QLabel
{
public:
    // The hold timer fires once; the callback receives true for the back colour and false for the
    // text colour.
    ColourLabel(const QString &text, QWidget *parent, std::function<void(bool fundo)> onChoose)
        : QLabel(text, parent)
        , m_onChoose(std::move(onChoose))
    {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setFont(ControlFont(10.5));
        setAutoFillBackground(true);
        setFrameShape(QFrame::Box);
        setCursor(Qt::PointingHandCursor);
        m_hold.setSingleShot(true);
        m_hold.setInterval(LongPressMs);
        // m_pressed is cleared first, so the release that follows a long press does not also open
        // the back-colour editor.
        QObject::connect(&m_hold, &QTimer::timeout, [this] {
            m_pressed = false;
            m_onChoose(false);
        });
    }

    // The stored colour values as given, not converted colours; CorFundo and CorTexto hand them
    // back to Aplicar.
    qint32 fundo = 0;
    qint32 texto = 0;

    // Both values are kept and shown at once; autoFillBackground makes the Window colour actually
    // paint.
    void setColours(qint32 back, qint32 fore)
    {
        fundo = back;
        texto = fore;
        QPalette pal = palette();
        pal.setColor(QPalette::Window, OleColor::ToColor(back));
        pal.setColor(QPalette::WindowText, OleColor::ToColor(fore));
        setPalette(pal);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // A left press only starts the timer; what it edits is decided at release or at timeout.
        if (event->button() == Qt::LeftButton) {
            m_pressed = true;
            m_hold.start();
        } else {
            // Any other button, such as the right one, opens the text colour at once on press.
            m_onChoose(false);
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press held 700 ms opens the text colour at 600 ms, and the release then finds
        // m_pressed false and does nothing. A release at 300 ms stops the timer and edits the back
        // colour.
        if (event->button() == Qt::LeftButton && m_pressed) {
            m_pressed = false;
            m_hold.stop();
            m_onChoose(true);
        }
    }

private:
    std::function<void(bool)> m_onChoose;
    QTimer m_hold;
    bool m_pressed = false;
};

// Text is trimmed, so captions written with leading or trailing spaces lose them.
QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text.trimmed(), parent);
    l->setFont(ControlFont(10.5));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return l;
}

// White on the desktop colour, as the screen's headings are.
QLabel *Heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text.trimmed(), parent);
    l->setFont(ControlFont(10.5));
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, OleColor::ToColor(OleColor::System(1)));
    pal.setColor(QPalette::WindowText, OleColor::ToColor(OleColor::WindowBackground));
    l->setPalette(pal);
    return l;
}

// Sizes follow Twips::MinTouchTarget in pixels. With a target of 48 px, the spacing is 16 px, the
// row at least 48 px and the box 42 px square.
QCheckBox *Check(const QString &text, QWidget *parent)
{
    auto *c = new TouchCheckBox(text.trimmed(), parent);
    c->setFont(ControlFont(10.5));
    const int alvo = Twips::ToPixels(Twips::MinTouchTarget);
    c->setStyleSheet(QStringLiteral("QCheckBox { spacing: %1px; min-height: %2px; }"
                                    " QCheckBox::indicator { width: %3px; height: %3px; }")
                         .arg(alvo / 3)
                         .arg(alvo)
                         .arg(alvo * 7 / 8));
    return c;
}

// The range 0 to INT_MAX keeps out negative values; pedeNumero applies the same bounds.
TouchSpinBox *Number(QWidget *parent, const QString &suffix = {})
{
    auto *n = new TouchSpinBox(parent);
    n->setFont(ControlFont(11));
    n->setRange(0, INT_MAX);
    n->setSuffix(suffix);
    return n;
}

QLineEdit *Text(QWidget *parent)
{
    auto *t = new QLineEdit(parent);
    t->setFont(ControlFont(11, false));
    return t;
}

// Rows are at least 600 twips tall and scroll by pixel, so a finger can drag the list;
// TouchScrollBars widens its bars.
QListWidget *List(QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setFont(ControlFont(11));
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    l->setStyleSheet(
        QStringLiteral("QListWidget::item { min-height: %1px; padding-left: 8px; }").arg(Twips::ToPixels(600)));
    TouchScrollBars(l);
    return l;
}

// Every button also gets the glyph's disabled form, so buttons switched off by escolheLista look
// dimmed.
TouchButton *Button(const QString &caption, const QString &glyph, QWidget *parent)
{
    auto *b = new TouchButton(caption, parent);
    b->setPicture(TouchPictures::Glyph(glyph));
    b->setPictureDisabled(TouchPictures::Glyph(glyph, true));
    b->setFaceColor(QColor(236, 240, 245));
    b->setTextColor(QColor(24, 38, 56));
    b->setShadowDepth(2);
    b->setFont(ControlFont(12));
    return b;
}

// Colour groups of the colour tab: heading, then the slots top to bottom; column 0 or 1.
struct ColourGroup
{
    const char *heading;
    int column;
    QList<std::pair<const char *, int>> labels;
};

// The slots 1 to 18 each appear once. Column 0 has 2 headings and 8 slots, column 1 has 3 headings
// and 10 slots.
const QList<ColourGroup> &ColourGroups()
{
    static const QList<ColourGroup> groups {
        {"ENCOMENDAS", 0, {{"Cor base", 3}, {"Selector", 8}, {"Botões", 9}}},
        {"Situação", 0, {{"Em Aberto", 2}, {"Parcial", 1}, {"Concluída", 16}, {"Fechada", 17}, {"Entregar", 18}}},
        {"POSIÇÃO", 1, {{"Cor base", 12}, {"Selector", 11}, {"Botões", 10}}},
        {"PEÇAS", 1, {{"Cor base", 15}, {"Selector", 14}, {"Botões", 13}}},
        {"Realização de Trabalhos",
         1,
         {{"Linha Concluída", 4},
          {"Linha Parcialmente Executada", 5},
          {"Linha sem nada Realizado", 6},
          {"Linha Anulada", 7}}},
    };
    return groups;
}

} // namespace

// --- Layout -----------------------------------------------------------------------------------

frmCFGRecolha::Arrangement frmCFGRecolha::Arrange()
{
    // The panel's parts (heading, help, list, remove, add, combo) are in panel coordinates; the
    // other rectangles are in dialog coordinates.
    Arrangement a;
    a.client = QSizeF(11850, 9000);
    a.tabs = QRectF(150, 150, 7650, 8700);
    a.panel = QRectF(7950, 150, 3750, 6900);
    // The help key is a touch target: 9 mm square at least.
    a.heading = QRectF(0, 0, 3150, 540);
    a.help = QRectF(3210, 0, 540, 540);
    a.list = QRectF(0, 570, 2550, 5400);
    a.remove = QRectF(2670, 570, 1080, 2640);
    a.add = QRectF(2670, 3330, 1080, 2640);
    a.combo = QRectF(0, 6120, 3750, 720);
    a.ok = QRectF(7950, 7800, 1800, 1050);
    a.cancel = QRectF(9900, 7800, 1800, 1050);
    return a;
}

// Rows run the area's full width, each starting gap below the one before. For example, top 150,
// heights {660, 660} and gap 75 give tops 150 and 885. Nothing is clipped, so rows may end below
// the area.
QList<QRectF> frmCFGRecolha::StackRows(const QRectF &area, const QList<double> &heights, double gap)
{
    QList<QRectF> rows;
    double top = area.top();
    for (double h : heights) {
        rows.append(QRectF(area.left(), top, area.width(), h));
        top += h + gap;
    }
    return rows;
}

// The field takes the right end of the row, never wider than the row. The caption takes what is
// left of it, less the gap, and never gets a negative width.
frmCFGRecolha::RowSplit frmCFGRecolha::SplitRow(const QRectF &row, double fieldWidth, double gap)
{
    if (fieldWidth <= 0)
        return {row, QRectF()};
    // For a row at left 150 and 7000 wide with a 3150 field, the field starts at 4000 and the
    // caption is 3850 − gap wide.
    const double w = std::min(fieldWidth, row.width());
    const QRectF field(row.right() - w, row.top(), w, row.height());
    const QRectF caption(row.left(), row.top(), std::max(0.0, field.left() - gap - row.left()), row.height());
    return {caption, field};
}

// Each heading's cell carries slot 0, and each label's cell carries its slot; arrangePages tells
// them apart by this.
QList<frmCFGRecolha::ColourCell> frmCFGRecolha::ArrangeColours(const QSizeF &page)
{
    const double gap = 60;
    const double colGap = 150;
    const QRectF inner(PageMargin, PageMargin, page.width() - 2 * PageMargin, page.height() - 2 * PageMargin);
    const double colWidth = (inner.width() - colGap) / 2;

    // The fuller column decides the label height; headings keep theirs.
    int headings[2] = {0, 0};
    int labels[2] = {0, 0};
    for (const ColourGroup &g : ColourGroups()) {
        ++headings[g.column];
        labels[g.column] += int(g.labels.size());
    }
    double labelHeight = FieldRow;
    for (int c = 0; c < 2; ++c) {
        const int rows = headings[c] + labels[c];
        // Skips a column with no slot labels, which would otherwise divide by zero.
        if (labels[c] == 0 || rows == 0)
            continue;
        // With an inner height of 7800: column 0 fits (7800 − 840 − 540) / 8 = 802.5 and column 1
        // fits (7800 − 1260 − 720) / 10 = 582. The result is min(660, 802, 582) = 582 for every
        // slot label.
        const double fit = (inner.height() - headings[c] * HeadingRow - (rows - 1) * gap) / labels[c];
        labelHeight = std::min(labelHeight, std::floor(fit));
    }

    QList<ColourCell> cells;
    double top[2] = {inner.top(), inner.top()};
    for (const ColourGroup &g : ColourGroups()) {
        const double left = inner.left() + g.column * (colWidth + colGap);
        // Both columns stack independently from the same top, in the groups' order.
        cells.append({QString::fromUtf8(g.heading), 0, QRectF(left, top[g.column], colWidth, HeadingRow)});
        top[g.column] += HeadingRow + gap;
        for (const auto &[text, slot] : g.labels) {
            cells.append({QString::fromUtf8(text), slot, QRectF(left, top[g.column], colWidth, labelHeight)});
            top[g.column] += labelHeight + gap;
        }
    }
    return cells;
}

frmCFGRecolha::ListingArrangement frmCFGRecolha::ArrangeListings(const QSizeF &page)
{
    ListingArrangement a;
    const double gap = 150;
    const QRectF inner(PageMargin, PageMargin, page.width() - 2 * PageMargin, page.height() - 2 * PageMargin);
    const double middle = 2400;
    // With an inner width of 7200, each list is (7200 − 2400 − 300) / 2 = 2250 wide. The lists sit
    // at the two edges, and the middle column lies between them.
    const double listWidth = (inner.width() - middle - 2 * gap) / 2;
    const double listTop = inner.top() + FieldRow + RowGap;
    for (int i = 0; i < 2; ++i) {
        const double left = i == 0 ? inner.left() : inner.right() - listWidth;
        a.check[i] = QRectF(left, inner.top(), listWidth, FieldRow);
        a.list[i] = QRectF(left, listTop, listWidth, inner.bottom() - listTop);
    }
    const double midLeft = inner.left() + listWidth + gap;
    const double buttonHeight = 1500;
    // Remove above the number, add below it, the three centred on the lists' height.
    const double block = 2 * buttonHeight + FieldRow + 2 * gap;
    // When the lists are shorter than the block, the block starts at the lists' top and runs on
    // below them.
    const double blockTop = listTop + std::max(0.0, (a.list[0].height() - block) / 2);
    a.remove = QRectF(midLeft, blockTop, middle, buttonHeight);
    a.number = QRectF(midLeft, a.remove.bottom() + gap, middle, FieldRow);
    a.add = QRectF(midLeft, a.number.bottom() + gap, middle, buttonHeight);
    return a;
}

// --- Construction -----------------------------------------------------------------------------

frmCFGRecolha::frmCFGRecolha(QWidget *owner)
    : frmCFGRecolha(CfgVorta(), owner)
{
}

// Only creates the widgets. Nothing is read from the configuration until the first showing.
frmCFGRecolha::frmCFGRecolha(clsCfgVorta &cfg, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_cfg(cfg)
{
    setWindowTitle(QStringLiteral("Configurações do Posto de Recolha"));
    build();
}

// Returns null outside the labels, unlike CorFundo and CorTexto, whose index must be within 0 to
// size − 1.
QLabel *frmCFGRecolha::CorSel(int i) const
{
    return i >= 0 && i < m_corSel.size() ? m_corSel[i] : nullptr;
}

qint32 frmCFGRecolha::CorFundo(int i) const
{
    return static_cast<ColourLabel *>(m_corSel.at(i))->fundo;
}

qint32 frmCFGRecolha::CorTexto(int i) const
{
    return static_cast<ColourLabel *>(m_corSel.at(i))->texto;
}

void frmCFGRecolha::build()
{
    const Arrangement a = Arrange();
    setFixedSize(Twips::ToPixels(a.client));

    m_tabs = new QTabWidget(this);
    m_tabs->setGeometry(Twips::ToPixels(a.tabs));
    m_tabs->setFont(ControlFont(10.5));
    m_tabs->setStyleSheet(
        QStringLiteral("QTabBar::tab { min-height: %1px; padding: 0 8px; }").arg(Twips::ToPixels(660)));
    m_tabs->tabBar()->setExpanding(true);
    const char *captions[5] = {"Cores", "Configuração", "Especiais", "Expedição", "Mapas"};
    for (int i = 0; i < 5; ++i) {
        // The pages start without a parent; addTab gives them to the tab control.
        m_frames[i] = new QWidget;
        m_frames[i]->setFont(font());
        m_tabs->addTab(m_frames[i], QString::fromUtf8(captions[i]));
        // The pages are placed from the size the tab control gives them.
        m_frames[i]->installEventFilter(this);
    }

    // Cores: 18 slot labels under their headings.
    m_corSel.resize(clsCfgVorta::NumCores);
    for (const ColourGroup &g : ColourGroups()) {
        m_colourHeadings.append(Heading(QString::fromUtf8(g.heading), m_frames[0]));
        for (const auto &[text, slot] : g.labels) {
            // A slot-1 label is stored at index 0, so m_corSel follows slot order and not screen
            // order.
            const int i = slot - 1;
            m_corSel[i] =
                new ColourLabel(QString::fromUtf8(text), m_frames[0], [this, i](bool fundo) { escolheCor(i, fundo); });
        }
    }
    m_colourHint =
        Caption(QStringLiteral("Toque: cor de fundo.\nToque longo ou botão direito: cor do texto."), m_frames[0]);
    m_colourHint->setFont(ControlFont(9.5, false));

    // Configuração
    QWidget *p = m_frames[1];
    // Values 0 to 4 belong to Configuração, and 5 and 6 to Especiais.
    for (int i = 0; i < 7; ++i)
        m_ecrValor[i] = Number(i < 5 ? m_frames[1] : m_frames[2]);
    m_ecrValor[2]->setSuffix(QStringLiteral(" minutos"));
    m_ecrValor[4]->setSuffix(QStringLiteral("Dias"));
    m_ecrTxt[0] = Text(p);
    m_chkAutoImp = Check(QStringLiteral("Imp. Automática"), p);
    m_chkGrupo = Check(QStringLiteral("Mostra Grupos"), p);
    m_chkOutros = Check(QStringLiteral("Activar menu de acesso a outros"), p);
    m_chkJunta = Check(QStringLiteral("Junta Encomendas no Posto e em Linha"), p);
    // Rows are stacked top to bottom as listed. A row with no field gives its whole width to the
    // caption or check box.
    m_rows[1] = {
        {FieldRow, Caption(QStringLiteral(" Actualiza lista de encomendas em cada "), p), m_ecrValor[2], NumberWidth},
        {FieldRow, Caption(QStringLiteral(" Modelo p/Peças"), p), m_ecrTxt[0], TextWidth},
        {FieldRow, m_chkAutoImp, nullptr, 0},
        {FieldRow, Caption(QStringLiteral(" Visualiza a encomenda através do Mapa nº"), p), m_ecrValor[0], NumberWidth},
        {FieldRow, Caption(QStringLiteral(" Visualiza o grupo através do Mapa nº"), p), m_ecrValor[1], NumberWidth},
        {FieldRow, m_chkGrupo, nullptr, 0},
        {FieldRow, m_chkOutros, nullptr, 0},
        {FieldRow, m_chkJunta, nullptr, 0},
        {FieldRow, Caption(QStringLiteral(" Nº Interno "), p), m_ecrValor[3], NumberWidth},
        {FieldRow, Caption(QStringLiteral(" Enc. Visíveis durante "), p), m_ecrValor[4], NumberWidth},
    };

    // Especiais
    p = m_frames[2];
    m_ecrTxt[1] = Text(p);
    m_ecrTxt[2] = Text(p);
    m_chkAutoImpG = Check(QStringLiteral("Imp. Automática"), p);
    m_chkVistas = Check(QStringLiteral("Pode Personalizar a Lista"), p);
    m_chkImpLista = Check(QStringLiteral("Pode Imprimir a Lista"), p);
    m_chkFiltroCli = Check(QStringLiteral("Pode Filtrar por Cliente"), p);
    m_rows[2] = {
        {HeadingRow, Heading(QStringLiteral(" Listagem Especial"), p), nullptr, 0},
        {FieldRow, Caption(QStringLiteral("Nº"), p), m_ecrValor[5], NumberWidth},
        {FieldRow, Caption(QStringLiteral("Designação"), p), m_ecrTxt[1], TextWidth + 900},
        {HeadingRow, Heading(QStringLiteral(" Posto Gémeo"), p), nullptr, 0},
        {FieldRow, Caption(QStringLiteral(" Modelo p/Peças"), p), m_ecrTxt[2], TextWidth},
        {FieldRow, m_chkAutoImpG, nullptr, 0},
        {HeadingRow, Heading(QStringLiteral(" Lista de Encomendas"), p), nullptr, 0},
        {FieldRow, m_chkVistas, nullptr, 0},
        {FieldRow, m_chkImpLista, nullptr, 0},
        {FieldRow, m_chkFiltroCli, nullptr, 0},
        {FieldRow, Caption(QStringLiteral(" Nº Mapa ( Lista Encomendas )"), p), m_ecrValor[6], NumberWidth},
    };

    // Expedição
    p = m_frames[3];
    m_chkExpedicao = Check(QStringLiteral("Posto especial de expedição"), p);
    m_ecrCbEmb = new TouchComboBox(p);
    // A field width of 1e9 is capped by SplitRow to the row width, so the combo fills the row.
    m_rows[3] = {
        {FieldRow, m_chkExpedicao, nullptr, 0},
        {HeadingRow, Heading(QStringLiteral(" Embalagem "), p), nullptr, 0},
        {FieldRow + 60, nullptr, m_ecrCbEmb, 1e9},
    };

    // Mapas
    p = m_frames[4];
    m_chkEdit[0] = Check(QStringLiteral("Encomenda"), p);
    m_chkEdit[1] = Check(QStringLiteral("Detalhes"), p);
    // The two check boxes pick which map list can be edited; see escolheLista.
    for (int i = 0; i < 2; ++i) {
        m_ecrMapa[i] = List(p);
        connect(m_chkEdit[i], &QCheckBox::clicked, this, [this, i] { escolheLista(i); });
    }
    m_editNum = Number(p);
    m_editNum->setValue(1000);
    // m_btOp: 0 adds a station, 1 removes one, 2 adds a map number, 3 removes one.
    m_btOp[3] = Button(QString(), QStringLiteral("minus"), p);
    m_btOp[2] = Button(QString(), QStringLiteral("plus"), p);

    // The station panel.
    m_panel = new QWidget(this);
    m_panel->setGeometry(Twips::ToPixels(a.panel));
    m_heading = Heading(QStringLiteral("POSTOS AUTORIZADOS"), m_panel);
    m_heading->setGeometry(Twips::ToPixels(a.heading));
    m_help = Button(QString(), QStringLiteral("help"), m_panel);
    m_help->setPictureSize(QSize(24, 24));
    m_help->setDepth(1);
    m_help->setContentMargins(QMargins(1, 1, 1, 1));
    m_help->setGeometry(Twips::ToPixels(a.help));
    m_ecrList = List(m_panel);
    m_ecrList->setGeometry(Twips::ToPixels(a.list));
    m_btOp[1] = Button(QString(), QStringLiteral("minus"), m_panel);
    m_btOp[1]->setGeometry(Twips::ToPixels(a.remove));
    m_btOp[0] = Button(QString(), QStringLiteral("plus"), m_panel);
    m_btOp[0]->setGeometry(Twips::ToPixels(a.add));
    m_ecrCombo = new TouchComboBox(m_panel);
    m_ecrCombo->setGeometry(Twips::ToPixels(a.combo));
    m_ecrCombo->setPlaceholderText(QStringLiteral("Posto..."));

    // Both combos get a code column of 850 × 1.4 = 1190 twips and rows as tall as a field row.
    for (TouchComboBox *c : {m_ecrCombo, m_ecrCbEmb}) {
        c->setCodeColumnWidth(Twips::ToPixels(850 * 1.4));
        c->setRowHeight(Twips::ToPixels(FieldRow));
    }

    m_ok = Button(QStringLiteral("Aplicar"), QStringLiteral("ok"), this);
    m_ok->setPictureSide(TouchButton::PictureSide::Left);
    m_ok->setPictureSize(QSize(36, 36));
    m_ok->setGeometry(Twips::ToPixels(a.ok));
    m_cancel = Button(QStringLiteral("Cancel"), QStringLiteral("cancel"), this);
    m_cancel->setPictureSide(TouchButton::PictureSide::Left);
    m_cancel->setPictureSize(QSize(36, 36));
    m_cancel->setGeometry(Twips::ToPixels(a.cancel));

    // Every handler in the shared guard: a failure is shown and the editor stays open.
    const auto guarded = [this](TouchButton *button, void (frmCFGRecolha::*handler)()) {
        connect(button, &TouchButton::clicked, this, [this, handler] {
            GuardaHandler(QStringLiteral("CONFIGURAÇÃO DO TERMINAL"), [this, handler] { (this->*handler)(); });
        });
    };
    guarded(m_btOp[0], &frmCFGRecolha::AdicionaPosto);
    guarded(m_btOp[1], &frmCFGRecolha::RemovePosto);
    guarded(m_btOp[2], &frmCFGRecolha::AdicionaMapa);
    guarded(m_btOp[3], &frmCFGRecolha::RemoveMapa);
    guarded(m_ok, &frmCFGRecolha::Aplicar);
    // Cancel writes nothing; the edits are lost with the dialog.
    connect(m_cancel, &TouchButton::clicked, this, &frmCFGRecolha::reject);
    connect(m_help, &TouchButton::clicked, this, [this] {
        QString ficheiro;
        MostraAjuda(this, HelpTopic, ficheiro);
    });
    // Switching pages moves the enabled state with it; see mudaSeparador.
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmCFGRecolha::mudaSeparador);

    // Numbers are typed on the numeric keypad when the value is touched.
    const std::pair<TouchSpinBox *, const char *> keypad[] = {
        {m_ecrValor[0], "Mapa da encomenda"},
        {m_ecrValor[1], "Mapa do grupo"},
        {m_ecrValor[2], "Actualizar lista (minutos)"},
        {m_ecrValor[3], "Nº Interno"},
        {m_ecrValor[4], "Enc. Visíveis (dias)"},
        {m_ecrValor[5], "Listagem Especial"},
        {m_ecrValor[6], "Nº Mapa ( Lista Encomendas )"},
        {m_editNum, "Nº do mapa/listagem"},
    };
    // Each field keeps its own pad title; a tap goes through pedeNumero inside the guard.
    for (const auto &[campo, titulo] : keypad) {
        TouchSpinBox *c = campo;
        const QString t = QString::fromUtf8(titulo);
        connect(c, &TouchSpinBox::fieldTapped, this,
                [this, c, t] { GuardaHandler(QStringLiteral("CONFIGURAÇÃO DO TERMINAL"), [&] { pedeNumero(c, t); }); });
    }

    // Texts are typed on the letters keyboard, which comes up over the editor when a text field
    // is touched and goes with its ENTER, its own hide key, a touch elsewhere or another page.
    m_teclado = TecladoAoToque(this);
}

void frmCFGRecolha::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Also lays out the pages, since the dialog's size affects the tab control's.
    arrangePages();
}

bool frmCFGRecolha::eventFilter(QObject *watched, QEvent *event)
{
    // Only the page on show is watched. Tab pages share one size, and arrangePages lays out every
    // page from it.
    if (event->type() == QEvent::Resize && watched == m_tabs->currentWidget())
        arrangePages();
    return QDialog::eventFilter(watched, event);
}

void frmCFGRecolha::arrangePages()
{
    // Pages take their size from the tab control once it is laid out.
    const QSizeF page = Twips::FromPixels(m_tabs->currentWidget() ? m_tabs->currentWidget()->size() : QSize());
    // Until the tab control has given the page a size there is nothing to place.
    if (page.isEmpty())
        return;

    const QList<ColourCell> cells = ArrangeColours(page);
    int heading = 0;
    double bottomLeft = 0;
    for (const ColourCell &c : cells) {
        // Headings come in the same group order in which build appended them, so the running
        // counter matches them. value() gives null past the end.
        QLabel *l = c.slot == 0 ? m_colourHeadings.value(heading++) : m_corSel.value(c.slot - 1);
        if (l)
            l->setGeometry(Twips::ToPixels(c.rect));
        // Cells starting in the left half belong to column 0; the lowest bottom among them marks
        // where the hint goes.
        if (c.rect.left() < page.width() / 2)
            bottomLeft = std::max(bottomLeft, c.rect.bottom());
    }
    // The hint under the shorter (left) column.
    const QRectF hint(PageMargin, bottomLeft + 240, page.width() / 2 - PageMargin - 75,
                      std::max(0.0, page.height() - PageMargin - bottomLeft - 240));
    m_colourHint->setGeometry(Twips::ToPixels(hint));
    m_colourHint->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    const QRectF inner(PageMargin, PageMargin, page.width() - 2 * PageMargin, page.height() - 2 * PageMargin);
    // Pages 1 to 3 use row lists; page 0 holds the colours and page 4 the map lists, both placed
    // separately.
    for (int t = 1; t <= 3; ++t) {
        QList<double> heights;
        for (const PageRow &r : m_rows[t])
            heights.append(r.height);
        const QList<QRectF> rows = StackRows(inner, heights, RowGap);
        for (int i = 0; i < rows.size(); ++i) {
            const PageRow &r = m_rows[t][i];
            // A row with no field passes width 0, so its caption takes the whole row.
            const RowSplit s = SplitRow(rows[i], r.field ? r.fieldWidth : 0);
            if (r.caption)
                r.caption->setGeometry(Twips::ToPixels(s.caption));
            if (r.field)
                r.field->setGeometry(Twips::ToPixels(s.field));
        }
    }

    const ListingArrangement l = ArrangeListings(page);
    for (int i = 0; i < 2; ++i) {
        m_chkEdit[i]->setGeometry(Twips::ToPixels(l.check[i]));
        m_ecrMapa[i]->setGeometry(Twips::ToPixels(l.list[i]));
    }
    m_btOp[3]->setGeometry(Twips::ToPixels(l.remove));
    m_editNum->setGeometry(Twips::ToPixels(l.number));
    m_btOp[2]->setGeometry(Twips::ToPixels(l.add));
}

// --- Loading ----------------------------------------------------------------------------------

QList<TouchComboBox::Choice> frmCFGRecolha::PostosActivos(Connection &cn)
{
    // Each active station becomes a choice of code and designation. A failure is left to the
    // caller; carregaCombo catches it.
    QList<TouchComboBox::Choice> list;
    for (const PostoActivo &p : ListaPostosActivos(cn))
        list.append({p.codigo, p.designacao});
    return list;
}

QString frmCFGRecolha::LinhaMapa(qint32 numero)
{
    // Numbers are zero-padded to six digits: 42 becomes "Nº 000042". The number itself stays in
    // the item's UserRole.
    return QStringLiteral("Nº ") + QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

void frmCFGRecolha::carregaCombo(TouchComboBox *combo)
{
    // Emptied first, so with no connection or a failed load the combo stays empty.
    combo->setChoices({});
    if (!AdoCn)
        return;
    try {
        combo->setChoices(PostosActivos(*AdoCn));
    } catch (const RuntimeError &e) {
        // The dialog opens all the same, with this combo empty.
        MostraMensagem(e.Description(), Titulo, 1, 0);
    }
}

void frmCFGRecolha::showEvent(QShowEvent *event)
{
    // Loaded before the base show, so the first frame already has the values.
    CarregaConfiguracao();
    QDialog::showEvent(event);
}

void frmCFGRecolha::CarregaConfiguracao()
{
    // Only the first showing loads, so showing the dialog again keeps its edits.
    if (m_loaded)
        return;
    m_loaded = true;
    if (frmMain *main = frmMain::Instance())
        main->CentrarForm(this);

    carregaCombo(m_ecrCombo);
    // The station combo starts with no station chosen.
    m_ecrCombo->setValue(QString());

    m_ecrList->clear();
    m_ecrList->addItems(m_cfg.LoadLista());
    if (m_ecrList->count() > 0)
        m_ecrList->setCurrentRow(0);

    // Label i shows configuration slot i + 1.
    for (int i = 0; i < clsCfgVorta::NumCores; ++i)
        static_cast<ColourLabel *>(m_corSel[i])->setColours(m_cfg.Cor(i + 1), m_cfg.TextoCor(i + 1));

    m_ecrValor[2]->setValue(m_cfg.TempoRefresh());
    m_ecrTxt[0]->setText(m_cfg.ModeloPecas());
    m_ecrValor[0]->setValue(m_cfg.MapaEncomenda());
    m_ecrValor[1]->setValue(m_cfg.MapaGrupo());
    m_ecrValor[3]->setValue(m_cfg.NumeroPosto());
    m_ecrValor[4]->setValue(m_cfg.DiasVisiveis());
    m_ecrValor[5]->setValue(m_cfg.MapaEspNumero());
    m_ecrTxt[1]->setText(m_cfg.MapaEspDesign());
    m_ecrTxt[2]->setText(m_cfg.ModeloGemeo());
    m_ecrValor[6]->setValue(m_cfg.MapaVistas());

    m_chkAutoImp->setChecked(m_cfg.AutoImp());
    m_chkGrupo->setChecked(m_cfg.MostraGrupo());
    m_chkOutros->setChecked(m_cfg.MenuOutros());
    m_chkJunta->setChecked(m_cfg.JuntaPostoLinha());
    m_chkAutoImpG->setChecked(m_cfg.AutoImpGemeo());
    m_chkVistas->setChecked(m_cfg.PersonalizaVistas());
    m_chkImpLista->setChecked(m_cfg.ImpLista());
    m_chkFiltroCli->setChecked(m_cfg.FiltraLista());
    m_chkExpedicao->setChecked(m_cfg.Expedicao());

    carregaCombo(m_ecrCbEmb);
    m_ecrCbEmb->setValue(m_cfg.EmbalagemPosto());

    for (int i = 0; i < 2; ++i) {
        m_ecrMapa[i]->clear();
        const int n = i == 0 ? m_cfg.TamanhoEC() : m_cfg.TamanhoDT();
        for (int k = 1; k <= n; ++k) {
            const qint32 numero = i == 0 ? m_cfg.ListagemEC(k) : m_cfg.ListagemDT(k);
            // The map number goes into UserRole; Aplicar reads it from there and not from the
            // text.
            auto *item = new QListWidgetItem(LinhaMapa(numero), m_ecrMapa[i]);
            item->setData(Qt::UserRole, numero);
        }
    }

    // Every page starts disabled and both map lists closed; mudaSeparador then enables only the
    // page on show.
    for (QWidget *f : m_frames)
        f->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_chkEdit[i]->setChecked(false);
        escolheLista(i);
    }
    // -1 means no page is enabled yet. If page 1 is already current, setCurrentIndex would not
    // signal, so mudaSeparador is called directly.
    m_tabActual = -1;
    if (m_tabs->currentIndex() == 1)
        mudaSeparador(1);
    else
        m_tabs->setCurrentIndex(1);
    arrangePages();
}

void frmCFGRecolha::mudaSeparador(int index)
{
    // Only the page on show takes focus and input.
    if (m_tabActual >= 0 && m_tabActual < 5)
        m_frames[m_tabActual]->setEnabled(false);
    // Indexes outside the five pages, such as -1 when no tab is current, enable nothing.
    if (index >= 0 && index < 5)
        m_frames[index]->setEnabled(true);
    m_tabActual = index;
}

// --- Lists ------------------------------------------------------------------------------------

void frmCFGRecolha::escolheLista(int i)
{
    // Checking one list unchecks the other. setChecked does not emit clicked, so this does not run
    // again for the other list.
    const int outra = 1 - i;
    auto paint = [this](QListWidget *l, bool open) {
        l->setEnabled(open);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Base,
                     open ? OleColor::ToColor(OleColor::WindowBackground) : palette().color(QPalette::Window));
        l->setPalette(pal);
    };
    if (m_chkEdit[i]->isChecked()) {
        paint(m_ecrMapa[i], true);
        m_chkEdit[outra]->setChecked(false);
        paint(m_ecrMapa[outra], false);
    } else {
        paint(m_ecrMapa[i], false);
    }
    // The add and remove map buttons are enabled only while one list is open.
    const bool some = m_chkEdit[0]->isChecked() || m_chkEdit[1]->isChecked();
    m_btOp[2]->setEnabled(some);
    m_btOp[3]->setEnabled(some);
}

QListWidget *frmCFGRecolha::listaEscolhida() const
{
    if (m_chkEdit[0]->isChecked())
        return m_ecrMapa[0];
    if (m_chkEdit[1]->isChecked())
        return m_ecrMapa[1];
    return nullptr;
}

void frmCFGRecolha::AdicionaPosto()
{
    // Only a choice from the combo's list is accepted; its code is added and selected.
    if (!m_ecrCombo->hasValidChoice()) {
        MostraMensagem(QStringLiteral("Tem de seleccionar um ponto de trabalho."), Titulo, 1, 0);
        return;
    }
    m_ecrList->addItem(m_ecrCombo->value());
    m_ecrList->setCurrentRow(m_ecrList->count() - 1);
}

namespace {
// Removes the selected row and selects the one now at its place, or the new last one.
bool RemoveSelected(QListWidget *list)
{
    // A current row is required, and it must also be selected. For example, removing row 2 of
    // three selects row 1, and removing row 0 selects the new row 0.
    const int row = list->currentRow();
    if (row < 0 || !list->currentItem() || !list->currentItem()->isSelected())
        return false;
    delete list->takeItem(row);
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
    else
        list->setCurrentRow(-1);
    return true;
}
} // namespace

void frmCFGRecolha::RemovePosto()
{
    // With no selection, nothing happens and no message is shown.
    RemoveSelected(m_ecrList);
}

void frmCFGRecolha::AdicionaMapa()
{
    // 0 means no number was given; the message is shown and focus goes back to the number.
    if (m_editNum->value() == 0) {
        MostraMensagem(QStringLiteral("Tem de indicar o nº do mapa/listagem."), Titulo, 1, 0);
        m_editNum->setFocus();
        return;
    }
    const qint32 n = m_editNum->value();
    QListWidget *list = listaEscolhida();
    // With neither list open there is nowhere to add; the buttons are disabled then anyway.
    if (!list)
        return;
    auto *item = new QListWidgetItem(LinhaMapa(n), list);
    item->setData(Qt::UserRole, n);
    list->setCurrentItem(item);
    // Reset to 0, so the next touch of the add button needs a new number first.
    m_editNum->setValue(0);
}

void frmCFGRecolha::RemoveMapa()
{
    QListWidget *list = listaEscolhida();
    if (!list)
        return;
    if (!RemoveSelected(list))
        MostraMensagem(QStringLiteral("Não existem linhas para remover!"), Titulo, 1, 0);
}

// --- Colours and numbers ----------------------------------------------------------------------

void frmCFGRecolha::escolheCor(int i, bool fundo)
{
    auto *label = static_cast<ColourLabel *>(m_corSel.value(i));
    // An index outside the labels is ignored.
    if (!label)
        return;
    const qint32 actual = fundo ? label->fundo : label->texto;
    // The touch colour dialog keeps the stored value it starts from among its choices, so
    // confirming it leaves a system colour a system colour.
    ColourRequest pedido;
    // The title names the label, so the operator sees which slot and which of its two colours is
    // being edited.
    pedido.Title = (fundo ? QStringLiteral("COR DE FUNDO: ") : QStringLiteral("COR DO TEXTO: ")) + label->text();
    pedido.Colour = actual;
    pedido.Owner = this;
    const ColourAnswer r = Prompter::Current().AskColour(pedido);
    if (!r.Ok)
        return; // cancelled: the label stays as it was
    const qint32 nova = r.Colour;
    if (fundo)
        label->setColours(nova, label->texto);
    else
        label->setColours(label->fundo, nova);
}

void frmCFGRecolha::pedeNumero(TouchSpinBox *campo, const QString &titulo)
{
    NumberRequest pedido;
    pedido.Titulo = titulo;
    pedido.ValorIN = QString::number(campo->value());
    // The field's number shows on the pad; the operator types a new one in its place.
    pedido.SubstituiValorIN = true;
    const NumberAnswer r = Prompter::Current().AskNumber(pedido);
    // Nothing changes when the answer is not valid or AnularValor or FeitoValor is set.
    if (!r.Valido || r.AnularValor || r.FeitoValor)
        return;
    // The value is rounded with Currency::RoundHalfEven; a result below 0 or above INT_MAX leaves
    // the field as it was.
    const double v = Currency::RoundHalfEven(r.ValorOUT.toDouble());
    if (v < 0 || v > INT_MAX)
        return;
    campo->setValue(int(v));
}

// --- Apply ------------------------------------------------------------------------------------

void frmCFGRecolha::Aplicar()
{
    QStringList codigos;
    for (int i = 0; i < m_ecrList->count(); ++i)
        codigos << m_ecrList->item(i)->text();
    // SaveLista resets the object first, so it goes before every other setting.
    m_cfg.SaveLista(codigos);

    for (int i = 0; i < clsCfgVorta::NumCores; ++i) {
        // Label i is written back to slot i + 1, as it was loaded.
        m_cfg.setCor(i + 1, CorFundo(i));
        m_cfg.setTextoCor(i + 1, CorTexto(i));
    }
    m_cfg.setModeloPecas(m_ecrTxt[0]->text());
    m_cfg.setModeloGemeo(m_ecrTxt[2]->text());
    m_cfg.setMapaEncomenda(m_ecrValor[0]->value());
    m_cfg.setMapaGrupo(m_ecrValor[1]->value());
    m_cfg.setTempoRefresh(m_ecrValor[2]->value());
    m_cfg.setNumeroPosto(m_ecrValor[3]->value());
    m_cfg.setDiasVisiveis(m_ecrValor[4]->value());
    m_cfg.setMenuOutros(m_chkOutros->isChecked());
    m_cfg.setMostraGrupo(m_chkGrupo->isChecked());
    m_cfg.setAutoImp(m_chkAutoImp->isChecked());
    m_cfg.setAutoImpGemeo(m_chkAutoImpG->isChecked());
    m_cfg.setJuntaPostoLinha(m_chkJunta->isChecked());
    m_cfg.setPersonalizaVistas(m_chkVistas->isChecked());
    m_cfg.setImpLista(m_chkImpLista->isChecked());
    m_cfg.setFiltraLista(m_chkFiltroCli->isChecked());
    m_cfg.setExpedicao(m_chkExpedicao->isChecked());
    m_cfg.setEmbalagemPosto(m_ecrCbEmb->value());
    m_cfg.setMapaEspDesign(m_ecrTxt[1]->text());
    m_cfg.setMapaEspNumero(m_ecrValor[5]->value());
    m_cfg.setMapaVistas(m_ecrValor[6]->value());

    // The map lists are rebuilt from scratch in the order shown, from the numbers kept in
    // UserRole.
    m_cfg.ClearListasMapas();
    for (int i = 0; i < m_ecrMapa[0]->count(); ++i)
        m_cfg.AddMapaEC(m_ecrMapa[0]->item(i)->data(Qt::UserRole).toInt());
    for (int i = 0; i < m_ecrMapa[1]->count(); ++i)
        m_cfg.AddMapaDT(m_ecrMapa[1]->item(i)->data(Qt::UserRole).toInt());

    // Both report their own failures; the dialog closes all the same.
    m_cfg.EscreverCFgRecolha();
    if (AdoCn) {
        m_cfg.LoadDadosPontos(*AdoCn);
    } else {
        // Without the caller's connection the reload fails as on a closed one: the stations
        // are emptied and the error box says so.
        Connection semLigacao {QString()};
        m_cfg.LoadDadosPontos(semLigacao);
    }

    // Set before the dialog closes, so Mostra returns true only after Aplicar has run to this
    // point.
    Aplicado = true;
    hide();
    accept();
}

// Uses the global configuration. With no owner given, the dialog opens over the main window. AdoCn
// may be null, and carregaCombo and Aplicar handle that case.
bool frmCFGRecolha::Mostra(Connection *adoCn, QWidget *owner)
{
    frmCFGRecolha dlg(CfgVorta(), owner ? owner : frmMain::Instance());
    dlg.AdoCn = adoCn;
    dlg.exec();
    return dlg.Aplicado;
}
