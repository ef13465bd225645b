/*
 * Builds the SQL for a station's positions list and pieces list, writes each into a terminal table
 * and reads it back. ConsultaPosicoes and ConsultaPecas return a ConsultaLista whose resto nests
 * the list in a derived table Z. That table is filtered by the stored view and, for pieces, by the
 * pad's state. RecriarTabelaTerminal drops the table, fills it from that query and adds a unique
 * index. LerPosicoes or LerPecas then query it in a fixed order. The Carregar functions chain the
 * rebuild and the read on the same connection, and table and key names are checked before any
 * statement is built from them.
 */
#include "ListaPecaPosListas.h"

#include "base/LeadingNumber.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/RuntimeError.h"

#include <QStringList>

namespace {

// The filter of a stored view applies to the finished rows of the list.
QString CondicaoVista(const QString &filtro)
{
    // A blank or whitespace-only filter gives no WHERE at all; any other filter is appended as
    // given, untrimmed.
    return filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro;
}

// The list goes in as Z so that the view filter and the state condition can name its output
// aliases, such as Posicao or StatusOrdem. The whole is then wrapped again as TZ for the caller's
// SELECT list. condicaoEstado must bring its own leading WHERE or AND.
QString EnvolverComVista(const QString &consulta, const QString &condicaoVista, const QString &condicaoEstado = {})
{
    return QStringLiteral("FROM ( SELECT * FROM ( ") + consulta + QStringLiteral(" ) AS Z ") + condicaoVista +
        condicaoEstado + QStringLiteral(" ) AS TZ ");
}

void ExigirNomeSimples(const QString &nome)
{
    // The names come from the terminal's configuration, yet become part of statements.
    if (!cls2004MotorSQL::IsPlainName(nome))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Nome de tabela inválido: ") + nome);
}

} // namespace

// All three conditions are needed: a station of type 2 handed a group, for example, still filters
// by order id.
bool ModoGrupo(const PedidoPosicoes &pedido)
{
    return pedido.tipo == 3 && pedido.mostraGrupo && pedido.grupo;
}

