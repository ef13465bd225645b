/*
 * A frameless touch dialog that shows a stored listing's prompts, then builds and shows, prints or
 * exports the resulting report. A QStackedWidget holds two pages: page 0 has the definition panel,
 * the PainelFiltro prompts, the printer, date and connection boxes and the touch buttons, and page
 * 1 has the ReportViewer with its tool bar and key help. On its first show, Form_Load fills the
 * printers, opens or borrows the connection, parses the listing and builds the FiltroListagem and
 * its panel. Botao_Click(0) or (1) then turns the answers into m_sqlFinal and m_resumo, and
 * novoMapa hands these to a report map. fechar, reached from done() and from the destructor, drops
 * the script's tables and releases a connection the window opened itself.
 */
#include "frm2004ListaPreview.h"

#include "base/ui/Ampulheta.h"
#include "PainelFiltro.h"
#include "frm2004ListaSobre.h"

#include "listings/FiltroListagem.h"

#include "base/DestinoExportacao.h"
#include "base/FormatoPadrao.h"
#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
// The base routine ItemLista shares its name with the list prompt's item; both are meant.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "base/MV2004RotinasBase.h"
#pragma GCC diagnostic pop
#include "base/Prompter.h"
#include "base/RegionalSettings.h"
#include "base/ui/ImpressoraValida.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/report/ui/SystemPrinters.h"
#include "platform/system/Clock.h"
#include "platform/system/Printers.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchStyle.h"
#include "platform/ui/Twips.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/TouchPrintDialog.h"
#include "touch/ui/cls2004Keyboard.h"
#include "touch/ui/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

using report::ReportViewer;

namespace {

// Keeps the print routine in a function-local static, so that DefineImpressao can replace it for
// every window and Botao_Click(1) always calls whichever one is current. The default routine
// prints the document on the named printer at high resolution with no margins and returns false
// when the printer is invalid or painting fails.
std::function<bool(const report::ReportDocument &, const QString &)> &Impressao()
{
    static std::function<bool(const report::ReportDocument &, const QString &)> imprime =
        [](const report::ReportDocument &doc, const QString &impressora) {
            QPrinter printer(QPrinter::HighResolution);
            SelectPrinter(printer, impressora);
            printer.setFullPage(true);
            // Converts the paper size from twips to points, at 20 twips per point. For example, a
            // 11906 × 16838 twip sheet becomes about 595 × 842 pt.
            const QPageSize tamanho(doc.paperSize / 20.0, QPageSize::Point, QString(), QPageSize::ExactMatch);
            printer.setPageLayout(QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF()));
            return printer.isValid() && report::PaintPages(printer, doc, 0, -1);
        };
    return imprime;
}

// These are parallel arrays: combo entry i sets the zoom ZoomValores[i]. Entries 8 and 9 are the
// whole-page and page-width modes. F8 and F10, RunReport and the typed-zoom handler rely on these
// indices, and F9 and F11 rely on indices 3 and 2.
const char *const Zooms[] = {"800 %", "400 %", "200 %", "100 %",       "75 %",
                             "50 %",  "25 %",  "10 %",  "Pag.Inteira", "Larg.Página"};
const int ZoomValores[] = {
    800, 400, 200, 100, 75, 50, 25, 10, ReportViewer::ZoomWholePage, ReportViewer::ZoomPageWidth};

// The window has no help topic of its own: its help opens the help file at its index.
constexpr qint32 TopicoAjuda = 0;

// Panel 0, the F12 filter key, is the one arrumarEstado leaves out in the automatic mode.
const char *const TextosEstado[] = {"[F12] - Filtro/Ver ", "[F10] - Largura de Página ",
                                    "[F5] - Imprimir  ",   "[F3] - Conteúdo ON/OFF ",
                                    "[F11] - 200% ",       "[F9] - 100% ",
                                    "[F8] - Pág. Inteira "};

// Dresses a touch button of the window: its caption or its picture (a glyph of the terminal's
// own), its tool tip, and at least the room a gloved finger needs.
void Vestir(TouchButton *b, const char *legenda, const char *figura, const char *dica)
{
    if (legenda)
        b->setText(QString::fromUtf8(legenda));
    if (figura) {
        b->setPicture(TouchPictures::Glyph(QString::fromLatin1(figura)));
        b->setPictureSize(Twips::ToPixels(QSizeF(420, 420)));
    }
    if (dica)
        b->setToolTip(QString::fromUtf8(dica));
    // 660 twips is about 11.6 mm, at 1440 twips per inch.
    b->setMinimumSize(Twips::ToPixels(QSizeF(660, 660)));
}

TouchButton *NovoBotao(const char *legenda, const char *figura, const char *dica)
{
    auto *b = new TouchButton;
    Vestir(b, legenda, figura, dica);
    return b;
}

// Places a label by absolute geometry given in twips, with no layout; the definition panel is
// built this way.
QLabel *Rotulo(QWidget *pai, const QString &texto, const QRectF &twips)
{
    auto *l = new QLabel(texto, pai);
    l->setGeometry(Twips::ToPixels(twips));
    return l;
}

} // namespace

// Fits a picture into a frame, both in twips. Each axis that is too large gets a shrink factor, 1
// - (p - f + 60) / (f - 60), and the smaller factor applies to both axes so the proportions hold.
// The result is centred and offset by 30. Example: a 1365 × 1425 frame and a 1500 × 1000 picture
// give sx = 1 - 195/1305 ≈ 0.851 and sy = 1. The picture becomes about 1276 × 851, at left + 30 +
// 44 and top + 30 + 287. A frame side of 60 or less is never shrunk into.
QRectF FitListingPicture(const QRectF &frame, const QSizeF &picture)
{
    const double fw = frame.width(), fh = frame.height();
    const double pw = picture.width(), ph = picture.height();
    double sx = 1, sy = 1;
    if (pw > fw && fw > 60)
        sx = 1 - (pw - fw + 60) / (fw - 60);
    if (ph > fh && fh > 60)
        sy = 1 - (ph - fh + 60) / (fh - 60);
    double s = std::min(sx, sy);
    // A picture about twice its frame or larger would vanish or take no size at all.
    if (s <= 0)
        s = 1;
    const double w = pw * s, h = ph * s;
    const double left = frame.left() + 30 + std::trunc(std::nearbyint(fw - w) / 2);
    const double top = frame.top() + 30 + std::trunc(std::nearbyint(fh - h) / 2);
    return QRectF(left, top, w, h);
}

