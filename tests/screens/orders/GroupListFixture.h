#pragma once

#include "EngineFixture.h"

#include "screens/orders/ConsultaListaGrupos.h"

#include <QStringList>

// The demo plant on the test's engine, made as vorta-db makes it, with its stations' ids.
class DemoPlantTest : public EngineTest
{
protected:
    void SetUp() override;

    qint32 Post(const QString &code);
    // The rows of a list statement, one text per row of the named columns separated by
    // blanks, sorted.
    QStringList Rows(const QString &sql, const QVariantList &values, const QStringList &columns);

    qint32 corte = 0, mont = 0, embal = 0;
    // The day the lists count Dias to.
    const QDate today {2026, 12, 30};
};