// An inner query aggregates WorkPeca rows per order line at the station, keeping the highest
// state. The outer query joins document, line and product for display. StatusOrdem is 1 as soon as
// any joined production order is outside states 1 and 3.
ConsultaLista ConsultaPosicoes(const cls2004MotorSQL &d, const PedidoPosicoes &pedido)
{
    // A production order of the line concluded or cancelled in the back office (any state
    // but 1 and 3; a line without one counts as 3).
    const QString foraDeProducao = QStringLiteral("MAX(CASE WHEN %1 IN (1,3) THEN 0 ELSE 1 END)")
                                       .arg(d.Coalesce(QStringLiteral("OP.EstadoOrdem"), QStringLiteral("3")));
    // A HAVING clause over the aggregated state; Tudo leaves it empty, so every grouped line is
    // kept.
    QString opcao;
    switch (pedido.opcao) {
    case OpcaoLista::EmFalta:
        // At a final station a done position stays "missing" while its production has not
        // been registered (every production order still in state 1 or 3).
        opcao = pedido.postoConcluir
            ? QStringLiteral(" HAVING ( MAX(W.Estado) IN (-1, 0, 1) OR ") + foraDeProducao + QStringLiteral(" = 0 ) ")
            : QStringLiteral(" HAVING MAX(W.Estado) IN (-1, 0, 1) ");
        break;
    // Executado mirrors EmFalta at a final station, so for states -1 to 3 a line falls in exactly
    // one of the two filters. A done line counts as executed only once foraDeProducao is 1.
    case OpcaoLista::Executado:
        opcao = pedido.postoConcluir
            ? QStringLiteral(" HAVING MAX(W.Estado) IN ( 2, 3) AND ") + foraDeProducao + QStringLiteral(" = 1 ")
            : QStringLiteral(" HAVING MAX(W.Estado) IN ( 2, 3) ");
        break;
    case OpcaoLista::Tudo: break;
    }
    // In group mode the WHERE tests OP.IdGrupo, so WorkPeca rows with no matching production order
    // drop out of the LEFT JOIN; the grouping then also includes OP.IdGrupo.
    const bool grupo = ModoGrupo(pedido);
    // The keys filter in WHERE, so that the grouping reads one order's (group's) rows.
    const QString interna =
        QStringLiteral("SELECT W.IdWPT, W.Tipo, MAX(W.Notas) AS Notas, MAX(W.IdWPeca) AS IdWPeca, "
                       "W.IdLinha, W.IdDoc, W.IdProd, MAX(W.Estado) AS Estado, MAX(W.QtFeito) AS QtFeito, ") +
        foraDeProducao + QStringLiteral(" AS StatusOrdem, MAX(") +
        d.Coalesce(QStringLiteral("W.IdGlin"), QStringLiteral("0")) +
        QStringLiteral(") AS IdGLin FROM WorkPeca AS W "
                       "LEFT JOIN OrdemProducao AS OP ON ( OP.IdEntidade = W.IdDoc AND OP.IdLinhaDoc = W.IdLinha ) ") +
        (grupo ? QStringLiteral("WHERE OP.IdGrupo = ") : QStringLiteral("WHERE W.IdDoc = ")) +
        QString::number(pedido.docId) + QStringLiteral(" AND W.IdWPT = ") + QString::number(pedido.idPosto) +
        QStringLiteral(" AND W.Tipo = ") + QString::number(pedido.tipo) + QLatin1Char(' ') +
        (grupo ? QStringLiteral("GROUP BY OP.IdGrupo, W.IdWPT, W.Tipo, W.IdLinha, W.IdDoc, W.IdProd")
               : QStringLiteral("GROUP BY W.IdWPT, W.Tipo, W.IdLinha, W.IdDoc, W.IdProd")) +
        opcao;
    // Posicao is the number taken from the line's observation text and is the column LerPosicoes
    // sorts by. IdGLin is 0 where the inner COALESCE found no value.
    const QString lista =
        QStringLiteral("SELECT P.RefProduto AS CodProduto, P.DescProduto AS NomeProduto, D.NumDocumento AS NEnc, ") +
        d.NumberOrZero(QStringLiteral("L.ObsLinhaDoc")) +
        QStringLiteral(" AS Posicao, L.QuantLinhaDoc AS QT, X.IdWPeca, X.Notas, X.IdLinha, X.IdDoc, X.Tipo, X.IdProd, "
                       "X.IdWPT, X.Estado, X.QtFeito AS Qtfeito, X.StatusOrdem, X.IdGLin AS IdGLIN FROM ( ") +
        interna +
        QStringLiteral(" ) AS X INNER JOIN Documento AS D ON X.IdDoc = D.IdDocumento "
                       "INNER JOIN LinhaDocumento AS L ON X.IdLinha = L.IdLinhaDoc "
                       "INNER JOIN Produto AS P ON X.IdProd = P.IdProduto");
    // Colunas is "*", so the table takes every column of the list under the aliases given here.
    return {QStringLiteral("*"), EnvolverComVista(lista, CondicaoVista(pedido.filtroVista))};
}

