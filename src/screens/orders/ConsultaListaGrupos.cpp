#include "ConsultaListaGrupos.h"

#include "base/LeadingNumber.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace {

// The day Dias counts to: the given day as a literal (a date, never operator text), else the
// server's.
QString hojeSql(const cls2004MotorSQL &m, const ParametrosListaGrupos &p)
{
    return p.hoje ? QLatin1Char('\'') + p.hoje->toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'')
                  : m.ServerDateText();
}

// Days from the end date of the row's production orders (alias `a`) to today; 0 when that
// is not a 10-character date.
QString dias(const cls2004MotorSQL &m, const ParametrosListaGrupos &p, const QString &a)
{
    const QString fim = a + QStringLiteral(".DtEndOrdem");
    return QStringLiteral(" CASE WHEN ") + m.Coalesce(m.Length(fim), QStringLiteral("0")) +
        QStringLiteral(" <> 10 THEN 0 ELSE ") + m.DayDiff(fim, hojeSql(m, p)) + QStringLiteral(" END AS Dias");
}

// The derived row state from the counts.
const QString Estado = QStringLiteral(" CASE WHEN NLinhas = nWait THEN -1 ELSE "
                                      " CASE WHEN NLinhas = nOpen THEN 0 ELSE "
                                      " CASE WHEN NLinhas = nEnd THEN 2 ELSE 1 END END END AS MyState, ");

// The priority columns around a list X.
QString comPrioridade(const cls2004MotorSQL &m, const QString &x)
{
    return QStringLiteral(" SELECT X.*, WP.CodWPrio, WP.DescWPrio, ") +
        m.Coalesce(QStringLiteral("WP.NumWPrio"), QStringLiteral("-1")) + QStringLiteral(" AS NumWPrio FROM ( ") + x +
        QStringLiteral(" ) AS X LEFT JOIN WorkPrio AS WP ON X.IdWPrio = WP.IdWPrio ");
}

// The mode's condition on the counted rows.
QString condicaoModo(const ParametrosListaGrupos &p, QVariantList &valores)
{
    switch (p.modo) {
    case ModoListaGrupos::Posto:
        return QStringLiteral(" MyState IN ( 0, 1") + (p.juntaPostoLinha ? QStringLiteral(", -1") : QString()) +
            QStringLiteral(" ) AND StatusOrdem = 0 ");
    case ModoListaGrupos::EmLinha: return QStringLiteral(" MyState = -1 AND StatusOrdem = 0 ");
    case ModoListaGrupos::Feitas:
        valores << p.diasVisiveis;
        return QStringLiteral(" ( ( MyState = 2 AND StatusOrdem = 0 ) OR ( StatusOrdem <> 0 AND Dias <= ? ) ) ");
    }
    return QStringLiteral(" 1 = 0 ");
}

QString filtro(const ParametrosListaGrupos &p)
{
    return p.filtroVista.trimmed();
}

