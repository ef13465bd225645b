/*
 * Builds, for one customer order, a per-session scratch table with one row per document line and
 * one column per workstation of its production orders (TipoDestOrdem = 2), holding the highest
 * work state found there. PrepararDados reads the header and then, inside a transaction,
 * CriaTabela, which lists the stations, recreates the table with a FIELD_<id> column for each, and
 * calls PreencheTabela to insert the rows. GetSQL depends on m_postos from that run: it joins the
 * table back to the document lines for display. RemoverTabela empties the table by recreating it
 * with one column.
 */
#include "ClsEncControlo.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QMap>

namespace {
// Shared by CriaTabela and PreencheTabela, for an order with no production work.
const QString SemCircuito = QStringLiteral("Encomenda sem cuicuito de produção associado");
}

ClsEncControlo::ClsEncControlo(Connection &AdoCn)
    : m_adoCn(&AdoCn)
{
}

QString ClsEncControlo::TabelaE() const
{
    return cls2004MotorSQL::For(*m_adoCn).TempTableName(QStringLiteral("Z_IE"));
}

// Recreates the table with one dummy column instead of dropping it, and runs only the first
// statement the engine returns.
bool ClsEncControlo::RemoverTabela()
{
    try {
        m_adoCn->Execute(cls2004MotorSQL::For(*m_adoCn)
                             .RecreateTempTable(QStringLiteral("Z_IE"), QStringLiteral("x INTEGER"))
                             .first());
        return true;
    } catch (...) {
        // Leaving the screen: the scratch table is the session's and goes with it; false says so.
        return false;
    }
}

bool ClsEncControlo::PrepararDados(qint32 idDoc)
{
    // These placeholders stay in place when the document is missing, so the screen still has text
    // to show.
    m_clienteFinal = m_cliente = QStringLiteral("N/D");
    m_dataEntrega = m_dataEmissao = QStringLiteral("  -  -   ");
    m_txtDocumento = QStringLiteral("Documento não Existe");
    Recordset r =
        m_adoCn->Query(QStringLiteral("SELECT D.TxtNumDocumento, D.DataEmiDocumento, D.DataCarga, D.NomeCliente, "
                                      "U.IdDocumento AS ComFinal, U.NomeSubCli AS ClienteFinal FROM Documento AS D "
                                      "LEFT JOIN U_Documento AS U ON D.IdDocumento = U.IdDocumento "
                                      "WHERE D.IdDocumento = ?"),
                       {idDoc});
    if (r.IsEmpty()) {
        m_mensagem = QStringLiteral("Documento não foi encontrado");
        return false;
    }
    r.MoveFirst();
    m_txtDocumento = r.Text(QStringLiteral("TxtNumDocumento")).trimmed();
    m_dataEmissao = r.Text(QStringLiteral("DataEmiDocumento")).trimmed();
    m_dataEntrega = r.Text(QStringLiteral("DataCarga")).trimmed();
    m_cliente = r.Text(QStringLiteral("NomeCliente")).trimmed();
    // The lists show orders without their final client's row: the window opens on them too,
    // the final client not known.
    if (!r.Value(QStringLiteral("ComFinal")).isNull())
        m_clienteFinal = r.Text(QStringLiteral("ClienteFinal")).trimmed();
    // The commit is reached only when the table has been built and filled.
    Transaction t(*m_adoCn);
    if (!CriaTabela(idDoc))
        return false; // rolled back by the guard
    t.Commit();
    return true;
}

