#include "PecaPosPlant.h"

#include "screens/pieces/ListaPecaPosListas.h"

#include "platform/db/Recordset.h"

#include <QStringList>

namespace {

class PositionsListTest : public PecaPosPlant
{
protected:
    PedidoPosicoes At(qint32 station, qint16 type, bool final, OpcaoLista option = OpcaoLista::Tudo)
    {
        PedidoPosicoes p;
        p.tabela = QStringLiteral("Z_PTGR00000001");
        p.docId = enc1;
        p.tipo = type;
        p.idPosto = station;
        p.postoConcluir = final;
        p.opcao = option;
        return p;
    }
    // "position:description:state:done" of each row, in the list's order.
    QStringList Rows(Recordset r)
    {
        QStringList out;
        for (; !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(r.Text(QStringLiteral("Posicao")), r.Text(QStringLiteral("NomeProduto")),
                            r.Text(QStringLiteral("Estado")), r.Text(QStringLiteral("Qtfeito")));
        return out;
    }
};

// "product:state" of each row.
QStringList Products(Recordset r)
{
    QStringList out;
    for (; !r.IsEOF(); r.MoveNext())
        out << r.Text(QStringLiteral("CodProduto")) + QLatin1Char(':') + r.Text(QStringLiteral("Estado"));
    out.sort();
    return out;
}

// MONT has the wardrobe of "ENC 2026/1" done and its chest in line; the options split them.
TEST_P(PositionsListTest, TheOptionsSplitTheOrdersPositionsAtAStation)
{
    const QStringList all = Products(CarregarTabelaPosicoes(Db(), At(mont, 1, false)));
    EXPECT_TRUE(all.contains(QStringLiteral("ROUP2P:2"))) << all.join(u' ').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("COM4G:0"))) << all.join(u' ').toStdString();
    const QStringList missing = Products(CarregarTabelaPosicoes(Db(), At(mont, 1, false, OpcaoLista::EmFalta)));
    const QStringList done = Products(CarregarTabelaPosicoes(Db(), At(mont, 1, false, OpcaoLista::Executado)));
    EXPECT_TRUE(missing.contains(QStringLiteral("COM4G:0")));
    EXPECT_FALSE(missing.contains(QStringLiteral("ROUP2P:2")));
    EXPECT_TRUE(done.contains(QStringLiteral("ROUP2P:2")));
    EXPECT_EQ(missing.size() + done.size(), all.size());
}

// At a final station (EMBAL by its own flag) positions whose production orders are all still
// in production count as missing, never as done.
TEST_P(PositionsListTest, AtAFinalStationWorkStillInProductionIsMissing)
{
    const QStringList all = Products(CarregarTabelaPosicoes(Db(), At(embal, 3, true)));
    EXPECT_TRUE(all.contains(QStringLiteral("ROUP2P:-1"))) << all.join(u' ').toStdString();
    EXPECT_EQ(Products(CarregarTabelaPosicoes(Db(), At(embal, 3, true, OpcaoLista::EmFalta))), all);
    EXPECT_TRUE(Products(CarregarTabelaPosicoes(Db(), At(embal, 3, true, OpcaoLista::Executado))).isEmpty());
    // Another order of the plant: nothing of ENC 2026/1.
    PedidoPosicoes other = At(embal, 3, true);
    other.docId = enc2;
    const QStringList second = Products(CarregarTabelaPosicoes(Db(), other));
    EXPECT_EQ(second.size(), all.size());
}

VORTA_INSTANTIATE_ENGINES(PositionsListTest);

} // namespace
