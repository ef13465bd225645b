// Putting work in line, the advance to the next post and the final post.
#include "ClsProdItens.h"

#include "EstadosTrabalho.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

bool ClsProdItens::ColocarEmLinha(qint32 idDoc, qint32 idLinha, qint16 tipo, qint32 idWPT)
{
    try {
        // Only what still waits goes in line: a second put-in-line never takes back the
        // state of work already registered or annulled at the post.
        QString ordens = QStringLiteral("SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = ? AND TipoDestOrdem = 2");
        QVariantList valores {idWPT, idDoc};
        if (idLinha > 0) {
            ordens += QStringLiteral(" AND IdLinhaDoc = ?");
            valores.append(idLinha);
        }
        executar(
            QStringLiteral("UPDATE WorkOrdem SET EstadoWork = 0 WHERE IdWPT = ? AND EstadoWork < 0 AND IdOrdem IN (") +
                ordens + QLatin1Char(')'),
            valores);

        if (tipo == 0) {
            executar(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 0 "
                                    "WHERE IdDoc = ? AND Tipo = ? AND IdWPT = ? AND Estado < 0"),
                     {idDoc, int(tipo), idWPT});
            return true;
        }
        const QVariantList posicao {idDoc, idLinha, int(tipo), idWPT};
        executar(
            QStringLiteral("UPDATE WorkPecaLinha SET Estado = 0 WHERE Estado < 0 AND IdWPeca IN ("
                           "SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ? AND Tipo = ? AND IdWPT = ?)"),
            posicao);
        executar(QStringLiteral("UPDATE WorkPeca SET Estado = 0 "
                                "WHERE IdDoc = ? AND IdLinha = ? AND Tipo = ? AND IdWPT = ? AND Estado < 0"),
                 posicao);
        // The generated items of the order's lines without a production order have no route
        // step of their own: they go in line with the order's work at a position-only post,
        // or the post would never be complete.
        if (tipo == 2)
            executar(
                QStringLiteral("UPDATE WorkPeca SET Estado = 0 "
                               "WHERE IdDoc = ? AND Tipo = 2 AND IdWPT = ? AND Estado < 0 AND COALESCE(Origem, 0) = 0 "
                               "AND NOT EXISTS (SELECT 1 FROM OrdemProducao AS OP WHERE OP.IdEntidade = WorkPeca.IdDoc "
                               "AND OP.TipoDestOrdem = 2 AND OP.IdLinhaDoc = WorkPeca.IdLinha)"),
                {idDoc, idWPT});
        return true;
    } catch (const std::exception &e) {
        return erro(" COLOCAR EM LINHA", e);
    }
}

bool ClsProdItens::colocarEncontradas(const QString &sql, const QVariantList &valores, const char *rotulo,
                                      const QString &nenhuma, bool encomendaToda)
{
    Recordset linhas;
    try {
        linhas = db().Query(sql, valores);
    } catch (const std::exception &e) {
        return erro(rotulo, e);
    }
    if (linhas.IsEmpty())
        return recusa(nenhuma);
    bool feito = true;
    for (; feito && !linhas.IsEOF(); linhas.MoveNext()) {
        const qint32 idDoc = qint32(linhas.Int(QStringLiteral("IdDoc")));
        const qint32 idWPT = qint32(linhas.Int(QStringLiteral("IdWPT")));
        // A group of pieces puts the whole order in line at the post, its pieces of other
        // groups too.
        feito = encomendaToda ? ColocarEmLinha(idDoc, 0, 0, idWPT)
                              : ColocarEmLinha(idDoc, qint32(linhas.Int(QStringLiteral("IdLinha"))),
                                               qint16(linhas.Int(QStringLiteral("Tipo"))), idWPT);
    }
    return feito;
}

bool ClsProdItens::ColocarEncomendaLinha(qint32 idDoc, qint32 idWPT, qint16 tipo)
{
    const QString nenhuma = QStringLiteral("Não foi encontrada a encomenda na Linha!");
    if (tipo != 0) {
        return colocarEncontradas(
            QStringLiteral("SELECT IdDoc, IdLinha, Tipo, IdWPT FROM WorkPeca "
                           "WHERE Estado = -1 AND IdDoc = ? AND IdWPT = ? AND Tipo = ? ORDER BY IdLinha"),
            {idDoc, idWPT, int(tipo)}, "ENCOMEDA EM LINHA", nenhuma, false);
    }
    return colocarEncontradas(QStringLiteral("SELECT IdDoc, Tipo, IdWPT, 0 AS IdLinha FROM WorkPecaLinha "
                                             "WHERE Estado = -1 AND IdDoc = ? AND IdWPT = ? AND Tipo = 0 "
                                             "GROUP BY IdDoc, Tipo, IdWPT"),
                              {idDoc, idWPT}, "ENCOMEDA EM LINHA", nenhuma, false);
}

bool ClsProdItens::ColocarGrupoPecasLinha(qint32 idGrp, qint32 idWPT, qint16 tipo)
{
    if (tipo != 0)
        return recusa(QStringLiteral("Utilização inválida - Colocar Grupo em Linha"));
    return colocarEncontradas(QStringLiteral("SELECT IdDoc, Tipo, IdWPT, 0 AS IdLinha FROM WorkPecaLinha "
                                             "WHERE Estado = -1 AND IdGrp = ? AND IdWPT = ? AND Tipo = 0 "
                                             "GROUP BY IdGrp, IdDoc, Tipo, IdWPT ORDER BY IdDoc"),
                              {idGrp, idWPT}, "GRUPO EM LINHA",
                              QStringLiteral("Grupo não encontrado para colocar em Linha!"), true);
}

