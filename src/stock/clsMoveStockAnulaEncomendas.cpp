// Order quantities and supplier figures taken back: the open order figure and reservation
// of an order line that is undone or closed, the supplier's figures of an undone purchase or
// return, and the open quantity a delivery had taken from its order line.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <cmath>

using namespace StockSql;

bool clsMoveStock::ApagaMovimentoEncomenda(LinhaStock &lin)
{
    // Deletes the order movement keyed by lin.LinActual. Only exactly one deleted row counts as
    // success, so a line whose movement is already gone is refused.
    if (m_AdoST->Execute(QStringLiteral("DELETE FROM MovimentoEnc WHERE IdLinhaDoc = ?"), {qint64(lin.LinActual)}) == 1)
        return true;
    m_MsgErro = QStringLiteral("Falha ao eliminar o registo de encomenda do produto [") + lin.RefProduto + u']';
    return false;
}

bool clsMoveStock::AnulaEncomendaFornecedor(LinhaStock &lin)
{
    return ComErroStock(*this, 1043, [&] {
        const QVariant q = NumLigado(lin.qt);
        const QString ficha = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        // The company-wide open supplier-order figure is lowered first and unguarded. Then come
        // the supplier's own figure and the warehouse row, and the movement is deleted last. Each
        // step stops the chain on failure.
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                                 QStringLiteral(" SET ExportProduto = 0, AcQtEncForproduto = AcQtEncForproduto - ? "
                                                "WHERE IdProduto = ?"),
                             {q, qint64(lin.Produto)}) != 1) {
            m_MsgErro = ficha;
            return false;
        }
        if (!AnulaEncomendaFornecedorProduto(lin))
            return false;
        if (lin.FazMovArmazem &&
            m_AdoST->Execute(QStringLiteral("UPDATE ") + TbArmProd +
                                 QStringLiteral(" SET AcQtEncForproduto = AcQtEncForproduto - ? WHERE IdProduto = ? "
                                                "AND IdArmazem = ?"),
                             {q, qint64(lin.Produto), qint64(lin.ArmazemID)}) != 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - ") + ficha;
            return false;
        }
        return ApagaMovimentoEncomenda(lin);
    });
}

bool clsMoveStock::AnulaEncomendaCliente(LinhaStock &lin)
{
    // Type 1 selects the customer-order column and guard.
    return ComErroStock(*this, 1044, [&] { return AnulaEncomendaComReserva(lin, 1); });
}

bool clsMoveStock::AnulaEncomendaInterna(LinhaStock &lin)
{
    // Type 0 selects the internal-order column, which is left unguarded.
    return ComErroStock(*this, 1045, [&] { return AnulaEncomendaComReserva(lin, 0); });
}

