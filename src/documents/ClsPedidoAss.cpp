#include "ClsPedidoAss.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"

namespace {

QString numero(qint32 n)
{
    return QString::number(n);
}

// "The customer record that stands for the request's supplier is E", as a LEFT JOIN of
// Fornecedor and Cliente with ISNULL(Cliente.IdEntidade, 0) = E reads it, written as
// correlated subqueries so that the UPDATE joins nothing.
QString clienteDoFornecedor(qint32 E)
{
    const QString cadeia = QStringLiteral(" FROM ") + TbFornecedor + QStringLiteral(" F INNER JOIN ") + TbCliente +
        QStringLiteral(" C ON F.CodOutraEntidade = C.CodEntidade WHERE F.IdEntidade = PedidoAssistencia.IdFornecedor");
    const QString existe = QStringLiteral("EXISTS (SELECT 1") + cadeia + QStringLiteral(" AND C.IdEntidade = ") +
        numero(E) + QStringLiteral(")");
    if (E != 0)
        return existe;
    return QStringLiteral("(") + existe + QStringLiteral(" OR NOT EXISTS (SELECT 1") + cadeia + QStringLiteral("))");
}

QString validacao()
{
    return QStringLiteral("UPDATE PedidoAssistencia SET NumPedido = NumPedido ");
}

QString encerramento(const QString &operador)
{
    return QStringLiteral("UPDATE PedidoAssistencia SET EstadoPedido = 3 ") + QStringLiteral(", EncerradoUser = ") +
        TextoSQL(operador) + QStringLiteral(", EncerradoData = ") + DataSQL(Clock::Today());
}

} // namespace

QString ClsPedidoAss::Sugestao() const
{
    return (m_TipoDocAss == 3 || m_TipoDocAss == 6) ? QStringLiteral("S") : QStringLiteral("N");
}

void ClsPedidoAss::Iniciar()
{
    m_pedidos.clear();
    m_Unico = false;
    m_Erro = false;
    m_MsgErro.clear();
}

qint32 ClsPedidoAss::Pedido() const
{
    return (m_Unico && !m_pedidos.isEmpty()) ? m_pedidos.last().Pedido : 0;
}

qint16 ClsPedidoAss::Estado() const
{
    return (m_Unico && !m_pedidos.isEmpty()) ? m_pedidos.last().Estado : 0;
}

QList<QPair<qint32, qint16>> ClsPedidoAss::Pedidos() const
{
    QList<QPair<qint32, qint16>> lista;
    for (const Entrada &e : m_pedidos)
        lista.append({e.Pedido, e.Estado});
    return lista;
}

qsizetype ClsPedidoAss::procura(qint32 Pedido) const
{
    for (qsizetype i = 0; i < m_pedidos.size(); ++i)
        if (m_pedidos.at(i).Pedido == Pedido)
            return i;
    return -1;
}

void ClsPedidoAss::EstadoPedido(qint32 Pedido, qint16 Estado)
{
    const qsizetype i = procura(Pedido);
    if (i >= 0)
        m_pedidos[i].Estado = Estado;
}

void ClsPedidoAss::InserirPedido(qint32 Pedido, qint16 Estado)
{
    if (m_Unico || Pedido <= 0)
        return;
    const qsizetype i = procura(Pedido);
    if (i >= 0)
        m_pedidos[i].Estado = Estado;
    else
        m_pedidos.append({Pedido, Estado});
}

void ClsPedidoAss::RemoverPedido(qint32 Pedido)
{
    const qsizetype i = procura(Pedido);
    if (i >= 0)
        m_pedidos.removeAt(i);
}

void ClsPedidoAss::PedidoUnico(qint32 Pedido, qint16 Estado)
{
    Iniciar();
    InserirPedido(Pedido, Estado);
    m_Unico = true;
}

