// Stock controls: the re-order suggestion, the minimum price and margin of sales, and the
// forced purchase condition of a supplier.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <cmath>

using namespace StockSql;

// Tests a posting line against its product's stock levels and prices and against a supplier's
// purchase condition. Each test is an UPDATE that sets a column to itself, so the affected-row
// count says whether the row meets the WHERE clause. A stock level at or under the re-order point
// or minimum writes re-order suggestion rows. A price under the minimum price or margin, or a
// quantity under a forced purchase quantity, fails the line with its text in m_MsgErro. Where the
// line carries a valid pre-read in lin.Lida, the stock and price tests take its answers and run no
// statement.
bool clsMoveStock::VerificaStockMinimo(LinhaStock &lin)
{
    // A reservation line, or a document that does not update quantities, makes no suggestion.
    if (lin.ProcReserva || !m_ActQt)
        return false;
    ComErroStock(*this, 1130, [&] {
        // The level is tested after taking away the line's quantity as a positive number, whatever
        // its sign; e.g. stock 10, reserved 3, line -5: 10 - 3 - 5 = 2, which meets a re-order
        // point of 2.
        const QVariant q = NumLigado(std::fabs(lin.qt));
        const QString nivel = QStringLiteral(" SET Registo = Registo WHERE CtrStockProduto = 1 AND ( ( QtStockProduto "
                                             "- QtResproduto - ? ) <= PontoEncProduto OR ( QtStockProduto - "
                                             "QtResproduto - ? ) <= StockMinProduto ) AND IdProduto = ?");
        // Bound in placeholder order: the quantity once for each comparison, then the product.
        const QVariantList valores {q, q, qint64(lin.Produto)};
        // The suggestion row carries warehouse 0 for the product as a whole, else the line's
        // warehouse, with the line and document it came from.
        const auto sugestao = [&](qint32 armazem) {
            const QVariant hoje = HojeLigado();
            m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbEncomendaProduto +
                                 QStringLiteral(" ( IdProduto, IdArmazem, IdLinha, IdDocumento, Registo, ControloUser, "
                                                "ControloData ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                             {qint64(lin.Produto), qint64(armazem), qint64(lin.LinActual), qint64(lin.DocActual), hoje,
                              TextoLigado(m_Contexto.Operador), hoje});
        };
        if (lin.Lida.valida ? lin.Lida.minimoProduto
                            : m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto + nivel, valores) > 0)
            sugestao(0);
        if (!lin.TemArmazens)
            return false;
        if (lin.Lida.valida
                ? lin.Lida.minimoArmazem
                : m_AdoST->Execute(QStringLiteral("UPDATE ") + TbArmProd + nivel + QStringLiteral(" AND IdArmazem = ?"),
                                   valores + QVariantList {qint64(lin.ArmazemID)}) > 0)
            sugestao(lin.ArmazemID);
        return false;
    });
    // Every path gives false; the suggestion rows are the only outcome.
    return false;
}

bool clsMoveStock::VerificaPVPMinimo(LinhaStock &lin)
{
    if (lin.Lida.valida) {
        if (lin.Lida.precoValido)
            return true;
        m_MsgErro = QStringLiteral("Violação do PVP Minimo ou Margem mínima do Produto [") + lin.RefProduto +
            QStringLiteral("] ");
        return false;
    }
    return ComErroStock(*this, 1131, [&] {
        const QVariant p = NumLigado(lin.Preco);
        Frase clausulas;
        // The margin test needs a cost; no row found gives cost 0.
        if (lin.ControloMargem != 0) {
            const QString sql = ConfigGlobal().PUCProduto()
                ? QString(QStringLiteral("SELECT PUCProduto AS PvpMov FROM ") + TbProduto +
                          QStringLiteral(" WHERE IdProduto = ?"))
                : UltimaCompraValorizada(1);
            Recordset rs = m_AdoST->Query(sql, {qint64(lin.Produto)});
            const double custo = rs.IsEOF() ? 0.0 : TextoParaValor(rs.Text(QStringLiteral("PvpMov"))).toDouble();
            // E.g. cost 10 and MargMinProduto 20 need a price of at least 12; 11.50 fails.
            clausulas += Frase {QStringLiteral(" AND ? * (1 + MargMinProduto / 100.0 ) <= ? AND PUCProduto >= 0"),
                                {NumLigado(custo), p}};
        }
        if (lin.ControloPVP != 0)
            clausulas += Frase {QStringLiteral(" AND PVPMinimoProduto <= ?"), {p}};
        // The product id is bound first, then each clause's values in the order added, which
        // matches the placeholders; with neither control on, only the product row has to exist.
        const Frase sql =
            Frase {QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET Registo = Registo WHERE IdProduto = ?"),
                   {qint64(lin.Produto)}} +
            clausulas;
        if (Executa(*m_AdoST, sql) == 1)
            return true;
        m_MsgErro = QStringLiteral("Violação do PVP Minimo ou Margem mínima do Produto [") + lin.RefProduto +
            QStringLiteral("] ");
        return false;
    });
}

bool clsMoveStock::VerificaCondicaoCompra(LinhaStock &lin)
{
    // No handler of its own: a failed statement reaches the calling updater's.
    const QString sql = QStringLiteral("UPDATE ") + TbFornecedorCompra +
        QStringLiteral(" SET QtFornCmp = QtFornCmp  WHERE IdEntidade = ? AND Idproduto = ? AND ForcaFornCmp = 1 ");
    const QVariantList chave {qint64(lin.Entidade), qint64(lin.Produto)};
    // No forced condition for this supplier and product leaves nothing to check.
    if (m_AdoST->Execute(sql, chave) < 1)
        return true;
    // E.g. a forced quantity of 12 passes a line of 12 or more and fails one of 10.
    if (m_AdoST->Execute(sql + QStringLiteral(" AND QtFornCmp <= ?"), chave + QVariantList {NumLigado(lin.qt)}) >= 1)
        return true;
    m_MsgErro = QStringLiteral("Falha na Condição de Compra do Produto [") + lin.RefProduto + u']';
    return false;
}