// " WHERE " and the conditions that are not empty, joined with AND.
QString onde(const QStringList &condicoes)
{
    QStringList c;
    for (const QString &x : condicoes) {
        if (!x.trimmed().isEmpty())
            c << QStringLiteral("( ") + x + QStringLiteral(" )");
    }
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

// The head columns of an order row read from its header D and U_Documento U, after the
// counted F's first columns.
const QString ColunasEncomenda =
    QStringLiteral(" '' AS Codigo, D.TxtNumDocumento AS Designacao, D.DataCarga AS DataX, D.RefIntDocumento AS Semana, "
                   " D.NomeCliente AS Cliente, D.NumDocumento AS Numero, U.NomeSubCli AS ClienteFinal, ");
const QString ColunasGrupo = QStringLiteral(
    " PG.CodGrupo AS Codigo, PG.DescGrupo AS Designacao, PG.ControloData AS DataX, PG.CodGrupo AS Semana, "
    " PG.DescGrupo AS Cliente, 0 AS Numero, '' AS ClienteFinal, ");
// A row is listed with its header: work whose order has no Documento row, or whose group has
// no PrdGrupo row, is not. On the station's own rows a missing U_Documento row only leaves the
// final client empty; the associated station's rows are those of orders that have one.
const QString JuntaEncomenda = QStringLiteral(" INNER JOIN Documento AS D ON F.IdDoc = D.IdDocumento "
                                              " LEFT JOIN U_Documento AS U ON D.IdDocumento = U.IdDocumento ");
const QString JuntaEncomendaAssociado =
    QStringLiteral(" INNER JOIN Documento AS D ON F.IdDoc = D.IdDocumento "
                   " INNER JOIN U_Documento AS U ON D.IdDocumento = U.IdDocumento ");
const QString JuntaGrupo = QStringLiteral(" INNER JOIN PrdGrupo AS PG ON F.IdGrp = PG.IdGrupo ");

// One half (groups or orders) of a counted list: F the counts, then the row's columns.
struct Metade
{
    bool grupo; // group rows, else order rows
    bool chaveNaOrdem; // the group is the production order's (IdGrupo), not the item's (IdGrp)
    QString tabela; // the work items
    QString ondeItens; // the items of this half (after the station)
    QString ondeChave; // a range on the row's key that the items of this half are in
    QString ondeOrdens; // the production orders of this half
    bool comIdGlin;
    QString colunas; // Codigo .. ClienteFinal
    QString junta; // the header joins
    QString fim; // columns after Dias
};

// "?, ?, ..." for the keys, bound in `valores`; "NULL" (matching nothing) for none.
QString marcas(const QList<qint64> &chaves, QVariantList &valores)
{
    if (chaves.isEmpty())
        return QStringLiteral("NULL");
    QStringList m;
    m.reserve(chaves.size());
    for (qint64 c : chaves) {
        m << QStringLiteral("?");
        valores << c;
    }
    return m.join(QStringLiteral(", "));
}

// What one half counts: its items (after the station) and the production orders of their
// orders, each with its values.
//
// In the modes that list unfinished work only, a row (an order, or a group) is counted only
// when one of its items at the station is not finished (state 1 or below, or none): a row
// whose items are all finished can be neither waiting, nor open, nor partly done. The
// station's history, however long, is then not read; each row is still counted whole. A group
// of production orders counts every item of its orders, so its items are those of the orders
// in a group with unfinished work.
struct Conta
{
    // The items' station. With the keys read ahead a station's positions are taken by their
    // orders and the station and type only checked: written as "+ 0" they are no index's
    // range (nor a key of a whole index's scan), so that no server reads the station's history
    // through them in the index's order because its statistics, older than the station's
    // items, promise it almost empty. An order has a few positions at each station, but piece
    // lines by the thousand: those keep the station in the range of their order's index.
    QString posto;
    QString itens;
    QVariantList valoresItens;
    QString ordens;
    QVariantList valoresOrdens;
};

Conta contaDaMetade(const ParametrosListaGrupos &p, const Metade &h)
{
    Conta r {QStringLiteral(" W.IdWPT = ? "), h.ondeItens, {}, h.ondeOrdens, {}};
    const bool grupoItem = h.grupo && !h.chaveNaOrdem;
    // The production orders of the orders whose items are counted, looked up from them.
    auto ordensDosItens = [&] {
        r.ordens += QStringLiteral(" AND P.IdEntidade IN ( SELECT W.IdDoc FROM ") + h.tabela +
            QStringLiteral(" AS W WHERE W.IdWPT = ? ") + r.itens + QStringLiteral(" ) ");
        r.valoresOrdens << p.idPosto << r.valoresItens;
    };
    if (p.modo == ModoListaGrupos::Feitas) {
        r.itens += h.ondeChave;
        ordensDosItens();
        return r;
    }
    const auto &chaves = h.grupo ? p.gruposAbertos : p.docsAbertos;
    const auto &docs = h.grupo ? p.docsDosGrupos : p.docsAbertos;
    if (chaves && docs) {
        // Read ahead: every key bound, so that each engine takes them one by one.
        if (h.tabela == QLatin1String("WorkPeca")) {
            r.posto = QStringLiteral(" W.IdWPT + 0 = ? ");
            r.itens.replace(QLatin1String(" W.Tipo = "), QLatin1String(" W.Tipo + 0 = "));
        }
        if (h.chaveNaOrdem) {
            r.ordens +=
                QStringLiteral(" AND P.IdGrupo IN ( ") + marcas(*chaves, r.valoresOrdens) + QStringLiteral(" ) ");
        } else {
            r.itens += QStringLiteral(" AND W.") + (grupoItem ? QStringLiteral("IdGrp") : QStringLiteral("IdDoc")) +
                QStringLiteral(" IN ( ") + marcas(*chaves, r.valoresItens) + QStringLiteral(" ) ");
        }
        if (h.chaveNaOrdem || grupoItem)
            r.itens += QStringLiteral(" AND W.IdDoc IN ( ") + marcas(*docs, r.valoresItens) + QStringLiteral(" ) ");
        r.ordens += QStringLiteral(" AND P.IdEntidade IN ( ") + marcas(*docs, r.valoresOrdens) + QStringLiteral(" ) ");
        return r;
    }
    // Not read ahead: looked up here, each state condition on the station's state index. The
    // lookup carries the half's conditions (a range on the key beside it would keep the items'
    // lookup from taking the candidates one by one).
    const QString k = grupoItem ? QStringLiteral("IdGrp") : QStringLiteral("IdDoc");
    const QString itens = QStringLiteral(" SELECT C.") + k + QStringLiteral(" FROM ") + h.tabela +
        QStringLiteral(" AS C WHERE C.IdWPT = ? ") +
        QString(h.ondeItens + h.ondeChave).replace(QLatin1String("W."), QLatin1String("C.")) +
        QStringLiteral(" AND C.Estado ");
    r.valoresItens << p.idPosto << p.idPosto;
    QString abertos = itens + QStringLiteral("<= 1 UNION ALL ") + itens + QStringLiteral("IS NULL");
    if (h.chaveNaOrdem)
        abertos =
            QStringLiteral(" SELECT PA.IdEntidade FROM OrdemProducao AS PA WHERE PA.TipoDestOrdem = 2 AND "
                           " PA.IdGrupo IN ( SELECT PB.IdGrupo FROM OrdemProducao AS PB WHERE PB.TipoDestOrdem = 2 "
                           " AND PB.IdGrupo > 0 AND PB.IdEntidade IN ( ") +
            abertos + QStringLiteral(" ) ) ");
    r.itens += QStringLiteral(" AND W.") + k + QStringLiteral(" IN ( ") + abertos + QStringLiteral(" ) ");
    ordensDosItens();
    return r;
}

// Each work item counts once for every production order of its order. The items are
// counted by state per order first (W) and the production orders per order (O), and the two
// multiplied, which gives the counts of joining every item with every production order
// without making those pairs.
QString metade(const cls2004MotorSQL &m, const ParametrosListaGrupos &p, const Metade &h, bool estadoDaOrdem,
               QVariantList &valores)
{
    const QString aberta =
        m.Coalesce(QStringLiteral("P.EstadoOrdem"), QStringLiteral("1")) + QStringLiteral(" IN ( 1, 3 )");
    const bool grupoItem = h.grupo && !h.chaveNaOrdem;
    const QString chave = !h.grupo ? QStringLiteral("W.IdDoc")
        : h.chaveNaOrdem           ? QStringLiteral("O.IdGrupo")
                                   : QStringLiteral("W.IdGrp");
    const Conta conta = contaDaMetade(p, h);
    const QString itens = conta.itens;
    valores << p.idPosto << conta.valoresItens << conta.valoresOrdens;
    const QString w = QStringLiteral(" SELECT ") + (grupoItem ? QStringLiteral("W.IdGrp, ") : QString()) +
        QStringLiteral(" W.IdDoc, W.IdWPT, COUNT(*) AS n, SUM(CASE WHEN W.Estado = -1 THEN 1 ELSE 0 END) AS nW, "
                       " SUM(CASE WHEN W.Estado = 0 THEN 1 ELSE 0 END) AS nO, SUM(CASE WHEN W.Estado > 1 THEN 1 ELSE 0 "
                       "END) AS nE") +
        (h.comIdGlin ? QStringLiteral(", MAX(") + m.Coalesce(QStringLiteral("W.IdGlin"), QStringLiteral("0")) +
                 QStringLiteral(") AS IdGlin")
                     : QString()) +
        QStringLiteral(" FROM ") + h.tabela + QStringLiteral(" AS W WHERE ") + conta.posto + itens +
        QStringLiteral(" GROUP BY ") + (grupoItem ? QStringLiteral("W.IdGrp, ") : QString()) +
        QStringLiteral("W.IdDoc, W.IdWPT");
    const QString o = QStringLiteral(" SELECT P.IdEntidade") +
        (h.chaveNaOrdem ? QStringLiteral(", P.IdGrupo") : QString()) +
        QStringLiteral(", COUNT(*) AS nOps, SUM(CASE WHEN ") + aberta +
        QStringLiteral(" THEN 1 ELSE 0 END) AS nAbertas, MAX(") +
        m.Coalesce(QStringLiteral("P.IdWPrio"), QStringLiteral("0")) + QStringLiteral(") AS IdWPrio, MIN(CASE WHEN ") +
        aberta +
        QStringLiteral(" THEN 0 ELSE 1 END) AS StatusOrdem, "
                       " MAX(CASE WHEN P.EstadoOrdem IN ( 1, 3 ) THEN '' ELSE P.DtFimOrdem END) AS DtEndOrdem "
                       " FROM OrdemProducao AS P WHERE P.TipoDestOrdem = 2 ") +
        conta.ordens + QStringLiteral(" GROUP BY P.IdEntidade") +
        (h.chaveNaOrdem ? QStringLiteral(", P.IdGrupo") : QString());
    // The piece-group list counts work whose production orders are all closed as finished.
    const QString porOrdem = estadoDaOrdem ? QStringLiteral("O.nAbertas") : QStringLiteral("O.nOps");
    const QString fim = estadoDaOrdem ? QStringLiteral(" + (W.n - W.nE) * (O.nOps - O.nAbertas)") : QString();
    const QString f = QStringLiteral(" SELECT ") + chave +
        (h.grupo ? QStringLiteral(" AS IdGrp, ") : QStringLiteral(" AS IdDoc, ")) +
        QStringLiteral(" SUM(W.n * O.nOps) AS NLinhas, MAX(O.IdWPrio) AS IdWPrio, SUM(W.nW * ") + porOrdem +
        QStringLiteral(") AS nWait, SUM(W.nO * ") + porOrdem + QStringLiteral(") AS nOpen, SUM(W.nE * O.nOps") + fim +
        QStringLiteral(") AS nEnd, MIN(O.StatusOrdem) AS StatusOrdem, MAX(O.DtEndOrdem) AS DtEndOrdem, ") +
        (h.comIdGlin ? QStringLiteral("MAX(W.IdGlin) AS IdGlin, ") : QString()) + QStringLiteral(" W.IdWPT FROM ( ") +
        w + QStringLiteral(" ) AS W INNER JOIN ( ") + o +
        QStringLiteral(" ) AS O ON W.IdDoc = O.IdEntidade GROUP BY ") + chave + QStringLiteral(", W.IdWPT");
    return QStringLiteral(" SELECT ") +
        (h.grupo ? QStringLiteral("'Grupo' AS DescTipo, 1 AS TipoI, F.IdGrp, 0 AS IdDoc, ")
                 : QStringLiteral("'Encomenda' AS DescTipo, 0 AS TipoI, 0 AS IdGrp, F.IdDoc, ")) +
        Estado + h.colunas + QStringLiteral(" F.StatusOrdem, F.IdWPrio, F.DtEndOrdem, ") +
        dias(m, p, QStringLiteral("F")) + h.fim + QStringLiteral(" FROM ( ") + f + QStringLiteral(" ) AS F ") + h.junta;
}

// The states of the associated station's positions that the mode lists, of `coluna`; empty in
// FEITAS, which lists by the production orders too. Written as one range of the state (states
// are whole numbers), not as a list: a list of states is no range of the station's state
// index in its order, and a bounded read in that order would filter the station's whole
// history instead.
QString estadoAssociado(const ParametrosListaGrupos &p, const QString &coluna)
{
    switch (p.modo) {
    case ModoListaGrupos::Posto:
        return QStringLiteral(" %1 >= %2 AND %1 <= 1 ")
            .arg(coluna, p.juntaPostoLinha ? QStringLiteral("-1") : QStringLiteral("0"));
    case ModoListaGrupos::EmLinha: return QStringLiteral(" %1 = -1 ").arg(coluna);
    case ModoListaGrupos::Feitas: break;
    }
    return {};
}

// Above this many rows of one state range the keys are not read ahead.
constexpr int MaxLinhasLidas = 20000;

// Above this many keys a list looks its rows up itself: the statement stays within every
// engine's count of bound values, and a list that long reads much of the station anyway.
constexpr qsizetype MaxChavesLidas = 300;

// The distinct values of a key column: groups (above 0), or orders (of the lines without a
// group only, when `soSemGrupo`); nothing when there are too many.
std::optional<QList<qint64>> doCampo(Recordset r, const QString &campo, bool grupo, bool soSemGrupo)
{
    QList<qint64> c;
    for (r.MoveFirst(); !r.IsEOF(); r.MoveNext()) {
        const qint64 v = r.Int(campo);
        if (grupo ? v <= 0 : soSemGrupo && r.Int(QStringLiteral("IdGrp")) != 0)
            continue;
        if (!c.contains(v))
            c << v;
        if (c.size() > MaxChavesLidas)
            return std::nullopt;
    }
    return c;
}

} // namespace

