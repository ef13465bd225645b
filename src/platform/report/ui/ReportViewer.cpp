/*
 * Shows a report's pages one under another in a scrolling area, with an optional contents tree
 * beside them, and prints them. PageArea holds the document, the zoom and the current page. It
 * sets the scroll ranges from the page size in pixels, paints only the pages in view from a small
 * cache of rendered images, and reports the page nearest the top as the reader scrolls.
 * ReportViewer puts the area and the tree in a splitter, passes page and zoom changes to the area,
 * fills the tree from the document's contents, and keeps one QPrinter that it renews when a print
 * leaves it unusable.
 */
#include "platform/report/ui/ReportViewer.h"

#include "SystemPrinters.h"
#include "platform/report/ReportPainter.h"
#include "platform/ui/TouchScrollBars.h"

#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QAbstractScrollArea>
#include <QResizeEvent>

namespace report {

namespace {
constexpr int Gap = 10; // pixels around and between pages
constexpr double ScreenTwipsPerPixel = 15.0; // 100 % shows a page at 96 dpi
// When the cache reaches this many images it is emptied at once, rather than dropping only the
// oldest.
constexpr int CachedPages = 8;
} // namespace

// The scrolling area with the pages, one under the other.
class PageArea : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PageArea(QWidget *parent)
        : QAbstractScrollArea(parent)
    {
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        // Every scroll repaints the view and may change the current page.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateCurrent(); });
    }

    ReportDocument document;
    bool hasDocument = false;
    // A percentage, or one of ReportViewer's two fit values.
    int zoom = ZoomPageWidthValue;
    int current = 0;

    static constexpr int ZoomPageWidthValue = ReportViewer::ZoomPageWidth;

    void Reset()
    {
        // The old page images belong to the old document, so the cache is cleared before the
        // layout is rebuilt and the view returns to the top.
        m_cache.clear();
        current = 0;
        Relayout();
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }

    // Pixels per twip at the current zoom.
    double Scale() const
    {
        const QSizeF paper = document.paperSize;
        if (paper.isEmpty())
            return 1.0 / ScreenTwipsPerPixel;
        // Fitting leaves Gap pixels on each side, and the floor of 1 pixel avoids a zero or
        // negative scale in a tiny viewport. A percentage counts from 15 twips per pixel, so 200
        // gives 2/15 pixel per twip.
        const double widthFit = qMax(1, viewport()->width() - 2 * Gap) / paper.width();
        if (zoom == ReportViewer::ZoomPageWidth)
            return widthFit;
        if (zoom == ReportViewer::ZoomWholePage)
            return qMin(widthFit, qMax(1, viewport()->height() - 2 * Gap) / paper.height());
        return zoom / 100.0 / ScreenTwipsPerPixel;
    }

    QSize PagePixels() const
    {
        const double s = Scale();
        // Each side is at least one pixel, so painting and layout never meet an empty page.
        return QSize(qMax(1, qRound(document.paperSize.width() * s)), qMax(1, qRound(document.paperSize.height() * s)));
    }

    // For example, 1000-pixel pages put page 2 at 10 + 2 * 1010 = 2030.
    int PageTop(int page) const { return Gap + page * (PagePixels().height() + Gap); }

