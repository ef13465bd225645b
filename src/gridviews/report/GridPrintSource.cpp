#include "gridviews/report/GridPrintSource.h"

const GridPrintValue *GridPrintColumn::Entry(qint64 v) const
{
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
