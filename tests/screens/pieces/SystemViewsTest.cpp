/*
 * Checks that the system views of the piece and position screens name every column their lists
 * load, with the captions the operator reads. Each test builds the real lists from the demo
 * pieces, then passes their field names and the expected captions to ExpectSystemViewShows for
 * each form id.
 */
#include "DemoPieces.h"
#include "SystemViewReading.h"

#include "screens/pieces/ListaPecaPosListas.h"

namespace {

using SystemViewsOfThePieceScreens = DemoPiecesTest;

// Used both by the piece list forms and by the piece forms of every station type, so one caption
// set must hold for both.
const QList<QPair<QString, QString>> PieceCaptions = {{"CodPeca", "Peça"},  {"CodProduto", "Material"},
                                                      {"Qt", "Quant."},     {"QtFeito", "Feito"},
                                                      {"Estado", "Estado"}};

// The piece screen on an order and on a production group: its list carries every column of
// the piece lines.
TEST_P(SystemViewsOfThePieceScreens, NameEveryColumnOfThePieceListAndShowWhatTheOperatorReads)
{
    // The list is built first so that Ler reads the columns it really carries.
    ListaPecas::Construir(Db(), Terminal, Request(3, "CORTE"));
    const QStringList fields = ListaPecas::Ler(Db(), Terminal).FieldNames();
    for (qint32 idForm : {305003, 305004})
        ExpectSystemViewShows(Db(), idForm, fields, PieceCaptions);
}

// The position screen, at a station of every type: its positions and the pieces of one.
TEST_P(SystemViewsOfThePieceScreens, NameEveryColumnOfThePositionsAndTheirPieces)
{
    PedidoPosicoes posicoes;
    posicoes.tabela = QStringLiteral("Z_PTGR00000012");
    posicoes.docId = Order(1);
    posicoes.tipo = 1;
    posicoes.idPosto = Station("MONT");
    Recordset linhas = CarregarTabelaPosicoes(Db(), posicoes);
    // The pieces request takes the first position's IdLinha, so an empty positions table stops the
    // test here.
    ASSERT_FALSE(linhas.IsEOF());
    PedidoPecas pecas;
    pecas.tabela = QStringLiteral("Z_PTPE00000012");
    pecas.idLinha = linhas.Value(QStringLiteral("IdLinha")).toInt();
    pecas.tipo = 1;
    pecas.idPosto = posicoes.idPosto;
    const QStringList camposPecas = CarregarTabelaPecas(Db(), pecas).FieldNames();
    // Form ids follow the station type: types 0 to 3 map to 305029 to 305032 for positions and to
    // 305034 to 305037 for pieces.
    for (qint32 tipo = 0; tipo <= 3; ++tipo) {
        ExpectSystemViewShows(Db(), 305029 + tipo, linhas.FieldNames(),
                              {{"Posicao", "Posição"},
                               {"CodProduto", "Artigo"},
                               {"Notas", "Descritivo"},
                               {"QT", "Quant."},
                               {"Qtfeito", "Feito"},
                               {"Estado", "Estado"}});
        ExpectSystemViewShows(Db(), 305034 + tipo, camposPecas, PieceCaptions);
    }
}

VORTA_INSTANTIATE_ENGINES(SystemViewsOfThePieceScreens);

} // namespace
