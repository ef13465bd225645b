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

bool clsMoveStock::VerificaStockMinimo()
{
    if (m_ProcReserva || !m_ActQt)
        return false;
    ComErroStock(*this, 1130, [this] {
        const QString q = Num(std::fabs(m_qt));
        const QString nivel = QStringLiteral(" WHERE CtrStockProduto = 1 AND ( ( QtStockProduto - QtResproduto - ") +
            q + QStringLiteral(" ) <= PontoEncProduto OR ( QtStockProduto - QtResproduto - ") + q +
            QStringLiteral(" ) <= StockMinProduto ) AND IdProduto = ") + Id(m_Produto);
        const auto sugestao = [this](qint32 armazem) {
            const QString hoje = Hoje();
            m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbEncomendaProduto +
                             QStringLiteral(" ( IdProduto, IdArmazem, IdLinha, IdDocumento, Registo, ControloUser, "
                                            "ControloData ) VALUES ( ") +
                             Id(m_Produto) + QStringLiteral(", ") + Id(armazem) + QStringLiteral(", ") +
                             Id(m_LinActual) + QStringLiteral(", ") + Id(m_DocActual) + QStringLiteral(", ") + hoje +
                             QStringLiteral(", ") + Utilizador() + QStringLiteral(", ") + hoje + QStringLiteral(" )"));
        };
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET Registo = Registo") + nivel) >
            0)
            sugestao(0);
        if (!m_TemArmazens)
            return false;
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET Registo = Registo") + nivel +
                             QStringLiteral(" AND IdArmazem = ") + Id(m_ArmazemID)) > 0)
            sugestao(m_ArmazemID);
        return false;
    });
    return false;
}

bool clsMoveStock::VerificaPVPMinimo()
{
    return ComErroStock(*this, 1131, [this] {
        const QString p = Num(m_Preco);
        QStringList clausulas;
        if (m_ControloMargem != 0) {
            QString sql;
            if (ConfigGlobal().PUCProduto()) {
                sql = QStringLiteral("SELECT PUCProduto AS PvpMov FROM ") + TbProduto +
                    QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto);
            } else {
                // The last valued purchase of the product: the latest date per movement kind,
                // the highest id on that date, kind 1. The product is filtered before
                // grouping, so only its own movements are read.
                sql = QStringLiteral("SELECT DataMov, TipoOpMov, PvpMov FROM ( SELECT MAX(MM.IdMov) AS X, "
                                     "MM.TipoOpMov AS TPM FROM ( SELECT MAX(DATAMOV) AS Y, TIPOOPMOV AS TPX, "
                                     "IDPRODUTO AS IDP FROM ") +
                    TbMovimento + QStringLiteral(" WHERE IdDocValMov > 0 AND IdProduto = ") + Id(m_Produto) +
                    QStringLiteral(" GROUP BY TipoOPMov, IdProduto ) AS R INNER JOIN ") + TbMovimento +
                    QStringLiteral(" AS MM ON ( R.Y = MM.DataMov AND R.TPX = MM.TipoOpMov AND R.IDP = "
                                   "MM.IdProduto ) WHERE MM.TipoOpMov = 1 GROUP BY MM.TipoOpMov ) AS L INNER JOIN ") +
                    TbMovimento + QStringLiteral(" AS M ON L.X = M.IdMov");
            }
            Recordset rs = m_AdoST->Query(sql);
            const double custo = rs.IsEOF() ? 0.0 : TextoParaValor(rs.Text(QStringLiteral("PvpMov"))).toDouble();
            clausulas << Num(custo) + QStringLiteral(" * (1 + MargMinProduto / 100.0 ) <= ") + p +
                    QStringLiteral(" AND PUCProduto >= 0");
        }
        if (m_ControloPVP != 0)
            clausulas << QStringLiteral("PVPMinimoProduto <= ") + p;
        QString sql = QStringLiteral("UPDATE ") + TbProduto +
            QStringLiteral(" SET Registo = Registo WHERE IdProduto = ") + Id(m_Produto);
        for (const QString &c : clausulas)
            sql += QStringLiteral(" AND ") + c;
        if (m_AdoST->Execute(sql) == 1)
            return true;
        m_MsgErro = QStringLiteral("Violação do PVP Minimo ou Margem mínima do Produto [") + m_RefProduto +
            QStringLiteral("] ");
        return false;
    });
}

bool clsMoveStock::VerificaCondicaoCompra()
{
    // No handler of its own: a failed statement reaches the calling updater's.
    const QString sql = QStringLiteral("UPDATE ") + TbFornecedorCompra + QStringLiteral(" SET QtFornCmp = QtFornCmp ") +
        QStringLiteral(" WHERE IdEntidade = ") + Id(m_Entidade) + QStringLiteral(" AND Idproduto = ") + Id(m_Produto) +
        QStringLiteral(" AND ForcaFornCmp = 1 ");
    if (m_AdoST->Execute(sql) < 1)
        return true;
    if (m_AdoST->Execute(sql + QStringLiteral(" AND QtFornCmp <= ") + Num(m_qt)) >= 1)
        return true;
    m_MsgErro = QStringLiteral("Falha na Condição de Compra do Produto [") + m_RefProduto + u']';
    return false;
}
