#include "PdfView.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPainter.h"
#include "platform/ui/TouchScrollBars.h"

#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ScreenDpi = 96.0;
// A page picture larger than this is drawn at a lower resolution rather than exhausting memory.
constexpr double MaxPixels = 40e6;
// Printing is sharp enough at this resolution on the paper.
constexpr double PrintDpi = 300.0;

// The resolution at which a page of `inches` is drawn, asked for at `dpi`: lowered so that
// its picture stays within MaxPixels, on the screen and on the printer alike. Unbounded, a
// large drawing took gigabytes and minutes, or, past what the renderer can allocate, came
// back as a 1 x 1 picture.
double BoundedDpi(const QSizeF &inches, double dpi)
{
    const double pixels = inches.width() * inches.height() * dpi * dpi;
    return pixels > MaxPixels ? dpi * std::sqrt(MaxPixels / pixels) : dpi;
}

// Whether the renderer drew the whole page: a failed drawing comes back empty or as a token
// picture far smaller than the page.
bool Drawn(const QImage &image, const QSizeF &inches, double dpi)
{
    return !image.isNull() && std::abs(image.width() - inches.width() * dpi) <= 2.0 &&
        std::abs(image.height() - inches.height() * dpi) <= 2.0;
}

QSizeF Inches(const QSizeF &points)
{
    return QSizeF(points.width() / 72.0, points.height() / 72.0);
}

bool Refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

const char *const PrinterUnavailable = "a impressora não está disponível.";

QString PageNotDrawn(int page)
{
    return QStringLiteral("a página %1 do desenho não pode ser desenhada.").arg(page + 1);
}

} // namespace

PdfView::PdfView(QWidget *parent)
    : QScrollArea(parent)
    , m_label(new QLabel)
{
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    setWidget(m_label);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    TouchScrollBars(this);
}

PdfView::~PdfView() = default;

bool PdfView::Open(const QString &path)
{
    m_page = 0;
    if (!m_doc.Open(path)) {
        m_image = {};
        Render();
        return false;
    }
    ApplyFit();
    Render();
    emit pageChanged(1, PageCount());
    return true;
}

void PdfView::Close()
{
    m_doc.Close();
    m_image = {};
    m_page = 0;
    Render();
}

void PdfView::SetMessage(const QString &text)
{
    m_message = text;
    if (!m_doc.IsOpen())
        Render();
}

QString PdfView::Message() const
{
    return m_message;
}

bool PdfView::SetCurrentPage(int page)
{
    if (page < 0 || page >= PageCount())
        return false;
    if (page != m_page) {
        m_page = page;
        ApplyFit();
        Render();
    }
    emit pageChanged(m_page + 1, PageCount());
    return true;
}

void PdfView::FirstPage()
{
    SetCurrentPage(0);
}

void PdfView::PreviousPage()
{
    SetCurrentPage(m_page - 1);
}

void PdfView::NextPage()
{
    SetCurrentPage(m_page + 1);
}

void PdfView::LastPage()
{
    SetCurrentPage(PageCount() - 1);
}

void PdfView::SetZoom(double ratio)
{
    m_fit = Fit::None;
    m_zoom = std::clamp(ratio, MinZoom, MaxZoom);
    Render();
    emit zoomChanged(m_zoom);
}

void PdfView::ZoomIn()
{
    SetZoom(m_zoom * ZoomStep);
}

void PdfView::ZoomOut()
{
    SetZoom(m_zoom / ZoomStep);
}

void PdfView::ZoomToWidth()
{
    m_fit = Fit::Width;
    ApplyFit();
    Render();
    emit zoomChanged(m_zoom);
}

void PdfView::ZoomToPage()
{
    m_fit = Fit::Page;
    ApplyFit();
    Render();
    emit zoomChanged(m_zoom);
}

void PdfView::Rotate()
{
    m_turns = (m_turns + 1) % 4;
    const Fit fit = m_fit;
    ApplyFit();
    Render();
    if (fit != Fit::None)
        emit zoomChanged(m_zoom);
}

void PdfView::Redraw()
{
    Render();
}

int PdfView::HorizontalPosition() const
{
    return horizontalScrollBar()->value();
}

void PdfView::SetHorizontalPosition(int value)
{
    horizontalScrollBar()->setValue(value);
}

int PdfView::VerticalPosition() const
{
    return verticalScrollBar()->value();
}

