/*
 * Shows a laid-out report in a touch dialog. The dialog has a bar of keys, an editable zoom list,
 * a page box "n de N", the report viewer and a strip naming the function keys. RunReport lays out
 * the report and shows the first pages while the rest is laid out. DocumentoCompleto, driven by
 * the viewer's documentComplete signal, fills in the page count, removes the hourglass and, when
 * mailing, starts a direct PDF export. Every export goes through one replaceable exporter that all
 * windows share. On each resize the bar is re-arranged into one or two rows and the key strip into
 * one row or rows of four.
 */
#include "gridviews/report/ui/frm2004ArPreview.h"

#include "base/DestinoExportacao.h"
#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseFicheiros.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchStyle.h"
#include "platform/ui/Twips.h"
#include "terminal/Principal.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/TouchPrintDialog.h"
#include "touch/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Minimum window size in twips, converted to pixels both by setMinimumSize in the constructor and
// by Redimensionar.
constexpr int LarguraMinima = 10200; // twips
constexpr int AlturaMinima = 6000;
// Help topic that the HELP key (and F1) passes to MostraAjuda.
constexpr int TopicoAjuda = 10008;
// The bar's keys (twips): a touch key of 52 px at 96 dpi, over a gloved finger's 9 mm, with
// its picture and its name under it; the zoom list's rows.
constexpr double AlturaTecla = 780;
constexpr double FiguraTecla = 360;
constexpr double AlturaLinhaLista = 600;
constexpr int EspacoBarra = 3; // pixels between the keys
// How often, in milliseconds, the pages laid out so far are shown while a report runs.
constexpr qint64 IntervaloPaginas = 300;

// The zoom list's rows; their indices matter: F11 picks 2 (200 %), F9 picks 3 (100 %), F8 picks 8
// (whole page), and F10 and RunReport pick 9 (page width), which ZoomDoTexto maps to the viewer's
// fit modes.
const QStringList EntradasZoom = {QStringLiteral("800 %"),      QStringLiteral("400 %"), QStringLiteral("200 %"),
                                  QStringLiteral("100 %"),      QStringLiteral("75 %"),  QStringLiteral("50 %"),
                                  QStringLiteral("25 %"),       QStringLiteral("10 %"),  QStringLiteral("Pág.Inteira"),
                                  QStringLiteral("Larg.Página")};

// The exporter shared by every preview window, a function-local static created on first use; it
// starts as ExportacaoPorOmissao and only DefineExportador replaces it.
frm2004ArPreview::Exportador &ExportadorActual()
{
    static frm2004ArPreview::Exportador e = &frm2004ArPreview::ExportacaoPorOmissao;
    return e;
}

} // namespace

