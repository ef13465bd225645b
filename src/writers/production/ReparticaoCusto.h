#pragma once

#include "base/Currency.h"

#include <QList>

struct LinhaProducao;

// Spreads the cost of a phase, T, over the lines of its produced goods. With T <= 0 every
// line gets price and value 0. Otherwise the cost goes by quantity when any line has a
// ValorBase of 0, else in proportion to ValorBase; prices are rounded to `casasPreco` and
// values to `casasValor` decimals (ArredondaValor: a half up), and the last line takes
// whatever the others left, so that the values add up to T exactly. Iliquido and Liquido
// of each line become its value. Throws RuntimeError 11 when a divisor is 0 (a sum of
// quantities of 0, or a line of quantity 0 in a spread by value).
void RepartirCustoFase(QList<LinhaProducao> &linhas, Currency T, qint16 casasPreco, qint16 casasValor);