// Reads a zoom percentage from the combo's typed text. Non-digits become spaces, only the first
// three characters count, and the spaces inside them are dropped. Examples: "75 %" gives 75,
// "1600%" gives 160, and "x75" gives 75. A result of 10 or less, including text with no digits, or
// above 800, for example "900", falls back to 10.
int ZoomDigitado(const QString &texto)
{
    QString t = texto;
    for (QChar &c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            c = QLatin1Char(' ');
    QString digitos = t.left(3);
    digitos.remove(QLatin1Char(' '));
    const int zoom = digitos.toInt();
    return zoom <= 10 || zoom > 800 ? 10 : zoom;
}

// Takes the run of leading digits of the trimmed text, so "12abc" gives 12. With no digits, a
// number too long for a qlonglong, or a page outside 1..maximo, the answer is page 1. For example,
// "7" with 5 pages gives 1, and any text gives 1 when maximo is 0.
int PaginaPedida(const QString &texto, int maximo)
{
    const QString t = texto.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    bool ok = false;
    const qlonglong pagina = t.left(n).toLongLong(&ok);
    return !ok || pagina < 1 || pagina > maximo ? 1 : int(pagina);
}

void frm2004ListaPreview::DefineImpressao(std::function<bool(const report::ReportDocument &, const QString &)> imprime)
{
    Impressao() = std::move(imprime);
}

// Builds both pages, the shortcuts and the signal wiring. Listing data arrives only later, in
// Form_Load on the first show. Sizes are given in twips and converted to pixels.
frm2004ListaPreview::frm2004ListaPreview(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Listagem"));
    resize(Twips::ToPixels(QSizeF(10200, 6700)));
    QFont letra = font();
    letra.setPointSizeF(Twips::FontPoints(9));
    setFont(letra);
    // This touch button size is used only for the printer list's minimum height.
    const QSize botao = Twips::ToPixels(QSizeF(1335, 660));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    m_paginas = new QStackedWidget(this);
    raiz->addWidget(m_paginas);

    // The prompt mode.
    m_frVer = new QWidget;
    auto *ver = new QVBoxLayout(m_frVer);
    ver->setContentsMargins(0, 0, 0, 0);
    m_frMapa = new QWidget;
    auto *lados = new QHBoxLayout(m_frMapa);
    lados->setContentsMargins(0, 0, 0, 0);
    // The definition display: picture, number, version, date and the information button.
    m_frInfo = new QWidget;
    m_frInfo->setObjectName(QStringLiteral("frInfo"));
    // The panel has a fixed size and its children are placed by absolute twip geometry, so its
    // height must cover the last child, the info button at 3660 + 660.
    m_frInfo->setFixedSize(Twips::ToPixels(QSizeF(1485, 4400)));
    m_lblFundoImg = Rotulo(m_frInfo, QString(), {60, 150, 1365, 1425});
    m_lblFundoImg->setFrameShape(QFrame::Box);
    m_imgLis = Rotulo(m_frInfo, QString(), {150, 270, 855, 1125});
    m_imgLis->setObjectName(QStringLiteral("ImgLis"));
    // The window's default picture until the listing's own is loaded.
    m_imgLis->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));
    Rotulo(m_frInfo, QStringLiteral("Nº "), {60, 1590, 1365, 300});
    m_lisNum = Rotulo(m_frInfo, QString(), {60, 1920, 1365, 300});
    Rotulo(m_frInfo, QStringLiteral("Versão"), {60, 2280, 1365, 300});
    m_lisVer = Rotulo(m_frInfo, QString(), {60, 2610, 1365, 300});
    Rotulo(m_frInfo, QStringLiteral("de"), {60, 2940, 1365, 300});
    m_lisData = Rotulo(m_frInfo, QString(), {60, 3270, 1365, 300});
    // Only the value labels are bold; their captions keep the window font.
    for (QLabel *l : {m_lisNum, m_lisVer, m_lisData}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    m_btAbout = new TouchButton(QStringLiteral("+ Info ..."), m_frInfo);
    m_btAbout->setObjectName(QStringLiteral("btAbout"));
    m_btAbout->setGeometry(Twips::ToPixels(QRectF(60, 3660, 1365, 660)));
    connect(m_btAbout, &TouchButton::clicked, this, [this] { btAbout_Click(); });
    // AlignTop keeps the fixed panel at the top while the prompt column beside it takes the
    // stretch.
    lados->addWidget(m_frInfo, 0, Qt::AlignTop);
    auto *mapa = new QVBoxLayout;
    lados->addLayout(mapa, 1);
    m_lblTitulo = new QLabel;
    QFont titulo = letra;
    titulo.setBold(true);
    titulo.setPointSizeF(Twips::FontPoints(12));
    m_lblTitulo->setFont(titulo);
    m_lblTitulo->setWordWrap(true);
    mapa->addWidget(m_lblTitulo);
    m_frFiltro = new QWidget;
    new QVBoxLayout(m_frFiltro);
    m_frFiltro->layout()->setContentsMargins(0, 0, 0, 0);
    mapa->addWidget(m_frFiltro, 1);
    // The message line stays hidden unless Form_Load finds the listing invalid.
    m_lblMsg = new QLabel;
    m_lblMsg->setFont(titulo);
    m_lblMsg->setStyleSheet(QStringLiteral("color: #C00000"));
    m_lblMsg->hide();
    mapa->addWidget(m_lblMsg);

    auto *info = new QHBoxLayout;
    info->addWidget(new QLabel(QStringLiteral("Impressora:")));
    m_listaPrinters = new QComboBox;
    m_listaPrinters->setMinimumHeight(botao.height());
    // Printer names can be long: the list narrows with the window rather than widen it.
    m_listaPrinters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_listaPrinters->setMinimumContentsLength(8);
    info->addWidget(m_listaPrinters, 1);
    info->addWidget(new QLabel(QStringLiteral("Emissão:")));
    m_dtEmi = new QDateEdit;
    // The emission date follows the regional short date format. Its spin buttons are removed, so
    // it is changed by typing or with the keypad keys.
    m_dtEmi->setDisplayFormat(RegionalSettings::Current().shortDateFormat);
    m_dtEmi->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dtEmi->setMinimumSize(Twips::ToPixels(QSizeF(1500, 660)));
    info->addWidget(m_dtEmi);
    info->addWidget(new QLabel(QStringLiteral("Ligação (s):")));
    // This box is disabled together with the date when the listing is invalid.
    m_tmpCn = new QLineEdit(QStringLiteral("30"));
    m_tmpCn->setMinimumSize(Twips::ToPixels(QSizeF(800, 660)));
    m_tmpCn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    info->addWidget(m_tmpCn);
    mapa->addLayout(info);
    ver->addWidget(m_frMapa, 1);

    m_barra = new QProgressBar;
    m_barra->hide();
    ver->addWidget(m_barra);

    // A text prompt is typed on the letters keyboard, which its touch brings up under the
    // prompts; the listing's picture and data step aside meanwhile, so that the keys fit the
    // small screen. Its ENTER moves on to the next field, as Enter does, and puts it away.
    m_tecladoFiltro = new MVTecladoIncCtrl;
    m_tecladoFiltro->setObjectName(QStringLiteral("TecladoFiltro"));
    m_tecladoFiltro->setNumerico(false);
    m_tecladoFiltro->ConfiguraBotoes();
    m_tecladoFiltro->setFixedSize(Twips::ToPixels(MVTecladoIncCtrl::OuterSize(QSizeF(60, 60))));
    m_tecladoFiltro->hide();
    ver->addWidget(m_tecladoFiltro, 0, Qt::AlignHCenter);
    // Returns the text prompt last touched, after giving it the focus again, so that every virtual
    // key press lands in it rather than on the keyboard button. It is null until a text prompt is
    // touched, and then each handler does nothing.
    const auto campo = [this]() -> QLineEdit * {
        if (m_campoTexto)
            m_campoTexto->setFocus(Qt::OtherFocusReason);
        return m_campoTexto.data();
    };
    // Typed characters are pressed into the focused field through the system-wide virtual
    // keyboard. A failure is caught by GuardaHandler under the caption TECLADO.
    connect(m_tecladoFiltro, &MVTecladoIncCtrl::OnCaracter, this, [campo](const QString &c) {
        GuardaHandler(QStringLiteral("TECLADO"), [&] {
            if (campo())
                TecladoVirtual().PressString(c, true);
        });
    });
    connect(m_tecladoFiltro, &MVTecladoIncCtrl::OnKeyDown, this, [this, campo](int tecla, int) {
        GuardaHandler(QStringLiteral("TECLADO"), [&] {
            if (!campo())
                return;
            // The keyboard's ENTER acts like a physical Enter in eventFilter: it moves to the next
            // control. It also puts the keyboard away and shows the definition panel again.
            if (tecla == cls2004Keyboard::VK_RETURN) {
                EsconderTecladoFiltro();
                focusNextChild();
            } else {
                TecladoVirtual().PressKeyVK(tecla);
            }
        });
    });
    // The clear key empties the whole field, not just the last character.
    connect(m_tecladoFiltro, &MVTecladoIncCtrl::OnAnula, this, [campo] {
        if (QLineEdit *e = campo())
            e->clear();
    });
    connect(m_tecladoFiltro, &MVTecladoIncCtrl::OnHide, this, [this] { EsconderTecladoFiltro(); });

    // The touch buttons under the prompts, in their designed order: help, previous, current,
    // next, up, down, then preview, print and close at the right.
    auto *botoes = new QHBoxLayout;
    // The order of this table is the index Botao_Click switches on: 0 preview, 1 print, 2 close, 3
    // previous, 4 next, 5 back to field, 6 up, 7 down and 8 help. Each button is named "Botao<i>",
    // and BotaoAcao(i) returns it by the same index.
    const struct
    {
        const char *legenda;
        const char *figura;
        const char *dica;
    } Botoes[] = {{"VISUALIZAR", nullptr, "Pré-Visualizar Impressão"},
                  {"IMPRIMIR", nullptr, "Imprimir"},
                  {"SAIR", nullptr, "Fechar"},
                  {nullptr, "previous", "Campo anterior"},
                  {nullptr, "next", "Campo seguinte"},
                  {nullptr, "return", "Voltar ao campo"},
                  {nullptr, "up", "Subir"},
                  {nullptr, "down", "Descer"},
                  {"AJUDA", nullptr, "Ajuda"}};
    for (int i = 0; i < int(std::size(Botoes)); ++i) {
        auto *b = NovoBotao(Botoes[i].legenda, Botoes[i].figura, Botoes[i].dica);
        b->setObjectName(QStringLiteral("Botao%1").arg(i));
        connect(b, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        m_botoes.append(b);
    }
    // This is the display order, not the index order. The stretch after the down button (7) pushes
    // preview, print and close to the right edge.
    for (int i : {8, 3, 5, 4, 6, 7, 0, 1, 2}) {
        botoes->addWidget(m_botoes.at(i));
        if (i == 7)
            botoes->addStretch(1);
    }
    ver->addLayout(botoes);
    m_paginas->addWidget(m_frVer);

    // The prompt mode's tool bar, above the prompts.
    m_tbar = new QWidget;
    m_tbar->setObjectName(QStringLiteral("TBar"));
    auto *tbar = new QHBoxLayout(m_tbar);
    tbar->setContentsMargins(0, 0, 0, 0);
    // Each key is both the object name that BotaoTBar finds and the value TBar_ButtonClick
    // dispatches on. The stretch after PRINT pushes help and exit to the right.
    for (const auto &[chave, legenda, figura, dica] :
         {std::tuple {"VISUALIZAR", "VISUALIZAR", "eye", "Pré-Visualizar Impressão"},
          std::tuple {"PRINT", "IMPRIMIR", "print", "Imprimir"}, std::tuple {"HELP", "AJUDA", "help", "Ajuda"},
          std::tuple {"SAIR", "SAIR", "exit", "Fechar"}}) {
        auto *b = NovoBotao(legenda, figura, dica);
        const QString k = QString::fromLatin1(chave);
        b->setObjectName(k);
        connect(b, &TouchButton::clicked, this, [this, k] { TBar_ButtonClick(k); });
        tbar->addWidget(b);
        if (k == QLatin1String("PRINT"))
            tbar->addStretch(1);
    }
    ver->insertWidget(0, m_tbar);

    // The viewer mode.
    auto *visor = new QWidget;
    auto *v = new QVBoxLayout(visor);
    v->setContentsMargins(0, 0, 0, 0);
    m_toolbar1 = new QWidget;
    m_toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    auto *linhas = new QVBoxLayout(m_toolbar1);
    linhas->setContentsMargins(0, 0, 0, 0);
    linhas->setSpacing(3);
    // There are two rows so that arrumarBarra can move the export-side buttons into a second row
    // when the window is narrow.
    for (int i = 0; i < 2; ++i) {
        m_linhasBarra[i] = new QHBoxLayout;
        m_linhasBarra[i]->setSpacing(3);
        linhas->addLayout(m_linhasBarra[i]);
    }
    m_listZoom = new QComboBox;
    m_listZoom->setObjectName(QStringLiteral("ListZoom"));
    m_listZoom->setMinimumSize(Twips::ToPixels(QSizeF(1500, 660)));
    m_listZoom->setEditable(true);
    // Wide enough for its longest entry beside the arrow, which takes about a square.
    int entrada = 0;
    for (const char *z : Zooms)
        entrada = std::max(entrada, m_listZoom->fontMetrics().horizontalAdvance(QString::fromUtf8(z)));
    m_listZoom->setMinimumWidth(std::max(m_listZoom->minimumWidth(), entrada + m_listZoom->minimumHeight() + 16));
    // Typed values are not added as new entries. editingFinished handles them instead, so the
    // entry indices used by ZoomValores stay fixed.
    m_listZoom->setInsertPolicy(QComboBox::NoInsert);
    for (const char *z : Zooms)
        m_listZoom->addItem(QString::fromUtf8(z));
    m_numPag = new QLineEdit(QStringLiteral("1"));
    m_numPag->setObjectName(QStringLiteral("NumPag"));
    m_numPag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_numPag->setFixedSize(Twips::ToPixels(QSizeF(600, 660)));
    // This placeholder is replaced with "de <page count>" when the viewer reports
    // documentComplete.
    m_maxPag = new QLabel(QStringLiteral("de <Ler>"));
    m_maxPag->setObjectName(QStringLiteral("MaxPag"));
    // The export button is made before the loop so that the loop dresses it in place and the
    // export menu can be attached to it after the loop.
    auto *exportar = new TouchButton;
    // The bar's buttons in their designed order, as pictures with their tool tips (SAIR keeps
    // its caption); the zoom and page boxes take the places of their placeholders. The bar breaks into two rows before EXPORT when one is too narrow.
    const struct
    {
        const char *chave;
        const char *legenda;
        const char *figura;
        const char *dica;
    } Barra[] = {{"CONTEUDOS", nullptr, "list", "Ver Agrupamento (On/Off)"},
                 {"PRINT", nullptr, "print", "Imprimir"},
                 {"ZOOM-", nullptr, "minus", "Reduzir"},
                 {"ZOOM+", nullptr, "plus", "Ampliar"},
                 {"ZOOM", nullptr, nullptr, nullptr},
                 {"FIRSTPAGE", nullptr, "top", "1ª Página"},
                 {"PREVIEWPAGE", nullptr, "previous", "Página Anterior"},
                 {"NUMPAG", nullptr, nullptr, nullptr},
                 {"NEXTPAGE", nullptr, "next", "Página Seguinte"},
                 {"LASTPAGE", nullptr, "bottom", "Última Página"},
                 {"EXPORT", nullptr, "save", "Exportar Mapa"},
                 {"LEFT", nullptr, "left", nullptr},
                 {"UP", nullptr, "up", nullptr},
                 {"DOWN", nullptr, "down", nullptr},
                 {"RIGHT", nullptr, "right", nullptr},
                 {"TECLADO", nullptr, "key", "Teclado"},
                 {"FILTRAR", nullptr, "filter", "Voltar a Ecrã de Filtro"},
                 {"HELP", nullptr, "help", "Ajuda"},
                 {"SAIR", "SAIR", nullptr, "Fechar Ecrã de Trabalho"}};
    // Two table rows are placeholders. ZOOM takes the zoom combo, and NUMPAG takes a fixed-size
    // box holding the page number and page count. EXPORT is the only button not routed through
    // Toolbar1_ButtonClick; it opens the export menu instead.
    for (const auto &b : Barra) {
        const QString k = QString::fromLatin1(b.chave);
        if (k == QLatin1String("ZOOM")) {
            m_itensBarra.append(m_listZoom);
            continue;
        }
        if (k == QLatin1String("NUMPAG")) {
            auto *caixa = new QWidget;
            caixa->setObjectName(k);
            caixa->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            auto *l = new QHBoxLayout(caixa);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(m_numPag);
            l->addWidget(m_maxPag);
            m_itensBarra.append(caixa);
            continue;
        }
        TouchButton *t = k == QLatin1String("EXPORT") ? exportar : new TouchButton;
        Vestir(t, b.legenda, b.figura, b.dica);
        t->setObjectName(k);
        if (k != QLatin1String("EXPORT"))
            connect(t, &TouchButton::clicked, this, [this, k] { Toolbar1_ButtonClick(k); });
        m_itensBarra.append(t);
    }
    // Children from the start, so that only the buttons hidden on purpose count as hidden.
    for (QWidget *w : std::as_const(m_itensBarra))
        w->setParent(m_toolbar1);
    // This is kept so that the automatic mode can hide it and F12 can test whether it is visible.
    m_filtrar = BotaoToolbar1(QStringLiteral("FILTRAR"));
    arrumarBarra();
    v->addWidget(m_toolbar1);
    m_arv = new ReportViewer;
    v->addWidget(m_arv, 1);
    m_teclado = new MVTecladoIncCtrl;
    m_teclado->setObjectName(QStringLiteral("Teclado"));
    m_teclado->setBorderStyle(1);
    m_teclado->hide();
    v->addWidget(m_teclado, 0, Qt::AlignLeft);
    // In the viewer, the keypad's keys go to the report, which pages and scrolls with them. Its
    // hide key only hides it, with no other effect.
    connect(m_teclado, &MVTecladoIncCtrl::OnKeyDown, this, [this](int codigo, int) { teclaVisualizador(codigo); });
    connect(m_teclado, &MVTecladoIncCtrl::OnHide, m_teclado, &QWidget::hide);
    // Key help: shown with the viewer only, on one line or two as the width allows.
    m_stBarView = new QWidget;
    m_stBarView->setObjectName(QStringLiteral("StBarView"));
    // The key help panels are laid out again by arrumarEstado, both on resize and when the
    // automatic mode drops the first panel.
    m_estado = new QGridLayout(m_stBarView);
    m_estado->setContentsMargins(2, 0, 2, 0);
    m_estado->setHorizontalSpacing(Twips::ToPixels(120));
    m_estado->setVerticalSpacing(0);
    for (const char *texto : TextosEstado) {
        auto *l = new QLabel(QString::fromUtf8(texto));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        m_paineis.append(l);
    }
    arrumarEstado();
    v->addWidget(m_stBarView);
    m_paginas->addWidget(visor);

    // F3, F4 and F8 to F11 are the window's in either mode and act in the viewer only; the
    // page keys are taken only while they page.
    const auto atalho = [this](int tecla, std::function<void()> f) {
        auto *s = new QShortcut(QKeySequence(tecla), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, f = std::move(f)] {
            if (ModoVisualizador())
                f();
        });
        return s;
    };
    atalho(Qt::Key_F3, [this] { m_arv->SetContentsVisible(!m_arv->ContentsVisible()); });
    // F4 is taken by the window and does nothing, so it never reaches the focused control.
    atalho(Qt::Key_F4, [] {});
    // F8, F9, F10 and F11 pick the zoom entries whole page, 100 %, page width and 200 %, matching
    // the key help texts.
    atalho(Qt::Key_F8, [this] { m_listZoom->setCurrentIndex(8); });
    atalho(Qt::Key_F9, [this] { m_listZoom->setCurrentIndex(3); });
    atalho(Qt::Key_F10, [this] { m_listZoom->setCurrentIndex(9); });
    atalho(Qt::Key_F11, [this] { m_listZoom->setCurrentIndex(2); });
    // PageDown and PageUp are enabled only while page 1, the viewer, is current. On the prompt
    // page they are free to reach the focused input. Each press moves the viewer one page forward
    // or back.
    for (auto [tecla, passo] : {std::pair {int(Qt::Key_PageDown), 1}, std::pair {int(Qt::Key_PageUp), -1}}) {
        QShortcut *s = atalho(tecla, [this, passo = passo] { m_arv->SetCurrentPage(m_arv->CurrentPage() + passo); });
        s->setEnabled(false);
        connect(m_paginas, &QStackedWidget::currentChanged, s, [s](int i) { s->setEnabled(i == 1); });
    }

    // Picking an entry applies its zoom. An index outside the table, such as -1 when the combo is
    // cleared, is ignored.
    connect(m_listZoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < int(std::size(ZoomValores)))
            m_arv->SetZoom(ZoomValores[i]);
    });
    // The viewer counts pages from 0, while the box shows them from 1.
    connect(m_arv, &ReportViewer::pageChanged, this, [this](int p) { m_numPag->setText(QString::number(p + 1)); });
    connect(m_arv, &ReportViewer::documentComplete, this, [this] {
        m_numPag->setText(QString::number(m_arv->CurrentPage() + 1));
        m_maxPag->setText(QStringLiteral("de %1").arg(m_arv->PageCount()));
    });
    // A typed zoom or page is taken when the box is left (Enter leaves it too).
    connect(m_listZoom->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const int i = m_listZoom->findText(m_listZoom->currentText());
        // Whole page and page width are applied already by the index change. Any other text is
        // parsed and written back in the normal form, so for example "150" becomes "150 %".
        // Out-of-range text is shown as the 10 % it fell back to.
        if (i == 8 || i == 9)
            return;
        const int zoom = ZoomDigitado(m_listZoom->currentText());
        m_arv->SetZoom(zoom);
        m_listZoom->setEditText(QStringLiteral("%1 %").arg(zoom));
    });
    connect(m_numPag, &QLineEdit::editingFinished, this, [this] {
        // A bad or out-of-range entry shows page 1 and goes to it.
        const int pagina = PaginaPedida(m_numPag->text(), m_arv->PageCount());
        m_numPag->setText(QString::number(pagina));
        m_arv->SetCurrentPage(pagina - 1);
    });
    // The menu offers only TXT for text export; TXT2 can be reached only by calling MenuExportar
    // or ExportarTexto directly.
    auto *menu = new QMenu(this);
    TouchMenu(menu);
    for (const auto &[texto, chave] :
         {std::pair {"Exportar para PDF", "PDF"}, std::pair {"Exportar para Excel", "EXCEL"},
          std::pair {"Exportar para RTF", "RTF"}, std::pair {"Exportar para HTML", "HTML"},
          std::pair {"Exportar para TXT", "TXT"}}) {
        const QString k = QString::fromLatin1(chave);
        menu->addAction(QString::fromUtf8(texto), this, [this, k] { MenuExportar(k); });
    }
    connect(exportar, &TouchButton::clicked, this,
            [menu, exportar] { menu->popup(exportar->mapToGlobal(QPoint(0, exportar->height()))); });
    // Installed on the application so that it sees keys before any widget does. eventFilter limits
    // itself to widgets of this window, and the destructor removes the filter again.
    qApp->installEventFilter(this);
}

