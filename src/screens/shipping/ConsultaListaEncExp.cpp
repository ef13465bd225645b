#include "ConsultaListaEncExp.h"

#include "base/MV2004RotinasBase.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "production/ProductionOrderSchema.h"
#include "production/ProductionSchema.h"
#include "screens/orders/ConsultaListaEnc.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

QString n(qint64 v)
{
    return QString::number(v);
}

const QString Aberta = QStringLiteral("COALESCE(OP.EstadoOrdem,3) IN (1 ,3)");
const QString Fechada = QStringLiteral("COALESCE(OP.EstadoOrdem,3) NOT IN (1 ,3)");

// The order's dates within the period (both engines keep dates as 'yyyy-MM-dd' text).
QString CondicaoData(const FiltroListaEncExp &f)
{
    if (f.tipoDt != 1 && f.tipoDt != 2)
        return {};
    const QString campo = f.tipoDt == 1 ? QStringLiteral("D.DataEmiDocumento") : QStringLiteral("D.DataCarga");
    return QStringLiteral(" AND ( %1 >= %2 AND %1 <= %3 )")
        .arg(campo, DataSQL(f.dataInferior), DataSQL(f.dataSuperior));
}

// The orders the list can show, found without reading the packing station's history: an
// order is listed while one of its counted lines is open (its production order open or
// missing) or its production order ended within the visible days (or without an end date).
// That is every order whose state there is not done, and every done order whose last end is
// recent; what the list then counts of them is counted over all their lines, so the set may
// hold more orders than the list shows, never fewer. End dates are the dialect's
// 'yyyy-MM-dd' texts, so the cut-off compares as text; an end date of another length (blank,
// or written shorter, '2026-1-5') counts no days and is listed, through its own partial index
// (IX_OrdemProducao_FimIrregular), whatever its text; the state is never null (schema
// catalogue), and the two open states are written as ranges, which SQLite, keeping no
// histogram of a column's values, still takes through the index. Each branch is one index range
// (production orders by state, by end date; this station's direct-send lines): the cost
// follows the work in progress and the recent days, not the years behind them. Blank
// without a date of today (the caller then reads every order).
//
// Inside the list the branches are joined by UNION. Read ahead (`limite` above 0) they are
// joined by UNION ALL and made distinct by the reader (the server's DISTINCT would be sized by
// the planner's guess of the irregular end dates, which no statistics tell, as if every order
// had one), and each reads at most `limite` rows in its index's order. The bound keeps every
// branch in its index whatever the statistics say: a server whose statistics are older than
// the orders (every order still open, as the load left them) would otherwise read the whole
// table for what it believes is most of it, and no statistics tell how few end dates are
// irregular.
QString Candidatas(const FiltroListaEncExp &f, const cls2004MotorSQL &m, int limite = 0)
{
    if (!f.hoje.isValid())
        return {};
    const QString corte = DataSQL(f.hoje.addDays(-qint64(f.diasVisiveis)));
    auto ramo = [&m, limite](const QString &sql, const QString &ordem) -> QString {
        if (limite <= 0)
            return QStringLiteral("SELECT ") + sql;
        return QStringLiteral("SELECT * FROM ( ") + m.SelectTop(limite, sql + QStringLiteral(" ORDER BY ") + ordem) +
            QStringLiteral(" ) AS R");
    };
    const QString porEstado = QStringLiteral("EstadoOrdem, TipoDestOrdem");
    const QString porFim = QStringLiteral("DtFimOrdem, TipoDestOrdem");
    return QStringList {
        ramo(QStringLiteral("IdEntidade FROM OrdemProducao WHERE EstadoOrdem >= 1 AND EstadoOrdem < 2 "
                            "AND TipoDestOrdem = 2"),
             porEstado),
        ramo(QStringLiteral("IdEntidade FROM OrdemProducao WHERE EstadoOrdem > 2 AND EstadoOrdem <= 3 "
                            "AND TipoDestOrdem = 2"),
             porEstado),
        ramo(QStringLiteral("IdEntidade FROM OrdemProducao WHERE DtFimOrdem >= %1 AND TipoDestOrdem = 2").arg(corte),
             porFim),
        ramo(QStringLiteral("IdEntidade FROM OrdemProducao WHERE DtFimOrdem IS NULL AND TipoDestOrdem = 2"), porFim),
        ramo(QStringLiteral("IdEntidade FROM OrdemProducao WHERE %1 AND TipoDestOrdem = 2").arg(FimOrdemIrregular(m)),
             QStringLiteral("TipoDestOrdem, IdEntidade")),
        ramo(QStringLiteral("C.IdDoc FROM WorkPeca AS C WHERE C.IdWPT = %1 AND C.Origem = 1 AND NOT EXISTS ( "
                            "SELECT 1 FROM OrdemProducao AS CO WHERE CO.IdEntidade = C.IdDoc AND CO.TipoDestOrdem = 2 "
                            "AND CO.IdLinhaDoc = C.IdLinha )")
                 .arg(n(f.idEmbalagem)),
             QStringLiteral("C.IdWPT, C.Origem"))}
        .join(limite > 0 ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "));
}

// " AND <coluna> IN ( candidates )", or blank. Read ahead, the candidates are written as
// numbers (ids read from the database, never text), so that the statement stays one text the
// listings can run again; none matches nothing.
QString SoCandidatas(const FiltroListaEncExp &f, const cls2004MotorSQL &m, const QString &coluna)
{
    QString c;
    if (f.candidatas) {
        QStringList ids;
        for (qint64 id : *f.candidatas)
            ids << n(id);
        c = ids.isEmpty() ? QStringLiteral("NULL") : ids.join(QStringLiteral(", "));
    } else {
        c = Candidatas(f, m);
    }
    return c.isEmpty() ? QString()
                       : QStringLiteral(" AND ") + coluna + QStringLiteral(" IN ( ") + c + QStringLiteral(" )");
}

// "<coluna> = <station>" of a statement's items. With the candidates read ahead, the items are
// taken by their orders (IX_WorkPeca_Doc) and the station only checked: written as "+ 0" it
// is no index's range, so that no server reads a station's whole history through it because
// its statistics, older than the station's rows, promise it almost empty.
QString DoPosto(const FiltroListaEncExp &f, const QString &coluna, qint32 posto)
{
    return coluna + (f.candidatas ? QStringLiteral(" + 0 = ") : QStringLiteral(" = ")) + n(posto);
}

// Above this many candidates the statement looks them up itself: a list that long reads
// much of the station anyway, and the text stays short.
constexpr qsizetype MaxCandidatasLidas = 300;

// The packing station's counted lines per order, and its state there.
QString EstadoEmbalagem(const FiltroListaEncExp &f, const cls2004MotorSQL &m)
{
    QStringList s;
    s << QStringLiteral(
             "SELECT IdDoc, DtEndOrdem, IdGlin, CASE IdWPrio WHEN 0 THEN IdWPrioW ELSE IdWPrio END AS IdWPrio,")
      << QStringLiteral("CASE WHEN NLinhas = Feitas THEN 1 ELSE 0 END AS StatusOrdem,")
      << QStringLiteral("CASE WHEN NLinhas = Concluidas THEN 2 ELSE CASE WHEN EmLinha = NLinhas THEN -1 ELSE")
      << QStringLiteral("CASE WHEN NLinhas = NoPosto THEN 0 ELSE CASE WHEN (NoPosto + EmLinha) = NLinhas THEN 0 ELSE 1")
      << QStringLiteral("END END END END AS MyState FROM (")
      << QStringLiteral("SELECT W.IdDoc, COUNT(*) AS NLinhas, MAX(COALESCE(OP.IdWPrio,0)) AS IdWPrio,")
      << QStringLiteral("MAX(COALESCE(W.IdPrio,0)) AS IdWPrioW,")
      << QStringLiteral("SUM( CASE WHEN %1 OR W.Estado >= 2 THEN 1 ELSE 0 END ) AS Concluidas,").arg(Fechada)
      << QStringLiteral("SUM( CASE WHEN %1 OR ( W.Estado >= 2 AND W.Origem = 1 ) THEN 1 ELSE 0 END ) AS Feitas,")
             .arg(Fechada)
      << QStringLiteral("SUM( CASE WHEN %1 AND W.Estado = 0 THEN 1 ELSE 0 END ) AS NoPosto,").arg(Aberta)
      << QStringLiteral("SUM( CASE WHEN %1 AND W.Estado < 0 THEN 1 ELSE 0 END ) AS EmLinha,").arg(Aberta)
      << QStringLiteral("MAX( CASE WHEN %1 THEN '' ELSE COALESCE(OP.DtFimOrdem,'') END ) AS DtEndOrdem,").arg(Aberta)
      << QStringLiteral("MAX(COALESCE(W.IdGLin,0)) AS IdGlin FROM WorkPeca AS W");
    // A packing station of type 1 or 3 counts piece lines; items without any drop out.
    if (f.tipoEmbalagem == 1 || f.tipoEmbalagem == 3)
        s << QStringLiteral("INNER JOIN WorkPecaLinha AS WL ON W.IdWPeca = WL.IdWPeca");
    s << QStringLiteral("LEFT JOIN OrdemProducao AS OP ON")
      << QStringLiteral("( W.IdDoc = OP.IdEntidade AND W.IdLinha = OP.IdLinhaDoc AND OP.TipoDestOrdem = 2 )")
      << QStringLiteral("WHERE W.Tipo = %1 AND %2")
             .arg(n(f.tipoEmbalagem), DoPosto(f, QStringLiteral("W.IdWPT"), f.idEmbalagem))
      << QStringLiteral("AND ( OP.IdOrdem IS NOT NULL OR W.Origem = 1 ) AND W.Origem IN ( 0, 1)") +
            SoCandidatas(f, m, QStringLiteral("W.IdDoc"));
    const QString data = CondicaoData(f);
    if (!data.isEmpty())
        s << QStringLiteral("AND W.IdDoc IN ( SELECT D.IdDocumento FROM Documento AS D WHERE 1 = 1") + data +
                QStringLiteral(" )");
    s << QStringLiteral("GROUP BY W.IdDoc ) AS XX");
    return s.join(QLatin1Char(' '));
}

// What this station has shipped per order: an annulled item counts as shipped whole.
QString TotaisExpedicao(const FiltroListaEncExp &f, const cls2004MotorSQL &m)
{
    return QStringLiteral(
               "SELECT W.IdDoc, SUM(W.Qt - CASE WHEN W.Estado = 3 THEN W.Qt ELSE W.QtFeito END) AS PorExpedir, "
               "SUM(CASE WHEN W.Estado = 3 THEN W.Qt ELSE W.QtFeito END) AS JaExpedido, "
               "MAX(COALESCE(W.DataExp,'')) AS DtExpedida FROM WorkPeca AS W WHERE %1%2 GROUP BY W.IdDoc")
        .arg(DoPosto(f, QStringLiteral("W.IdWPT"), f.idPosto), SoCandidatas(f, m, QStringLiteral("W.IdDoc")));
}

QString DiasDesde(const cls2004MotorSQL &m, const QString &coluna, const QString &hoje)
{
    return QStringLiteral("CASE WHEN %1 = 10 THEN %2 ELSE NULL END").arg(m.Length(coluna), m.DayDiff(coluna, hoje));
}

QString Detalhe(const FiltroListaEncExp &f, const cls2004MotorSQL &m)
{
    const QString hoje = f.hoje.isValid() ? DataSQL(f.hoje) : m.ServerDateText();
    QStringList s;
    s << QStringLiteral("SELECT F.IdDoc, MyState, D.TxtNumDocumento AS Designacao, D.DataCarga AS DataX, "
                        "D.RefIntDocumento AS Semana, D.NomeCliente AS Cliente, D.NumDocumento AS Numero, "
                        "COALESCE(U.NomeSubCli,'') AS ClienteFinal, F.IdWPrio, CodWPrio, DescWPrio, NumWPrio, "
                        "StatusOrdem, DtEndOrdem,")
      << QStringLiteral("COALESCE(%1, 0) AS Dias,").arg(DiasDesde(m, QStringLiteral("DtEndOrdem"), hoje))
      << QStringLiteral("IdGlin, D.DataEmiDocumento AS DataEmissao, E.CodEntidade,")
      << QStringLiteral("%1 AS Atraso,").arg(DiasDesde(m, QStringLiteral("D.DataCarga"), hoje))
      << QStringLiteral("%1 AS DiasMod,").arg(m.DayDiff(QStringLiteral("COALESCE(DataA,'1900-01-01')"), hoje))
      << QStringLiteral("COALESCE(DataA,'') AS Modificada,")
      << QStringLiteral("CASE WHEN ROUND(COALESCE(PorExpedir,-1), 4) = 0 THEN 1 ELSE")
      << QStringLiteral("CASE WHEN COALESCE(JaExpedido,-1) > 0 THEN 0 ELSE -1 END END AS StateExp,")
      << QStringLiteral("COALESCE(DtExpedida,'') AS DtExpedida")
      << QStringLiteral("FROM ( ") + EstadoEmbalagem(f, m) + QStringLiteral(" ) AS F")
      << QStringLiteral("INNER JOIN Documento AS D ON F.IdDoc = D.IdDocumento")
      // As on the order list: an order without its extension row is not listed (a null
      // final client there shows empty).
      << QStringLiteral("INNER JOIN U_Documento AS U ON D.IdDocumento = U.IdDocumento")
      << QStringLiteral("INNER JOIN Cliente AS E ON D.IdEntidade = E.IdEntidade")
      << QStringLiteral("LEFT JOIN WorkPrio AS WP ON F.IdWPrio = WP.IdWPrio")
      << QStringLiteral("LEFT JOIN ( SELECT IdRefST AS IdDocA, MAX(DataST) AS DataA FROM InfoBase")
      << QStringLiteral("WHERE LocalST = 1 AND EstadoST = 10") + SoCandidatas(f, m, QStringLiteral("IdRefST")) +
            QStringLiteral(" GROUP BY IdRefST ) AS R ON D.IdDocumento = R.IdDocA")
      << QStringLiteral("LEFT JOIN ( ") + TotaisExpedicao(f, m) + QStringLiteral(" ) AS L ON F.IdDoc = L.IdDoc");
    return s.join(QLatin1Char(' '));
}

QString Lista(const FiltroListaEncExp &f, const cls2004MotorSQL &m, const QString &extra)
{
    QString sql = QStringLiteral("SELECT * FROM ( SELECT X.*, CASE WHEN DiasMod IN (0, 1, 2) THEN 1 ELSE 0 END AS "
                                 "VerCorLetra FROM ( ") +
        Detalhe(f, m) + QStringLiteral(" ) AS X ) AS G WHERE ");
    const QString vista = f.filtroVista.trimmed();
    if (!vista.isEmpty())
        sql += QStringLiteral("( ") + vista + QStringLiteral(" ) AND ");
    sql += QStringLiteral("( ( MyState IN ( 0, 1") + (f.juntaPostoLinha ? QStringLiteral(", -1") : QString()) +
        QStringLiteral(" ) ) OR ( MyState = -1 ) OR ( MyState = 2 AND Dias <= ") + n(f.diasVisiveis) +
        QStringLiteral(" ) )");
    if (f.tipoPesquisa >= 1) {
        const QString campo = f.tipoPesquisa == 1 ? QStringLiteral("Cliente") : QStringLiteral("ClienteFinal");
        sql += QStringLiteral(" AND ( ") + m.LikeNoCase(campo, PadraoPesquisa(f.pesquisa)) + QStringLiteral(" )");
    }
    sql += f.subconjunto == SubconjuntoExp::Posto ? QStringLiteral(" AND StateExp <> 1")
                                                  : QStringLiteral(" AND StateExp = 1");
    return sql + extra;
}

qint64 Numero(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}

} // namespace

