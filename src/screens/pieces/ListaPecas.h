#pragma once

#include <QString>
#include <QtGlobal>

class Connection;
class Recordset;
class cls2004MotorSQL;

// What the piece list of a type-0 station shows: the piece lines of one customer order, or
// of one production group, at one station.
struct PedidoListaPecas
{
    qint32 DocID = -1; // the order, or the production group when Grupo
    bool Grupo = false;
    qint32 IdWPT = 0; // the station
    qint16 OpcaoLista = 0; // 0 every line, 1 still to do (-1, 0, 1), 2 done or annulled (2, 3)
    QString FiltroVista; // the stored view's SQL condition over the list's columns; blank: none
};

// The piece list of the piece work screens: the terminal's scratch table "Z_PTPE" + the
// terminal number, made from the list query, bound to the grid and re-read after a write.
//
// The table is a temporary table of the connection ("#Z_PTPE..." on SQL Server): it goes
// with the connection, and two terminals (or two screens) never meet in it. The production
// engine repeats its piece-line updates on it (ClsProdItens::Copias::TabelaPecas with
// NomeNaLigacao), so a re-read shows a registration without running the query again.
//
// Every routine runs on the caller's connection and throws DbError on a database failure.
// User-interface thread only.
class ListaPecas
{
public:
    // "Z_PTPE" + the terminal number in at least eight digits (terminal 12: Z_PTPE00000012).
    static QString NomeTabela(qint32 numeroPosto);
    // The table's name in this connection's statements; what the engine's TabelaPecas takes.
    static QString NomeNaLigacao(const Connection &db, qint32 numeroPosto);

    // The state of every production order of the order (of each order of the group): one row
    // per order, StatusOrdem 0 when all are confirmed or in production (1, 3), else 1.
    static QString SQLEstadoOrdens(qint32 docId, bool grupo);
    // The list query (without the table it fills). `clienteFinal`: the plant has U_Documento.
    static QString SQLLista(const cls2004MotorSQL &motor, const PedidoListaPecas &pedido, bool clienteFinal);

    // Makes the table anew from the list query, with its unique index on IdWPecaLin.
    static void Construir(Connection &db, qint32 numeroPosto, const PedidoListaPecas &pedido);
    // The table's rows, in the order of their piece lines.
    static Recordset Ler(Connection &db, qint32 numeroPosto);

    // The state column's texts: -2 "Aguarda ", -1 and 0 " ", 1 "Parcial", 2 "Concluído",
    // 3 "Anulado"; any other value "".
    static QString TextoEstado(int estado);
    // The row style of a state: 1 "PARCIAL", 2 "CONCLUIDO", 3 "ANULADO", else "Default".
    static QString EstiloLinha(int estado);
};