frm2004ListaPreview::~frm2004ListaPreview()
{
    qApp->removeEventFilter(this);
    // The boxes lose the focus as the children go: their "left" handlers must not run then.
    m_listZoom->lineEdit()->disconnect(this);
    m_numPag->disconnect(this);
    // The prompts write into the filter, which goes before the children do: a number prompt
    // that held the focus would write into it as it loses the focus.
    delete m_painel;
    m_painel = nullptr;
    // fechar is guarded by m_fechada, so it does nothing here if done() already ran it.
    fechar();
}

TouchButton *frm2004ListaPreview::BotaoAcao(int indice) const
{
    // Returns null for an index outside 0..8.
    return m_botoes.value(indice);
}

bool frm2004ListaPreview::ModoVisualizador() const
{
    return m_paginas->currentIndex() == 1;
}

// Form_Load runs on every show but loads only once, guarded by m_carregada.
void frm2004ListaPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Load();
}

// Borrows AdoCn when the caller set it. Otherwise it opens its own connection from TextoLigacao
// and marks it, so that fechar can release it. The SQL helper keeps a pointer to Parametros, which
// must outlive it.
void frm2004ListaPreview::InicializarEcra()
{
    if (!AdoCn) {
        m_propria = std::make_unique<Connection>(TextoLigacao);
        AdoCn = m_propria.get();
        m_ligacaoPropria = true;
    }
    m_passador = std::make_unique<cls2004ListaFazSQL>(Contexto);
    m_passador->setMeuNome(QStringLiteral("PASSADOR"));
    m_passador->ListaParametros = &Parametros;
}

