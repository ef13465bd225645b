#include "ExternalText.h"

#include <algorithm>

namespace {

bool unwanted(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
}

} // namespace

QString CleanExternalText(const QString &text)
{
    // Nearly every text is clean: it goes back shared, without a copy.
    const auto first = std::find_if(text.cbegin(), text.cend(), unwanted);
    if (first == text.cend())
        return text;
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (!unwanted(c))
            clean.append(c);
    return clean;
}
