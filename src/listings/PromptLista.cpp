/*
 * Splits a list prompt definition into items by walking it two semicolons at a time. The text
 * before the first ";" becomes the item text, and the part up to the next ";" (or to the end)
 * becomes its number.
 */
#include "PromptLista.h"

#include "base/LeadingNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

QList<ItemLista> PreencherLista(const QString &definicao)
{
    QList<ItemLista> itens;
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype p1 = definicao.indexOf(QLatin1Char(';'), inicio);
        if (p1 < 0)
            return itens;
        const qsizetype p2 = definicao.indexOf(QLatin1Char(';'), p1 + 1);
        const QString parte = p2 < 0 ? definicao.mid(p1 + 1) : definicao.mid(p1 + 1, p2 - p1 - 1);
        double v = 0;
        try {
            v = LeadingNumber(parte);
        } catch (...) {
            // An entry without a number: 0.
            v = 0;
        }
        qint32 n = 0;
        // A non-finite value stays 0. Clamping before the cast keeps an out-of-range value, such
        // as 1e12, at the qint32 limit instead of overflowing.
        if (std::isfinite(v))
            n = static_cast<qint32>(std::clamp(std::nearbyint(v), double(std::numeric_limits<qint32>::min()),
                                               double(std::numeric_limits<qint32>::max())));
        itens.append({definicao.mid(inicio, p1 - inicio).trimmed(), n});
        if (p2 < 0)
            return itens;
        inicio = p2 + 1;
    }
}