// Returns false when the layout text does not parse, when the definition does not load, or when
// the listing number is below 1. In that last case, the title shows the header entry at index 1.
// On success, it fills the picture, the number, version, date and title labels, the window title,
// and the info button's tool tip.
bool frm2004ListaPreview::CarregarListagem()
{
    QString erro;
    std::optional<ArmazemListagem> a = ArmazemListagem::DeTexto(ListagemLayout, &erro);
    if (!a)
        return false;
    m_armazem = std::move(*a);
    m_definicao = cls2004ListaProp(Contexto);
    m_definicao.Numero = NumeroListagem;
    if (!m_definicao.LoadDadosListagem(m_armazem))
        return false;
    if (m_definicao.Numero < 1) {
        m_lblTitulo->setText(m_armazem.Cabecalho.at(1));
        return false;
    }
    CarregarImagens();
    m_lisNum->setText(QString::number(m_definicao.Numero));
    m_lisVer->setText(m_definicao.Versao);
    m_lisData->setText(FormatDateTime(m_definicao.DATA.startOfDay(), QStringLiteral("ddddd")));
    m_lblTitulo->setText(m_definicao.Titulo);
    setWindowTitle(m_definicao.Titulo);
    m_btAbout->setToolTip(m_definicao.AutorCopyright);
    return true;
}

