#pragma once

#include "platform/report/ReportDocument.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QTransform;

namespace report {

// The box a text turned by `angle` tenths of a degree (counter-clockwise) is laid out in,
// centred on the origin, and the transform (may be null) that carries it onto `rect`: a
// quarter turn lays the text along the control's height, the box keeps the control's
// area.
QRectF TurnedTextBox(const QRectF &rect, int angle, QTransform *turn);

// Paints one page of a document into the target rectangle of any painter (screen, image,
// PDF writer, printer), the whole paper scaled to the rectangle's width.
void PaintPage(QPainter &painter, const ReportDocument &document, int page, const QRectF &target);

// Paints pages first..last (counted from 0, clamped to the document) on a paged device whose
// page size the caller has set to the document's paper with no margins, one page each;
// false when the device could not start or take a new page.
bool PaintPages(QPagedPaintDevice &device, const ReportDocument &document, int first, int last);

// Clamps pages first..last (-1: to the end, counted from 0) to the document. False with the
// reason in `error` (may be null), naming `path`, when no page is left: an export of an empty
// range writes nothing.
bool ExportRange(const ReportDocument &document, const QString &path, int *first, int *last, QString *error);

// Writes pages first..last (-1: to the end) as a PDF file; false with a reason in `error`
// (may be null) when the file cannot be written. The file is replaced only when complete.
bool WritePdf(const ReportDocument &document, const QString &path, int first = 0, int last = -1,
              QString *error = nullptr);

// The page as a picture at the given resolution, on white.
QImage RenderPage(const ReportDocument &document, int page, double dotsPerInch);

} // namespace report
