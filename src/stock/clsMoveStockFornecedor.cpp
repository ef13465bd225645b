// Average cost, the per-supplier figures of a product and the elements of linear-unit
// products.

#include "AcumuladosAdiados.h"
#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <cmath>

using namespace StockSql;

// Recomputes the product's average cost through AcumuladosAdiados::Executa under error 1025,
// accepting any row count (Esperado::Qualquer), so the routine returns true. The formula depends
// on ConfigGlobal().PmcCV(). The WHERE guards leave PMCProduto unchanged when stock minus
// QtPorValProduto is not positive, or when the value sum is negative. Example: values 1000 + 0 +
// 500 − 300 = 1200 over stock 20 − 0 gives 60.
bool clsMoveStock::RecalculaPMC(LinhaStock &lin)
{
    return ComErroStock(*this, 1025, [&] {
        // "1.0 *" keeps the division decimal on engines that store whole figures as integers.
        if (ConfigGlobal().PmcCV()) {
            AcumuladosAdiados::Executa(
                *m_AdoST, lin.Produto, 0,
                QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" ") +
                    QStringLiteral(" SET PMCProduto = 1.0 * ( ValAcInProduto + ValAcExiProduto + "
                                   "ValAcCompProduto - ValAcCVProduto ) ") +
                    QStringLiteral(" / ( QtStockProduto - QtPorValProduto )  ") +
                    QStringLiteral(" WHERE IdProduto = ? ") +
                    QStringLiteral(" AND  ( QtStockProduto - QtPorValProduto ) > 0 ") +
                    QStringLiteral(" AND ( ValAcInProduto + ValAcExiProduto + ValAcCompProduto - "
                                   "ValAcCVProduto ) >=0 "),
                {qint64(lin.Produto)}, AcumuladosAdiados::Esperado::Qualquer, {});
        } else {
            // This branch takes its formula from FormulaPMC() and its guard from GuardaPMC(), and
            // also passes Efeito::RecalculoPMC().
            AcumuladosAdiados::Executa(*m_AdoST, lin.Produto, 0,
                                       QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET PMCProduto = ") +
                                           FormulaPMC() + QStringLiteral(" WHERE IdProduto = ? AND ") + GuardaPMC(),
                                       {qint64(lin.Produto)}, AcumuladosAdiados::Esperado::Qualquer, {},
                                       AcumuladosAdiados::Efeito::RecalculoPMC());
        }
        return true;
    });
}

// Records a purchase in the product–supplier row, keyed by lin.Produto and lin.Entidade. Nothing
// is written, and true is returned, unless values are updated (m_ActValor) and either quantities
// are updated or the line processes stock. An UPDATE is tried first. The row is inserted only when
// no existing row was changed.
bool clsMoveStock::RegistaCompraFornecedor(LinhaStock &lin)
{
    if (!(m_ActValor && (m_ActQt || lin.ProcStock)))
        return true;
    return ComErroStock(*this, 1026, [&] {
        // The absolute quantity is bound, so a line with a negative quantity still adds to
        // AcQtCompForn.
        const QVariant aq = NumLigado(std::fabs(lin.qt)), d = TextoLigado(m_DATA);
        // The VAT-included flag is bound as 1 or 0.
        const QVariant iva = qint64(lin.PrecoUltCompIVA ? 1 : 0);
        const QVariant preco = NumLigado(lin.Preco), precoMd = NumLigado(lin.PrecoMd),
                       semDesc = NumLigado(lin.PrecoUltComp.toDouble()), semDescMd = NumLigado(lin.PrecoUltCompMd),
                       desc1 = NumLigado(lin.Desconto1), desc2 = NumLigado(lin.Desconto2),
                       sigla = TextoLigado(lin.SiglaMoeda), cambio = NumLigado(lin.CambioMoeda),
                       moeda = qint64(lin.IdMoeda), produto = qint64(lin.Produto), fornecedor = qint64(lin.Entidade);
        // The bindings follow the SET order, then product and supplier.
        if (m_AdoST->Execute(
                QStringLiteral(" UPDATE ") + TbFornecedorProduto +
                    QStringLiteral(" SET AcQtCompForn = AcQtCompForn + ?, PUCArtForn = ?, PUCArtFornMd = ?, "
                                   "PUCArtFornSemDesc = ?, PUCArtFornSemDescMd = ?, DescUltArtForn = ?, "
                                   "Desc2UltArtForn = ?, UltIdMoeda = ?, PUCIvaIncArtForn = ?, EtiqMd = ?, "
                                   "CambioMd = ?, DtUltCompraForn = ? WHERE IdProduto = ? AND "
                                   "IdFornecedor = ?"),
                {aq, preco, precoMd, semDesc, semDescMd, desc1, desc2, moeda, iva, sigla, cambio, d, produto,
                 fornecedor}) == 1)
            return true;
        // A new row starts with QtEncForn, TotDiasEncForn and PrazoMedioForn at 0. The movement
        // date is bound twice, for DtUltCompraForn and ControloData.
        if (m_AdoST->Execute(
                QStringLiteral("INSERT INTO ") + TbFornecedorProduto +
                    QStringLiteral(" ( IdFornecedor, IdProduto, AcQtCompForn, PUCArtForn,PUCArtFornMd,"
                                   " PUCArtFornSemDesc,PUCArtFornSemDescMd,"
                                   " DtUltCompraForn,QtEncForn, TotDiasEncForn, PrazoMedioForn,"
                                   " ControloData, ControloUser, Registo, DescUltArtForn, Desc2UltArtForn, "
                                   " PUCIvaIncArtForn, EtiqMd, CambioMd, UltIdMoeda) "
                                   " VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ? ) "),
                {fornecedor, produto, aq, preco, precoMd, semDesc, semDescMd, d, d, TextoLigado(m_Contexto.Operador),
                 HojeLigado(), desc1, desc2, iva, sigla, cambio, moeda}) == 1)
            return true;
        m_MsgErro = QStringLiteral("Falha ao adiccionar a Compra ao Fornecedor do Produto [") +
            QString::number(lin.Produto) + u']';
        return false;
    });
}

