// Posting a whole stored document: each product line is read into the current-line
// properties and posted; the origin documents are closed when every line went through.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"
#include "clsProcessa.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace StockSql;

namespace {

// The select list of the line query: the columns the posting reads and the three it does not.
QString consultaLinhas(const cls2004MotorSQL &m)
{
    // Posts every product line of a stored document. One query reads the lines in line order with
    // their product, document-type, origin and currency columns; each row is copied into a
    // LinhaStock and passed to ActualizaStock, and each line's outcome goes to the error lists.
    // Before the loop, the lines whose stock and price tests no other line of the document affects
    // are picked out and tested in bulk, with their warehouse rows claimed where the dialect
    // allows. Those lines post with ledger writes deferred, and a line without a pre-read flushes
    // what is pending first. Origin documents are closed only when no line or flush failed.
    const QString zeros = QStringLiteral("'%1'").arg(QString(50, QLatin1Char('0')));
    // Padding with 50 zeros gives the substring a character to read when the column text is
    // shorter than the position, so a short value reads as '0'.
    const QString credito =
        m.Substring(m.Concat({QStringLiteral("T.OpcoesTipoDoc"), zeros}), QStringLiteral("10"), QStringLiteral("1"));
    const QString composto =
        m.Substring(m.Concat({QStringLiteral("T.Extra3Doc"), zeros}), QStringLiteral("49"), QStringLiteral("1"));
    // M.IdProduto > 0 drops lines without a product. OpStockProc packs the origin type's two kinds
    // as 10 × TipoMovDoc + TipoStockDoc, e.g. 2 and 1 give 21.
    return QStringLiteral(" SELECT D.IdEntidade, M.Idproduto, M.QuantLinhaDoc, M.LiquidoLinhaDoc, M.PvpLinhaDoc, "
                          " M.AEspLinhaDoc, M.IdArmazemLinhaDoc AS ArmazemOrigem, M.IdLote, M.QtAssLinhaDoc, "
                          " M.CustosAdicLinhaDoc, M.IdAssLinhaDoc, M.NUmLinhaDoc, M.IdLinhaDoc, M.RefProduto, "
                          " M.IliquidoLinhaDoc, M.LiquidoLinhaDocMd, M.IliquidoLinhaDocMd, M.IvaIncLinhaDoc, "
                          " M.Desc1LinhaDoc, M.Desc2LinhaDoc, M.PvpLinhaDocMd, D.IdMoedaDocumento, D.CambioDocumento, "
                          " BaseMoeda.CodMoeda, M.LinProcOrigem, M.IdDocOrigem, M.IdLinOrigem, M.QtProcOrigem, "
                          " LinP.IdArmazemLinhaDoc AS ArmazemProc, "
                          " (10 * BT.TipoMovDoc + BT.TipoStockDoc ) AS OpStockProc, "
                          " LinP.DtLimiteEncLinhaDoc as DataEntrega, Abs(LinP.FoiResLinhaDoc) As FoiReservada, "
                          " PMCProduto, P.CtrMargMinProduto, P.CtrPVPMinProduto, P.CtrStockProduto, P.MargMinProduto, "
                          " P.ControlaStock, P.StockNegativo, ") +
        credito + QStringLiteral(" AS IgnoraArmCredito, ") +
        QStringLiteral(" M.NumElemLinhaDoc, M.DimXLinhaDoc, M.DescElemLinhaDoc, M.FoiResLinhaDoc, "
                       " M.DtLimiteEncLinhaDoc, P.CompostoProduto, ") +
        composto + QStringLiteral(" AS UseComposto, ") +
        QStringLiteral(" P.QtBaseCompostoProduto, M.TotIvaLinhaDoc, M.TotIvaLinhaDocMd, "
                       " T.ServicoTipoDoc AS ReqExterna ") +
        QStringLiteral(" FROM ") + TbDocumento + QStringLiteral(" AS D ") + QStringLiteral(" LEFT JOIN ") +
        TbLinhaDocumento + QStringLiteral(" AS M ON D.IdDocumento = M.IdDocumento  ") + QStringLiteral(" LEFT JOIN ") +
        TbTipoDocumento + QStringLiteral(" AS T ON D.IdTipoDoc = T.IdTipoDoc  ") + QStringLiteral(" LEFT JOIN ") +
        TbProduto + QStringLiteral(" AS P ON M.IdProduto = P.IdProduto  ") + QStringLiteral(" LEFT JOIN ") +
        TbDocumento + QStringLiteral(" AS DocP ON M.IdDocOrigem = DocP.IdDocumento  ") + QStringLiteral(" LEFT JOIN ") +
        TbLinhaDocumento + QStringLiteral(" AS LinP ON M.IdLinOrigem = LinP.IdLinhaDoc  ") +
        QStringLiteral(" LEFT JOIN ") + TbTipoDocumento + QStringLiteral(" AS BT ON DocP.IdTipoDoc = BT.IdTipoDoc  ") +
        QStringLiteral(" LEFT JOIN ") + TbMoeda +
        QStringLiteral(" AS BaseMoeda ON D.IdMoedaDocumento = BaseMoeda.IdMoeda  ") +
        QStringLiteral(" WHERE D.IdDocumento = ? AND M.IdProduto > 0 ") + QStringLiteral(" ORDER BY M.NumLinhaDoc ");
}

// The reading conventions of a result row: every column as text, then converted.
struct LeLinha
{
    const Recordset &rs;
    QString texto(const char *c) const { return rs.Text(QString::fromLatin1(c)); }
    // numero rounds to a whole number, id and curto round into their integer type, valor and moeda
    // keep the fraction, and um holds only for exactly 1, so 2 or -1 read as false.
    double numero(const char *c) const { return std::round(LeadingNumber(texto(c))); }
    qint32 id(const char *c) const { return RoundedInteger<qint32>(LeadingNumber(texto(c))); }
    qint16 curto(const char *c) const { return RoundedInteger<qint16>(LeadingNumber(texto(c))); }
    double valor(const char *c) const { return TextoParaValor(texto(c)).toDouble(); }
    Currency moeda(const char *c) const { return TextoParaValor(texto(c)); }
    bool um(const char *c) const { return LeadingNumber(texto(c)) == 1.0; }
    QString limpo(const char *c) const { return texto(c).trimmed(); }
};

} // namespace

