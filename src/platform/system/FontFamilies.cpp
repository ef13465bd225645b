#include "FontFamilies.h"

#include <QHash>

QString MetricFontFamily(const QString &family)
{
    static const QString sans = QStringLiteral("Liberation Sans");
    static const QString serif = QStringLiteral("Liberation Serif");
    static const QString mono = QStringLiteral("Liberation Mono");
    // The sans-serif screen fonts of the old forms have no metric twin: Liberation Sans is
    // the nearest, and a fixed choice keeps the pictures the same on every machine.
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), sans},
        {QStringLiteral("helvetica"), sans},
        {QStringLiteral("ms sans serif"), sans},
        {QStringLiteral("microsoft sans serif"), sans},
        {QStringLiteral("tahoma"), sans},
        {QStringLiteral("verdana"), sans},
        {QStringLiteral("sans serif"), sans},
        {QStringLiteral("sans-serif"), sans},
        {QStringLiteral("times new roman"), serif},
        {QStringLiteral("times"), serif},
        {QStringLiteral("ms serif"), serif},
        {QStringLiteral("courier new"), mono},
        {QStringLiteral("courier"), mono},
    };
    return map.value(family.trimmed().toLower(), family);
}
