/*
 * Exercises ClsPontoW's cut list. Gerardados(number) fills a table with the cut pieces of the
 * first phase of the EC customer orders with that number and returns SQL that the test then runs.
 * The fixture builds stock, document and production tables, the document types EC and ECF, and two
 * products (the edge one with an alternative code) and two pieces. Order, Phase and Cut build a
 * customer order, a production order with one phase, and its OrdemFase_In lines. Listing turns the
 * query result into pipe-separated rows that the tests compare.
 */
#include "EngineFixture.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "documents/DocumentSchema.h"
#include "production/ClsPontoW.h"
#include "production/ProductionSchema.h"
#include "stock/StockSchema.h"

#include "platform/db/Recordset.h"

#include <QStringList>

#include <type_traits>

namespace {

// The piece table cannot be made without its connection.
static_assert(!std::is_default_constructible_v<ClsPontoW>);

// Customer orders (type EC) with production orders whose first phase holds a cut list.
class PieceTableTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped engine has no database, so no schema or rows are made.
        if (IsSkipped())
            return;
        SchemaCatalogue catalogue;
        AddStockTables(catalogue);
        AddDocumentTables(catalogue);
        AddProductionTables(catalogue);
        catalogue.Create(Db(), cls2004MotorSQL::For(Db()));
        // Type ec is the document type the list reads; `other` (ECF) exists only to prove orders
        // of another type are left out.
        Db().Execute(QStringLiteral("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc) VALUES (?, 'EC')"), {ec});
        Db().Execute(QStringLiteral("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc) VALUES (?, 'ECF')"), {other});
        panel = Product(QStringLiteral("MDF19"), QStringLiteral("Painel MDF"), QString());
        // The edge has an alternative code in Obs4Produto, and the list shows that code (ORL-ALT)
        // with an empty designation.
        edge = Product(QStringLiteral("ORL22"), QStringLiteral("Orla"), QStringLiteral("ORL-ALT"));
        side = Piece(QStringLiteral("LAT"));
        top = Piece(QStringLiteral("TAMPO"));
    }

    qint32 Insert(const QString &sql, const QVariantList &values, const QString &key)
    {
        return qint32(Db().InsertReturningId(sql, values, key));
    }
    qint32 Product(const QString &ref, const QString &desc, const QVariant &alternative)
    {
        return Insert(QStringLiteral("INSERT INTO Produto (RefProduto, DescProduto, Obs4Produto) VALUES (?, ?, ?)"),
                      {ref, desc, alternative}, QStringLiteral("IdProduto"));
    }
    qint32 Piece(const QString &code)
    {
        return Insert(QStringLiteral("INSERT INTO TabPrdPeca (CodPeca, DescPeca) VALUES (?, ?)"), {code, code},
                      QStringLiteral("IdPeca"));
    }
    qint32 Order(qint32 type, int number, const QString &date = QStringLiteral("2026-01-04"))
    {
        return Insert(
            QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TxtNumDocumento, DataCarga, NomeCliente) "
                           "VALUES (?, ?, ?, ?, 'Cliente')"),
            {type, number, QStringLiteral("ENC %1").arg(number), date}, QStringLiteral("IdDocumento"));
    }
    // A production order of the customer order with phase `phaseNumber`; returns the phase.
    qint32 Phase(qint32 order, int phaseNumber = 1)
    {
        // TipoDestOrdem 2 with IdEntidade set to the customer order is what links the production
        // order back to the document.
        const qint32 op = Insert(
            QStringLiteral("INSERT INTO OrdemProducao (TipoDestOrdem, IdEntidade, EstadoOrdem) VALUES (2, ?, 1)"),
            {order}, QStringLiteral("IdOrdem"));
        return Insert(QStringLiteral("INSERT INTO OrdemFase (IdOrdem, NumFase, SituacaoFase) VALUES (?, ?, 1)"),
                      {op, phaseNumber}, QStringLiteral("IdFase"));
    }
    void Cut(qint32 phase, qint32 product, qint32 piece, double qt, double length, const QString &notes = QString(),
             int kind = 1)
    {
        // Width, height and the three t* values are fixed for every line. With tCFaseIn at 2 the
        // tests expect each listed cut length to be the length plus 2, for example 700 listed as
        // 702.
        Db().Execute(
            QStringLiteral("INSERT INTO OrdemFase_In (IdFase, IdProduto, IdPeca, TipoFaseIN, QtuFaseIN, CompFaseIn, "
                           "LargFaseIn, AltuFaseIn, tCFaseIn, tLFaseIn, tAFaseIn, ObsIN) "
                           "VALUES (?, ?, ?, ?, ?, ?, 400, 19, 2, 1, 0, ?)"),
            {phase, product, piece, kind, qt, length, notes});
    }

    // The listing of order `number` on `db` as "code|product|piece|qt|notes|cut length|week" rows, in its order.
    QStringList Listing(Connection &db, qint32 number)
    {
        // The generator must report no error and an empty message, or the rows read below mean
        // nothing.
        ClsPontoW lista(db);
        const QString sql = lista.Gerardados(number);
        EXPECT_EQ(lista.Erro(), 0);
        EXPECT_EQ(lista.Mensagem(), QString());
        Recordset r = db.Query(sql);
        QStringList rows;
        for (; !r.IsEOF(); r.MoveNext())
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                        .arg(r.Text(QStringLiteral("CodProduto")), r.Text(QStringLiteral("DesignProduto")),
                             r.Text(QStringLiteral("CodPeca")))
                        .arg(r.Text(QStringLiteral("Qt")).toDouble())
                        .arg(r.Text(QStringLiteral("Notas")))
                        .arg(r.Text(QStringLiteral("CorteComp")).toDouble())
                        .arg(r.Text(QStringLiteral("TxtNumDocumento")))
                        .arg(r.Text(QStringLiteral("Semana")).toInt());
        return rows;
    }

    const qint32 ec = 4, other = 5;
    qint32 panel = 0, edge = 0, side = 0, top = 0;
};