QString clsMoveStock::MsgErroLinha(qint16 iLinha) const
{
    // iLinha counts the posted product lines from 1 in query order, not NumLinhaDoc; anything
    // outside that range gives an empty string.
    if (iLinha < 1 || iLinha > m_MsgErrosLinhas.size())
        return {};
    return m_MsgErrosLinhas.at(iLinha - 1);
}

bool clsMoveStock::VerificaComposto(qint32 idProduto)
{
    // One affected row only when the product exists and is marked composite.
    return m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                            QStringLiteral(" SET CompostoProduto = CompostoProduto ") +
                            QStringLiteral(" WHERE IdProduto = ") + Id(idProduto) +
                            QStringLiteral(" AND CompostoProduto = 1 ")) == 1;
}

QList<clsMoveStock::LinhaPrevia> clsMoveStock::LinhasLidasAntes(Recordset &rs, const Cls2004Numeracao &myDoc,
                                                                bool ProcST)
{
    QList<LinhaPrevia> linhas;
    // Pre-reading is limited to movement modes 1 to 6, entity types other than 4 and 5, and
    // documents without requisition; otherwise every line is read at its turn.
    const bool simples =
        m_ModoMovimento >= 1 && m_ModoMovimento <= 6 && m_TipoEntidade != 4 && m_TipoEntidade != 5 && !UsaRequisicao();
    if (!simples)
        return linhas;
    QSet<qint32> vistos;
    const LeLinha l {rs};
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        const qint32 produto = l.id("Idproduto");
        if (produto <= 0)
            continue;
        // A product is marked seen by its first line even when that line is skipped, so only a
        // product's first line can be pre-read; later lines would read what earlier ones changed.
        const bool primeira = !vistos.contains(produto);
        vistos.insert(produto);
        // Also skipped: lines that process an origin, carry an associated quantity, post a
        // composite, name a lot or use linear units.
        if (!primeira || (l.um("LinProcOrigem") && ProcST) ||
            (l.valor("QtAssLinhaDoc") > 0 && l.id("IdAssLinhaDoc") > 0) ||
            (l.um("CompostoProduto") && l.um("UseComposto")) || l.id("IdLote") != 0 || l.valor("NumElemLinhaDoc") > 0)
            continue;
        LinhaPrevia p;
        p.IdLinha = l.id("IdLinhaDoc");
        p.Produto = produto;
        p.Armazem = l.id("ArmazemOrigem");
        p.qt = l.valor("QuantLinhaDoc");
        // Unit price from the net value, e.g. net 50 over 4 units gives 12.5; zero quantity gives
        // 0.
        p.Preco = p.qt != 0 ? l.valor("LiquidoLinhaDoc") / p.qt : 0.0;
        if (!m_SemControlo) {
            // As the posting loop sets them.
            const QString flags =
                QStringLiteral("%1").arg(qint64(l.numero("AEspLinhaDoc")), 3, 10, QLatin1Char('0')).right(3);
            // A last digit of 1 exempts the line: e.g. AEspLinhaDoc 101 gives factor |1 - 1| = 0,
            // so both controls are off; digit 0 gives factor 1 and leaves the product and document
            // flags to decide.
            const qint64 isento = std::abs(1 - flags.at(2).digitValue());
            p.ControloMargem =
                RoundedInteger<qint16>(l.numero("CtrMargMinProduto") * myDoc.ControlaMargemMinima() * double(isento));
            p.ControloPVP =
                RoundedInteger<qint16>(l.numero("CtrPVPMinProduto") * myDoc.ControlaPvpMinimo() * double(isento));
        }
        linhas << p;
    }
    return linhas;
}

