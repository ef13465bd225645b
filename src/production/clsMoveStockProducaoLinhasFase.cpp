// The input and output lines of a production-order phase: what a posting consumed and
// produced, carried onto the lines, with the product's reserved and in-production
// quantities kept in step.
//
// Lines are addressed by their key. A phase may hold more than one line of one product and
// warehouse (two stock lines, for instance): a posted quantity is then shared over them,
// each line taking what is still open of its plan in key order and the last one the rest,
// so the phase's total moves by the quantity once. An undo takes it back from the last line
// first. Every limit also stands in the WHERE clause of the line's own UPDATE.

#include "clsMoveStockProducao.h"
#include "ProducaoSql.h"
#include "stock/AcumuladosAdiados.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <algorithm>

using namespace ProducaoSql;
using namespace StockSql;

namespace {

// One phase line as read for sharing a posting; reparte fills `parte`, and every other field is
// the value before the posting.
struct LinhaFase
{
    qint64 id = 0;
    Currency qt; // planned
    Currency qtReal; // consumed or produced so far
    Currency interna; // outputs: consumed by later phases
    qint32 origem = 0; // inputs: 0 stock, n the output of phase n
    Currency parte; // this posting's share
};

Currency valor(const Recordset &rs, const char *campo)
{
    return TextoParaValor(rs.Text(QString::fromLatin1(campo)));
}

// Clamps a negative room to zero, so a line already past its plan offers no room and gets a share
// of 0.
Currency maximo0(Currency v)
{
    return std::max(v, Currency());
}

// Shares `quantidade` over `linhas` in their order, each taking up to its room; what no
// line has room for goes to the last line when `restoNoUltimo`. Answers what is left.
Currency reparte(QList<LinhaFase> &linhas, Currency quantidade,
                 const std::function<Currency(const LinhaFase &)> &espaco, bool restoNoUltimo)
{
    // Example: rooms 5 and 3 with a quantity of 10 give shares 5 and 3 and leave 2. With
    // restoNoUltimo the last line takes those 2 (share 5) and the answer is 0.
    for (LinhaFase &l : linhas) {
        l.parte = std::min(quantidade, maximo0(espaco(l)));
        quantidade -= l.parte;
    }
    // An empty list takes nothing, so the whole quantity comes back as the answer.
    if (restoNoUltimo && !linhas.isEmpty() && quantidade > Currency()) {
        linhas.last().parte += quantidade;
        quantidade = Currency();
    }
    return quantidade;
}

// The output lines of one product and warehouse of a phase.
QList<LinhaFase> linhasSaida(Connection &db, qint32 fase, qint32 produto, qint32 armazem, bool inversa)
{
    // `inversa` sorts newest key first, so an undo empties the last line before the earlier ones.
    Recordset rs = db.Query(QStringLiteral(" SELECT IdFaseOut, Qt, QtReal, QtInterna FROM ") + TbOrdemFase_Out +
                                QStringLiteral(" WHERE IdFase = ? AND IdProduto = ? AND IdArmazem = ?") +
                                QStringLiteral(" ORDER BY IdFaseOut") + (inversa ? QStringLiteral(" DESC") : QString()),
                            {Chave(fase), Chave(produto), Chave(armazem)});
    QList<LinhaFase> linhas;
    for (; !rs.IsEOF(); rs.MoveNext())
        linhas.append(
            {rs.Int(QStringLiteral("IdFaseOut")), valor(rs, "Qt"), valor(rs, "QtReal"), valor(rs, "QtInterna"), 0, {}});
    return linhas;
}

// The output lines of a product made by phase number `numFase` of the order.
QList<LinhaFase> linhasOrigem(Connection &db, qint32 ordem, qint32 numFase, qint32 produto, bool inversa)
{
    // Matched by the phase number of the output row within the order's phases and by product, with
    // no warehouse filter, so an earlier phase's output is found in any warehouse.
    Recordset rs = db.Query(QStringLiteral(" SELECT IdFaseOut, Qt, QtReal, QtInterna FROM OrdemFase_Out ") +
                                QStringLiteral(" WHERE NumFase = ? AND IdFase IN ( SELECT IdFase FROM OrdemFase "
                                               "WHERE IdOrdem = ? ) AND IdProduto = ?") +
                                QStringLiteral(" ORDER BY IdFaseOut") + (inversa ? QStringLiteral(" DESC") : QString()),
                            {Chave(numFase), Chave(ordem), Chave(produto)});
    QList<LinhaFase> linhas;
    for (; !rs.IsEOF(); rs.MoveNext())
        linhas.append(
            {rs.Int(QStringLiteral("IdFaseOut")), valor(rs, "Qt"), valor(rs, "QtReal"), valor(rs, "QtInterna"), 0, {}});
    return linhas;
}

// The highest line and phase numbers of a phase's lines, for a line a posting adds; false
// when the read gave no row.
bool proximaLinha(Connection &db, const QString &tabela, qint32 fase, qint64 &numLinha, qint64 &numFase)
{
    // An aggregate without GROUP BY answers one row even for a phase with no lines. NumLinha is
    // one past the highest; NumFase repeats the phase's own number from its lines.
    Recordset rs = db.Query(QStringLiteral("SELECT MAX(NumLinha) AS NumLinha, MAX(NumFase) AS NumFase") +
                                QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE IdFase = ?"),
                            {Chave(fase)});
    if (rs.IsEOF())
        return false;
    numLinha = rs.Int(QStringLiteral("NumLinha")) + 1;
    numFase = rs.Int(QStringLiteral("NumFase"));
    return true;
}

// The stock input lines of (phase, product, warehouse) through the prepared lookup, by key.
QList<LinhaFase> linhasEntrada(const Command &cmd, qint32 fase, qint32 produto, qint32 armazem, bool inversa)
{
    // The rows come in the order the prepared command gives; reversing that gives an undo its
    // last-line-first order.
    Recordset rs = cmd.Open({QVariant(qint64(fase)), QVariant(qint64(produto)), QVariant(qint64(armazem))});
    QList<LinhaFase> linhas;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        linhas.append({rs.Int(QStringLiteral("IdFaseIn")),
                       valor(rs, "Qt"),
                       valor(rs, "QtReal"),
                       {},
                       qint32(rs.Int(QStringLiteral("Origem"))),
                       {}});
    }
    if (inversa)
        std::reverse(linhas.begin(), linhas.end());
    return linhas;
}

} // namespace

