#pragma once

#include "platform/pdf/PdfDocument.h"

#include <QScrollArea>

class QLabel;
class QPrinter;

// Shows one page of a PDF file at a time in a scrolling area: pages, zoom (a ratio, 1 =
// 100 % at 96 dots per inch; fitted to the width or the whole page, kept fitted as the view
// changes size), quarter turns, scroll positions, and printing of the whole document
// through the report painter on any printer (CUPS, or a PDF file).
//
// A file that cannot be shown leaves the view empty with the caller's message in it. Tells
// pageChanged (page counted from 1, page count) after every page move or open and
// zoomChanged after every zoom change. User-interface thread only.
class PdfView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr double MinZoom = 0.1;
    static constexpr double MaxZoom = 8.0;
    static constexpr double ZoomStep = 1.25;

    explicit PdfView(QWidget *parent = nullptr);
    ~PdfView() override;

    // Shows the file's first page at the current zoom; false (the view empty) with the reason
    // in Document().LastFailure().
    bool Open(const QString &path);
    void Close();
    const PdfDocument &Document() const { return m_doc; }
    // Shown in the empty view.
    void SetMessage(const QString &text);
    QString Message() const;

    int PageCount() const { return m_doc.PageCount(); }
    // Counted from 0.
    int CurrentPage() const { return m_page; }
    // False (nothing moves) for a page outside the document.
    bool SetCurrentPage(int page);
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();

    double Zoom() const { return m_zoom; }
    // Held to MinZoom..MaxZoom; ends any fitting.
    void SetZoom(double ratio);
    void ZoomIn();
    void ZoomOut();
    void ZoomToWidth();
    void ZoomToPage();
    // Quarter turns clockwise, 0 to 3.
    int Rotation() const { return m_turns; }
    void Rotate();
    // Draws the page again.
    void Redraw();

    int HorizontalPosition() const;
    void SetHorizontalPosition(int value);
    int VerticalPosition() const;
    void SetVerticalPosition(int value);
    int VerticalMaximum() const;

    // Prints pages first..last (counted from 0, -1: to the end; held to the document), each
    // fitted to the printer's page and drawn no finer than the paper needs, within the
    // screen's bound. False, with the reason for the operator in `why`, when nothing is open,
    // the printer cannot start or a page cannot be drawn (the job is then dropped: a blank
    // sheet never passes for a drawing).
    bool Print(QPrinter &printer, int first = 0, int last = -1, QString *why = nullptr) const;

    // The picture of the page shown (tests).
    QImage PageImage() const { return m_image; }

signals:
    void pageChanged(int page, int count);
    void zoomChanged(double ratio);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Fit { None, Width, Page };
    void ApplyFit();
    void Render();
    QSizeF TurnedPageInches() const;

    PdfDocument m_doc;
    QLabel *m_label = nullptr;
    QImage m_image;
    QString m_message;
    int m_page = 0;
    int m_turns = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::None;
};
