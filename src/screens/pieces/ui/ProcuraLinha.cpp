/*
 * Scans the data rows from 1 upward and makes current the first whose column, read as an integer,
 * equals valor.
 */
#include "ProcuraLinha.h"

#include "platform/grid/GridView.h"

bool ProcuraLinha(GridView &grelha, const QString &coluna, qint32 valor)
{
    if (valor <= 0)
        return false;
    for (int r = 1; r <= grelha.DataRowCount(); ++r)
        if (grelha.ValueAt(r, coluna).toInt() == valor) {
            grelha.SetCurrentRow(r);
            return true;
        }
    return false;
}
