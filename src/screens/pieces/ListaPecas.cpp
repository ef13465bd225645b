/*
 * Builds, fills and reads the per-terminal pieces table for an order or production group at a
 * station, and maps piece-line states to display text and row styles. Construir names the table
 * from the terminal number and probes once per connection for the orders' user-fields table. It
 * then builds the list through SQLLista, which embeds SQLEstadoOrdens as a derived table, and
 * creates a temporary table with a unique index on IdWPecaLin. Ler reads that table in IdWPecaLin
 * order. TextoEstado and EstiloLinha need no database.
 */
#include "ListaPecas.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace {

QString numero(qint32 n)
{
    return QString::number(n);
}

// The catalogue probe runs once per connection: the ERP's user-fields table of the orders is
// not in every plant.
bool temClienteFinal(Connection &db, const cls2004MotorSQL &motor)
{
    // Only a found table is remembered on the connection; a missing one is probed again on the
    // next build.
    const QString facto = QStringLiteral("tabela:U_Documento");
    if (db.Knows(facto))
        return true;
    if (!motor.TableExists(db, QStringLiteral("U_Documento")))
        return false;
    db.Learn(facto);
    return true;
}

} // namespace

QString ListaPecas::NomeTabela(qint32 numeroPosto)
{
    // The number is zero-padded to eight digits, so 42 gives Z_PTPE00000042.
    return QStringLiteral("Z_PTPE") + QStringLiteral("%1").arg(numeroPosto, 8, 10, QLatin1Char('0'));
}

QString ListaPecas::NomeNaLigacao(const Connection &db, qint32 numeroPosto)
{
    return cls2004MotorSQL::For(db).TempTableName(NomeTabela(numeroPosto));
}

// Only production orders with TipoDestOrdem 2 count. In group mode docId is a group id, so rows
// for several orders may come back.
QString ListaPecas::SQLEstadoOrdens(qint32 docId, bool grupo)
{
    // One row per order: grouped by the order alone, so that an order whose production
    // orders lie in several groups still gives one state (and one row per piece line).
    return QStringLiteral(
               "SELECT IdEntidade AS IdDoc, MAX(CASE WHEN EstadoOrdem IN (1, 3) THEN 0 ELSE 1 END) AS StatusOrdem "
               " FROM OrdemProducao AS OP "
               " WHERE TipoDestOrdem = 2 AND ") +
        (grupo ? QStringLiteral("IdGrupo = ") : QStringLiteral("IdEntidade = ")) + numero(docId) +
        QStringLiteral(" GROUP BY IdEntidade ");
}

