// Posting one line: the lock date, the price fix, the origin lines, the associated product,
// the components of a composite and the line itself, dispatched by movement kind.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/Prompter.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <cmath>

using namespace StockSql;

namespace {

double arredondaVendas(double valor)
{
    const qint16 casas = NumeroDecimais(ConfigGlobal().VendasFormato());
    const double escala = std::pow(10.0, casas);
    return Currency::RoundHalfEven(valor * escala) / escala;
}

} // namespace

// What a component or an associated product borrows of the line while it is posted.
struct clsMoveStock::LinhaGuardada
{
    double Preco, qt, ValorLiq;
    qint32 Produto;
    qint16 ControloCompra, ControloMargem, ControloPVP;
    bool ExistenciaNegativa, GereStock;
    QString RefProduto;
    Currency PMCVenda;
};

clsMoveStock::LinhaGuardada clsMoveStock::GuardaLinha() const
{
    return {m_Preco,          m_qt,          m_ValorLiq,           m_Produto,   m_ControloCompra,
            m_ControloMargem, m_ControloPVP, m_ExistenciaNegativa, m_GereStock, m_RefProduto,
            m_PMCVenda};
}

void clsMoveStock::RepoeLinha(const LinhaGuardada &g)
{
    m_Preco = g.Preco;
    m_qt = g.qt;
    m_ValorLiq = g.ValorLiq;
    m_Produto = g.Produto;
    m_ControloCompra = g.ControloCompra;
    m_ControloMargem = g.ControloMargem;
    m_ControloPVP = g.ControloPVP;
    m_ExistenciaNegativa = g.ExistenciaNegativa;
    m_GereStock = g.GereStock;
    m_RefProduto = g.RefProduto;
    m_PMCVenda = g.PMCVenda;
}

bool clsMoveStock::ActualizaStock()
{
    bool resultado = ComErroStock(*this, 1001, [this] {
        m_CancelarTudo = false;
        m_Anular = false;
        if (m_DATA < ConfigGlobal().PmcData() && !ModoEncomenda()) {
            m_MsgErro = QStringLiteral("Data do movimento inferior à Data de Bloqueio de PMC");
            return false;
        }
        m_PrecoUltComp = Currency(m_Preco);
        m_PrecoUltCompMd = m_PrecoMd;
        m_Preco = m_qt != 0 ? m_ValorLiq / m_qt : 0.0;

        bool r = true;
        if (m_TipoEntidade != 5) {
            m_ProcReserva = false;
            DeterminaTipoProcessamento();
            if (m_FazProc)
                r = ProcessaLinhaOrigem();
        }
        if (!r)
            return false;

        m_OperacaoComposto = 0;
        qint16 marca = 0;
        m_ProdutoPai = 0;
        if (!LancaProdutoAssociado(marca))
            return false;
        if (m_Composto && !(m_ModoMovimento >= 9 && m_ModoMovimento <= 12))
            r = ExplodeComposto(marca);
        if (r)
            r = LancaStock();
        return r;
    });
    return resultado && !m_CancelarTudo;
}

bool clsMoveStock::LancaProdutoAssociado(qint16 &marca)
{
    if (m_QtAssociada <= 0 || m_IdAssociado <= 0 || ModoEncomenda())
        return true;
    return ComErroStock(*this, 1001, [&] {
        // The line gives up the associated product's value.
        m_ValorLiq = (Currency(m_ValorLiq) - m_CustosAssociados).toDouble();
        m_Preco = (Currency(m_ValorLiq) / m_qt).toDouble();

        const LinhaGuardada g = GuardaLinha();
        m_ProdutoPai = m_Produto;
        m_ControloCompra = 0;
        m_ControloMargem = 0;
        m_ControloPVP = 0;

        Recordset rs = m_AdoST->Query(QStringLiteral(" SELECT P.Refproduto, ") +
                                      QStringLiteral(" P.ControlaStock, P.StockNegativo, P.PMCProduto ") +
                                      QStringLiteral(" FROM ") + TbProduto + QStringLiteral(" AS P ") +
                                      QStringLiteral(" WHERE P.IdProduto = ") + Id(m_IdAssociado));
        if (rs.IsEOF())
            throw RuntimeError(3021, QStringLiteral("O produto associado [%1] não existe.").arg(m_IdAssociado));
        m_GereStock = TextoParaValor(rs.Text(QStringLiteral("ControlaStock"))).toDouble() == 1;
        m_ExistenciaNegativa = TextoParaValor(rs.Text(QStringLiteral("StockNegativo"))).toDouble() == 1;
        // Its own average cost values its cost of sales.
        m_PMCVenda = TextoParaValor(rs.Text(QStringLiteral("PMCProduto")));
        m_Preco = (m_CustosAssociados / m_QtAssociada).toDouble();
        m_qt = m_QtAssociada;
        m_ValorLiq = m_CustosAssociados.toDouble();
        m_Produto = m_IdAssociado;
        m_RefProduto = rs.Text(QStringLiteral("Refproduto")).trimmed();
        m_OperacaoComposto = 3;
        marca = 3;
        const bool r = LancaStock();

        RepoeLinha(g);
        m_OperacaoComposto = 1;
        m_ProdutoPai = 0;
        return r;
    });
}

