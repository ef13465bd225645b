// Warehouse rows on demand, transfers between warehouses and stock reservations.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <cmath>

using namespace StockSql;

namespace {

// Probes the warehouse row and makes it when it is missing; false when the warehouse
// itself does not exist.
bool garanteLinha(Connection &db, qint32 produto, qint32 armazem)
{
    if (db.Execute(QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ControloUser = ControloUser ") +
                   QStringLiteral(" WHERE IdProduto = ") + Id(produto) + QStringLiteral(" AND IdArmazem = ") +
                   Id(armazem)) > 0)
        return true;
    if (armazem > 0 &&
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + TbArmazem + QStringLiteral(" WHERE IdArmazem = ") +
                  Id(armazem))
                .toInt() == 0)
        return false;
    const QString hoje = Hoje();
    db.Execute(QStringLiteral("INSERT INTO ") + TbArmProd +
               QStringLiteral(" ( Idproduto, IdArmazem, Registo, ControloData, ControloUser ) VALUES ( ") +
               Id(produto) + QStringLiteral(", ") + Id(armazem) + QStringLiteral(", ") + hoje + QStringLiteral(", ") +
               hoje + QStringLiteral(", ") + Texto(QStringLiteral("SYS")) + QStringLiteral(" )"));
    return true;
}

QString guardaTransferencia(double reservado, double qt)
{
    return QStringLiteral(" AND ") +
        R4(QStringLiteral("QtStockProduto - ") + Num(reservado) + QStringLiteral(" - QtExtProduto")) +
        QStringLiteral(" >= ") + Num(qt);
}

} // namespace

bool clsMoveStock::GaranteArmProd()
{
    return ComErroStock(*this, 1101, [this] {
        if (m_ArmazemID <= 0 && m_OpLotes <= 0) {
            m_FazMovArmazem = false;
            return true;
        }
        m_FazMovArmazem = true;
        if (!garanteLinha(*m_AdoST, m_Produto, m_ArmazemID)) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - O Armazem Nº ") + Id(m_ArmazemID) +
                QStringLiteral(" do produto [") + m_RefProduto + QStringLiteral("] não existe.");
            return false;
        }
        return true;
    });
}

bool clsMoveStock::GaranteArmProdDestino()
{
    return ComErroStock(*this, 1102, [this] {
        // A destination that does not exist gets no row: its update then finds none.
        if (m_Entidade > 0)
            garanteLinha(*m_AdoST, m_Produto, m_Entidade);
        return true;
    });
}

bool clsMoveStock::LancaTransferencia()
{
    return ComErroStock(*this, 1103, [this] {
        const QString q = Num(m_qt), v = Num(m_ValorLiq), p = Num(m_Preco), d = Texto(m_DATA);
        QString origem = QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET DtUltOutProduto = ") + d +
            QStringLiteral(", AcQtOutProduto = AcQtOutProduto + ") + q +
            QStringLiteral(", QtStockProduto = QtStockProduto - ") + q +
            QStringLiteral(", ValAcOutProduto = ValAcOutProduto + ") + v + QStringLiteral(", PUOutProduto = ") + p +
            QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) + QStringLiteral(" AND IdArmazem = ") +
            Id(m_ArmazemID);
        const QString destino = QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET DtUltInProduto = ") + d +
            QStringLiteral(", AcQtInProduto = AcQtInProduto + ") + q +
            QStringLiteral(", QtStockProduto = QtStockProduto + ") + q +
            QStringLiteral(", ValAcInProduto = ValAcInProduto + ") + v + QStringLiteral(", PUInProduto = ") + p +
            QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto) + QStringLiteral(" AND IdArmazem = ") +
            Id(m_Entidade);
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                         QStringLiteral(" SET ExportProduto = 0 WHERE Idproduto = ") + Id(m_Produto));
        VerificaStockMinimo();
        if (!ExistenciaNegativa())
            origem += guardaTransferencia(m_ProcReserva ? 0.0 : TotalReservado(), m_qt);
        bool r;
        if (m_AdoST->Execute(origem) < 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - Quantidade em armazem do produto [") + m_RefProduto +
                QStringLiteral("] não é suficiente.");
            r = false;
        } else {
            GaranteArmProdDestino();
            if (m_AdoST->Execute(destino) < 1) {
                m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - 2º Movimento de [") + m_RefProduto +
                    QStringLiteral("] não efectuado.");
                r = false;
            } else {
                r = RegistaMovimento();
            }
        }
        if (!m_ProcStock && m_ActQt && r && m_LoteID != 0)
            r = FazMovimentoLote(9);
        return r;
    });
}

