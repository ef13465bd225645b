/*
 * Builds the order list of one station as a single nested SQL text, from the inside out.
 * NivelContagem counts each order's work items at the station by state. NivelEstado turns those
 * counts into MyState and StatusOrdem. NivelDetalhe adds the document header, client, priority and
 * last change. SQLListaEnc wraps all of that with the view, subset, search and period conditions.
 * ExecutaListaEnc runs it and retries once without the view condition, and the rest gives the
 * screen its number lookup, state texts and row styles.
 */
#include "ConsultaListaEnc.h"

#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ExternalText.h"
#include "platform/db/Recordset.h"
#include "base/RegionalSettings.h"

#include <QLocale>

namespace {

// Only integers are spliced through this, so the text needs no quoting.
QString n(qint64 v)
{
    return QString::number(v);
}

// A work item's production order counts as open (state 1 or 3, or no production order).
const QString Aberta = QStringLiteral("COALESCE(OP.EstadoOrdem,3) IN (1 ,3)");
// The exact complement of Aberta, so each counted row lands in either an open sum or a closed one,
// never both; an item with no production order coalesces to 3 and counts as open.
const QString Fechada = QStringLiteral("COALESCE(OP.EstadoOrdem,3) NOT IN (1 ,3)");

// One order a row, per station: its counted rows by state.
QString NivelContagem(const FiltroListaEnc &f)
{
    QStringList s;
    s << QStringLiteral("SELECT W.IdDoc, W.Tipo, COUNT(*) AS NLinhas, MAX(COALESCE(OP.IdWPrio,0)) AS IdWPrio, "
                        "MAX(COALESCE(W.IdPrio,0)) AS IdWPrioW,")
      << QStringLiteral("SUM( CASE WHEN %1 OR W.Estado >= 2 THEN 1 ELSE 0 END ) AS Concluidas,").arg(Fechada)
      << QStringLiteral("SUM( CASE WHEN %1 OR ( W.Estado >= 2 AND W.Origem = 1 ) THEN 1 ELSE 0 END ) AS Feitas,")
             .arg(Fechada)
      << QStringLiteral("SUM( CASE WHEN %1 AND W.Estado = 1 THEN 1 ELSE 0 END ) AS Parciais,").arg(Aberta)
      << QStringLiteral("SUM( CASE WHEN %1 AND W.Estado = 0 THEN 1 ELSE 0 END ) AS NoPosto,").arg(Aberta)
      << QStringLiteral("SUM( CASE WHEN %1 AND W.Estado < 0 THEN 1 ELSE 0 END ) AS EmLinha,").arg(Aberta)
      << QStringLiteral("MAX( CASE WHEN %1 THEN '' ELSE COALESCE(OP.DtFimOrdem,'') END ) AS DtEndOrdem, "
                        "MAX(COALESCE(W.IdGLin,0)) AS IdGlin")
             .arg(Aberta)
      << QStringLiteral("FROM WorkPeca AS W");
    // Stations of type 1 and 3 count piece lines; items without any drop out.
    if (f.tipoPosto == 1 || f.tipoPosto == 3)
        s << QStringLiteral("INNER JOIN WorkPecaLinha AS WL ON W.IdWPeca = WL.IdWPeca");
    // LEFT JOIN so that items of Origem 1 without a production order stay; the WHERE then admits a
    // row only if it has an order or is of Origem 1.
    s << QStringLiteral("LEFT JOIN OrdemProducao AS OP ON")
      << QStringLiteral("( W.IdDoc = OP.IdEntidade AND W.IdLinha = OP.IdLinhaDoc AND OP.TipoDestOrdem = 2 )")
      // The station's keys filter in WHERE, so that one station's rows are read, not the plant's.
      << QStringLiteral("WHERE W.Tipo = %1 AND W.IdWPT = %2").arg(n(f.tipoPosto), n(f.idPosto))
      << QStringLiteral("AND ( OP.IdOrdem IS NOT NULL OR W.Origem = 1 ) AND W.Origem IN ( 0, 1)");
    // An order all of whose items at the station are done or annulled is concluded there and
    // belongs to FEITAS only: the other subsets read the orders with open items alone, so
    // that the list costs what the station has open, not what it ever had.
    if (f.subconjunto != SubconjuntoEnc::Feitas)
        s << QStringLiteral("AND W.IdDoc IN ( SELECT O.IdDoc FROM WorkPeca AS O WHERE O.Tipo = %1 AND O.IdWPT = %2 "
                            "AND O.Estado < 2 )")
                 .arg(n(f.tipoPosto), n(f.idPosto));
    // Tipo and IdWPT are fixed by the WHERE, so this still yields one row per order.
    s << QStringLiteral("GROUP BY W.Tipo, W.IdDoc, W.IdWPT");
    return s.join(QLatin1Char(' '));
}

// The first matching case wins: with NLinhas 5, Concluidas 5 gives 2, EmLinha 5 gives -1, NoPosto
// 3 with EmLinha 2 gives 0, and anything with a partial or finished row left gives 1. StatusOrdem
// is 1 only when every row is Feitas, and a production-order priority of 0 falls back to the
// item's.
QString NivelEstado(const FiltroListaEnc &f)
{
    return QStringLiteral(
               "SELECT IdDoc, Tipo, DtEndOrdem, IdGlin, CASE IdWPrio WHEN 0 THEN IdWPrioW ELSE IdWPrio END AS "
               "IdWPrio, CASE WHEN NLinhas = Feitas THEN 1 ELSE 0 END AS StatusOrdem, "
               "CASE WHEN NLinhas = Concluidas THEN 2 ELSE CASE WHEN EmLinha = NLinhas THEN -1 ELSE "
               "CASE WHEN NLinhas = NoPosto THEN 0 ELSE CASE WHEN (NoPosto + EmLinha) = NLinhas THEN 0 ELSE 1 "
               "END END END END AS MyState FROM ( ") +
        NivelContagem(f) + QStringLiteral(" ) AS XX");
}

// Whole days from a 'yyyy-MM-dd' text to today; NULL for a text that is not ten characters
// (the engines that keep dates as text would fail on a blank one).
QString DiasDesde(const cls2004MotorSQL &m, const QString &coluna, const QString &hoje)
{
    // Length and DayDiff come from the engine's dialect, so the check and the day count are
    // written in each engine's own functions.
    return QStringLiteral("CASE WHEN %1 = 10 THEN %2 ELSE NULL END").arg(m.Length(coluna), m.DayDiff(coluna, hoje));
}

QString NivelDetalhe(const FiltroListaEnc &f, const cls2004MotorSQL &m)
{
    // A fixed day goes in as a date literal; otherwise the server's own date expression is used,
    // so the count follows the server clock.
    const QString hoje = f.hoje.isValid() ? DataSQL(f.hoje) : m.ServerDateText();
    QStringList s;
    // Dias coalesces to 0, so an order with no end date passes FEITAS's Dias <= diasVisiveis,
    // while Atraso stays NULL; DiasMod measures from 1900-01-01 when there is no change record,
    // which keeps such rows out of VerCorLetra. The INNER JOIN on U_Documento drops orders that
    // lack that row.
    s << QStringLiteral("SELECT IdDoc, MyState, D.TxtNumDocumento AS Designacao, D.DataCarga AS DataX, "
                        "D.RefIntDocumento AS Semana, D.NomeCliente AS Cliente, D.NumDocumento AS Numero, "
                        "COALESCE(U.NomeSubCli,'') AS ClienteFinal, F.IdWPrio, CodWPrio, DescWPrio, NumWPrio, "
                        "StatusOrdem, DtEndOrdem,")
      << QStringLiteral("COALESCE(%1, 0) AS Dias,").arg(DiasDesde(m, QStringLiteral("DtEndOrdem"), hoje))
      << QStringLiteral("IdGlin, D.DataEmiDocumento AS DataEmissao, E.CodEntidade,")
      << QStringLiteral("%1 AS Atraso,").arg(DiasDesde(m, QStringLiteral("D.DataCarga"), hoje))
      << QStringLiteral("%1 AS DiasMod,").arg(m.DayDiff(QStringLiteral("COALESCE(DataA,'1900-01-01')"), hoje))
      << QStringLiteral("COALESCE(DataA,'') AS Modificada")
      << QStringLiteral("FROM ( ") + NivelEstado(f) + QStringLiteral(" ) AS F")
      << QStringLiteral("INNER JOIN Documento AS D ON F.IdDoc = D.IdDocumento")
      << QStringLiteral("INNER JOIN U_Documento AS U ON D.IdDocumento = U.IdDocumento")
      << QStringLiteral("INNER JOIN Cliente AS E ON D.IdEntidade = E.IdEntidade")
      << QStringLiteral("LEFT JOIN WorkPrio AS WP ON F.IdWPrio = WP.IdWPrio")
      << QStringLiteral("LEFT JOIN ( SELECT IdRefST AS IdDocA, MAX(DataST) AS DataA FROM InfoBase")
      << QStringLiteral("WHERE LocalST = 1 AND EstadoST = 10 GROUP BY IdRefST ) AS R ON D.IdDocumento = R.IdDocA");
    return s.join(QLatin1Char(' '));
}

QString CondicaoSubconjunto(const FiltroListaEnc &f)
{
    // Any value outside the three subsets falls to the POSTO condition; juntaPostoLinha widens it
    // to orders that are all in line.
    switch (f.subconjunto) {
    case SubconjuntoEnc::EmLinha: return QStringLiteral("( MyState = -1 )");
    case SubconjuntoEnc::Feitas: return QStringLiteral("( MyState = 2 AND Dias <= %1 )").arg(f.diasVisiveis);
    case SubconjuntoEnc::Posto:
    default:
        return QStringLiteral("( MyState IN ( 0, 1 ") + (f.juntaPostoLinha ? QStringLiteral(", -1") : QString()) +
            QStringLiteral(" ) ) ");
    }
}

} // namespace

