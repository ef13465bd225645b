// Work generation: route steps from the route templates, position items per order line and
// post, piece items from the cut list, direct lines, and the first posts put in line.
#include "ClsProdItens.h"

#include "ClsProdItensEventos.h"
#include "EstadosTrabalho.h"

#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QSet>

namespace {

QString numero(qint64 n)
{
    return QString::number(n);
}

// Columns of the cut list summed per piece at a post.
const char *const ColunasResumo = "IdDoc, IdWPT, IdProd, IdPeca, Notas, CompFaseIn, LargFaseIn, AltuFaseIn, "
                                  "CorteComp, CorteLarg, CorteAltu, Tc, Tl, Ta, OrC1, OrL1, OrC2, OrL2, Coluna";

} // namespace

// Returns the subquery of the order's production orders and appends its parameters to valores.
// Callers therefore put their own leading parameters in first: {Espera} becomes {Espera, idDoc,
// idLinha} for one line, and {Espera, idDoc} when idLinha is 0 or -1.
QString ClsProdItens::ordensDaEncomenda(qint32 idDoc, qint32 idLinha, QVariantList &valores)
{
    QString sql = QStringLiteral("SELECT IdOrdem FROM OrdemProducao WHERE TipoDestOrdem = 2 AND IdEntidade = ?");
    valores.append(idDoc);
    if (idLinha > 0) {
        sql += QStringLiteral(" AND IdLinhaDoc = ?");
        valores.append(idLinha);
    }
    return sql;
}

// The scratch table's name as the connection's SQL dialect spells it. Every statement on that
// table has to use this name, not the bare one.
QString ClsProdItens::tabelaTemporaria(const char *nome)
{
    return cls2004MotorSQL::For(db()).TempTableName(QString::fromLatin1(nome));
}

// Runs, in order, each statement the dialect returns for recreating the table with these columns,
// so the table is rebuilt on every call.
void ClsProdItens::recriarTemporaria(const char *nome, const QString &colunas)
{
    // Each connection has its own scratch tables, so two terminals generating at once
    // never see each other's rows.
    for (const QString &sql : cls2004MotorSQL::For(db()).RecreateTempTable(QString::fromLatin1(nome), colunas))
        executar(sql);
}

bool ClsProdItens::GerarWorkOrdem(qint32 idDoc, qint32 idLinha)
{
    try {
        eventos().OnExecute(QStringLiteral("Gerar Linhas para Circuitos de Trabalho"));
        const cls2004MotorSQL d = cls2004MotorSQL::For(db());
        // filtro and valores serve both the post check and the insert: idDoc, plus idLinha when it
        // is above 0.
        QString filtro = QStringLiteral(" WHERE P.TipoDestOrdem = 2 AND P.IdEntidade = ?");
        QVariantList valores {idDoc};
        if (idLinha > 0) {
            filtro += QStringLiteral(" AND P.IdLinhaDoc = ?");
            valores.append(idLinha);
        }
        // A step at a post that does not exist would silently vanish from the route.
        const qint64 semPosto =
            contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao AS P "
                                  "INNER JOIN WorkFLPT AS M ON (P.IdWFL = M.IdWFL AND P.SetWorkOrdem = 1) "
                                  "LEFT JOIN WorkPT AS R ON M.IdWPT = R.IdWPT") +
                       filtro + QStringLiteral(" AND R.IdWPT IS NULL"),
                   valores);
        // The missing-post check runs before any insert, so a refused route adds no step at all.
        if (semPosto > 0)
            return recusa(QStringLiteral("Circuito de trabalho com posto de trabalho inexistente"));

        // Parameters in placeholder order: the operator for ControloUser, then the filter's idDoc
        // and optional line.
        QVariantList insercao {m_contexto.Operador};
        insercao += valores;
        // Only orders with SetWorkOrdem 1 get steps, one per WorkFLPT row of their route, with its
        // order number, notes and the post's type. ServerDateText fills Registo and ControloData.
        executar(QStringLiteral(
                     "INSERT INTO WorkOrdem (IdOrdem, IdWPT, OrdWork, NotasWork, ActivoWork, EstadoWork, TipoWork, "
                     "Registo, ControloUser, ControloData) "
                     "SELECT P.IdOrdem, M.IdWPT, M.OrdWFLPT, M.NotasWFLPT, 1, 0, R.TipoWPT, %1, ?, %1 "
                     "FROM OrdemProducao AS P "
                     "INNER JOIN WorkFLPT AS M ON (P.IdWFL = M.IdWFL AND P.SetWorkOrdem = 1) "
                     "INNER JOIN WorkPT AS R ON M.IdWPT = R.IdWPT")
                         .arg(d.ServerDateText()) +
                     filtro,
                 insercao);
        // Every step, new or kept, waits in the one state the advance to the next post
        // takes; the first of each route is put in line at the end of the generation.
        QVariantList passos {int(EstadoTrabalho::Espera)};
        // The waiting state is placed ahead of the parameters ordensDaEncomenda appends.
        const QString ordens = ordensDaEncomenda(idDoc, idLinha, passos);
        executar(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = ? WHERE IdOrdem IN (") + ordens + QLatin1Char(')'),
                 passos);
        return true;
    } catch (const std::exception &e) {
        return erro("GERAR WORKORDEM", e);
    }
}

