#pragma once

#include "platform/report/ReportDefinition.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

// The pages a report run produced, as display lists in twips from the paper's top-left
// corner. Painting, printing and every export read these and nothing else, so what the
// preview shows is what prints and what is exported.
namespace report {

struct PageItem
{
    enum class Kind { Text, Line, Image, CheckBox };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text; // lines of a grown text are joined by line ends
    bool wrapped = false; // the text holds its lines; drawn as they are, never re-wrapped
    int angle = 0; // tenths of a degree, counter-clockwise
    QFont font;
    Align alignment = Align::Left;
    bool verticalCenter = false;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    bool opaque = false;
    Border border;
    QImage image; // an Image with none draws its border only
    SizeMode sizeMode = SizeMode::Zoom;
    PictureAlignment pictureAlignment = PictureAlignment::TopLeft;
    double lineWeight = 10; // twips
    bool checked = false;
    PageField pageField = PageField::None;
};

struct Page
{
    QList<PageItem> items;
};

struct ContentsEntry
{
    QString path; // "\"-separated levels, outermost first
    int page = 0; // counted from 0
};

struct ReportDocument
{
    QString caption;
    QSizeF paperSize; // twips
    QList<Page> pages;
    QList<ContentsEntry> contents;

    int PageCount() const { return int(pages.size()); }
    // The non-empty texts of a page, top to bottom and left to right.
    QStringList PageTexts(int page) const;
};

// Told the pages laid out so far while a report runs.
using PageReady = std::function<void(const ReportDocument &soFar)>;

// A report a viewer can show: it has a caption and makes its pages when run. Failures
// inside a run are the report's to report; Run() never throws.
class Report
{
public:
    virtual ~Report();
    virtual QString Caption() const = 0;
    virtual ReportDocument Run() = 0;
    // Run(), telling `pageReady` each page as it is finished; a report that makes its pages
    // all at once tells nothing.
    virtual ReportDocument RunShowingPages(const PageReady &pageReady);
};

} // namespace report
