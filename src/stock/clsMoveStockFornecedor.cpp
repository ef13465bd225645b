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
            AcumuladosAdiados::Executa(*m_AdoST, lin.Produto, 0,
                                       QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" ") +
                                           QStringLiteral(" SET PMCProduto = 1.0 * ( ValAcIniPMC + ValAcCompPMC ) ") +
                                           QStringLiteral(" / ( QtAcIniPMC + QtAcCompPMC - QtPorValProduto )  ") +
                                           QStringLiteral(" WHERE IdProduto = ? AND  ") +
                                           R4(QStringLiteral("QtAcIniPMC + QtAcCompPMC - QtPorValProduto")) +
                                           QStringLiteral(" <> 0 "),
                                       {qint64(lin.Produto)}, AcumuladosAdiados::Esperado::Qualquer, {});
        }
        return true;
    });
}

bool clsMoveStock::RegistaCompraFornecedor(LinhaStock &lin)
{
    if (!(m_ActValor && (m_ActQt || lin.ProcStock)))
        return true;
    return ComErroStock(*this, 1026, [&] {
        const QString aq = Num(std::fabs(lin.qt));
        const QString iva = lin.PrecoUltCompIVA ? QStringLiteral("1") : QStringLiteral("0");
        const QString d = Texto(m_DATA);
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbFornecedorProduto +
                             QStringLiteral(" SET AcQtCompForn = AcQtCompForn + ") + aq +
                             QStringLiteral(", PUCArtForn = ") + Num(lin.Preco) + QStringLiteral(", PUCArtFornMd = ") +
                             Num(lin.PrecoMd) + QStringLiteral(", PUCArtFornSemDesc = ") +
                             Num(lin.PrecoUltComp.toDouble()) + QStringLiteral(", PUCArtFornSemDescMd = ") +
                             Num(lin.PrecoUltCompMd) + QStringLiteral(", DescUltArtForn = ") + Num(lin.Desconto1) +
                             QStringLiteral(", Desc2UltArtForn = ") + Num(lin.Desconto2) +
                             QStringLiteral(", UltIdMoeda = ") + Id(lin.IdMoeda) +
                             QStringLiteral(", PUCIvaIncArtForn = ") + iva + QStringLiteral(", EtiqMd = ") +
                             Texto(lin.SiglaMoeda) + QStringLiteral(", CambioMd = ") + Num(lin.CambioMoeda) +
                             QStringLiteral(", DtUltCompraForn = ") + d + QStringLiteral(" WHERE IdProduto = ") +
                             Id(lin.Produto) + QStringLiteral(" AND IdFornecedor = ") + Id(lin.Entidade)) == 1)
            return true;
        const QString s = QStringLiteral(", ");
        if (m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbFornecedorProduto +
                             QStringLiteral(" ( IdFornecedor, IdProduto, AcQtCompForn, PUCArtForn,PUCArtFornMd,") +
                             QStringLiteral(" PUCArtFornSemDesc,PUCArtFornSemDescMd,") +
                             QStringLiteral(" DtUltCompraForn,QtEncForn, TotDiasEncForn, PrazoMedioForn,") +
                             QStringLiteral(" ControloData, ControloUser, Registo, DescUltArtForn, Desc2UltArtForn, ") +
                             QStringLiteral(" PUCIvaIncArtForn, EtiqMd, CambioMd, UltIdMoeda) ") +
                             QStringLiteral(" VALUES ( ") + Id(lin.Entidade) + s + Id(lin.Produto) + s + aq + s +
                             Num(lin.Preco) + s + Num(lin.PrecoMd) + s + Num(lin.PrecoUltComp.toDouble()) + s +
                             Num(lin.PrecoUltCompMd) + s + d + QStringLiteral(", 0, 0, 0, ") + d + s + Utilizador() +
                             s + Hoje() + u',' + Num(lin.Desconto1) + u',' + Num(lin.Desconto2) + u',' + iva + s +
                             Texto(lin.SiglaMoeda) + s + Num(lin.CambioMoeda) + s + Id(lin.IdMoeda) +
                             QStringLiteral(" ) ")) == 1)
            return true;
        m_MsgErro = QStringLiteral("Falha ao adiccionar a Compra ao Fornecedor do Produto [") + Id(lin.Produto) + u']';
        return false;
    });
}

bool clsMoveStock::RegistaDevolucaoFornecedor(LinhaStock &lin)
{
    if (!(m_ActValor && (m_ActQt || lin.ProcStock)))
        return true;
    return ComErroStock(*this, 1027, [&] {
        const double preco = lin.qt != 0 ? lin.ValorLiq / lin.qt : 0.0;
        const double precoMd = lin.qt != 0 ? lin.ValorLiqMd / lin.qt : 0.0;
        const QString aq = Num(std::fabs(lin.qt));
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbFornecedorProduto +
                             QStringLiteral(" SET AcQtCompForn = AcQtCompForn - ") + aq +
                             QStringLiteral(" WHERE IdProduto = ") + Id(lin.Produto) +
                             QStringLiteral(" AND IdFornecedor = ") + Id(lin.Entidade)) == 1)
            return true;
        const QString s = QStringLiteral(", ");
        const QString d = Texto(m_DATA);
        if (m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbFornecedorProduto +
                             QStringLiteral(" ( IdFornecedor, IdProduto, AcQtCompForn, PUCArtForn,") +
                             QStringLiteral(" PUCArtFornSemDesc,DtUltCompraForn, QtEncForn,") +
                             QStringLiteral(" TotDiasEncForn, PrazoMedioForn,") +
                             QStringLiteral(" ControloData, ControloUser, Registo,") +
                             QStringLiteral(" PUCArtFornMd,PUCArtFornSemDescMd,DescUltArtForn ) ") +
                             QStringLiteral(" VALUES ( ") + Id(lin.Entidade) + s + Id(lin.Produto) + s +
                             Num(-std::fabs(lin.qt)) + s + Num(preco) + s + Num(lin.PrecoUltComp.toDouble()) + s + d +
                             QStringLiteral(", 0, 0, 0, ") + d + s + Utilizador() + s + Hoje() + s + Num(precoMd) + s +
                             Num(lin.PrecoUltCompMd) + u',' + Num(lin.Desconto1) + QStringLiteral(" ) ")) == 1)
            return true;
        m_MsgErro = QStringLiteral("Falha ao Registar a Devolucao ao Fornecedor do Produto [") + Id(lin.Produto) + u']';
        return false;
    });
}

