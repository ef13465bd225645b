#pragma once

#include "base/ContextoTrabalho.h"
#include "base/Currency.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

class Connection;
class ProgressSink;

// The writes of the position work screen (frmListaPecaPos), below the user interface: each
// one is one transaction on the screen's connection around one operation of a new
// production engine (ClsProdItens), committed on true and rolled back on false, with the
// engine's progress handed to the screen's busy overlay.
//
// When the order is still in line at the station (the hand-over's DocEstado -1) the write
// first puts it (or its production group) at the station in the same transaction. The
// answer says whether that happened and was committed: the screen then sets DocEstado to 1,
// and only then, so that a refused write (rolled back, the order still in line) puts it at
// the station again next time.
//
// A database error while committing, and a lost connection, are thrown (DbError) for the
// screen's handler guard; the engine itself answers false with its text.
struct ContextoEcraPecaPos
{
    Connection *cn = nullptr; // the screen's open connection, outside any transaction
    QString tabelaPecas; // the terminal's scratch tables, for the engine to repeat its
    QString tabelaProduto; //   updates on them: both must exist on `cn` (the lists made
        //   them); empty: no copies
    qint16 tipo = 0; // the station (in twin mode the associated one)
    qint32 idPosto = 0;
    qint32 docId = -1; // the order, or the production group when `grupo`
    bool grupo = false;
    bool emLinha = false; // DocEstado is -1: put the order at the station first
    ContextoTrabalho trabalho; // work date (of the production postings), operator, terminal
    ProgressSink *progresso = nullptr; // the busy overlay (none: nothing shown)
};

struct ResultadoTrabalho
{
    bool feito = false; // committed
    bool colocou = false; // the order was put at the station in the committed work
    bool fechar = false; // the order was concluded with its production: leave the screen
    QString mensagem; // the engine's text after a refusal (shown with button code 16)
};

// One piece line: operation 1 adds `quantidade` (0 or more), 0 annuls. GravarRegisto.
ResultadoTrabalho GravarRegisto(const ContextoEcraPecaPos &ctx, qint32 idWPeca, qint32 idGrp, qint32 idDoc,
                                qint32 idWPT, qint32 idWPecaLin, Currency quantidade, qint16 operacao);

// One position (product) at a station of type 2 or 3. GravarRegistoProduto.
ResultadoTrabalho GravarRegistoProduto(const ContextoEcraPecaPos &ctx, qint32 idDoc, qint32 idLinha, qint32 idWPT,
                                       qint32 idWPeca, Currency quantidade, qint16 operacao);

// Every open piece line of the shown position (idLinha) at the station; `idWPTPosicao`
// is the shown position's station, where the order is put first. ConcluirTudo.
ResultadoTrabalho ConcluirTudo(const ContextoEcraPecaPos &ctx, qint32 idWPTPosicao, qint32 idLinha);

// Every open position of the order (or group) at the station; with `processarStock` (the
// order's final station, an order and not a group, and "Concluir Encomenda" left ticked)
// also the production of the order, written and posted with the work date, in the same
// transaction: both or nothing. Nothing left open counts as done. ConcluirEncomenda.
ResultadoTrabalho ConcluirEncomenda(const ContextoEcraPecaPos &ctx, bool processarStock);

// The final station of the order's routes (ClsProdItens::PostoFinal): 0 without steps,
// -1 after an error.
qint32 PostoFinalDaEncomenda(Connection &cn, const ContextoTrabalho &contexto, qint32 docId);
