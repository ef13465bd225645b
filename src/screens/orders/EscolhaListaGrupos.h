#pragma once

#include "ConsultaListaGrupos.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class clsCfgVorta;
class cls2004MotorSQL;
class Connection;
struct ContextoTrabalho;

// What the group lists hand over to the work screen when a row is chosen: the fields of
// clsCfgVorta that the work screens read. `gemeo` is written only when it is set here.
struct EntregaLista
{
    bool grupo = false;
    qint32 docID = 0;
    QString docNumero;
    QString docSemana;
    QString docCliente;
    QString docEntrega;
    QString docClienteFinal;
    bool escreveClienteFinal = true;
    qint16 docEstado = 0;
    bool docAberto = false;
    std::optional<bool> gemeo;
};

// Writes the hand-over into the terminal configuration.
void AplicaEntrega(clsCfgVorta &cfg, const EntregaLista &e);

// Reads a column of the current row as text ("" when the column or row is missing).
using LeitorColuna = std::function<QString(const QString &coluna)>;

// The hand-over of the current row (VISTO, SeleccionaEncomenda). No answer when there is
// no row to choose (neither a group nor an order id above 0): nothing is handed over.
// `idAss`: the associated station; an order row of that station sets twin mode, and a
// group row clears it. With `idAss` below 1 (frmListaGrpPos) twin mode is left alone.
std::optional<EntregaLista> EntregaDaLinha(const LeitorColuna &valor, qint32 idAss);

// An order row of the associated station whose station row is gone (no CodWPT): the work
// screen could not work there.
bool LinhaDePostoInexistente(const LeitorColuna &valor, qint32 idAss);
QString TextoPostoAssociadoInexistente();

// The texts of the number look-up.
QString TextoEncomendaInexistente(); // "Documento não existe ou não pode ser editado."
QString TextoEncomendaAmbigua(qint32 numero);

// GOENC (VaiParaEncomenda): the station's own single order of that number whose work is at
// the station (in line too with juntaPostoLinha) and whose production orders are open.
// `pecas`: frmListaGrpEnc (piece lines of no group), else frmListaGrpPos (positions of
// type 3; with mostraGrupo only of production orders of no group). Answers the hand-over,
// or no answer with `recusa` set when no order or more than one order has that number.
// Throws DbError.
std::optional<EntregaLista> ProcuraEncomendaPosto(Connection &db, const ParametrosListaGrupos &p, bool pecas,
                                                  qint32 numero, QString &recusa);

// GET (ColocaEmLinha): puts the group's or the order's waiting work at the station in line,
// in one transaction on `db`, committed when the engine agrees and rolled back otherwise.
// `grupoPosicao`: a production group at a type-3 station (ColocarGrupoPosicaoLinha), else a
// piece group (ColocarGrupoPecasLinha). False with the engine's Mensagem, or the database's
// text, in `mensagem`; nothing is written then. `db` must not be in a transaction.
// `contexto`: who puts the work in line, on which work date.
bool ColocarEmLinhaLista(Connection &db, const ContextoTrabalho &contexto, bool grupo, bool grupoPosicao, qint32 id,
                         qint32 idPosto, qint16 tipo, QString &mensagem);
