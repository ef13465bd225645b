#include "admin/AdminTool.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/system/ProgramFolder.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The demo plant's orders are in production: the first station of each route has work in
// line, every later station of the routes has work waiting, and some is done.
TEST(DemoPlant, EveryStationOfTheRoutesHasWork)
{
    QTemporaryDir dir;
    QStringList out, err;
    AdminTool tool([&](const QString &s) { out << s; }, [&](const QString &s) { err << s; });
    ASSERT_EQ(tool.Run({QStringLiteral("init-demo"), dir.path()}), 0) << err.join(u'\n').toStdString();
    Connection db(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("plant.db")));
    db.Open();

    Recordset r = db.Query(QStringLiteral("SELECT P.CodWPT, SUM(CASE WHEN W.Estado = 0 THEN 1 ELSE 0 END) AS EmLinha, "
                                          "SUM(CASE WHEN W.Estado = -1 THEN 1 ELSE 0 END) AS Espera, "
                                          "SUM(CASE WHEN W.Estado IN (1, 2) THEN 1 ELSE 0 END) AS Feito "
                                          "FROM WorkPT AS P INNER JOIN (SELECT IdWPT, Estado FROM WorkPeca UNION ALL "
                                          "SELECT IdWPT, Estado FROM WorkPecaLinha) AS W "
                                          "ON P.IdWPT = W.IdWPT GROUP BY P.CodWPT ORDER BY P.CodWPT"));
    QStringList stations;
    for (; !r.IsEOF(); r.MoveNext())
        stations << QStringLiteral("%1 %2/%3/%4")
                        .arg(r.Text(QStringLiteral("CodWPT")), r.Text(QStringLiteral("EmLinha")),
                             r.Text(QStringLiteral("Espera")), r.Text(QStringLiteral("Feito")));
    // Five orders of a wardrobe (three cut pieces) and a chest (two), three sent whole and
    // two as one production group: CORTE sums each order's pieces; MONT and EMBAL, where
    // production ends, take each line with its pieces; TEMP the wardrobes and the handles
    // that have no production order; TEMPP the chest's pieces (in line / waiting / partly or wholly
    // done). The first two orders are cut, so MONT has them in line; the first is assembled
    // there, so TEMP has its wardrobe and, with the order's work, its handle in line, and
    // TEMPP its chest's pieces. The three shipping orders go through EMBAL alone: their six
    // positions packed (in part or whole) with their piece lines at the station. The shipping
    // station is on no route: it has only the copies its screen made of those, half of them
    // shipped.
    EXPECT_EQ(
        stations,
        (QStringList {QStringLiteral("CORTE 15/0/10"), QStringLiteral("EMBAL 6/35/6"), QStringLiteral("EXPED 3/0/3"),
                      QStringLiteral("MONT 12/21/2"), QStringLiteral("TEMP 2/8/0"), QStringLiteral("TEMPP 2/8/0")}));
    // Registering put the production orders of the first two orders (and of the three
    // shipping orders, packed) into production.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE EstadoOrdem = 3")).toInt(), 4 + 6);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrdemFase WHERE SituacaoFase = 2")).toInt(), 4 + 6);
    EXPECT_EQ(
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE StatusOrdem = 1 AND IdWPrio > 0")).toInt(),
        10 + 6);
    // The group's production orders carry it, and its pieces at CORTE form a piece group.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE IdGrupo > 0")).toInt(), 4);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(DISTINCT IdDoc) FROM WorkPecaLinha AS L INNER JOIN WorkPT AS P "
                                       "ON L.IdWPT = P.IdWPT WHERE P.CodWPT = 'CORTE' AND L.IdGrp > 0"))
                  .toInt(),
              2);
    ProgramFolder::SetPath({});
}

// The first registration of an order at CORTE puts its scheduled phases into production
// through the stock poster: the production orders go to 3 and their planned products
// count as in production in the finished-goods warehouse. The demo's third order is the
// one nothing was registered for yet.
TEST(DemoPlant, TheFirstPieceCutPutsTheOrdersPhasesIntoProduction)
{
    QTemporaryDir dir;
    QStringList out, err;
    AdminTool tool([&](const QString &s) { out << s; }, [&](const QString &s) { err << s; });
    ASSERT_EQ(tool.Run({QStringLiteral("init-demo"), dir.path()}), 0) << err.join(u'\n').toStdString();
    Connection db(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("plant.db")));
    db.Open();
    UserTarvo().setCODIGO(QStringLiteral("ANA"));
    DataTrabalho = QDate(2026, 12, 14);

    Recordset piece = db.Query(QStringLiteral(
        "SELECT L.IdWPecaLin, L.IdDoc, L.IdWPT FROM WorkPecaLinha AS L INNER JOIN WorkPT AS P ON L.IdWPT = P.IdWPT "
        "WHERE P.CodWPT = 'CORTE' AND L.IdGrp = 0 ORDER BY L.IdDoc DESC, L.IdWPecaLin"));
    ASSERT_FALSE(piece.IsEmpty());
    const qint32 order = qint32(piece.Int(QStringLiteral("IdDoc")));
    ClsProdItens engine(db, ContextoTrabalhoTerminal());
    {
        Transaction t(db);
        ASSERT_TRUE(engine.RegistarPecaPeca(0, 0, order, qint32(piece.Int(QStringLiteral("IdWPT"))),
                                            qint32(piece.Int(QStringLiteral("IdWPecaLin"))), 1, Currency(1.0), -1))
            << engine.Mensagem().toStdString();
        t.Commit();
    }
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE IdEntidade = ? AND EstadoOrdem = 3"),
                        {order})
                  .toInt(),
              2);
    // With the first two orders' phases, put into production by the demo's own work: 2 + 3 + 4
    // pieces of furniture; and the shipping orders' six phases, 5 + 3 + 2 pieces.
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM OrdemFase WHERE SituacaoFase = 2")).toInt(), 6 + 6);
    EXPECT_DOUBLE_EQ(
        db.Scalar(QStringLiteral("SELECT SUM(QtEmProdProduto) FROM ArmProd WHERE IdArmazem = 2")).toDouble(), 9 + 10);
    UserTarvo().setCODIGO({});
    ProgramFolder::SetPath({});
}

} // namespace