QString PadraoPesquisa(const QString &texto)
{
    // A literal of its own: it carries what any literal carries (no NUL, which cut the
    // statement short, and no half of a surrogate pair, which SQLite paired with the quote).
    QString t = CleanExternalText(TextoComoGravado(texto));
    // '!' is doubled first; escaping it last would double the escapes just added. Example: "50%_a"
    // becomes "50!%!_a", giving '%50!%!_a%' ESCAPE '!'.
    t.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"))
        .replace(QLatin1Char('['), QStringLiteral("!["));
    return QStringLiteral("'%") + t + QStringLiteral("%' ESCAPE '!'");
}

QString SQLListaEnc(const FiltroListaEnc &f, const cls2004MotorSQL &m)
{
    // VerCorLetra is 1 for an order changed today or up to two days ago.
    QString sql = QStringLiteral("SELECT * FROM ( SELECT X.*, CASE WHEN DiasMod IN (0, 1, 2) THEN 1 ELSE 0 END AS "
                                 "VerCorLetra FROM ( ") +
        NivelDetalhe(f, m) + QStringLiteral(" ) AS X ) AS G");
    const QString vista = f.filtroVista.trimmed();
    // The WHERE always has at least one condition, since CondicaoSubconjunto never returns empty;
    // the view's text is bracketed so its own OR cannot bind to the rest.
    sql += QStringLiteral(" WHERE ");
    if (!vista.isEmpty())
        sql += QStringLiteral("( ") + vista + QStringLiteral(" ) AND ");
    sql += CondicaoSubconjunto(f);
    // Type 2 searches the final client; every other type from 1 up searches the client.
    if (f.tipoPesquisa >= 1) {
        const QString campo = f.tipoPesquisa == 2 ? QStringLiteral("ClienteFinal") : QStringLiteral("Cliente");
        sql += QStringLiteral(" AND ( ") + m.LikeNoCase(campo, PadraoPesquisa(f.pesquisa)) + QStringLiteral(" ) ");
    }
    // Both bounds are inclusive, and each date reaches the text only through DataSQL.
    if (f.tipoDt == 1 || f.tipoDt == 2) {
        const QString campo = f.tipoDt == 1 ? QStringLiteral("DataEmissao") : QStringLiteral("DataX");
        sql += QStringLiteral(" AND ") + campo + QStringLiteral(" >= ") + DataSQL(f.dataInferior) +
            QStringLiteral(" AND ") + campo + QStringLiteral(" <= ") + DataSQL(f.dataSuperior);
    }
    return sql;
}

