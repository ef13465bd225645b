// The processing ledger of the origin lines of one document.

#include "stock/clsProcessa.h"

#include <gtest/gtest.h>

namespace {

TEST(Processa, EntriesOfALineStayTogetherInOrder)
{
    clsProcessa p;
    p.InserirProcessamento(3, 10, 100, 2);
    p.InserirProcessamento(5, 11, 110, 1);
    EXPECT_TRUE(p.InserirProcessamento(3, 12, 120, 4));
    EXPECT_EQ(p.NumeroDocProcessados(3), 2);
    EXPECT_EQ(p.NumeroDocProcessados(5), 1);
    EXPECT_EQ(p.NumeroDocProcessados(4), 0);

    // The outputs start at -1 so that a lookup which writes nothing into them can be told apart
    // from one that does.
    qint32 doc = -1, lin = -1;
    double qt = -1;
    ASSERT_TRUE(p.DocumentoProcessado(3, 2, doc, lin, qt));
    EXPECT_EQ(doc, 12);
    EXPECT_EQ(lin, 120);
    EXPECT_EQ(qt, 4.0);

    // EliminarLinha drops every entry of the line and returns true. A second call finds nothing to
    // drop and returns false.
    EXPECT_TRUE(p.EliminarLinha(3));
    EXPECT_FALSE(p.EliminarLinha(3));
    EXPECT_FALSE(p.DocumentoProcessado(5, 2, doc, lin, qt));
    EXPECT_EQ(doc, 12) << "a missing entry leaves the outputs";
    ASSERT_TRUE(p.DocumentoProcessado(5, 1, doc, lin, qt));
    EXPECT_EQ(doc, 11);
    EXPECT_EQ(lin, 110);
    EXPECT_EQ(qt, 1.0);
}

TEST(Processa, InsertingBetweenLinesKeepsTheOthers)
{
    clsProcessa p;
    p.InserirProcessamento(1, 10, 100, 1);
    p.InserirProcessamento(2, 20, 200, 2);
    p.InserirProcessamento(1, 11, 101, 3); // goes between line 1 and line 2
    qint32 doc = 0, lin = 0;
    double qt = 0;
    ASSERT_TRUE(p.DocumentoProcessado(2, 1, doc, lin, qt));
    EXPECT_EQ(doc, 20);
    EXPECT_EQ(qt, 2.0);
    ASSERT_TRUE(p.DocumentoProcessado(1, 2, doc, lin, qt));
    EXPECT_EQ(doc, 11);
}

TEST(Processa, QuantityComesBackWithFourDecimals)
{
    clsProcessa p;
    // The quantity is stored as 1/3, and the test expects exactly the four-decimal value 0.3333
    // back.
    p.InserirProcessamento(1, 10, 100, 1.0 / 3.0);
    qint32 doc = 0, lin = 0;
    double qt = 0;
    ASSERT_TRUE(p.DocumentoProcessado(1, 1, doc, lin, qt));
    EXPECT_EQ(qt, 0.3333);
}

TEST(Processa, EmptiedLedgerHoldsNothing)
{
    clsProcessa p;
    p.InserirProcessamento(1, 10, 100, 1);
    p.InserirProcessamento(2, 10, 100, 1);
    // Limpar empties the ledger for every line at once.
    p.Limpar();
    EXPECT_EQ(p.NumeroDocProcessados(1), 0);
    EXPECT_EQ(p.NumeroDocProcessados(2), 0);
}

} // namespace
