/*
 * Seeds the demo plant on each test's engine and reads it back as text. SetUp installs the full
 * catalogue as the dialect, seeds the data, then looks up the three stations' ids by code, so the
 * seeding must come before those lookups.
 */
#include "GroupListFixture.h"

#include "admin/Catalogue.h"
#include "base/SchemaCatalogue.h"
#include "platform/db/Recordset.h"

#include <algorithm>

void DemoPlantTest::SetUp()
{
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    UseGlobalDialect([](SchemaCatalogue &c) { c = FullCatalogue(); });
    SeedDemoPlant(Db());
    corte = Post(QStringLiteral("CORTE"));
    mont = Post(QStringLiteral("MONT"));
    embal = Post(QStringLiteral("EMBAL"));
}

qint32 DemoPlantTest::Post(const QString &code)
{
    return Db().Scalar(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {code}).toInt();
}

QStringList DemoPlantTest::Rows(const QString &sql, const QVariantList &values, const QStringList &columns)
{
    QStringList out;
    Recordset r = Db().Query(sql, values);
    for (; !r.IsEOF(); r.MoveNext()) {
        QStringList row;
        for (const QString &c : columns)
            row << r.Text(c).trimmed();
        out << row.join(u' ').trimmed();
    }
    // Sorting makes list comparisons independent of the order in which each engine returns its
    // rows.
    std::sort(out.begin(), out.end());
    return out;
}
