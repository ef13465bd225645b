#pragma once

#include "platform/report/ReportDocument.h"

#include <QPageLayout>
#include <QWidget>

#include <memory>

class QPrinter;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class PageArea;

// Shows a report document: pages one under the other in a scrolling area, a contents pane
// built from the document's table of contents, zoom in percent (10 to 800) or by fit
// (ZoomPageWidth, ZoomWholePage), page moves and printing through the system's printers
// (CUPS) on the printer and copies it keeps. User-interface thread only.
class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ZoomPageWidth = -1;
    static constexpr int ZoomWholePage = -2;

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // Takes the pages to show, goes to the first page and tells documentComplete().
    void SetDocument(ReportDocument document);
    // Shows the pages of a document still being laid out, staying on the page shown; tells
    // nothing. SetDocument with the whole document follows.
    void ShowPages(ReportDocument soFar);
    const ReportDocument &Document() const;
    bool HasDocument() const;

    int PageCount() const;
    // Counted from 0; 0 for an empty document.
    int CurrentPage() const;
    // Refuses (false, nothing moves) a page outside the document.
    bool SetCurrentPage(int page);

    // A percentage from 10 to 800 (values outside are held to those bounds), or
    // ZoomPageWidth or ZoomWholePage; any other value below 10 reads as 10.
    void SetZoom(int zoom);
    int Zoom() const;
    // The percentage the pages are shown at: the zoom, or what the fit gives at the size the
    // pages have now.
    int EffectiveZoom() const;

    bool ContentsVisible() const;
    void SetContentsVisible(bool visible);

    // Prints pages first..last (counted from 0, -1: to the end) on the viewer's printer.
    bool Print(int first = 0, int last = -1);
    // Prints pages first..last (counted from 0, -1: to the end) `copies` times on the named
    // printer, which becomes the viewer's printer; false when the printer could not start.
    bool PrintOn(const QString &printerName, int copies, int first = 0, int last = -1);
    // The printer the viewer prints with (the system's default until changed).
    QPrinter &Printer();

    // The contents pane (for tests).
    QTreeWidget *ContentsTree() const;

signals:
    void documentComplete();
    void pageChanged(int page);

private:
    void FillContents();
    void OnContentsClicked(QTreeWidgetItem *item);

    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    PageArea *m_area = nullptr;
    std::unique_ptr<QPrinter> m_printer;
};

// Prints a document on a printer whose paper takes the document's page; pages first..last
// counted from 0 (-1: to the end). False when the printer could not start.
bool PrintDocument(const ReportDocument &document, QPrinter &printer, int first = 0, int last = -1);

} // namespace report