void LeChavesAbertas(Connection &cn, ListaGrupos lista, ParametrosListaGrupos &p)
{
    p.docsAbertos.reset();
    p.gruposAbertos.reset();
    p.docsDosGrupos.reset();
    p.docsAssociado.reset();
    if (p.modo == ModoListaGrupos::Feitas)
        return;
    const cls2004MotorSQL m = cls2004MotorSQL::For(cn);
    // One state range of the station's state index, at most MaxLinhasLidas rows in the index's
    // order. The bound keeps the range in the index whatever the statistics say: a server whose
    // statistics are older than the station's work (every item still waiting, as the load left
    // them) would otherwise read the whole table for what it believes is all of it.
    auto faixa = [&m](const QString &colunas, const QString &tabela, const QString &onde) -> QString {
        return QStringLiteral(" SELECT * FROM ( ") +
            m.SelectTop(MaxLinhasLidas,
                        colunas + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") + onde +
                            QStringLiteral(" ORDER BY IdWPT, Tipo, Estado")) +
            QStringLiteral(" ) AS F ");
    };
    // The unfinished items, each state range on the station's state index.
    auto abertos = [&faixa](const QString &colunas, const QString &tabela, int tipo) -> QString {
        const QString s = QStringLiteral("IdWPT = ? AND Tipo = %1 AND Estado ").arg(tipo);
        return faixa(colunas, tabela, s + QStringLiteral("<= 1")) + QStringLiteral(" UNION ALL ") +
            faixa(colunas, tabela, s + QStringLiteral("IS NULL"));
    };
    // A range that filled its bound has more rows than are read ahead: the list looks them up.
    // The rows come as they are (no DISTINCT, which would hide that); doCampo keeps each once.
    auto inteiro = [](const Recordset &r) { return r.RecordCount() < MaxLinhasLidas; };
    // The distinct values of one column of a statement whose other values are `chaves`.
    auto le = [&](const QString &sql, QVariantList valores, const std::optional<QList<qint64>> &chaves,
                  const QString &campo) -> std::optional<QList<qint64>> {
        if (!chaves)
            return std::nullopt;
        const QString texto = sql.arg(marcas(*chaves, valores));
        return doCampo(cn.Query(texto, valores), campo, false, false);
    };
    if (lista == ListaGrupos::Pecas) {
        const Recordset r = cn.Query(QStringLiteral(" SELECT C.IdGrp, C.IdDoc FROM ( ") +
                                         abertos(QStringLiteral("IdGrp, IdDoc"), QStringLiteral("WorkPecaLinha"), 0) +
                                         QStringLiteral(" ) AS C "),
                                     {p.idPosto, p.idPosto});
        if (!inteiro(r))
            return;
        p.docsAbertos = doCampo(r, QStringLiteral("IdDoc"), false, p.mostraGrupo);
        if (p.mostraGrupo) {
            p.gruposAbertos = doCampo(r, QStringLiteral("IdGrp"), true, false);
            p.docsDosGrupos =
                le(QStringLiteral(
                       " SELECT DISTINCT IdDoc FROM WorkPecaLinha WHERE IdWPT = ? AND Tipo = 0 AND IdGrp IN ( %1 ) "),
                   {p.idPosto}, p.gruposAbertos, QStringLiteral("IdDoc"));
        }
        if (p.idAss > 0) {
            const Recordset a = cn.Query(
                faixa(QStringLiteral("IdDoc"), QStringLiteral("WorkPeca"),
                      QStringLiteral("IdWPT = ? AND Tipo = 1 AND ") + estadoAssociado(p, QStringLiteral("Estado"))),
                {p.idAss});
            if (inteiro(a))
                p.docsAssociado = doCampo(a, QStringLiteral("IdDoc"), false, false);
        }
        return;
    }
    const Recordset r =
        cn.Query(QStringLiteral(" SELECT C.IdDoc FROM ( ") +
                     abertos(QStringLiteral("IdDoc"), QStringLiteral("WorkPeca"), 3) + QStringLiteral(" ) AS C "),
                 {p.idPosto, p.idPosto});
    if (!inteiro(r))
        return;
    p.docsAbertos = doCampo(r, QStringLiteral("IdDoc"), false, false);
    if (p.mostraGrupo) {
        // The production groups of those orders, and every order of those groups.
        // Without DISTINCT, which would have SQLite read a whole index in its order. The orders
        // lead, "+ 0" keeping the group out of any index range: statistics gathered before the
        // plant had groups promise almost none above 0, and the server would read every
        // grouped production order for these few orders.
        p.gruposAbertos = le(QStringLiteral(" SELECT IdGrupo FROM OrdemProducao WHERE TipoDestOrdem = 2 "
                                            " AND IdGrupo + 0 > 0 AND IdEntidade IN ( %1 ) "),
                             {}, p.docsAbertos, QStringLiteral("IdGrupo"));
        p.docsDosGrupos = le(QStringLiteral(" SELECT IdEntidade FROM OrdemProducao WHERE TipoDestOrdem = 2 "
                                            " AND IdGrupo IN ( %1 ) "),
                             {}, p.gruposAbertos, QStringLiteral("IdEntidade"));
    }
}

