// Posting one line: the lock date, the price fix, the origin lines, the associated product,
// the components of a composite and the line itself, dispatched by movement kind.

#include "AcumuladosAdiados.h"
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

// Scales by 10 to the number of decimals of the sales format, rounds with Currency::RoundHalfEven
// and scales back. With 2 decimals, the value is rounded at hundredths.
double arredondaVendas(double valor)
{
    const qint16 casas = NumeroDecimais(ConfigGlobal().VendasFormato());
    const double escala = std::pow(10.0, casas);
    return Currency::RoundHalfEven(valor * escala) / escala;
}

} // namespace

// Posts one line in a fixed order. First the flags are reset and the lock date is checked. Then
// the price is fixed and origin lines are processed. The associated product, the composite's
// components and the line itself follow. The result is false also when m_CancelarTudo was set
// during the run.
bool clsMoveStock::ActualizaStock(LinhaStock &lin)
{
    bool resultado = ComErroStock(*this, 1001, [&] {
        // Both flags are cleared so that a cancel or undo state from an earlier line does not
        // carry into this one.
        m_CancelarTudo = false;
        m_Anular = false;
        // Outside order mode, a movement dated before the PMC lock date is refused.
        if (m_DATA < ConfigGlobal().PmcData() && !ModoEncomenda()) {
            m_MsgErro = QStringLiteral("Data do movimento inferior à Data de Bloqueio de PMC");
            return false;
        }
        // The entered price is kept as the last purchase price before Preco becomes the net unit
        // price. Example: Preco 10, ValorLiq 45, qt 5 gives PrecoUltComp 10 and Preco 9. A qt of 0
        // gives 0.
        lin.PrecoUltComp = Currency(lin.Preco);
        lin.PrecoUltCompMd = lin.PrecoMd;
        lin.Preco = lin.qt != 0 ? lin.ValorLiq / lin.qt : 0.0;

        bool r = true;
        // Entity kind 5 skips the origin-line processing.
        if (m_TipoEntidade != 5) {
            lin.ProcReserva = false;
            DeterminaTipoProcessamento(lin);
            if (lin.FazProc)
                r = ProcessaLinhaOrigem(lin);
        }
        if (!r)
            return false;

        lin.OperacaoComposto = 0;
        qint16 marca = 0;
        lin.ProdutoPai = 0;
        // marca starts at 0. The associated product sets it to 3 and components to 2, so
        // ExplodeComposto knows whether the line became a parent.
        if (!LancaProdutoAssociado(lin, marca))
            return false;
        // Modes 9 to 12 post a composite as itself, without its components.
        if (lin.Composto && !(m_ModoMovimento >= 9 && m_ModoMovimento <= 12))
            r = ExplodeComposto(lin, marca);
        if (r)
            r = LancaStock(lin);
        return r;
    });
    return resultado && !m_CancelarTudo;
}

// Runs only when both QtAssociada and IdAssociado are positive and the movement is not in order
// mode. The associated product's costs are taken off this line and posted as a separate line with
// OperacaoComposto 3. This line is then marked 1.
bool clsMoveStock::LancaProdutoAssociado(LinhaStock &lin, qint16 &marca)
{
    if (lin.QtAssociada <= 0 || lin.IdAssociado <= 0 || ModoEncomenda())
        return true;
    return ComErroStock(*this, 1001, [&] {
        // The line gives up the associated product's value.
        lin.ValorLiq = (Currency(lin.ValorLiq) - lin.CustosAssociados).toDouble();
        // Example: ValorLiq 100 with costs 20 and qt 4 leaves ValorLiq 80 and Preco 20.
        lin.Preco = (Currency(lin.ValorLiq) / lin.qt).toDouble();

        // The associated product is posted as a line of its own, made from this one.
        LinhaStock associado = lin;
        associado.ProdutoPai = lin.Produto;
        associado.ControloCompra = 0;
        associado.ControloMargem = 0;
        associado.ControloPVP = 0;

        Recordset rs = m_AdoST->Query(QStringLiteral(" SELECT P.Refproduto, ") +
                                          QStringLiteral(" P.ControlaStock, P.StockNegativo, P.PMCProduto ") +
                                          QStringLiteral(" FROM ") + TbProduto + QStringLiteral(" AS P ") +
                                          QStringLiteral(" WHERE P.IdProduto = ?"),
                                      {qint64(lin.IdAssociado)});
        // A missing associated product raises RuntimeError 3021 inside the ComErroStock call.
        if (rs.IsEOF())
            throw RuntimeError(3021, QStringLiteral("O produto associado [%1] não existe.").arg(lin.IdAssociado));
        associado.GereStock = TextoParaValor(rs.Text(QStringLiteral("ControlaStock"))).toDouble() == 1;
        associado.ExistenciaNegativaProduto = TextoParaValor(rs.Text(QStringLiteral("StockNegativo"))).toDouble() == 1;
        // Its own average cost values its cost of sales.
        associado.PMCVenda = TextoParaValor(rs.Text(QStringLiteral("PMCProduto")));
        // Example: costs 20 for an associated quantity of 2 gives a price of 10 and a value of 20.
        associado.Preco = (lin.CustosAssociados / lin.QtAssociada).toDouble();
        associado.qt = lin.QtAssociada;
        associado.ValorLiq = lin.CustosAssociados.toDouble();
        associado.Produto = lin.IdAssociado;
        associado.RefProduto = rs.Text(QStringLiteral("Refproduto")).trimmed();
        associado.OperacaoComposto = 3;
        marca = 3;
        const bool r = LancaStock(associado);

        lin.OperacaoComposto = 1;
        lin.ProdutoPai = 0;
        return r;
    });
}

