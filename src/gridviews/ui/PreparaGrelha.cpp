/*
 * Installs TextoCelula as the grid's cell formatter, so each cell's text comes from its value and
 * format.
 */
#include "PreparaGrelha.h"

#include "gridviews/TextoCelula.h"
#include "platform/grid/GridView.h"

void PreparaGrelha(GridView &grelha)
{
    grelha.SetFormatter([](const QVariant &value, const QString &format) { return TextoCelula(value, format); });
}
