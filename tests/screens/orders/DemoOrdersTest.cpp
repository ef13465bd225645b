#include "GroupListFixture.h"

#include "platform/db/Recordset.h"

namespace {

class DemoOrders : public DemoPlantTest
{
};

// The lists join an order to its extension row and its client as an ERP gives them; a demo
// order without them would drop out of the lists without a word. The orders are the demo's
// order series and whatever document the stations have work for.
TEST_P(DemoOrders, EveryOrderHasOneExtensionRowAndItsClient)
{
    Recordset r = Db().Query(QStringLiteral(
        "SELECT D.TxtNumDocumento, "
        "(SELECT COUNT(*) FROM U_Documento AS U WHERE U.IdDocumento = D.IdDocumento) AS Extensoes, "
        "(SELECT COUNT(*) FROM Cliente AS C WHERE C.IdEntidade = D.IdEntidade) AS Clientes "
        "FROM Documento AS D WHERE D.TxtNumDocumento LIKE 'ENC %' OR D.IdDocumento IN (SELECT IdDoc FROM WorkPeca) "
        "ORDER BY D.IdDocumento"));
    QStringList orders, lacking;
    for (; !r.IsEOF(); r.MoveNext()) {
        const QString order = r.Text(QStringLiteral("TxtNumDocumento"));
        orders << order;
        const qint64 extensions = r.Int(QStringLiteral("Extensoes"));
        if (extensions != 1)
            lacking << QStringLiteral("%1: %2 U_Documento rows").arg(order).arg(extensions);
        if (r.Int(QStringLiteral("Clientes")) == 0)
            lacking << order + QStringLiteral(": no Cliente row");
    }
    EXPECT_FALSE(orders.isEmpty());
    EXPECT_EQ(lacking, QStringList()) << orders.join(u',').toStdString();
}

} // namespace

VORTA_INSTANTIATE_ENGINES(DemoOrders);