bool clsMoveStock::ExplodeComposto(qint16 &marca)
{
    m_ProdutoPai = m_Produto;
    const LinhaGuardada g = GuardaLinha();
    m_ControloCompra = 0;
    m_ControloMargem = 0;
    m_ControloPVP = 0;

    const QString sql = QStringLiteral(" SELECT P.Refproduto, IdProdutoCompoe, QtProdutoComposto, ") +
        QStringLiteral(" P.ControlaStock, P.StockNegativo, PC.OpStProdutoComposto, P.PMCProduto, ") +
        QStringLiteral(" CASE PC.TPProdutoComposto WHEN 0 THEN PC.PrProdutoComposto ") +
        QStringLiteral(" WHEN 1 THEN P.PVPProduto ") + QStringLiteral(" WHEN 2 THEN P.PVP1Produto ") +
        QStringLiteral(" WHEN 3 THEN P.PVP2Produto ") + QStringLiteral(" WHEN 4 THEN P.PVP3Produto ") +
        QStringLiteral(" WHEN 5 THEN P.PUCProduto ") + QStringLiteral(" WHEN 6 THEN P.PMCProduto ") +
        QStringLiteral(" ELSE 0 END AS PVPUnitario ") + QStringLiteral(" FROM ProdutoComposto AS PC ") +
        QStringLiteral(" INNER JOIN ") + TbProduto + QStringLiteral(" AS P ON PC.IdProdutoCompoe = P.IdProduto ") +
        QStringLiteral(" WHERE PC.IdProduto = ") + Id(m_ProdutoPai) + QStringLiteral(" ORDER BY Linha");
    bool r = true;
    try {
        Recordset rs = m_AdoST->Query(sql);
        const double base = QtBaseproduto();
        for (; r && !rs.IsEOF(); rs.MoveNext()) {
            if (LeadingNumber(rs.Text(QStringLiteral("OpStProdutoComposto"))) != 1)
                continue;
            if (m_SemControlo) {
                m_GereStock = false;
                m_ExistenciaNegativa = true;
            } else {
                m_GereStock = LeadingNumber(rs.Text(QStringLiteral("ControlaStock"))) == 1;
                m_ExistenciaNegativa = LeadingNumber(rs.Text(QStringLiteral("StockNegativo"))) == 1;
            }
            m_Preco = TextoParaValor(rs.Text(QStringLiteral("PVPUnitario"))).toDouble();
            m_qt = TextoParaValor(rs.Text(QStringLiteral("QtProdutoComposto"))).toDouble() * g.qt / base;
            m_ValorLiq = arredondaVendas(m_Preco * m_qt);
            m_Produto = RoundedInteger<qint32>(LeadingNumber(rs.Text(QStringLiteral("IdProdutoCompoe"))));
            m_RefProduto = rs.Text(QStringLiteral("Refproduto")).trimmed();
            // A component's cost of sales is its own average cost, not the composite's.
            m_PMCVenda = TextoParaValor(rs.Text(QStringLiteral("PMCProduto")));
            m_OperacaoComposto = 2;
            marca = 2;
            r = LancaStock();
        }
    } catch (...) {
        // Put the line back before the error reaches ActualizaStock's handler.
        RepoeLinha(g);
        throw;
    }
    RepoeLinha(g);
    if (marca != 0)
        m_OperacaoComposto = 1;
    m_ProdutoPai = 0;
    return r;
}

bool clsMoveStock::LancaStock()
{
    return ComErroStock(*this, 1001, [this] {
        bool r = true;
        if (m_TemArmazens) {
            r = GaranteArmProd();
        } else {
            m_FazMovArmazem = false;
        }
        if (!r)
            return false;

        // Works (entity kind 5) have no stock posting of their own: the operator is told,
        // through the prompter, and the line fails with the same text.
        const auto obra = [this](const QString &texto) {
            Prompter::Current().TouchMessage(texto, 0, QString());
            m_MsgErro = texto;
            return false;
        };
        switch (m_ModoMovimento) {
        case 1:
            r = LancaCompra();
            if (r && m_Requisicao == 3) {
                r = RetornoExterior();
                if (r)
                    r = InsereProcessoIN();
            }
            return r;
        case 2:
            if (m_TipoEntidade == 0)
                return LancaEntrada();
            if (m_TipoEntidade == 4)
                return LancaEntradaProducao();
            if (m_TipoEntidade == 5)
                return obra(QStringLiteral("NÃO DEFENIDA - ENTRADA DE OBRA "));
            return r;
        case 3: return LancaDevolucaoFornecedor();
        case 4: return LancaVenda();
        case 5:
            if (m_TipoEntidade == 0)
                return LancaSaida();
            if (m_TipoEntidade == 4)
                return LancaSaidaProducao();
            if (m_TipoEntidade == 5)
                return obra(QStringLiteral("NÃO DEFENIDA - SAÍDA DE OBRA "));
            return r;
        case 6: return LancaDevolucaoCliente();
        case 7: return EnvioExterior() && MarcaExteriorAnulado(false);
        case 8: return RetornoExterior() && MarcaExteriorAnulado(false);
        case 9: return LancaTransferencia();
        case 10: return LancaEncomendaCliente();
        case 11: return LancaEncomendaFornecedor();
        case 12: return LancaEncomendaInterna();
        case 13: return InsereProcessoREQ();
        case 14: r = EnvioExterior(); return r ? InsereProcessoOUT() : false;
        case 15: r = RetornoExterior(); return r ? InsereProcessoIN() : false;
        default: return r;
        }
    });
}