bool ClsProdItens::GerarDescritivos(qint32 idDoc)
{
    try {
        const cls2004MotorSQL d = cls2004MotorSQL::For(db());
        // Z_Work02 gets one row per product line: its quantity, gathered notes, Op 1 when the line
        // has no production order, and IdGLin.
        recriarTemporaria("Z_Work02",
                          QStringLiteral("IdDoc %1, IdLinha %1, IdProd %1, Qt %2, Notas %3, Op %4, IdGLin %1")
                              .arg(d.ColumnTypeName(ColumnType::Int), d.ColumnTypeName(ColumnType::Money),
                                   d.ColumnTypeName(ColumnType::Text, 2000), d.ColumnTypeName(ColumnType::SmallInt)));
        const QString z = tabelaTemporaria("Z_Work02");
        // The notes gather the text lines that follow a product line, so the lines are
        // read in the document's order.
        Recordset r =
            db().Query(QStringLiteral("SELECT L.IdLinhaDoc AS IdLinha, L.IdProduto, L.DesProduto AS Descritivo, "
                                      "L.QuantLinhaDoc AS Qt, COALESCE(R.IdLinhaDoc, -1) AS IdCtr, R.IdGLin "
                                      "FROM LinhaDocumento AS L "
                                      "LEFT JOIN OrdemProducao AS R ON (L.IdDocumento = R.IdEntidade "
                                      "AND L.IdLinhaDoc = R.IdLinhaDoc AND R.TipoDestOrdem = 2) "
                                      "WHERE L.IdDocumento = ? ORDER BY L.NumLinhaDoc, L.IdLinhaDoc"),
                       {idDoc});
        // The insert is prepared once and run by escrever for each finished product line.
        const QString insercao = QStringLiteral("INSERT INTO ") + z +
            QStringLiteral(" (IdDoc, IdLinha, IdProd, Qt, Notas, Op, IdGLin) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // This holds the state of the product line being gathered. It is written when the next
        // product line, a blank text line or a non-product line is reached, or when the rows end.
        bool corrente = false;
        qint32 linha = 0, produto = 0, glin = 0, ultimaLinha = 0;
        QVariant qt;
        QString notas;
        bool semOrdem = false;
        auto escrever = [&] {
            // Notes are cut to their first 1000 characters.
            executar(insercao, {idDoc, linha, produto, qt, notas.left(1000), semOrdem ? 1 : 0, glin});
        };
        for (; !r.IsEOF(); r.MoveNext()) {
            const qint32 idLinha = qint32(r.Int(QStringLiteral("IdLinha")));
            // A line with two production orders comes twice; it is one position.
            if (corrente && idLinha == ultimaLinha)
                continue;
            ultimaLinha = idLinha;
            const qint64 idProduto = r.Int(QStringLiteral("IdProduto"));
            const QString descritivo = r.Text(QStringLiteral("Descritivo"));
            // A non-empty text line (IdProduto 0) after a product line adds to its notes: product
            // A followed by text lines X and Y gives 'A\r\nX\r\nY'. Text before any product line
            // is dropped, and a blank one ends the notes, so text after it is dropped too.
            if (idProduto == 0 && !descritivo.trimmed().isEmpty() && corrente) {
                if (!notas.isEmpty())
                    notas += QStringLiteral("\r\n");
                notas += descritivo;
                continue;
            }
            if (corrente)
                escrever();
            // Only a positive IdProduto starts a new product line; anything else leaves nothing
            // being gathered.
            corrente = idProduto > 0;
            if (corrente) {
                notas = descritivo;
                // The quantity is read as text, turned into a number by TextoParaValor, and stored
                // as a double.
                qt = TextoParaValor(r.Text(QStringLiteral("Qt"))).toDouble();
                produto = qint32(idProduto);
                linha = idLinha;
                // IdCtr is -1 only when the LEFT JOIN found no production order for the line,
                // which sets Op 1.
                semOrdem = r.Int(QStringLiteral("IdCtr")) == -1;
                glin = qint32(r.Int(QStringLiteral("IdGLin")));
            }
        }
        // The last product line has no following row to trigger its write, so it is written here.
        if (corrente)
            escrever();
        return true;
    } catch (const std::exception &e) {
        return erro("CARREGAR DESCRITIVO(S)", e);
    }
}

bool ClsProdItens::GerarPosicao(qint32 idDoc, qint32 idWPT, qint16 tipo, qint32 idLinha, qint32 &idWPeca)
{
    try {
        const QString z = tabelaTemporaria("Z_Work02");
        // -1 is what the caller gets whenever no single item is made, including the many-lines
        // case below.
        idWPeca = -1;
        if (idLinha == -1) {
            // Every product line without a production order: there may be none, or many, so
            // there is no one item to hand back. A line that already has its item at the post
            // (a send of another line of the order made it) gets no second one.
            executar(
                QStringLiteral(
                    "INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, IdGlin) "
                    "SELECT %1, Z.IdDoc, Z.IdLinha, Z.IdProd, %2, -1, Z.Qt, 0, Z.Notas, Z.IdGLin FROM %3 AS Z "
                    "WHERE Z.IdDoc = ? AND Z.Op = 1 AND NOT EXISTS (SELECT 1 FROM WorkPeca AS WP "
                    "WHERE WP.IdDoc = Z.IdDoc AND WP.IdLinha = Z.IdLinha AND WP.IdWPT = %1)")
                    .arg(numero(idWPT), numero(tipo), z),
                {idDoc});
            return true;
        }
        // One line: its item's key is the one the database gives the inserted row, never the
        // highest of the table, which another terminal's item may be.
        Recordset r = db().Query(QStringLiteral("SELECT IdDoc, IdLinha, IdProd, Qt, Notas, IdGLin FROM %1 "
                                                "WHERE IdDoc = ? AND IdLinha = ?")
                                     .arg(z),
                                 {idDoc, idLinha});
        // A line with no row in Z_Work02 is refused with the same message as a failed insert; only
        // product lines get a row there.
        if (r.IsEOF())
            return recusa(QStringLiteral("GERAR POSIÇÃO: Falha ao obter ID do registo"));
        // Estado starts at -1 and QtFeito at 0, as in the other inserts of this file. The database
        // returns the new IdWPeca.
        const qint64 id = db().InsertReturningId(
            QStringLiteral(
                "INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, IdGlin) "
                "VALUES (?, ?, ?, ?, ?, -1, ?, 0, ?, ?)"),
            {idWPT, r.Value(QStringLiteral("IdDoc")), r.Value(QStringLiteral("IdLinha")),
             r.Value(QStringLiteral("IdProd")), int(tipo), r.Value(QStringLiteral("Qt")),
             r.Value(QStringLiteral("Notas")), r.Value(QStringLiteral("IdGLin"))},
            QStringLiteral("IdWPeca"));
        // A returned key of 0 or less counts as a failure and is refused, leaving idWPeca at -1.
        if (id <= 0)
            return recusa(QStringLiteral("GERAR POSIÇÃO: Falha ao obter ID do registo"));
        idWPeca = qint32(id);
        return true;
    } catch (const std::exception &e) {
        return erro("GERAR POSIÇÃO", e);
    }
}

bool ClsProdItens::GerarLinhasDirectas(qint32 idDoc, qint32 idPrio, bool directa)
{
    try {
        const QString z = tabelaTemporaria("Z_Work02");
        // Non-produced products (TipoProdProduto 0) whose line's cost centre names a position-only
        // post (TipoWPT 2) become items of that post with Origem 1. Notes come from Z_Work02 when
        // it has the line and are null otherwise. NOT EXISTS lets this run again after each line
        // send without repeating items: a line already holding an item at its post is skipped.
        executar(QStringLiteral(
                     "INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Origem, Tipo, Estado, Qt, QtFeito, Notas, "
                     "IdGlin, Directa, IdPrio) "
                     "SELECT W.IdWPT, L.IdDocumento, L.IdLinhaDoc, P.IdProduto, 1, W.TipoWPT, -1, L.QuantLinhaDoc, 0, "
                     "T.Notas, 0, %1, %2 "
                     "FROM LinhaDocumento AS L "
                     "INNER JOIN WorkPT AS W ON L.IdCCustoLinhaDoc = W.IdWPT "
                     "INNER JOIN Produto AS P ON L.IdProduto = P.IdProduto "
                     "LEFT JOIN %3 AS T ON (L.IdLinhaDoc = T.IdLinha) "
                     "WHERE L.IdDocumento = ? AND W.TipoWPT = 2 AND P.TipoProdProduto = 0 "
                     "AND NOT EXISTS (SELECT 1 FROM WorkPeca AS WP WHERE WP.IdDoc = L.IdDocumento "
                     "AND WP.IdLinha = L.IdLinhaDoc AND WP.IdWPT = W.IdWPT)")
                     .arg(directa ? QStringLiteral("1") : QStringLiteral("0"), numero(idPrio), z),
                 {idDoc});
        return true;
    } catch (const std::exception &e) {
        return erro("GERAR LINHAS DIRECTAS", e);
    }
}

bool ClsProdItens::GerarResumoTrabalho(qint32 idGrupo, qint32 idDoc, qint32 idLinha)
{
    try {
        eventos().OnExecute(QStringLiteral("Gerar descritivos dos trabalhos"));
        // Z_Work02 is rebuilt first because every GerarPosicao below reads it.
        if (!GerarDescritivos(idDoc))
            return false;

        QString linha;
        // valores holds idDoc and, for one line, idLinha, and is shared by all three passes over
        // the order's steps.
        QVariantList valores {idDoc};
        if (idLinha > 0) {
            linha = QStringLiteral(" AND OP.IdLinhaDoc = ?");
            valores.append(idLinha);
        }
        const QString passos =
            QStringLiteral(" FROM OrdemProducao AS OP INNER JOIN WorkOrdem AS W ON OP.IdOrdem = W.IdOrdem "
                           "INNER JOIN WorkPT AS P ON W.IdWPT = P.IdWPT "
                           "WHERE OP.IdEntidade = ? AND OP.TipoDestOrdem = 2") +
            linha;

        eventos().OnExecute(QStringLiteral("Gerar trabalhos de Pontos só com Posição"));
        // Position-only posts (TipoWPT 2) come ordered by post, then line, so each post's rows
        // arrive together.
        Recordset soPosicao = db().Query(QStringLiteral("SELECT DISTINCT P.IdWPT, OP.IdLinhaDoc") + passos +
                                             QStringLiteral(" AND P.TipoWPT = 2 ORDER BY P.IdWPT, OP.IdLinhaDoc"),
                                         valores);
        // Every position-only post of the routes also receives, once, the product lines
        // that have no production order of their own.
        QSet<qint32> postos;
        for (; !soPosicao.IsEOF(); soPosicao.MoveNext()) {
            const qint32 posto = qint32(soPosicao.Int(QStringLiteral("IdWPT")));
            qint32 idWPeca = 0;
            // The -1 call runs once per post, the first time that post appears. Every row then
            // adds the item of its own line.
            if (!postos.contains(posto)) {
                postos.insert(posto);
                if (!GerarPosicao(idDoc, posto, 2, -1, idWPeca))
                    return false;
            }
            if (!GerarPosicao(idDoc, posto, 2, qint32(soPosicao.Int(QStringLiteral("IdLinhaDoc"))), idWPeca))
                return false;
        }

        const QString colunasPosto =
            QStringLiteral("P.IdWPT, P.TipoWPT, P.CtrColWPT, P.TipoFiltroWPT, P.IncAssWPT, P.FiltroWPT");
        // Passes the post's settings from the current row to a full generation (soResumo false).
        // The group, line and item are chosen by each pass.
        auto resumo = [&](const Recordset &r, qint32 grupo, qint32 linhaPecas, qint32 idWPeca) {
            return GerarResumoPecas(
                grupo, idDoc, linhaPecas, qint32(r.Int(QStringLiteral("IdWPT"))),
                qint16(r.Int(QStringLiteral("TipoWPT"))), qint32(r.Int(QStringLiteral("CtrColWPT"))),
                qint32(r.Int(QStringLiteral("TipoFiltroWPT"))), r.Text(QStringLiteral("FiltroWPT")).trimmed(),
                r.Int(QStringLiteral("IncAssWPT")) != 0, idWPeca, false);
        };

        // A single line adds its pieces to the items the whole order already has there.
        eventos().OnExecute(QStringLiteral("Gerar trabalhos de Pontos só com Peças"));
        // For the whole order (idLinha 0 or -1), each pieces-only post gets one summary in group
        // idGrupo, tied to no item (IdWPeca 0).
        if (idLinha <= 0) {
            Recordset soPecas = db().Query(QStringLiteral("SELECT DISTINCT ") + colunasPosto + passos +
                                               QStringLiteral(" AND P.TipoWPT = 0 ORDER BY P.IdWPT"),
                                           valores);
            for (; !soPecas.IsEOF(); soPecas.MoveNext()) {
                if (!resumo(soPecas, idGrupo, 0, 0))
                    return false;
            }
        } else if (!ResumoPecasAlterar(idGrupo, idDoc, idLinha, false)) {
            return false;
        }

        eventos().OnExecute(QStringLiteral("Gerar trabalhos de Pontos com Posição + Peças"));
        // Posts of types 1 and 3 get an item per line and that item's pieces, always outside a
        // group (idGrupo 0).
        Recordset comPecas = db().Query(QStringLiteral("SELECT DISTINCT OP.IdLinhaDoc, ") + colunasPosto + passos +
                                            QStringLiteral(" AND P.TipoWPT IN (1, 3) ORDER BY P.IdWPT, OP.IdLinhaDoc"),
                                        valores);
        for (; !comPecas.IsEOF(); comPecas.MoveNext()) {
            const qint32 linhaPosto = qint32(comPecas.Int(QStringLiteral("IdLinhaDoc")));
            qint32 idWPeca = 0;
            // The pieces are summed only after the item exists, because they are stored under its
            // IdWPeca.
            if (!GerarPosicao(idDoc, qint32(comPecas.Int(QStringLiteral("IdWPT"))),
                              qint16(comPecas.Int(QStringLiteral("TipoWPT"))), linhaPosto, idWPeca) ||
                !resumo(comPecas, 0, linhaPosto, idWPeca))
                return false;
        }

        eventos().OnExecute(QStringLiteral("Colocar Encomenda em Linha"));
        QVariantList primeiros;
        const QString ordens = ordensDaEncomenda(idDoc, idLinha, primeiros);
        Recordset r = db().Query(
            QStringLiteral("SELECT DISTINCT OP.IdEntidade AS IdDoc, "
                           "CASE WP.TipoWPT WHEN 0 THEN 0 ELSE OP.IdLinhaDoc END AS IdLinha, "
                           "WP.TipoWPT AS Tipo, WP.IdWPT AS IdWPT "
                           "FROM (SELECT W.IdOrdem, MIN(W.OrdWork) AS OrdN FROM WorkOrdem AS W "
                           "WHERE W.IdOrdem IN (") +
                ordens +
                QStringLiteral(") GROUP BY W.IdOrdem) AS P "
                               "INNER JOIN WorkOrdem AS WO ON (P.IdOrdem = WO.IdOrdem AND P.OrdN = WO.OrdWork) "
                               "INNER JOIN WorkPT AS WP ON WO.IdWPT = WP.IdWPT "
                               "INNER JOIN OrdemProducao AS OP ON P.IdOrdem = OP.IdOrdem "
                               "ORDER BY 4, 2"),
            primeiros);
        bool feito = true;
        // Stops at the first post that cannot be put in line; the posts before it stay in line.
        for (; feito && !r.IsEOF(); r.MoveNext())
            feito = ColocarEmLinha(idDoc, qint32(r.Int(QStringLiteral("IdLinha"))),
                                   qint16(r.Int(QStringLiteral("Tipo"))), qint32(r.Int(QStringLiteral("IdWPT"))));
        return feito;
    } catch (const std::exception &e) {
        return erro("GERAR RESUMO TRABALHO", e);
    }
}

// --- Piece items from the cut list -----------------------------------------------------

bool ClsProdItens::GerarResumoPecas(qint32 idGrupo, qint32 idDoc, qint32 idLinha, qint32 idWPT, qint16 tipo,
                                    qint32 ctrCol, qint32 tipoFiltro, const QString &filtro, bool /*incAss*/,
                                    qint32 idWPeca, bool soResumo)
{
    try {
        eventos().OnExecute(QStringLiteral("Gerar resumo de peça por peça"));
        const cls2004MotorSQL d = cls2004MotorSQL::For(db());
        // ctrCol 4 to 11 picks one of these eight columns by ctrCol - 4: ctrCol 4 is InfoFaseIn
        // and ctrCol 11 is Col5FaseIn.
        static const char *const informacao[] = {"InfoFaseIn", "OrlaFaseIn", "NotasFaseIn", "Col1FaseIn",
                                                 "Col2FaseIn", "Col3FaseIn", "Col4FaseIn",  "Col5FaseIn"};
        // Info is an empty string unless a column is chosen. ctrCol 0 or above 11 leaves condicao
        // empty and takes every piece.
        QString coluna = QStringLiteral("''");
        QString condicao;
        // ctrCol 1 keeps pieces with any tA, tL or tC value, and ctrCol 2 those with any edge
        // value.
        if (ctrCol == 1) {
            condicao = QStringLiteral("FI.tAFaseIn <> 0 OR FI.tLFaseIn <> 0 OR FI.tCFaseIn <> 0");
        } else if (ctrCol == 2) {
            // The edge condition tests all four edges, so a piece with only one edge band still
            // passes.
            condicao =
                QStringLiteral("FI.OrC1FaseIn <> 0 OR FI.OrC2FaseIn <> 0 OR FI.OrL1FaseIn <> 0 OR FI.OrL2FaseIn <> 0");
        } else if (ctrCol == 3) {
            // Pieces cut to a size other than their finished size.
            condicao = QStringLiteral("FI.tCFaseIn - FI.OrC1FaseIn - FI.OrC2FaseIn <> 0 "
                                      "OR FI.tLFaseIn - FI.OrL1FaseIn - FI.OrL2FaseIn <> 0 OR FI.tAFaseIn <> 0");
        } else if (ctrCol >= 4 && ctrCol <= 11) {
            const QString nome = QStringLiteral("FI.") + QString::fromLatin1(informacao[ctrCol - 4]);
            // tipoFiltro 1 keeps pieces whose chosen column is not blank after a left trim. A
            // tipoFiltro other than 1 or 2 sets no condition for ctrCol 4 to 11.
            if (tipoFiltro == 1) {
                coluna = d.Coalesce(nome, QStringLiteral("''"));
                condicao = d.Length(QStringLiteral("LTRIM(") + coluna + QLatin1Char(')')) + QStringLiteral(" > 0");
            } else if (tipoFiltro == 2) {
                // The post's own filter, as the plant's administrator wrote it.
                coluna = d.Coalesce(nome, QStringLiteral("''"));
                // RepoeApostrofos is applied to the stored filter text, then both spellings of the
                // ![C] marker become the column. With ctrCol 7, '![C] LIKE ...' becomes
                // 'FI.Col1FaseIn LIKE ...'.
                condicao = RepoeApostrofos(filtro);
                condicao.replace(QStringLiteral("![C]"), nome);
                condicao.replace(QStringLiteral("![c]"), nome);
            }
        }

        // Z_Work01 is recreated on every call, so each post starts from an empty summary, and
        // ResumoPecasAlterar reads what the last call left in it.
        recriarTemporaria(
            "Z_Work01",
            QStringLiteral("IdOrdem %1, IdDoc %1, IdWPT %1, IdProd %1, IdPeca %1, Qt %2, Notas %3, "
                           "CompFaseIn %4, LargFaseIn %4, AltuFaseIn %4, CorteComp %4, CorteLarg %4, CorteAltu %4, "
                           "Tc %4, Tl %4, Ta %4, OrC1 %4, OrL1 %4, OrC2 %4, OrL2 %4, Coluna %5, "
                           "IdGLin %1, CTR %6, Programa %7, Pintura %7")
                .arg(d.ColumnTypeName(ColumnType::Int), d.ColumnTypeName(ColumnType::Money),
                     d.ColumnTypeName(ColumnType::Text, 500), d.ColumnTypeName(ColumnType::Float),
                     d.ColumnTypeName(ColumnType::Text, 100), d.ColumnTypeName(ColumnType::SmallInt),
                     d.ColumnTypeName(ColumnType::Text, 50)));
        const QString z = tabelaTemporaria("Z_Work01");

        QVariantList valores {idDoc};
        // These are the production orders of the order that have a step at this post. A full
        // generation takes EstadoOrdem above 0; a summary-only call also takes 0.
        QString ordens = QStringLiteral("SELECT DISTINCT OP.IdOrdem, OP.IdEntidade FROM OrdemProducao AS OP "
                                        "INNER JOIN WorkOrdem AS W ON OP.IdOrdem = W.IdOrdem "
                                        "WHERE OP.IdEntidade = ? AND OP.TipoDestOrdem = 2 AND OP.EstadoOrdem ") +
            (soResumo ? QStringLiteral(">= 0") : QStringLiteral("> 0"));
        // Parameters follow the placeholders: idDoc, the optional line, then the post.
        if (idLinha > 0) {
            ordens += QStringLiteral(" AND OP.IdLinhaDoc = ?");
            valores.append(idLinha);
        }
        ordens += QStringLiteral(" AND W.IdWPT = ?");
        valores.append(idWPT);
        // Pieces are the inputs of each order's first phase (NumFase 1) with TipoFaseIN up to 2, a
        // real product and a piece id, further narrowed by the post's condition.
        const QString corte = QStringLiteral(" FROM (") + ordens +
            QStringLiteral(") AS R INNER JOIN OrdemFase AS FF ON (R.IdOrdem = FF.IdOrdem AND FF.NumFase = 1) "
                           "INNER JOIN OrdemFase_In AS FI ON FF.IdFase = FI.IdFase "
                           "INNER JOIN Produto AS P ON FI.IdProduto = P.IdProduto "
                           "WHERE FI.TipoFaseIN <= 2 AND P.IdProduto > 0 AND FI.IdPeca > 0") +
            (condicao.isEmpty() ? QString() : QStringLiteral(" AND (") + condicao + QStringLiteral(")"));

        // A piece to make zero times is a fault of the cut list, not nothing to do.
        if (contar(QStringLiteral("SELECT COUNT(*)") + corte + QStringLiteral(" AND FI.QtuFaseIN <= 0"), valores) > 0)
            return recusa(QStringLiteral("Lista de corte com quantidades a zero"));

        // Cut sizes add the extra measure and take off both edges: Comp 600, tC 4, OrC1 1 and OrC2
        // 1 give CorteComp 602. The height has no edges, only tA.
        const QString detalhe =
            QStringLiteral(
                "SELECT R.IdOrdem, R.IdEntidade AS IdDoc, %1 AS IdWPT, P.IdProduto AS IdProd, FI.IdPeca, FI.QtuFaseIN "
                "AS Qt, "
                "FI.ObsIN AS Notas, FI.CompFaseIn, FI.LargFaseIn, FI.AltuFaseIn, "
                "FI.CompFaseIn + FI.tCFaseIn - FI.OrC1FaseIn - FI.OrC2FaseIn AS CorteComp, "
                "FI.LargFaseIn + FI.tLFaseIn - FI.OrL1FaseIn - FI.OrL2FaseIn AS CorteLarg, "
                "FI.AltuFaseIn + FI.tAFaseIn AS CorteAltu, FI.tCFaseIn AS Tc, FI.tLFaseIn AS Tl, FI.tAFaseIn AS Ta, "
                "FI.OrC1FaseIn AS OrC1, FI.OrL1FaseIn AS OrL1, FI.OrC2FaseIn AS OrC2, FI.OrL2FaseIn AS OrL2, "
                "%2 AS Coluna, FI.DocIDFaseIN AS IdGLin, FI.NotasFaseIn AS Programa, FI.InfoFaseIn AS Pintura")
                .arg(numero(idWPT), coluna) +
            corte;
        // The whole order sums a piece over its production orders; one line keeps them apart.
        const bool porOrdem = idLinha > 0 && !soResumo;
        // For example, the same piece with equal sizes in two production orders, 2 and 3 off,
        // gives one row of 5 for the whole order. For one line it stays two rows of 2 and 3, each
        // with its IdOrdem, IdGLin, Programa and Pintura.
        const QString chave = porOrdem
            ? QStringLiteral("IdOrdem, %1, IdGLin, Programa, Pintura").arg(QLatin1String(ColunasResumo))
            : QString::fromLatin1(ColunasResumo);
        const QString destino =
            QStringLiteral("IdOrdem, %1, Qt, IdGLin, Programa, Pintura, CTR").arg(QLatin1String(ColunasResumo));
        // Whole-order rows store IdOrdem 0, IdGLin 0, and empty Programa and Pintura, since those
        // differ between the orders summed.
        const QString origem = porOrdem
            ? QStringLiteral("IdOrdem, %1, SUM(Qt), IdGLin, Programa, Pintura, 0").arg(QLatin1String(ColunasResumo))
            : QStringLiteral("0, %1, SUM(Qt), 0, '', '', 0").arg(QLatin1String(ColunasResumo));
        executar(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4) AS D GROUP BY %5")
                     .arg(z, destino, origem, detalhe, chave),
                 valores);
        // With soResumo the summary is left in Z_Work01 and nothing else is written.
        if (soResumo)
            return true;

        // Each summary row becomes a piece line of this post and item, with Estado -1, nothing
        // done, and Accao and Ctr 0.
        const int inseridas = executar(
            QStringLiteral(
                "INSERT INTO WorkPecaLinha (IdGrp, IdOrd, IdDoc, IdWPT, IdProd, IdPeca, Accao, Tipo, Estado, Qt, "
                "QtFeito, "
                "Notas, CompFaseIn, LargFaseIn, AltuFaseIn, CompCorte, LargCorte, AltuCorte, tC, tL, tA, "
                "OrC1, OrC2, OrL1, OrL2, Info, IdGlin, Programa, Pintura, Ctr, IdWPeca) "
                "SELECT %1, G.IdOrdem, G.IdDoc, G.IdWPT, G.IdProd, G.IdPeca, 0, %2, -1, G.Qt, 0, "
                "G.Notas, G.CompFaseIn, G.LargFaseIn, G.AltuFaseIn, G.CorteComp, G.CorteLarg, G.CorteAltu, "
                "G.Tc, G.Tl, G.Ta, G.OrC1, G.OrC2, G.OrL1, G.OrL2, G.Coluna, G.IdGLin, G.Programa, G.Pintura, 0, %3 "
                "FROM %4 AS G")
                .arg(numero(idGrupo), numero(tipo), numero(idWPeca), z));
        // Any piece line inserted counts as work for the post, and the item and route are kept.
        if (inseridas > 0)
            return true;
        // Nothing for this post: its position item goes and, outside a group, the post
        // leaves the route of the order's (line's) production orders.
        executar(QStringLiteral("DELETE FROM WorkPeca WHERE IdWPeca = ?"), {idWPeca});
        if (idGrupo == 0 && idDoc > 0) {
            // passo carries the post first, then the idDoc and optional line the subquery appends.
            QVariantList passo {idWPT};
            const QString daEncomenda = ordensDaEncomenda(idDoc, idLinha, passo);
            executar(QStringLiteral("DELETE FROM WorkOrdem WHERE IdWPT = ? AND IdOrdem IN (") + daEncomenda +
                         QLatin1Char(')'),
                     passo);
        }
        return true;
    } catch (const std::exception &e) {
        return erro("GERAR RESUMO PEÇAS", e);
    }
}

