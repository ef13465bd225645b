#pragma once

#include <QString>

// PDF files made by the tests themselves.
namespace SamplePdf {

// `pages` A4 portrait pages, page n showing a large "n" (a dark block near its top-left
// corner, so that a turned page reads differently). Returns the path.
QString Write(const QString &path, int pages);
// A PDF whose content is encrypted under a password nobody types.
QString WriteLocked(const QString &path);

} // namespace SamplePdf