// Only a DbError is caught, and the rethrow keeps its original type. The second run's failure is
// not caught, and `sql` is overwritten, so it always holds the text that ran last.
Recordset ExecutaListaEnc(Connection &cn, const FiltroListaEnc &filtro, const cls2004MotorSQL &motor, QString &sql,
                          bool &vistaRecusada)
{
    vistaRecusada = false;
    sql = SQLListaEnc(filtro, motor);
    try {
        return cn.Query(sql);
    } catch (const DbError &e) {
        if (e.IsConnectionLost() || filtro.filtroVista.trimmed().isEmpty())
            throw;
    }
    vistaRecusada = true;
    sql = SQLListaEnc(SemFiltroVista(filtro), motor);
    return cn.Query(sql);
}

QString TituloListaEnc(SubconjuntoEnc subconjunto, qint16 tipoDt, const QDate &inferior, const QDate &superior)
{
    // Indexed by the enum's value, which follows this array's order (Posto 0, EmLinha 1, Feitas
    // 2).
    static const char *const curtos[] = {"NO POSTO", "EM LINHA", "FEITAS"};
    const QString curto = QString::fromLatin1(curtos[int(subconjunto)]);
    if (tipoDt == 0)
        return QStringLiteral("ENCOMENDAS ") + curto;
    const RegionalSettings regiao = RegionalSettings::Current();
    return curto + QStringLiteral(", ") + (tipoDt == 1 ? QStringLiteral("REGISTADAS") : QStringLiteral("A ENTREGAR")) +
        QStringLiteral(" DE ") + regiao.Date(inferior) + QStringLiteral(" a ") + regiao.Date(superior);
}