Recordset AbreListaGrupos(Connection &cn, ListaGrupos lista, ParametrosListaGrupos p, QString *sql)
{
    const cls2004MotorSQL m = cls2004MotorSQL::For(cn);
    // The list is opened again and again on the screen's connection, each time with other
    // keys: each run is planned for its own keys. Outside a transaction, so that no rollback
    // takes the setting back.
    const QString plano = m.PlanForEachRun();
    const QString sabido = QStringLiteral("ListaGrupos.PlanForEachRun");
    if (!plano.isEmpty() && !cn.Knows(sabido) && !cn.InTransaction()) {
        cn.Execute(plano);
        cn.Learn(sabido);
    }
    LeChavesAbertas(cn, lista, p);
    QVariantList valores;
    const QString texto = lista == ListaGrupos::Pecas ? SQLListaGrpEnc(m, p, valores) : SQLListaGrpPos(m, p, valores);
    if (sql)
        *sql = texto;
    return cn.Query(texto, valores);
}

QString SQLListaGrpPos(const cls2004MotorSQL &m, const ParametrosListaGrupos &p, QVariantList &valores)
{
    valores.clear();
    QStringList metades;
    const QString itens = QStringLiteral(" AND W.Tipo = 3 ");
    if (p.mostraGrupo) {
        metades << metade(m, p,
                          {true, true, QStringLiteral("WorkPeca"), itens, QString(),
                           QStringLiteral(" AND P.IdGrupo > 0 "), true, ColunasGrupo, JuntaGrupo,
                           QStringLiteral(", F.IdGlin ")},
                          false, valores);
    }
    // With groups shown, the order rows gather the work of production orders of no group.
    metades << metade(m, p,
                      {false, false, QStringLiteral("WorkPeca"), itens, QString(),
                       p.mostraGrupo ? QStringLiteral(" AND P.IdGrupo = 0 ") : QString(), true, ColunasEncomenda,
                       JuntaEncomenda, QStringLiteral(", F.IdGlin ")},
                      false, valores);
    const QString lista = comPrioridade(m, metades.join(QStringLiteral(" UNION ")));
    return QStringLiteral(" SELECT * FROM ( ") + lista + QStringLiteral(" ) AS L ") +
        onde({filtro(p), condicaoModo(p, valores)});
}