// Takes a return off the supplier's accumulated purchases, under the same
// m_ActValor/m_ActQt/ProcStock gate as RegistaCompraFornecedor. When no row exists, one is
// inserted that starts from the negative quantity.
bool clsMoveStock::RegistaDevolucaoFornecedor(LinhaStock &lin)
{
    if (!(m_ActValor && (m_ActQt || lin.ProcStock)))
        return true;
    return ComErroStock(*this, 1027, [&] {
        // The unit price is the net value over the quantity, and 0 when the quantity is 0.
        // Example: ValorLiq 50 over qt 5 gives 10.
        const double preco = lin.qt != 0 ? lin.ValorLiq / lin.qt : 0.0;
        const double precoMd = lin.qt != 0 ? lin.ValorLiqMd / lin.qt : 0.0;
        const QVariant produto = qint64(lin.Produto), fornecedor = qint64(lin.Entidade);
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbFornecedorProduto +
                                 QStringLiteral(" SET AcQtCompForn = AcQtCompForn - ? WHERE IdProduto = ? AND "
                                                "IdFornecedor = ?"),
                             {NumLigado(std::fabs(lin.qt)), produto, fornecedor}) == 1)
            return true;
        const QVariant d = TextoLigado(m_DATA);
        // The new row's AcQtCompForn is minus the absolute quantity (qt 5 gives −5).
        // lin.PrecoUltComp is stored as the price without discount.
        if (m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbFornecedorProduto +
                                 QStringLiteral(" ( IdFornecedor, IdProduto, AcQtCompForn, PUCArtForn,"
                                                " PUCArtFornSemDesc,DtUltCompraForn, QtEncForn,"
                                                " TotDiasEncForn, PrazoMedioForn,"
                                                " ControloData, ControloUser, Registo,"
                                                " PUCArtFornMd,PUCArtFornSemDescMd,DescUltArtForn ) "
                                                " VALUES ( ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ? ) "),
                             {fornecedor, produto, NumLigado(-std::fabs(lin.qt)), NumLigado(preco),
                              NumLigado(lin.PrecoUltComp.toDouble()), d, d, TextoLigado(m_Contexto.Operador),
                              HojeLigado(), NumLigado(precoMd), NumLigado(lin.PrecoUltCompMd),
                              NumLigado(lin.Desconto1)}) == 1)
            return true;
        m_MsgErro = QStringLiteral("Falha ao Registar a Devolucao ao Fornecedor do Produto [") +
            QString::number(lin.Produto) + u']';
        return false;
    });
}

