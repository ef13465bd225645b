#include "DemoPieces.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace {

class PieceList : public DemoPiecesTest
{
};

// CORTE cuts each order's pieces summed per piece and size: "ENC 2026/2" is cut whole, "ENC
// 2026/3" waits untouched; their production orders are confirmed or in production.
TEST_P(PieceList, ShowsTheDemoOrdersLinesAtCorteWithTheirStates)
{
    ListaPecas::Construir(Db(), Terminal, Request(2, "CORTE"));
    EXPECT_EQ(
        Rows(ListaPecas::Ler(Db(), Terminal)),
        (QStringList {QStringLiteral("LAT 2 4 4 0"), QStringLiteral("LAT 2 4 4 0"), QStringLiteral("TAMPO 2 4 4 0"),
                      QStringLiteral("PORTA 2 8 8 0"), QStringLiteral("FRENTE 2 16 16 0")}));
    ListaPecas::Construir(Db(), Terminal, Request(3, "CORTE"));
    EXPECT_EQ(
        Rows(ListaPecas::Ler(Db(), Terminal)),
        (QStringList {QStringLiteral("LAT 0 6 0 0"), QStringLiteral("LAT 0 6 0 0"), QStringLiteral("TAMPO 0 6 0 0"),
                      QStringLiteral("PORTA 0 12 0 0"), QStringLiteral("FRENTE 0 24 0 0")}));

    // "EM FALTA" keeps the open lines, "EXECUTADO" the done and annulled ones.
    const std::tuple<int, qint16, int> options[] = {{2, 1, 0}, {2, 2, 5}, {3, 1, 5}, {3, 2, 0}};
    for (const auto &[order, option, rows] : options) {
        ListaPecas::Construir(Db(), Terminal, Request(order, "CORTE", option));
        EXPECT_EQ(ListaPecas::Ler(Db(), Terminal).RecordCount(), rows) << order << " " << option;
    }
}

TEST_P(PieceList, WritesTheMeasuresRightAlignedInFifteenCharacters)
{
    ListaPecas::Construir(Db(), Terminal, Request(2, "CORTE"));
    Recordset r = ListaPecas::Ler(Db(), Terminal);
    const QString pad = QStringLiteral("%1");
    auto m = [&](const char *v) { return pad.arg(QLatin1String(v), 15); };
    // The phase's measures, then the cut's (one millimetre longer, for the saw).
    EXPECT_EQ(r.Text(QStringLiteral("Medidas")),
              QStringLiteral("[ ") + m("800") + QStringLiteral(" | ") + m("450") + QStringLiteral(" | ") + m("19") +
                  QStringLiteral(" ] - [ ") + m("801") + QStringLiteral(" | ") + m("450") + QStringLiteral(" | ") +
                  m("19") + QStringLiteral(" ]"));
    EXPECT_EQ(r.Text(QStringLiteral("Barra")), QString(10, u' '));
    EXPECT_EQ(r.Text(QStringLiteral("CodProduto")), QStringLiteral("MDF19"));
}

// An order whose production orders lie in two production groups still lists each of its
// piece lines once (the state is one per order), so the unique index can be made.
TEST_P(PieceList, AnOrderWhoseProductionOrdersSpanGroupsListsEachLineOnce)
{
    const qint32 order = Order(2);
    Db().Execute(
        QStringLiteral("UPDATE OrdemProducao SET IdGrupo = IdOrdem WHERE IdEntidade = ? AND TipoDestOrdem = 2"),
        {order});
    ASSERT_EQ(
        Db().Scalar(QStringLiteral("SELECT COUNT(DISTINCT IdGrupo) FROM OrdemProducao WHERE IdEntidade = ?"), {order})
            .toInt(),
        2);
    ListaPecas::Construir(Db(), Terminal, Request(2, "CORTE"));
    EXPECT_EQ(ListaPecas::Ler(Db(), Terminal).RecordCount(), 5);
}