QString SQLListaGrpEnc(const cls2004MotorSQL &m, const ParametrosListaGrupos &p, QVariantList &valores)
{
    valores.clear();
    QStringList metades;
    if (p.mostraGrupo) {
        metades << metade(m, p,
                          {true, false, QStringLiteral("WorkPecaLinha"), QStringLiteral(" AND W.Tipo = 0 "),
                           QStringLiteral(" AND W.IdGrp > 0 "), QString(), false, ColunasGrupo, JuntaGrupo,
                           QStringLiteral(", F.IdWPT AS IDP ")},
                          true, valores);
    }
    metades << metade(
        m, p,
        {false, false, QStringLiteral("WorkPecaLinha"),
         QStringLiteral(" AND W.Tipo = 0 ") + (p.mostraGrupo ? QStringLiteral(" AND W.IdGrp = 0 ") : QString()),
         QString(), QString(), false, ColunasEncomenda, JuntaEncomenda, QStringLiteral(", F.IdWPT AS IDP ")},
        true, valores);
    QString lista = QStringLiteral(" SELECT * FROM ( ") + comPrioridade(m, metades.join(QStringLiteral(" UNION "))) +
        QStringLiteral(" ) AS L ") + onde({condicaoModo(p, valores)});
    const QString associado = SQLPostoAssociado(m, p, valores);
    if (!associado.isEmpty())
        lista += QStringLiteral(" UNION ") + associado;
    return QStringLiteral(" SELECT * FROM ( SELECT A.*, WW.CodWPT, WW.DescWPT, WW.TipoWPT FROM ( ") + lista +
        QStringLiteral(" ) AS A LEFT JOIN WorkPT AS WW ON A.IDP = WW.IdWPT ) AS V ") + onde({filtro(p)});
}