bool clsMoveStock::AnulaTransferencia()
{
    return ComErroStock(*this, 1104, [this] {
        const QString q = Num(m_qt), v = Num(m_ValorLiq);
        const QString origem = QStringLiteral("UPDATE ") + TbArmProd +
            QStringLiteral(" SET PUOutProduto = PUOutProduto + 0, AcQtOutProduto = AcQtOutProduto - ") + q +
            QStringLiteral(", QtStockProduto = QtStockProduto + ") + q +
            QStringLiteral(", ValAcOutProduto = ValAcOutProduto - ") + v + QStringLiteral(" WHERE IdProduto = ") +
            Id(m_Produto) + QStringLiteral(" AND IdArmazem = ") + Id(m_ArmazemID);
        QString destino = QStringLiteral("UPDATE ") + TbArmProd +
            QStringLiteral(" SET PUInProduto = PUInProduto + 0, AcQtInProduto = AcQtInProduto - ") + q +
            QStringLiteral(", QtStockProduto = QtStockProduto - ") + q +
            QStringLiteral(", ValAcInProduto = ValAcInProduto - ") + v + QStringLiteral(" WHERE IdProduto = ") +
            Id(m_Produto) + QStringLiteral(" AND IdArmazem = ") + Id(m_Entidade);
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                         QStringLiteral(" SET ExportProduto = 0 WHERE Idproduto = ") + Id(m_Produto));
        // The undo takes the goods out of the destination: its own reservations guard them.
        if (!ExistenciaNegativa())
            destino += guardaTransferencia(m_ProcReserva ? 0.0 : TotalReservadoArmazem(m_Entidade), m_qt);
        if (m_AdoST->Execute(destino) < 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - Quantidade em armazem do produto [") + m_RefProduto +
                QStringLiteral("] não é suficiente.");
            return false;
        }
        GaranteArmProdDestino();
        if (m_AdoST->Execute(origem) <= 0) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - 2º Movimento de [") + m_RefProduto +
                QStringLiteral("] não efectuado.");
            return false;
        }
        if (m_ActQt && m_LoteID != 0)
            return AnulaMovimentoLote(9);
        return true;
    });
}

double clsMoveStock::TotalReservado()
{
    return TotalReservadoEntidade(-1);
}

double clsMoveStock::ReservadoDaGuarda()
{
    return m_FazMovArmazem ? TotalReservado() : TotalReservadoArmazem(-1);
}

double clsMoveStock::TotalReservadoArmazem(qint32 armazem)
{
    return reservado(-1, armazem);
}

double clsMoveStock::TotalReservadoEntidade(qint16 tipo)
{
    return reservado(tipo, m_ArmazemID);
}

// Type -1: every type and entity (TotalReservado); otherwise one entity's reservations of
// that type. Warehouse -1: the product's reservations in every warehouse, what a guard on
// the product's own row must leave untouched.
double clsMoveStock::reservado(qint16 tipo, qint32 armazem)
{
    try {
        const QString limite = ReservaDatas() ? Texto(m_DATA) : Texto(QStringLiteral("9999-99-99"));
        QString sql = QStringLiteral("SELECT SUM(QuantidadeRes) as TotalRes FROM ") + TbReservas +
            QStringLiteral(" WHERE DataEntregaRes <= ") + limite + QStringLiteral(" AND IdprodutoRes = ") +
            Id(m_Produto);
        if (armazem >= 0)
            sql += QStringLiteral(" AND IdArmazemRes = ") + Id(armazem);
        if (tipo >= 0)
            sql +=
                QStringLiteral(" AND IdEntidadeRes = ") + Id(m_Entidade) + QStringLiteral(" AND TipoRes = ") + Id(tipo);
        Recordset rs = m_AdoST->Query(sql);
        if (rs.IsEOF())
            return 0;
        return TextoParaValor(rs.Text(QStringLiteral("TotalRes"))).toDouble();
    } catch (const DbError &e) {
        RegistaErroStock(tipo >= 0 ? 1220 : 1120, e.Description());
        if (e.IsConnectionLost())
            throw;
    } catch (const RuntimeError &e) {
        RegistaErroStock(tipo >= 0 ? 1220 : 1120, e.Description());
    }
    return 0;
}