void frm2004ListaPreview::CarregarImagens()
{
    // A missing or unreadable picture leaves the default one; nothing is said.
    QPixmap icone;
    if (m_definicao.TemIcon && icone.loadFromData(m_armazem.Imagens.value(QStringLiteral("ICON"))))
        setWindowIcon(QIcon(icone));
    if (!m_definicao.TemImagem)
        return;
    QPixmap imagem;
    if (imagem.loadFromData(m_armazem.Imagens.value(QStringLiteral("IMAGEM")))) {
        m_imgLis->setPixmap(imagem);
        // The label first takes the picture's natural size, and AjustarImagem then fits it into
        // the frame.
        m_imgLis->resize(imagem.deviceIndependentSize().toSize());
        AjustarImagem();
    }
}

// Scaled contents are turned off while the natural size is read. That size comes from the pixmap,
// or from the label's own size when there is no pixmap. The frame geometry is converted to twips,
// the picture is fitted, and the result goes back to pixels. Scaled contents are then turned on so
// the pixmap stretches to the fitted rectangle. Form_Load also calls this for the default picture.
void frm2004ListaPreview::AjustarImagem()
{
    m_imgLis->setScaledContents(false);
    const QPixmap p = m_imgLis->pixmap();
    const QSizeF natural = Twips::FromPixels(p.isNull() ? m_imgLis->size() : p.deviceIndependentSize().toSize());
    m_imgLis->setGeometry(Twips::ToPixels(FitListingPicture(Twips::FromPixels(m_lblFundoImg->geometry()), natural)));
    m_imgLis->setScaledContents(true);
}

// These return the texts shown in the definition panel, which are empty until CarregarListagem
// succeeds.
QString frm2004ListaPreview::TextoNumero() const
{
    return m_lisNum->text();
}

QString frm2004ListaPreview::TextoVersao() const
{
    return m_lisVer->text();
}

QString frm2004ListaPreview::TextoData() const
{
    return m_lisData->text();
}

// The about window is parented to this window's parent when there is one. It gets pointers to
// m_armazem and m_definicao, so it must not outlive this window.
std::unique_ptr<frm2004ListaSobre> frm2004ListaPreview::NovoSobre()
{
    auto sobre = std::make_unique<frm2004ListaSobre>(window()->parentWidget() ? window()->parentWidget() : this);
    sobre->Info1 = QStringLiteral("Nº ") + m_lisNum->text();
    sobre->Info2 = m_lisData->text();
    sobre->Info3 = QStringLiteral("v.") + m_lisVer->text();
    sobre->myGrid = &m_armazem;
    sobre->myLista = &m_definicao;
    return sobre;
}

void frm2004ListaPreview::btAbout_Click()
{
    GuardaHandler(QStringLiteral("FALHA AO EXECUTAR OPÇÃO"), [&] {
        std::unique_ptr<frm2004ListaSobre> sobre = NovoSobre();
        // The about window runs modally and is destroyed when this handler ends.
        sobre->exec();
    });
}

// Remembers the field so the keyboard handlers type into it. The definition panel is hidden to
// make room for the keys, and EsconderTecladoFiltro shows it again.
void frm2004ListaPreview::MostrarTecladoFiltro(QLineEdit *campo)
{
    m_campoTexto = campo;
    m_frInfo->hide();
    m_tecladoFiltro->show();
    campo->setFocus(Qt::MouseFocusReason);
}

void frm2004ListaPreview::EsconderTecladoFiltro()
{
    m_tecladoFiltro->hide();
    m_frInfo->show();
}

void frm2004ListaPreview::AlternarTeclado()
{
    m_teclado->setVisible(!m_teclado->isVisible());
}

// The virtual key goes to whichever widget has the focus, so the viewer must take the focus first.
void frm2004ListaPreview::teclaVisualizador(int tecla)
{
    // The keyboard's keys page and scroll the report.
    m_arv->setFocus();
    TecladoVirtual().PressKeyVK(tecla);
}

