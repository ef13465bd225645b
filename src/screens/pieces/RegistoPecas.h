#pragma once

#include "base/ContextoTrabalho.h"
#include "base/Currency.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>

class ClsProdItens;
class ClsProdItensEventos;
class Connection;

// The figures of one piece line as the piece list shows them (one row of the terminal's
// pieces table).
struct LinhaPeca
{
    qint32 IdWPecaLin = 0;
    qint32 IdWPeca = 0;
    qint32 IdGRP = 0;
    qint32 IdDoc = 0;
    qint32 IdWPT = 0;
    int Estado = 0;
    int StatusOrdem = 0;
    Currency Qt;
    Currency QtFeito;

    Currency EmFalta() const { return Qt - QtFeito; }
    // Reads the row through a reader of a column's text by name ("" when missing), each
    // value by the numeric value of its text, as the screen's column readers give them.
    static LinhaPeca Ler(const std::function<QString(const QString &)> &coluna);
};

// What a piece label is printed with: the listing model of the station and the numbered
// parameters its SQL reads (1 the piece line, 2 its group, 3 its order, 4 the work date as
// "yyyy-MM-dd").
struct EtiquetaPeca
{
    QString Modelo;
    QVariantList Parametros;
};

// Prints piece labels through the character-printer listings. The terminal installs the
// text-listing engine here; without one a label is refused with a clear text. Tests install a
// recorder. Must not throw.
class ImpressoraEtiquetas
{
public:
    virtual ~ImpressoraEtiquetas();
    // False with the reason in `mensagem` when the label could not be printed.
    virtual bool Imprimir(Connection &db, const EtiquetaPeca &etiqueta, QString &mensagem) = 0;

    // The one installed (never null); Define(nullptr) puts the default back.
    static ImpressoraEtiquetas &Instalada();
    static void Define(ImpressoraEtiquetas *impressora);
};

// The writes of the piece work screen of a type-0 station: registering and annulling piece
// lines and concluding an order or group at the station, each through the production engine
// in one transaction on the screen's connection, committed when the engine answers true and
// rolled back otherwise; the engine also updates the terminal's pieces table, so a re-read of
// the list shows the result.
//
// The hand-over state `docEstado` (-1: not yet in line here) puts the work in line in the
// same transaction first, and becomes 1 only once that transaction is committed.
//
// The operations answer false with the text to show in Mensagem() (the engine's refusal or
// error); a database failure at the start or end of the transaction is thrown (DbError),
// with nothing left written. User-interface thread only.
class RegistoPecas
{
public:
    // `contexto` is who registers and on which work date (ContextoTrabalhoTerminal()).
    RegistoPecas(Connection &db, qint32 numeroPosto, const ContextoTrabalho &contexto);

    // Where the engine's events go (not owned; none by default).
    void setEventos(ClsProdItensEventos *eventos) { m_eventos = eventos; }
    QString Mensagem() const { return m_mensagem; }

    // The screen's own refusals ("" when the action may go on).
    // Registering or annulling one line through the number pad.
    static QString RecusaRegisto(const LinhaPeca &linha);
    // Correcting a line's history.
    static QString RecusaCorreccao(const LinhaPeca &linha);
    // Printing a line's label.
    static QString RecusaEtiqueta(const LinhaPeca &linha);
    // A selected line the multi-line annulment takes (the others are passed over).
    static bool PodeAnular(const LinhaPeca &linha);

    // Operation 1 adds `quantidade` to the line, 0 annuls it.
    bool GravarRegisto(const LinhaPeca &linha, Currency quantidade, qint16 operacao, qint16 tipo, qint16 &docEstado);
    // Every open line of the order (or of the group) at the station, each with what it lacks.
    bool ConcluirTudo(qint32 docId, bool grupo, qint32 idWPT, qint16 tipo, qint16 &docEstado);

    // The label of a line: the model and its parameters.
    static EtiquetaPeca Etiqueta(const QString &modelo, const LinhaPeca &linha, const QDate &dataTrabalho);

private:
    // One transaction: the placing in line when docEstado asks for it, then the action.
    bool Gravar(qint16 &docEstado, const std::function<bool(ClsProdItens &)> &colocar,
                const std::function<bool(ClsProdItens &)> &accao);

    Connection &m_db;
    QString m_tabelaPecas;
    ContextoTrabalho m_contexto;
    ClsProdItensEventos *m_eventos = nullptr;
    QString m_mensagem;
};
