/*
 * Turns a grid's layout into the plain print description the report reads, and answers the
 * report's lookups in it. FromLayout walks the layout's columns once, copying each into a print
 * column, resolves group and sort keys to column indexes, converts both fonts and files the
 * pictures under normalised keys. Image normalises its key the same way, so a picture is found
 * whatever case or surrounding spaces its key is written with. The three lookups scan their list
 * and return the first match or null; the pointers point into this object's own lists.
 */
#include "gridviews/report/GridPrintSource.h"

#include "platform/grid/GridLayout.h"
#include "platform/system/FontFamilies.h"

namespace {

// Used on both insertion and lookup, so " logo" and "LOGO" name the same picture.
QString NormalKey(const QString &key)
{
    return key.trimmed().toUpper();
}

QFont Font(const GridFont &f)
{
    QFont font(MetricFontFamily(f.name));
    // A size of zero or less falls back to 8.25 points.
    font.setPointSizeF(f.size > 0 ? f.size : 8.25);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    return font;
}

} // namespace

GridPrintSource GridPrintSource::FromLayout(const GridLayout &layout, const QHash<QString, QImage> &images)
{
    GridPrintSource g;
    for (const GridColumnLayout &c : layout.columns) {
        GridPrintColumn p;
        p.index = c.index;
        p.position = c.position;
        p.visible = c.visible;
        p.width = c.width;
        p.caption = c.caption;
        p.dataField = c.dataField;
        // A Boolean column becomes 3 (check box) even when it also has icons; otherwise 1 marks a
        // value list shown by its pictures and 0 any other column.
        p.type = c.dataType == GridDataType::Boolean ? 3 : (c.valueListIcons ? 1 : 0);
        p.hasValueList = !c.valueList.isEmpty();
        for (const GridValueItem &v : c.valueList)
            p.valueList.append({v.text, v.value.toLongLong(), v.imageKey});
        p.format = c.format;
        p.groupFormat = c.groupFormat;
        p.totalFormat = c.totalFormat;
        p.groupPrefix = c.groupPrefix;
        p.headerAlignment = c.headerAlignment;
        p.textAlignment = c.textAlignment;
        p.totalFunction = c.totalFunction;
        p.sqlQualifier = c.sqlQualifier;
        g.columns.append(p);
    }
    auto keys = [&layout](const QList<GridSortKey> &from) {
        QList<GridPrintKey> out;
        for (const GridSortKey &k : from) {
            const GridColumnLayout *c = layout.ColumnOf(k);
            // A key whose column is found takes that column's index; otherwise the key's own
            // columnIndex is kept.
            out.append({c ? c->index : k.columnIndex, k.order});
        }
        return out;
    };
    g.groups = keys(layout.groups);
    g.sortKeys = keys(layout.sortKeys);
    g.rowHeight = layout.rowHeight;
    g.headerHeight = layout.headerHeight;
    g.dataFont = Font(layout.dataFont);
    g.headerFont = Font(layout.headerFont);
    g.gridLines = layout.gridLines;
    g.printerStrings = layout.print.printerStrings;
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        g.images.insert(NormalKey(it.key()), it.value());
    return g;
}

QImage GridPrintSource::Image(const QString &key) const
{
    return images.value(NormalKey(key));
}

const GridPrintValue *GridPrintColumn::Entry(qint64 v) const
{
    // With duplicate values the first entry in list order wins.
    for (const GridPrintValue &e : valueList)
        if (e.value == v)
            return &e;
    return nullptr;
}

const GridPrintColumn *GridPrintSource::ColumnByIndex(int index) const
{
    for (const GridPrintColumn &c : columns)
        if (c.index == index)
            return &c;
    return nullptr;
}

const GridPrintColumn *GridPrintSource::ColumnAtPosition(int position) const
{
    for (const GridPrintColumn &c : columns)
        if (c.position == position)
            return &c;
    return nullptr;
}