QString SQLListaEncExp(const FiltroListaEncExp &f, const cls2004MotorSQL &m)
{
    return Lista(f, m, {});
}

void LeCandidatasEncExp(Connection &cn, FiltroListaEncExp &f, const cls2004MotorSQL &m)
{
    f.candidatas.reset();
    const QString sql = Candidatas(f, m, MaxLinhasCandidatasEncExp);
    if (sql.isEmpty())
        return;
    Recordset r = cn.Query(sql);
    // A branch that filled its bound may have more rows than were read.
    if (r.RecordCount() >= MaxLinhasCandidatasEncExp)
        return;
    QList<qint64> ids;
    QSet<qint64> vistos;
    for (; !r.IsEOF(); r.MoveNext()) {
        const QVariant v = r.Value(0);
        if (v.isNull())
            continue;
        const qint64 id = v.toLongLong();
        if (vistos.contains(id))
            continue;
        vistos.insert(id);
        ids << id;
        if (ids.size() > MaxCandidatasLidas)
            return;
    }
    std::sort(ids.begin(), ids.end());
    f.candidatas = ids;
}

namespace {

// The server's date, read once, so that the list and its choice of orders count days from
// the same today.
FiltroListaEncExp ComHoje(Connection &cn, const FiltroListaEncExp &filtro, const cls2004MotorSQL &motor)
{
    FiltroListaEncExp f = filtro;
    if (!f.hoje.isValid())
        f.hoje = QDate::fromString(cn.Scalar(QStringLiteral("SELECT ") + motor.ServerDateText()).toString().left(10),
                                   QStringLiteral("yyyy-MM-dd"));
    return f;
}

} // namespace

