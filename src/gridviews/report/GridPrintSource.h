#pragma once

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <array>

class GridLayout;

// What the grid-view report reads of the grid whose view it prints: the columns in the
// grid's own terms, its group levels and sort keys, heights, fonts, grid lines, printer
// strings and pictures. The grid fills it from its layout; the report reads nothing else
// of the grid. Plain value types.

struct GridPrintValue
{
    QString text;
    qint64 value = 0;
    QString imageKey;
};

struct GridPrintColumn
{
    int index = 0; // 1-based place in the grid's column list
    int position = 0; // 1-based display position
    bool visible = true;
    double width = 1200; // twips
    QString caption;
    QString dataField;
    int type = 0; // 3 check box; 1 a value-list column shown by its pictures only
    bool hasValueList = false;
    QList<GridPrintValue> valueList;
    QString format; // value format
    QString groupFormat; // format of the value in a group header
    QString totalFormat;
    QString groupPrefix;
    int headerAlignment = 0; // 0 left, 1 centre, 2 right
    int textAlignment = 0;
    int totalFunction = 0; // 0 none, 1 count, 2 sum, 3 average, 4 minimum, 5 maximum, 7 distinct count
    QString sqlQualifier; // table alias, parenthesised expression, "-" or blank

    // The value-list entry of a value; null when the list has none.
    const GridPrintValue *Entry(qint64 value) const;
};

struct GridPrintKey
{
    int columnIndex = 0;
    int order = 1; // 1 ascending, -1 descending
};

struct GridPrintSource
{
    QList<GridPrintColumn> columns;
    QList<GridPrintKey> groups; // level order, outermost first
    QList<GridPrintKey> sortKeys;
    double rowHeight = 285;
    double headerHeight = 285;
    QFont dataFont;
    QFont headerFont;
    int gridLines = -1; // -1 all, 0 none, 1 vertical, 2 horizontal
    // 1 centred title, 2 print options (40 characters of "0"/"1"), 3 right-hand title.
    std::array<QString, 3> printerStrings;
    QHash<QString, QImage> images; // the grid's pictures by key, trimmed and upper case

    // What the report reads of a grid's layout; `images` are the grid's pictures by key.
    static GridPrintSource FromLayout(const GridLayout &layout, const QHash<QString, QImage> &images = {});
    // The picture of a value-list entry's key (any case); null when there is none.
    QImage Image(const QString &key) const;

    const GridPrintColumn *ColumnByIndex(int index) const;
    // Null when no column stands at that display position.
    const GridPrintColumn *ColumnAtPosition(int position) const;
};

// Everything else the report takes from the running terminal.
struct GridReportContext
{
    QString connectionString; // the data source's connection
    QString sql; // the printed list's SQL, as the list ran it
    QString empresa; // company name of the page header
    QString programa; // application name of the page footer
    QString fabricante; // second identification line of the page footer
    QString ano; // title constant ![A]
    QString nomeMoeda; // title constant ![M]
    QString utilizador; // title constant ![U]
    QDate dataTrabalho; // issue date and title constant ![D]
    QDateTime agora; // title constants ![S] and ![H]
    QMarginsF margens {1440, 1440, 1440, 1440}; // left, top, right, bottom, twips
    QString impressoraPadrao; // the system's default printer
    QPageSize papel = QPageSize(QPageSize::A4);
};
