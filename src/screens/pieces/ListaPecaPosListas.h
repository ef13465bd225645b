#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

class Connection;
class Recordset;
class cls2004MotorSQL;

// The two lists of the position work screen (frmListaPecaPos), below the user interface:
// the positions of an order (or production group) at a station and the piece lines of one
// position there. Each list is made into the terminal's scratch table (Z_PTGR / Z_PTPE + the
// terminal number), a temporary table of the screen's connection with a unique index, so
// that the production engine, given the same name, repeats its updates on it and the screen
// re-reads its rows after a write instead of building the list again.
//
// Every function throws DbError on a database failure (a lost connection included); the
// screen's loader shows it. The caller's connection must not be in a transaction.

// The filter option of the option pad.
enum class OpcaoLista : qint16 { Tudo = 0, EmFalta = 1, Executado = 2 };

// What the positions list is made of: the hand-over and the station (in twin mode the
// associated station's type, id and final flag), the pad's option and the stored view's
// filter (SQL over the list's columns, from the view controller; blank for none).
struct PedidoPosicoes
{
    QString tabela; // the terminal's positions table (plain name)
    qint32 docId = -1; // the order, or the production group in group mode
    bool grupo = false; // the hand-over is a production group
    bool mostraGrupo = false; // the terminal shows production groups
    qint16 tipo = 0; // station type
    qint32 idPosto = 0; // station id
    bool postoConcluir = false; // the station is a final station (its own flag)
    OpcaoLista opcao = OpcaoLista::Tudo;
    QString filtroVista;
};

// The pieces list of one position (IdLinha) at the station.
struct PedidoPecas
{
    QString tabela; // the terminal's pieces table (plain name)
    qint32 idLinha = 0; // the position's order line
    qint16 tipo = 0;
    qint32 idPosto = 0;
    OpcaoLista opcao = OpcaoLista::Tudo;
    QString filtroVista;
};

// The statements, for the loaders and for tests: the SELECT list and the rest (FROM on) of
// the query whose rows fill the table. The keys are the screen's own whole numbers, written
// in; a statement that makes a table takes no bound values on every engine (PostgreSQL
// prepares only plain queries).
struct ConsultaLista
{
    QString colunas;
    QString resto;
};
ConsultaLista ConsultaPosicoes(const cls2004MotorSQL &dialecto, const PedidoPosicoes &pedido);
ConsultaLista ConsultaPecas(const cls2004MotorSQL &dialecto, const PedidoPecas &pedido);

// Group mode of the positions list: a type-3 station of a terminal that shows groups,
// handed a production group.
bool ModoGrupo(const PedidoPosicoes &pedido);

// Builds the table anew from the query and indexes it ("key" + table, unique on `chave`).
// A position or piece line that would appear twice makes the index fail (DbError).
void RecriarTabelaTerminal(Connection &cn, const QString &tabela, const QString &chave, const ConsultaLista &consulta);

// CarregarPosicoes and CarregarPecas without the grid: the table made and its rows read.
Recordset CarregarTabelaPosicoes(Connection &cn, const PedidoPosicoes &pedido);
Recordset CarregarTabelaPecas(Connection &cn, const PedidoPecas &pedido);

// The rows of a terminal table as they are now (after the engine changed them): positions
// in position order, piece lines in their own order.
Recordset LerPosicoes(Connection &cn, const QString &tabela);
Recordset LerPecas(Connection &cn, const QString &tabela);

// The number of a grid text as the screen reads ids and states: the leading number, an
// empty or non-numeric text giving 0; rounded to a whole number.
qint32 NumeroDoTexto(const QString &texto);
