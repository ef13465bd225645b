/*
 * Scans UTF-16 code units for text that comes from outside. CleanExternalText drops control
 * characters other than tab, newline and carriage return, and DEL, and turns each unpaired
 * surrogate into U+FFFD. IsValidUtf16 only finds the first unpaired surrogate.
 */
#include "ExternalText.h"

namespace {

bool unwanted(char16_t u)
{
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
}

bool surrogate(char16_t u)
{
    // Matches the whole range 0xD800 to 0xDFFF, high and low halves alike.
    return (u & 0xF800) == 0xD800;
}

bool highSurrogate(char16_t u)
{
    return (u & 0xFC00) == 0xD800;
}

bool lowSurrogate(char16_t u)
{
    return (u & 0xFC00) == 0xDC00;
}

} // namespace

QString CleanExternalText(const QString &text)
{
    // Nearly every text is clean: it goes back shared, without a copy.
    const char16_t *const data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    qsizetype first = 0;
    for (; first < size; ++first) {
        const char16_t u = data[first];
        if (unwanted(u))
            break;
        if (surrogate(u)) {
            if (!highSurrogate(u) || first + 1 >= size || !lowSurrogate(data[first + 1]))
                break;
            ++first; // a whole pair
        }
    }
    // first stops at the first unit that needs work. Everything before it is copied in one append.
    if (first == size)
        return text;
    QString clean;
    clean.reserve(size);
    clean.append(text.constData(), first);
    for (qsizetype i = first; i < size; ++i) {
        const char16_t u = data[i];
        if (unwanted(u))
            continue;
        if (!surrogate(u)) {
            clean.append(QChar(u));
        } else if (highSurrogate(u) && i + 1 < size && lowSurrogate(data[i + 1])) {
            clean.append(QChar(u));
            clean.append(QChar(data[++i]));
        } else {
            clean.append(QChar(QChar::ReplacementCharacter));
        }
    }
    return clean;
}

bool IsValidUtf16(const QString &text, qsizetype *where)
{
    const char16_t *const data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = data[i];
        if (!surrogate(u))
            continue;
        if (highSurrogate(u) && i + 1 < size && lowSurrogate(data[i + 1])) {
            ++i;
            continue;
        }
        // `where` is written only on failure.
        if (where)
            *where = i;
        return false;
    }
    return true;
}