// The keys are created in bar order, and that order is kept in m_itens; ArrumaBarra splits the
// rows at FIRSTPAGE and puts a stretch before HELP, so inserting a key changes where it lands.
frm2004ArPreview::frm2004ArPreview(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Pré-Visualização de Documentos"));
    setObjectName(QStringLiteral("frm2004ArPreview"));
    // Until the report is complete (DocumentoCompleto); a constructor that fails takes it
    // away with its members.
    m_ampulheta.emplace();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar: touch keys, each a picture with its name under it, and the zoom list and the
    // page row "n de N" in the places of their placeholders.
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    auto *linhas = new QVBoxLayout(m_toolbar);
    linhas->setContentsMargins(EspacoBarra, EspacoBarra, EspacoBarra, EspacoBarra);
    linhas->setSpacing(EspacoBarra);
    // Both rows get a layout even when the bar fits on one; ArrumaBarra refills them on every
    // change of row count.
    for (QHBoxLayout *&linha : m_linhas) {
        linha = new QHBoxLayout;
        linha->setSpacing(EspacoBarra);
        linhas->addLayout(linha);
    }
    const QSize tamanhoTecla = Twips::ToPixels(QSizeF(AlturaTecla, AlturaTecla));
    QFont fonteTecla = font();
    fonteTecla.setPointSizeF(Twips::FontPoints(9));
    QFont fonteToque = font();
    fonteToque.setPointSizeF(Twips::FontPoints(12));
    // Makes a key and adds it to m_itens without connecting it; EXPORT uses this directly because
    // its click opens a menu instead of going to Toolbar1_ButtonClick.
    auto botao = [&](const QString &chave, const QString &dica, const QString &texto) {
        auto *b = new TouchButton(texto, m_toolbar);
        b->setObjectName(chave);
        b->setToolTip(dica);
        b->setFont(fonteTecla);
        b->setPictureSize(Twips::ToPixels(QSizeF(FiguraTecla, FiguraTecla)));
        b->setContentMargins(QMargins(4, 3, 4, 3));
        b->setMinimumSize(tamanhoTecla);
        // A touched key takes no focus, so the zoom list or page box keeps it and no FocusOut is
        // sent just for pressing a key.
        b->setFocusPolicy(Qt::NoFocus);
        m_itens << b;
        return b;
    };
    // A key whose click passes its own key string to Toolbar1_ButtonClick.
    auto accao = [&](const QString &chave, const QString &dica, const QString &texto) {
        TouchButton *b = botao(chave, dica, texto);
        connect(b, &TouchButton::clicked, this, [this, chave] { Toolbar1_ButtonClick(chave); });
        return b;
    };
    accao(QStringLiteral("CONTEUDOS"), QStringLiteral("Conteúdo (On/Off)"), QStringLiteral("Conteúdo"));
    accao(QStringLiteral("IMPRIMIR"), QStringLiteral("Imprimir Tudo"), QStringLiteral("Imprimir"));
    accao(QStringLiteral("PRINT"), QStringLiteral("Imprimir com Selecção de Páginas"), QStringLiteral("Páginas"));
    accao(QStringLiteral("SETUP"), QStringLiteral("Configuar Página"), QStringLiteral("Página"));
    accao(QStringLiteral("ZOOM-"), QStringLiteral("Reduzir"), QStringLiteral("Reduzir"));
    accao(QStringLiteral("ZOOM+"), QStringLiteral("Ampliar"), QStringLiteral("Ampliar"));
    m_listZoom = new QComboBox(m_toolbar);
    m_listZoom->setObjectName(QStringLiteral("ListZoom"));
    m_listZoom->setEditable(true);
    // Typed values are read by ZoomDoTexto and never added as new rows.
    m_listZoom->setInsertPolicy(QComboBox::NoInsert);
    m_listZoom->addItems(EntradasZoom);
    m_listZoom->setFont(fonteToque);
    // Its rows as tall as a gloved finger needs, as the keys beside it.
    for (int i = 0; i < m_listZoom->count(); ++i)
        m_listZoom->setItemData(i, QSize(0, Twips::ToPixels(AlturaLinhaLista)), Qt::SizeHintRole);
    // Both the combo and its line edit are filtered, so Enter and loss of focus apply a typed zoom
    // whichever of the two receives the event.
    m_listZoom->installEventFilter(this);
    m_listZoom->lineEdit()->installEventFilter(this);
    connect(m_listZoom, &QComboBox::activated, this, [this] { ZoomDaLista(); });
    m_itens << m_listZoom;
    accao(QStringLiteral("FIRSTPAGE"), QStringLiteral("1ª Página"), QStringLiteral("1ª"));
    accao(QStringLiteral("PREVIEWPAGE"), QStringLiteral("Página Anterior"), QStringLiteral("Anterior"));
    auto *caixa = new QWidget(m_toolbar);
    caixa->setObjectName(QStringLiteral("NUMPAG"));
    auto *linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(2);
    m_numPag = new QLineEdit(QStringLiteral("1"), caixa);
    m_numPag->setObjectName(QStringLiteral("NumPag"));
    m_pagDe = new QLineEdit(QStringLiteral("de"), caixa);
    m_pagDe->setObjectName(QStringLiteral("PagDe"));
    m_pagDe->setEnabled(false);
    m_pagDe->setReadOnly(true);
    m_pagDe->setFrame(false);
    // "<Ler>" stays until DocumentoCompleto writes the count; PaginaDoTexto reads it as a maximum
    // of 0, so before completion any typed page falls back to 1.
    m_maxPag = new QLineEdit(QStringLiteral("<Ler>"), caixa);
    m_maxPag->setObjectName(QStringLiteral("MaxPag"));
    m_maxPag->setEnabled(false);
    m_maxPag->setReadOnly(true);
    for (QLineEdit *e : {m_numPag, m_pagDe, m_maxPag}) {
        e->setFont(fonteToque);
        e->setAlignment(Qt::AlignCenter);
        linha->addWidget(e);
    }
    // The filter turns a touch on the page box into the number pad (PedePagina) and Enter into a
    // move to the next control.
    m_numPag->installEventFilter(this);
    connect(m_numPag, &QLineEdit::editingFinished, this, [this] { ValidaNumPag(); });
    m_numPagPlaceholder = caixa;
    m_itens << caixa;
    accao(QStringLiteral("NEXTPAGE"), QStringLiteral("Página Seguinte"), QStringLiteral("Seguinte"));
    accao(QStringLiteral("LASTPAGE"), QStringLiteral("Última Página"), QStringLiteral("Última"));

    // "Exportar" opens its choices: a finger finds no separate arrow to aim at.
    TouchButton *exportar = botao(QStringLiteral("EXPORT"), QStringLiteral("Exportar Documento"),
                                  QStringLiteral("Exportar"));
    // The menu is a child of the EXPORT key; each action sends its upper-case key to
    // AbrirExportacao as a non-direct export.
    m_menuExportar = new QMenu(exportar);
    TouchMenu(m_menuExportar);
    const QList<QPair<QString, QString>> entradas = {
        {QStringLiteral("Microsoft &Excel"), QStringLiteral("EXCEL")},
        {QStringLiteral("Formato &HTML"), QStringLiteral("HTML")},
        {QStringLiteral("Documento &PDF"), QStringLiteral("PDF")},
        {QStringLiteral("Documento RTF"), QStringLiteral("RTF")},
        {QString(), QString()},
        {QStringLiteral("Documento &Texto (;)"), QStringLiteral("TXT")},
        {QStringLiteral("Documento Te&xto Plano"), QStringLiteral("TXT2")}};
    // An entry with an empty key becomes a separator rather than an action.
    for (const auto &[texto, chave] : entradas) {
        if (chave.isEmpty()) {
            m_menuExportar->addSeparator();
            continue;
        }
        QAction *a = m_menuExportar->addAction(texto);
        a->setObjectName(chave);
        connect(a, &QAction::triggered, this, [this, k = chave] { AbrirExportacao(k.toUpper(), false); });
    }
    // Opens the menu under the key's lower-left corner, converted to screen coordinates.
    connect(exportar, &TouchButton::clicked, this, [this, exportar] {
        m_menuExportar->popup(exportar->mapToGlobal(QPoint(0, exportar->height())));
    });
    accao(QStringLiteral("HELP"), QStringLiteral("Ajuda"), QStringLiteral("Ajuda"));
    accao(QStringLiteral("SAIR"), QStringLiteral("Sair"), QStringLiteral("Sair"));
    layout->addWidget(m_toolbar);

    m_arv = new report::ReportViewer(this);
    m_arv->setObjectName(QStringLiteral("arv"));
    // The viewer takes all the height the bar and the key strip leave (stretch 1).
    layout->addWidget(m_arv, 1);
    connect(m_arv, &report::ReportViewer::documentComplete, this, [this] { DocumentoCompleto(); });
    connect(m_arv, &report::ReportViewer::pageChanged, this, [this] { MostraPagina(); });

    // The function keys, on one line or two as the width allows.
    m_status = new QWidget(this);
    m_status->setObjectName(QStringLiteral("StBarView"));
    m_estado = new QGridLayout(m_status);
    m_estado->setContentsMargins(2, 1, 2, 1);
    m_estado->setHorizontalSpacing(Twips::ToPixels(90));
    m_estado->setVerticalSpacing(1);
    QFont fonteEstado = font();
    fonteEstado.setPointSizeF(Twips::FontPoints(10));
    for (const char *painel : {"F5 - Imprimir", "F4 - Maximizar/Restaurar", "F10 - Larg. Página",
                               "F3 - Conteúdo ON/OFF", "F11 - 200%", "F9 - 100%", "F8 - Pág. Inteira"}) {
        auto *l = new QLabel(QString::fromUtf8(painel), m_status);
        l->setFont(fonteEstado);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        m_paineis << l;
    }
    layout->addWidget(m_status);

    // The window sees these keys before the control that has the focus.
    auto tecla = [this](QKeySequence k, std::function<void()> f) {
        auto *s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::move(f));
    };
    tecla(Qt::Key_Escape, [this] { close(); });
    tecla(Qt::Key_F1, [this] { Toolbar1_ButtonClick(QStringLiteral("HELP")); });
    tecla(Qt::Key_F3, [this] { Toolbar1_ButtonClick(QStringLiteral("CONTEUDOS")); });
    tecla(Qt::Key_F4, [this] { setWindowState(isMaximized() ? Qt::WindowNoState : Qt::WindowMaximized); });
    tecla(Qt::Key_F5, [this] { ImprimirDocumento(); });
    // Selects a zoom row by index and applies it, as picking that row by hand would.
    auto entrada = [this](int i) {
        m_listZoom->setCurrentIndex(i);
        ZoomDaLista();
    };
    tecla(Qt::Key_F8, [entrada] { entrada(8); });
    tecla(Qt::Key_F9, [entrada] { entrada(3); });
    tecla(Qt::Key_F10, [entrada] { entrada(9); });
    tecla(Qt::Key_F11, [entrada] { entrada(2); });
    tecla(Qt::Key_PageDown, [this] { Toolbar1_ButtonClick(QStringLiteral("NEXTPAGE")); });
    tecla(Qt::Key_PageUp, [this] { Toolbar1_ButtonClick(QStringLiteral("PREVIEWPAGE")); });

    // Fixed sizes are set before ArrumaBarra measures each item's width; Redimensionar(true) then
    // sets the minimum size and centres the window over the main window.
    AjustaBarra();
    setMinimumSize(Twips::ToPixels(QSizeF(LarguraMinima, AlturaMinima)));
    CarregaImagensBarra();
    ArrumaBarra();
    ArrumaEstado();
    Redimensionar(true);
}