QHash<qint32, LinhaStock::Leitura> clsMoveStock::LeituraPrevia(const QList<LinhaPrevia> &linhas)
{
    QHash<qint32, LinhaStock::Leitura> lidas;
    if (linhas.isEmpty())
        return lidas;
    const cls2004MotorSQL motor = Motor(*m_AdoST);
    QString pares;
    QVariantList chaves;
    for (const LinhaPrevia &p : linhas) {
        // A line without a warehouse joins no claim, so unless the transaction holds the database
        // it is read at its turn.
        if (p.Armazem <= 0)
            continue;
        pares += (pares.isEmpty() ? QString() : QStringLiteral(" OR ")) +
            QStringLiteral("( A.IdProduto = ? AND A.IdArmazem = ? )");
        chaves << qint64(p.Produto) << qint64(p.Armazem);
    }
    // The rows a line reads are claimed first, product and warehouse row together, in one
    // statement in key order, where the dialect locks what a SELECT returns; where the
    // transaction holds the whole database nothing needs claiming. Elsewhere, and for a line
    // whose warehouse row is not there yet, the line is read at its turn after its own claim.
    const bool baseInteira = motor.TransactionLocksDatabase();
    QSet<QPair<qint32, qint32>> reclamados;
    if (!baseInteira) {
        const QString claim = pares.isEmpty()
            ? QString()
            : motor.SelectLockedInOrder(QStringLiteral("SELECT A.IdProduto, A.IdArmazem FROM ") + TbProduto +
                                        QStringLiteral(" AS P INNER JOIN ") + TbArmProd +
                                        QStringLiteral(" AS A ON A.IdProduto = P.IdProduto WHERE ") + pares +
                                        QStringLiteral(" ORDER BY A.IdProduto, A.IdArmazem"));
        // No pair to claim, or a dialect with no locked select, leaves every line to be read at
        // its turn.
        if (claim.isEmpty())
            return lidas;
        // Only the pairs the claim returned count as claimed; a pair whose warehouse row is
        // missing returns nothing.
        for (Recordset rs = m_AdoST->Query(claim, chaves); !rs.IsEOF(); rs.MoveNext())
            reclamados.insert(
                {qint32(rs.Int(QStringLiteral("IdProduto"))), qint32(rs.Int(QStringLiteral("IdArmazem")))});
    }

    // The cost the margin test starts from: the product's last price where the configuration
    // says so, else the price of its last valued purchase; all the lines' in one statement.
    QHash<qint32, double> custos;
    QVariantList comMargem;
    // Products are distinct here, since LinhasLidasAntes keeps one line a product.
    for (const LinhaPrevia &p : linhas)
        if (p.ControloMargem != 0)
            comMargem << qint64(p.Produto);
    // At most MaxBoundList ids a statement; a product with no row gets cost 0 below.
    for (qsizetype inicio = 0; inicio < comMargem.size(); inicio += cls2004MotorSQL::MaxBoundList) {
        const QVariantList fatia = comMargem.mid(inicio, cls2004MotorSQL::MaxBoundList);
        const QString sql = ConfigGlobal().PUCProduto()
            ? QString(QStringLiteral("SELECT IdProduto, PUCProduto AS PvpMov FROM ") + TbProduto +
                      QStringLiteral(" WHERE IdProduto IN ( ") + Marcas(int(fatia.size())) + QStringLiteral(" )"))
            : UltimaCompraValorizada(int(fatia.size()));
        for (Recordset rs = m_AdoST->Query(sql, fatia); !rs.IsEOF(); rs.MoveNext())
            custos.insert(qint32(rs.Int(QStringLiteral("IdProduto"))),
                          TextoParaValor(rs.Text(QStringLiteral("PvpMov"))).toDouble());
    }
    // Reservations count up to the posting date when ReservaDatas holds; otherwise the bound is a
    // text above any yyyy-MM-dd date.
    const QVariant limite = ReservaDatas() ? TextoLigado(m_DATA) : QVariant(QStringLiteral("9999-99-99"));
    // One row a line: the two re-order tests, the reservations of its warehouse and of every
    // warehouse, and the minimum price and margin test, each as the line's own statement has
    // it. The lines are a derived table of bound values that the tests read through
    // correlated subqueries, so the statement has six of them whatever the number of lines:
    // a union of one select a line made PostgreSQL plan five a line, which cost more than
    // the round trips it saved.
    const QString nivel = QStringLiteral(" CtrStockProduto = 1 AND ( ( QtStockProduto - QtResproduto - L.Qt ) <= "
                                         "PontoEncProduto OR ( QtStockProduto - QtResproduto - L.Qt ) <= "
                                         "StockMinProduto ) AND IdProduto = L.Produto ");
    // The first select of the derived table casts its placeholders so its columns get types; the
    // later UNION ALL selects bind plain placeholders.
    const QString inteiro = QStringLiteral("CAST(? AS INTEGER)");
    const QString numero = motor.BoundNumber();
    const QString primeira = QStringLiteral("SELECT ") + inteiro + QStringLiteral(" AS IdLinha, ") + inteiro +
        QStringLiteral(" AS Produto, ") + inteiro + QStringLiteral(" AS Armazem, ") + numero +
        QStringLiteral(" AS Qt, ") + inteiro + QStringLiteral(" AS Margem, ") + numero + QStringLiteral(" AS Custo, ") +
        inteiro + QStringLiteral(" AS PVP, ") + numero + QStringLiteral(" AS Preco");
    const QString seguinte = QStringLiteral(" UNION ALL SELECT ?, ?, ?, ?, ?, ?, ?, ?");
    // The two reservation bounds come before the derived table in the text, so each batch's values
    // start with limite twice. Pvp is 1 when neither control is on, else the count of product rows
    // meeting every control that is on.
    const QString testes = QStringLiteral("SELECT L.IdLinha, ( SELECT COUNT(*) FROM ") + TbProduto +
        QStringLiteral(" WHERE") + nivel + QStringLiteral(") AS MinimoP, ( SELECT COUNT(*) FROM ") + TbArmProd +
        QStringLiteral(" WHERE") + nivel +
        QStringLiteral(" AND IdArmazem = L.Armazem ) AS MinimoA, ( SELECT COUNT(*) FROM ") + TbArmProd +
        QStringLiteral(" WHERE IdProduto = L.Produto AND IdArmazem = L.Armazem ) AS TemA, ( SELECT SUM(QuantidadeRes) "
                       "FROM ") +
        TbReservas +
        QStringLiteral(" WHERE DataEntregaRes <= ? AND IdprodutoRes = L.Produto AND IdArmazemRes = L.Armazem ) AS "
                       "ResA, ( SELECT SUM(QuantidadeRes) FROM ") +
        TbReservas +
        QStringLiteral(" WHERE DataEntregaRes <= ? AND IdprodutoRes = L.Produto ) AS ResP, CASE WHEN L.Margem = 0 "
                       "AND L.PVP = 0 THEN 1 ELSE ( SELECT COUNT(*) FROM ") +
        TbProduto +
        QStringLiteral(" WHERE IdProduto = L.Produto AND ( L.Margem = 0 OR ( L.Custo * (1 + MargMinProduto / 100.0 ) "
                       "<= L.Preco AND PUCProduto >= 0 ) ) AND ( L.PVP = 0 OR PVPMinimoProduto <= L.Preco ) ) END "
                       "AS Pvp FROM ( ");
    // Lines a statement: within the 2,100 parameters SQL Server takes.
    constexpr int PorConsulta = 200;
    // Each line binds 8 values, so 200 lines and the two bounds make 1,602 parameters.
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += PorConsulta) {
        QString sql = testes;
        QVariantList v {limite, limite};
        for (qsizetype i = inicio; i < std::min<qsizetype>(linhas.size(), inicio + PorConsulta); ++i) {
            const LinhaPrevia &p = linhas.at(i);
            sql += i == inicio ? primeira : seguinte;
            // The controls go in as 0/1 flags and the quantity as its absolute value, as
            // VerificaStockMinimo binds it.
            v << qint64(p.IdLinha) << qint64(p.Produto) << qint64(p.Armazem) << NumLigado(std::fabs(p.qt))
              << qint64(p.ControloMargem != 0 ? 1 : 0)
              << NumLigado(p.ControloMargem != 0 ? custos.value(p.Produto, 0.0) : 0.0)
              << qint64(p.ControloPVP != 0 ? 1 : 0) << NumLigado(p.Preco);
        }
        sql += QStringLiteral(" ) AS L");
        for (Recordset rs = m_AdoST->Query(sql, v); !rs.IsEOF(); rs.MoveNext()) {
            const qint32 idLinha = qint32(rs.Int(QStringLiteral("IdLinha")));
            const auto p = std::find_if(linhas.cbegin(), linhas.cend(),
                                        [&](const LinhaPrevia &x) { return x.IdLinha == idLinha; });
            if (p == linhas.cend())
                continue;
            // Where the transaction holds the database, a warehouse row that is there stays there.
            const bool reclamado =
                baseInteira ? rs.Int(QStringLiteral("TemA")) > 0 : reclamados.contains({p->Produto, p->Armazem});
            // A line without a claimed warehouse row gets no entry and so is read at its turn.
            if (!baseInteira && !reclamado)
                continue;
            LinhaStock::Leitura &r = lidas[idLinha];
            // A valid entry makes VerificaStockMinimo and VerificaPVPMinimo use these answers
            // instead of their statements.
            r.valida = true;
            r.armProdReclamado = reclamado;
            r.minimoProduto = rs.Int(QStringLiteral("MinimoP")) > 0;
            r.minimoArmazem = rs.Int(QStringLiteral("MinimoA")) > 0;
            r.reservadoArmazem = TextoParaValor(rs.Text(QStringLiteral("ResA"))).toDouble();
            r.reservadoProduto = TextoParaValor(rs.Text(QStringLiteral("ResP"))).toDouble();
            r.precoValido = rs.Int(QStringLiteral("Pvp")) == 1;
        }
    }
    return lidas;
}