// Adds lin.qt, with its sign, to the ordered quantity and sets the last order date. Unlike the
// purchase and return routines, it is not gated by m_ActValor. A new row has every price and
// discount at 0.
bool clsMoveStock::RegistaEncomendaFornecedor(LinhaStock &lin)
{
    return ComErroStock(*this, 1028, [&] {
        const QVariant q = NumLigado(lin.qt), d = TextoLigado(m_DATA);
        const QVariant produto = qint64(lin.Produto), fornecedor = qint64(lin.Entidade);
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbFornecedorProduto +
                                 QStringLiteral(" SET QtEncForn = QtEncForn + ?, DtUltEncForn = ? WHERE IdProduto = ? "
                                                "AND IdFornecedor = ?"),
                             {q, d, produto, fornecedor}) == 1)
            return true;
        if (m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbFornecedorProduto +
                                 QStringLiteral(" ( IdFornecedor, IdProduto, QtEncForn, PUCArtForn,PUCArtFornMd,"
                                                " PUCArtFornSemDesc,PUCArtFornSemDescMd,"
                                                " DescUltArtForn,DtUltEncForn,AcQtCompForn, TotDiasEncForn,"
                                                " PrazoMedioForn, ControloUser, Registo ) "
                                                " VALUES ( ?, ?, ?, 0,0,0,0,0, ?, 0, 0, 0, ?, ? ) "),
                             {fornecedor, produto, q, d, TextoLigado(m_Contexto.Operador), HojeLigado()}) == 1)
            return true;
        m_MsgErro = QStringLiteral("Falha ao adiccionar a Encomenda para o Fornecedor do Produto [") +
            QString::number(lin.Produto) + u']';
        return false;
    });
}

// Not wrapped in ComErroStock. Modes 1, 2 and 6 add elements, 3, 4 and 5 remove them, 9 transfers,
// and any other mode does nothing and returns true.
bool clsMoveStock::InsereMovUnidadeLinear(LinhaStock &lin)
{
    // Errors reach the handler of the calling routine.
    int direccao = 0; // 1 add, -1 remove, 9 transfer
    switch (m_ModoMovimento) {
    case 1:
    case 2:
    case 6: direccao = 1; break;
    case 3:
    case 4:
    case 5: direccao = -1; break;
    case 9: direccao = 9; break;
    default: return true;
    }
    // Undoing flips add and remove. Example: mode 4 removes, so undoing it adds. A transfer keeps
    // 9 and swaps its warehouses instead.
    if (m_Anular && direccao != 9)
        direccao = -direccao;

    const QVariant n = NumLigado(lin.ElementoQt), x = NumLigado(lin.ElementoDimX);
    const QVariant desc = TextoLigado(lin.ElementoDesc), data = TextoLigado(m_DATA);
    // chave matches the length (DimXProduto, compared through R4) and the warehouse. Its two
    // values are bound after the product id, in that order.
    const QString chave = QStringLiteral(" AND ") + R4(QStringLiteral("DimXProduto")) + QStringLiteral(" = ") +
        R4(QStringLiteral("?")) + QStringLiteral(" AND IdArmazem = ?");
    // One warehouse's elements of the line's length; the row is made when it is missing.
    const auto passo = [&](int sinal, qint32 armazem) {
        int linhas;
        // Adding also stamps ControloData. Removing leaves it.
        if (sinal > 0)
            linhas = m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbProdutoLinear +
                                          QStringLiteral(" SET NumElemProduto = NumElemProduto + ?, DescElemProduto = "
                                                         "?, ControloData = ? WHERE Idproduto = ?") +
                                          chave,
                                      {n, desc, data, qint64(lin.Produto), x, qint64(armazem)});
        else
            linhas = m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProdutoLinear +
                                          QStringLiteral(" SET NumElemProduto = NumElemProduto - ?, DescElemProduto = "
                                                         "? WHERE IdProduto = ?") +
                                          chave,
                                      {n, desc, qint64(lin.Produto), x, qint64(armazem)});
        if (linhas == 1)
            return true;
        // When no row matched, a row is inserted with sinal times ElementoQt. Removing 3 elements
        // from a missing row therefore creates it at −3.
        return m_AdoST->Execute(QStringLiteral(" INSERT INTO ") + TbProdutoLinear +
                                    QStringLiteral(" ( IdProduto, IdArmazem, DescElemProduto, NumElemProduto, "
                                                   " DimXProduto, ControloData, Registo, ControloUser ) "
                                                   " VALUES ( ?, ?, ?, ?, ?, ?, ?, ? ) "),
                                {qint64(lin.Produto), qint64(armazem), desc, NumLigado(sinal * lin.ElementoQt), x, data,
                                 HojeLigado(), TextoLigado(m_Contexto.Operador)}) == 1;
    };
    bool r;
    if (direccao == 9) {
        // A transfer adds to the destination and removes from the source (the other way
        // round when undone); each step checks its own insert.
        const qint32 destino = m_Anular ? lin.ArmazemID : lin.Entidade;
        // The destination is added first. If that step fails, the source is not touched.
        const qint32 origem = m_Anular ? lin.Entidade : lin.ArmazemID;
        r = passo(1, destino) && passo(-1, origem);
    } else {
        r = passo(direccao, lin.ArmazemID);
    }
    // One message covers any failed step, naming the product by reference.
    if (!r)
        m_MsgErro =
            QStringLiteral("(PL-001) Falha a inserir Movimento de Unidade Lineares no produto : ") + lin.RefProduto;
    return r;
}