frm2004ArPreview::~frm2004ArPreview() = default;

// Looks a key up by object name among the bar's items; it returns null for the zoom list, the page
// box and any unknown key.
TouchButton *frm2004ArPreview::Botao(const QString &chave) const
{
    for (QWidget *w : m_itens)
        if (auto *b = qobject_cast<TouchButton *>(w); b && b->objectName() == chave)
            return b;
    return nullptr;
}

// Without a report only the zoom, title and position are set. With one, the report runs and fills
// the viewer page by page, and the preparation runs again on the final document.
void frm2004ArPreview::RunReport(report::Report *relatorio)
{
    m_relatorio = relatorio;
    auto prepara = [this, relatorio] {
        m_arv->SetZoom(75);
        m_listZoom->setCurrentIndex(9);
        ZoomDaLista();
        if (relatorio)
            setWindowTitle(relatorio->Caption());
        if (frmMain *principal = frmMain::Instance())
            principal->PosicionarForm(this);
    };
    if (relatorio) {
        // The first page shows as soon as it is laid out, with "<Ler>" for the page count;
        // the pages after it are added now and then while the rest is laid out. Input waits
        // until the report is complete.
        bool primeira = true;
        QElapsedTimer desdeUltima;
        // Shows the pages so far at most every IntervaloPaginas ms after the first showing. With
        // calls at 200 ms and 350 ms after it, the first is skipped and the second is shown. On
        // the first call it also prepares the view and opens the window application-modal. User
        // input is held back while other events are processed.
        const report::PageReady mostra = [&](const report::ReportDocument &ate) {
            if (!primeira && desdeUltima.elapsed() < IntervaloPaginas)
                return;
            m_arv->ShowPages(ate);
            if (primeira) {
                prepara();
                if (!isVisible()) {
                    setWindowModality(Qt::ApplicationModal);
                    show();
                }
                primeira = false;
            }
            desdeUltima.start();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        m_arv->SetDocument(relatorio->RunShowingPages(mostra));
    }
    prepara();
}

// Reached through the viewer's documentComplete: writes the real page count over "<Ler>",
// refreshes the page box and removes the hourglass set in the constructor.
void frm2004ArPreview::DocumentoCompleto()
{
    m_maxPag->setText(QString::number(m_arv->PageCount()));
    MostraPagina();
    m_ampulheta.reset();
    if (UsoMail)
        AbrirExportacao(QStringLiteral("PDF"), true);
}

// Pairs each key with its glyph name; the zoom list and the page box have no entry and get no
// picture.
QList<QPair<QString, QString>> frm2004ArPreview::FigurasBarra()
{
    return {{QStringLiteral("CONTEUDOS"), QStringLiteral("list")},
            {QStringLiteral("IMPRIMIR"), QStringLiteral("print")},
            {QStringLiteral("PRINT"), QStringLiteral("print_pages")},
            {QStringLiteral("SETUP"), QStringLiteral("page_setup")},
            {QStringLiteral("ZOOM-"), QStringLiteral("zoom_out")},
            {QStringLiteral("ZOOM+"), QStringLiteral("zoom_in")},
            {QStringLiteral("FIRSTPAGE"), QStringLiteral("top")},
            {QStringLiteral("PREVIEWPAGE"), QStringLiteral("previous")},
            {QStringLiteral("NEXTPAGE"), QStringLiteral("next")},
            {QStringLiteral("LASTPAGE"), QStringLiteral("bottom")},
            {QStringLiteral("EXPORT"), QStringLiteral("export")},
            {QStringLiteral("HELP"), QStringLiteral("help")},
            {QStringLiteral("SAIR"), QStringLiteral("exit")}};
}

// Non-digits become blanks, the first three characters are kept and the blanks removed. "75 %"
// gives 75, "1000" gives 100 and "7 5" gives 75. Results of 10 or less, or above 800, become 10,
// as do empty text and "5".
int frm2004ArPreview::ZoomDoTexto(const QString &texto)
{
    if (texto == QStringLiteral("Pág.Inteira"))
        return report::ReportViewer::ZoomWholePage;
    if (texto == QStringLiteral("Larg.Página"))
        return report::ReportViewer::ZoomPageWidth;
    QString limpo = texto;
    for (QChar &c : limpo)
        if (c < u'0' || c > u'9')
            c = u' ';
    QString digitos = limpo.left(3);
    digitos.remove(u' ');
    const int zoom = digitos.toInt();
    return (zoom <= 10 || zoom > 800) ? 10 : zoom;
}

// Reads a decimal and truncates it, so "3.9" gives 3; text that is no number gives 0. With a
// maximum of 12, "15" and "-2" both give 1, and with "<Ler>" as the maximum every page gives 1.
int frm2004ArPreview::PaginaDoTexto(const QString &texto, const QString &maxPag)
{
    bool ok = false;
    const double lido = texto.trimmed().toDouble(&ok);
    const qint64 pagina = ok && std::isfinite(lido) ? qint64(std::trunc(lido)) : 0;
    const qint64 maximo = maxPag.trimmed().toLongLong();
    return (pagina <= 0 || pagina > maximo) ? 1 : int(pagina);
}

// After applying, writes back the zoom the viewer took, as "150 %" for a typed "150". The fit
// modes keep the list's own text.
void frm2004ArPreview::ZoomDaLista()
{
    m_arv->SetZoom(ZoomDoTexto(m_listZoom->currentText()));
    const int zoom = m_arv->Zoom();
    if (zoom != report::ReportViewer::ZoomPageWidth && zoom != report::ReportViewer::ZoomWholePage)
        m_listZoom->setEditText(QString::number(zoom) + QStringLiteral(" %"));
}

void frm2004ArPreview::MostraPagina()
{
    // The viewer counts pages from 0, and the box shows them from 1.
    m_numPag->setText(QString::number(m_arv->CurrentPage() + 1));
}

// Writes the normalised number back before moving the viewer, so the box never keeps an
// out-of-range page.
void frm2004ArPreview::ValidaNumPag()
{
    const int pagina = PaginaDoTexto(m_numPag->text(), m_maxPag->text());
    m_numPag->setText(QString::number(pagina));
    m_arv->SetCurrentPage(pagina - 1);
}

// A touch on the page box asks the page on the number pad, as a touch terminal has no keys.
void frm2004ArPreview::PedePagina()
{
    NumberRequest pedido;
    pedido.Titulo = QStringLiteral("Página");
    pedido.ValorIN = m_numPag->text().trimmed();
    pedido.SubstituiValorIN = true;
    const NumberAnswer r = Prompter::Current().AskNumber(pedido);
    // An invalid answer, or one flagged AnularValor or FeitoValor, leaves the page as it was.
    if (!r.Valido || r.AnularValor || r.FeitoValor)
        return;
    // Rounds to the nearest whole page; ValidaNumPag then brings an out-of-range page back to 1.
    m_numPag->setText(QString::number(std::llround(r.ValorOUT.toDouble())));
    ValidaNumPag();
}

// Printing with a choice of pages, shared by F5 and the PRINT key.
void frm2004ArPreview::ImprimirDocumento()
{
    PrintWithChoice(*m_arv, this);
}

// Handles a key by its string. The current page is read first so Anterior and Seguinte step from
// it. The page box is refreshed only when SetCurrentPage accepts the page. IMPRIMIR prints
// everything when a report has run, otherwise it asks. Unknown keys do nothing.
void frm2004ArPreview::Toolbar1_ButtonClick(const QString &chave)
{
    const int actual = m_arv->CurrentPage();
    if (chave == QLatin1String("CONTEUDOS")) {
        m_arv->SetContentsVisible(!m_arv->ContentsVisible());
    } else if (chave == QLatin1String("IMPRIMIR")) {
        if (m_relatorio)
            PrintWhole(*m_arv, this);
        else
            PrintWithChoice(*m_arv, this);
    } else if (chave == QLatin1String("PRINT")) {
        ImprimirDocumento();
    } else if (chave == QLatin1String("SETUP")) {
        PrinterSetup(*m_arv, this);
    } else if (chave == QLatin1String("ZOOM-") || chave == QLatin1String("ZOOM+")) {
        // From page width or whole page the step starts at the size the operator sees: the
        // fit's own value (-1, -2) plus or minus 10 would always give 10 %.
        int zoom = m_arv->EffectiveZoom() + (chave == QLatin1String("ZOOM+") ? 10 : -10);
        // Example: at page width showing 63 %, ZOOM+ gives 73 %; at 800 % it gives 810, which is
        // bounded back to 800.
        m_arv->SetZoom(qBound(10, zoom, 800));
        m_listZoom->setEditText(QString::number(m_arv->Zoom()) + QStringLiteral(" %"));
    } else if (chave == QLatin1String("FIRSTPAGE")) {
        if (m_arv->SetCurrentPage(0))
            MostraPagina();
    } else if (chave == QLatin1String("PREVIEWPAGE")) {
        if (m_arv->SetCurrentPage(actual - 1))
            MostraPagina();
    } else if (chave == QLatin1String("NEXTPAGE")) {
        if (m_arv->SetCurrentPage(actual + 1))
            MostraPagina();
    } else if (chave == QLatin1String("LASTPAGE")) {
        if (m_arv->SetCurrentPage(m_arv->PageCount() - 1))
            MostraPagina();
    } else if (chave == QLatin1String("HELP")) {
        QString ficheiro;
        MostraAjuda(this, TopicoAjuda, ficheiro);
    } else if (chave == QLatin1String("SAIR")) {
        close();
    }
}

// Builds the request from the form's mail address, file, document id and the page in the box. The
// owner is the main window when one exists. The request goes to the current exporter, if any.
// directo is true only from DocumentoCompleto when mailing.
void frm2004ArPreview::AbrirExportacao(const QString &tipo, bool directo)
{
    PedidoExportacao pedido;
    pedido.Folhas = m_arv;
    pedido.Directo = directo;
    pedido.MailAdress = MailAdress;
    pedido.NomeFicheiro = NomeFicheiroValido(Ficheiro);
    pedido.DocID = DocID;
    // Text in the page box that is not a number gives page 0.
    pedido.PagActual = qint32(std::lround(m_numPag->text().trimmed().toDouble()));
    pedido.TipoExport = tipo;
    pedido.Dono = frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this;
    if (ExportadorActual())
        ExportadorActual()(pedido);
}

// An empty function restores the default, so this never leaves the shared exporter empty.
void frm2004ArPreview::DefineExportador(Exportador exportador)
{
    ExportadorActual() = exportador ? std::move(exportador) : Exportador(&ExportacaoPorOmissao);
}

// Stops silently without pages or with an unknown key. Otherwise it asks for a file through a save
// dialog with an overwrite prompt and writes the whole document there. The failure reason is shown
// in the error box.
void frm2004ArPreview::ExportacaoPorOmissao(const PedidoExportacao &pedido)
{
    report::ExportKind tipo;
    if (!pedido.Folhas || !report::ExportKindFromKey(pedido.TipoExport, &tipo))
        return;
    FileDialogRequest pergunta;
    pergunta.Save = true;
    pergunta.OverwritePrompt = true;
    const QString extensao = report::ExportExtension(tipo);
    // A name is offered only when the request has one, with the type's extension appended; mid(1)
    // drops the extension's first character for DefaultExtension.
    pergunta.FileName = pedido.NomeFicheiro.isEmpty() ? QString() : pedido.NomeFicheiro + extensao;
    pergunta.DefaultExtension = extensao.mid(1);
    pergunta.Filter = pedido.TipoExport + QStringLiteral("|*") + extensao;
    pergunta.Owner = pedido.Dono;
    QString porque;
    // The preparation can refuse before any dialog; its reason is shown with the error box.
    if (!PreparaEscolhaExportacao(pergunta, &porque)) {
        MostraErro(QStringLiteral("FALHA AO EXPORTAR DOCUMENTO"), 0, 0, porque);
        return;
    }
    const FileDialogAnswer resposta = Prompter::Current().AskFile(pergunta);
    // A cancelled dialog or an empty path ends the export without a message.
    if (!resposta.Ok || resposta.Path.isEmpty())
        return;
    if (!GravaExportacao(
            resposta.Path,
            [&](const QString &f, QString *e) {
                return report::ExportDocument(pedido.Folhas->Document(), tipo, f, 0, -1, e);
            },
            &porque))
        MostraErro(QStringLiteral("FALHA AO EXPORTAR DOCUMENTO"), 0, 0, porque);
}

// Enter on the zoom list, its edit or the page box is consumed and moves the focus on. On the zoom
// list the typed zoom is applied first; the page box validates its text through editingFinished
// when it loses the focus.
bool frm2004ArPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter moves on, as on every touch dialog; leaving the box applies what was typed.
            if (watched == m_listZoom || watched == m_listZoom->lineEdit())
                AplicaZoomTexto();
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && (watched == m_listZoom || watched == m_listZoom->lineEdit())) {
        AplicaZoomTexto();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_numPag && m_numPag->isEnabled()) {
        GuardaHandler(QStringLiteral("PRÉ-VISUALIZAÇÃO"), [this] { PedePagina(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frm2004ArPreview::AplicaZoomTexto()
{
    ZoomDaLista();
}

void frm2004ArPreview::changeEvent(QEvent *event)
{
    // Whenever this window becomes active, the general help file is set again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DefineFicheiroAjudaAplicacao(FicheiroAjudaGeral);
    QDialog::changeEvent(event);
}

void frm2004ArPreview::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first; then the window is kept at its minimum and the bar
    // and key strip are re-laid for the new width.
    QDialog::resizeEvent(event);
    Redimensionar(false);
    ArrumaBarra();
    ArrumaEstado();
}

// The zoom list gets the larger of 1800 twips and its longest entry plus one key height for the
// arrow and 16 px. The page box is the sum of its three fields plus 4 px, covering the two 2 px
// gaps.
void frm2004ArPreview::AjustaBarra()
{
    // The zoom list and the page row "n de N" sit in the bar in place of their buttons, as
    // tall as its keys.
    const int alto = Twips::ToPixels(AlturaTecla);
    // The zoom list as wide as its longest entry beside its arrow, which takes about a square.
    int entrada = 0;
    for (const QString &z : EntradasZoom)
        entrada = std::max(entrada, m_listZoom->fontMetrics().horizontalAdvance(z));
    m_listZoom->setFixedSize(std::max(Twips::ToPixels(1800), entrada + alto + 16), alto);
    m_numPag->setFixedSize(Twips::ToPixels(900), alto);
    m_pagDe->setFixedSize(Twips::ToPixels(450), alto);
    m_maxPag->setFixedSize(Twips::ToPixels(900), alto);
    m_numPagPlaceholder->setFixedSize(m_numPag->width() + m_pagDe->width() + m_maxPag->width() + 4, alto);
}

void frm2004ArPreview::ArrumaBarra()
{
    // One row where the window is wide enough, else two: the printing and zoom keys above,
    // the pages, the export, the help and the exit below.
    int preciso = 2 * EspacoBarra;
    // Sums each item's width and the gaps. If the items need 1100 px and the window is 1000 px
    // wide, the bar takes two rows.
    for (QWidget *w : std::as_const(m_itens))
        preciso += std::max(w->sizeHint().width(), w->minimumWidth()) + EspacoBarra;
    const bool umaLinha = preciso <= width();
    // The rows are rebuilt only the first time and when the row count changes; otherwise each
    // resize would refill them.
    if (m_barraArrumada && umaLinha == m_barraUmaLinha)
        return;
    m_barraArrumada = true;
    m_barraUmaLinha = umaLinha;
    // Only the layout's item wrappers are deleted; the widgets stay children of m_toolbar and are
    // added again below.
    for (QHBoxLayout *linha : m_linhas)
        while (QLayoutItem *item = linha->takeAt(0))
            delete item;
    const qsizetype quebra = m_itens.indexOf(Botao(QStringLiteral("FIRSTPAGE")));
    const qsizetype ajuda = m_itens.indexOf(Botao(QStringLiteral("HELP")));
    for (qsizetype i = 0; i < m_itens.size(); ++i) {
        // Items before FIRSTPAGE go on the first row and the rest on the second; a stretch ends
        // the first row so its keys stay at the left.
        QHBoxLayout *linha = m_linhas[umaLinha || i < quebra ? 0 : 1];
        // The help and the exit stand at the right.
        if (i == ajuda)
            linha->addStretch(1);
        linha->addWidget(m_itens.at(i));
    }
    if (!umaLinha)
        m_linhas[0]->addStretch(1);
}

void frm2004ArPreview::ArrumaEstado()
{
    int preciso = 0;
    for (QLabel *l : std::as_const(m_paineis))
        preciso += l->sizeHint().width() + m_estado->horizontalSpacing();
    // All seven panels go on one row if they fit within the width less 8 px; otherwise four go on
    // each row: panels 0–3 on row 0 and 4–6 on row 1.
    const int porLinha = preciso <= width() - 8 ? int(m_paineis.size()) : 4;
    for (QLabel *l : std::as_const(m_paineis))
        m_estado->removeWidget(l);
    for (qsizetype k = 0; k < m_paineis.size(); ++k)
        m_estado->addWidget(m_paineis.at(k), int(k / porLinha), int(k % porLinha));
}

void frm2004ArPreview::CarregaImagensBarra()
{
    // The toolbar's pictures by button key, one of its own for each; placeholders and
    // separators get none.
    Q_INIT_RESOURCE(preview_glyphs);
    for (const auto &[chave, figura] : FigurasBarra())
        ImageList1.Add(chave, TouchPictures::Glyph(figura));
    // Only buttons whose key has a glyph in ImageList1 get a picture.
    for (QWidget *w : std::as_const(m_itens))
        if (auto *b = qobject_cast<TouchButton *>(w); b && ImageList1.Contains(b->objectName()))
            b->setPicture(ImageList1.Icon(b->objectName()));
}

void frm2004ArPreview::Redimensionar(bool centrar)
{
    // A minimised window keeps its size.
    if (isMinimized())
        return;
    const QSize minimo = Twips::ToPixels(QSizeF(LarguraMinima, AlturaMinima));
    // Centring sets the minimum size and places the window in the middle of the main window's
    // contents, converted to screen coordinates. Otherwise the window only grows in a dimension
    // that is below the minimum.
    if (centrar) {
        resize(minimo);
        if (frmMain *principal = frmMain::Instance()) {
            const QRect area = principal->contentsRect();
            move(principal->mapToGlobal(
                QPoint((area.width() - minimo.width()) / 2, (area.height() - minimo.height()) / 2)));
        }
    } else if (width() < minimo.width() || height() < minimo.height()) {
        resize(qMax(width(), minimo.width()), qMax(height(), minimo.height()));
    }
}