// The station and number are bound as parameters; only `estados` is spliced, and it is one of two
// fixed texts. The EXISTS asks for any open production order of the document, not one per line.
int ProcuraEncomendaPosto(Connection &cn, qint16 tipoPosto, qint32 idPosto, bool juntaPostoLinha, qint32 numero,
                          EncomendaEncontrada &e)
{
    const QString estados = juntaPostoLinha ? QStringLiteral("0, 1, -1") : QStringLiteral("0, 1");
    const QString sql =
        QStringLiteral("SELECT F.IdDoc, F.MyState, D.TxtNumDocumento AS Designacao, D.DataCarga AS DataX, "
                       "D.RefIntDocumento AS Semana, D.NomeCliente AS Cliente, D.NumDocumento AS Numero, "
                       "COALESCE(U.NomeSubCli,'') AS ClienteFinal FROM ( "
                       "SELECT W.IdDoc, MAX(W.Estado) AS MyState FROM WorkPeca AS W "
                       "WHERE W.Tipo = ? AND W.IdWPT = ? AND W.Estado IN ( %1 ) "
                       "AND EXISTS ( SELECT 1 FROM OrdemProducao AS OP WHERE OP.IdEntidade = W.IdDoc "
                       "AND OP.TipoDestOrdem = 2 AND OP.EstadoOrdem IN ( 1, 3 ) ) "
                       "GROUP BY W.IdDoc ) AS F "
                       "INNER JOIN Documento AS D ON F.IdDoc = D.IdDocumento "
                       "LEFT JOIN U_Documento AS U ON D.IdDocumento = U.IdDocumento "
                       "WHERE D.NumDocumento = ? ORDER BY F.IdDoc")
            .arg(estados);
    Recordset r = cn.Query(sql, {tipoPosto, idPosto, numero});
    // On 0 or several matches the count is returned and `e` is left as the caller gave it.
    if (r.RecordCount() != 1)
        return r.RecordCount();
    r.MoveFirst();
    e.idDoc = qint32(r.Int(QStringLiteral("IdDoc")));
    e.myState = qint16(r.Int(QStringLiteral("MyState")));
    e.designacao = r.Text(QStringLiteral("Designacao"));
    e.dataX = r.Text(QStringLiteral("DataX"));
    e.semana = r.Text(QStringLiteral("Semana"));
    e.cliente = r.Text(QStringLiteral("Cliente"));
    e.clienteFinal = r.Text(QStringLiteral("ClienteFinal"));
    e.numero = qint32(r.Int(QStringLiteral("Numero")));
    return 1;
}

QList<QPair<int, QString>> ValoresEstado()
{
    return {{-2, QStringLiteral("Espera")}, {-1, QStringLiteral("Em Linha")}, {0, QStringLiteral("No Posto")},
            {1, QStringLiteral("Parcial")}, {2, QStringLiteral("Concluida")}, {3, QStringLiteral("Anulada")}};
}

namespace {
// Read through text and double, so " 1 " and "2.0" both count as numbers; fractions truncate
// toward zero and non-numeric text gives 0.
qint64 Numero(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}
} // namespace

// Checked in order: a finished order (StatusOrdem 1) is FEITA whatever its state, and an Atraso of
// 0 returns ANULADA at once, without the recent-change suffix.
QString EstiloLinhaEnc(const QVariant &myState, const QVariant &statusOrdem, const QVariant &atraso,
                       const QVariant &diasMod)
{
    QString estilo;
    if (Numero(statusOrdem) == 1)
        estilo = QStringLiteral("FEITA");
    else if (Numero(atraso) == 0)
        return QStringLiteral("ANULADA");
    else if (Numero(myState) == 1)
        estilo = QStringLiteral("PARTE");
    else if (Numero(myState) == 2)
        estilo = QStringLiteral("CONCLUIDA");
    else
        estilo = QStringLiteral("ABERTA");
    // A negative day count (a change dated after today) gets no suffix. Example: MyState 1 with
    // DiasMod 1 gives "PARTE_V".
    const qint64 dias = Numero(diasMod);
    return dias >= 0 && dias <= 2 ? estilo + QStringLiteral("_V") : estilo;
}

QList<EstiloEnc> EstilosListaEnc()
{
    // Each "_V" style shares its base style's colour slot and differs from it only by the red
    // text.
    return {{"ABERTA", 2, false},      {"ABERTA_V", 2, true}, {"ANULADA", 18, false},
            {"PARTE", 1, false},       {"PARTE_V", 1, true},  {"CONCLUIDA", 16, false},
            {"CONCLUIDA_V", 16, true}, {"FEITA", 17, false},  {"FEITA_V", 17, true}};
}
