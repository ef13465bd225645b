#pragma once

#include "base/ActivaNaLigacao.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>
#include <utility>

class Cls2004Numeracao;
class Connection;

// What one registration reads again and again on its connection while nothing in it
// writes it: the document types as loaded for an operator, and the identity (code and
// description) of the production orders its documents are made out to.
//
// A production registration writes four documents per production order, and each writer
// loaded its type twice and read its order once: on PostgreSQL those round trips are made
// while the order's rows are held. While an object of this class lives on a connection,
// a type's load by the same statement for the same operator is answered from the first
// one, and an order's identity is read once. Neither is ever written by a registration:
// the types' counters are taken at its end (NumeracaoAdiada), and whatever takes a number
// on the connection forgets the types kept here first; the orders' state and dates change
// but their code and description do not. Nothing outlives the object, so the next
// registration sees every change made in between.
//
// While one object is active on a connection a second one on it stays inactive, as the
// deferred numbers do. The thread of the connection only; the connection must outlive the
// object.
class LeiturasRegisto
{
public:
    // With `activa` false the object stays inactive: every read runs at its turn.
    explicit LeiturasRegisto(const Connection &db, bool activa = true);
    ~LeiturasRegisto();
    LeiturasRegisto(const LeiturasRegisto &) = delete;
    LeiturasRegisto &operator=(const LeiturasRegisto &) = delete;

    // The object active on the connection, or nullptr.
    static LeiturasRegisto *Activa(const Connection &db);

    // The type loaded by the statement `consulta` for `operador`, or nullptr.
    const Cls2004Numeracao *Tipo(const QString &consulta, const QString &operador) const;
    // A type loaded whole for `operador`, answered from here for each statement given.
    void GuardaTipo(std::initializer_list<QString> consultas, const QString &operador, const Cls2004Numeracao &tipo);
    // Every type kept: a counter of one is about to move.
    void EsqueceTipos();

    struct Ordem
    {
        qint32 id = 0;
        QString codigo;
        QString descricao;
    };
    // The production order `idOrdem` as read before, or nullptr.
    const Ordem *OrdemProducao(qint32 idOrdem) const;
    void GuardaOrdem(qint32 idOrdem, const Ordem &ordem);

private:
    ActivaNaLigacao<LeiturasRegisto> m_registo;
    // By (statement, operator); one loaded type may stand under several statements.
    std::map<std::pair<QString, QString>, std::shared_ptr<const Cls2004Numeracao>> m_tipos;
    QHash<qint32, Ordem> m_ordens;
};
