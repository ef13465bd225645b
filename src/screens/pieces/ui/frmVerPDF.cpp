/*
 * A frameless PDF viewer dialog: a PdfView between two bars of touch buttons, the top one for
 * reload, print, rotate, zoom and page moves, the bottom one for scrolling. Each button carries
 * its key as its tag and goes through Accao to a PdfView call. Bottom-bar keys are turned into
 * synthetic key presses that keyPressEvent handles. The file in myFile is opened on the first
 * show, with File.PDF in the program folder when myFile is empty. A file that fails to open leaves
 * a message inside the view and does not close the dialog. Two read-only indicators follow the
 * view's zoomChanged and pageChanged signals. Printing asks the current Prompter for printer,
 * copies and page range, then prints through the view.
 */
#include "frmVerPDF.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "platform/pdf/ui/PdfView.h"
#include "platform/report/ui/SystemPrinters.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/frmMain.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Button height of the tool bars, twips (a gloved finger's target and more).
constexpr double AlturaBotao = 765;
// How far one touch of the scroll keys moves the page, pixels.
constexpr int PassoScroll = 20;

// Maps each toolbar key to its glyph name; the table is built once, on the first call.
QIcon imagem(const QString &key)
{
    static const QHash<QString, QString> glyphs {{QStringLiteral("REFRESH"), QStringLiteral("refresh")},
                                                 {QStringLiteral("PRINT"), QStringLiteral("print")},
                                                 {QStringLiteral("RODAR"), QStringLiteral("reopen")},
                                                 {QStringLiteral("ZWIDTH"), QStringLiteral("columns")},
                                                 {QStringLiteral("ZFIT"), QStringLiteral("screen")},
                                                 {QStringLiteral("Z100"), QStringLiteral("zoom")},
                                                 {QStringLiteral("Z+"), QStringLiteral("plus")},
                                                 {QStringLiteral("Z-"), QStringLiteral("minus")},
                                                 {QStringLiteral("TOP"), QStringLiteral("top")},
                                                 {QStringLiteral("UP"), QStringLiteral("previous")},
                                                 {QStringLiteral("DOWN"), QStringLiteral("next")},
                                                 {QStringLiteral("BOTTOM"), QStringLiteral("bottom")},
                                                 {QStringLiteral("EXIT"), QStringLiteral("exit")},
                                                 {QStringLiteral("MTOP"), QStringLiteral("grow_up")},
                                                 {QStringLiteral("MUP"), QStringLiteral("up")},
                                                 {QStringLiteral("MDOWN"), QStringLiteral("down")},
                                                 {QStringLiteral("MBOTTOM"), QStringLiteral("grow_down")},
                                                 {QStringLiteral("MLEFT"), QStringLiteral("left")},
                                                 {QStringLiteral("MRIGHT"), QStringLiteral("right")},
                                                 {QStringLiteral("HELP"), QStringLiteral("help")}};
    return TouchPictures::Glyph(glyphs.value(key));
}

QLineEdit *indicador(const QString &design, double larguraTwips)
{
    // Disabled, so the indicator shows text without taking touches or focus; `design` is its text
    // until the view's signals replace it.
    auto *e = new QLineEdit(design);
    e->setEnabled(false);
    e->setAlignment(Qt::AlignCenter);
    QFont f = e->font();
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(13.5));
    e->setFont(f);
    e->setFixedWidth(Twips::ToPixels(larguraTwips));
    // The height equals the buttons' height, so the indicator lines up with them in the row.
    e->setFixedHeight(Twips::ToPixels(AlturaBotao));
    return e;
}

} // namespace