Recordset ExecutaListaEncExp(Connection &cn, const FiltroListaEncExp &dado, const cls2004MotorSQL &motor, QString &sql,
                             bool &vistaRecusada)
{
    FiltroListaEncExp filtro = ComHoje(cn, dado, motor);
    LeCandidatasEncExp(cn, filtro, motor);
    vistaRecusada = false;
    sql = SQLListaEncExp(filtro, motor);
    try {
        return cn.Query(sql);
    } catch (const DbError &e) {
        if (e.IsConnectionLost() || filtro.filtroVista.trimmed().isEmpty())
            throw;
    }
    vistaRecusada = true;
    FiltroListaEncExp semVista = filtro;
    semVista.filtroVista.clear();
    sql = SQLListaEncExp(semVista, motor);
    return cn.Query(sql);
}

bool AcrescentaColunaDataExp(Connection &cn)
{
    const cls2004MotorSQL motor = cls2004MotorSQL::For(cn);
    const QString tabela = QStringLiteral("WorkPeca"), coluna = QStringLiteral("DataExp");
    if (motor.ColumnExists(cn, tabela, coluna))
        return false;
    SchemaCatalogue catalogo;
    AddProductionTables(catalogo);
    const ColumnDef *definicao = catalogo.Find(tabela)->FindColumn(coluna);
    cn.Execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(tabela, TableDef::ColumnSql(*definicao, motor)));
    return true;
}