    void Relayout()
    {
        const QSize page = PagePixels();
        const int pages = document.PageCount();
        const int total = pages ? Gap + pages * (page.height() + Gap) : 0;
        verticalScrollBar()->setRange(0, qMax(0, total - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(qMax(1, page.height() / 20));
        const int width = page.width() + 2 * Gap;
        horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        // A new scale, from zoom or resizing, makes every cached image the wrong size.
        if (m_cacheScale != Scale()) {
            m_cache.clear();
            m_cacheScale = Scale();
        }
    }

    void GoTo(int page)
    {
        current = page;
        // m_moving keeps UpdateCurrent, run by valueChanged, from recomputing current and emitting
        // scrolledTo while the page is set from code.
        m_moving = true;
        // The scroll bar clamps the value to its range, so the last pages may stop short of the
        // top.
        verticalScrollBar()->setValue(PageTop(page) - Gap);
        m_moving = false;
        viewport()->update();
    }

signals:
    void scrolledTo(int page);

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // Relayout can move the scroll bar, which would change current, so the page is saved
        // first.
        const int keep = current;
        Relayout();
        if (hasDocument && document.PageCount())
            GoTo(keep);
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!hasDocument || document.PageCount() == 0)
            return;
        QPainter p(viewport());
        const QSize size = PagePixels();
        const int top = verticalScrollBar()->value();
        // Pages narrower than the viewport are centred; wider ones start Gap from the left and
        // move with the horizontal scroll.
        const int left = qMax(Gap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
        // Drawing starts at the first page that can reach the view and stops at the first page
        // below its bottom.
        const int firstPage = qMax(0, (top - Gap) / (size.height() + Gap));
        for (int page = firstPage; page < document.PageCount(); ++page) {
            const int y = PageTop(page) - top;
            if (y > viewport()->height())
                break;
            p.drawImage(QPoint(left, y), PageImage(page, size));
            p.setPen(Qt::black);
            // The outline lies one pixel outside the image at the top and left.
            p.drawRect(QRect(QPoint(left, y), size).adjusted(-1, -1, 0, 0));
        }
    }

private:
    // size must be the current PagePixels; Relayout empties the cache whenever that scale changes.
    QImage PageImage(int page, QSize size)
    {
        auto it = m_cache.find(page);
        if (it != m_cache.end())
            return *it;
        if (m_cache.size() >= CachedPages)
            m_cache.clear();
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPage(painter, document, page, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        m_cache.insert(page, image);
        return image;
    }

    void UpdateCurrent()
    {
        viewport()->update();
        if (m_moving || !hasDocument || document.PageCount() == 0)
            return;
        const int step = PagePixels().height() + Gap;
        // Adding half a step rounds to the nearest page top: with 1010-pixel steps, a value of 600
        // gives page 1.
        const int page = qBound(0, (verticalScrollBar()->value() + step / 2) / step, document.PageCount() - 1);
        if (page != current) {
            current = page;
            emit scrolledTo(page);
        }
    }

    QHash<int, QImage> m_cache;
    double m_cacheScale = 0;
    bool m_moving = false;
};

ReportViewer::ReportViewer(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setHeaderHidden(true);
    m_tree->setVisible(false);
    m_area = new PageArea(m_splitter);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_area);
    m_splitter->setStretchFactor(1, 1);
    // Starting widths for the tree and the pages; only the pages take extra width.
    m_splitter->setSizes({220, 800});
    layout->addWidget(m_splitter);
    connect(m_area, &PageArea::scrolledTo, this, &ReportViewer::pageChanged);
    TouchScrollBars(m_area);
    TouchScrollBars(m_tree);
    // Keys given to the viewer (arrows, pages) scroll its pages.
    m_area->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_area);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { OnContentsClicked(item); });
}

ReportViewer::~ReportViewer() = default;

// A finished document: the view returns to its first page, the tree is refilled and
// documentComplete is emitted.
void ReportViewer::SetDocument(ReportDocument document)
{
    m_area->document = std::move(document);
    m_area->hasDocument = true;
    m_area->Reset();
    FillContents();
    emit documentComplete();
}

// For a document still growing: after the first call the view stays on the page being read while
// that page exists. The tree is not filled here.
void ReportViewer::ShowPages(ReportDocument soFar)
{
    const bool first = !m_area->hasDocument;
    const int page = m_area->current;
    m_area->document = std::move(soFar);
    m_area->hasDocument = true;
    m_area->Reset();
    if (!first && page < PageCount())
        m_area->GoTo(page);
}

const ReportDocument &ReportViewer::Document() const
{
    return m_area->document;
}
bool ReportViewer::HasDocument() const
{
    return m_area->hasDocument;
}
int ReportViewer::PageCount() const
{
    return m_area->document.PageCount();
}
int ReportViewer::CurrentPage() const
{
    return m_area->current;
}

// pageChanged is emitted only when the page differs, because GoTo keeps scrolledTo quiet.
bool ReportViewer::SetCurrentPage(int page)
{
    if (page < 0 || page >= PageCount())
        return false;
    const bool moved = page != m_area->current;
    m_area->GoTo(page);
    if (moved)
        emit pageChanged(page);
    return true;
}

