#pragma once

#include "base/ContextoTrabalho.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

class Connection;

// The assistance requests (PedidoAssistencia rows, by NumPedido) that a document refers
// to: a list kept in memory, the check that each may be referred to by a document of kind
// TipoDocAss (1 to 6) for an entity, closing, and marking a request resolved.
//
// Works on AdoCn inside the caller's transaction and opens none. ValidarPedido,
// FecharPedido and RegistarPedidos let a DbError through; ResolverPedido catches it into
// Erro/MsgErro. A refusal is false with Erro true and MsgErro set, until the next
// operation resets them. A kind outside 1 to 6 refers to no request: it is refused without
// a statement.
class ClsPedidoAss
{
public:
    // `AdoCn` is the connection the statements run on (borrowed). `contexto` is the caller's
    // work context: its operator closes and resolves requests, on its work date.
    ClsPedidoAss(Connection &AdoCn, const ContextoTrabalho &contexto)
        : m_AdoCn(&AdoCn)
        , m_Contexto(contexto)
    {
    }

    // "S" for kinds 3 and 6, else "N".
    QString Sugestao() const;
    QString MsgErro() const { return m_MsgErro; }
    void setMsgErro(const QString &v) { m_MsgErro = v; }
    bool Erro() const { return m_Erro; }
    void setErro(bool v) { m_Erro = v; }
    bool Unico() const { return m_Unico; }
    void setUnico(bool v) { m_Unico = v; }
    qint32 TipoDocAss() const { return m_TipoDocAss; }
    void setTipoDocAss(qint32 v) { m_TipoDocAss = v; }
    Connection *AdoCn() const { return m_AdoCn; }

    // Empties the list and leaves single-request mode; clears Erro and MsgErro.
    void Iniciar();
    // In single-request mode the number and state of the last request; otherwise 0.
    qint32 Pedido() const;
    qint16 Estado() const;
    // Sets the state of a listed request (1 asks RegistarPedidos to close it).
    void EstadoPedido(qint32 Pedido, qint16 Estado);
    // Appends a request, or replaces the state of one listed already; ignored in
    // single-request mode or for a number of 0 or less.
    void InserirPedido(qint32 Pedido, qint16 Estado);
    void RemoverPedido(qint32 Pedido);
    // The list holds this request alone, in single-request mode.
    void PedidoUnico(qint32 Pedido, qint16 Estado);
    // The listed requests with their states, in list order.
    QList<QPair<qint32, qint16>> Pedidos() const;

    // True when the request exists and a document of kind TipoDocAss for `EntidadeID` may
    // refer to it.
    bool ValidarPedido(qint32 Pedido, qint32 EntidadeID);
    // Closes the request (state 3, the operator and today's date) under the same kind and
    // entity conditions.
    bool FecharPedido(qint32 Pedido, qint32 EntidadeID);
    // Goes through the list: a request in state 1 is closed when `bFechar`, every other one
    // validated; stops at the first refusal. True for an empty list.
    bool RegistarPedidos(bool bFechar, qint32 EntidadeID);
    // An open request (state 1) becomes resolved (state 2) with the operator and the work
    // date. `EntidadeID` is not used.
    bool ResolverPedido(qint32 Pedido, qint32 EntidadeID);

private:
    struct Entrada
    {
        qint32 Pedido;
        qint16 Estado;
    };
    // A statement with its bound values.
    struct Sql
    {
        QString texto;
        QVariantList valores;
    };
    Sql condicoes(bool fechar, qint32 Pedido, qint32 EntidadeID) const;
    Sql SQLValidarPedido(qint32 Pedido, qint32 EntidadeID) const;
    Sql SQLFecharPedido(qint32 Pedido, qint32 EntidadeID) const;
    bool executa(const Sql &sql, const QString &recusa);
    qsizetype procura(qint32 Pedido) const;

    QList<Entrada> m_pedidos;
    bool m_Unico = false;
    bool m_Erro = false;
    QString m_MsgErro;
    qint32 m_TipoDocAss = 0;
    Connection *const m_AdoCn;
    ContextoTrabalho m_Contexto;
};
