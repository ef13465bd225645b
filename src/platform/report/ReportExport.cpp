/*
 * Exports a laid-out report document as PDF, a spreadsheet, HTML, RTF, ";"-delimited text or
 * column-aligned plain text. Every kind but PDF reads its pages through PageCells, which groups a
 * page's non-blank text items into rows by their tops and orders each row left to right. The
 * writers then differ only in how they join cells and end rows and pages. ExportDocument first
 * passes the page range through ExportRange, which may change it or refuse it, then picks a
 * writer; the text kinds and the spreadsheet end in WriteWholeFile.
 */
#include "platform/report/ReportExport.h"

#include "platform/report/ReportPainter.h"
#include "platform/system/SystemErrorText.h"
#include "platform/system/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace report {

namespace {

// Texts whose tops differ by less than this make one row (a third of a usual row).
constexpr double RowTolerance = 90.0;
// Plain text places a cell at its left edge counted in characters of this width.
constexpr double CharTwips = 100.0;

struct Cell
{
    double left;
    QString text;
};

// A row is opened by its first item, and later items join it while their top lies less than
// RowTolerance below that first top, not below the previous item's. With tops 0, 60 and 120, the
// first two share a row and 120 opens a new one, since 120 - 0 >= 90. The stable sorts keep page
// order among equal tops and equal lefts.
QList<QList<Cell>> PageCells(const ReportDocument &document, int page)
{
    QList<const PageItem *> texts;
    for (const PageItem &item : document.pages.at(page).items)
        if (item.kind == PageItem::Kind::Text && !item.text.trimmed().isEmpty())
            texts.append(&item);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PageItem *a, const PageItem *b) { return a->rect.top() < b->rect.top(); });
    QList<QList<Cell>> rows;
    double rowTop = 0;
    for (const PageItem *item : texts) {
        // rowTop is only read once a row exists, so its starting value never matters.
        if (rows.isEmpty() || item->rect.top() - rowTop >= RowTolerance) {
            rows.append(QList<Cell>());
            rowTop = item->rect.top();
        }
        rows.last().append({item->rect.left(), item->text});
    }
    for (QList<Cell> &row : rows)
        std::stable_sort(row.begin(), row.end(), [](const Cell &a, const Cell &b) { return a.left < b.left; });
    return rows;
}

QString HtmlEscape(const QString &s)
{
    return s.toHtmlEscaped();
}

// A field of the ";" text as spreadsheet programs read it: one that holds the separator, a
// quote or a line break goes between quotes, its quotes doubled.
QString DelimitedField(const QString &s)
{
    // For example, a;b becomes "a;b", and say "hi" becomes "say ""hi""".
    const auto special = [](QChar c) { return c == u';' || c == u'"' || c == u'\r' || c == u'\n'; };
    if (std::none_of(s.begin(), s.end(), special))
        return s;
    return u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString RtfEscape(const QString &s)
{
    QString out;
    for (const QChar c : s) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\' + QString(c);
        else if (c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    }
    return out;
}

// The rows of all pages in the range go one after another onto a single worksheet. A cell's column
// is its position in its row, not its left edge.
bool WriteXlsx(const ReportDocument &document, const QString &path, int first, int last, QString *error)
{
    // The library writes a file of its own; it goes to a temporary file, and its bytes then
    // replace the target as every other kind does, so that a full disk, a link and a failure
    // half way are handled alike.
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/vorta-export-XXXXXX.xlsx"));
    // errno is cleared so that the code read after a failure belongs to this call alone.
    errno = 0;
    if (!temp.open()) {
        const int systemError = errno;
        if (error)
            *error = temp.fileName() + QStringLiteral(": ") + SystemErrorText(systemError, temp);
        return false;
    }
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    // The file is closed so that the library can open it by name; the QTemporaryFile object still
    // owns it and removes it when it is destroyed.
    temp.close();
    errno = 0;
    lxw_workbook *book = workbook_new(tempName.constData());
    if (!book) {
        // The library says nothing of why; the system's reason, when it left one, does.
        const int systemError = errno;
        if (error)
            *error = path + QStringLiteral(": não foi possível criar a folha de cálculo") +
                (systemError ? QStringLiteral(" (") + SystemErrorText(systemError) + QLatin1Char(')') : QString());
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_row_t r = 0;
    for (int page = first; page <= last; ++page)
        for (const QList<Cell> &row : PageCells(document, page)) {
            lxw_col_t c = 0;
            for (const Cell &cell : row)
                worksheet_write_string(sheet, r, c++, cell.text.toUtf8().constData(), nullptr);
            ++r;
        }
    errno = 0;
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        // The library's own text is general ("error creating output xlsx file"); the
        // system's reason says what went wrong.
        const int systemError = errno;
        if (error)
            *error = path + QStringLiteral(": não foi possível gravar a folha de cálculo: ") +
                QString::fromUtf8(lxw_strerror(result)) +
                (systemError ? QStringLiteral(" (") + SystemErrorText(systemError) + QLatin1Char(')') : QString());
        return false;
    }
    // The library has closed its file, so the finished bytes are read back by name.
    QFile written(temp.fileName());
    errno = 0;
    if (!written.open(QIODevice::ReadOnly)) {
        const int systemError = errno;
        if (error)
            *error = temp.fileName() + QStringLiteral(": ") + SystemErrorText(systemError, written);
        return false;
    }
    return WriteWholeFile(path, written.readAll(), error);
}

} // namespace

