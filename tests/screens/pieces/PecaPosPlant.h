#pragma once

#include "EngineFixture.h"

#include <QDate>
#include <QString>

// The demo plant, made on the test's database through the system's own classes as
// vorta-db makes it, with the configuration loaded and an operator logged in (ANA). The
// demo's first order "ENC 2026/1" is cut and its wardrobe assembled: MONT (type 1) has its
// wardrobe done and its chest of drawers in line; EMBAL (type 3), the last step of its
// routes, has both waiting.
class PecaPosPlant : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    qint32 Station(const QString &code);
    qint32 Order(const QString &number);
    int Count(const QString &sql, const QVariantList &values = {});
    // Documents of a type, by its code.
    int Documents(const QString &code);
    // Every row of the tables a conclusion with production changes, as text.
    QString Snapshot();

    qint32 mont = 0, embal = 0;
    qint32 enc1 = 0, enc2 = 0;
    const QDate workDate {2026, 12, 15};
};