bool clsMoveStock::RegistaEncomendaFornecedor(LinhaStock &lin)
{
    return ComErroStock(*this, 1028, [&] {
        const QString q = Num(lin.qt);
        const QString d = Texto(m_DATA);
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbFornecedorProduto +
                             QStringLiteral(" SET QtEncForn = QtEncForn + ") + q + QStringLiteral(", DtUltEncForn = ") +
                             d + QStringLiteral(" WHERE IdProduto = ") + Id(lin.Produto) +
                             QStringLiteral(" AND IdFornecedor = ") + Id(lin.Entidade)) == 1)
            return true;
        if (m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbFornecedorProduto +
                             QStringLiteral(" ( IdFornecedor, IdProduto, QtEncForn, PUCArtForn,PUCArtFornMd,") +
                             QStringLiteral(" PUCArtFornSemDesc,PUCArtFornSemDescMd,") +
                             QStringLiteral(" DescUltArtForn,DtUltEncForn,AcQtCompForn, TotDiasEncForn,") +
                             QStringLiteral(" PrazoMedioForn, ControloUser, Registo ) ") +
                             QStringLiteral(" VALUES ( ") + Id(lin.Entidade) + QStringLiteral(", ") + Id(lin.Produto) +
                             QStringLiteral(", ") + q + QStringLiteral(", 0,0,0,0,0, ") + d +
                             QStringLiteral(", 0, 0, 0, ") + Utilizador() + QStringLiteral(", ") + Hoje() +
                             QStringLiteral(" ) ")) == 1)
            return true;
        m_MsgErro =
            QStringLiteral("Falha ao adiccionar a Encomenda para o Fornecedor do Produto [") + Id(lin.Produto) + u']';
        return false;
    });
}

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
    if (m_Anular && direccao != 9)
        direccao = -direccao;

    const QString n = Num(lin.ElementoQt);
    const QString x = Num(lin.ElementoDimX);
    const QString desc = Texto(lin.ElementoDesc);
    const QString chave = QStringLiteral(" AND ") + R4(QStringLiteral("DimXProduto")) + QStringLiteral(" = ") + R4(x);
    // One warehouse's elements of the line's length; the row is made when it is missing.
    const auto passo = [&](int sinal, qint32 armazem) {
        int linhas;
        if (sinal > 0)
            linhas = m_AdoST->Execute(
                QStringLiteral(" UPDATE ") + TbProdutoLinear +
                QStringLiteral(" SET NumElemProduto = NumElemProduto + ") + n + QStringLiteral(", DescElemProduto = ") +
                desc + QStringLiteral(", ControloData = ") + Texto(m_DATA) + QStringLiteral(" WHERE Idproduto = ") +
                Id(lin.Produto) + chave + QStringLiteral(" AND IdArmazem = ") + Id(armazem));
        else
            linhas =
                m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProdutoLinear +
                                 QStringLiteral(" SET NumElemProduto = NumElemProduto - ") + n +
                                 QStringLiteral(", DescElemProduto = ") + desc + QStringLiteral(" WHERE IdProduto = ") +
                                 Id(lin.Produto) + chave + QStringLiteral(" AND IdArmazem = ") + Id(armazem));
        if (linhas == 1)
            return true;
        return m_AdoST->Execute(QStringLiteral(" INSERT INTO ") + TbProdutoLinear +
                                QStringLiteral(" ( IdProduto, IdArmazem, DescElemProduto, NumElemProduto, ") +
                                QStringLiteral(" DimXProduto, ControloData, Registo, ControloUser ) ") +
                                QStringLiteral(" VALUES ( ") + Id(lin.Produto) + QStringLiteral(", ") + Id(armazem) +
                                QStringLiteral(", ") + desc + QStringLiteral(", ") + Num(sinal * lin.ElementoQt) +
                                QStringLiteral(", ") + x + QStringLiteral(", ") + Texto(m_DATA) + QStringLiteral(", ") +
                                Hoje() + QStringLiteral(", ") + Utilizador() + QStringLiteral(" ) ")) == 1;
    };
    bool r;
    if (direccao == 9) {
        // A transfer adds to the destination and removes from the source (the other way
        // round when undone); each step checks its own insert.
        const qint32 destino = m_Anular ? lin.ArmazemID : lin.Entidade;
        const qint32 origem = m_Anular ? lin.Entidade : lin.ArmazemID;
        r = passo(1, destino) && passo(-1, origem);
    } else {
        r = passo(direccao, lin.ArmazemID);
    }
    if (!r)
        m_MsgErro =
            QStringLiteral("(PL-001) Falha a inserir Movimento de Unidade Lineares no produto : ") + lin.RefProduto;
    return r;
}
