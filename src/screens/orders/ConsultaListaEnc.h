#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Connection;
class Recordset;
class cls2004MotorSQL;

// The order list of a station of type 1 to 3 below the screen: the list query of its three
// subsets, the order lookup of GOENC, and the state texts and row styles, so that the
// screen only binds what these give. Portable through the dialect: the same rows on every
// engine. Nothing here shows a window; database errors are thrown (DbError).

// The option pad's subsets.
enum class SubconjuntoEnc : int { Posto = 0, EmLinha = 1, Feitas = 2 };

// Everything the list query depends on.
struct FiltroListaEnc
{
    qint16 tipoPosto = 1; // clsCfgVorta.Tipo (1 and 3 count piece lines, 2 work items)
    qint32 idPosto = 0; // clsCfgVorta.ID
    SubconjuntoEnc subconjunto = SubconjuntoEnc::Posto;
    bool juntaPostoLinha = false; // POSTO also shows orders all in line
    qint32 diasVisiveis = 10; // days a finished order stays in FEITAS
    // The view's condition (cls2004ViewGrelha::SQLFiltro: SQL made by the literal routines);
    // blank for none.
    QString filtroVista;
    // The client search: 0 none, 1 client, 2 final client; the text as typed.
    qint16 tipoPesquisa = 0;
    QString pesquisa;
    // The period: 0 none, 1 issue date, 2 delivery date; both days included.
    qint16 tipoDt = 0;
    QDate dataInferior;
    QDate dataSuperior;
    // Today, for the day counts: invalid means the server's date (the running screen); tests
    // and benchmarks give a fixed day.
    QDate hoje;
};

// The list SQL, one self-contained text (no parameters: the listings receive it as their
// parameter 7 and run it again). Outside values reach it only through the literal
// routines; the search text's LIKE wildcards are escaped. Columns, in order: IdDoc,
// MyState, Designacao, DataX, Semana, Cliente, Numero, ClienteFinal, IdWPrio, CodWPrio,
// DescWPrio, NumWPrio, StatusOrdem, DtEndOrdem, Dias, IdGlin, DataEmissao, CodEntidade,
// Atraso, DiasMod, Modificada, VerCorLetra.
QString SQLListaEnc(const FiltroListaEnc &filtro, const cls2004MotorSQL &motor);
// The list SQL without the view's condition, for a view whose condition the engine refused.
inline FiltroListaEnc SemFiltroVista(FiltroListaEnc f)
{
    f.filtroVista.clear();
    return f;
}

// The operator's search text as a LIKE pattern literal ('%text%' ESCAPE '!'): stored as the
// literal routines store it ("'" as "´"), its wildcards escaped with "!".
QString PadraoPesquisa(const QString &texto);

// Runs the list on the connection and answers its rows; `sql` receives the text that ran.
// A view condition the engine refuses (a stored filter that is not valid SQL) would fail
// every load: the list then runs without it and `vistaRecusada` is set. A lost connection,
// and any failure without a view condition, is thrown (DbError).
Recordset ExecutaListaEnc(Connection &cn, const FiltroListaEnc &filtro, const cls2004MotorSQL &motor, QString &sql,
                          bool &vistaRecusada);

// The caption of the title bar for the subset and period (LblMsg(0)).
QString TituloListaEnc(SubconjuntoEnc subconjunto, qint16 tipoDt, const QDate &inferior, const QDate &superior);

// --- GOENC: an order at the station found by its number.
struct EncomendaEncontrada
{
    qint32 idDoc = 0;
    qint16 myState = 0; // the highest work state of the lookup
    QString designacao, dataX, semana, cliente, clienteFinal;
    qint32 numero = 0;
};
// The order with that number that has open work (in production orders in state 1 or 3) at
// the station: at the station or partly done, and also all in line with juntaPostoLinha.
// Answers how many orders match (documents of several types may share a number); fills
// `encontrada` only when exactly one does.
int ProcuraEncomendaPosto(Connection &cn, qint16 tipoPosto, qint32 idPosto, bool juntaPostoLinha, qint32 numero,
                          EncomendaEncontrada &encontrada);

// --- States and styles.
// The state column's texts: -2 "Espera", -1 "Em Linha", 0 "No Posto", 1 "Parcial",
// 2 "Concluida", 3 "Anulada".
QList<QPair<int, QString>> ValoresEstado();
// The row style of a list row ("FEITA", "ANULADA", "PARTE", "CONCLUIDA", "ABERTA", the first
// that holds, with "_V" for an order changed 0 to 2 days ago, except "ANULADA"). The values
// are the columns' texts; an empty or non-numeric text counts as 0.
QString EstiloLinhaEnc(const QVariant &myState, const QVariant &statusOrdem, const QVariant &atraso,
                       const QVariant &diasMod);
// The nine styles with their colour slots: name, slot, red text.
struct EstiloEnc
{
    const char *nome;
    int slot;
    bool vermelho;
};
QList<EstiloEnc> EstilosListaEnc();