ConsultaLista ConsultaPecas(const cls2004MotorSQL &d, const PedidoPecas &pedido)
{
    // Unlike the positions list, the state filter sits outside the view, next to the view's filter
    // on the list's Estado column.
    const QString vista = CondicaoVista(pedido.filtroVista);
    QString estado;
    if (pedido.opcao == OpcaoLista::EmFalta)
        estado = QStringLiteral(" Estado IN (0, 1, -1) ");
    else if (pedido.opcao == OpcaoLista::Executado)
        estado = QStringLiteral(" Estado IN ( 2, 3) ");
    // The state condition continues the view's WHERE with AND, or opens its own WHERE when there
    // is no view filter.
    if (!estado.isEmpty())
        estado.prepend(vista.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "));
    // An empty or null Obs4Produto selects the product's own code and description; otherwise
    // Obs4Produto becomes the code and the description is blank.
    const QString semObs4 =
        d.Length(d.Coalesce(QStringLiteral("P.Obs4Produto"), QStringLiteral("''"))) + QStringLiteral(" = 0");
    // StatusOrdem comes from the production order joined by IdOrd. Without one, EstadoOrdem is
    // null, the IN test is not true, and the CASE yields 1.
    const QString lista =
        QStringLiteral("SELECT P.RefProduto AS Refproduto, P.DescProduto, PE.CodPeca, PE.DescPeca, CASE WHEN ") +
        semObs4 + QStringLiteral(" THEN P.RefProduto ELSE P.Obs4Produto END AS CodProduto, CASE WHEN ") + semObs4 +
        QStringLiteral(" THEN P.DescProduto ELSE '' END AS DesignProduto, D.NumDocumento AS NEnc, "
                       "W.*, OP.DescOrdem, CASE WHEN OP.EstadoOrdem IN (1,3) THEN 0 ELSE 1 END AS StatusOrdem "
                       "FROM WorkPeca AS R INNER JOIN WorkPecaLinha AS W ON R.IdWPeca = W.IdWPeca "
                       "INNER JOIN Produto AS P ON W.IdProd = P.IdProduto "
                       "INNER JOIN TabPrdPeca AS PE ON W.IdPeca = PE.IdPeca "
                       "LEFT JOIN Documento AS D ON W.IdDoc = D.IdDocumento "
                       "LEFT JOIN OrdemProducao AS OP ON W.IdOrd = OP.IdOrdem "
                       "WHERE R.IdLinha = ") +
        QString::number(pedido.idLinha) + QStringLiteral(" AND W.IdWPT = ") + QString::number(pedido.idPosto) +
        QStringLiteral(" AND W.Tipo = ") + QString::number(pedido.tipo);
    return {QStringLiteral("*"), EnvolverComVista(lista, vista, estado)};
}

void RecriarTabelaTerminal(Connection &cn, const QString &tabela, const QString &chave, const ConsultaLista &consulta)
{
    // Both names are checked before the drop, so a rejected name throws and leaves the existing
    // table untouched.
    ExigirNomeSimples(tabela);
    ExigirNomeSimples(chave);
    const cls2004MotorSQL d = cls2004MotorSQL::For(cn);
    const QString nome = d.TempTableName(tabela);
    cn.Execute(d.DropTableIfExists(nome));
    cn.Execute(d.SelectIntoTemp(consulta.colunas, tabela, consulta.resto));
    // The index name uses the plain table name, but the index is built on the connection's
    // temporary-table name.
    cn.Execute(QStringLiteral("CREATE UNIQUE INDEX key%1 ON %2 ( %3 )").arg(tabela, nome, chave));
}

Recordset LerPosicoes(Connection &cn, const QString &tabela)
{
    ExigirNomeSimples(tabela);
    return cn.Query(QStringLiteral("SELECT * FROM %1 ORDER BY Posicao, IdLinha")
                        .arg(cls2004MotorSQL::For(cn).TempTableName(tabela)));
}

Recordset LerPecas(Connection &cn, const QString &tabela)
{
    ExigirNomeSimples(tabela);
    return cn.Query(
        QStringLiteral("SELECT * FROM %1 ORDER BY IdWPecaLin").arg(cls2004MotorSQL::For(cn).TempTableName(tabela)));
}

Recordset CarregarTabelaPosicoes(Connection &cn, const PedidoPosicoes &pedido)
{
    RecriarTabelaTerminal(cn, pedido.tabela, QStringLiteral("IdLinha"),
                          ConsultaPosicoes(cls2004MotorSQL::For(cn), pedido));
    return LerPosicoes(cn, pedido.tabela);
}

Recordset CarregarTabelaPecas(Connection &cn, const PedidoPecas &pedido)
{
    RecriarTabelaTerminal(cn, pedido.tabela, QStringLiteral("IdWPecaLin"),
                          ConsultaPecas(cls2004MotorSQL::For(cn), pedido));
    return LerPecas(cn, pedido.tabela);
}

qint32 NumeroDoTexto(const QString &texto)
{
    try {
        // A RuntimeError from either step yields 0 instead of reaching the screen.
        return RoundedInteger<qint32>(LeadingNumber(texto));
    } catch (const RuntimeError &) {
        // A text beyond any id or state is no id and no state.
        return 0;
    }
}