bool clsMoveStockProducao::RegistaFaseEntrada(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao actualizar Fase de Entrada"), 8004, [&] {
        Connection &db = *m_AdoST;
        // The prepared lookup is rebuilt when it belongs to another connection, so that it reads
        // on AdoST inside the caller's transaction.
        if (m_CmdFaseEntrada.ActiveConnection() != m_AdoST)
            PrepararComandos();
        QList<LinhaFase> linhas = linhasEntrada(m_CmdFaseEntrada, lin.FaseControlo, lin.Produto, lin.ArmazemID, false);
        const QVariant q = NumLigado(lin.qt);
        if (linhas.isEmpty()) {
            // A material the phase did not plan: a line of its own, which reserved nothing.
            qint64 numLinha = 0, numFase = 0;
            if (!proximaLinha(db, TbOrdemFase_In, lin.FaseControlo, numLinha, numFase)) {
                m_MsgErro = QStringLiteral("FALHA AO LANÇAR MOVIMENTO DE ENTRADA PRODUÇÃO");
                return false;
            }
            const QVariant dia = DataGravada(m_Contexto.DataTrabalho);
            // Qt and QtDisp are 0 and QtReal is the posted quantity, with Origem 0 (stock). No
            // reservation is released, and AnulaFaseEntrada deletes the line once its QtReal is
            // back to 0.
            return db.Execute(
                       QStringLiteral("INSERT INTO ") + TbOrdemFase_In +
                           QStringLiteral("(IdFase, Origem, IdProduto, Qt, QtDisp, NumFase, IdArmazem, NumLinha") +
                           QStringLiteral(", QtReal, QtTmp, ControloData, ControloUser, Registo)") +
                           QStringLiteral(" VALUES ( ?, 0, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ? )"),
                       {Chave(lin.FaseControlo), Chave(lin.Produto), Chave(numFase), Chave(lin.ArmazemID),
                        Chave(numLinha), q, q, dia, TextoLigado(m_Contexto.Operador), dia}) > 0;
        }
        // Example: lines with plan 10 and real 8, and plan 5 and real 0. A posting of 6 gives
        // shares 2 and 4; a posting of 9 gives 2 and 7, with the last line taking the rest. The
        // answer is always 0 here, so it is ignored.
        reparte(
            linhas, Currency(lin.qt), [](const LinhaFase &l) { return l.qt - l.qtReal; }, true);
        Currency libertar;
        for (const LinhaFase &l : linhas) {
            // With several lines, a line without a share is not written; a single line is updated
            // even with a share of 0.
            if (l.parte == Currency() && linhas.size() > 1)
                continue;
            if (db.Execute(QStringLiteral("UPDATE OrdemFase_In SET QtTmp = 0, QtReal = QtReal + ? WHERE IdFaseIn = ?"),
                           {Quantia(l.parte), Chave(l.id)}) == 0) {
                m_MsgErro = QStringLiteral("REGISTO DE ACUMULADOS DE SAÍDA NÃO ENCONTRADO");
                return false;
            }
            // An input fed by an earlier phase consumes that phase's output rather than releasing
            // stock reservations.
            if (l.origem >= 1) {
                if (!ConsomeInterno(lin, l.origem, l.parte, false))
                    return false;
            } else if (l.qt > Currency() && l.qtReal < l.qt) {
                // Only the part within the line's plan was reserved. Example: plan 10, real 8,
                // share 5 releases 2.
                libertar += std::min(l.parte, l.qt - l.qtReal);
            }
        }
        // Nothing to release when every share went to internal inputs, unplanned lines or beyond
        // the plan.
        if (libertar == Currency())
            return true;
        // What the phase consumed of its plan is no longer reserved for it.
        const QVariant r = Quantia(libertar);
        // The WHERE clause lowers the product's reserved total only when it holds at least the
        // amount. Otherwise no row matches and the receipt is refused.
        if (AcumuladosAdiados::Executa(
                db, lin.Produto, 0,
                QStringLiteral("UPDATE ") + TbProduto +
                    QStringLiteral(" SET QtResProdProduto = QtResProdProduto - ? WHERE Idproduto = ? AND ") +
                    R4(QStringLiteral("QtResProdProduto")) + QStringLiteral(" >= ?"),
                {r, Chave(lin.Produto), r}, AcumuladosAdiados::Esperado::PeloMenosUm,
                QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA DO PRODUTO:") + lin.RefProduto,
                AcumuladosAdiados::Efeito().Define(QStringLiteral("QtResProdProduto"))) == 0) {
            m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA DO PRODUTO:") + lin.RefProduto;
            return false;
        }
        // The same release at warehouse level, with the same floor in its WHERE clause.
        if (AcumuladosAdiados::Executa(
                db, lin.Produto, lin.ArmazemID,
                QStringLiteral("UPDATE ") + TbArmProd +
                    QStringLiteral(" SET QtResProdProduto = QtResProdProduto - ? WHERE Idproduto = ? AND "
                                   "IdArmazem = ? AND ") +
                    R4(QStringLiteral("QtResProdProduto")) + QStringLiteral(" >= ?"),
                {r, Chave(lin.Produto), Chave(lin.ArmazemID), r}, AcumuladosAdiados::Esperado::PeloMenosUm,
                QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA NO ARMAZEM DO PRODUTO:") + lin.RefProduto) ==
            0) {
            m_MsgErro =
                QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA NO ARMAZEM DO PRODUTO:") + lin.RefProduto;
            return false;
        }
        return true;
    });
}