bool clsMoveStock::ActualizarStockDoc(qint32 IdDoc, const Cls2004Numeracao &myDoc, clsProcessa &myProc,
                                      qint16 myRecolha, const QDate &myData, qint32 &FaseControlo, qint16 &mRowCount,
                                      bool &ProcST)
{
    // lin is reused across rows, each row overwriting the fields set below.
    LinhaStock lin = m_Linha;
    int falhas = 0;
    bool resultado = false;
    try {
        m_Simular = false;
        LimparLinhasErro();
        m_MsgErrosLinhas.clear();

        Recordset rs = m_AdoST->Query(consultaLinhas(Motor(*m_AdoST)), {qint64(IdDoc)});
        // With no lines, the progress bar takes all mRowCount steps at once.
        if (rs.IsEOF()) {
            AvancaBarra(mRowCount);
            return false;
        }
        // Steps for rows missing from mRowCount are taken now and one a row below, so a completed
        // loop moves mRowCount steps in all; e.g. 10 expected, 7 read: 3 now, then 7.
        AvancaBarra(static_cast<qint16>(mRowCount - rs.RecordCount()));
        m_ActExi = myDoc.ActExi();
        m_ActQt = myDoc.ActQuantidade();
        m_ActValor = myDoc.ActValor();
        setOperacao(myDoc.OperacaoStock());
        m_DATA = myData.toString(QStringLiteral("yyyy-MM-dd"));
        lin.DocActual = IdDoc;
        setTipoEntidade(myRecolha);
        // FaseControlo is taken only when myRecolha is 4.
        if (myRecolha == 4)
            lin.FaseControlo = FaseControlo;
        setRequisicao(myDoc.Requisicao());
        PrepararProcessamento();
        setDocProcessados(&myProc);

        const ConfigBase &cfg = ConfigGlobal();
        const LeLinha l {rs};
        // The lines that nothing of the document reads or changes before their turn: read
        // ahead in one pass, their ledger rows written together at the end.
        const QHash<qint32, LinhaStock::Leitura> previa = LeituraPrevia(LinhasLidasAntes(rs, myDoc, ProcST));
        // LinhasLidasAntes walked this recordset to its end, so it is rewound before the loop.
        rs.MoveFirst();
        m_ProdutosTocados.clear();
        m_MovimentosPendentes.clear();
        // On any exit, return or exception, deferring is switched off and movements still pending
        // are dropped.
        const auto fimAdiado = qScopeGuard([this] {
            m_AdiaMovimentos = false;
            m_MovimentosPendentes.clear();
        });
        for (; !rs.IsEOF(); rs.MoveNext()) {
            lin.Entidade = l.id("IdEntidade");
            const qint32 produto = l.id("Idproduto");
            if (produto <= 0) {
                // A row without a product still takes one step of the bar.
                AvancaBarra(1);
                continue;
            }
            // Zero-padded to three digits: the last one, u, exempts the line from margin and PVP
            // control; the middle one, t, must be 0 for a document that validates purchases to
            // check the supplier condition.
            const QString flags =
                QStringLiteral("%1").arg(qint64(l.numero("AEspLinhaDoc")), 3, 10, QLatin1Char('0')).right(3);
            const int u = flags.at(2).digitValue();
            const int t = flags.at(1).digitValue();

            lin.TemArmazens = cfg.TemArmazens();
            lin.ArmazemID = l.id("ArmazemOrigem");
            lin.Produto = produto;
            lin.qt = l.valor("QuantLinhaDoc");
            lin.LoteID = l.id("IdLote");
            lin.QtAssociada = l.valor("QtAssLinhaDoc");
            lin.CustosAssociados = l.moeda("CustosAdicLinhaDoc");
            lin.IdAssociado = l.id("IdAssLinhaDoc");
            lin.ValorLiq = l.valor("LiquidoLinhaDoc");
            lin.Preco = l.valor("PvpLinhaDoc");
            lin.Linha = l.curto("NumLinhaDoc");
            lin.LinActual = l.id("IdLinhaDoc");
            lin.RefProduto = l.limpo("RefProduto");
            lin.ValorIli = l.valor("IliquidoLinhaDoc");
            lin.ValorLiqMd = l.valor("LiquidoLinhaDocMd");
            lin.ValorIliMd = l.valor("IliquidoLinhaDocMd");
            lin.PrecoUltCompIVA = l.um("IvaIncLinhaDoc");
            lin.Desconto1 = l.valor("Desc1LinhaDoc");
            lin.Desconto2 = l.valor("Desc2LinhaDoc");
            lin.PrecoMd = l.valor("PvpLinhaDocMd");
            lin.IdMoeda = l.id("IdMoedaDocumento");
            lin.CambioMoeda = l.valor("CambioDocumento");
            lin.SiglaMoeda = l.limpo("CodMoeda");
            lin.FazProc = l.um("LinProcOrigem") && ProcST;
            lin.DocProc = l.id("IdDocOrigem");
            lin.LinProc = l.id("IdLinOrigem");
            lin.qtProc = l.valor("QtProcOrigem");
            lin.ArmazemProc = l.id("ArmazemProc");
            lin.OpStockProc = l.curto("OpStockProc");
            lin.DataEntrega = l.limpo("DataEntrega");
            lin.ReservaProc = std::fabs(l.numero("FoiReservada")) == 1.0;
            lin.PMCVenda = l.moeda("PMCProduto");

            // The caller may have entered several origins for the line; otherwise the line's
            // own origin stands in the ledger while the line is posted.
            const qint16 n = myProc.NumeroDocProcessados(lin.Linha);
            if (n == 0)
                myProc.InserirProcessamento(lin.Linha, lin.DocProc, lin.LinProc, lin.qtProc);

            // Without control every check is off and the product may go negative.
            if (m_SemControlo) {
                lin.ControloCompra = 0;
                lin.ControloMargem = 0;
                lin.ControloPVP = 0;
                lin.ControloStockMinimo = 0;
                lin.GereStock = false;
                lin.ExistenciaNegativaProduto = true;
            } else {
                const qint64 isento = std::abs(1 - u);
                lin.ControloMargem = RoundedInteger<qint16>(l.numero("CtrMargMinProduto") *
                                                            myDoc.ControlaMargemMinima() * double(isento));
                lin.ControloPVP =
                    RoundedInteger<qint16>(l.numero("CtrPVPMinProduto") * myDoc.ControlaPvpMinimo() * double(isento));
                lin.ControloStockMinimo = l.curto("CtrStockProduto");
                lin.MargemMinima = l.moeda("MargMinProduto");
                lin.ControloCompra = (myDoc.ValidarCompra() && t == 0) ? 1 : 0;
                lin.GereStock = l.um("ControlaStock");
                lin.ExistenciaNegativaProduto = l.um("StockNegativo");
            }

            lin.CreditoArmOFF = l.um("IgnoraArmCredito");
            lin.UniLinear = l.valor("NumElemLinhaDoc") > 0;
            lin.ElementoQt = l.valor("NumElemLinhaDoc");
            lin.ElementoDimX = l.valor("DimXLinhaDoc");
            lin.ElementoDesc = l.limpo("DescElemLinhaDoc");
            lin.Reserva = l.numero("FoiResLinhaDoc") != 0;
            lin.DataEntregaEnc = l.limpo("DtLimiteEncLinhaDoc");
            lin.Composto = l.um("CompostoProduto") && l.um("UseComposto");
            lin.setQtBaseproduto(l.valor("QtBaseCompostoProduto"));
            // A delivery date shorter than 8 characters counts as absent and becomes the posting
            // date.
            if (lin.DataEntrega.size() < 8)
                lin.DataEntrega = m_DATA;

            const auto lida = previa.constFind(lin.LinActual);
            // A pre-read is used only while no earlier line of the document has touched the
            // product; otherwise an empty Leitura makes the checks run their own statements.
            lin.Lida =
                lida != previa.constEnd() && !m_ProdutosTocados.contains(lin.Produto) ? *lida : LinhaStock::Leitura {};
            // A line read at its turn reads the ledger as the lines before it left it.
            if (!lin.Lida.valida && !DescarregaMovimentos())
                ++falhas;
            // Ledger writes are deferred only while a pre-read line posts.
            m_AdiaMovimentos = lin.Lida.valida;
            resultado = ActualizaStock(lin);
            m_AdiaMovimentos = false;
            if (n == 0)
                myProc.EliminarLinha(lin.Linha);
            // One entry a posted line, empty on success, which MsgErroLinha reads back.
            if (resultado) {
                LoadValoresErros(lin.Linha, lin.LinActual, 0);
                m_MsgErrosLinhas.append(QString());
            } else {
                LoadValoresErros(lin.Linha, lin.LinActual, 1);
                m_MsgErrosLinhas.append(m_MsgErro);
                ++falhas;
            }
            AvancaBarra(1);
        }
        // Movements still deferred after the last line are written here; a failed flush counts as
        // a failure.
        if (!DescarregaMovimentos())
            ++falhas;
        // Origins are closed only when every line and flush went through.
        if (falhas == 0 && !FecharProcessamentos())
            ++falhas;
    } catch (const DbError &e) {
        // A carriage return separates the fixed text from the database's description; a lost
        // connection goes on to the caller, other database errors end with false.
        m_MsgErro = QStringLiteral("FALHA AO GRAVAR STOCK") + QChar(13) + e.Description();
        if (e.IsConnectionLost())
            throw;
        return false;
    } catch (const RuntimeError &e) {
        m_MsgErro = QStringLiteral("FALHA AO GRAVAR STOCK") + QChar(13) + e.Description();
        return false;
    }
    // resultado holds only the last line's outcome; any failed line already counts in falhas.
    return falhas == 0 && resultado;
}