bool ClsProdItens::ColocarGrupoPosicaoLinha(qint32 idGrupo, qint32 idWPT, qint16 tipo)
{
    if (tipo != 3)
        return recusa(QStringLiteral("Utilização inválida - Colocar Grupo Posição em Linha"));
    // Every order with a waiting position at the post, paired with each of its lines that
    // has a production order in the group.
    return colocarEncontradas(QStringLiteral("SELECT W.IdDoc, W.Tipo, W.IdWPT, P.IdLinhaDoc AS IdLinha "
                                             "FROM WorkPeca AS W INNER JOIN OrdemProducao AS P "
                                             "ON (P.TipoDestOrdem = 2 AND W.IdDoc = P.IdEntidade) "
                                             "WHERE W.Estado = -1 AND P.IdGrupo = ? AND W.IdWPT = ? AND W.Tipo = 3 "
                                             "GROUP BY P.IdGrupo, P.IdLinhaDoc, W.IdDoc, W.Tipo, W.IdWPT "
                                             "ORDER BY W.IdDoc, P.IdLinhaDoc"),
                              {idGrupo, idWPT}, "GRUPO POSICAO EM LINHA",
                              QStringLiteral("Grupo de posição não encontrado para colocar em Linha!"), false);
}

bool ClsProdItens::AvancarPostoSeguinte(qint32 idDoc, qint32 idWPT)
{
    Recordset seguintes;
    try {
        // For each production order of the order, the lowest route position after its
        // step at this post, with that step's post; at a pieces-only post the lines meet
        // in one row (line 0).
        seguintes = db().Query(
            QStringLiteral("SELECT DISTINCT OP.IdEntidade AS IdDoc, "
                           "CASE WP.TipoWPT WHEN 0 THEN 0 ELSE OP.IdLinhaDoc END AS IdLinha, "
                           "WP.TipoWPT AS Tipo, WP.IdWPT AS IdWPT, WO.EstadoWork AS EstadoWork "
                           "FROM (SELECT R.IdOrdem, MIN(W.OrdWork) AS OrdN "
                           "      FROM (SELECT WW.IdOrdem, WW.OrdWork AS Ordem FROM OrdemProducao AS PP "
                           "            INNER JOIN WorkOrdem AS WW ON PP.IdOrdem = WW.IdOrdem "
                           "            WHERE PP.IdEntidade = ? AND PP.TipoDestOrdem = 2 AND WW.IdWPT = ?) AS R "
                           "      INNER JOIN WorkOrdem AS W ON R.IdOrdem = W.IdOrdem "
                           "      WHERE W.OrdWork > R.Ordem GROUP BY R.IdOrdem) AS P "
                           "INNER JOIN WorkOrdem AS WO ON (P.IdOrdem = WO.IdOrdem AND P.OrdN = WO.OrdWork) "
                           "INNER JOIN WorkPT AS WP ON WO.IdWPT = WP.IdWPT "
                           "INNER JOIN OrdemProducao AS OP ON P.IdOrdem = OP.IdOrdem "
                           "ORDER BY IdWPT, IdLinha"),
            {idDoc, idWPT});
    } catch (const std::exception &e) {
        return erro("AVANÇAR POSTO SEGUINTE", e);
    }
    bool feito = true;
    for (seguintes.MoveFirst(); feito && !seguintes.IsEOF(); seguintes.MoveNext()) {
        // Only a step that waits for this post is put in line; one already in line, worked,
        // annulled or deactivated is left as it is.
        if (seguintes.Int(QStringLiteral("EstadoWork")) != EstadoTrabalho::Espera)
            continue;
        feito = ColocarEmLinha(
            qint32(seguintes.Int(QStringLiteral("IdDoc"))), qint32(seguintes.Int(QStringLiteral("IdLinha"))),
            qint16(seguintes.Int(QStringLiteral("Tipo"))), qint32(seguintes.Int(QStringLiteral("IdWPT"))));
    }
    return feito;
}

qint32 ClsProdItens::PostoFinal(qint32 idDoc)
{
    try {
        const QVariant posto = db().Scalar(
            QStringLiteral(
                "SELECT MAX(W.IdWPT) FROM WorkOrdem AS W INNER JOIN OrdemProducao AS P ON P.IdOrdem = W.IdOrdem "
                "WHERE P.IdEntidade = ? AND P.TipoDestOrdem = 2 AND W.OrdWork = "
                "(SELECT MAX(WW.OrdWork) FROM WorkOrdem AS WW INNER JOIN OrdemProducao AS PP ON PP.IdOrdem = "
                "WW.IdOrdem "
                " WHERE PP.IdEntidade = ? AND PP.TipoDestOrdem = 2)"),
            {idDoc, idDoc});
        return posto.isNull() ? 0 : posto.toInt();
    } catch (const std::exception &e) {
        erro("POSTO FINAL", e);
        return -1;
    }
}