void frm2004ListaPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    arrumarEstado();
    arrumarBarra();
}

// Splits the viewer tool bar into one row or two. It adds up the visible items' widths plus
// spacing and compares the total with the dialog's inner width. It rebuilds only when that choice
// changes or on the first call. The layout items are removed, but the widgets stay children of
// m_toolbar1.
void frm2004ListaPreview::arrumarBarra()
{
    int preciso = 0;
    for (QWidget *w : std::as_const(m_itensBarra))
        if (!w->isHidden())
            preciso += std::max(w->sizeHint().width(), w->minimumWidth()) + m_linhasBarra[0]->spacing();
    const bool umaLinha = preciso <= width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    if (m_barraArrumada && m_barraUmaLinha == umaLinha)
        return;
    m_barraArrumada = true;
    m_barraUmaLinha = umaLinha;
    for (QHBoxLayout *linha : m_linhasBarra)
        while (QLayoutItem *item = linha->takeAt(0))
            delete item;
    // The actions from the export on stand at the right, in a row of their own when needed.
    const qsizetype quebra = m_itensBarra.indexOf(BotaoToolbar1(QStringLiteral("EXPORT")));
    for (qsizetype i = 0; i < m_itensBarra.size(); ++i) {
        if (i == quebra)
            m_linhasBarra[umaLinha ? 0 : 1]->addStretch(1);
        m_linhasBarra[umaLinha || i < quebra ? 0 : 1]->addWidget(m_itensBarra.at(i));
    }
    if (!umaLinha)
        m_linhasBarra[0]->addStretch(1);
}

// This is a linear search over the bar's items. It returns null for ZOOM and NUMPAG, which are not
// touch buttons, and for an unknown key.
TouchButton *frm2004ListaPreview::BotaoToolbar1(const QString &chave) const
{
    for (QWidget *w : m_itensBarra)
        if (auto *b = qobject_cast<TouchButton *>(w); b && b->objectName() == chave)
            return b;
    return nullptr;
}

TouchButton *frm2004ListaPreview::BotaoTBar(const QString &chave) const
{
    // The tool bar's layout made its buttons direct children of m_tbar, so the search can stay at
    // one level.
    return m_tbar->findChild<TouchButton *>(chave, Qt::FindDirectChildrenOnly);
}

void frm2004ListaPreview::TBar_ButtonClick(const QString &chave)
{
    if (chave == QLatin1String("VISUALIZAR"))
        Botao_Click(0);
    else if (chave == QLatin1String("PRINT"))
        Botao_Click(1); // prints even a listing without prompts, whose touch button is off
    else if (chave == QLatin1String("HELP"))
        Ajuda();
    else if (chave == QLatin1String("SAIR"))
        Botao_Click(2);
}

void frm2004ListaPreview::Toolbar1_ButtonClick(const QString &chave)
{
    // The bar's failures end silently, as a page move the viewer refuses does.
    try {
        // Scrolls by sending a virtual arrow key to the viewer after giving it the focus.
        const auto rolar = [this](int tecla) {
            m_arv->setFocus();
            TecladoVirtual().PressKeyVK(tecla);
        };
        const auto zoom = [this](int passo) {
            // The step works from the effective zoom, so it also works after whole page or page
            // width. It is clamped to 10..800: for example, 75 becomes 85, and 800 stays 800. The
            // combo text then shows the new value.
            const int z = std::clamp(m_arv->EffectiveZoom() + passo, 10, 800);
            m_arv->SetZoom(z);
            m_listZoom->setEditText(QStringLiteral("%1 %").arg(z));
        };
        if (chave == QLatin1String("CONTEUDOS"))
            m_arv->SetContentsVisible(!m_arv->ContentsVisible());
        else if (chave == QLatin1String("PRINT"))
            PrintWithChoice(*m_arv, this);
        else if (chave == QLatin1String("ZOOM-"))
            zoom(-10);
        else if (chave == QLatin1String("ZOOM+"))
            zoom(10);
        else if (chave == QLatin1String("FIRSTPAGE"))
            m_arv->SetCurrentPage(0);
        else if (chave == QLatin1String("PREVIEWPAGE"))
            m_arv->SetCurrentPage(m_arv->CurrentPage() - 1);
        else if (chave == QLatin1String("NEXTPAGE"))
            m_arv->SetCurrentPage(m_arv->CurrentPage() + 1);
        else if (chave == QLatin1String("LASTPAGE"))
            m_arv->SetCurrentPage(m_arv->PageCount() - 1);
        else if (chave == QLatin1String("LEFT"))
            rolar(cls2004Keyboard::VK_LEFT);
        else if (chave == QLatin1String("UP"))
            rolar(cls2004Keyboard::VK_UP);
        else if (chave == QLatin1String("DOWN"))
            rolar(cls2004Keyboard::VK_DOWN);
        else if (chave == QLatin1String("RIGHT"))
            rolar(cls2004Keyboard::VK_RIGHT);
        else if (chave == QLatin1String("TECLADO"))
            AlternarTeclado();
        else if (chave == QLatin1String("FILTRAR"))
            VoltarFiltro();
        else if (chave == QLatin1String("HELP"))
            Ajuda();
        else if (chave == QLatin1String("SAIR"))
            Botao_Click(2);
    } catch (...) {
        // Silent, as said above: the viewer refuses a move it cannot make.
    }
}

void frm2004ListaPreview::Ajuda()
{
    QString ficheiro; // the application's help file
    MostraAjuda(this, TopicoAjuda, ficheiro);
}

