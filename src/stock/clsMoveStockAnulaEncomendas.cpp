// Order quantities and supplier figures taken back: the open order figure and reservation
// of an order line that is undone or closed, the supplier's figures of an undone purchase or
// return, and the open quantity a delivery had taken from its order line.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <cmath>

using namespace StockSql;

bool clsMoveStock::ApagaMovimentoEncomenda()
{
    if (m_AdoST->Execute(QStringLiteral("DELETE FROM MovimentoEnc WHERE IdLinhaDoc = ") + Id(m_LinActual)) == 1)
        return true;
    m_MsgErro = QStringLiteral("Falha ao eliminar o registo de encomenda do produto [") + m_RefProduto + u']';
    return false;
}

bool clsMoveStock::AnulaEncomendaFornecedor()
{
    return ComErroStock(*this, 1043, [this] {
        const QString q = Num(m_qt);
        const QString ficha = QStringLiteral("Falha na actualização da ficha do produto [") + m_RefProduto + u']';
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                             QStringLiteral(" SET ExportProduto = 0, AcQtEncForproduto = AcQtEncForproduto - ") + q +
                             QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto)) != 1) {
            m_MsgErro = ficha;
            return false;
        }
        if (!AnulaEncomendaFornecedorProduto())
            return false;
        if (m_FazMovArmazem &&
            m_AdoST->Execute(QStringLiteral("UPDATE ") + TbArmProd +
                             QStringLiteral(" SET AcQtEncForproduto = AcQtEncForproduto - ") + q +
                             QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) +
                             QStringLiteral(" AND IdArmazem = ") + Id(m_ArmazemID)) != 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - ") + ficha;
            return false;
        }
        return ApagaMovimentoEncomenda();
    });
}

bool clsMoveStock::AnulaEncomendaCliente()
{
    return ComErroStock(*this, 1044, [this] { return AnulaEncomendaComReserva(1); });
}

bool clsMoveStock::AnulaEncomendaInterna()
{
    return ComErroStock(*this, 1045, [this] { return AnulaEncomendaComReserva(0); });
}

// Customer (tipo 1) and internal (tipo 0) orders. Only the customer figure is guarded: an
// internal order may be taken below nothing.
bool clsMoveStock::AnulaEncomendaComReserva(qint16 tipo)
{
    const bool cliente = tipo == 1;
    const QString q = Num(m_qt);
    const QString c = QString::fromLatin1(cliente ? "AcQtEncCliproduto" : "AcQtEncIntProduto");
    QString sets = c + QStringLiteral(" = ") + c + QStringLiteral(" - ") + q;
    if (m_Reserva) {
        sets += QStringLiteral(", QtResProduto = QtResProduto - ") + q;
        if (!AnulaReserva(m_qt, m_DataEntregaEnc, tipo))
            return false;
    }
    QString g;
    if (cliente)
        g = QStringLiteral(" AND ") + R4(c) + QStringLiteral(" >= ") + q;
    if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET ExportProduto = 0, ") + sets +
                         QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) + g) != 1) {
        m_MsgErro = QString::fromUtf8(cliente ? "Falha na actualização de Encomendas do produto ["
                                              : "Falha na actualização da ficha do produto [") +
            m_RefProduto + u']';
        return false;
    }
    if (m_FazMovArmazem &&
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ") + sets +
                         QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) + QStringLiteral(" AND IdArmazem = ") +
                         Id(m_ArmazemID) + g) != 1) {
        m_MsgErro = QString::fromUtf8(cliente ? "[PRODUTO/ARMAZEM] - Falha na actualização de encomenda do produto ["
                                              : "[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") +
            m_RefProduto + u']';
        return false;
    }
    return ApagaMovimentoEncomenda();
}

bool clsMoveStock::AnulaEncomendaFornecedorProduto()
{
    return ComErroStock(*this, 1046, [this] {
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbFornecedorProduto +
                             QStringLiteral(" SET QtEncForn = QtEncForn - ") + Num(m_qt) +
                             QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) +
                             QStringLiteral(" AND IdFornecedor = ") + Id(m_Entidade)) == 1)
            return true;
        m_MsgErro = QStringLiteral("Falha ao Anular a Encomenda para o Fornecedor do Produto [") + Id(m_Produto) + u']';
        return false;
    });
}