bool clsMoveStockProducao::ConsomeInterno(LinhaStock &lin, qint32 origem, Currency quantidade, bool anular)
{
    Connection &db = *m_AdoST;
    // FaseOrigem stays set on the line after the call, whatever the outcome.
    lin.FaseOrigem = qint16(origem);
    // A give-back reads the newest source lines first, matching the order in which consumption
    // filled them.
    QList<LinhaFase> fontes = linhasOrigem(db, lin.Entidade, origem, lin.Produto, anular);
    const QString recusa = anular
        ? QStringLiteral("QUANTIDADE INTERNA DE PRODUTO UTILIZADA É INCOERENTE")
        : QStringLiteral("EXCEDEU A QUANTIDADE INTERNA DE PRODUTO JÁ PRODUZIDA NA OUTRA FASE");
    // Consuming may take what a source produced and no later phase has taken yet (QtReal -
    // QtInterna); a give-back may return what was taken (QtInterna). There is no rest to a last
    // line, so anything left over is a refusal. Example: sources with real 6 and internal 4, and
    // real 3 and internal 0. A consumption of 4 gives shares 2 and 2; a consumption of 6 leaves 1
    // and is refused.
    const Currency falta = anular
        ? reparte(
              fontes, quantidade, [](const LinhaFase &l) { return l.interna; }, false)
        : reparte(
              fontes, quantidade, [](const LinhaFase &l) { return l.qtReal - l.interna; }, false);
    // A phase number with no source lines is refused even for a quantity of 0.
    if (falta > Currency() || fontes.isEmpty()) {
        m_MsgErro = recusa;
        return false;
    }
    for (const LinhaFase &f : fontes) {
        if (f.parte == Currency())
            continue;
        const QVariant p = Quantia(f.parte);
        // Each UPDATE repeats the limit the split was made with. A row that no longer meets it
        // matches nothing, and the call refuses.
        const QString sql = anular ? QStringLiteral(" UPDATE OrdemFase_out SET QtInterna = QtInterna - ? WHERE ") +
                R4(QStringLiteral("QtInterna")) + QStringLiteral(" >= ?")
                                   : QStringLiteral("UPDATE OrdemFase_out SET QtInterna = QtInterna + ? WHERE ") +
                R4(QStringLiteral("QtReal - QtInterna")) + QStringLiteral(" >= ?");
        if (db.Execute(sql + QStringLiteral(" AND IdFaseOut = ?"), {p, p, Chave(f.id)}) == 0) {
            m_MsgErro = recusa;
            return false;
        }
    }
    return true;
}