QString TituloListaEncExp(SubconjuntoExp subconjunto)
{
    return subconjunto == SubconjuntoExp::Posto ? QStringLiteral("ENCOMENDAS NO POSTO")
                                                : QStringLiteral("ENCOMENDAS EXPEDIDAS");
}

int ProcuraEncomendaExp(Connection &cn, const FiltroListaEncExp &filtro, qint32 numero, EncomendaExp &e)
{
    // The whole list of the station (no view, search or period), narrowed to the number.
    FiltroListaEncExp f;
    f.idPosto = filtro.idPosto;
    f.idEmbalagem = filtro.idEmbalagem;
    f.tipoEmbalagem = filtro.tipoEmbalagem;
    f.juntaPostoLinha = filtro.juntaPostoLinha;
    f.diasVisiveis = filtro.diasVisiveis;
    const cls2004MotorSQL m = cls2004MotorSQL::For(cn);
    f.hoje = ComHoje(cn, filtro, m).hoje;
    LeCandidatasEncExp(cn, f, m);
    const QString estados = filtro.juntaPostoLinha ? QStringLiteral("0, 1, -1") : QStringLiteral("0, 1");
    Recordset r = cn.Query(
        Lista(f, m, QStringLiteral(" AND Numero = ? AND MyState IN ( %1 ) ORDER BY IdDoc").arg(estados)), {numero});
    if (r.RecordCount() != 1)
        return r.RecordCount();
    r.MoveFirst();
    e.idDoc = qint32(r.Int(QStringLiteral("IdDoc")));
    e.numero = qint32(r.Int(QStringLiteral("Numero")));
    e.myState = qint16(r.Int(QStringLiteral("MyState")));
    e.stateExp = qint16(r.Int(QStringLiteral("StateExp")));
    e.designacao = r.Text(QStringLiteral("Designacao"));
    e.dataX = r.Text(QStringLiteral("DataX"));
    e.semana = r.Text(QStringLiteral("Semana"));
    e.cliente = r.Text(QStringLiteral("Cliente"));
    e.clienteFinal = r.Text(QStringLiteral("ClienteFinal"));
    return 1;
}

QList<QPair<int, QString>> ValoresEstadoEmbalagem()
{
    const QString b = QStringLiteral(" ");
    return {{-2, b},
            {-1, b},
            {0, b},
            {1, QStringLiteral("Parcial")},
            {2, QStringLiteral("OK")},
            {3, QStringLiteral("Anulada")}};
}

QList<QPair<int, QString>> ValoresEstadoExpedicao()
{
    return {{1, QStringLiteral("Expedida")}, {0, QStringLiteral("Parcial")}, {-1, QString()}};
}

QString EstiloLinhaEncExp(const QVariant &stateExp, const QVariant &atraso, const QVariant &diasMod)
{
    if (Numero(atraso) == 0)
        return QStringLiteral("ANULADA");
    QString estilo;
    switch (Numero(stateExp)) {
    case 0: estilo = QStringLiteral("PARTE"); break;
    case 1: estilo = QStringLiteral("CONCLUIDA"); break;
    default: estilo = QStringLiteral("ABERTA"); break;
    }
    const qint64 dias = Numero(diasMod);
    return dias >= 0 && dias <= 2 ? estilo + QStringLiteral("_V") : estilo;
}