bool ClsEncControlo::CriaTabela(qint32 idDoc)
{
    // Kept for PreencheTabela, which reads the order id from here.
    m_encomendaID = idDoc;
    // Stations are sorted by how near each sits to its order's last step, averaged over the
    // orders. For a last step of 30 and a station at step 20, that gives 1000 - (30 - 20) = 990,
    // while the last step gives 1000. Earlier stations come first, with ties broken by IdWPT.
    const Recordset r = m_adoCn->Query(
        QStringLiteral(
            "SELECT * FROM ( SELECT P.IdWPT, P.CodWPT, P.DescWPT, AVG(1000 - (A.Maximo - W.OrdWork)) AS Ordem "
            "FROM ( SELECT X.IdOrdem, X.IdLinhaDoc, MAX(Y.OrdWork) AS Maximo FROM OrdemProducao AS X "
            "INNER JOIN WorkOrdem AS Y ON X.IdOrdem = Y.IdOrdem WHERE X.IdEntidade = ? AND X.TipoDestOrdem = 2 "
            "GROUP BY X.IdOrdem, X.IdLinhaDoc ) AS A INNER JOIN WorkOrdem AS W ON A.IdOrdem = W.IdOrdem "
            "INNER JOIN WorkPT AS P ON W.IdWPT = P.IdWPT GROUP BY P.IdWPT, P.CodWPT, P.DescWPT ) AS X "
            "ORDER BY Ordem, IdWPT"),
        {idDoc});
    if (r.IsEmpty()) {
        m_mensagem = SemCircuito;
        return false;
    }
    // Both lists are rebuilt in step, so entry i of m_postos and m_idPostos is the same station.
    m_postos.clear();
    m_idPostos.clear();
    // Columns are named by the station's id: a station code is the plant's data and never
    // becomes an identifier.
    QString colunas = QStringLiteral("LinhaID INTEGER DEFAULT 0");
    // Copied because r is const and stepping through it needs a non-const recordset.
    Recordset p = r;
    for (p.MoveFirst(); !p.IsEOF(); p.MoveNext()) {
        const qint32 id = qint32(p.Int(QStringLiteral("IdWPT")));
        const QString coluna = QStringLiteral("FIELD_%1").arg(id);
        m_postos.append({coluna, p.Text(QStringLiteral("DescWPT")).trimmed()});
        m_idPostos.append(id);
        colunas += QStringLiteral(", ") + coluna + QStringLiteral(" INTEGER DEFAULT -5");
    }
    // Every row inserted by PreencheTabela sets Ctr to 1.
    colunas += QStringLiteral(", Ctr SMALLINT");
    for (const QString &sql : cls2004MotorSQL::For(*m_adoCn).RecreateTempTable(QStringLiteral("Z_IE"), colunas))
        m_adoCn->Execute(sql);
    return PreencheTabela();
}

bool ClsEncControlo::PreencheTabela()
{
    // Takes the highest EstadoWork for each document line and station across the order's
    // production orders.
    Recordset r = m_adoCn->Query(
        QStringLiteral(
            "SELECT A.IdLinhaDoc AS LinhaID, W.IdWPT, MAX(W.EstadoWork) AS Estado FROM ( SELECT IdOrdem, IdLinhaDoc "
            "FROM OrdemProducao WHERE IdEntidade = ? AND TipoDestOrdem = 2 ) AS A "
            "INNER JOIN WorkOrdem AS W ON A.IdOrdem = W.IdOrdem GROUP BY A.IdLinhaDoc, W.IdWPT ORDER BY LinhaID"),
        {m_encomendaID});
    if (r.IsEmpty()) {
        m_mensagem = SemCircuito;
        return false;
    }
    // One row per line with its state at each station (-5 where it has no work there).
    QMap<qint32, QHash<qint32, int>> linhas;
    for (r.MoveFirst(); !r.IsEOF(); r.MoveNext())
        linhas[qint32(r.Int(QStringLiteral("LinhaID")))][qint32(r.Int(QStringLiteral("IdWPT")))] =
            int(r.Int(QStringLiteral("Estado")));
    // Column names and placeholders follow m_postos, and the values follow m_idPostos. Both lists
    // are built in the same order, so they line up.
    QString nomes = QStringLiteral("LinhaID, Ctr");
    QString marcas = QStringLiteral("?, 1");
    for (const Posto &p : m_postos) {
        nomes += QStringLiteral(", ") + p.coluna;
        marcas += QStringLiteral(", ?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )").arg(TabelaE(), nomes, marcas);
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it) {
        QVariantList valores {it.key()};
        for (qint32 id : m_idPostos)
            valores << it.value().value(id, -5);
        m_adoCn->Execute(sql, valores);
    }
    return true;
}

QString ClsEncControlo::GetSQL() const
{
    // Station columns come out in the order CriaTabela sorted them. The inner join leaves out
    // table rows with no matching document line.
    QString sql = QStringLiteral("SELECT L.ObsLinhaDoc AS Posicao, L.DesProduto AS Designacao");
    for (const Posto &p : m_postos)
        sql += QStringLiteral(", T.") + p.coluna;
    return sql + QStringLiteral(" FROM ") + TabelaE() +
        QStringLiteral(" AS T INNER JOIN LinhaDocumento AS L ON T.LinhaID = L.IdLinhaDoc ORDER BY L.NumLinhaDoc");
}