bool clsMoveStockProducao::RegistaFaseSaida(LinhaStock &lin)
{
    // No handler of its own: an unexpected error ends the receipt through the receipt's.
    Connection &db = *m_AdoST;
    // This UPDATE changes nothing; the number of rows it touched is the test that the order is in
    // state 3, and the next one tests that the phase is in situation 2.
    if (db.Execute(QStringLiteral(" UPDATE OrdemProducao SET EstadoOrdem = EstadoOrdem ") +
                       QStringLiteral(" WHERE EstadoOrdem = 3 AND IdOrdem = ?"),
                   {Chave(lin.Entidade)}) == 0) {
        m_MsgErro = QStringLiteral("ORDEM AINDA NÃO ENTROU EM PRODUÇÃO");
        return false;
    }
    if (db.Execute(QStringLiteral("UPDATE OrdemFase SET SituacaoFase = SituacaoFase ") +
                       QStringLiteral(" WHERE SituacaoFase = 2 AND IdFase = ?"),
                   {Chave(lin.FaseControlo)}) == 0) {
        m_MsgErro = QStringLiteral("FASE AINDA NÃO ENTROU EM PRODUÇÃO");
        return false;
    }
    // The newest key comes last, so a posting fills the oldest lines first.
    QList<LinhaFase> linhas = linhasSaida(db, lin.FaseControlo, lin.Produto, lin.ArmazemID, false);
    if (linhas.isEmpty()) {
        // Production beyond what the phase planned goes on a line of its own.
        qint64 numLinha = 0, numFase = 0;
        if (!proximaLinha(db, TbOrdemFase_Out, lin.FaseControlo, numLinha, numFase)) {
            m_MsgErro = QStringLiteral("FALHA AO LANÇAR MOVIMENTO DE SAIDA PRODUÇÃO");
            return false;
        }
        const QVariant q = NumLigado(lin.qt), dia = DataGravada(m_Contexto.DataTrabalho);
        // Qt is 0, so the in-production totals stay untouched: output beyond the plan was never
        // counted in production.
        const int n = db.Execute(QStringLiteral(" INSERT INTO ") + TbOrdemFase_Out +
                                     QStringLiteral("(IdFase,IdProduto,Qt,NumFase, IdArmazem,NumLinha") +
                                     QStringLiteral(", QtReal, QtTmp, ControloData, ControloUser, Registo)") +
                                     QStringLiteral(" VALUES ( ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ? )"),
                                 {Chave(lin.FaseControlo), Chave(lin.Produto), Chave(numFase), Chave(lin.ArmazemID),
                                  Chave(numLinha), q, q, dia, TextoLigado(m_Contexto.Operador), dia});
        // The text is left in MsgErro as a notice even on success; the answer is the result of the
        // insert alone.
        m_MsgErro = QStringLiteral("EXCEDENTES DE PRODUÇÃO SÃO LANÇADOS EM LINHAS SEPARADAS");
        return n > 0;
    }
    // Shared as on the inputs: each line up to what its plan still misses, and the last line the
    // rest.
    reparte(
        linhas, Currency(lin.qt), [](const LinhaFase &l) { return l.qt - l.qtReal; }, true);
    Currency libertar;
    bool planeada = false;
    for (const LinhaFase &l : linhas) {
        if (l.parte == Currency() && linhas.size() > 1)
            continue;
        // Unlike on the inputs, the count of this UPDATE is not checked.
        db.Execute(QStringLiteral(" UPDATE OrdemFase_Out SET QtTmp = 0, QtReal = QtReal + ? WHERE IdFaseOut = ?"),
                   {Quantia(l.parte), Chave(l.id)});
        // Example: plan 10, real 7, share 5. Three units of the plan arrive and leave production;
        // the other 2 go beyond the plan.
        if (l.qt > Currency()) {
            planeada = true;
            libertar += std::min(l.parte, maximo0(l.qt - l.qtReal));
        }
    }
    // Output that landed only on unplanned lines leaves the in-production totals as they are.
    if (!planeada)
        return true;
    // What arrives of the plan is no longer in production; what goes beyond it never was.
    GaranteArmazemProduto(lin.ArmazemID, lin.Produto);
    const QVariant r = Quantia(libertar);
    // The floor in the WHERE clause keeps QtEmProdProduto from going below zero. The call needs
    // one product row and one warehouse row to move, so n must reach 2.
    int n = AcumuladosAdiados::Executa(
        db, lin.Produto, 0,
        QStringLiteral(" UPDATE ") + TbProduto +
            QStringLiteral(" SET QtEmProdProduto = QtEmProdProduto - ? WHERE Idproduto = ? AND ") +
            R4(QStringLiteral("QtEmProdProduto")) + QStringLiteral(" >= ?"),
        {r, Chave(lin.Produto), r}, AcumuladosAdiados::Esperado::Um,
        QStringLiteral("FALHA AO ANULAR LANÇAR QUANTIDADES EM PRODUÇÃO"),
        AcumuladosAdiados::Efeito().Define(QStringLiteral("QtEmProdProduto")));
    n += AcumuladosAdiados::Executa(
        db, lin.Produto, lin.ArmazemID,
        QStringLiteral(" UPDATE ") + TbArmProd +
            QStringLiteral(" SET QtEmProdProduto =  QtEmProdProduto - ? WHERE Idproduto = ? AND IdArmazem = ? AND ") +
            R4(QStringLiteral("QtEmProdproduto")) + QStringLiteral(" >= ?"),
        {r, Chave(lin.Produto), Chave(lin.ArmazemID), r}, AcumuladosAdiados::Esperado::Um,
        QStringLiteral("FALHA AO ANULAR LANÇAR QUANTIDADES EM PRODUÇÃO"));
    if (n != 2) {
        m_MsgErro = QStringLiteral("FALHA AO ANULAR LANÇAR QUANTIDADES EM PRODUÇÃO");
        return false;
    }
    return true;
}

