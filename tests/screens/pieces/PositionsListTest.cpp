#include "PecaPosPlant.h"

#include "screens/pieces/ListaPecaPosListas.h"

#include "platform/db/Recordset.h"

#include <QStringList>

#include <iostream>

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

TEST_P(PositionsListTest, Explore)
{
    Recordset r = CarregarTabelaPosicoes(Db(), At(mont, 1, false));
    for (; !r.IsEOF(); r.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < r.FieldCount(); ++c)
            cells << r.FieldNames().at(c) + QLatin1Char('=') + r.Text(c);
        std::cout << cells.join(u' ').toStdString() << std::endl;
    }
    Recordset e = CarregarTabelaPosicoes(Db(), At(embal, 3, true));
    for (; !e.IsEOF(); e.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < e.FieldCount(); ++c)
            cells << e.FieldNames().at(c) + QLatin1Char('=') + e.Text(c);
        std::cout << cells.join(u' ').toStdString() << std::endl;
    }
}

VORTA_INSTANTIATE_ENGINES(PositionsListTest);

} // namespace
