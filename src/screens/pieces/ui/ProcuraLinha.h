#pragma once

#include <QString>
#include <QtGlobal>

class GridView;

// Makes current the first row of the grid whose column holds `valor` (the re-find of the
// piece and drawing lists after a load); false, and the current row left as it was, when
// no row does or `valor` is 0 or less.
bool ProcuraLinha(GridView &grelha, const QString &coluna, qint32 valor);
