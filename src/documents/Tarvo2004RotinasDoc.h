#pragma once

#include "base/Currency.h"

#include <QtGlobal>

class Connection;

// The money routines the document classes share (line calculation, VAT summary, general
// writer) and the volume count of a stored document. Pure functions apart from
// ContaVolumes; none of them catches anything: a currency overflow (RuntimeError 6) and
// any DbError reach the caller.

// The product of two money values held to four decimals: the exact product, a tie at the
// fifth decimal going to the even neighbour (the rule of every conversion to Currency).
Currency ProdutoMoeda(Currency a, Currency b);

// The value rounded to n decimals, a tie going to the even digit: how the writers round
// the totals in euros and how the older VAT recalculation reads an incidence.
Currency ArredondaPar(Currency valor, qint16 n);

// TotDocEuros of a document header, one formula for every writer: the total itself with
// a Euro base currency; with the Escudo (DadosEmpresa().MoedaBase() 1) the total / 200.482
// rounded to the cent, a tie going to the even digit.
Currency TotalEmEuros(Currency total);

// `taxa` per cent of `valor`, rounded once to `decimais` (0 to 4), a tie going to the even
// digit: a line's commission value. Exact, no double in between.
Currency PercentagemPar(Currency taxa, Currency valor, qint16 decimais);

// 0 when `zero` is set, else value x multiplier (held to four decimals) rounded half up
// (towards plus infinity) to `decimais`: the VAT of a line or group, taxable value x
// Currency(rate x 0.01), rounded once.
Currency ArredondaProduto(bool zero, Currency valor, Currency multiplicador, qint16 decimais);

// 0 when `zero` is set, else the VAT contained in a VAT-inclusive value at `taxa` (a
// fraction: 0.23 for 23 %): the value less Currency(value / (taxa + 1)), rounded half up to
// `decimais`. 10.00 at 0.23 contains 1.87.
Currency IvaIncluido(bool zero, Currency valor, double taxa, qint16 decimais);

// The shipping volumes of document `IdDocumento`, from the volume codes of its lines:
// every distinct ordinary code counts one, a line coded "U"/"u" one per unit of its
// quantity, a line coded "V" one and "V<n>" n (a code starting with "v" counts as "V", as
// the ERP's case-insensitive comparison classes it). Runs three queries on `db`.
Currency ContaVolumes(qint32 IdDocumento, Connection &db);
