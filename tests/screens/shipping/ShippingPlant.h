#pragma once

#include "EngineFixture.h"

#include "screens/shipping/ExpedicaoTrabalho.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Recordset;

// The demo plant on the test's engine, as vorta-db makes it: EXPED ships what EMBAL packed.
// "ENC 2026/6" is packed in part (wardrobes 1 of 2, chests of drawers 3 of 3), "ENC 2026/7"
// packed whole with its chest of drawers shipped, "ENC 2026/8" packed and shipped whole.
class ShippingPlant : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    qint32 Station(const char *code);
    qint32 Order(int n);
    qint32 Line(int order, const char *product);
    qint32 Item(int order, const char *product, qint32 station);
    QString State(int order, const char *product, qint32 station); // "Estado/QtFeito"
    int Count(const QString &sql, const QVariantList &values = {});
    // What a shipping write could change, as text.
    QString Snapshot();

    // The shipping screen's context on `cn` (the test's connection when null), with its
    // positions table made as the screen's load makes it.
    ContextoEcraExp Screen(int order, Connection *cn = nullptr);
    // The same for an order id on a connection of another thread (reads nothing through Db()).
    ContextoEcraExp ScreenFor(qint32 docId, Connection &cn) const;

    qint32 exped = 0, embal = 0;
    const QDate today {2026, 12, 14};
    static constexpr const char *Table = "Z_PTGR00000002";
};