// The conditions of a kind on request N for entity E. Closing accepts a closed request
// (state 3) besides the states validation accepts, and kind 3 closes only the request's own
// entity's.
QString ClsPedidoAss::condicoes(bool fechar, qint32 Pedido, qint32 EntidadeID) const
{
    const QString N = numero(Pedido);
    const QString E = numero(EntidadeID);
    const QString onde = QStringLiteral(" WHERE NumPedido = ") + N;
    switch (m_TipoDocAss) {
    case 1: {
        const QString estados = fechar ? QStringLiteral("(1,2,3)") : QStringLiteral("(1,2)");
        return onde + QStringLiteral(" AND ( ") + QStringLiteral(" ( SituacaoPedido = 1 AND GarantiaPedido = 0 ") +
            QStringLiteral(" AND EstadoPedido IN ") + estados + QStringLiteral(" AND IdEntidade = ") + E +
            QStringLiteral(" ) ") + QStringLiteral(" OR ( SituacaoPedido = 2 AND EstadoPedido IN ") + estados +
            QStringLiteral(" AND ") + clienteDoFornecedor(EntidadeID) + QStringLiteral(" ) ") + QStringLiteral(" )");
    }
    case 2:
    case 4:
        return onde + QStringLiteral(" AND SituacaoPedido IN (1, 3)  AND GarantiaPedido = 1 ") +
            (fechar ? QStringLiteral(" AND EstadoPedido IN ( 1,2,3) ")
                    : QStringLiteral(" AND EstadoPedido IN ( 1,2) "));
    case 3:
        return onde + QStringLiteral(" AND SituacaoPedido = 4 AND GarantiaPedido = 1 ") +
            (fechar
                 ? QString(QStringLiteral(" AND EstadoPedido IN (1,2,3) AND ") + QStringLiteral(" IdEntidade = ") + E)
                 : QString(QStringLiteral(" AND EstadoPedido IN (1,2) AND ") + QStringLiteral(" ( IdEntidade = ") + E +
                           QStringLiteral(" OR ") + clienteDoFornecedor(EntidadeID) + QStringLiteral(" )")));
    case 5:
        return onde + QStringLiteral(" AND SituacaoPedido = 1 AND GarantiaPedido = 1 ") +
            (fechar ? QStringLiteral(" AND EstadoPedido IN (2,3)") : QStringLiteral(" AND EstadoPedido = 3")) +
            QStringLiteral(" AND IdFornecedor = ") + E;
    case 6:
        return onde + QStringLiteral(" AND ( SituacaoPedido = 1 OR ( SituacaoPedido = 3 AND GarantiaPedido = 1) ) ") +
            (fechar ? QStringLiteral(" AND EstadoPedido IN (2,3) AND ")
                    : QStringLiteral(" AND EstadoPedido IN (2) AND ")) +
            QStringLiteral(" IdEntidade = ") + E;
    default: return QString();
    }
}

QString ClsPedidoAss::SQLValidarPedido(qint32 Pedido, qint32 EntidadeID) const
{
    const QString onde = condicoes(false, Pedido, EntidadeID);
    return onde.isEmpty() ? QString() : validacao() + onde;
}

QString ClsPedidoAss::SQLFecharPedido(qint32 Pedido, qint32 EntidadeID) const
{
    const QString onde = condicoes(true, Pedido, EntidadeID);
    return onde.isEmpty() ? QString() : encerramento(m_Contexto.Operador) + onde;
}

// Runs a statement that must affect exactly one request; a kind with no statement
// matches none.
bool ClsPedidoAss::executa(const QString &sql, const QString &recusa)
{
    m_Erro = false;
    m_MsgErro.clear();
    const int afectadas = sql.isEmpty() ? 0 : m_AdoCn->Execute(sql);
    m_Erro = afectadas != 1;
    if (m_Erro)
        m_MsgErro = recusa;
    return !m_Erro;
}

bool ClsPedidoAss::ValidarPedido(qint32 Pedido, qint32 EntidadeID)
{
    return executa(SQLValidarPedido(Pedido, EntidadeID),
                   QStringLiteral("PEDIDO Nº ") + numero(Pedido) + QStringLiteral(" NÃO EXISTE OU EM ESTADO INVÁLIDO"));
}

bool ClsPedidoAss::FecharPedido(qint32 Pedido, qint32 EntidadeID)
{
    return executa(SQLFecharPedido(Pedido, EntidadeID),
                   QStringLiteral("PEDIDO Nº ") + numero(Pedido) +
                       QStringLiteral(" NÃO ENCERRADO. NAO EXISTE OU EM ESTADO INVÁLIDO"));
}

bool ClsPedidoAss::RegistarPedidos(bool bFechar, qint32 EntidadeID)
{
    bool resultado = true;
    // A copy: the list is the caller's and stays as it was.
    const QList<Entrada> pedidos = m_pedidos;
    for (const Entrada &p : pedidos) {
        if (p.Estado == 1 && bFechar)
            resultado = FecharPedido(p.Pedido, EntidadeID);
        else
            resultado = ValidarPedido(p.Pedido, EntidadeID);
        if (!resultado)
            break;
    }
    return resultado;
}

bool ClsPedidoAss::ResolverPedido(qint32 Pedido, qint32 /*EntidadeID*/)
{
    m_Erro = false;
    m_MsgErro.clear();
    try {
        const int afectadas = m_AdoCn->Execute(
            QStringLiteral("UPDATE PedidoAssistencia SET EstadoPedido = 2  ") + QStringLiteral(", ResolvidoUser = ") +
            TextoSQL(m_Contexto.Operador) + QStringLiteral(", ResolvidoData = ") + DataSQL(m_Contexto.DataTrabalho) +
            QStringLiteral(" WHERE NumPedido = ") + numero(Pedido) + QStringLiteral(" AND EstadoPedido = 1 "));
        m_Erro = afectadas != 1;
        if (m_Erro)
            m_MsgErro = QStringLiteral("PEDIDO Nº ") + numero(Pedido) + QStringLiteral(" ESTADO INVÁLIDO");
    } catch (const DbError &e) {
        // A lost server is the terminal's restart, not a refusal.
        if (e.IsConnectionLost())
            throw;
        m_Erro = true;
        m_MsgErro = QStringLiteral("Falha ao alterar estado do pedido: ") + e.Description();
    }
    return !m_Erro;
}