// Enter is swallowed on both press and release for any widget of this window. Only the press moves
// the focus, so no control sees half a key. Widgets of other windows, such as the about dialog,
// are untouched because of the window() test.
bool frm2004ListaPreview::eventFilter(QObject *objeto, QEvent *evento)
{
    // The window sees every key first: Enter, wherever it is pressed, moves on as Tab does.
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        auto *w = qobject_cast<QWidget *>(objeto);
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && w && w->window() == this) {
            // The next control of the tab chain, as Tab moves on from a plain box; a date
            // box would take Tab itself to step between its day, month and year.
            if (evento->type() == QEvent::KeyPress)
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The guard covers calls made before the grid exists. If all shown panels fit in the width minus
// 16, they go on one row. Otherwise they go four per row: 7 panels become rows of 4 and 3, and the
// 6 of the automatic mode become 4 and 2. The first panel stays a child, so it is hidden
// explicitly in the automatic mode.
void frm2004ListaPreview::arrumarEstado()
{
    if (!m_estado)
        return;
    // The filter key's panel is not offered in the automatic mode.
    QList<QLabel *> mostrados = m_paineis;
    if (m_automatico)
        mostrados.removeFirst();
    int preciso = 0;
    for (QLabel *l : std::as_const(mostrados))
        preciso += l->sizeHint().width() + m_estado->horizontalSpacing();
    const int porLinha = preciso <= width() - 16 ? int(mostrados.size()) : 4;
    for (QLabel *l : std::as_const(m_paineis))
        m_estado->removeWidget(l);
    m_paineis.first()->setVisible(!m_automatico);
    for (qsizetype k = 0; k < mostrados.size(); ++k)
        m_estado->addWidget(mostrados.at(k), int(k / porLinha), int(k % porLinha));
}

// Each step runs under its own GuardaHandler, so one failing step does not stop the later ones.
// The filter and the panel are created outside these guards. An invalid listing still gets an
// empty panel, disabled actions and the message line.
void frm2004ListaPreview::Form_Load()
{
    if (m_carregada)
        return;
    m_carregada = true;
    const auto passo = [](auto &&f) { GuardaHandler(QStringLiteral("FALHA A CARREGAR DADOS DA LISTAGEM"), f); };
    passo([&] {
        const Printers &p = Printers::Current();
        m_listaPrinters->clear();
        m_listaPrinters->addItems(p.Names());
        // A machine without printers still previews and exports.
        if (p.Names().isEmpty())
            return;
        // The list's choice comes from ImpressoraValida, which is given the requested Impressora,
        // the installed names and the system default.
        const QString escolhida = ImpressoraValida(Impressora, p.Names(), p.Default());
        m_listaPrinters->setCurrentIndex(m_listaPrinters->findText(escolhida));
    });
    passo([&] { m_teclado->MostraNumerico(); });
    // The window lies over the main window's work area, as every screen of the terminal,
    // and follows it when the screen changes.
    passo([&] {
        if (frmMain *principal = frmMain::Instance(); principal && !isMinimized())
            principal->PosicionarForm(this);
    });
    passo([&] { InicializarEcra(); });
    passo([&] { m_valida = CarregarListagem(); });
    passo([&] { AjustarImagem(); });
    m_filtro = std::make_unique<FiltroListagem>(Contexto, &Parametros);
    if (!m_valida) {
        VoltarFiltro();
        m_lblMsg->setText(QStringLiteral("LISTAGEM INVÁLIDA/NÃO RECONHECIDA/NÃO AUTORIZADA"));
        m_lblMsg->show();
        for (int i : {0, 1})
            m_botoes.at(i)->setEnabled(false);
        for (const char *chave : {"VISUALIZAR", "PRINT"})
            BotaoTBar(QString::fromLatin1(chave))->setEnabled(false);
        m_dtEmi->setEnabled(false);
        m_tmpCn->setEnabled(false);
    }
    // Uses the context's work date when valid, and otherwise today.
    m_dtEmi->setDate(Contexto.DataTrabalho.isValid() ? Contexto.DataTrabalho : Clock::Today());
    // The run is automatic only for a valid listing, and only when its definition forces it
    // (AutoVer 1) or the caller asked for it and the definition does not disable it.
    const bool automatico = m_valida && (m_definicao.AutoVer == 1 || (AutoVer && m_definicao.AutoVerDisable == 0));
    passo([&] {
        if (m_valida)
            m_filtro->CriarCamposFiltro(m_definicao.cmdSQL);
    });
    m_painel = new PainelFiltro(*m_filtro);
    m_frFiltro->layout()->addWidget(m_painel);
    connect(m_painel, &PainelFiltro::TextoTocado, this, [this](QLineEdit *e) { MostrarTecladoFiltro(e); });
    // The owner's controls follow the prompts in the panel's focus order, so previous and next
    // also wrap through them.
    m_painel->AcrescentarFoco(m_listaPrinters);
    m_painel->AcrescentarFoco(m_dtEmi);
    m_painel->AcrescentarFoco(m_tmpCn);
    const bool temPrompts = m_filtro->NumeroPrompts() > 0;
    // Print, previous and next need a valid listing with at least one prompt. The tool bar's PRINT
    // still prints a listing that has no prompts.
    for (int i : {1, 3, 4})
        m_botoes.at(i)->setEnabled(m_valida && temPrompts);
    if (automatico) {
        MostrarVisualizador();
        // The run is queued on the event loop, so it starts only after Form_Load and the show have
        // finished.
        QTimer::singleShot(10, this, [this] { ExecutarAutomatico(); });
    }
}

// Every button, including close and help, first stores the emission date through DataGuardada and
// copies it into Dados before acting.
void frm2004ListaPreview::Botao_Click(int indice)
{
    GuardaHandler(QStringLiteral("FALHA AO EXECUTAR OPÇÃO"), [&] {
        DataGuardada(true, m_dtEmi->date());
        Dados.DataEmissao = m_dtEmi->date();
        switch (indice) {
        case 0: {
            if (!m_valida)
                return;
            m_frMapa->setEnabled(false);
            QString script = m_filtro->Script();
            // The final SQL is built from the script and the current answers, together with
            // m_resumo, which novoMapa then hands to the map. The prompt area is disabled during
            // the run. RunReport catches its own failures, so the area is always enabled again
            // afterwards.
            m_sqlFinal = m_filtro->ConstruirSQLFinal(script, m_resumo);
            RunReport();
            m_frMapa->setEnabled(true);
            break;
        }
        case 1: {
            if (!m_valida)
                return;
            QString script = m_filtro->Script();
            m_sqlFinal = m_filtro->ConstruirSQLFinal(script, m_resumo);
            // Printing builds its own map and runs it without the viewer, then passes the document
            // to the current Impressao routine. If that returns false, a message names the
            // printer, or an empty name when there were no printers.
            std::unique_ptr<ar2004ListaCfg> mapa = novoMapa();
            const report::ReportDocument doc = mapa->Run();
            if (!Impressao()(doc, m_listaPrinters->currentText()))
                PrinterNotStarted(m_listaPrinters->currentText(), this);
            break;
        }
        case 2: reject(); break;
        case 3: m_painel->FocoAnterior(); break;
        case 4: m_painel->FocoSeguinte(); break;
        case 5: m_painel->FocoActual(); break;
        // Before any entry had the focus there is nothing to step: the keys do nothing.
        case 6:
            if (m_painel->FocoActual())
                m_painel->EnviarTecla(Qt::Key_Up);
            break;
        case 7:
            if (m_painel->FocoActual())
                m_painel->EnviarTecla(Qt::Key_Down);
            break;
        case 8: Ajuda(); break;
        default: break;
        }
    });
}

// The map keeps pointers into this window: the connection, the layout, the definition and the SQL
// helper. It must not outlive the window. Build failures reach the user through OnError as a
// message box.
std::unique_ptr<ar2004ListaCfg> frm2004ListaPreview::novoMapa()
{
    auto mapa = std::make_unique<ar2004ListaCfg>();
    mapa->ConnAdo = AdoCn;
    mapa->GridCFG = &m_armazem;
    mapa->Propriedades = &m_definicao;
    mapa->FazCmdSQL = m_passador.get();
    mapa->SQLSource = m_sqlFinal;
    mapa->TituloMapa = m_definicao.Titulo;
    mapa->Parametros = m_resumo;
    mapa->TipoUso = 1;
    mapa->Progresso = this;
    mapa->Dados = Dados;
    mapa->OnError = [this](const QString &m) {
        MostraMensagem(QStringLiteral("Falha ao produzir o mapa ou listagem.\r(%1)").arg(m), QStringLiteral("Marovell"),
                       1, 0, this);
    };
    return mapa;
}

// The map is kept in m_mapa until the next run. The viewer page is shown before the run, so that
// pages appear as they are produced. processEvents repaints them but excludes user input, so no
// click is handled mid-run. The zoom is set to index 0 and then 9, so the change always fires and
// page width is reapplied to the new document even when it was already selected.
void frm2004ListaPreview::RunReport()
{
    GuardaHandler(QStringLiteral("FALHA AO CONSTRUIR LISTAGEM"), [&] {
        const Ampulheta ampulheta;
        m_mapa = novoMapa();
        m_paginas->setCurrentIndex(1);
        report::ReportDocument doc = m_mapa->RunShowingPages([this](const report::ReportDocument &ate) {
            m_arv->ShowPages(ate);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        m_arv->SetDocument(std::move(doc));
        m_listZoom->setCurrentIndex(0);
        m_listZoom->setCurrentIndex(9);
    });
}

void frm2004ListaPreview::VoltarFiltro()
{
    m_paginas->setCurrentIndex(0);
    // An empty document clears the viewer's pages.
    m_arv->SetDocument(report::ReportDocument());
    m_frMapa->setEnabled(true);
}

void frm2004ListaPreview::MostrarVisualizador()
{
    m_paginas->setCurrentIndex(1);
    // The automatic run cannot go back to prompts it never showed.
    m_automatico = true;
    m_filtrar->hide();
    arrumarEstado();
}

void frm2004ListaPreview::ExecutarAutomatico()
{
    Botao_Click(0);
}

void frm2004ListaPreview::OnOpenBarra(qint32 &maximo)
{
    // A maximum of 0 or less gives the range 0..1, because a 0..0 range would make QProgressBar
    // show a busy indicator. repaint draws immediately, since the run holds the event loop.
    m_barra->setRange(0, maximo > 0 ? maximo : 1);
    m_barra->setValue(0);
    m_barra->show();
    m_barra->repaint();
}

void frm2004ListaPreview::OnGoBarra(qint32 &passo)
{
    // The bar stops at its maximum: value 95, maximum 100 and step 10 give 100.
    m_barra->setValue(std::min(m_barra->maximum(), m_barra->value() + passo));
}

void frm2004ListaPreview::OnCloseBarra()
{
    m_barra->hide();
}

namespace {
// When set, this routine replaces the whole file dialog and export path for every window.
frm2004ListaPreview::Exportador exportadorListagem;
}

void frm2004ListaPreview::DefineExportador(Exportador exportador)
{
    exportadorListagem = std::move(exportador);
}

// Does nothing without a document or pages. Otherwise it asks for a file through the Prompter,
// with an overwrite prompt. A cancelled dialog or an empty path ends silently. Failures to prepare
// the dialog or to write the file are shown in a message box together with their error text.
void frm2004ListaPreview::exportar(const QString &chave, const QString &titulo, const QString &filtro)
{
    GuardaHandler(QStringLiteral("FALHA AO EXECUTAR OPÇÃO"), [&] {
        if (!m_arv->HasDocument() || m_arv->PageCount() == 0)
            return;
        if (exportadorListagem)
            return exportadorListagem(m_arv, chave, this);
        FileDialogRequest pedido;
        pedido.Save = true;
        pedido.Title = titulo;
        pedido.Filter = filtro;
        report::ExportKind tipo;
        report::ExportKindFromKey(chave, &tipo);
        // A bare name typed in the dialog gets the kind's own extension, as the export screen
        // gives it: the filter's pattern in capitals named the order map "mapa.PDF".
        pedido.DefaultExtension = report::ExportExtension(tipo);
        pedido.OverwritePrompt = true;
        pedido.Owner = this;
        QString erro;
        if (!PreparaEscolhaExportacao(pedido, &erro)) {
            MostraMensagem(QStringLiteral("Não foi possível exportar a listagem.\r(%1)").arg(erro),
                           QStringLiteral("Marovell"), 1, 0, this);
            return;
        }
        const FileDialogAnswer r = Prompter::Current().AskFile(pedido);
        if (!r.Ok || r.Path.isEmpty())
            return;
        if (!GravaExportacao(
                r.Path,
                [&](const QString &f, QString *e) {
                    return report::ExportDocument(m_arv->Document(), tipo, f, 0, -1, e);
                },
                &erro))
            MostraMensagem(QStringLiteral("Não foi possível exportar a listagem.\r(%1)").arg(erro),
                           QStringLiteral("Marovell"), 1, 0, this);
    });
}

// Unknown keys are ignored. TXT selects text type 1 and TXT2 selects type 2.
void frm2004ListaPreview::MenuExportar(const QString &chave)
{
    if (chave == QLatin1String("EXCEL"))
        ExportarExcel();
    else if (chave == QLatin1String("HTML"))
        ExportarHTML();
    else if (chave == QLatin1String("PDF"))
        ExportarPDF();
    else if (chave == QLatin1String("RTF"))
        ExportarRTF();
    else if (chave == QLatin1String("TXT"))
        ExportarTexto(1);
    else if (chave == QLatin1String("TXT2"))
        ExportarTexto(2);
}

void frm2004ListaPreview::ExportarPDF()
{
    exportar(QStringLiteral("PDF"), QStringLiteral("Exportar para PDF"), QStringLiteral("Documento PDF (*.PDF)| *.PDF"));
}

void frm2004ListaPreview::ExportarExcel()
{
    // The spreadsheet library writes the current format, not the old .xls one.
    exportar(QStringLiteral("EXCEL"), QStringLiteral("Exportar para Excel"),
             QStringLiteral("Folha de cálculo Excel (*.xlsx)| *.xlsx"));
}

void frm2004ListaPreview::ExportarRTF()
{
    exportar(QStringLiteral("RTF"), QStringLiteral("Exportar para RTF"),
             QStringLiteral("Texto formatado RTF (*.RTF)| *.RTF"));
}

void frm2004ListaPreview::ExportarHTML()
{
    exportar(QStringLiteral("HTML"), QStringLiteral("Exportar para HTML"), QStringLiteral("Página HTML (*.HTM)| *.HTM"));
}

void frm2004ListaPreview::ExportarTexto(qint16 tipo)
{
    // Type 1 exports with the TXT key; any other value exports with TXT2.
    exportar(tipo == 1 ? QStringLiteral("TXT") : QStringLiteral("TXT2"), QStringLiteral("Exportar para TXT"),
             QStringLiteral("Ficheiro de Texto(*.txt)| *.txt"));
}

// Escape closes through Botao_Click(2), which also stores the emission date. In the viewer, F12
// goes back to the prompts only while the filter button is visible, so it does nothing in the
// automatic mode. On the prompt page, F12 previews. F5 prints only in the viewer but is consumed
// on either page.
void frm2004ListaPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: Botao_Click(2); return;
    case Qt::Key_F12:
        if (ModoVisualizador()) {
            if (m_filtrar->isVisible())
                VoltarFiltro();
        } else {
            Botao_Click(0);
        }
        return;
    case Qt::Key_F5:
        if (ModoVisualizador())
            Botao_Click(1);
        return;
    default: QDialog::keyPressEvent(event);
    }
}

// fechar runs before the dialog finishes, so the tables are dropped and any connection of the
// window's own is released however the dialog closes.
void frm2004ListaPreview::done(int r)
{
    fechar();
    QDialog::done(r);
}

// Runs once, guarded by m_fechada. It drops the script's tables on the current connection and
// ignores any failure. Only a connection the window opened itself is released and AdoCn cleared; a
// borrowed one is left as it was.
void frm2004ListaPreview::fechar()
{
    if (m_fechada)
        return;
    m_fechada = true;
    try {
        if (m_passador && AdoCn)
            m_passador->DropTables(*AdoCn);
    } catch (...) {
        // Closing: the script's tables are left to the session's end.
    }
    if (m_ligacaoPropria) {
        m_propria.reset();
        AdoCn = nullptr;
    }
}
