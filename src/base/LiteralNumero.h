#pragma once

#include <QString>

namespace Literal {

// A quantity, value or price as the ERP's statements write it: up to 15 significant digits,
// "." as decimal mark, a negative zero as 0. Shared by the stock poster and the writers.
QString Num(double v);

} // namespace Literal
