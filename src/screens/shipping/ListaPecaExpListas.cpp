/*
 * Builds the shipping screen's positions list and its display values. The packing station's items
 * of the order, grouped per line (X), drive the query and are joined to the document, line and
 * product; this station's items (E) are left-joined beside them. The result is wrapped twice so
 * that a state option and a view filter can name the list's own aliases. CarregarTabelaPosicoesExp
 * turns that query into the terminal's table and reads it back.
 */
#include "ListaPecaExpListas.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Recordset.h"

namespace {
QString n(qint64 v)
{
    return QString::number(v);
}
} // namespace

// Numbers are written into the text, not bound as parameters. Example: prefixo "W.", docId 12,
// posto 5 gives "W.IdDoc = 12 AND W.IdWPT + 0 = 5"; an empty prefixo gives bare column names, as
// the UPDATEs of PrepararExpedicao use.
QString ItensDaEncomenda(const QString &prefixo, qint32 docId, qint32 posto)
{
    return QStringLiteral("%1IdDoc = %2 AND %1IdWPT + 0 = %3").arg(prefixo, n(docId), n(posto));
}

// A line appears only if the packing station has an item for it. A line with no item of this
// station still shows, with null shipping columns. MAX per line folds several items of one station
// into one row.
ConsultaLista ConsultaPosicoesExp(const cls2004MotorSQL &d, const PedidoPosicoesExp &p)
{
    // This station's items per position (E) and the packing station's (X), each taken by
    // the order.
    const QString e =
        QStringLiteral("SELECT MAX(W.IdWPeca) AS IdWPeca, W.IdWPT, W.IdLinha, W.IdDoc, MAX(W.Estado) AS Estado, "
                       "W.Tipo, MAX(W.QtFeito) AS QtFeito, MAX(W.Qt) AS Qt, MAX(W.DataExp) AS DataExp "
                       "FROM WorkPeca AS W WHERE %1 AND W.Tipo = %2 GROUP BY W.IdWPT, W.Tipo, W.IdLinha, W.IdDoc")
            .arg(ItensDaEncomenda(QStringLiteral("W."), p.docId, p.idPosto), n(p.tipo));
    // An annulled packing item has packed nothing that may be shipped.
    const QString x =
        QStringLiteral(
            "SELECT W.IdWPT, W.Tipo, MAX(W.Notas) AS Notas, MAX(W.IdWPeca) AS IdWPeca, W.IdLinha, W.IdDoc, W.IdProd, "
            "MAX(W.Estado) AS Estado, MAX(CASE WHEN W.Estado = 3 THEN 0 ELSE W.QtFeito END) AS QtFeito, "
            "MAX(CASE WHEN %1 IN (1,3) THEN 0 ELSE 1 END) AS StatusOrdem, MAX(%2) AS IdGLin FROM WorkPeca AS W "
            "LEFT JOIN OrdemProducao AS OP ON ( OP.IdEntidade = W.IdDoc AND OP.IdLinhaDoc = W.IdLinha ) "
            "WHERE %3 AND W.Tipo = %4 GROUP BY W.IdWPT, W.Tipo, W.IdLinha, W.IdDoc, W.IdProd")
            .arg(d.Coalesce(QStringLiteral("OP.EstadoOrdem"), QStringLiteral("3")),
                 d.Coalesce(QStringLiteral("W.IdGlin"), QStringLiteral("0")),
                 ItensDaEncomenda(QStringLiteral("W."), p.docId, p.idEmbalagem), n(p.tipoEmbalagem));
    // StatusOrdem is 0 when the line's production order is in state 1 or 3, and also when there is
    // no order, because the coalesce turns a missing state into 3.
    const QString lista =
        QStringLiteral("SELECT P.RefProduto AS CodProduto, P.DescProduto AS NomeProduto, D.NumDocumento AS NEnc, ") +
        d.NumberOrZero(QStringLiteral("L.ObsLinhaDoc")) +
        QStringLiteral(
            " AS Posicao, L.QuantLinhaDoc AS QT, E.IdWPeca, X.Notas, X.IdLinha, X.IdDoc, E.Tipo, X.IdProd, "
            "E.IdWPT, E.Estado, E.QtFeito AS Qtfeito, X.StatusOrdem, X.IdGLin AS IdGLIN, X.Estado AS StateEmb, "
            "E.DataExp, X.QtFeito AS QtFeitoEmb FROM ( ") +
        x +
        QStringLiteral(" ) AS X INNER JOIN Documento AS D ON X.IdDoc = D.IdDocumento "
                       "INNER JOIN LinhaDocumento AS L ON X.IdLinha = L.IdLinhaDoc "
                       "INNER JOIN Produto AS P ON X.IdProd = P.IdProduto LEFT JOIN ( ") +
        e + QStringLiteral(" ) AS E ON X.IdDoc = E.IdDoc AND X.IdLinha = E.IdLinha");
    // The option tests Estado, which in Z is this station's shipping state (the packing state is
    // StateEmb). A line with no item of this station has a null Estado, so EM FALTA and EXECUTADO
    // both leave it out.
    QString opcao;
    if (p.opcao == OpcaoLista::EmFalta)
        opcao = QStringLiteral(" Estado IN ( 0, 1 ) ");
    else if (p.opcao == OpcaoLista::Executado)
        opcao = QStringLiteral(" Estado IN ( 1, 2 ) ");
    // The view filter is pasted into the WHERE as it is; a blank one adds nothing. Example: a view
    // "A = 1" with EM FALTA gives " WHERE A = 1 AND  Estado IN ( 0, 1 ) ".
    const QString vista = p.filtroVista.trimmed();
    QString condicao;
    if (!vista.isEmpty())
        condicao = QStringLiteral(" WHERE ") + vista + (opcao.isEmpty() ? QString() : QStringLiteral(" AND ") + opcao);
    else if (!opcao.isEmpty())
        condicao = QStringLiteral(" WHERE ") + opcao;
    // The columns are "*" and the rest is the FROM clause, so the caller chooses what to select
    // around TZ.
    return {QStringLiteral("*"),
            QStringLiteral("FROM ( SELECT * FROM ( ") + lista + QStringLiteral(" ) AS Z ") + condicao +
                QStringLiteral(" ) AS TZ ")};
}