bool ClsProdItens::ResumoPecasAlterar(qint32 idGrupo, qint32 idDoc, qint32 idLinha, bool remover)
{
    try {
        eventos().OnExecute(remover ? QStringLiteral("Anular - Gerar trabalhos de Pontos só com Peças ")
                                    : QStringLiteral("Adiccionar Trabalhos de Pontos só com Peças "));
        // Only pieces-only posts (TipoWPT 0) on this line's production orders are adjusted; the
        // line's other posts are untouched.
        Recordset postos =
            db().Query(QStringLiteral("SELECT DISTINCT P.IdWPT, P.TipoWPT, P.CtrColWPT, P.TipoFiltroWPT, "
                                      "P.IncAssWPT, P.FiltroWPT FROM OrdemProducao AS OP "
                                      "INNER JOIN WorkOrdem AS W ON OP.IdOrdem = W.IdOrdem "
                                      "INNER JOIN WorkPT AS P ON W.IdWPT = P.IdWPT "
                                      "WHERE OP.IdEntidade = ? AND OP.IdLinhaDoc = ? AND OP.TipoDestOrdem = 2 "
                                      "AND P.TipoWPT = 0 ORDER BY P.IdWPT"),
                       {idDoc, idLinha});
        bool feito = true;
        for (; feito && !postos.IsEOF(); postos.MoveNext()) {
            // Summary-only mode fills Z_Work01 with this line's pieces summed over its orders,
            // with IdOrdem 0. Orders with EstadoOrdem 0 are included.
            feito = GerarResumoPecas(
                idGrupo, idDoc, idLinha, qint32(postos.Int(QStringLiteral("IdWPT"))),
                qint16(postos.Int(QStringLiteral("TipoWPT"))), qint32(postos.Int(QStringLiteral("CtrColWPT"))),
                qint32(postos.Int(QStringLiteral("TipoFiltroWPT"))), postos.Text(QStringLiteral("FiltroWPT")).trimmed(),
                postos.Int(QStringLiteral("IncAssWPT")) != 0, 0, true);
            if (!feito)
                return false;
            const QString z = tabelaTemporaria("Z_Work01");
            // The whole identity of a piece, between a summary row R and a piece item.
            const QString igual = QStringLiteral(
                "R.IdDoc = WorkPecaLinha.IdDoc AND R.IdWPT = WorkPecaLinha.IdWPT AND R.IdProd = WorkPecaLinha.IdProd "
                "AND R.IdPeca = WorkPecaLinha.IdPeca AND R.CompFaseIn = WorkPecaLinha.CompFaseIn "
                "AND R.LargFaseIn = WorkPecaLinha.LargFaseIn AND R.AltuFaseIn = WorkPecaLinha.AltuFaseIn "
                "AND R.CorteComp = WorkPecaLinha.CompCorte AND R.CorteLarg = WorkPecaLinha.LargCorte "
                "AND R.CorteAltu = WorkPecaLinha.AltuCorte AND R.Tc = WorkPecaLinha.tC AND R.Tl = WorkPecaLinha.tL "
                "AND R.Ta = WorkPecaLinha.tA AND R.OrC1 = WorkPecaLinha.OrC1 AND R.OrL1 = WorkPecaLinha.OrL1 "
                "AND R.OrC2 = WorkPecaLinha.OrC2 AND R.OrL2 = WorkPecaLinha.OrL2");
            const QString existe = QStringLiteral(" EXISTS (SELECT 1 FROM %1 AS R WHERE %2)").arg(z, igual);
            // A piece item can match several summary rows that differ only in Notas or Coluna, so
            // their quantities are summed.
            const QString quantidade = QStringLiteral("(SELECT SUM(R.Qt) FROM %1 AS R WHERE %2)").arg(z, igual);
            // Removal worked through: with Qt 10 and QtFeito 4, taking 5 leaves 5, while taking 8
            // stops at 4, the quantity already done.
            if (remover) {
                // Never below what is already done.
                executar(QStringLiteral(
                             "UPDATE WorkPecaLinha SET Qt = CASE WHEN Qt - QtFeito >= %1 THEN Qt - %1 ELSE QtFeito END "
                             "WHERE")
                             .arg(quantidade) +
                         existe);
                // Items brought down to what is done are marked 2, unless they are in state 3.
                executar(QStringLiteral("UPDATE WorkPecaLinha SET Estado = 2 WHERE Estado <> 3 AND QtFeito = Qt AND") +
                         existe);
                // An item reaches 0 only when nothing of it was done, and such items are deleted.
                executar(QStringLiteral("DELETE FROM WorkPecaLinha WHERE Qt = 0 AND") + existe);
            } else {
                // Matched items grow by the line's quantity.
                executar(QStringLiteral("UPDATE WorkPecaLinha SET Qt = Qt + %1 WHERE").arg(quantidade) + existe);
                // The state is worked out again from the new quantity: 2 when all is done, 1 when
                // part is done, 0 otherwise. State 3 is kept.
                executar(QStringLiteral("UPDATE WorkPecaLinha SET Estado = CASE WHEN Qt = QtFeito THEN 2 "
                                        "WHEN QtFeito <> 0 THEN 1 ELSE 0 END WHERE Estado <> 3 AND") +
                         existe);
                // The DELETE below cannot alias its target, so the scratch table is named in place
                // of R and the piece item becomes W.
                const QString igualW = QString(igual).replace(QStringLiteral("WorkPecaLinha."), QStringLiteral("W."));
                // Matched summary rows are removed only after their quantities were added, so the
                // insert below takes just the new pieces. Inserting first would make the update
                // above add those pieces a second time.
                executar(QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM WorkPecaLinha AS W WHERE %2)")
                             .arg(z, QString(igualW).replace(QStringLiteral("R."), z + QLatin1Char('.'))));
                // New pieces become items with Tipo 0, tied to no item (IdWPeca 0), in group
                // idGrupo, without Programa or Pintura.
                executar(
                    QStringLiteral(
                        "INSERT INTO WorkPecaLinha (IdGrp, IdOrd, IdDoc, IdWPT, IdProd, IdPeca, Accao, Tipo, Estado, "
                        "Qt, QtFeito, Notas, CompFaseIn, LargFaseIn, AltuFaseIn, CompCorte, LargCorte, AltuCorte, "
                        "tC, tL, tA, OrC1, OrC2, OrL1, OrL2, Info, IdGlin, Ctr, IdWPeca) "
                        "SELECT %1, G.IdOrdem, G.IdDoc, G.IdWPT, G.IdProd, G.IdPeca, 0, 0, -1, G.Qt, 0, G.Notas, "
                        "G.CompFaseIn, G.LargFaseIn, G.AltuFaseIn, G.CorteComp, G.CorteLarg, G.CorteAltu, "
                        "G.Tc, G.Tl, G.Ta, G.OrC1, G.OrC2, G.OrL1, G.OrL2, G.Coluna, G.IdGLin, 0, 0 FROM %2 AS G")
                        .arg(numero(idGrupo), z));
            }
        }
        return feito;
    } catch (const std::exception &e) {
        return erro(remover ? "ANULAR RESUMO PEÇAS" : "ADICCIONAR RESUMO PEÇAS", e);
    }
}
