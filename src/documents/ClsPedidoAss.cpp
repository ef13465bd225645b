/*
 * Keeps the requests a document refers to as an in-memory list of number and state, and checks or
 * changes each one in PedidoAssistencia with one UPDATE whose WHERE clause holds the rules of the
 * document kind. executa reads the result from the affected-row count: exactly one row is
 * acceptance, anything else sets Erro and MsgErro. Validation runs an UPDATE that assigns
 * NumPedido to itself, closing sets state 3 and resolving sets state 2. Placeholders are
 * positional, so every builder appends values in the order their question marks appear.
 */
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

// A date bound as the text its literal holds ('yyyy-MM-dd', the zero date for none).
QString data(const QDate &d)
{
    const QString literal = DataSQL(d);
    // DataSQL gives the date as a quoted literal; dropping the first and last characters leaves
    // the text between the quotes, so a 12-character literal yields its 10 inner characters.
    return literal.mid(1, literal.size() - 2);
}

// "The customer record that stands for the request's supplier is E", as a LEFT JOIN of
// Fornecedor and Cliente with ISNULL(Cliente.IdEntidade, 0) = E reads it, written as
// correlated subqueries so that the UPDATE joins nothing. E is bound once or twice.
QString clienteDoFornecedor(qint32 E, QVariantList &valores)
{
    // The shared tail: the outer request's supplier joined to the customer whose CodEntidade
    // equals the supplier's CodOutraEntidade.
    const QString cadeia = QStringLiteral(" FROM ") + TbFornecedor + QStringLiteral(" F INNER JOIN ") + TbCliente +
        QStringLiteral(" C ON F.CodOutraEntidade = C.CodEntidade WHERE F.IdEntidade = PedidoAssistencia.IdFornecedor");
    const QString existe = QStringLiteral("EXISTS (SELECT 1") + cadeia + QStringLiteral(" AND C.IdEntidade = ?)");
    // Appended after whatever the caller bound for earlier placeholders, since this text's
    // placeholder follows theirs.
    valores.append(E);
    if (E != 0)
        return existe;
    // For E = 0, a supplier with no linked customer matches too: the first EXISTS fails, NOT
    // EXISTS holds, as ISNULL would read the missing join row as 0.
    return QStringLiteral("(") + existe + QStringLiteral(" OR NOT EXISTS (SELECT 1") + cadeia + QStringLiteral("))");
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
    // The list holds at most the one entry PedidoUnico gave; PedidoUnico(0, 1) leaves it empty, so
    // this returns 0 even in single-request mode.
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
    // InserirPedido never appends a listed number, so the first match is the only one.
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
    // Iniciar clears m_Unico before the insert and m_Unico is set only afterwards, since
    // InserirPedido ignores every call while it is true.
    Iniciar();
    InserirPedido(Pedido, Estado);
    m_Unico = true;
}

// The conditions of a kind on request N for entity E, with their values. Closing accepts a
// closed request (state 3) besides the states validation accepts, and kind 3 closes only
// the request's own entity's. An empty text: the kind refers to no request.
ClsPedidoAss::Sql ClsPedidoAss::condicoes(bool fechar, qint32 Pedido, qint32 EntidadeID) const
{
    // Pedido is the first value in every case that builds a condition; each case appends the rest
    // in text order.
    Sql c {QStringLiteral(" WHERE NumPedido = ?"), {Pedido}};
    switch (m_TipoDocAss) {
    // Either the entity's own situation-1 request without guarantee, or a situation-2 request
    // whose supplier is linked to the entity as a customer. For entity 7 the values are Pedido, 7,
    // 7.
    case 1: {
        const QString estados = fechar ? QStringLiteral("(1,2,3)") : QStringLiteral("(1,2)");
        c.texto += QStringLiteral(" AND ( ( SituacaoPedido = 1 AND GarantiaPedido = 0 AND EstadoPedido IN ") + estados +
            QStringLiteral(" AND IdEntidade = ? ) OR ( SituacaoPedido = 2 AND EstadoPedido IN ") + estados +
            QStringLiteral(" AND ");
        c.valores.append(EntidadeID);
        c.texto += clienteDoFornecedor(EntidadeID, c.valores) + QStringLiteral(" ) )");
        return c;
    }
    case 2:
    case 4:
        c.texto += QStringLiteral(" AND SituacaoPedido IN (1, 3) AND GarantiaPedido = 1 AND EstadoPedido IN ") +
            (fechar ? QStringLiteral("(1,2,3)") : QStringLiteral("(1,2)"));
        return c;
    case 3:
        c.texto += QStringLiteral(" AND SituacaoPedido = 4 AND GarantiaPedido = 1 AND EstadoPedido IN ");
        // Bound before the branch because both forms begin with the IdEntidade placeholder.
        c.valores.append(EntidadeID);
        if (fechar) {
            c.texto += QStringLiteral("(1,2,3) AND IdEntidade = ?");
        } else {
            c.texto += QStringLiteral("(1,2) AND ( IdEntidade = ? OR ");
            c.texto += clienteDoFornecedor(EntidadeID, c.valores) + QStringLiteral(" )");
        }
        return c;
    case 5:
        // Validation accepts only state 3, closing states 2 and 3; the entity is matched against
        // the supplier.
        c.texto += QStringLiteral(" AND SituacaoPedido = 1 AND GarantiaPedido = 1 AND EstadoPedido ") +
            (fechar ? QStringLiteral("IN (2,3)") : QStringLiteral("= 3")) + QStringLiteral(" AND IdFornecedor = ?");
        c.valores.append(EntidadeID);
        return c;
    case 6:
        c.texto += QStringLiteral(" AND ( SituacaoPedido = 1 OR ( SituacaoPedido = 3 AND GarantiaPedido = 1) ) "
                                  "AND EstadoPedido IN ") +
            (fechar ? QStringLiteral("(2,3)") : QStringLiteral("(2)")) + QStringLiteral(" AND IdEntidade = ?");
        c.valores.append(EntidadeID);
        return c;
    // An empty Sql gets no UPDATE prefix, and executa refuses it without touching the database.
    default: return {};
    }
}