// The key is trimmed and compared without case; when nothing matches, *kind is left unchanged and
// false is returned.
bool ExportKindFromKey(const QString &key, ExportKind *kind)
{
    static const QList<std::pair<QString, ExportKind>> keys = {
        {QStringLiteral("PDF"), ExportKind::Pdf},           {QStringLiteral("EXCEL"), ExportKind::Excel},
        {QStringLiteral("HTML"), ExportKind::Html},         {QStringLiteral("RTF"), ExportKind::Rtf},
        {QStringLiteral("TXT"), ExportKind::DelimitedText}, {QStringLiteral("TXT2"), ExportKind::PlainText}};
    for (const auto &[name, k] : keys)
        if (key.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            *kind = k;
            return true;
        }
    return false;
}

// Both text kinds share ".txt"; a value outside the enum gives an empty string.
QString ExportExtension(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Pdf: return QStringLiteral(".pdf");
    case ExportKind::Excel: return QStringLiteral(".xlsx");
    case ExportKind::Html: return QStringLiteral(".html");
    case ExportKind::Rtf: return QStringLiteral(".rtf");
    case ExportKind::DelimitedText:
    case ExportKind::PlainText: return QStringLiteral(".txt");
    }
    return {};
}

// Gives the same row grouping the exports use, as plain texts without their positions.
QList<QStringList> PageRows(const ReportDocument &document, int page)
{
    QList<QStringList> out;
    for (const QList<Cell> &row : PageCells(document, page)) {
        QStringList cells;
        for (const Cell &c : row)
            cells.append(c.text);
        out.append(cells);
    }
    return out;
}

bool ExportDocument(const ReportDocument &document, ExportKind kind, const QString &path, int first, int last,
                    QString *error)
{
    if (!ExportRange(document, path, &first, &last, error))
        return false;
    if (kind == ExportKind::Pdf)
        return WritePdf(document, path, first, last, error);
    if (kind == ExportKind::Excel)
        return WriteXlsx(document, path, first, last, error);

    QString out;
    if (kind == ExportKind::Html)
        out += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
            HtmlEscape(document.caption) + QStringLiteral("</title></head><body>\n");
    if (kind == ExportKind::Rtf)
        out += QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs16\n");
    for (int page = first; page <= last; ++page) {
        const QList<QList<Cell>> rows = PageCells(document, page);
        if (kind == ExportKind::Html)
            out += QStringLiteral("<table class=\"page\">\n");
        // Because each row is sorted, its first cell is its leftmost one, so this finds the page's
        // leftmost text. It stays at 1e9 only when there are no rows, and then it is never read.
        double leftmost = 1e9;
        for (const QList<Cell> &row : rows)
            if (!row.isEmpty())
                leftmost = std::min(leftmost, row.first().left);
        for (const QList<Cell> &row : rows) {
            QString line;
            for (int i = 0; i < row.size(); ++i) {
                const Cell &c = row.at(i);
                switch (kind) {
                case ExportKind::Html:
                    line += QStringLiteral("<td>") + HtmlEscape(c.text) + QStringLiteral("</td>");
                    break;
                case ExportKind::Rtf: line += (i ? QStringLiteral("\\tab ") : QString()) + RtfEscape(c.text); break;
                case ExportKind::DelimitedText:
                    line += (i ? QStringLiteral(";") : QString()) + DelimitedField(c.text);
                    break;
                default: {
                    // The cell's column counts characters from the page's leftmost text. With left
                    // 1500 and leftmost 300, (1500 - 300) / 100 gives 12, so the line is padded to
                    // 12 characters. When the line already reaches that column, a single space
                    // keeps the cells apart.
                    const int column = qRound((c.left - leftmost) / CharTwips);
                    if (line.size() < column)
                        line += QString(column - line.size(), u' ');
                    else if (!line.isEmpty())
                        line += u' ';
                    line += c.text;
                }
                }
            }
            if (kind == ExportKind::Html)
                out += QStringLiteral("<tr>") + line + QStringLiteral("</tr>\n");
            else if (kind == ExportKind::Rtf)
                out += line + QStringLiteral("\\par\n");
            else
                out += line + QStringLiteral("\r\n");
        }
        // HTML gets one table per page, while RTF and plain text put a page break between pages
        // but none after the last.
        if (kind == ExportKind::Html)
            out += QStringLiteral("</table>\n");
        else if (kind == ExportKind::Rtf && page < last)
            out += QStringLiteral("\\page\n");
        else if (kind == ExportKind::PlainText && page < last)
            out += QStringLiteral("\f\r\n");
    }
    if (kind == ExportKind::Html)
        out += QStringLiteral("</body></html>\n");
    if (kind == ExportKind::Rtf)
        out += QStringLiteral("}\n");
    // Every text kind is written as UTF-8, replacing the target file whole.
    return WriteWholeFile(path, out.toUtf8(), error);
}

} // namespace report
