#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class Recordset;

// A run-time report definition in the manner of a banded report designer: sections that
// print top to bottom, controls placed in each section, group levels over an ordered data
// source, summaries and a page-number block. Every position and size is in twips
// (1440 a inch, 20 a point). The engine (ReportEngine) turns a definition and its rows into
// pages; nothing here knows what the report is about.
namespace report {

enum class ControlKind { Label, Field, CheckBox, Image, Line };

// The values a designer stores: 0 left, 1 right, 2 centre.
enum class Align { Left = 0, Right = 1, Center = 2 };

enum class SummaryType { None = 0, GrandTotal = 1, PageTotal = 2, SubTotal = 3 };
// Codes as a designer stores them (0 sum ... 11 distinct count). Variances and deviations
// come as samples (n - 1) and as whole populations (P).
enum class SummaryFunc {
    Sum = 0,
    Average = 1,
    Count = 2,
    Minimum = 3,
    Maximum = 4,
    Variance = 5,
    VarianceP = 6,
    StdDev = 7,
    StdDevP = 8,
    DistinctSum = 9,
    DistinctCount = 11
};
// Whether a summary runs on past the break that would reset it: None and Group reset a
// subtotal at its group's break, All never resets it (a running total over the report).
enum class SummaryRunning { None = 0, Group = 1, All = 2 };

// How a picture fills its control, as a designer stores it: at its own size, cut at the
// control's edges (Clip); to the control's size (Stretch); as large as the control lets it
// while keeping its proportions (Zoom).
enum class SizeMode { Clip = 0, Stretch = 1, Zoom = 2 };
// Where a picture lies in its control when it does not fill it, as a designer stores it.
enum class PictureAlignment { TopLeft = 0, TopRight = 1, Center = 2, BottomLeft = 3, BottomRight = 4 };

// A field that shows the running page number or, once the last page is known, the count.
enum class PageField { None, PageNumber, PageCount };

struct BorderLine
{
    Qt::PenStyle style = Qt::NoPen;
    QColor color = Qt::black;
    bool operator==(const BorderLine &) const = default;
};

struct Border
{
    BorderLine top, bottom, left, right;
    bool IsEmpty() const;
    bool operator==(const Border &) const = default;
};

// The designer's default font: Arial 8 regular.
QFont DefaultFont();

struct Control
{
    QString name;
    ControlKind kind = ControlKind::Label;
    QRectF rect; // relative to the section's top-left corner
    QLineF line; // Line controls only (x1, y1, x2, y2)
    QString text; // caption of a label; a field's text for the occurrence
    QString dataField; // field of the data source bound to a Field or CheckBox
    QString outputFormat; // display pattern for bound values and summaries
    QFont font = DefaultFont();
    Align alignment = Align::Left;
    bool verticalCenter = false;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    bool opaque = false; // paints backColor behind the text
    Border border;
    bool visible = true;
    QVariant tag;
    int angle = 0; // Label and Field texts turned counter-clockwise, in tenths of a degree
    QImage picture; // Image controls
    SizeMode sizeMode = SizeMode::Zoom; // Image controls
    PictureAlignment pictureAlignment = PictureAlignment::TopLeft; // Image controls
    double lineWeight = 10; // Line controls: the thickness in twips
    bool checked = false; // CheckBox controls, from the bound value
    SummaryType summaryType = SummaryType::None;
    SummaryFunc summaryFunc = SummaryFunc::Sum;
    int summaryGroup = -1; // group level (0 outermost) that resets a subtotal
    SummaryRunning summaryRunning = SummaryRunning::None;
    PageField pageField = PageField::None;
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

// The designer's codes: the order in which a multi-column detail fills its columns.
enum class ColumnDirection { DownAcross = 0, AcrossDown = 1 };
// What a group keeps on one page: nothing, its header with the first detail, or the whole
// group (when the group fits on a page at all).
enum class GroupKeepTogether { None = 0, FirstDetail = 1, All = 2 };
// The designer's codes: where a group header prints again while its group goes on: at the
// top of every following page, of every column of the detail (the first column of a page
// included), or both.
enum class GroupRepeat { None = 0, OnPage = 1, OnColumn = 2, All = 3 };

struct Section;

// Handed to a section's format handler before each occurrence is printed. Bound fields
// already hold the occurrence's values; the handler may change any control of the section
// (what it sets stays set for later occurrences).
struct FormatEvent
{
    Section &section;
    const Recordset &data;
    int row = 0; // row the occurrence is bound to
    bool repeated = false; // a group header printed again on a following page
    int page = 0; // page (from 1) the occurrence prints on
    // Adds a table-of-contents entry, a "\"-separated path, tied to this page.
    std::function<void(const QString &path)> addContents;
};

struct Section
{
    QString name;
    SectionKind kind = SectionKind::Detail;
    double height = 0;
    bool visible = true;
    QList<Control> controls;