frmVerPDF::frmVerPDF(QWidget *owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Visualizar PDF"));
    resize(Twips::ToPixels(QSizeF(12780, 8280)));
    m_viewer = new PdfView(this);
    m_viewer->setFrameShape(QFrame::Box);
    // An indicatorAfter of 8 puts the zoom indicator before TOP, so it sits between the zoom keys
    // and the page keys.
    m_frTBar1 = barra({QStringLiteral("REFRESH"), QStringLiteral("PRINT"), QStringLiteral("RODAR"),
                       QStringLiteral("ZWIDTH"), QStringLiteral("ZFIT"), QStringLiteral("Z100"), QStringLiteral("Z+"),
                       QStringLiteral("Z-"), QStringLiteral("TOP"), QStringLiteral("UP"), QStringLiteral("DOWN"),
                       QStringLiteral("BOTTOM"), QStringLiteral("EXIT")},
                      8, m_txtZoom, QStringLiteral("100%"));
    // An indicatorAfter of 4 puts the page counter before MLEFT, between the vertical and the
    // horizontal scroll keys.
    m_frTBar2 = barra({QStringLiteral("MTOP"), QStringLiteral("MUP"), QStringLiteral("MDOWN"),
                       QStringLiteral("MBOTTOM"), QStringLiteral("MLEFT"), QStringLiteral("MRIGHT")},
                      4, m_txtPages, QStringLiteral("0/0"));
    // These widths override the 885 twips that barra gives: 1185 twips for the zoom box and 2175
    // for the page counter.
    m_txtZoom->setFixedWidth(Twips::ToPixels(885 + 300));
    m_txtPages->setFixedWidth(Twips::ToPixels(2175));

    auto *layout = new QVBoxLayout(this);
    // The screen takes the main window's client area whatever its contents ask.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(Twips::ToPixels(60), 0, Twips::ToPixels(60), Twips::ToPixels(60));
    layout->setSpacing(Twips::ToPixels(30));
    layout->addWidget(m_frTBar1);
    // A stretch of 1 gives all spare height to the viewer, while the bars keep their fixed button
    // height.
    layout->addWidget(m_viewer, 1);
    layout->addWidget(m_frTBar2);

    // Keeps the counter as "page/count": page 3 of 12 reads "3/12".
    connect(m_viewer, &PdfView::pageChanged, this,
            [this](int page, int count) { m_txtPages->setText(QStringLiteral("%1/%2").arg(page).arg(count)); });
    connect(m_viewer, &PdfView::zoomChanged, this, [this](double ratio) { m_txtZoom->setText(TextoZoom(ratio)); });
}

frmVerPDF::~frmVerPDF() = default;

// Builds one bar. The indicator is made, and written into the caller's reference, only when
// indicatorAfter equals one of the key indexes, and it is placed just before that key.
QFrame *frmVerPDF::barra(const QStringList &keys, int indicatorAfter, QLineEdit *&indicator, const QString &design)
{
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(Twips::ToPixels(90), Twips::ToPixels(30), Twips::ToPixels(90), Twips::ToPixels(30));
    row->setSpacing(Twips::ToPixels(15));
    for (int i = 0; i < keys.size(); ++i) {
        if (i == indicatorAfter) {
            indicator = indicador(design, 885);
            row->addWidget(indicator);
        }
        auto *b = new TouchButton(frame);
        b->setTag(keys.at(i));
        b->setPicture(imagem(keys.at(i)));
        const int lado = Twips::ToPixels(AlturaBotao);
        // The glyph is two thirds of the button height, so it keeps a margin inside the square.
        b->setPictureSize(QSize(lado * 2 / 3, lado * 2 / 3));
        // At least 540 twips wide and free to expand sideways, so the buttons share out the width
        // of the bar.
        b->setMinimumSize(Twips::ToPixels(QSizeF(540, AlturaBotao)));
        b->setFixedHeight(lado);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::NoFocus);
        // The key is copied into the lambda so that each click still routes its own key to Accao
        // after `keys` is gone.
        const QString key = keys.at(i);
        connect(b, &TouchButton::clicked, this,
                [this, key] { GuardaHandler(QStringLiteral("VISUALIZAR PDF"), [&] { Accao(key); }); });
        row->addWidget(b);
        // One map holds the buttons of both bars, keyed by their tag; every key of the two bars is
        // distinct.
        m_botoes.insert(key, b);
    }
    return frame;
}