namespace {

// The supplier's bought quantity moves by |qt|; only when the posting registered it.
bool moveCompraFornecedor(Connection &db, const char *sinal, qint32 produto, qint32 fornecedor, double qt)
{
    return db.Execute(QStringLiteral("UPDATE ") + TbFornecedorProduto +
                      QStringLiteral(" SET AcQtCompForn = AcQtCompForn ") + QString::fromLatin1(sinal) +
                      QStringLiteral(" ") + Num(std::fabs(qt)) + QStringLiteral(" WHERE IdProduto = ") + Id(produto) +
                      QStringLiteral(" AND IdFornecedor = ") + Id(fornecedor)) == 1;
}

} // namespace

bool clsMoveStock::AnulaCompraFornecedor()
{
    if (!m_ActValor || (!m_ActQt && !m_ProcStock))
        return true;
    return ComErroStock(*this, 1047, [this] {
        if (moveCompraFornecedor(*m_AdoST, "-", m_Produto, m_Entidade, m_qt))
            return true;
        m_MsgErro = QStringLiteral("Falha ao Anular a Compra ao Fornecedor do Produto [") + Id(m_Produto) + u']';
        return false;
    });
}

bool clsMoveStock::AnulaDevolucaoFornecedor()
{
    if (!m_ActValor || (!m_ActQt && !m_ProcStock))
        return true;
    return ComErroStock(*this, 1048, [this] {
        if (moveCompraFornecedor(*m_AdoST, "+", m_Produto, m_Entidade, m_qt))
            return true;
        m_MsgErro = QStringLiteral("Falha ao Anular a Devolucao ao Fornecedor do Produto [") + Id(m_Produto) + u']';
        return false;
    });
}

bool clsMoveStock::RepoeQtEncomenda(double quantidade, qint32 armazem, qint16 tipoProcessamento, qint32,
                                    const QString &dataEntrega)
{
    return ComErroStock(*this, 1049, [&] {
        const QString q = Num(quantidade);
        const QString ref = m_RefProduto + u']';
        const bool porArmazem = m_TemArmazens && armazem >= 1;
        if (m_TipoEntidade == 2) {
            if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                                 QStringLiteral(" SET ExportProduto = 0, AcQtEncForproduto = AcQtEncForproduto + ") +
                                 q + QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto)) != 1) {
                m_MsgErro = QStringLiteral("(AC.ENC) Falha na actualização da ficha do produto [") + ref;
                return false;
            }
            if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbFornecedorProduto +
                                 QStringLiteral(" SET QtEncForn = QtEncForn + ") + q +
                                 QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) +
                                 QStringLiteral(" AND IdFornecedor = ") + Id(m_Entidade)) != 1) {
                m_MsgErro = QStringLiteral("(ENC-FOR) Falha na actualização da ficha do Fornecedor/produto [") + ref;
                return false;
            }
            if (!porArmazem)
                return true;
            if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbArmProd +
                                 QStringLiteral(" SET AcQtEncForproduto = AcQtEncForproduto + ") + q +
                                 QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) +
                                 QStringLiteral(" AND IdArmazem = ") + Id(armazem)) == 1)
                return true;
            m_MsgErro = QStringLiteral("(AC.ENC/ARM) Falha na actualização da ficha do produto [") + ref;
            return false;
        }
        if (m_TipoEntidade < 0 || m_TipoEntidade > 5) {
            m_MsgErro = QStringLiteral("TENTATIVA DE ACTUALIZAR ENCOMENDAS DE ENTIDADES INTERNAS");
            return false;
        }
        const qint16 tipo = m_TipoEntidade == 1 ? 1 : 0;
        const QString c = QString::fromLatin1(tipo == 1 ? "AcQtEncCliproduto" : "AcQtEncIntProduto");
        QString sets = c + QStringLiteral(" = ") + c + QStringLiteral(" + ") + q;
        bool r = true;
        if (std::abs(tipoProcessamento) == 1) {
            sets += QStringLiteral(", QtResProduto = QtResProduto + ") + q;
            m_DataEntrega = dataEntrega;
            // The reservation comes back under the order line's warehouse, where the
            // delivery had cancelled it.
            const qint32 armazemLinha = m_ArmazemID;
            if (armazem > 0)
                m_ArmazemID = armazem;
            r = RegistaReserva(quantidade, m_DataEntrega, tipo);
            m_ArmazemID = armazemLinha;
        }
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET ExportProduto = 0, ") + sets +
                             QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto)) != 1) {
            m_MsgErro = QStringLiteral("(AC.ENC) Falha na actualização da ficha do produto [") + ref;
            return false;
        }
        if (!porArmazem)
            return r;
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ") + sets +
                             QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) +
                             QStringLiteral(" AND IdArmazem = ") + Id(armazem)) == 1)
            return r;
        m_MsgErro = QStringLiteral("(AC.ENC/ARM) Falha na actualização da ficha do produto [") + ref;
        return false;
    });
}
