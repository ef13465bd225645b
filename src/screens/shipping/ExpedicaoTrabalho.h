#pragma once

#include "screens/pieces/ListaPecaPosTrabalho.h"

#include "base/Currency.h"

#include <QString>
#include <QtGlobal>

class Connection;

// The writes and the rules of the shipping work screen (frmListaPecaExp), below the user
// interface. A shipping station ships what its packing station has packed: each write is
// one transaction on the screen's connection, committed only when the quantity shipped of
// every position it touched stays within the quantity packed, as the database holds it at
// that moment (the packing items are claimed first, so that a packing change of another
// terminal either comes before and is seen, or waits for the commit).

struct ContextoEcraExp
{
    ContextoEcraPecaPos base; // the screen's connection, tables, this station, the order
    qint32 idEmbalagem = 0; // the packing station
    qint16 tipoEmbalagem = 0;
};

// What PrepararExpedicao found.
enum class PreparacaoExp {
    JaPreparada, // this station had an item of every line the packing station has
    Copiada, // items of lines this station lacked were made from the packing station's
    SemEmbalagem // neither station has items of the order: nothing to ship here
};
// Gives this station its own item of every order line the packing station has and this
// station has not yet (Origem 2, Estado 0, QtFeito 0, the line's quantity), at every
// opening, so that a line packed after the first opening ships too. One transaction; on
// any failure it is rolled back whole and the error thrown (DbError).
PreparacaoExp PrepararExpedicao(Connection &cn, qint32 docId, qint32 idPosto, qint16 tipo, qint32 idEmbalagem);
// The statements PrepararExpedicao runs, in their order; each reads the order's items only
// (ItensDaEncomenda), however many items the stations have of other orders.
struct FrasesPreparacaoExp
{
    QString reclamaEmbalagem; // the packing station's items, claimed (a no-op UPDATE)
    QString reclamaProprios; // this station's, claimed
    QString copia; // the INSERT of the lines this station lacks
};
FrasesPreparacaoExp FrasesPrepararExpedicao(qint32 docId, qint32 idPosto, qint16 tipo, qint32 idEmbalagem);
// The information shown when the order has nothing at the packing station.
QString TextoSemEmbalagem();

// --- The choice of the EDITOR, EDITAR and TUDO keys.
enum class AccaoExp {
    Recusa, // show `mensagem`
    RegistarLinha, // the piece-line registration (a type-1 station; never reached)
    RegistarProduto, // the shipped quantity of the current position
    CorrigirFeitos, // the piece-line history (always "Linha sem registos associados!")
    CorrigirFeitosProduto, // the history of the current position (this station's shipping)
    ConcluirTudo, // every open position of this station (packing station of type 0 or 1)
    ConcluirEncomenda // every open position of this station, after the authorisation
};
struct EscolhaExp
{
    AccaoExp accao = AccaoExp::Recusa;
    QString mensagem;
};
// EDITOR: `estadoEmbalagem` is the hand-over's EmbalagemPostoStatus, `tipo` this station's.
EscolhaExp EscolhaRegistar(qint16 estadoEmbalagem, qint16 tipo);
// EDITAR: the shipped position's history, unless the packing station is pieces-only
// (type 0) and so packs no positions.
EscolhaExp EscolhaEditar(qint16 tipoEmbalagem);
// TUDO: by the packing station's type and state.
EscolhaExp EscolhaTudo(qint16 tipoEmbalagem, qint16 estadoEmbalagem);

// Before the number pad of RegistarProduto: the refusal text for the current position
// (shipping state 2 or more, nothing packed), or empty.
QString RecusaAntesDoRegisto(qint32 estado, Currency qtFeitoEmb);
// After the pad: empty when `qtFeito` + `quantidade` stays within `qtFeitoEmb`, else
// "Só pode dar como expedida a quantidade embalada".
QString RecusaQuantidade(Currency qtFeito, Currency quantidade, Currency qtFeitoEmb);
QString TextoQuantidadeEmbalada();

// GravarRegistoProduto: the simple registration of the position's item (stamps the shipping
// date, advances no route), operation 1 adds `quantidade`. A positive quantity is
// committed only within the packed quantity; a packing item annulled meanwhile packs
// nothing.
ResultadoTrabalho GravarRegistoExpedicao(const ContextoEcraExp &ctx, qint32 idLinha, qint32 idWPeca,
                                         Currency quantidade, qint16 operacao);

// ConcluirEncomenda and ConcluirTudo of the shipping screen: every open item of this
// station for the order gets what remains of it, up to what was packed for its line; a
// position with nothing more packed is left as it is. No stock is processed. Nothing to
// conclude: "Não existem Produtos para concluir.", nothing written.
ResultadoTrabalho ConcluirExpedicao(const ContextoEcraExp &ctx);