// A production order not yet confirmed or in production marks the whole order's lines.
TEST_P(PieceList, StatusOrdemIsOneWhenAProductionOrderOfTheOrderIsNeitherConfirmedNorInProduction)
{
    const qint32 order = Order(3);
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = 5 WHERE IdOrdem = "
                                "(SELECT MIN(IdOrdem) FROM OrdemProducao WHERE IdEntidade = ?)"),
                 {order});
    ListaPecas::Construir(Db(), Terminal, Request(3, "CORTE"));
    Recordset r = ListaPecas::Ler(Db(), Terminal);
    ASSERT_EQ(r.RecordCount(), 5);
    for (; !r.IsEOF(); r.MoveNext())
        EXPECT_EQ(r.Int(QStringLiteral("StatusOrdem")), 1);
}

// A production group lists the piece lines of the group, with each order's state taken
// within the group.
TEST_P(PieceList, AGroupListsItsPieceLines)
{
    const qint32 order = Order(3);
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdGrp = 7 WHERE IdDoc = ?"), {order});
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET IdGrupo = 7 WHERE IdEntidade = ?"), {order});
    PedidoListaPecas p = Request(3, "CORTE");
    p.DocID = 7;
    p.Grupo = true;
    ListaPecas::Construir(Db(), Terminal, p);
    EXPECT_EQ(
        Rows(ListaPecas::Ler(Db(), Terminal)),
        (QStringList {QStringLiteral("LAT 0 6 0 0"), QStringLiteral("LAT 0 6 0 0"), QStringLiteral("TAMPO 0 6 0 0"),
                      QStringLiteral("PORTA 0 12 0 0"), QStringLiteral("FRENTE 0 24 0 0")}));
}

// The view's filter and the option are both applied (filter first, then " AND ").
TEST_P(PieceList, AppliesTheViewFilterAndTheOptionTogether)
{
    PedidoListaPecas p = Request(3, "CORTE", 1);
    p.FiltroVista = QStringLiteral("(CodPeca = 'LAT')");
    EXPECT_TRUE(ListaPecas::SQLLista(cls2004MotorSQL::For(Db()), p, false)
                    .endsWith(QStringLiteral(" WHERE (CodPeca = 'LAT') AND  Estado IN (0, 1, -1) ")));
    ListaPecas::Construir(Db(), Terminal, p);
    EXPECT_EQ(Rows(ListaPecas::Ler(Db(), Terminal)),
              (QStringList {QStringLiteral("LAT 0 6 0 0"), QStringLiteral("LAT 0 6 0 0")}));
}

// Each connection has its own pieces table, whatever the terminal number: a second screen
// (or terminal) building the same name never sees or replaces the first's rows.
TEST_P(PieceList, EachConnectionHasItsOwnPiecesTable)
{
    ListaPecas::Construir(Db(), Terminal, Request(2, "CORTE"));
    Connection other(ConnectionText());
    other.Open();
    EXPECT_THROW(ListaPecas::Ler(other, Terminal), DbError);
    ListaPecas::Construir(other, Terminal, Request(2, "CORTE", 1));
    EXPECT_EQ(ListaPecas::Ler(other, Terminal).RecordCount(), 0);
    EXPECT_EQ(ListaPecas::Ler(Db(), Terminal).RecordCount(), 5);
    // A permanent table of the old name is left alone.
    Db().Execute(QStringLiteral("CREATE TABLE Z_PTPE00000077 (IdWPecaLin INTEGER)"));
    ListaPecas::Construir(Db(), 77, Request(2, "CORTE"));
    ListaPecas::Construir(Db(), 77, Request(2, "CORTE"));
    EXPECT_EQ(ListaPecas::Ler(Db(), 77).RecordCount(), 5);
}

TEST(PieceListNames, TheTablesNameHasTheTerminalNumberInEightDigits)
{
    EXPECT_EQ(ListaPecas::NomeTabela(7), QStringLiteral("Z_PTPE00000007"));
    EXPECT_EQ(ListaPecas::NomeTabela(70), QStringLiteral("Z_PTPE00000070"));
    EXPECT_EQ(ListaPecas::TextoEstado(-2), QStringLiteral("Aguarda "));
    EXPECT_EQ(ListaPecas::TextoEstado(2), QStringLiteral("Concluído"));
    EXPECT_EQ(ListaPecas::EstiloLinha(3), QStringLiteral("ANULADO"));
    EXPECT_EQ(ListaPecas::EstiloLinha(0), QStringLiteral("Default"));
}

VORTA_INSTANTIATE_ENGINES(PieceList);

} // namespace