QString SQLPostoAssociado(const cls2004MotorSQL &m, const ParametrosListaGrupos &p, QVariantList &valores)
{
    if (p.idAss < 1)
        return {};
    const QString itens = estadoAssociado(p, QStringLiteral("W.Estado"));
    QString estado = p.modo == ModoListaGrupos::Feitas
        ? QStringLiteral(" AND ( ( W.Estado > 1 AND OP.EstadoOrdem IN ( 1, 3 ) ) OR OP.EstadoOrdem IN ( 4, 5, 6 ) ) ")
        : QStringLiteral(" AND OP.EstadoOrdem IN ( 1, 3 ) ");
    valores << p.idAss;
    // Unfinished positions are found through the station's state index (or read ahead), then
    // read by order.
    if (!itens.isEmpty()) {
        estado += QStringLiteral(" AND ") + itens + QStringLiteral(" AND W.IdDoc IN ( ");
        if (p.docsAssociado) {
            estado += marcas(*p.docsAssociado, valores);
        } else {
            estado += QStringLiteral(" SELECT C.IdDoc FROM WorkPeca AS C WHERE C.IdWPT = ? AND C.Tipo = 1 AND ") +
                estadoAssociado(p, QStringLiteral("C.Estado"));
            valores << p.idAss;
        }
        estado += QStringLiteral(" ) ");
    }
    const QString f =
        QStringLiteral(
            " SELECT W.IdDoc, MAX(W.Estado) AS MyState, MAX(OP.IdWPrio) AS IdWPrio, "
            " MAX(CASE WHEN OP.EstadoOrdem IN ( 1, 3 ) THEN 0 ELSE 1 END) AS StatusOrdem, "
            " MAX(CASE WHEN OP.EstadoOrdem IN ( 1, 3 ) THEN '' ELSE OP.DtFimOrdem END) AS DtEndOrdem, W.IdWPT "
            " FROM WorkPeca AS W "
            " INNER JOIN OrdemProducao AS OP ON ( W.IdDoc = OP.IdEntidade AND OP.TipoDestOrdem = 2 ) "
            " WHERE ") +
        // Read ahead, the positions are taken by their orders and the station and type only
        // checked, as in the station's own half.
        (!itens.isEmpty() && p.docsAssociado ? QStringLiteral(" W.IdWPT + 0 = ? AND W.Tipo + 0 = 1 ")
                                             : QStringLiteral(" W.IdWPT = ? AND W.Tipo = 1 ")) +
        estado +
        // Only positions with piece lines count (the maxima do not change). Asked of each of the
        // station's positions as a value, not as EXISTS: a server may turn EXISTS into a join
        // led by the piece lines, and where most lines belong to no position (IdWPeca 0, the
        // lines of the pieces-only posts) its statistics promise a match at once for any id, and
        // it reads the whole table for none. The lower bound tells the planner that few lines
        // match, so the lookup stays in the index of IdWPeca whatever the statistics say.
        QStringLiteral(" AND ( SELECT MIN(WL.IdWPeca) FROM WorkPecaLinha AS WL WHERE WL.IdWPeca = W.IdWPeca "
                       " AND WL.IdWPeca > 0 ) IS NOT NULL "
                       " GROUP BY W.IdDoc, W.IdWPT ");
    const QString x = QStringLiteral(" SELECT 'Encomenda' AS DescTipo, 0 AS TipoI, 0 AS IdGrp, F.IdDoc, F.MyState, ") +
        ColunasEncomenda + QStringLiteral(" F.StatusOrdem, F.IdWPrio, F.DtEndOrdem, ") +
        dias(m, p, QStringLiteral("F")) + QStringLiteral(", F.IdWPT AS IDP FROM ( ") + f + QStringLiteral(" ) AS F ") +
        JuntaEncomendaAssociado;
    QString limite;
    if (p.modo == ModoListaGrupos::Feitas) {
        valores << p.diasVisiveis;
        limite = QStringLiteral(" Dias <= ? ");
    }
    return QStringLiteral(" SELECT * FROM ( ") + comPrioridade(m, x) + QStringLiteral(" ) AS T ") + onde({limite});
}

