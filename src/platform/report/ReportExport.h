#pragma once

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QStringList>

namespace report {

enum class ExportKind { Pdf, Excel, Html, Rtf, DelimitedText, PlainText };

// The kind named by an export key: "PDF", "EXCEL", "HTML", "RTF", "TXT" (";"-delimited
// text), "TXT2" (plain text), in any case; false for any other key.
bool ExportKindFromKey(const QString &key, ExportKind *kind);
// The usual file extension of a kind, with its dot (".pdf", ".xlsx", ...).
QString ExportExtension(ExportKind kind);

// The texts of a page arranged as rows of cells: items whose tops lie within a small
// distance make one row, cells left to right. Every export but PDF writes these.
QList<QStringList> PageRows(const ReportDocument &document, int page);

// Writes pages first..last (-1: to the end, counted from 0) in the given kind. False with a
// reason in `error` (may be null), naming the file, when the file cannot be written or the
// range holds no page (nothing is written then). Every kind writes as WriteWholeFile does:
// an existing file is replaced only by a complete one, a link is written through and a
// link to nothing is refused.
bool ExportDocument(const ReportDocument &document, ExportKind kind, const QString &path, int first = 0, int last = -1,
                    QString *error = nullptr);

} // namespace report