bool clsMoveStockProducao::AnulaFaseEntrada(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao diminir a fase de entrada."), 8011, [&] {
        // A receipt or issue can be undone only while the order is in state 3 and the phase in
        // situation 2.
        if (!VerificaOrdemFaseEmProducao(lin.Entidade, lin.FaseControlo))
            return false;
        Connection &db = *m_AdoST;
        if (m_CmdFaseEntrada.ActiveConnection() != m_AdoST)
            PrepararComandos();
        // Reversed, so the undo takes quantities back from the newest line first.
        QList<LinhaFase> linhas = linhasEntrada(m_CmdFaseEntrada, lin.FaseControlo, lin.Produto, lin.ArmazemID, true);
        if (linhas.isEmpty()) {
            m_MsgErro =
                QStringLiteral("QUANTIDADE/PRODUTO INVALIDA NA LINHA DA FASE PARA O PRODUTO :") + lin.RefProduto;
            return false;
        }
        const QString invalida =
            QStringLiteral("QUANTIDADE A DIMINUIR INVALIDA NA LINHA DA FASE PARA O PRODUTO : ") + lin.RefProduto;
        // Each line can give back at most its QtReal, and nothing goes to a last line. More than
        // the lines hold together is refused before anything is written.
        if (reparte(
                linhas, Currency(lin.qt), [](const LinhaFase &l) { return l.qtReal; }, false) > Currency()) {
            m_MsgErro = invalida;
            return false;
        }
        Currency reservar;
        bool externa = false;
        for (const LinhaFase &l : linhas) {
            if (l.parte == Currency() && linhas.size() > 1)
                continue;
            const QVariant p = Quantia(l.parte);
            // The WHERE clause repeats the limit, so a line no longer holding its share matches
            // nothing and the undo is refused.
            if (db.Execute(QStringLiteral(" UPDATE OrdemFase_In SET QtTmp = 0, QtReal = QtReal - ? WHERE IdFaseIn = ? "
                                          "AND ") +
                               R4(QStringLiteral("QtReal")) + QStringLiteral(" >= ?"),
                           {p, Chave(l.id), p}) == 0) {
                m_MsgErro = invalida;
                return false;
            }
            // This test comes before the origin test, so an unplanned line never gives back
            // internal consumption or reservations.
            if (l.qt == Currency()) {
                // An unplanned line goes when nothing is left on it.
                db.Execute(QStringLiteral(" DELETE FROM OrdemFase_In  WHERE IdFaseIn = ? AND QtReal = 0 AND Qt = 0 "),
                           {Chave(l.id)});
            } else if (l.origem > 0) {
                if (!ConsomeInterno(lin, l.origem, l.parte, true))
                    return false;
            } else {
                // Only what falls back within the plan is reserved again.
                externa = true;
                // Example: plan 10, real 12, share 5. The line was 2 past its plan, so only 3 are
                // reserved again. With real 8 (within plan) all 5 would be.
                reservar += l.qtReal <= l.qt ? l.parte : maximo0(l.parte - (l.qtReal - l.qt));
            }
        }
        // With no stock-planned line involved, the reservations stay as they are.
        if (!externa)
            return true;
        const QVariant r = Quantia(reservar);
        // Adding back has no floor check; the call only needs at least one row to match.
        if (AcumuladosAdiados::Executa(
                db, lin.Produto, 0,
                QStringLiteral("UPDATE ") + TbProduto +
                    QStringLiteral(" SET QtResProdProduto = QtResProdProduto + ? WHERE Idproduto = ?"),
                {r, Chave(lin.Produto)}, AcumuladosAdiados::Esperado::PeloMenosUm,
                QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA DO PRODUTO:") + lin.RefProduto,
                AcumuladosAdiados::Efeito().Define(QStringLiteral("QtResProdProduto"))) == 0) {
            m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA DO PRODUTO:") + lin.RefProduto;
            return false;
        }
        if (AcumuladosAdiados::Executa(
                db, lin.Produto, lin.ArmazemID,
                QStringLiteral("UPDATE ") + TbArmProd +
                    QStringLiteral(
                        " SET QtResProdProduto = QtResProdProduto + ? WHERE Idproduto = ? AND IdArmazem = ?"),
                {r, Chave(lin.Produto), Chave(lin.ArmazemID)}, AcumuladosAdiados::Esperado::PeloMenosUm,
                QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA NO ARMAZEM DO PRODUTO:") + lin.RefProduto) ==
            0) {
            m_MsgErro =
                QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADE RESERVADA NO ARMAZEM DO PRODUTO:") + lin.RefProduto;
            return false;
        }
        return true;
    });
}