QString frmVerPDF::TextoZoom(double ratio)
{
    // A ratio of exactly 1 must read 100: the product is nudged past binary noise first.
    return QString::number(qint64(std::floor(ratio * 100.0 + 1e-9))) + QLatin1Char('%');
}

QString frmVerPDF::TextoFalha(PdfDocument::Failure failure, const QString &file)
{
    // The path is shown with the platform's own separators.
    const QString nome = QDir::toNativeSeparators(file);
    switch (failure) {
    case PdfDocument::Failure::None: return {};
    case PdfDocument::Failure::Missing: return QStringLiteral("Ficheiro não encontrado:\n") + nome;
    case PdfDocument::Failure::Empty: return QStringLiteral("O ficheiro está vazio:\n") + nome;
    case PdfDocument::Failure::NotPdf: return QStringLiteral("O ficheiro não é um PDF:\n") + nome;
    case PdfDocument::Failure::TooLarge:
        // The limit is MaxBytes divided by 1024 * 1024 in whole numbers, so any part of a MB is
        // dropped from the text.
        return QStringLiteral("O ficheiro é demasiado grande para mostrar (mais de %1 MB):\n")
                   .arg(PdfDocument::MaxBytes / (1024 * 1024)) +
            nome;
    case PdfDocument::Failure::Locked: return QStringLiteral("O PDF está protegido por senha:\n") + nome;
    case PdfDocument::Failure::Unreadable: return QStringLiteral("Não foi possível ler o PDF:\n") + nome;
    }
    // Reached only for a value outside the listed enumerators, and gives empty text.
    return {};
}

void frmVerPDF::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        Carregar();
    QDialog::showEvent(event);
}

void frmVerPDF::Carregar()
{
    m_loaded = true;
    if (frmMain *main = frmMain::Instance())
        main->PosicionarForm(this);
    // When the caller set no file, the fallback is File.PDF in the program folder.
    if (myFile.isEmpty())
        myFile = QDir(ProgramFolder::Path()).filePath(QStringLiteral("File.PDF"));
    Abrir();
}

void frmVerPDF::Abrir()
{
    // The previous document is closed first, so Abrir also serves as a reload from disk.
    m_viewer->Close();
    if (!m_viewer->Open(myFile))
        m_viewer->SetMessage(TextoFalha(m_viewer->Document().LastFailure(), myFile));
    // Every opening starts fitted to width at the top-left corner.
    m_viewer->ZoomToWidth();
    m_viewer->SetVerticalPosition(0);
    m_viewer->SetHorizontalPosition(0);
}

void frmVerPDF::Recarregar()
{
    // Opens myFile again from disk, while REFRESH in Accao only redraws what is already loaded.
    Abrir();
}