// Posts each component whose OpStProdutoComposto is 1 as its own line, marked 2, with the
// composite as ProdutoPai. TPProdutoComposto picks the price. 0 is the composite's own price, 1 to
// 4 the product's PVP columns, 5 PUC, 6 PMC, and anything else 0. Components post in Linha order,
// and the first failure stops the rest.
bool clsMoveStock::ExplodeComposto(LinhaStock &lin, qint16 &marca)
{
    // Each component is posted as a line of its own, made from this one.
    LinhaStock componente = lin;
    componente.ProdutoPai = lin.Produto;
    componente.ControloCompra = 0;
    componente.ControloMargem = 0;
    componente.ControloPVP = 0;

    const QString sql = QStringLiteral(" SELECT P.Refproduto, IdProdutoCompoe, QtProdutoComposto, ") +
        QStringLiteral(" P.ControlaStock, P.StockNegativo, PC.OpStProdutoComposto, P.PMCProduto, ") +
        QStringLiteral(" CASE PC.TPProdutoComposto WHEN 0 THEN PC.PrProdutoComposto ") +
        QStringLiteral(" WHEN 1 THEN P.PVPProduto ") + QStringLiteral(" WHEN 2 THEN P.PVP1Produto ") +
        QStringLiteral(" WHEN 3 THEN P.PVP2Produto ") + QStringLiteral(" WHEN 4 THEN P.PVP3Produto ") +
        QStringLiteral(" WHEN 5 THEN P.PUCProduto ") + QStringLiteral(" WHEN 6 THEN P.PMCProduto ") +
        QStringLiteral(" ELSE 0 END AS PVPUnitario ") + QStringLiteral(" FROM ProdutoComposto AS PC ") +
        QStringLiteral(" INNER JOIN ") + TbProduto + QStringLiteral(" AS P ON PC.IdProdutoCompoe = P.IdProduto ") +
        QStringLiteral(" WHERE PC.IdProduto = ? ORDER BY Linha");
    bool r = true;
    {
        Recordset rs = m_AdoST->Query(sql, {qint64(lin.Produto)});
        // When DescarregaLidos reports true, the query is run again, so the rows read come from a
        // fresh query.
        if (AcumuladosAdiados::DescarregaLidos(*m_AdoST, rs, QStringLiteral("IdProdutoCompoe"),
                                               QStringLiteral("PUCProduto|PMCProduto")))
            rs = m_AdoST->Query(sql, {qint64(lin.Produto)});
        const double base = lin.QtBaseproduto();
        for (; r && !rs.IsEOF(); rs.MoveNext()) {
            if (LeadingNumber(rs.Text(QStringLiteral("OpStProdutoComposto"))) != 1)
                continue;
            // With m_SemControlo, components neither manage stock nor refuse negative stock,
            // whatever the product says.
            if (m_SemControlo) {
                componente.GereStock = false;
                componente.ExistenciaNegativaProduto = true;
            } else {
                componente.GereStock = LeadingNumber(rs.Text(QStringLiteral("ControlaStock"))) == 1;
                componente.ExistenciaNegativaProduto = LeadingNumber(rs.Text(QStringLiteral("StockNegativo"))) == 1;
            }
            componente.Preco = TextoParaValor(rs.Text(QStringLiteral("PVPUnitario"))).toDouble();
            // The component quantity scales with the line over the composite's base quantity.
            // Example: 2 per composite, line qt 3, base 1 gives 6. Base 2 gives 3.
            componente.qt = TextoParaValor(rs.Text(QStringLiteral("QtProdutoComposto"))).toDouble() * lin.qt / base;
            // The component value is rounded to the sales decimals by arredondaVendas.
            componente.ValorLiq = arredondaVendas(componente.Preco * componente.qt);
            componente.Produto = RoundedInteger<qint32>(LeadingNumber(rs.Text(QStringLiteral("IdProdutoCompoe"))));
            componente.RefProduto = rs.Text(QStringLiteral("Refproduto")).trimmed();
            // A component's cost of sales is its own average cost, not the composite's.
            componente.PMCVenda = TextoParaValor(rs.Text(QStringLiteral("PMCProduto")));
            componente.OperacaoComposto = 2;
            marca = 2;
            r = LancaStock(componente);
        }
    }
    // The line is marked as a parent if either the associated product or any component was posted.
    if (marca != 0)
        lin.OperacaoComposto = 1;
    lin.ProdutoPai = 0;
    return r;
}

