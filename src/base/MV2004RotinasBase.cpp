#include "MV2004RotinasBase.h"

#include "base/LeadingNumber.h"
#include "base/RegionalSettings.h"
#include "platform/db/ExternalText.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <exception>

namespace {

constexpr char16_t Apostrophe = u'\'';
constexpr char16_t AcuteAccent = u'\u00B4';

const QDate &zeroDate()
{
    static const QDate date(1899, 12, 30);
    return date;
}

// Every literal carries valid text: no control character and no lone surrogate, which
// SQLite would pair with the closing apostrophe (see CleanExternalText).
QString quoted(const QString &texto)
{
    return QChar(Apostrophe) + CleanExternalText(texto) + QChar(Apostrophe);
}

// A date part: the leading number rounded to a whole number, which has to fit the
// 16-bit integer the parts were always read into.
int datePart(const QString &text)
{
    const double value = Currency::RoundHalfEven(LeadingNumber(text));
    if (!(value >= -32768.0 && value <= 32767.0))
        throw RuntimeError::overflow();
    return int(value);
}

// Composes a date letting months and days outside their range carry into the
// neighbouring years and months, as the dates typed by operators always did.
QDate composeDate(int year, int month, int day)
{
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    const int months = year * 12 + (month - 1);
    const int carriedYear = months >= 0 ? months / 12 : (months - 11) / 12;
    const int carriedMonth = months - carriedYear * 12 + 1;
    // A 16-bit day count moves less than 90 years, so beyond these bounds the result
    // cannot land in 100..9999 (and year 0, which QDate lacks, is never built).
    if (carriedYear < 1 || carriedYear > 10100)
        throw RuntimeError::overflow();
    const QDate date = QDate(carriedYear, carriedMonth, 1).addDays(day - 1);
    if (date.year() < 100 || date.year() > 9999)
        throw RuntimeError::overflow();
    return date;
}

// Cutting and rounding to n places done on the ten-thousandths themselves: the same
// results as scaling through double for every value the callers handle, without the
// double's rounding noise and without failing on large values whose scaled form would
// leave the currency range.
Currency toPlaces(Currency valor, qint16 n, bool roundHalfUp)
{
    if (n >= 4)
        return valor;
    // Beyond 10^38 every divisor behaves alike: no currency value reaches half of it.
    const int exponent = std::min(4 - int(n), 38);
    __int128 divisor = 1;
    for (int i = 0; i < exponent; ++i)
        divisor *= 10;
    const __int128 raw = valor.raw();
    __int128 quotient = raw / divisor;
    if (raw % divisor != 0 && raw < 0)
        --quotient; // towards minus infinity
    const __int128 remainder = raw - quotient * divisor;
    if (roundHalfUp && 2 * remainder >= divisor)
        ++quotient;
    const __int128 result = quotient * divisor;
    if (result < std::numeric_limits<qint64>::min() || result > std::numeric_limits<qint64>::max())
        throw RuntimeError::overflow();
    return Currency::FromRaw(qint64(result));
}

} // namespace

QString TextoComoGravado(QString texto)
{
    texto.replace(Apostrophe, AcuteAccent);
    return texto;
}

QString TextoSQL(QString &texto)
{
    texto.replace(Apostrophe, AcuteAccent);
    return quoted(texto);
}

QString TextoSQL(const QString &texto)
{
    QString copy = texto;
    return TextoSQL(copy);
}

QString TextoSQLTamanho(QString texto, qint16 n)
{
    if (n <= 0)
        return quoted(QString());
    // A pair the cut would split goes whole: its half would reach the database as a
    // replacement character. A surrogate that was alone already becomes one (see quoted).
    if (texto.size() > n && texto.at(n - 1).isHighSurrogate() && texto.at(n).isLowSurrogate())
        --n;
    texto.truncate(n);
    return TextoSQL(texto);
}

QString RepoeApostrofos(QString &texto)
{
    texto.replace(AcuteAccent, Apostrophe);
    return texto;
}