Recordset CarregarTabelaPosicoesExp(Connection &cn, const PedidoPosicoesExp &pedido)
{
    // The dialect from the connection supplies Coalesce and NumberOrZero for the query text.
    RecriarTabelaTerminal(cn, pedido.tabela, QStringLiteral("IdLinha"),
                          ConsultaPosicoesExp(cls2004MotorSQL::For(cn), pedido));
    return LerPosicoes(cn, pedido.tabela);
}

// States -2 to 0 all show a single space, so an open position shows no state word.
QList<QPair<int, QString>> ValoresExpedicao()
{
    const QString b = QStringLiteral(" ");
    return {{-2, b},
            {-1, b},
            {0, b},
            {1, QStringLiteral("Parcial")},
            {2, QStringLiteral("Expedida")},
            {3, QStringLiteral("Anulada")}};
}

QList<QPair<int, QString>> ValoresEmbalagem()
{
    const QString b = QStringLiteral(" ");
    return {{-2, b},
            {-1, b},
            {0, b},
            {1, QStringLiteral("PARCIAL")},
            {2, QStringLiteral("OK")},
            {3, QStringLiteral("Anulado")}};
}

// The state is read through its text, so a numeric string and a number both match.
QString EstiloPosicaoExp(const QVariant &estado)
{
    switch (NumeroDoTexto(estado.toString())) {
    case 1: return QStringLiteral("PARCIAL");
    case 2: return QStringLiteral("CONCLUIDO");
    case 3: return QStringLiteral("ANULADO");
    default: return QStringLiteral("ABERTO");
    }
}