// Customer (tipo 1) and internal (tipo 0) orders. Only the customer figure is guarded: an
// internal order may be taken below nothing.
bool clsMoveStock::AnulaEncomendaComReserva(LinhaStock &lin, qint16 tipo)
{
    const bool cliente = tipo == 1;
    const QVariant q = NumLigado(lin.qt);
    const char *c = cliente ? "AcQtEncCliproduto" : "AcQtEncIntProduto";
    // The assignment text starts with a separator. Dropping its first two characters lets it
    // follow "SET " directly; the product statement supplies its own separator after
    // ExportProduto.
    Frase sets = MenosLigado(c, q);
    sets.sql.remove(0, 2);
    // With a reservation, QtResProduto falls by the same q, and the reservation row itself is
    // cancelled before either stock row is updated.
    if (lin.Reserva) {
        sets += MenosLigado("QtResProduto", q);
        if (!AnulaReserva(lin, lin.qt, lin.DataEntregaEnc, tipo))
            return false;
    }
    // g stays empty for internal orders. When set, the same guard is appended to both the product
    // and the warehouse statement.
    Frase g;
    if (cliente)
        g = PeloMenosLigado({c}, q);
    if (Executa(*m_AdoST,
                Frase {QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET ExportProduto = 0, ")} + sets +
                    Frase {QStringLiteral(" WHERE IdProduto = ?"), {qint64(lin.Produto)}} + g) != 1) {
        m_MsgErro = QString::fromUtf8(cliente ? "Falha na actualização de Encomendas do produto ["
                                              : "Falha na actualização da ficha do produto [") +
            lin.RefProduto + u']';
        return false;
    }
    if (lin.FazMovArmazem &&
        Executa(*m_AdoST,
                Frase {QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ")} + sets +
                    Frase {QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"),
                           {qint64(lin.Produto), qint64(lin.ArmazemID)}} +
                    g) != 1) {
        m_MsgErro = QString::fromUtf8(cliente ? "[PRODUTO/ARMAZEM] - Falha na actualização de encomenda do produto ["
                                              : "[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") +
            lin.RefProduto + u']';
        return false;
    }
    return ApagaMovimentoEncomenda(lin);
}

bool clsMoveStock::AnulaEncomendaFornecedorProduto(LinhaStock &lin)
{
    return ComErroStock(*this, 1046, [&] {
        // Lowered without a guard. Exactly one FornecedorProduto row for the product and the
        // supplier in lin.Entidade must match.
        if (m_AdoST->Execute(
                QStringLiteral("UPDATE ") + TbFornecedorProduto +
                    QStringLiteral(" SET QtEncForn = QtEncForn - ? WHERE IdProduto = ? AND IdFornecedor = ?"),
                {NumLigado(lin.qt), qint64(lin.Produto), qint64(lin.Entidade)}) == 1)
            return true;
        m_MsgErro = QStringLiteral("Falha ao Anular a Encomenda para o Fornecedor do Produto [") +
            QString::number(lin.Produto) + u']';
        return false;
    });
}

namespace {

// The supplier's bought quantity moves by |qt|; only when the posting registered it.
bool moveCompraFornecedor(Connection &db, const char *sinal, qint32 produto, qint32 fornecedor, double qt)
{
    // The amount is bound as |qt|, so a return stored negative moves the figure by the same
    // magnitude as a purchase. sinal alone picks the direction.
    return db.Execute(QStringLiteral("UPDATE ") + TbFornecedorProduto +
                          QStringLiteral(" SET AcQtCompForn = AcQtCompForn ") + QString::fromLatin1(sinal) +
                          QStringLiteral(" ? WHERE IdProduto = ? AND IdFornecedor = ?"),
                      {NumLigado(std::fabs(qt)), qint64(produto), qint64(fornecedor)}) == 1;
}

} // namespace

bool clsMoveStock::AnulaCompraFornecedor(LinhaStock &lin)
{
    // Nothing is undone when value is not updated, or when quantity is not updated and the line
    // has no ProcStock. True is returned so the caller carries on.
    if (!m_ActValor || (!m_ActQt && !lin.ProcStock))
        return true;
    return ComErroStock(*this, 1047, [&] {
        if (moveCompraFornecedor(*m_AdoST, "-", lin.Produto, lin.Entidade, lin.qt))
            return true;
        m_MsgErro =
            QStringLiteral("Falha ao Anular a Compra ao Fornecedor do Produto [") + QString::number(lin.Produto) + u']';
        return false;
    });
}

bool clsMoveStock::AnulaDevolucaoFornecedor(LinhaStock &lin)
{
    // Same skip rule as the purchase undo; here the supplier figure is raised back instead of
    // lowered.
    if (!m_ActValor || (!m_ActQt && !lin.ProcStock))
        return true;
    return ComErroStock(*this, 1048, [&] {
        if (moveCompraFornecedor(*m_AdoST, "+", lin.Produto, lin.Entidade, lin.qt))
            return true;
        m_MsgErro = QStringLiteral("Falha ao Anular a Devolucao ao Fornecedor do Produto [") +
            QString::number(lin.Produto) + u']';
        return false;
    });
}

bool clsMoveStock::RepoeQtEncomenda(LinhaStock &lin, double quantidade, qint32 armazem, qint16 tipoProcessamento,
                                    qint32, const QString &dataEntrega)
{
    return ComErroStock(*this, 1049, [&] {
        const QVariant q = NumLigado(quantidade);
        const QString ref = lin.RefProduto + u']';
        // Warehouse rows are updated only for products with warehouses and a warehouse number of 1
        // or more.
        const bool porArmazem = lin.TemArmazens && armazem >= 1;
        // Entity type 2 raises the product's supplier-order figure, the supplier's QtEncForn and,
        // when porArmazem, the warehouse row, in that order. Each step stops on failure.
        if (m_TipoEntidade == 2) {
            if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                                     QStringLiteral(" SET ExportProduto = 0, AcQtEncForproduto = AcQtEncForproduto + "
                                                    "? WHERE IdProduto = ?"),
                                 {q, qint64(lin.Produto)}) != 1) {
                m_MsgErro = QStringLiteral("(AC.ENC) Falha na actualização da ficha do produto [") + ref;
                return false;
            }
            if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbFornecedorProduto +
                                     QStringLiteral(" SET QtEncForn = QtEncForn + ? WHERE IdProduto = ? AND "
                                                    "IdFornecedor = ?"),
                                 {q, qint64(lin.Produto), qint64(lin.Entidade)}) != 1) {
                m_MsgErro = QStringLiteral("(ENC-FOR) Falha na actualização da ficha do Fornecedor/produto [") + ref;
                return false;
            }
            if (!porArmazem)
                return true;
            if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbArmProd +
                                     QStringLiteral(" SET AcQtEncForproduto = AcQtEncForproduto + ? WHERE IdProduto = "
                                                    "? AND IdArmazem = ?"),
                                 {q, qint64(lin.Produto), qint64(armazem)}) == 1)
                return true;
            m_MsgErro = QStringLiteral("(AC.ENC/ARM) Falha na actualização da ficha do produto [") + ref;
            return false;
        }
        // Types outside 0..5 are refused. Of the rest, 1 maps to the customer column (tipo 1) and
        // every other type to the internal one (tipo 0).
        if (m_TipoEntidade < 0 || m_TipoEntidade > 5) {
            m_MsgErro = QStringLiteral("TENTATIVA DE ACTUALIZAR ENCOMENDAS DE ENTIDADES INTERNAS");
            return false;
        }
        const qint16 tipo = m_TipoEntidade == 1 ? 1 : 0;
        Frase sets = MaisLigado(tipo == 1 ? "AcQtEncCliproduto" : "AcQtEncIntProduto", q);
        sets.sql.remove(0, 2);
        bool r = true;
        // A processing type of 1 or -1 also restores the reservation. QtResProduto rises, and the
        // reservation is registered under the given warehouse when it is positive. ArmazemID is
        // then put back, so the line keeps its own warehouse afterwards.
        if (std::abs(tipoProcessamento) == 1) {
            sets += MaisLigado("QtResProduto", q);
            lin.DataEntrega = dataEntrega;
            // The reservation comes back under the order line's warehouse, where the
            // delivery had cancelled it.
            const qint32 armazemLinha = lin.ArmazemID;
            if (armazem > 0)
                lin.ArmazemID = armazem;
            // A failed reservation does not stop the figure updates. Its result is returned only
            // once they succeed.
            r = RegistaReserva(lin, quantidade, lin.DataEntrega, tipo);
            lin.ArmazemID = armazemLinha;
        }
        if (Executa(*m_AdoST,
                    Frase {QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET ExportProduto = 0, ")} + sets +
                        Frase {QStringLiteral(" WHERE IdProduto = ?"), {qint64(lin.Produto)}}) != 1) {
            m_MsgErro = QStringLiteral("(AC.ENC) Falha na actualização da ficha do produto [") + ref;
            return false;
        }
        if (!porArmazem)
            return r;
        if (Executa(*m_AdoST,
                    Frase {QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ")} + sets +
                        Frase {QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"),
                               {qint64(lin.Produto), qint64(armazem)}}) == 1)
            return r;
        m_MsgErro = QStringLiteral("(AC.ENC/ARM) Falha na actualização da ficha do produto [") + ref;
        return false;
    });
}
