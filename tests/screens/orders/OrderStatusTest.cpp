#include "DemoListFixture.h"

#include "screens/orders/ClsEncControlo.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The matrix cannot be made without its connection.
static_assert(!std::is_default_constructible_v<ClsEncControlo>);

class OrderStatus : public DemoListTest
{
protected:
    qint32 Encomenda(int numero)
    {
        return Db().Scalar("SELECT IdDocumento FROM Documento WHERE NumDocumento = ?", {numero}).toInt();
    }

    // "Designation: state at each station" per line, and the stations' titles.
    QStringList Matriz(ClsEncControlo &c, Connection &cn)
    {
        QStringList out;
        QStringList titulos;
        for (const auto &p : c.Postos())
            titulos << p.titulo;
        out << titulos.join(", ");
        Recordset r = cn.Query(c.GetSQL());
        for (r.MoveFirst(); !r.IsEOF(); r.MoveNext()) {
            QStringList estados;
            for (int i = 2; i < r.FieldCount(); ++i)
                estados << r.Text(i);
            out << r.Text("Designacao") + ": " + estados.join(" ");
        }
        return out;
    }
};

TEST_P(OrderStatus, EveryLineAtEveryStationOfItsRouteInRouteOrder)
{
    ClsEncControlo c(Db());
    ASSERT_TRUE(c.PrepararDados(Encomenda(1))) << c.Mensagem().toStdString();
    EXPECT_EQ(c.txtDocumento(), "ENC 2026/1");
    EXPECT_EQ(c.ClienteFinal(), "Hotel Miramar");
    EXPECT_EQ(c.DataEmissao(), "2026-11-30");
    // The wardrobe goes through TEMP, the chest through TEMPP: each holds -5 at the other.
    // Production ends at EMBAL: the shipping station is on no route.
    EXPECT_EQ(
        Matriz(c, Db()),
        (QStringList {QString::fromUtf8("Corte por Peças, Montagem de Posições, Têmpera, Têmpera - Peças, Embalagem"),
                      "Roupeiro 2 portas: 2 2 0 -5 -1", QString::fromUtf8("Cómoda 4 gavetas: 2 2 -5 0 -1")}));
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_TRUE(c.RemoverTabela());
}

TEST_P(OrderStatus, AMissingOrderOrRouteIsSaidAndNothingIsLeftOpen)
{
    ClsEncControlo c(Db());
    EXPECT_FALSE(c.PrepararDados(999999));
    EXPECT_EQ(c.Mensagem(), QString::fromUtf8("Documento não foi encontrado"));
    EXPECT_EQ(c.txtDocumento(), QString::fromUtf8("Documento não Existe"));
    Db().Execute("DELETE FROM WorkOrdem WHERE IdOrdem IN (SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = ?)",
                 {Encomenda(3)});
    EXPECT_FALSE(c.PrepararDados(Encomenda(3)));
    EXPECT_EQ(c.Mensagem(), QString::fromUtf8("Encomenda sem cuicuito de produção associado"));
    EXPECT_EQ(c.txtDocumento(), "ENC 2026/3");
    EXPECT_FALSE(Db().InTransaction());
}

// An order without its final client's row (the group lists show such orders) has its matrix;
// only the final client is not known.
TEST_P(OrderStatus, AnOrderWithoutItsFinalClientRowHasItsMatrix)
{
    Db().Execute("DELETE FROM U_Documento WHERE IdDocumento = ?", {Encomenda(1)});
    ClsEncControlo c(Db());
    ASSERT_TRUE(c.PrepararDados(Encomenda(1))) << c.Mensagem().toStdString();
    EXPECT_EQ(c.txtDocumento(), "ENC 2026/1");
    EXPECT_EQ(c.Cliente(), Db().Scalar("SELECT NomeCliente FROM Documento WHERE NumDocumento = 1").toString());
    EXPECT_EQ(c.ClienteFinal(), "N/D");
    EXPECT_EQ(c.DataEmissao(), "2026-11-30");
    EXPECT_EQ(Matriz(c, Db()).at(1), "Roupeiro 2 portas: 2 2 0 -5 -1");
    EXPECT_FALSE(Db().InTransaction());
}

// Two terminals of one operator build their matrices at once: each reads its own.
TEST_P(OrderStatus, EachConnectionHasItsOwnMatrix)
{
    Connection outra(ConnectionText());
    outra.Open();
    ClsEncControlo a(Db()), b(outra);
    ASSERT_TRUE(a.PrepararDados(Encomenda(1)));
    ASSERT_TRUE(b.PrepararDados(Encomenda(3)));
    EXPECT_EQ(Matriz(a, Db()).at(1), "Roupeiro 2 portas: 2 2 0 -5 -1");
    EXPECT_EQ(Matriz(b, outra).at(1).left(18), "Roupeiro 2 portas:");
    EXPECT_NE(Matriz(b, outra).at(1), Matriz(a, Db()).at(1));
    outra.Close();
}

VORTA_INSTANTIATE_ENGINES(OrderStatus);

} // namespace