    // Group headers: the data field whose change starts a new group (empty: the level is
    // not used), where the header prints again while its group goes on, and what of the
    // group is kept on one page (measured with the heights its growing sections take).
    QString groupField;
    GroupRepeat repeat = GroupRepeat::None;
    GroupKeepTogether groupKeepTogether = GroupKeepTogether::None;
    // The section that follows prints over the header, from the header's own top.
    bool underlayNext = false;
    // Every section that flows (all but the page header and footer): a page break before
    // and after each occurrence.
    bool newPageBefore = false;
    bool newPageAfter = false;

    // Texts of a growing section wrap at their control's width and the control, and with
    // it the occurrence, grows to hold every line. A grown occurrence that does not fit the
    // room left is split between text lines onto the next page, unless it is kept together
    // and fits a page of its own; a section that did not grow moves whole to the next page.
    bool canGrow = false;
    bool keepTogether = false;

    // The detail: its columns across the design print width, their spacing in twips and
    // the order in which they fill. Group headers and footers with `columnLayout` flow in
    // those columns too; every other section spans the page below all the columns.
    int columnCount = 1;
    ColumnDirection columnDirection = ColumnDirection::DownAcross;
    double columnSpacing = 0;
    bool columnLayout = false;
    // Sections in the columns: move to the next column before / after each occurrence.
    bool newColumnBefore = false;
    bool newColumnAfter = false;

    std::function<void(FormatEvent &)> onFormat;

    // Null when the section has no control of that name (exact match).
    Control *Find(const QString &controlName);
    const Control *Find(const QString &controlName) const;
    // Appends a control and answers it (valid until the next append).
    Control &Add(const Control &control);
};

// Collects the values of one summary control over its range (a group or the report).
class SummaryAccumulator
{
public:
    virtual ~SummaryAccumulator();
    virtual void Add(const QVariant &value) = 0;
    virtual QVariant Result() const = 0;
    virtual void Reset() = 0;
};

// Double arithmetic; null values are skipped, texts are read in the C locale (texts that
// are not numbers count for Count and DistinctCount only).
std::unique_ptr<SummaryAccumulator> MakeDefaultAccumulator(SummaryFunc func);

// Text sizes in twips for growing sections. The default asks the font of the twips
// conversion the painter uses, so what was measured is what prints.
struct TextMeasure
{
    std::function<double(const QString &text, const QFont &font)> width;
    std::function<double(const QFont &font)> lineHeight;
};
TextMeasure FontTextMeasure();

// The lines `text` takes at `width` twips: broken at blanks, a word longer than the width
// at the character that no longer fits; the text's own line ends are kept. Never empty.
QStringList WrapText(const QString &text, const QFont &font, double width, const TextMeasure &measure);

// A font of the given one, sized in twips (20 a point) as the painter draws it.
QFont TwipsFont(const QFont &font);

struct GroupLevel
{
    // A level's sections know their kind from the start: the columns tell them from the detail.
    GroupLevel()
    {
        header.kind = SectionKind::GroupHeader;
        footer.kind = SectionKind::GroupFooter;
    }
    Section header;
    Section footer;
};

class ReportDefinition
{
public:
    ReportDefinition();

    QString caption;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    bool landscape = false;
    QMarginsF margins = QMarginsF(1440, 1440, 1440, 1440); // left, top, right, bottom
    // The design print width, until the paper and margins give one (PrintWidth()).
    double designPrintWidth = 10350;

    Section reportHeader;
    Section pageHeader;
    std::vector<GroupLevel> groups; // level 0 is the outermost
    Section detail;
    Section pageFooter;
    Section reportFooter;

    // Turns a bound value or a summary result into a field's text; the default prints
    // the value's plain text and ignores the pattern.
    std::function<QString(const QVariant &value, const QString &pattern)> formatter;
    // Makes the accumulator of a summary control; the default is MakeDefaultAccumulator.
    std::function<std::unique_ptr<SummaryAccumulator>(const Control &)> accumulatorFactory;
    // How growing sections measure their texts.
    TextMeasure textMeasure = FontTextMeasure();

    // Paper size in twips, after the orientation.
    QSizeF PaperSize() const;
    // Paper width less the left and right margins.
    double PrintWidth() const;
    // Null when no section has that name.
    Section *FindSection(const QString &sectionName);
    // Every section in print order (headers outer to inner, footers inner to outer).
    QList<Section *> Sections();
};

} // namespace report