bool clsMoveStock::RegistaReserva(double quantidade, const QString &dataEntrega, qint16 tipo)
{
    return ComErroStock(*this, 1121, [&] {
        const QString data = ReservaDatas() ? Texto(dataEntrega) : Texto(QStringLiteral("9999-99-99"));
        const QString entidade = Id(tipo != 0 ? m_Entidade : 0);
        const QString q = Num(std::fabs(quantidade));
        const QString hoje = Hoje(), user = Utilizador();
        const int n = m_AdoST->Execute(
            QStringLiteral("UPDATE ") + TbReservas + QStringLiteral(" SET QuantidadeRes = QuantidadeRes + ") + q +
            QStringLiteral(", ControloData = ") + hoje + QStringLiteral(", ControloUser = ") + user +
            QStringLiteral(" WHERE DataEntregaRes = ") + data + QStringLiteral(" AND IdprodutoRes = ") + Id(m_Produto) +
            QStringLiteral(" AND IdArmazemRes = ") + Id(m_ArmazemID) + QStringLiteral(" AND IdEntidadeRes = ") +
            entidade + QStringLiteral(" AND TipoRes = ") + Id(tipo));
        if (n == 1)
            return true;
        if (n == 0) {
            if (m_AdoST->Execute(
                    QStringLiteral("INSERT INTO ") + TbReservas +
                    QStringLiteral(" ( TipoRes, IdprodutoRes, IdEntidadeRes, IdArmazemRes, DataEntregaRes, "
                                   "QuantidadeRes, ControloData, Registo, ControloUser ) VALUES ( ") +
                    Id(tipo) + QStringLiteral(", ") + Id(m_Produto) + QStringLiteral(", ") + entidade +
                    QStringLiteral(", ") + Id(m_ArmazemID) + QStringLiteral(", ") + data + QStringLiteral(", ") + q +
                    QStringLiteral(", ") + hoje + QStringLiteral(", ") + hoje + QStringLiteral(", ") + user +
                    QStringLiteral(" )")) == 1)
                return true;
            m_MsgErro = QStringLiteral("FALHA AO INSERIR RESERVA NO PRODUTO ") + m_RefProduto;
            return false;
        }
        m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR RESERVA NO PRODUTO ") + m_RefProduto;
        return false;
    });
}

bool clsMoveStock::AnulaReserva(double quantidade, const QString &dataEntrega, qint16 tipo)
{
    double anulada = 0;
    bool existe = false;
    if (!AnulaReservaExistente(quantidade, dataEntrega, tipo, anulada, existe))
        return false;
    if (!existe) {
        m_MsgErro = QStringLiteral("FALHA AO ANULAR RESERVA NO PRODUTO ") + m_RefProduto;
        return false;
    }
    return true;
}

bool clsMoveStock::AnulaReservaExistente(double quantidade, const QString &dataEntrega, qint16 tipo, double &anulada,
                                         bool &existe)
{
    anulada = 0;
    existe = false;
    return ComErroStock(*this, 1123, [&] {
        const QString data = ReservaDatas() ? Texto(dataEntrega) : Texto(QStringLiteral("9999-99-99"));
        const QString entidade = Id(tipo != 0 ? m_Entidade : 0);
        const QString chave = QStringLiteral(" WHERE DataEntregaRes = ") + data +
            QStringLiteral(" AND IdprodutoRes = ") + Id(m_Produto) + QStringLiteral(" AND IdArmazemRes = ") +
            Id(m_ArmazemID) + QStringLiteral(" AND IdEntidadeRes = ") + entidade + QStringLiteral(" AND TipoRes = ") +
            Id(tipo);
        const Recordset rs = m_AdoST->Query(QStringLiteral("SELECT QuantidadeRes FROM ") + TbReservas + chave);
        if (rs.IsEOF())
            return true;
        existe = true;
        // A reservation never goes below nothing: cancelling more than it holds empties it,
        // and the caller takes off the product's reserved figure only what it held.
        const double reservado = std::max(0.0, TextoParaValor(rs.Text(QStringLiteral("QuantidadeRes"))).toDouble());
        const double parte = std::min(std::fabs(quantidade), reservado);
        const QString q = Num(parte);
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbReservas +
                             QStringLiteral(" SET QuantidadeRes = QuantidadeRes - ") + q +
                             QStringLiteral(", ControloData = ") + Hoje() + QStringLiteral(", ControloUser = ") +
                             Utilizador() + chave + QStringLiteral(" AND ") + R4(QStringLiteral("QuantidadeRes")) +
                             QStringLiteral(" >= ") + q) != 1) {
            m_MsgErro = QStringLiteral("FALHA AO ANULAR RESERVA NO PRODUTO ") + m_RefProduto;
            return false;
        }
        m_AdoST->Execute(QStringLiteral("DELETE FROM ") + TbReservas + chave + QStringLiteral(" AND ") +
                         R4(QStringLiteral("QuantidadeRes")) + QStringLiteral(" <= 0"));
        anulada = parte;
        return true;
    });
}