QList<ValorEstado> ValoresEstadoGrupos()
{
    return {{-2, QStringLiteral("Espera")}, {-1, QStringLiteral("Em Linha")}, {0, QStringLiteral("Para Execução")},
            {1, QStringLiteral("Parcial")}, {2, QStringLiteral("Concluida")}, {3, QStringLiteral("Anulada")}};
}

int SlotEstilo(const QString &estilo)
{
    if (estilo == QLatin1String("FEITA"))
        return 17;
    if (estilo == QLatin1String("PARTE"))
        return 1;
    if (estilo == QLatin1String("CONCLUIDA"))
        return 16;
    if (estilo == QLatin1String("ANULADA") || estilo == QLatin1String("ABERTA"))
        return 2;
    return 0;
}

QString EstiloLinha(const QString &statusOrdem, const QString &myState)
{
    if (LeadingNumber(statusOrdem) == 1)
        return QStringLiteral("FEITA");
    switch (qint64(LeadingNumber(myState))) {
    case 1: return QStringLiteral("PARTE");
    case 2: return QStringLiteral("CONCLUIDA");
    case 3: return QStringLiteral("ANULADA");
    default: return QStringLiteral("ABERTA");
    }
}

QString LegendaModo(ModoListaGrupos modo)
{
    return modo == ModoListaGrupos::Posto ? QStringLiteral("GRUPOS/ENCOMENDAS NO POSTO")
                                          : QStringLiteral("GRUPOS/ENCOMENDAS EM LINHA");
}