TEST_P(PieceTableTest, PiecesOfTheFirstPhaseAreSummedPerPieceNotesAndSize)
{
    // a and b are two production orders of the same customer order 7, each with a first phase.
    const qint32 order = Order(ec, 7);
    const qint32 a = Phase(order);
    const qint32 b = Phase(order);
    Cut(a, panel, side, 2, 700);
    // The side pieces with no notes, 2 in a and 3 in b, collapse into one row of 5.
    Cut(b, panel, side, 3, 700); // the same piece in another production order: added
    Cut(a, panel, side, 1, 700, QStringLiteral("veio vertical")); // other notes: a row of its own
    Cut(a, panel, top, 1, 1200);
    Cut(a, panel, top, 2, 500); // another size: a row of its own
    Cut(b, edge, side, 4, 300);
    // None of these is a cut-list piece of the order's first phase.
    Cut(Phase(order, 2), panel, top, 9, 900);
    Cut(a, panel, top, 9, 800, QString(), 3);
    Cut(a, panel, 0, 9, 800);
    Cut(Phase(Order(other, 7)), panel, top, 9, 900);

    // The unsorted rows are kept for the order check; sorted ones are compared as a set.
    const QStringList rows = Listing(Db(), 7);
    QStringList sorted = rows;
    sorted.sort();
    EXPECT_EQ(sorted,
              (QStringList {
                  QStringLiteral("MDF19|Painel MDF|LAT|1|veio vertical|702|ENC 7|2"),
                  QStringLiteral("MDF19|Painel MDF|LAT|5||702|ENC 7|2"),
                  QStringLiteral("MDF19|Painel MDF|TAMPO|1||1202|ENC 7|2"),
                  QStringLiteral("MDF19|Painel MDF|TAMPO|2||502|ENC 7|2"),
                  QStringLiteral("ORL-ALT||LAT|4||302|ENC 7|2"),
              }));
    // Products by description (the edge has an alternative code and no designation), then
    // by cut length. 4 January 2026 is the Sunday that opens week 2.
    QStringList sequence;
    // Each entry is the code and cut length, which is enough to see the ordering by description
    // and then length.
    for (const QString &row : rows)
        sequence << row.section(QLatin1Char('|'), 0, 0) + QLatin1Char(' ') + row.section(QLatin1Char('|'), 5, 5);
    EXPECT_EQ(sequence,
              (QStringList {QStringLiteral("ORL-ALT 302"), QStringLiteral("MDF19 502"), QStringLiteral("MDF19 702"),
                            QStringLiteral("MDF19 702"), QStringLiteral("MDF19 1202")}));
    // The summed rows are all that is left in the table.
    EXPECT_EQ(
        Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CTR <> 0").arg(ClsPontoW::NomeTabela(Db()))).toInt(),
        0);
}

TEST_P(PieceTableTest, TwoOrdersOfTypeECWithOneNumberBothFeedTheList)
{
    // Two EC orders share number 7 but carry different dates, so they list as separate rows with
    // weeks 2 and 53.
    Cut(Phase(Order(ec, 7)), panel, side, 2, 700);
    Cut(Phase(Order(ec, 7, QStringLiteral("2026-12-31"))), panel, side, 1, 700);
    QStringList rows = Listing(Db(), 7);
    rows.sort();
    EXPECT_EQ(rows,
              (QStringList {QStringLiteral("MDF19|Painel MDF|LAT|1||702|ENC 7|53"),
                            QStringLiteral("MDF19|Painel MDF|LAT|2||702|ENC 7|2")}));
}

TEST_P(PieceTableTest, AnOrderWithoutCutListGivesAnEmptyList)
{
    // An order with no cut lines and a number with no order both give an empty list without an
    // error.
    Phase(Order(ec, 5));
    EXPECT_EQ(Listing(Db(), 5), QStringList());
    EXPECT_EQ(Listing(Db(), 404), QStringList());
}

TEST_P(PieceTableTest, EachConnectionListsItsOwnOrder)
{
    Cut(Phase(Order(ec, 7)), panel, side, 2, 700);
    Cut(Phase(Order(ec, 8)), panel, top, 3, 900);
    // The second connection has its own table, so its listing must not disturb the rows the first
    // connection has generated.
    Connection second(ConnectionText());
    second.Open();

    ClsPontoW first(Db());
    qint32 seven = 7;
    // The first connection generates its SQL for order 7 before the second lists order 8.
    const QString sql = first.Gerardados(seven);
    // Another terminal lists another order before the first one reads its list.
    EXPECT_EQ(Listing(second, 8), QStringList {QStringLiteral("MDF19|Painel MDF|TAMPO|3||902|ENC 8|2")});
    // Only order 7's single LAT row is read back, so the second listing did not overwrite it.
    Recordset r = Db().Query(sql);
    ASSERT_FALSE(r.IsEOF());
    EXPECT_EQ(r.Text(QStringLiteral("CodPeca")), QStringLiteral("LAT"));
    r.MoveNext();
    EXPECT_TRUE(r.IsEOF());
    // `seven` is passed as a modifiable variable, and the check shows Gerardados left it at 7.
    EXPECT_EQ(seven, 7);
}

VORTA_INSTANTIATE_ENGINES(PieceTableTest);

} // namespace
