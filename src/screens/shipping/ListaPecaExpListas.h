#pragma once

#include "screens/pieces/ListaPecaPosListas.h"

#include <QList>
#include <QPair>
#include <QString>

// The positions list of the shipping work screen (frmListaPecaExp): each position the
// packing station has for the order, with its packing state and packed quantity beside this
// station's shipping state, shipped quantity and shipping date. Made into the terminal's
// positions table (Z_PTGR + terminal number) as the position work screen makes it, so that
// the engine repeats its updates there. Database errors are thrown (DbError).
struct PedidoPosicoesExp
{
    QString tabela; // the terminal's positions table
    qint32 docId = 0; // the order
    qint16 tipo = 0; // this station
    qint32 idPosto = 0;
    qint16 tipoEmbalagem = 0; // its packing station
    qint32 idEmbalagem = 0;
    OpcaoLista opcao = OpcaoLista::Tudo; // on the shipping state: EM FALTA 0 and 1, EXECUTADO 1 and 2
    QString filtroVista;
};

// "<prefixo>IdDoc = <docId> AND <prefixo>IdWPT + 0 = <posto>": a station's items of one order,
// taken by the order (IX_WorkPeca_Doc) and the station only checked. Written as "+ 0" the
// station is no index's range, so that no server reads a station's whole history through its
// station indexes because statistics older than the station's rows promise it almost empty
// (a shipping station gathers years of shipped items; an order has a few hundred at most).
QString ItensDaEncomenda(const QString &prefixo, qint32 docId, qint32 posto);

// Columns: CodProduto, NomeProduto, NEnc, Posicao, QT, IdWPeca, Notas, IdLinha, IdDoc, Tipo,
// IdProd, IdWPT, Estado, Qtfeito, StatusOrdem, IdGLIN, StateEmb, DataExp, QtFeitoEmb (the
// packed quantity: the highest QtFeito of the packing station's items that are not annulled).
ConsultaLista ConsultaPosicoesExp(const cls2004MotorSQL &dialecto, const PedidoPosicoesExp &pedido);
Recordset CarregarTabelaPosicoesExp(Connection &cn, const PedidoPosicoesExp &pedido);

// Value lists: shipping state (Estado) 1 "Parcial", 2 "Expedida", 3 "Anulada"; packing
// state (StateEmb) 1 "PARCIAL", 2 "OK", 3 "Anulado"; -2 to 0 a blank.
QList<QPair<int, QString>> ValoresExpedicao();
QList<QPair<int, QString>> ValoresEmbalagem();
// The row style of a position by its shipping state: 1 "PARCIAL", 2 "CONCLUIDO", 3 "ANULADO",
// anything else (empty included) "ABERTO".
QString EstiloPosicaoExp(const QVariant &estado);
