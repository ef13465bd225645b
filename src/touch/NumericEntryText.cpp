/*
 * Applies the keypad's typing rules to a text held by the caller. Each function answers whether it
 * changed the text.
 */
#include "NumericEntryText.h"

namespace NumericEntryText {

bool Type(QString &text, const QString &key, bool usoDecimal)
{
    if (key.isEmpty())
        return false;
    // Only the first character of the key counts; the rest is ignored.
    const QChar c = key.at(0);
    const bool point = c == QLatin1Char('.');
    if (point && !usoDecimal)
        return false;
    // At MaxLength characters every key is refused, backspace aside.
    if (text.size() >= MaxLength || (point && text.contains(QLatin1Char('.'))))
        return false;
    text += c;
    return true;
}

bool KeyDown(QString &text, int keyCode)
{
    if (keyCode != KeyBackspace || text.isEmpty())
        return false;
    text.chop(1);
    return true;
}

} // namespace NumericEntryText
