#include "SystemPrinters.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr double TwipsPerPoint = 20.0;

} // namespace

QStringList SystemPrinters::Names() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::Default() const
{
    return QPrinterInfo::defaultPrinterName();
}

std::optional<Printers::Paper> SystemPrinters::PaperOf(const QString &name) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return std::nullopt;
    const QPageSize size = info.defaultPageSize();
    if (!size.isValid())
        return std::nullopt;
    // The driver's margins are known only to a printer object set on that paper.
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(size);
    printer.setPageOrientation(QPageLayout::Portrait);
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    const QSizeF points = size.size(QPageSize::Point);
    Paper p;
    p.paper = points * TwipsPerPoint;
    p.printable = QRectF(paint.topLeft() * TwipsPerPoint, paint.size() * TwipsPerPoint);
    return p;
}

void SelectPrinter(QPrinter &printer, const QString &name)
{
    const QString file = Printers::Current().OutputFile(name);
    if (file.isEmpty()) {
        // A printer that printed to a file before prints on the print system's printer now
        // (a PDF printer left without its file could never start again).
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
        return;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}
