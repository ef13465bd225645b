#pragma once

// What a writer's document lines leave out of LinhaDocumento: the columns of the table's
// schema catalogue that the lines' INSERT does not name, and the columns it names that the
// catalogue lacks. A column added to the catalogue shows here until the line builder
// writes it or the writers' tests name it as left to its default.

#include "base/SchemaCatalogue.h"
#include "documents/DocumentSchema.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace LinhaDocumentoColunas {

struct Diferenca
{
    QSet<QString> porEscrever; // in the catalogue, not in the INSERT (lower case)
    QSet<QString> foraDoCatalogo; // in the INSERT, not in the catalogue (lower case)
};

// The first INSERT INTO LinhaDocumento among `statements` against the catalogue; an
// empty INSERT (none found) leaves every catalogue column unwritten.
inline Diferenca Compara(const QStringList &statements)
{
    static const QRegularExpression insercao(QStringLiteral("INSERT INTO LinhaDocumento \\(([^)]*)\\)"));
    QSet<QString> escritas;
    for (const QString &s : statements) {
        const QRegularExpressionMatch m = insercao.match(s);
        if (!m.hasMatch())
            continue;
        for (const QString &c : m.captured(1).split(QLatin1Char(',')))
            escritas.insert(c.trimmed().toLower());
        break;
    }
    SchemaCatalogue catalogue;
    AddDocumentTables(catalogue);
    QSet<QString> doCatalogo;
    for (const ColumnDef &c : catalogue.Find(QStringLiteral("LinhaDocumento"))->Columns())
        doCatalogo.insert(c.name.toLower());
    return {doCatalogo - escritas, escritas - doCatalogo};
}

// The catalogue's columns neither writer gives a value: the key, and what only the ERP's
// own programs fill.
inline QSet<QString> DeixadasAoPadrao()
{
    return {QStringLiteral("idlinhadoc"),         QStringLiteral("idasslinhadoc"), QStringLiteral("idccustolinhadoc"),
            QStringLiteral("custosadiclinhadoc"), QStringLiteral("qtasslinhadoc"), QStringLiteral("dtfimenclinhadoc")};
}

} // namespace LinhaDocumentoColunas