QString RepoeApostrofos(const QString &texto)
{
    QString copy = texto;
    return RepoeApostrofos(copy);
}

QString DataSQL(const QDate &data)
{
    // The literal hyphens keep the text independent of the regional date separator.
    const QDate date = data.isValid() ? data : zeroDate();
    return quoted(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString DataSQL(const QDateTime &data)
{
    return DataSQL(data.date());
}

QString PontoDecimal(QString texto)
{
    const qsizetype comma = texto.indexOf(QLatin1Char(','));
    if (comma >= 0)
        texto[comma] = QLatin1Char('.');
    return texto;
}

Currency TextoParaValor(QString texto)
{
    return Currency(LeadingNumber(PontoDecimal(std::move(texto))));
}

Currency LerValorLocal(QString texto)
{
    try {
        const RegionalSettings regional = RegionalSettings::Current();
        // Machines have always been told apart by their decimal mark alone, the group
        // mark being the other of dot and comma ...
        const bool dotDecimal = regional.decimalMark == QLatin1Char('.');
        const QChar decimalMark = QLatin1Char(dotDecimal ? '.' : ',');
        const QChar groupMark = QLatin1Char(dotDecimal ? ',' : '.');
        texto.replace(groupMark, QLatin1Char(' '));
        // ... but a machine that groups with a blank of its own (pt_PT and fr_FR group
        // with no-break spaces) must read back the numbers it formatted itself.
        if (regional.groupMark != decimalMark && !regional.groupMark.isDigit())
            texto.replace(regional.groupMark, QLatin1Char(' '));
        const qsizetype decimal = texto.indexOf(decimalMark);
        if (decimal >= 0)
            texto[decimal] = QLatin1Char('.');
        return Currency(LeadingNumber(texto));
    } catch (const std::exception &) {
        return Currency();
    }
}

QDate TextoParaData(QString texto)
{
    if (texto.trimmed().isEmpty())
        texto = Clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
    // Fixed positions rather than "the last characters", so that a time of day after the
    // date ("2024-03-05 14:30:00") or a two-digit year ("05/03/24") still reads right.
    int year = 0;
    int month = 0;
    int day = 0;
    if (texto.size() >= 5 && texto.at(4) == QLatin1Char('-')) {
        year = datePart(texto.mid(0, 4));
        month = datePart(texto.mid(5, 2));
        day = datePart(texto.mid(8, 2));
    } else {
        day = datePart(texto.mid(0, 2));
        month = datePart(texto.mid(3, 2));
        year = datePart(texto.mid(6, 4));
    }
    return composeDate(year, month, day);
}

Currency TruncaValor(Currency valor, qint16 n)
{
    return toPlaces(valor, n, false);
}

Currency ArredondaValor(Currency valor, qint16 n)
{
    return toPlaces(valor, n, true);
}

QString FormataHora(const QTime &hora)
{
    const QTime time = hora.isValid() ? hora : QTime(0, 0);
    const auto twoDigits = [](int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    return twoDigits(time.hour()) + RegionalSettings::Current().timeSeparator + twoDigits(time.minute());
}

QString FormataHora(const QDateTime &data)
{
    return FormataHora(data.time());
}

qint16 NumeroDecimais(const QString &formato)
{
    // Only the placeholders count, so that a unit, a percent sign or a second section
    // ("0.00;(0.00)") after the decimals does not.
    const qsizetype dot = formato.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    qint16 places = 0;
    for (qsizetype i = dot + 1; i < formato.size() && places < std::numeric_limits<qint16>::max(); ++i) {
        const QChar c = formato.at(i);
        if (c != QLatin1Char('0') && c != QLatin1Char('#'))
            break;
        ++places;
    }
    return places;
}

QString RetiraEspacos(const QString &texto)
{
    QString result = texto;
    return result.remove(QLatin1Char(' '));
}

QDate DataGuardada(bool guardar, const QDate &data)
{
    static QDate kept = zeroDate();
    if (guardar)
        kept = data.isValid() ? data : zeroDate();
    return kept;
}
