#include "LiteralNumero.h"

#include "MV2004RotinasBase.h"

namespace Literal {

QString Num(double v)
{
    // The ERP writes a number in its general form; a negative zero is a zero.
    if (v == 0)
        return QStringLiteral("0");
    return PontoDecimal(QString::number(v, 'g', 15));
}

} // namespace Literal
