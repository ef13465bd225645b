#pragma once

#include "base/Currency.h"

#include <QString>
#include <QtGlobal>

class Connection;
struct ContextoTrabalho;
class Recordset;

// Whose registration history the correction dialog shows and reverses.
struct PedidoHistorico
{
    qint32 TipoTab = 0; // 0 a piece line's history (WorkHist.TipoWHT 0), 1 a position's (1)
    qint32 TabID = 0; // the piece line (IdWPecaLin) or the position item (IdWPeca)
    qint32 TopPecaID = 0; // pieces: the position item the line belongs to
    qint32 GrpID = 0; // pieces: the line's production group
    qint32 DocID = 0; // the order
    qint32 WptID = 0; // the station
    qint32 LinID = 0; // positions: the order line
    bool Especial = false; // positions: a shipping station (the simple registration)
    // The caller's list tables on its connection, which the engine keeps up to date; empty
    // for none.
    QString TabelaPecas;
    QString TabelaProduto;
};

// One history entry as the dialog's list shows it.
struct EntradaHistorico
{
    qint32 IdWHT = 0;
    Currency QtWHT;
    qint16 OpWHT = 0; // 1 a quantity registered, 0 an annulment
};

// The registration history of a piece line or a position at a station (WorkHist), newest
// first, and the reversal of one entry through the production engine in one transaction on
// the caller's connection. Database failures are thrown (DbError), with nothing written.
// User-interface thread only.
class HistoricoPecas
{
public:
    enum class Resultado { Nada, Revertido, Recusado };

    // IdWHT, OpWHT, QtWHT, Controlodata, ControloUser, ControloHora of the item, newest first.
    static QString SQLHistorico(const PedidoHistorico &pedido);
    static Recordset Ler(Connection &db, const PedidoHistorico &pedido);

    // Reverses the entry: a quantity is taken off again (the entry and the item's
    // annulments go), an annulment reopens the item, a registration of 0 is taken away.
    // Nada for no entry (id 0 or less); Recusado with the engine's text in `mensagem`,
    // everything rolled back: among others ClsProdItens::TextoJaExpedido() outside the
    // shipping station, for a reversal that would leave more of the position shipped than
    // done. An entry the reversal adds is `contexto`'s operator's.
    static Resultado Reverter(Connection &db, const ContextoTrabalho &contexto, const PedidoHistorico &pedido,
                              const EntradaHistorico &entrada, QString &mensagem);
};
