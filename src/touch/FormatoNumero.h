#pragma once

#include <QString>

struct RegionalSettings;

// Formats a number with a display pattern of the kind the ERP keeps in its configuration
// ("#,##0.00", "##0", "#,##0.000"), showing the marks of the given regional settings.
//
// Pattern characters:
// - "0" a digit that is always shown; "#" a digit shown only when significant.
// - "," among the integer placeholders: group the integer part by thousands.
// - "." the place of the decimal mark; the value is rounded (half away from zero, on the
//   value's 15 significant decimal digits, so 2.675 is 2.68) to the last placeholder after
//   it. Decimal "#" places drop trailing zeros; the mark itself is left out when no
//   decimal digit remains ("#.##" shows 5 as "5").
// - "%" multiplies by 100 and shows itself.
// - Up to three sections "positive;negative;zero". A negative value shown by the negative
//   section gets no minus sign of its own; otherwise a minus sign leads, unless the value
//   rounds to zero.
// - Text in double quotes, a character after "\" and any other character are shown as
//   they stand, before or after the digits (text between the placeholders goes after them).
// An empty pattern shows the value with up to 15 significant digits. Not finite values are
// shown as Qt writes them. A pure function; any thread may call it.
QString FormatoNumero(double valor, const QString &padrao, const RegionalSettings &regiao);

// The same with the regional settings in use (RegionalSettings::Current); user-interface
// thread only.
QString FormatoNumero(double valor, const QString &padrao);