void ReportViewer::SetZoom(int zoom)
{
    // Percentages are held to 10..800, while the two fit values pass through unchanged.
    if (zoom != ZoomPageWidth && zoom != ZoomWholePage)
        zoom = qBound(10, zoom, 800);
    const int keep = m_area->current;
    m_area->zoom = zoom;
    m_area->Relayout();
    if (PageCount())
        m_area->GoTo(keep);
    m_area->viewport()->update();
}

int ReportViewer::Zoom() const
{
    return m_area->zoom;
}

int ReportViewer::EffectiveZoom() const
{
    // Reports the zoom as a percentage of 96-dpi size, in the fit modes too: a scale of 1/15 pixel
    // per twip gives 100.
    return qRound(m_area->Scale() * ScreenTwipsPerPixel * 100);
}
bool ReportViewer::ContentsVisible() const
{
    return !m_tree->isHidden();
}
void ReportViewer::SetContentsVisible(bool visible)
{
    m_tree->setVisible(visible);
}
QTreeWidget *ReportViewer::ContentsTree() const
{
    return m_tree;
}

QPrinter &ReportViewer::Printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    } else if (m_printer->printerState() != QPrinter::Idle) {
        // Printing is over when this is asked. A print whose printer could not start leaves
        // Qt's printer in an error or active state for good, refusing every later change of
        // printer, file or copies: the next print starts from a new one with the same choice.
        auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Only the output format, the PDF file name or printer name, and the copy count carry
        // over.
        fresh->setOutputFormat(m_printer->outputFormat());
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            fresh->setOutputFileName(m_printer->outputFileName());
        else
            fresh->setPrinterName(m_printer->printerName());
        fresh->setCopyCount(m_printer->copyCount());
        m_printer = std::move(fresh);
    }
    return *m_printer;
}

bool ReportViewer::Print(int first, int last)
{
    return PrintDocument(Document(), Printer(), first, last);
}

bool ReportViewer::PrintOn(const QString &printerName, int copies, int first, int last)
{
    QPrinter &printer = Printer();
    SelectPrinter(printer, printerName);
    // A count below one prints one copy.
    printer.setCopyCount(std::max(1, copies));
    return Print(first, last);
}

void ReportViewer::FillContents()
{
    m_tree->clear();
    QHash<QString, QTreeWidgetItem *> made;
    for (const ContentsEntry &entry : m_area->document.contents) {
        // Each level is looked up by its backslash path so far, so entries that share a prefix
        // share parents.
        const QStringList parts = entry.path.split(u'\\');
        QTreeWidgetItem *parent = nullptr;
        QString prefix;
        for (int i = 0; i < parts.size(); ++i) {
            prefix += (i ? QStringLiteral("\\") : QString()) + parts.at(i);
            QTreeWidgetItem *item = made.value(prefix);
            // The last level is always a new item, so two entries with the same path both appear.
            // A parent level keeps the page of the entry that made it.
            if (!item || i == parts.size() - 1) {
                item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
                item->setText(0, parts.at(i));
                item->setData(0, Qt::UserRole, entry.page);
                made.insert(prefix, item);
            }
            parent = item;
        }
    }
}

void ReportViewer::OnContentsClicked(QTreeWidgetItem *item)
{
    if (item)
        SetCurrentPage(item->data(0, Qt::UserRole).toInt());
}

bool PrintDocument(const ReportDocument &document, QPrinter &printer, int first, int last)
{
    // An empty document prints nothing and counts as success.
    if (document.PageCount() == 0)
        return true;
    // Full page with no margins puts page coordinates at the paper's corner, as PaintPages needs.
    printer.setFullPage(true);
    printer.setDocName(document.caption);
    const QSizeF paper = document.paperSize / 1440.0 * 72.0;
    // FuzzyMatch lets the printer take a standard paper close to the report's size.
    printer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                                      QPageLayout::Portrait, QMarginsF()));
    return PaintPages(printer, document, first, last);
}

} // namespace report

#include "ReportViewer.moc"
