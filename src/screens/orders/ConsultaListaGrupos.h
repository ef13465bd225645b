#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

class Connection;
class Recordset;
class cls2004MotorSQL;

// The lists of the two group list screens, built below the screens so that they are read
// and tested without a window: frmListaGrpPos (production groups and single orders with
// position work at a type-3 station) and frmListaGrpEnc (piece groups and single orders with
// piece lines at a type-0 station, and the orders of its associated station).
//
// Every value that comes from the terminal (station, view condition, mode) is given in a
// ParametrosListaGrupos; nothing here reads the terminal's globals.

// The option pad of the group lists.
enum class ModoListaGrupos : qint16 {
    Posto = 0, // "POSTO": work at the station
    EmLinha = 1, // "EM LINHA": work waiting to be put in line
    Feitas = 2, // "FEITAS": finished work
};

struct ParametrosListaGrupos
{
    qint32 idPosto = 0; // clsCfgVorta.ID
    qint32 idAss = 0; // clsCfgVorta.IdAss; below 1: no associated station
    bool mostraGrupo = false; // groups as rows of their own (GRUP)
    bool juntaPostoLinha = false; // POSTO also lists work waiting in line (JUNT)
    qint32 diasVisiveis = 10; // days closed work stays in FEITAS (DIAV)
    ModoListaGrupos modo = ModoListaGrupos::Posto;
    // The active view's SQL condition (cls2004ViewGrelha::SQLFiltro); blank for none. It
    // is written into the statement as it is: it comes from the view controller, which
    // builds it from stored filters with every value made a literal.
    QString filtroVista;
    // The day "Dias" counts to; the server's date when not given.
    std::optional<QDate> hoje;
    // In POSTO and EM LINHA only the rows with an unfinished work item at the station can be
    // shown. Their keys, read ahead by LeChavesAbertas, are bound into the statement: the
    // orders (IdDoc), the groups (the piece lines' IdGrp, or the production orders' IdGrupo)
    // with the orders they gather, and the associated station's orders. Without them the
    // statement looks them up itself.
    std::optional<QList<qint64>> docsAbertos;
    std::optional<QList<qint64>> gruposAbertos;
    std::optional<QList<qint64>> docsDosGrupos;
    std::optional<QList<qint64>> docsAssociado;
};

// The two lists.
enum class ListaGrupos { Posicoes, Pecas };

// Reads the keys of the rows that have unfinished work at the station (and at the associated
// station) into `p`, in POSTO and EM LINHA; leaves them out in FEITAS and where there are so
// many that a lookup inside the statement does better. A database error is thrown (DbError).
//
// Why ahead: PostgreSQL's planner cannot see how few rows a lookup of the unfinished items
// inside the statement gives and reads the station's whole history instead; bound as values
// the keys are taken one by one.
void LeChavesAbertas(Connection &cn, ListaGrupos lista, ParametrosListaGrupos &p);

// Opens a list as the screens do: the keys read ahead, then the statement (its text in `sql`
// when given). A database error is thrown (DbError).
Recordset AbreListaGrupos(Connection &cn, ListaGrupos lista, ParametrosListaGrupos p, QString *sql = nullptr);

// The statement of frmListaGrpPos's list, its values in `valores` (replaced). Columns:
// DescTipo, TipoI, IdGrp, IdDoc, MyState, Codigo, Designacao, DataX, Semana, Cliente,
// Numero, ClienteFinal, StatusOrdem, IdWPrio, DtEndOrdem, Dias, IdGlin, CodWPrio,
// DescWPrio, NumWPrio.
QString SQLListaGrpPos(const cls2004MotorSQL &motor, const ParametrosListaGrupos &p, QVariantList &valores);

// The statement of frmListaGrpEnc's list: the station's own rows in the mode, and, with an
// associated station, the rows of SQLPostoAssociado, with the station columns CodWPT,
// DescWPT and TipoWPT of each row's station (IDP). The view's condition is applied once, on
// the whole list, so that it may name any of its columns.
QString SQLListaGrpEnc(const cls2004MotorSQL &motor, const ParametrosListaGrupos &p, QVariantList &valores);

// The orders with work items (positions of type 1 with their pieces) at the associated
// station in the mode, with the same columns, in the same order, as frmListaGrpEnc's own
// rows (IDP = the associated station). Values are appended to `valores`. Empty when there
// is no associated station.
QString SQLPostoAssociado(const cls2004MotorSQL &motor, const ParametrosListaGrupos &p, QVariantList &valores);

// The state captions of the MyState column, in this order (DefineValoresEstado).
struct ValorEstado
{
    qint16 valor;
    QString legenda;
};
QList<ValorEstado> ValoresEstadoGrupos();

// The row style names the screens define at load.
inline const char *const EstilosLinha[] = {"ABERTA", "ANULADA", "PARTE", "CONCLUIDA", "FEITA"};
// The colour slot of each style (clsCfgVorta.Cor / TextoCor), by name; 0 for an unknown name.
int SlotEstilo(const QString &estilo);
// The style of a row from its StatusOrdem and MyState texts (numbers read from the text,
// an empty text as 0).
QString EstiloLinha(const QString &statusOrdem, const QString &myState);

// The mode caption on the title bar ("GRUPOS/ENCOMENDAS NO POSTO" / "... EM LINHA").
QString LegendaModo(ModoListaGrupos modo);
