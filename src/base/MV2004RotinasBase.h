#pragma once

// The shared routines of the module MV2004RotinasBase. They are free routines, called
// from every subsystem by their own names; each section below is implemented in the
// source file it names.

#include "base/Currency.h"

#include <QDate>
#include <QString>

class QDateTime;
class QTime;

// ---------------------------------------------------------------------------------------
// SQL literals, numbers and dates (MV2004RotinasBase.cpp)
//
// Text literals: every "'" becomes "´" (U+00B4) and the text is wrapped in "'"; an
// apostrophe is never doubled. Date literals are 'yyyy-MM-dd'. Numbers go into SQL with
// a dot as decimal mark. None of the literal routines can fail.
// ---------------------------------------------------------------------------------------

// The text as the literal routines store it, without the apostrophes around it: every "'"
// becomes "´". For values bound as parameters that must reach the database exactly as
// TextoSQL would have written them.
QString TextoComoGravado(QString texto);

// Replaces every "'" of the caller's variable by "´" (the variable keeps the
// replacement) and returns it wrapped in "'". The literal carries valid text only: control
// characters other than tab and line breaks are dropped, and a lone UTF-16 surrogate
// becomes U+FFFD (CleanExternalText); the caller's variable keeps them.
QString TextoSQL(QString &texto);
// The same literal for an expression or a constant: nothing of the caller's changes.
QString TextoSQL(const QString &texto);

// The first n characters of the text (none when n is 0 or negative) as a text literal.
// A surrogate pair is never cut in half, so the result may hold n - 1 characters.
QString TextoSQLTamanho(QString texto, qint16 n);

// Replaces every "´" of the caller's variable by "'" (the variable keeps the
// replacement) and returns it, not wrapped.
QString RepoeApostrofos(QString &texto);
QString RepoeApostrofos(const QString &texto);

// 'yyyy-MM-dd'; the time of day is never written. An invalid (empty) date is the zero
// date, '1899-12-30'.
QString DataSQL(const QDate &data);
QString DataSQL(const QDateTime &data);

// The text with its first comma turned into a dot.
QString PontoDecimal(QString texto);

// The first comma becomes a dot, then the leading number of the text is read
// (see LeadingNumber) and rounded to currency. "1.234,56" reads as 1.234.
// Throws RuntimeError::overflow() when the number is beyond the currency range.
Currency TextoParaValor(QString texto);

// Reads a number written with the regional decimal mark and group marks
// ("1.234,56" on a comma machine, "1,234.56" on a dot machine). Never throws: anything
// unreadable or out of range gives 0.
Currency LerValorLocal(QString texto);

// Reads "yyyy-MM-dd" (year first, told by a "-" in fifth position) or "dd?MM?yyyy"
// (day first, any separators); anything after the tenth character, such as a time of
// day, is ignored. Each part is a leading number rounded to a whole number. Months and
// days outside their range carry into the neighbouring years and months ("2024-02-30"
// is 1 March 2024); years 0 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
// An empty or blank text gives Clock::Today().
// Throws RuntimeError::overflow() when a part is beyond 16 bits or the date falls
// outside the years 100 to 9999.
QDate TextoParaData(QString texto);

// The value cut down (towards minus infinity) to n decimal places: -1.231 at 2 places
// is -1.24. Throws RuntimeError::overflow() only if the result leaves the currency range.
//
// Both routines work on the exact ten-thousandths. For n from 0 to 3 that is what the
// ERP's own steps give (value x 10^n, taken to four places, cut or rounded, divided back).
// For a negative n the ERP's steps take value x 10^n to four places before cutting or
// rounding, which loses the last digits and gives results such as TruncaValor(19.9999, -1)
// = 20 and ArredondaValor(14.9999, -1) = 20; here they are the exact 10 and 10. For n of
// 4 or more the value is returned unchanged, where the ERP's steps overflowed for large
// values (10^n times the value leaving the currency range).
Currency TruncaValor(Currency valor, qint16 n);

// The value rounded to n decimal places, a half going towards plus infinity: 2.345 is
// 2.35, -2.345 is -2.34. n may be negative (tens, hundreds...): see TruncaValor for how
// those differ from the ERP's steps. Throws RuntimeError::overflow() only if the result
// leaves the currency range.
Currency ArredondaValor(Currency valor, qint16 n);

// "hh:mm", 00 to 23 hours, with the regional time separator. An invalid time is
// midnight.
QString FormataHora(const QDateTime &data);
QString FormataHora(const QTime &hora);

// How many decimal places a display format such as "#,##0.00" shows: the digit
// placeholders ("0" and "#") that follow its first dot; 0 when it has no dot.
qint16 NumeroDecimais(const QString &formato);

// The text without its space characters (code 32); other blanks stay.
QString RetiraEspacos(const QString &texto);

// The issue date kept for the running program: when guardar is true, first keeps data
// (an invalid date keeps the zero date); always returns the kept date, which starts as
// the zero date, 30 December 1899.
QDate DataGuardada(bool guardar, const QDate &data = QDate());

// The module's other sections: messages and the error log, connection strings and probes.
#include "MV2004RotinasBaseLigacao.h"
#include "MV2004RotinasBaseMensagens.h"
#include "MV2004RotinasBaseFormatos.h"
#include "MV2004RotinasBaseFicheiros.h"
