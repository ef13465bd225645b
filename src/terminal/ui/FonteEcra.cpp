/*
 * Builds the screens' font: default family, scaled point size, bold optional.
 */
#include "FonteEcra.h"

#include "platform/ui/Twips.h"

QFont FonteEcra(double pontos, bool negrito)
{
    QFont f;
    f.setPointSizeF(Twips::FontPoints(pontos));
    f.setBold(negrito);
    return f;
}