bool clsMoveStockProducao::AnulaFaseSaida(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao diminir a fase de saida."), 8010, [&] {
        if (!VerificaOrdemFaseEmProducao(lin.Entidade, lin.FaseControlo))
            return false;
        Connection &db = *m_AdoST;
        // Newest line first, as in the input undo.
        QList<LinhaFase> linhas = linhasSaida(db, lin.FaseControlo, lin.Produto, lin.ArmazemID, true);
        // The first pass checks the total real output. The second pass overwrites each share with
        // what later phases left unconsumed. Example, newest first: a line with real 5 and
        // internal 5, then a line with real 4 and internal 0. An undo of 3 passes the first test,
        // and the second gives shares 0 and 3, taking all 3 from the older line.
        if (reparte(
                linhas, Currency(lin.qt), [](const LinhaFase &l) { return l.qtReal; }, false) > Currency() ||
            linhas.isEmpty()) {
            m_MsgErro = QStringLiteral("QUANTIDADE A ANULAR É INVALIDA NA LINHA DA FASE");
            return false;
        }
        // What later phases already consumed cannot be taken back.
        const QString consumos = QStringLiteral("ESTES MOVIMENTOS TEM CONSUMOS INTERNOS ASSOCIADOS");
        if (reparte(
                linhas, Currency(lin.qt), [](const LinhaFase &l) { return l.qtReal - l.interna; }, false) >
            Currency()) {
            m_MsgErro = consumos;
            return false;
        }
        Currency repor;
        for (const LinhaFase &l : linhas) {
            if (l.parte == Currency() && linhas.size() > 1)
                continue;
            const QVariant p = Quantia(l.parte);
            // The WHERE clause keeps the line from dropping below what later phases consumed; a
            // row that no longer meets it matches nothing and refuses.
            if (db.Execute(
                    QStringLiteral(" UPDATE OrdemFase_Out SET QtTmp = 0, QtReal = QtReal - ? WHERE IdFaseOut = ? "
                                   "AND ") +
                        R4(QStringLiteral("QtReal - QtInterna")) + QStringLiteral(" >= ?"),
                    {p, Chave(l.id), p}) == 0) {
                m_MsgErro = consumos;
                return false;
            }
            // `depois` is the line's real output after this undo.
            const Currency depois = l.qtReal - l.parte;
            // An unplanned line that returns to 0 is deleted and never puts anything back in
            // production.
            if (l.qt == Currency() && depois == Currency()) {
                db.Execute(QStringLiteral(" DELETE FROM OrdemFase_Out  WHERE IdFaseOut = ? AND QtReal = 0 AND Qt = 0 "),
                           {Chave(l.id)});
                continue;
            }
            // What the plan still misses is in production again.
            if (l.qt - depois > Currency())
                repor += std::min(l.qt - depois, l.parte);
        }
        // An undo that only removed output beyond the plan leaves the in-production totals as they
        // are.
        if (repor <= Currency())
            return true;
        // The warehouse row must exist for the warehouse UPDATE below to count as one.
        GaranteArmazemProduto(lin.ArmazemID, lin.Produto);
        const QVariant r = Quantia(repor);
        int n = AcumuladosAdiados::Executa(
            db, lin.Produto, 0,
            QStringLiteral(" UPDATE ") + TbProduto +
                QStringLiteral(" SET QtEmProdProduto = QtEmProdProduto + ? WHERE Idproduto = ?"),
            {r, Chave(lin.Produto)}, AcumuladosAdiados::Esperado::Um,
            QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADES EM PRODUÇÃO"),
            AcumuladosAdiados::Efeito().Define(QStringLiteral("QtEmProdProduto")));
        n += AcumuladosAdiados::Executa(
            db, lin.Produto, lin.ArmazemID,
            QStringLiteral(" UPDATE ") + TbArmProd +
                QStringLiteral(" SET QtEmProdProduto =  QtEmProdProduto + ? WHERE Idproduto = ? AND IdArmazem = ?"),
            {r, Chave(lin.Produto), Chave(lin.ArmazemID)}, AcumuladosAdiados::Esperado::Um,
            QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADES EM PRODUÇÃO"));
        if (n != 2) {
            m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR QUANTIDADES EM PRODUÇÃO");
            return false;
        }
        return true;
    });
}

bool clsMoveStockProducao::VerificaOrdemFaseEmProducao(qint32 IdOrdem, qint32 IdFase)
{
    return ComErroProducao(QStringLiteral("Falha ao Verificar estado da Fase/Ordem"), 7100, [&] {
        Connection &db = *m_AdoST;
        // Both checks are UPDATEs that change nothing and read their counts, under this routine's
        // own handler (step 7100) nested inside the caller's.
        if (db.Execute(QStringLiteral(" UPDATE OrdemProducao SET EstadoOrdem = EstadoOrdem ") +
                           QStringLiteral(" WHERE EstadoOrdem = 3 AND IdOrdem = ?"),
                       {Chave(IdOrdem)}) == 0) {
            m_MsgErro = QStringLiteral("Ordem não está em produção.");
            return false;
        }
        if (db.Execute(QStringLiteral(" UPDATE OrdemFase SET SituacaoFase = SituacaoFase ") +
                           QStringLiteral(" WHERE SituacaoFase = 2 AND IdFase = ?"),
                       {Chave(IdFase)}) == 0) {
            m_MsgErro = QStringLiteral("Fase da Ordem não está em Produção.");
            return false;
        }
        return true;
    });
}