// The product joins m_ProdutosTocados before any posting, so a failed line is recorded too. The
// work is then dispatched on m_ModoMovimento. Modes outside 1 to 15 post nothing and return true.
bool clsMoveStock::LancaStock(LinhaStock &lin)
{
    m_ProdutosTocados.insert(lin.Produto);
    return ComErroStock(*this, 1001, [&] {
        bool r = true;
        if (lin.TemArmazens) {
            r = GaranteArmProd(lin);
        } else {
            lin.FazMovArmazem = false;
        }
        if (!r)
            return false;

        // Works (entity kind 5) have no stock posting of their own: the operator is told,
        // through the prompter, and the line fails with the same text.
        const auto obra = [&](const QString &texto) {
            Prompter::Current().TouchMessage(texto, 0, QString());
            m_MsgErro = texto;
            return false;
        };
        switch (m_ModoMovimento) {
        case 1:
            r = LancaCompra(lin);
            // A purchase with m_Requisicao 3 also posts the return from outside and its IN
            // process.
            if (r && m_Requisicao == 3) {
                r = RetornoExterior(lin);
                if (r)
                    r = InsereProcessoIN(lin);
            }
            return r;
        case 2:
            if (m_TipoEntidade == 0)
                return LancaEntrada(lin);
            if (m_TipoEntidade == 4)
                return LancaEntradaProducao(lin);
            if (m_TipoEntidade == 5)
                return obra(QStringLiteral("NÃO DEFENIDA - ENTRADA DE OBRA "));
            // Entries for entity kinds other than 0, 4 and 5 post nothing and succeed. Mode 5
            // below does the same for exits.
            return r;
        case 3: return LancaDevolucaoFornecedor(lin);
        case 4: return LancaVenda(lin);
        case 5:
            if (m_TipoEntidade == 0)
                return LancaSaida(lin);
            if (m_TipoEntidade == 4)
                return LancaSaidaProducao(lin);
            if (m_TipoEntidade == 5)
                return obra(QStringLiteral("NÃO DEFENIDA - SAÍDA DE OBRA "));
            return r;
        case 6: return LancaDevolucaoCliente(lin);
        // Modes 7 and 8 post the external send or return and then mark it with
        // MarcaExteriorAnulado(lin, false).
        case 7: return EnvioExterior(lin) && MarcaExteriorAnulado(lin, false);
        case 8: return RetornoExterior(lin) && MarcaExteriorAnulado(lin, false);
        case 9: return LancaTransferencia(lin);
        case 10: return LancaEncomendaCliente(lin);
        case 11: return LancaEncomendaFornecedor(lin);
        case 12: return LancaEncomendaInterna(lin);
        case 13: return InsereProcessoREQ(lin);
        // In modes 14 and 15, the process record is written only after the external movement
        // succeeded.
        case 14: r = EnvioExterior(lin); return r ? InsereProcessoOUT(lin) : false;
        case 15: r = RetornoExterior(lin); return r ? InsereProcessoIN(lin) : false;
        default: return r;
        }
    });
}
