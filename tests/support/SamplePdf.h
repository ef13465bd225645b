#pragma once

#include <QSizeF>
#include <QString>

// PDF files made by the tests themselves.
namespace SamplePdf {

// `pages` A4 portrait pages, page n showing a large "n" (a dark block near its top-left
// corner, so that a turned page reads differently). Returns the path.
QString Write(const QString &path, int pages);
// A PDF whose content is encrypted under a password nobody types.
QString WriteLocked(const QString &path);
// One page of `points` (1/72 inch) whose left half is black, the right half white.
QString WriteHalfDark(const QString &path, const QSizeF &points);
// Two pages listed, the second missing from the file: the first draws, the second cannot.
QString WriteDamaged(const QString &path);

} // namespace SamplePdf