QString ListaPecas::SQLLista(const cls2004MotorSQL &motor, const PedidoListaPecas &pedido, bool clienteFinal)
{
    const QString semCodigo =
        motor.Length(motor.Coalesce(QStringLiteral("Obs4Produto"), QStringLiteral("''"))) + QStringLiteral(" = 0");
    // Each of the six measures is turned into text and left-padded to 15 characters, so every
    // field in the bracketed Medidas text has the same width.
    auto medida = [&](const char *coluna) { return motor.PadLeft(motor.NumberText(QLatin1String(coluna)), 15); };
    const QString medidas =
        motor.Concat({QStringLiteral("'[ '"), medida("CompFaseIn"), QStringLiteral("' | '"), medida("LargFaseIn"),
                      QStringLiteral("' | '"), medida("AltuFaseIn"), QStringLiteral("' ] - [ '"), medida("CompCorte"),
                      QStringLiteral("' | '"), medida("LargCorte"), QStringLiteral("' | '"), medida("AltuCorte"),
                      QStringLiteral("' ]'")});

    QString filtro;
    if (!pedido.FiltroVista.trimmed().isEmpty())
        filtro = QStringLiteral(" WHERE ") + pedido.FiltroVista;
    QString opcao;
    // OpcaoLista 0, or any value other than 1 and 2, adds no state condition.
    if (pedido.OpcaoLista == 1)
        opcao = QStringLiteral(" Estado IN (0, 1, -1) ");
    else if (pedido.OpcaoLista == 2)
        opcao = QStringLiteral(" Estado IN ( 2, 3) ");
    // The state condition continues the view's WHERE with AND, or opens its own WHERE when there
    // is no view filter.
    if (!opcao.isEmpty())
        opcao = (filtro.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + opcao;

    // ClienteFinal is the subclient name only when U_Documento exists, and an empty string
    // otherwise, so the column is present either way. Barra is a ten-space placeholder, and only
    // Tipo 0 lines are listed. A line whose order has no matching production order gets a null
    // StatusOrdem through the left join.
    return QStringLiteral(" SELECT * FROM ( "
                          "SELECT Refproduto, DescProduto, CodPeca, DescPeca, "
                          " CASE WHEN %1 THEN RefProduto ELSE Obs4Produto END AS CodProduto, "
                          " CASE WHEN %1 THEN DescProduto ELSE '' END AS DesignProduto, "
                          " D.NumDocumento AS NEnc,  W.*, %2 AS ClienteFinal, L.StatusOrdem, ")
               .arg(semCodigo,
                    clienteFinal ? motor.Coalesce(QStringLiteral("U.NomeSubCli"), QStringLiteral("''"))
                                 : QStringLiteral("''")) +
        medidas +
        QStringLiteral(" AS Medidas, '          ' AS Barra "
                       " FROM  WorkPecaLinha AS W "
                       " INNER JOIN Produto AS P ON W.IdProd = P.IdProduto "
                       " INNER JOIN TabPrdPeca AS PE ON W.IdPeca = PE.IdPeca "
                       " LEFT JOIN Documento AS D ON W.IdDoc = D.IdDocumento ") +
        (clienteFinal ? QStringLiteral(" LEFT JOIN U_Documento AS U ON D.IdDocumento = U.IdDocumento ") : QString()) +
        QStringLiteral(" LEFT JOIN ( ") + SQLEstadoOrdens(pedido.DocID, pedido.Grupo) +
        QStringLiteral(" ) AS L ON W.IdDoc = L.IdDoc ") +
        (pedido.Grupo ? QStringLiteral(" WHERE W.IdGrp = ") : QStringLiteral(" WHERE W.IdDoc = ")) +
        numero(pedido.DocID) + QStringLiteral(" AND W.IdWPT = ") + numero(pedido.IdWPT) +
        QStringLiteral(" AND W.Tipo = 0 ) AS X ") + filtro + opcao;
}

void ListaPecas::Construir(Connection &db, qint32 numeroPosto, const PedidoListaPecas &pedido)
{
    const cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    const QString tabela = NomeTabela(numeroPosto);
    // The table is dropped and recreated on each build, then indexed after it is filled, so a
    // duplicated IdWPecaLin makes the index statement fail.
    db.Execute(motor.DropTempTableIfExists(tabela));
    db.Execute(motor.CreateTempTableAs(tabela, SQLLista(motor, pedido, temClienteFinal(db, motor))));
    db.Execute(
        QStringLiteral("CREATE UNIQUE INDEX key%1 ON %2 ( IdWPecaLin ) ").arg(tabela, motor.TempTableName(tabela)));
}

Recordset ListaPecas::Ler(Connection &db, qint32 numeroPosto)
{
    return db.Query(QStringLiteral("SELECT * FROM ") + NomeNaLigacao(db, numeroPosto) +
                    QStringLiteral(" ORDER BY IdWPecaLin"));
}

// States -1 and 0 both show as a single space, and -2 shows as "Aguarda " with a trailing space.
// Any unlisted state gives an empty string.
QString ListaPecas::TextoEstado(int estado)
{
    switch (estado) {
    case -2: return QStringLiteral("Aguarda ");
    case -1:
    case 0: return QStringLiteral(" ");
    case 1: return QStringLiteral("Parcial");
    case 2: return QStringLiteral("Concluído");
    case 3: return QStringLiteral("Anulado");
    default: return {};
    }
}

// Only states 1 to 3 get their own style; every other state, -2 included, uses Default.
QString ListaPecas::EstiloLinha(int estado)
{
    switch (estado) {
    case 1: return QStringLiteral("PARCIAL");
    case 2: return QStringLiteral("CONCLUIDO");
    case 3: return QStringLiteral("ANULADO");
    default: return QStringLiteral("Default");
    }
}
