#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class Connection;
class Recordset;
class cls2004MotorSQL;

// The shipping order list (frmListaEncExp) below the screen: the orders its packing station
// has, with their state there and what this station has shipped of them, the order lookup
// of GOENC, and the state texts and row styles. Portable through the dialect; nothing here
// shows a window; database errors are thrown (DbError).

// The option pad's subsets: not yet wholly shipped here, or wholly shipped.
enum class SubconjuntoExp : int { Posto = 0, Expedidas = 1 };

struct FiltroListaEncExp
{
    qint32 idPosto = 0; // this shipping station (clsCfgVorta.ID)
    qint32 idEmbalagem = 0; // its packing station (EmbalagemPostoID)
    qint16 tipoEmbalagem = 3; // and that station's type (1 and 3 count piece lines)
    SubconjuntoExp subconjunto = SubconjuntoExp::Posto;
    bool juntaPostoLinha = false;
    qint32 diasVisiveis = 10;
    QString filtroVista; // the view's condition (SQL of the literal routines); blank for none
    qint16 tipoPesquisa = 0; // 0 none, 1 client, 2 or more final client
    QString pesquisa; // as typed
    qint16 tipoDt = 0; // 0 none, 1 issue date, 2 load date; both days included
    QDate dataInferior;
    QDate dataSuperior;
    QDate hoje; // invalid: the server's date
    // The orders the list can show, read ahead (LeCandidatasEncExp) and written into the
    // statement; unset: the statement looks them up itself.
    std::optional<QList<qint64>> candidatas;
};

// Reads ahead the orders the list can show into `filtro.candidatas` (needs `filtro.hoje`):
// on every engine the list is then led by those orders through the indexes, whatever the
// planner believes of the tables. Left unset when there are more than a list reads one by one,
// or when the ways of finding them (open production orders, recent ends, ...) give
// MaxLinhasCandidatasEncExp rows together: each way reads at most that many.
constexpr int MaxLinhasCandidatasEncExp = 5000;
void LeCandidatasEncExp(Connection &cn, FiltroListaEncExp &filtro, const cls2004MotorSQL &motor);

// The list SQL, one self-contained text (the listings receive it as parameter 7). Columns:
// IdDoc, MyState, Designacao, DataX, Semana, Cliente, Numero, ClienteFinal, IdWPrio,
// CodWPrio, DescWPrio, NumWPrio, StatusOrdem, DtEndOrdem, Dias, IdGlin, DataEmissao,
// CodEntidade, Atraso, DiasMod, Modificada, StateExp, DtExpedida, VerCorLetra.
QString SQLListaEncExp(const FiltroListaEncExp &filtro, const cls2004MotorSQL &motor);

// Runs the list; a view condition the engine refuses is left out (`vistaRecusada`).
Recordset ExecutaListaEncExp(Connection &cn, const FiltroListaEncExp &filtro, const cls2004MotorSQL &motor,
                             QString &sql, bool &vistaRecusada);

// The list reads WorkPeca.DataExp, which a database made before it lacks: adds the column,
// as the schema defines it, when it is missing. Its own step, outside any transaction (an
// ALTER does not mix with the work of a transaction on every engine). True when it added
// it; database errors are thrown (DbError).
bool AcrescentaColunaDataExp(Connection &cn);

// LblMsg(0): "ENCOMENDAS NO POSTO" or "ENCOMENDAS EXPEDIDAS".
QString TituloListaEncExp(SubconjuntoExp subconjunto);

// --- GOENC: an order of the list by its number.
struct EncomendaExp
{
    qint32 idDoc = 0;
    qint32 numero = 0;
    qint16 myState = 0; // state at the packing station
    qint16 stateExp = -1; // shipping state here
    QString designacao, dataX, semana, cliente, clienteFinal;
};
// The order with that number among the list's orders not yet wholly shipped whose packing
// state is at the station or partly done (also all in line with juntaPostoLinha). Answers
// how many orders match; fills `encontrada` only when exactly one does, so that a number
// several documents share is reported, never guessed.
int ProcuraEncomendaExp(Connection &cn, const FiltroListaEncExp &filtro, qint32 numero, EncomendaExp &encontrada);

// --- States and styles.
// The packing state column (MyState): -2, -1, 0 blank, 1 "Parcial", 2 "OK", 3 "Anulada".
QList<QPair<int, QString>> ValoresEstadoEmbalagem();
// The shipping state column (StateExp): 1 "Expedida", 0 "Parcial", -1 empty.
QList<QPair<int, QString>> ValoresEstadoExpedicao();
// The row style: "ANULADA" when due today (an empty Atraso counts as 0), else by StateExp
// "ABERTA", "PARTE" or "CONCLUIDA", with "_V" for a change 0 to 2 days ago.
QString EstiloLinhaEncExp(const QVariant &stateExp, const QVariant &atraso, const QVariant &diasMod);