void frmVerPDF::Accao(const QString &key)
{
    PdfView &v = *m_viewer;
    // After each page move the view returns to the top-left, so every page starts at its
    // beginning.
    auto paraOTopo = [&] {
        v.SetHorizontalPosition(0);
        v.SetVerticalPosition(0);
    };
    if (key == QLatin1String("REFRESH"))
        v.Redraw();
    else if (key == QLatin1String("PRINT"))
        Imprimir();
    else if (key == QLatin1String("RODAR"))
        v.Rotate();
    else if (key == QLatin1String("ZFIT"))
        v.ZoomToPage();
    else if (key == QLatin1String("ZWIDTH"))
        v.ZoomToWidth();
    else if (key == QLatin1String("Z100"))
        v.SetZoom(1.0);
    else if (key == QLatin1String("Z+"))
        v.ZoomIn();
    else if (key == QLatin1String("Z-"))
        v.ZoomOut();
    else if (key == QLatin1String("TOP"))
        v.FirstPage(), paraOTopo();
    else if (key == QLatin1String("UP"))
        v.PreviousPage(), paraOTopo();
    else if (key == QLatin1String("DOWN"))
        v.NextPage(), paraOTopo();
    else if (key == QLatin1String("BOTTOM"))
        v.LastPage(), paraOTopo();
    else if (key == QLatin1String("EXIT"))
        accept();
    else {
        // The bottom bar acts as the keys.
        static const QHash<QString, int> teclas {
            {QStringLiteral("MUP"), Qt::Key_Up},      {QStringLiteral("MDOWN"), Qt::Key_Down},
            {QStringLiteral("MLEFT"), Qt::Key_Left},  {QStringLiteral("MRIGHT"), Qt::Key_Right},
            {QStringLiteral("MTOP"), Qt::Key_PageUp}, {QStringLiteral("MBOTTOM"), Qt::Key_PageDown}};
        // Keys with no entry in the table do nothing.
        if (teclas.contains(key)) {
            QKeyEvent e(QEvent::KeyPress, teclas.value(key), Qt::NoModifier);
            // Called directly, not posted, so the scroll is done before Accao returns.
            keyPressEvent(&e);
        }
    }
}

void frmVerPDF::keyPressEvent(QKeyEvent *event)
{
    PdfView &v = *m_viewer;
    switch (event->key()) {
    // Each touch moves the view by PassoScroll pixels: from 100, Up asks for 80 and Down for 120.
    case Qt::Key_Up: v.SetVerticalPosition(v.VerticalPosition() - PassoScroll); break;
    case Qt::Key_Down: v.SetVerticalPosition(v.VerticalPosition() + PassoScroll); break;
    case Qt::Key_Left: v.SetHorizontalPosition(v.HorizontalPosition() - PassoScroll); break;
    case Qt::Key_Right: v.SetHorizontalPosition(v.HorizontalPosition() + PassoScroll); break;
    case Qt::Key_PageUp: v.SetVerticalPosition(0); break;
    // PageUp and PageDown go to the two ends of the current scroll range; they do not change the
    // page.
    case Qt::Key_PageDown: v.SetVerticalPosition(v.VerticalMaximum()); break;
    case Qt::Key_Escape:
        // Only EXIT leaves the viewer.
        event->ignore();
        return;
    // Every other key keeps QDialog's handling; Escape never gets there, since QDialog would
    // reject the dialog on it.
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

// Prints the 0-based page range. On failure the view's reason is shown in a message box and false
// is returned.
bool frmVerPDF::Imprimir(QPrinter &printer, int primeira, int ultima)
{
    QString porque;
    if (m_viewer->Print(printer, primeira, ultima, &porque))
        return true;
    MostraMensagem(QStringLiteral("Não foi possível imprimir o desenho: ") + porque, QStringLiteral("Marovell"), 4, 0,
                   this);
    return false;
}

void frmVerPDF::Imprimir()
{
    // Nothing is printed when no document is open, for example after a file failed to open.
    if (!m_viewer->Document().IsOpen())
        return;
    PrintRequest pedido;
    pedido.Title = QStringLiteral("IMPRIMIR DESENHO");
    pedido.PageCount = m_viewer->PageCount();
    pedido.Owner = this;
    const PrintAnswer escolha = Prompter::Current().AskPrint(pedido);
    if (!escolha.Ok)
        return;
    QPrinter printer(QPrinter::HighResolution);
    SelectPrinter(printer, escolha.Printer);
    printer.setCopyCount(escolha.Copies);
    // The prompter's 1-based pages become 0-based: pages 2 to 5 give 1 and 4, and a LastPage of 0
    // or less passes -1.
    Imprimir(printer, escolha.FirstPage - 1, escolha.LastPage > 0 ? escolha.LastPage - 1 : -1);
}
