/*
 * Builds a listing of the first-phase cut-list pieces of one customer order number in a scratch
 * table that belongs to the connection, and returns the SELECT that reads it. Gerardados recreates
 * the table, inserts one detail row per input (Ctr 1), adds one summed row per key (Ctr 0), then
 * deletes the details. The result is only query text: it names the table through NomeTabela, so it
 * must run on the same connection. Column types, length, coalesce and week expressions come from
 * the connection's cls2004MotorSQL dialect.
 */
#include "ClsPontoW.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

namespace {

const char *const Tabela = "Z_PROD_WORK";

// The columns the detail rows fill and the summed rows copy.
const char *const Colunas = "IdDoc, IdProd, IdPeca, Qt, Notas, CompFaseIn, LargFaseIn, AltuFaseIn, "
                            "CorteComp, CorteLarg, CorteAltu, Ctr";
// Grouping key: every column except Qt, which is summed, and Ctr, the detail/sum flag. Two detail
// rows of one piece with equal notes and sizes, Qt 2 and 3, become one row with Qt 5.
const char *const Chave =
    "IdDoc, IdProd, IdPeca, Notas, CompFaseIn, LargFaseIn, AltuFaseIn, CorteComp, CorteLarg, CorteAltu";

} // namespace

// The dialect maps the base name to this connection's temporary table, so every statement and the
// returned query name the same table.
QString ClsPontoW::NomeTabela(const Connection &db)
{
    return cls2004MotorSQL::For(db).TempTableName(QString::fromLatin1(Tabela));
}

ClsPontoW::ClsPontoW(Connection &AdoCn)
    : m_adoCn(&AdoCn)
{
}

QString ClsPontoW::Gerardados(qint32 &NumeroEncomenda)
{
    m_mensagem.clear();
    m_erro = 0;
    if (!m_adoCn->IsOpen())
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Ligação à base de dados não estabelecida."));
    Connection &db = *m_adoCn;
    const cls2004MotorSQL d = cls2004MotorSQL::For(db);
    const QString z = NomeTabela(db);
    const QString money = d.ColumnTypeName(ColumnType::Money);
    // Runs every statement the dialect gives for recreating the table, so each call starts without
    // the previous call's rows; ids are Int, quantities and sizes Money, notes Text(500), CTR
    // SmallInt.
    for (const QString &sql : d.RecreateTempTable(
             QString::fromLatin1(Tabela),
             QStringLiteral("IdDoc %1, IdProd %1, IdPeca %1, Qt %2, Notas %3, CompFaseIn %2, LargFaseIn %2, "
                            "AltuFaseIn %2, CorteComp %2, CorteLarg %2, CorteAltu %2, CTR %4")
                 .arg(d.ColumnTypeName(ColumnType::Int), money, d.ColumnTypeName(ColumnType::Text, 500),
                      d.ColumnTypeName(ColumnType::SmallInt))))
        db.Execute(sql);

    // Cut size is the phase size plus its allowance: CompFaseIn 1000 with tCFaseIn 5 gives
    // CorteComp 1005. The order number is a bound parameter.
    db.Execute(
        QStringLiteral("INSERT INTO %1 (%2) "
                       "SELECT D.IdDocumento, P.IdProduto, FI.IdPeca, FI.QtuFaseIN, FI.ObsIN, "
                       "FI.CompFaseIn, FI.LargFaseIn, FI.AltuFaseIn, "
                       "FI.CompFaseIn + FI.tCFaseIn, FI.LargFaseIn + FI.tLFaseIn, FI.AltuFaseIn + FI.tAFaseIn, 1 "
                       "FROM (SELECT IdTipoDoc FROM TipoDocumento WHERE CodTipoDoc = 'EC') AS T "
                       "INNER JOIN Documento AS D ON T.IdTipoDoc = D.IdTipoDoc "
                       "INNER JOIN OrdemProducao AS OP ON (D.IdDocumento = OP.IdEntidade AND OP.TipoDestOrdem = 2) "
                       "INNER JOIN OrdemFase AS FF ON (OP.IdOrdem = FF.IdOrdem AND FF.NumFase = 1) "
                       "INNER JOIN OrdemFase_In AS FI ON FF.IdFase = FI.IdFase "
                       "INNER JOIN Produto AS P ON FI.IdProduto = P.IdProduto "
                       "WHERE D.NumDocumento = ? AND FI.TipoFaseIN <= 2 AND P.IdProduto > 0 AND FI.IdPeca > 0")
            .arg(z, QLatin1String(Colunas)),
        {NumeroEncomenda});
    // At this point the table holds only Ctr 1 detail rows, so the grouping reads exactly those
    // and writes its sums with Ctr 0.
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3, SUM(Qt), Notas, CompFaseIn, LargFaseIn, AltuFaseIn, "
                              "CorteComp, CorteLarg, CorteAltu, 0 FROM %1 GROUP BY %4")
                   .arg(z, QLatin1String(Colunas), QStringLiteral("IdDoc, IdProd, IdPeca"), QLatin1String(Chave)));
    // This must follow the summing insert: deleting first would leave nothing to sum.
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE Ctr = 1").arg(z));

    // True when Obs4Produto is null or blank; the listing then shows the reference and description
    // instead of Obs4Produto and an empty designation.
    const QString semCodigo =
        d.Length(QStringLiteral("RTRIM(") + d.Coalesce(QStringLiteral("P.Obs4Produto"), QStringLiteral("''")) +
                 QLatin1Char(')')) +
        QStringLiteral(" = 0");
    // The inner joins drop scratch rows whose product, document or piece row is missing.
    return QStringLiteral("SELECT P.RefProduto, P.DescProduto, PE.CodPeca, PE.DescPeca, %1 AS Semana, D.NumDocumento, "
                          "D.TxtNumDocumento, D.DataCarga, D.NomeCliente, "
                          "CASE WHEN %2 THEN P.RefProduto ELSE P.Obs4Produto END AS CodProduto, "
                          "CASE WHEN %2 THEN P.DescProduto ELSE '' END AS DesignProduto, Z.* "
                          "FROM %3 AS Z "
                          "INNER JOIN Produto AS P ON Z.IdProd = P.IdProduto "
                          "INNER JOIN Documento AS D ON Z.IdDoc = D.IdDocumento "
                          "INNER JOIN TabPrdPeca AS PE ON Z.IdPeca = PE.IdPeca "
                          "ORDER BY P.DescProduto, P.RefProduto, Z.CorteComp, Z.CorteLarg, Z.CorteAltu, PE.CodPeca")
        .arg(d.WeekOfYear(QStringLiteral("D.DataCarga")), semCodigo, z);
}