void PdfView::SetVerticalPosition(int value)
{
    verticalScrollBar()->setValue(value);
}

int PdfView::VerticalMaximum() const
{
    return verticalScrollBar()->maximum();
}

QSizeF PdfView::TurnedPageInches() const
{
    const QSizeF inches = Inches(m_doc.PageSize(m_page));
    return m_turns % 2 ? inches.transposed() : inches;
}

void PdfView::ApplyFit()
{
    if (m_fit == Fit::None || !m_doc.IsOpen())
        return;
    const QSizeF page = TurnedPageInches();
    if (page.isEmpty())
        return;
    // The room the page has inside the frame, leaving space for a vertical scroll bar when
    // fitting the width, which lets the page run below the view.
    const QSize room = maximumViewportSize();
    const double bar = m_fit == Fit::Width ? verticalScrollBar()->sizeHint().width() : 0.0;
    double zoom = (room.width() - bar - 4) / (page.width() * ScreenDpi);
    if (m_fit == Fit::Page)
        zoom = std::min(zoom, (room.height() - 4) / (page.height() * ScreenDpi));
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
}

void PdfView::Render()
{
    if (!m_doc.IsOpen()) {
        m_label->setPixmap({});
        m_label->setText(m_message);
        m_label->resize(viewport()->size());
        return;
    }
    m_image = m_doc.Render(m_page, BoundedDpi(TurnedPageInches(), ScreenDpi * m_zoom), m_turns);
    m_label->setText({});
    m_label->setPixmap(QPixmap::fromImage(m_image));
    m_label->resize(m_image.size());
}

void PdfView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_fit != Fit::None && m_doc.IsOpen()) {
        const double before = m_zoom;
        ApplyFit();
        if (!qFuzzyCompare(before, m_zoom)) {
            Render();
            emit zoomChanged(m_zoom);
        }
    } else if (!m_doc.IsOpen()) {
        m_label->resize(viewport()->size());
    }
}

bool PdfView::Print(QPrinter &printer, int first, int last, QString *why) const
{
    if (!m_doc.IsOpen())
        return Refuse(why, QStringLiteral("não há desenho aberto."));
    const int from = std::max(0, first);
    const int to = last < 0 ? PageCount() - 1 : std::min(last, PageCount() - 1);
    // A page the file does not really hold is known before anything reaches the printer.
    for (int i = from; i <= to; ++i)
        if (m_doc.PageSize(i).isEmpty())
            return Refuse(why, PageNotDrawn(i));
    QPainter painter;
    if (!painter.begin(&printer))
        return Refuse(why, QString::fromUtf8(PrinterUnavailable));
    const QRectF room = printer.pageLayout().paintRectPixels(printer.resolution());
    const double resolution = printer.resolution();
    for (int i = from; i <= to; ++i) {
        if (i > from && !printer.newPage())
            return Refuse(why, QString::fromUtf8(PrinterUnavailable));
        // One page at a time through the report painter, so that a long drawing never holds
        // every page's picture at once.
        const QSizeF points = m_doc.PageSize(i);
        report::ReportDocument one;
        one.paperSize = QSizeF(points.width() * 20.0, points.height() * 20.0);
        const double scale = std::min(room.width() / one.paperSize.width(), room.height() / one.paperSize.height());
        // Drawn for the size it takes on the paper (1440 twips an inch), never finer than the
        // printer or PrintDpi, and within the screen's bound.
        const double dpi =
            BoundedDpi(Inches(points), 1440.0 * scale * std::min(resolution, PrintDpi) / std::max(resolution, 1.0));
        report::PageItem picture;
        picture.kind = report::PageItem::Kind::Image;
        picture.rect = QRectF(QPointF(0, 0), one.paperSize);
        picture.image = m_doc.Render(i, dpi);
        if (!Drawn(picture.image, Inches(points), dpi)) {
            // A blank sheet must not pass for the drawing: the job is dropped.
            printer.abort();
            return Refuse(why, PageNotDrawn(i));
        }
        one.pages.append(report::Page {{picture}});
        report::PaintPage(painter, one, 0, QRectF(0, 0, one.paperSize.width() * scale, one.paperSize.height() * scale));
    }
    if (!painter.end())
        return Refuse(why, QString::fromUtf8(PrinterUnavailable));
    return true;
}
