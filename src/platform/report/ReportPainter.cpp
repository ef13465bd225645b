/*
 * Paints report pages, whose coordinates are in twips, with any QPainter, and from there onto
 * screens, images, PDF files and paged devices. PaintPage scales the painter so the paper's width
 * fills the target rectangle, then sends each page item to a drawing helper by its kind; the text
 * items of a page share one FontCache. PaintPages and WritePdf clamp a page range and paint one
 * page per device page. WritePdf writes through a WholeFile that is committed only after every
 * page has painted, and cancelled otherwise. RenderPage paints one page into a white image sized
 * from the paper at a given resolution.
 */
#include "platform/report/ReportPainter.h"

#include "platform/system/WholeFile.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <QTransform>

#include <cmath>
#include <optional>

namespace report {

namespace {

// Every size here stays in twips until a device's resolution turns it into dots or points.
constexpr double TwipsPerInch = 1440.0;
constexpr double PenTwips = 10.0;

// A pen `twips` wide. A width thinner than one dot of the device (1 twip on a screen, 10 on
// a page shown small) would vanish: it becomes a hair line, one dot wide on every device.
QPen StrokeOf(const QPainter &p, const QColor &color, double twips, Qt::PenStyle style = Qt::SolidLine)
{
    // The square root of the transform's determinant is its mean scale, so this is the pen's width
    // in device dots. For example, on screen at 15 twips per pixel, 10 twips is about 0.67 dots,
    // below 1, so a hair line of width 0 is used.
    const double dots = twips * std::sqrt(std::abs(p.deviceTransform().determinant()));
    return QPen(color, dots < 1 ? 0 : twips, style);
}

// Unwrapped text is kept to one line. Any alignment other than Right or Center is left, and text
// that is not centred vertically sits at the top.
int TextFlags(const PageItem &item)
{
    int flags = item.wrapped ? 0 : int(Qt::TextSingleLine);
    switch (item.alignment) {
    case Align::Right: flags |= Qt::AlignRight; break;
    case Align::Center: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    flags |= item.verticalCenter ? Qt::AlignVCenter : Qt::AlignTop;
    return flags;
}

void DrawBorder(QPainter &p, const QRectF &r, const Border &b)
{
    // Four equal sides with a visible style can be drawn as one drawRect.
    if (b.top.style != Qt::NoPen && b.top == b.bottom && b.top == b.left && b.top == b.right) {
        // One rectangle instead of four lines: grids of cells are most of a report's strokes.
        p.setPen(StrokeOf(p, b.top.color, PenTwips, b.top.style));
        // DrawBorder runs after the text, so a brush left on the painter would fill the cell over
        // it.
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        return;
    }
    auto side = [&p](const BorderLine &l, QPointF a, QPointF z) {
        if (l.style == Qt::NoPen)
            return;
        p.setPen(StrokeOf(p, l.color, PenTwips, l.style));
        p.drawLine(a, z);
    };
    side(b.top, r.topLeft(), r.topRight());
    side(b.bottom, r.bottomLeft(), r.bottomRight());
    side(b.left, r.topLeft(), r.bottomLeft());
    side(b.right, r.topRight(), r.bottomRight());
}

// The font of the last text drawn, in twips, with its metrics: a page holds a few fonts over
// thousands of texts, and building fonts and metrics for each costs more than drawing.
struct FontCache
{
    QFont source;
    QFont twips;
    std::optional<QFontMetricsF> metrics;
    bool valid = false;

    // Rebuilds the twips font, its metrics and the painter's font only when the requested font
    // differs from the last one. The painter's font is set only here, so nothing else may change
    // it while the cache is in use.
    const QFontMetricsF &Use(QPainter &p, const QFont &font)
    {
        if (!valid || !(font == source)) {
            source = font;
            twips = TwipsFont(font);
            // The optional stays empty until the first font, because QFontMetricsF has no empty
            // state.
            metrics.emplace(twips);
            valid = true;
            p.setFont(twips);
        }
        return *metrics;
    }
};

// Fills the back colour when the item is opaque, draws the text with a hair-line pen, then draws
// the border over both.
void DrawText(QPainter &p, const PageItem &item, FontCache &fonts)
{
    if (item.opaque)
        p.fillRect(item.rect, item.backColor);
    if (!item.text.isEmpty()) {
        const QFontMetricsF &metrics = fonts.Use(p, item.font);
        // Text pens have width 0. The pen is replaced only when its colour or width differs, for
        // example after a border stroke.
        if (p.pen().color() != item.foreColor || p.pen().widthF() != 0)
            p.setPen(QPen(item.foreColor, 0));
        if (item.angle != 0) {
            // Turned about the control's centre, clipped to the control as the designer shows it.
            QTransform turn;
            // The box comes centred on the origin; the transform moves it to the control's centre
            // and turns it.
            const QRectF box = TurnedTextBox(item.rect, item.angle, &turn);
            p.save();
            // The clip is set before the transform, so it stays the unturned control rectangle.
            p.setClipRect(item.rect, Qt::IntersectClip);
            p.setTransform(turn, true);
            p.drawText(box, TextFlags(item), item.text);
            p.restore();
        } else {
            // Clipping is set only when the text could leave the rectangle: wrapped text, a line
            // wider than the control, or a font more than one twip taller than it.
            const bool overflows = item.wrapped || metrics.horizontalAdvance(item.text) > item.rect.width() ||
                metrics.height() > item.rect.height() + 1;
            if (overflows) {
                p.save();
                p.setClipRect(item.rect, Qt::IntersectClip);
            }
            p.drawText(item.rect, TextFlags(item), item.text);
            if (overflows)
                p.restore();
        }
    }
    DrawBorder(p, item.rect, item.border);
}

// The box is at most 150 twips square, at the control's left edge and centred in its height. When
// checked, a three-point tick twice the border width is drawn inside it.
void DrawCheckBox(QPainter &p, const PageItem &item)
{
    const double side = qMin(150.0, item.rect.height());
    const QRectF box(item.rect.left(), item.rect.center().y() - side / 2, side, side);
    p.setPen(StrokeOf(p, item.foreColor, PenTwips));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    if (item.checked) {
        const QPointF pts[3] = {{box.left() + side * 0.2, box.top() + side * 0.5},
                                {box.left() + side * 0.42, box.top() + side * 0.75},
                                {box.left() + side * 0.82, box.top() + side * 0.22}};
        p.setPen(StrokeOf(p, item.foreColor, PenTwips * 2));
        p.drawPolyline(pts, 3);
    }
    DrawBorder(p, item.rect, item.border);
}

// A picture's own size in twips, from the resolution it was made for (96 dpi when it
// names none).
QSizeF NaturalSize(const QImage &image)
{
    const double metre = 39.3701;
    // A dots-per-metre of zero or less counts as unset. For example, a 96-pixel-wide image at 96
    // dpi is 1 inch, or 1440 twips.
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / metre : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() / metre : 96.0;
    return QSizeF(image.width() / dpiX * TwipsPerInch, image.height() / dpiY * TwipsPerInch);
}

// Stretch fills the control, and Zoom fits the image's pixel size inside it while keeping the
// aspect ratio. Any other mode uses the natural size. The position follows the picture alignment,
// top-left by default.
void DrawImage(QPainter &p, const PageItem &item)
{
    if (!item.image.isNull()) {
        const QRectF &r = item.rect;
        QSizeF size;
        switch (item.sizeMode) {
        case SizeMode::Stretch: size = r.size(); break;
        case SizeMode::Zoom:
            size = item.image.size();
            size.scale(r.size(), Qt::KeepAspectRatio);
            break;
        default: size = NaturalSize(item.image); break;
        }
        QPointF at = r.topLeft();
        switch (item.pictureAlignment) {
        case PictureAlignment::TopRight: at.setX(r.right() - size.width()); break;
        case PictureAlignment::Center:
            at = r.center() - QPointF(size.width() / 2, size.height() / 2);
            break;
        case PictureAlignment::BottomLeft: at.setY(r.bottom() - size.height()); break;
        case PictureAlignment::BottomRight: at = r.bottomRight() - QPointF(size.width(), size.height()); break;
        default: break;
        }
        // A picture larger than its control is cut at the control's edges.
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.drawImage(QRectF(at, size), item.image);
        p.restore();
    }
    DrawBorder(p, item.rect, item.border);
}

} // namespace

QRectF TurnedTextBox(const QRectF &rect, int angle, QTransform *turn)
{
    const double degrees = angle / 10.0;
    // Nearer a quarter turn than a half one: the text runs along the control's height.
    const bool across = std::abs(std::remainder(degrees, 180.0)) > 45.0;
    const QSizeF size = across ? rect.size().transposed() : rect.size();
    QTransform t;
    t.translate(rect.center().x(), rect.center().y());
    // Qt turns clockwise on a page whose y axis points down, so the negated angle turns the text
    // counter-clockwise.
    t.rotate(-degrees);
    if (turn)
        *turn = t;
    return QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
}

void PaintPage(QPainter &painter, const ReportDocument &document, int page, const QRectF &target)
{
    // A page outside the document, or paper with no width, paints nothing; this also keeps the
    // scale below from dividing by zero.
    if (page < 0 || page >= document.PageCount() || document.paperSize.width() <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    // One factor for both axes keeps the page's proportions. For example, paper 12240 twips wide
    // in an 816-pixel target gives 1/15 pixel per twip.
    const double scale = target.width() / document.paperSize.width();
    painter.scale(scale, scale);
    // Strokes stay sharp on pixel edges while text is still smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    FontCache fonts;
    for (const PageItem &item : document.pages.at(page).items) {
        switch (item.kind) {
        case PageItem::Kind::Text: DrawText(painter, item, fonts); break;
        case PageItem::Kind::Line:
            painter.setPen(StrokeOf(painter, item.foreColor, item.lineWeight));
            painter.drawLine(item.line);
            break;
        case PageItem::Kind::Image: DrawImage(painter, item); break;
        case PageItem::Kind::CheckBox: DrawCheckBox(painter, item); break;
        }
    }
    painter.restore();
}

bool PaintPages(QPagedPaintDevice &device, const ReportDocument &document, int first, int last)
{
    // A negative first counts as 0, and a negative or too large last means the document's last
    // page.
    first = qMax(0, first);
    last = (last < 0 || last >= document.PageCount()) ? document.PageCount() - 1 : last;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The target is the paper in device dots: for example, 8.5 inches at 600 dpi is 5100 dots
    // wide.
    const double dpi = device.logicalDpiX();
    const QRectF target(0, 0, document.paperSize.width() / TwipsPerInch * dpi,
                        document.paperSize.height() / TwipsPerInch * dpi);
    for (int page = first; page <= last; ++page) {
        // The device already stands on its first page; each later page needs newPage.
        if (page > first && !device.newPage())
            return false;
        PaintPage(painter, document, page, target);
    }
    return painter.end();
}

bool ExportRange(const ReportDocument &document, const QString &path, int *first, int *last, QString *error)
{
    // The requested numbers are kept so the message can name them, counted from 1.
    const int requestedFirst = *first;
    const int requestedLast = *last;
    *first = qMax(0, *first);
    *last = (*last < 0 || *last >= document.PageCount()) ? document.PageCount() - 1 : *last;
    if (*first <= *last)
        return true;
    if (error) {
        if (document.PageCount() == 0)
            *error = path + QStringLiteral(": the document has no pages; nothing written");
        else
            *error = path +
                QStringLiteral(": no page to export between page %1 and page %2 of %3; nothing written")
                    .arg(requestedFirst + 1)
                    .arg(requestedLast < 0 ? document.PageCount() : requestedLast + 1)
                    .arg(document.PageCount());
    }
    return false;
}

bool WritePdf(const ReportDocument &document, const QString &path, int first, int last, QString *error)
{
    if (!ExportRange(document, path, &first, &last, error))
        return false;
    // WholeFile replaces the file at path only on Commit; Cancel leaves any existing file as it
    // was.
    WholeFile file(path);
    if (!file.Open(error))
        return false;
    {
        QPdfWriter writer(file.Device());
        writer.setCreator(QStringLiteral("vorta"));
        writer.setTitle(document.caption);
        // PaintPages paints in these 600-dpi dots, while the page size below is given in points,
        // 72 per inch.
        writer.setResolution(600);
        const QSizeF paper = document.paperSize / TwipsPerInch * 72.0;
        // ExactMatch keeps the report's own paper size rather than a nearby standard size.
        writer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        if (!PaintPages(writer, document, first, last)) {
            // A page the device refused is most often a write the disk refused: its reason
            // is on the file.
            if (error)
                *error = file.Failure().isEmpty() ? path + QStringLiteral(": cannot paint the pages") : file.Failure();
            file.Cancel();
            return false;
        }
    }
    return file.Commit(error);
}

QImage RenderPage(const ReportDocument &document, int page, double dotsPerInch)
{
    // The paper is rounded to whole dots, so 12240 twips at 96 dpi gives 816 pixels. A page out of
    // range leaves the image white.
    const QSize size(qRound(document.paperSize.width() / TwipsPerInch * dotsPerInch),
                     qRound(document.paperSize.height() / TwipsPerInch * dotsPerInch));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, document, page, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace report
