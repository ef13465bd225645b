// Numeric entry.
#include "WidgetPrompter.h"

#include <QInputDialog>

NumberAnswer WidgetPrompter::AskNumber(const NumberRequest &request)
{
    bool ok = false;
    const double v = QInputDialog::getDouble(nullptr, request.Titulo, request.Titulo, request.ValorIN.toDouble(), -1e9,
                                             1e9, request.UsoDecimal ? 4 : 0, &ok);
    NumberAnswer a;
    a.Valido = ok;
    if (ok)
        a.ValorOUT = Currency(v);
    return a;
}