ClsPedidoAss::Sql ClsPedidoAss::SQLValidarPedido(qint32 Pedido, qint32 EntidadeID) const
{
    Sql c = condicoes(false, Pedido, EntidadeID);
    if (!c.texto.isEmpty())
        c.texto.prepend(QStringLiteral("UPDATE PedidoAssistencia SET NumPedido = NumPedido"));
    return c;
}

ClsPedidoAss::Sql ClsPedidoAss::SQLFecharPedido(qint32 Pedido, qint32 EntidadeID) const
{
    Sql c = condicoes(true, Pedido, EntidadeID);
    if (!c.texto.isEmpty()) {
        c.texto.prepend(QStringLiteral("UPDATE PedidoAssistencia SET EstadoPedido = 3, EncerradoUser = ?, "
                                       "EncerradoData = ?"));
        // Prepended in reverse: the values end as operator, today, Pedido, matching EncerradoUser,
        // EncerradoData and the WHERE placeholders. Swapping the two calls would store the date as
        // the user.
        c.valores.prepend(data(Clock::Today()));
        c.valores.prepend(TextoComoGravado(m_Contexto.Operador));
    }
    return c;
}

// Runs a statement that must affect exactly one request; a kind with no statement
// matches none.
bool ClsPedidoAss::executa(const Sql &sql, const QString &recusa)
{
    // Reset before running, so a DbError thrown by Execute leaves Erro false and MsgErro empty.
    m_Erro = false;
    m_MsgErro.clear();
    const int afectadas = sql.texto.isEmpty() ? 0 : m_AdoCn->Execute(sql.texto, sql.valores);
    // Zero rows (no match or no statement) and more than one row are both refusals.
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
    // Stays true for an empty list; each result replaces the last, so a refusal ends the loop with
    // false. Updates already run stay in the caller's transaction.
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
        // Values follow the placeholders: operator, the work date rather than today as
        // FecharPedido uses, then Pedido. A request not in state 1 matches no row and is refused.
        const int afectadas =
            m_AdoCn->Execute(QStringLiteral("UPDATE PedidoAssistencia SET EstadoPedido = 2, ResolvidoUser = ?, "
                                            "ResolvidoData = ? WHERE NumPedido = ? AND EstadoPedido = 1"),
                             {TextoComoGravado(m_Contexto.Operador), data(m_Contexto.DataTrabalho), Pedido});
        m_Erro = afectadas != 1;
        if (m_Erro)
            m_MsgErro = QStringLiteral("PEDIDO Nº ") + numero(Pedido) + QStringLiteral(" ESTADO INVÁLIDO");
    } catch (const DbError &e) {
        // A lost server is the terminal's restart, not a refusal.
        if (e.IsConnectionLost())
            throw;
        // Any other database error becomes a refusal carrying the error's description.
        m_Erro = true;
        m_MsgErro = QStringLiteral("Falha ao alterar estado do pedido: ") + e.Description();
    }
    return !m_Erro;
}
